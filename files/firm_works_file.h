// The firm's works on disk: their table as CSV (UTF-8 with a byte-order mark, «;» between
// fields), kept beside the firm's norm set in the program's folder of the user's data, and read
// back with every work that cannot be taken named.
#pragma once

#include "calc/firm_work_table.h"

#include <QByteArray>
#include <QString>

QByteArray firmWorksCsv(const std::vector<FirmWork> &works);
FirmWorkImport firmWorksFromCsv(const QByteArray &bytes, const std::vector<FirmWork> &others = {});

// Where the firm's works are kept: works.csv beside norms.csv.
QString firmWorksPath();
// The works in the file; throws AppError when the file cannot be read.
FirmWorkImport loadFirmWorks(const QString &path);
// Written atomically, its folder made where needed; throws AppError saying why it failed.
void saveFirmWorks(const QString &path, const std::vector<FirmWork> &works);
