// The report of consumption against norms laid out for the window and the files.
#include "files/consumption_report.h"

#include "calc/calculator.h"
#include "calc/firm_work.h"
#include "calc/materials.h"
#include "calc/number_rules.h"

using namespace Qt::StringLiterals;

namespace {
// The digits a norm per unit of work is shown with.
constexpr int kNormDigits = 6;

// A cell that carries both its shown text and its value. textCell leaves the value empty.
SheetCell numberCell(double value, const QString &text)
{
    return { text, value };
}

SheetCell textCell(const QString &text)
{
    return { text, std::nullopt };
}

// The norm per unit of work of a position's material: for a firm's work its figure over its
// measure with its reserve, as defined; else the consumption of one piece over its volume.
std::optional<double> normPerUnit(
    const Calculation &c, const QString &materialKey, long double quantity, long double volume)
{
    // For a firm's work, the first resource with this material's key gives the norm. For example,
    // figure 2 over measure 10 with a reserve of 5 gives 0.2 × 105 / 100 = 0.21. The value is
    // computed in extended precision and stored once. A material not among the resources falls
    // through to quantity over volume.
    if (c.calculator && c.calculator->firmWork) {
        const FirmWork &w = *c.calculator->firmWork;
        for (const FirmResource &r : w.resources)
            if (r.materialKey() == materialKey) {
                {
                    // With its reserve: the consumption by norm is the volume times this.
                    Extended norm = firmFigureValue(r.figure) / firmFigureValue(w.measure);
                    if (!r.reserve.trimmed().isEmpty())
                        norm = norm * (100 + firmFigureValue(r.reserve)) / 100;
                    return storeDouble(norm);
                }
            }
    }
    // The caller passes a volume of 0 when the position has no work quantity, so the norm is shown
    // as "—".
    if (volume == 0)
        return std::nullopt;
    return storeDouble(quantity / volume);
}
// The digits after the decimal separator of a number's text.
int decimals(const QString &text, QChar separator)
{
    const qsizetype at = text.indexOf(separator);
    return at < 0 ? 0 : int(text.size() - at - 1);
}
} // namespace

QString differenceText(double difference, int decimals, QChar separator)
{
    QString text = QString::number(difference, 'f', decimals);
    // The check is made on the rounded text: -0.0004 at 3 decimals would print as "-0.000", so it
    // is replaced by an unsigned zero.
    if (text.toDouble() == 0)
        return QString::number(0.0, 'f', decimals).replace(u'.', separator);
    text.replace(u'.', separator);
    // For example, 1.5 at 2 decimals with ',' gives "+1,50". Negatives keep their own minus sign.
    return difference > 0 ? u'+' + text : text;
}

const QStringList &reportPositionColumns()
{
    // These nine names follow the row built in consumptionReport: the five cells of the position's
    // head, then material, unit, norm and consumption.
    static const QStringList names { u"№"_s, u"Работа"_s, u"Наименование"_s, u"Ед. изм. работ"_s,
        u"Объем работ"_s, u"Материал"_s, u"Ед. изм."_s, u"Норма на единицу работ"_s,
        u"Расход по норме"_s };
    return names;
}

const QStringList &reportTotalsColumns()
{
    // The fourth name, index 3, is kActualColumn. The difference comes last.
    static const QStringList names { u"Материал"_s, u"Ед. изм."_s, u"Расход по норме"_s,
        u"Фактический расход"_s, u"Экономия (−) / перерасход (+)"_s };
    return names;
}

double consumptionDifference(const QString &actual, double byNorm)
{
    // The typed figure is always read with a comma, whatever separator is shown.
    return storeDouble(ReadNumber(actual.trimmed(), u',') - static_cast<long double>(byNorm));
}

ConsumptionReport consumptionReport(
    const Statement &statement, const QString &date, QChar separator)
{
    ConsumptionReport report;
    report.title = u"Отчет о расходе основных материалов в сравнении с производственными нормами"_s;
    report.subtitle = programName() + u", "_s + date;
    report.positionHeader = reportPositionColumns();
    report.totalsTitle = u"Итого по материалам"_s;
    report.totalsHeader = reportTotalsColumns();
    const auto all = materials();
    const std::vector<int> used = statement.usedMaterials();
    // Each position gets one row per used material that has a quantity text. The position's head
    // cells are copied into each of those rows, and a material without a quantity adds no row.
    for (int i = 0; i < statement.size(); ++i) {
        const StatementPosition &p = statement.at(i);
        const CalculationResult *work = p.calculation.workQuantity();
        const MaterialQuantity volume = statement.workQuantity(i, separator);
        const SheetRow head { numberCell(double(i + 1), QString::number(i + 1)),
            textCell(p.calculation.work), textCell(p.name), textCell(work ? work->unit : QString()),
            volume.text.isEmpty() ? textCell({}) : numberCell(volume.value, volume.text) };
        for (int m : used) {
            const MaterialQuantity q = statement.quantity(i, m, separator);
            if (q.text.isEmpty())
                continue;
            SheetRow row = head;
            row.push_back(textCell(QString::fromUtf16(all[m].name)));
            row.push_back(textCell(QString::fromUtf16(all[m].unit)));
            const std::optional<double> norm = normPerUnit(p.calculation,
                QString::fromUtf16(all[m].key), static_cast<long double>(q.value),
                work ? static_cast<long double>(volume.value) : 0);
            row.push_back(norm ? numberCell(*norm, FormatResult(*norm, kNormDigits, separator))
                               : textCell(u"—"_s));
            row.push_back(numberCell(q.value, q.text));
            report.positions.push_back(std::move(row));
        }
    }
    const Statement::ActualConsumption &actual = statement.actualConsumption();
    for (const MaterialQuantity &t : statement.totals(separator)) {
        const Material &m = all[t.material];
        SheetRow row { textCell(QString::fromUtf16(m.name)), textCell(QString::fromUtf16(m.unit)),
            numberCell(t.value, t.text) };
        const auto typed = actual.find(QString::fromUtf16(m.key));
        // With no typed actual consumption, the actual and difference columns stay as empty text
        // cells.
        if (typed == actual.end() || typed->second.isEmpty()) {
            row.push_back(textCell({}));
            row.push_back(textCell({}));
        } else {
            QString shown = typed->second;
            shown.replace(u',', separator);
            row.push_back(numberCell(double(ReadNumber(typed->second, u',')), shown));
            const double difference = consumptionDifference(typed->second, t.value);
            // The difference is shown with as many decimals as the finer of the two figures: a
            // total of "12,5" and a typed "13,25" give 2, and so "+0,75".
            row.push_back(numberCell(difference,
                differenceText(difference,
                    std::max(decimals(t.text, separator), decimals(shown, separator)), separator)));
        }
        report.totals.push_back(std::move(row));
        // Each entry matches the totals row at the same index.
        report.totalMaterials.push_back(t.material);
    }
    return report;
}
