// The firm's works as a CSV file.
#include "files/firm_works_file.h"

#include "base/app_error.h"
#include "base/atomic_file.h"
#include "base/file_read.h"
#include "base/in_out_error.h"
#include "base/system_error_text.h"
#include "files/csv.h"
#include "files/norm_set_file.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>

using namespace Qt::StringLiterals;

QByteArray firmWorksCsv(const std::vector<FirmWork> &works)
{
    // Every field goes out as a text field, so a caption starting with "=" or "-" reaches a
    // spreadsheet as text.
    return csvTextTable(firmWorkTableRows(works));
}

FirmWorkImport firmWorksFromCsv(const QByteArray &bytes, const std::vector<FirmWork> &others)
{
    return firmWorksFromRows(csvTextTableRows(bytes), others);
}

QString firmWorksPath()
{
    // The folder of the norm set's path, so both files move together.
    return QFileInfo(normSetPath()).absolutePath() + u"/works.csv"_s;
}

FirmWorkImport loadFirmWorks(const QString &path)
{
    try {
        // The read is limited to kMaxNormSetBytes. Only a FileReadError is reworded here with the
        // path; other AppErrors pass through as they are.
        return firmWorksFromCsv(readRegularFile(path, kMaxNormSetBytes));
    } catch (const FileReadError &e) {
        throw AppError(u"Не удалось прочитать работы предприятия «%1»: %2"_s.arg(
            QDir::toNativeSeparators(path), e.message()));
    }
}

void saveFirmWorks(const QString &path, const std::vector<FirmWork> &works)
{
    try {
        // A folder that cannot be made is reported as EACCES, so the message below gives the
        // system's text for it.
        if (!QDir().mkpath(QFileInfo(path).absolutePath()))
            throw EInOutError(EACCES);
        writeFileAtomically(path, firmWorksCsv(works));
    } catch (const EInOutError &e) {
        // The message carries the path in native separators and the system's words for the error
        // code.
        throw AppError(u"Не удалось сохранить работы предприятия в файл «%1»: %2"_s.arg(
            QDir::toNativeSeparators(path), systemErrorText(e.errorCode())));
    }
}
