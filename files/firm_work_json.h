// A firm's work as the job file keeps it: the whole definition, so that a job opens and computes
// again on a computer whose firm's works lack it.
#pragma once

#include "calc/firm_work.h"

#include <QByteArray>
#include <QJsonValue>

// The definition as one JSON object on one line, keys in alphabetical order.
QByteArray firmWorkJson(const FirmWork &work);
// The definition of a JSON value; AppError says what is wrong with it (a part missing or of the
// wrong kind, or a refusal of the definition itself). `others` are the works read before it.
FirmWork firmWorkFromJson(const QJsonValue &value, const std::vector<FirmWork> &others);
