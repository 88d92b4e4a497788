// One calculation as a value: which calculator computed it from which request, and every result
// with its material, unit, stored double, precision and text. A page shows it, the log lines are
// made from it, the statement of materials collects it and can compute it again.
#pragma once

#include "calc/norms.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <string>

// What a result row stands for.
enum class ResultKind {
    Material, // a material to order
    WorkQuantity, // the work's own size (masonry volume, painted area)
    Subtotal, // the sum of the rows under it ("в том числе"), not a material of its own
    // The material of a Material result of the same calculation in another unit of its own (a
    // dry mix in 25-kg bags beside its kilograms): `material` names it, `unit` is its own.
    // Shown and logged as any result; never added to a total, never a column or a line to
    // order: the material's own result is.
    OtherUnit,
};

// What a result row stands for, where its calculator says so itself; the caption table gives it
// for every other caption.
struct ResultMeaning {
    ResultKind kind;
    const char16_t *material; // key into the material table; nullptr but for Material, OtherUnit
    const char16_t *unit;
};

struct CalculationResult {
    int row = 0; // the page's result row it is shown in
    QString caption; // as on the page, typos and blanks included
    ResultKind kind = ResultKind::Material;
    QString material; // key into the material table; empty but for Material and OtherUnit
    QString unit;
    double value = 0; // the stored double
    int precision = 4; // significant digits of the text
    QString text; // FormatResult(value, precision)
    bool logged = true; // written to the log as "caption: text"
    // The key of the norm set's figure the value rests on (with the calculator and its choice);
    // empty for a result that rests on none (the work's own size).
    QString normKey {};

    // "caption: text"
    QString line() const;
};

struct CalculationInput {
    QString caption;
    QString text; // as typed, or the chosen item of a list
};

struct Calculator;

// What a calculation is computed from: the input texts as typed and the chosen item of the
// calculator's list, read with the decimal separator they were typed with.
struct CalculationRequest {
    QStringList texts; // in the calculator's field order
    int choice = -1; // index into the calculator's choices; -1: none chosen
    QChar separator = u',';

    friend bool operator==(const CalculationRequest &, const CalculationRequest &) = default;
};

struct Calculation {
    const Calculator *calculator = nullptr; // what computed it, and can compute it again
    CalculationRequest request; // from what
    QString work; // the work as the section tree names it (masonry: the thickness chosen)
    QList<CalculationInput> inputs;
    QString summary; // the inputs in short, e.g. "стена 10 × 3 м, толщина 0,24 м"
    QStringList heading; // log lines before the result lines
    QList<CalculationResult> results; // in the order shown and logged
    // The set the figures were taken from: the results' norm keys name their records in it.
    NormSet norms {};

    // The heading, then "caption: text" of every logged result; then «Нормы: набор
    // предприятия» when the figures are the firm's.
    QStringList logLines() const;
    // The work's own quantity, or nullptr when the calculation has none.
    const CalculationResult *workQuantity() const;
};

// The start of a record: the work and its inputs, each caption of the table with the text as
// typed; `choice` adds the chosen item of the page's list as the input «Вид работ».
// A text of the calculators' tables as a QString that points at the table instead of copying
// it: thousands of positions then share one caption, unit or material key.
inline QString staticText(const char16_t *text)
{
    return QString::fromRawData(reinterpret_cast<const QChar *>(text),
        static_cast<qsizetype>(std::char_traits<char16_t>::length(text)));
}

template <std::size_t N>
Calculation calculationOf(const QString &work, const std::array<const char16_t *, N> &captions,
    const std::array<QString, N> &texts, const QString &choice = QString())
{
    Calculation c;
    c.work = work;
    for (std::size_t i = 0; i < N; ++i)
        c.inputs.append({ staticText(captions[i]), texts[i] });
    if (!choice.isEmpty())
        c.inputs.append({ QStringLiteral("Вид работ"), choice });
    return c;
}

// The request's texts as an array of the calculator's field count.
template <std::size_t N> std::array<QString, N> textsOf(const CalculationRequest &request)
{
    std::array<QString, N> texts;
    for (std::size_t i = 0; i < N; ++i)
        texts[i] = request.texts.value(static_cast<qsizetype>(i));
    return texts;
}

// A result row of `caption`; its kind, material and unit come from the caption table. A caption
// missing from it is a fault of the program: std::logic_error naming the caption.
// The log heading most calculators write before their materials: «Условия расчета:», the
// conditions (the chosen work, a computed size), «Необходимые материалы:».
QStringList conditionsHeading(const QStringList &conditions);

CalculationResult makeResult(int row, const QString &caption, double value, int precision,
    QChar separator, bool logged = true);
// A result row whose calculator gives its meaning itself.
CalculationResult makeResult(int row, const QString &caption, const ResultMeaning &meaning,
    double value, int precision, QChar separator, bool logged = true);
