// Reading an imported table.
#include "norm_windows/table_file.h"

#include "base/app_error.h"
#include "base/file_read.h"
#include "export/export_module.h"
#include "files/csv.h"
#include "files/norm_set_file.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

// At most kMaxNormSetBytes are read. A read failure becomes an AppError that names only the file,
// not its folder.
QList<QStringList> importedTableRows(const QString &path)
{
    QByteArray bytes;
    try {
        bytes = readRegularFile(path, kMaxNormSetBytes);
    } catch (const FileReadError &e) {
        throw AppError(
            u"Не удалось прочитать файл «%1»: %2"_s.arg(QFileInfo(path).fileName(), e.message()));
    }
    // The format is decided by the file's content, not its extension. A workbook is a zip archive,
    // which begins with "PK"; anything else is parsed as CSV.
    if (!bytes.startsWith("PK")) // not a zip: a CSV
        return csvTextTableRows(bytes);
    QList<QStringList> rows;
    QString error;
    if (!statementExports().rowsFromXlsx(bytes, &rows, &error))
        throw AppError(
            u"Не удалось прочитать книгу «%1»: %2"_s.arg(QFileInfo(path).fileName(), error));
    return rows;
}
