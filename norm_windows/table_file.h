// The rows of a table the user imports: a CSV file (UTF-8, «;») or an Excel workbook's first
// sheet, told apart by the file's first bytes.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Throws AppError naming the file when it cannot be read or is no table.
QList<QStringList> importedTableRows(const QString &path);
