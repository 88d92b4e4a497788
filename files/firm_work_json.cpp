// The firm's work's JSON record.
#include "files/firm_work_json.h"

#include "base/app_error.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {
// Each status paired with the code the record keeps it under: the writer looks a status up here,
// the reader a code, so a status without an entry is written as an empty string and refused when
// read back.
constexpr struct {
    NormStatus status;
    const char16_t *code;
} kStatusCodes[] = {
    { NormStatus::ByNorm, u"by_norm" },
    { NormStatus::WorkingFigure, u"working_figure" },
    { NormStatus::ChangedByFirm, u"changed_by_firm" },
};

// The longest text of a definition read.
constexpr qsizetype kMaxText = 1000;
} // namespace

QByteArray firmWorkJson(const FirmWork &work)
{
    QJsonArray dimensions;
    for (const FirmWorkDimension &d : work.dimensions)
        dimensions.append(QJsonObject { { u"caption"_s, d.caption }, { u"unit"_s, d.unit } });
    QJsonArray resources;
    for (const FirmResource &r : work.resources) {
        QString status;
        // The status stays empty when no entry matches; the loop takes the last match.
        for (const auto &s : kStatusCodes)
            if (s.status == r.status)
                status = QString::fromUtf16(s.code);
        resources.append(QJsonObject {
            { u"digits"_s, r.digits },
            { u"figure"_s, r.figure },
            { u"material"_s, r.material },
            { u"new_material"_s, r.newMaterial },
            { u"pack_units"_s, r.packUnits },
            { u"reserve"_s, r.reserve },
            { u"source"_s, r.source },
            { u"status"_s, status },
            { u"unit"_s, r.unit },
        });
    }
    const QJsonObject o {
        { u"branch"_s, work.branch },
        { u"dimensions"_s, dimensions },
        { u"id"_s, work.id },
        { u"measure"_s, work.measure },
        { u"name"_s, work.name },
        { u"openings"_s, work.openings },
        { u"resources"_s, resources },
        { u"work_unit"_s, work.workUnit },
    };
    // Compact output keeps the whole definition on one line.
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

FirmWork firmWorkFromJson(const QJsonValue &value, const std::vector<FirmWork> &others)
{
    // Throws, and is typed to return a FirmWork only so that it can stand in a return. The number
    // is the work's place counted from one: with two works read before it, the message names work
    // 3.
    const auto refuse = [&](const QString &why) -> FirmWork {
        throw AppError(u"работа предприятия %1 — %2"_s.arg(others.size() + 1).arg(why));
    };
    if (!value.isObject())
        return refuse(u"это не запись работы"_s);
    const QJsonObject o = value.toObject();
    // Cleared by text and whole on any bad field; reading goes on with their fallback values, and
    // one refusal follows at the end. Only an unknown status is refused at once.
    bool ok = true;
    const auto text = [&](const QJsonObject &from, const QString &key) {
        const QJsonValue v = from.value(key);
        // A missing key gives a value that is no string, so it fails too, as does a text over
        // kMaxText characters.
        if (!v.isString() || v.toString().size() > kMaxText)
            ok = false;
        return v.toString();
    };
    const auto whole = [&](const QJsonObject &from, const QString &key, int low, int high) {
        const QJsonValue v = from.value(key);
        // A missing or non-number value reads as NaN, and NaN fails every comparison here; 2.5
        // fails because its floor, 2, differs from it. A failure yields `low`.
        const double d = v.toDouble(std::nan(""));
        if (!v.isDouble() || std::floor(d) != d || d < low || d > high) {
            ok = false;
            return low;
        }
        return int(d);
    };
    FirmWork w;
    w.id = text(o, u"id"_s);
    w.name = text(o, u"name"_s);
    w.branch = text(o, u"branch"_s);
    w.workUnit = text(o, u"work_unit"_s);
    w.measure = text(o, u"measure"_s);
    w.openings = whole(o, u"openings"_s, 0, kMaxFirmWorkOpenings);
    // toArray gives an empty array for a missing key, so the isArray check is what refuses it.
    const QJsonArray dimensions = o.value(u"dimensions"_s).toArray();
    if (!o.value(u"dimensions"_s).isArray() || dimensions.size() > kMaxFirmWorkDimensions)
        ok = false;
    // The loop stops once `ok` is false; an element that is no object reads as an empty object
    // whose missing texts then fail.
    for (qsizetype i = 0; ok && i < dimensions.size(); ++i) {
        const QJsonObject d = dimensions.at(i).toObject();
        w.dimensions.push_back({ text(d, u"caption"_s), text(d, u"unit"_s) });
    }
    const QJsonArray resources = o.value(u"resources"_s).toArray();
    // At most 1000 resources are read.
    if (!o.value(u"resources"_s).isArray() || resources.size() > 1000)
        ok = false;
    for (qsizetype i = 0; ok && i < resources.size(); ++i) {
        const QJsonObject r = resources.at(i).toObject();
        FirmResource resource;
        resource.material = text(r, u"material"_s);
        resource.newMaterial = text(r, u"new_material"_s);
        resource.unit = text(r, u"unit"_s);
        resource.figure = text(r, u"figure"_s);
        resource.source = text(r, u"source"_s);
        resource.reserve = text(r, u"reserve"_s);
        resource.packUnits = whole(r, u"pack_units"_s, 0, 1'000'000'000);
        resource.digits = whole(r, u"digits"_s, 1, 18);
        const QString status = text(r, u"status"_s);
        const auto code = std::find_if(std::begin(kStatusCodes), std::end(kStatusCodes),
            [&](const auto &k) { return status == QStringView(k.code); });
        if (code == std::end(kStatusCodes))
            return refuse(u"неизвестный статус нормы «%1»"_s.arg(status.left(100)));
        resource.status = code->status;
        w.resources.push_back(std::move(resource));
    }
    // Checked before the definition's own rules, so those only ever see a complete, well-typed
    // definition.
    if (!ok)
        return refuse(u"запись неполна или ее поля не того вида"_s);
    // The definition's refusals are weighed against the works read before it, and all their
    // reasons are joined into one message.
    if (const QStringList why = firmWorkRefusals(w, others); !why.isEmpty())
        return refuse(why.join(u"; "));
    return w;
}
