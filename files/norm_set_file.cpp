// The firm's norm set as a CSV file.
#include "files/norm_set_file.h"

#include "base/app_error.h"
#include "base/atomic_file.h"
#include "base/file_read.h"
#include "base/in_out_error.h"
#include "base/system_error_text.h"
#include "files/csv.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>

using namespace Qt::StringLiterals;

QByteArray normSetCsv(const NormSet &set)
{
    // The set becomes rows through normTableRows and those rows become CSV text through
    // csvTextTable; normSetFromCsv reads such text back.
    return csvTextTable(normTableRows(set));
}

NormImport normSetFromCsv(const QByteArray &bytes)
{
    // Splitting the bytes into rows is kept apart from judging them: normSetFromRows takes or
    // refuses each row.
    return normSetFromRows(csvTextTableRows(bytes));
}

QString normSetPath()
{
    // Only the file's name is appended to the data folder, which may not exist yet; saveNormSet
    // makes it before writing.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + u"/kladomer/norms.csv"_s;
}

QString unsavedNormSetPath(const QString &path)
{
    return path + u".unsaved"_s;
}

NormImport loadNormSet(const QString &path)
{
    try {
        // Only a FileReadError becomes an AppError here, its message naming the file with the
        // platform's separators.
        return normSetFromCsv(readRegularFile(path, kMaxNormSetBytes));
    } catch (const FileReadError &e) {
        throw AppError(u"Не удалось прочитать нормы предприятия «%1»: %2"_s.arg(
            QDir::toNativeSeparators(path), e.message()));
    }
}

void saveNormSet(const QString &path, const NormSet &set)
{
    try {
        // A folder that cannot be made is reported as EACCES, so it reaches the same message as a
        // failed write.
        if (!QDir().mkpath(QFileInfo(path).absolutePath()))
            throw EInOutError(EACCES);
        writeFileAtomically(path, normSetCsv(set));
    } catch (const EInOutError &e) {
        throw AppError(u"Не удалось сохранить нормы предприятия в файл «%1»: %2"_s.arg(
            QDir::toNativeSeparators(path), systemErrorText(e.errorCode())));
    }
}

QString keepDamagedNormSet(const QString &path, const QDateTime &now)
{
    const QFileInfo info(path);
    // For norms.csv this gives norms-поврежден-yyyyMMdd-HHmmss.csv beside it; completeBaseName
    // drops only the last suffix, so a.b.csv keeps a.b.
    const QString aside = info.absolutePath() + u'/' + info.completeBaseName() + u"-поврежден-"_s
        + now.toString(u"yyyyMMdd-HHmmss"_s) + u'.' + info.suffix();
    // QFile::rename does not replace an existing file, so a second damaged file moved aside within
    // the same second gets an empty result.
    return QFile::rename(path, aside) ? aside : QString();
}
