// The firm's norm set on disk: the norm table as CSV (UTF-8 with a byte-order mark, «;» between
// fields), kept in the program's folder of the user's data, and read back with every row that
// cannot be taken named.
#pragma once

#include "calc/norm_table.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

// The CSV of the set.
QByteArray normSetCsv(const NormSet &set);
// The set of a CSV's bytes, with the rows it refused.
NormImport normSetFromCsv(const QByteArray &bytes);

// The largest norm file read.
inline constexpr qint64 kMaxNormSetBytes = 4 * 1024 * 1024;
// Where the firm's set is kept: norms.csv in the program's folder of the user's data
// ($XDG_DATA_HOME/kladomer), never in the working folder.
QString normSetPath();
// Where the unsaved changes of the set at `path` are kept until they are saved or dropped.
QString unsavedNormSetPath(const QString &path);
// The set in the file, with the rows it could not take; throws AppError when the file cannot be
// read.
NormImport loadNormSet(const QString &path);
// Written atomically, its folder made where needed; throws AppError saying why it failed.
void saveNormSet(const QString &path, const NormSet &set);
// Moves a damaged file aside under a name of its own beside it, untouched; the new name, or an
// empty text when it could not be moved.
QString keepDamagedNormSet(const QString &path, const QDateTime &now);
