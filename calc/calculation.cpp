// The calculation record: result lines and the lookup of a result's material.
#include "calc/calculation.h"

#include "calc/materials.h"
#include "calc/number_rules.h"

#include <stdexcept>

using namespace Qt::StringLiterals;

QString CalculationResult::line() const
{
    // Joins the caption and the text with ": ", so a caption "Объем, м3" with the text "2,5" gives
    // "Объем, м3: 2,5"; the text is used as stored, not formatted again.
    return caption + u": "_s + text;
}

QStringList Calculation::logLines() const
{
    // The heading lines come first, unchanged; results whose `logged` is false are shown but left
    // out of the log.
    QStringList lines = heading;
    for (const CalculationResult &r : results) {
        if (r.logged)
            lines << r.line();
    }
    // A set other than the built-in one is named once, after the results it gave.
    if (norms.kind() == NormSet::Firm)
        lines << u"Нормы: набор предприятия"_s;
    return lines;
}

const CalculationResult *Calculation::workQuantity() const
{
    // Returns the first WorkQuantity result, as a pointer into `results`; the pointer lasts only
    // while that list is not changed.
    for (const CalculationResult &r : results) {
        if (r.kind == ResultKind::WorkQuantity)
            return &r;
    }
    return nullptr;
}

QStringList conditionsHeading(const QStringList &conditions)
{
    // The conditions go between the two fixed lines, so two conditions give a heading of four
    // lines.
    return QStringList { u"Условия расчета:"_s } + conditions
        + QStringList { u"Необходимые материалы:"_s };
}

CalculationResult makeResult(
    int row, const QString &caption, double value, int precision, QChar separator, bool logged)
{
    // The caption must match a row of the caption table; that row gives the kind, material and
    // unit.
    const ResultCaption *known = findResultCaption(caption);
    if (!known)
        throw std::logic_error(
            "no row of the caption table for the result caption \"" + caption.toStdString() + "\"");
    return makeResult(row, caption, known->meaning, value, precision, separator, logged);
}

CalculationResult makeResult(int row, const QString &caption, const ResultMeaning &meaning,
    double value, int precision, QChar separator, bool logged)
{
    CalculationResult r;
    r.row = row;
    r.caption = caption;
    r.kind = meaning.kind;
    // The unit and the material point at the table's text instead of copying it; every other kind
    // keeps an empty material.
    r.unit = staticText(meaning.unit);
    if (meaning.kind == ResultKind::Material || meaning.kind == ResultKind::OtherUnit)
        r.material = staticText(meaning.material);
    r.value = value;
    r.precision = precision;
    // The text is made once, here, from the value, the precision and the request's separator.
    r.text = FormatResult(value, precision, separator);
    r.logged = logged;
    return r;
}
