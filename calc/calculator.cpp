// The calculators' common request check and their registry.
#include "calc/calculator.h"

#include "calc/firm_work.h"

#include "calc/foundation.h"
#include "calc/masonry.h"
#include "calc/painting.h"
#include "calc/sowing.h"
#include "calc/underlayer.h"

#include <array>

using namespace Qt::StringLiterals;

namespace {
// The order of this array is the order calculators() returns and the order findCalculator
// searches; a firm's works are not in it.
constexpr std::array kCalculators {
    &kMasonryCalculator,
    &kFoundationCalculator,
    &kPaintingCalculator,
    &kUnderlayerCalculator,
    &kSowingCalculator,
};
} // namespace

Calculation Calculator::operator()(const CalculationRequest &request, const NormSet &norms) const
{
    const QString name = staticText(work);
    // The request must carry exactly one text per field before anything is computed; a calculator
    // of three fields given two texts throws, naming both counts.
    if (request.texts.size() != static_cast<qsizetype>(fields.size()))
        throw AppError(u"Расчет «%1» ведется по %2 исходным данным, а передано %3"_s.arg(name)
                           .arg(fields.size())
                           .arg(request.texts.size()));
    // Only -1 (none chosen) or an index of the list passes: with three choices, -1 to 2 are
    // accepted and 3 throws.
    if (request.choice < -1 || request.choice >= static_cast<int>(choices.size()))
        throw AppError(u"В расчете «%1» нет варианта с номером %2"_s.arg(name).arg(request.choice));
    Calculation c = firmWork ? computeFirmWork(*firmWork, request) : compute(request, norms);
    c.calculator = this;
    c.request = request;
    // A firm's work is computed from its own figures, so the record names the built-in set rather
    // than the set passed in.
    c.norms = firmWork ? NormSet::builtIn() : norms; // a firm's work has figures of its own
    return c;
}

CalculationRequest Calculator::initialRequest(int choice) const
{
    CalculationRequest r;
    // One initial text per field, in field order, so the request passes the field-count check
    // above.
    for (const CalculatorField &f : fields)
        r.texts << staticText(f.initial);
    r.choice = choice;
    return r;
}

int Calculator::choiceField() const
{
    // The first field marked setByChoice wins; -1 when there is none.
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (fields[i].setByChoice)
            return static_cast<int>(i);
    }
    return -1;
}

QString Calculator::choiceFieldText(int choice, QChar separator) const
{
    // Empty for -1, for an index outside the list, and for a choice that writes no text.
    if (choice < 0 || choice >= static_cast<int>(choices.size()) || !choices[choice].fieldText)
        return {};
    QString text = staticText(choices[choice].fieldText);
    // The table's text always has a comma; with the separator '.', a text such as "0,25" becomes
    // "0.25".
    text.replace(u',', separator);
    return text;
}

std::span<const Calculator *const> calculators()
{
    return kCalculators;
}

const Calculator *findCalculator(QStringView id)
{
    for (const Calculator *c : kCalculators) {
        // The identifier must match exactly, case included.
        if (id == QLatin1StringView(c->id))
            return c;
    }
    return nullptr;
}
