// The firm's own works: their checks and their computation.
#include "calc/firm_work.h"

#include "calc/calculator.h"
#include "calc/materials.h"
#include "calc/norm_table.h"

#include <cmath>
#include <memory>
#include <mutex>

using namespace Qt::StringLiterals;

QStringList FirmWork::fieldCaptions() const
{
    QStringList captions;
    for (const FirmWorkDimension &d : dimensions)
        captions << (d.unit.isEmpty() ? d.caption : d.caption + u", "_s + d.unit);
    for (int i = 1; i <= openings; ++i)
        captions << u"Проем %1: длина, м"_s.arg(i) << u"Проем %1: высота, м"_s.arg(i);
    return captions;
}

QString FirmWork::measureText() const
{
    return measure.trimmed() + u' ' + workUnit.trimmed();
}

namespace {
bool isIdText(const QString &id)
{
    if (id.isEmpty() || id.size() > 64)
        return false;
    for (const QChar c : id)
        if (!((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')
                || c == u'_' || c == u'-'))
            return false;
    return true;
}

// A figure the user typed that is a number above zero: empty when it is, else why not.
QString positiveNumberRefusal(const QString &text)
{
    QString figure;
    if (const QString why = checkNormFigure(text, &figure); !why.isEmpty())
        return why;
    if (ReadNumber(figure, u',') == 0)
        return u"норма «%1» равна нулю"_s.arg(text.trimmed());
    return {};
}
} // namespace

QStringList firmWorkRefusals(const FirmWork &work, const std::vector<FirmWork> &others)
{
    QStringList refusals;
    if (work.name.trimmed().isEmpty())
        refusals << u"Название работы не указано"_s;
    if (work.id.isEmpty())
        refusals << u"Код работы не указан"_s;
    else if (!isIdText(work.id))
        refusals << u"Код работы «%1»: допустимы только латинские буквы, цифры, «_» и «-», не "
                    u"больше 64 знаков"_s.arg(work.id);
    if (findCalculator(work.id))
        refusals << u"Код работы «%1» занят расчетом программы"_s.arg(work.id);
    for (const FirmWork &other : others)
        if (other.id == work.id)
            refusals << u"Код работы «%1» уже есть у работы «%2»"_s.arg(work.id, other.name);
    if (work.workUnit.trimmed().isEmpty())
        refusals << u"Единица работ не указана"_s;
    if (!positiveNumberRefusal(work.measure).isEmpty())
        refusals << u"Измеритель «%1»: нужно число больше нуля"_s.arg(work.measure.trimmed());
    if (work.dimensions.empty())
        refusals << u"Не указано, как вводится объем работ: нужен хотя бы один размер"_s;
    if (int(work.dimensions.size()) > kMaxFirmWorkDimensions)
        refusals << u"Размеров больше трех"_s;
    for (std::size_t i = 0; i < work.dimensions.size(); ++i)
        if (work.dimensions[i].caption.trimmed().isEmpty())
            refusals << u"Размер %1: название не указано"_s.arg(i + 1);
    if (work.openings < 0 || work.openings > kMaxFirmWorkOpenings)
        refusals << u"Проемов может быть от 0 до %1"_s.arg(kMaxFirmWorkOpenings);
    else if (work.openings > 0 && work.dimensions.size() < 2)
        refusals << u"Проемы вычитаются из произведения двух первых размеров: укажите два или "
                    u"три размера"_s;
    if (work.resources.empty())
        refusals << u"Нет ни одного материала"_s;
    for (std::size_t i = 0; i < work.resources.size(); ++i) {
        const FirmResource &r = work.resources[i];
        const Material *m = findMaterial(r.material);
        const QString where = u"Материал %1"_s.arg(i + 1)
            + (m ? u" («%1»)"_s.arg(QString::fromUtf16(m->name)) : QString());
        if (!m) {
            refusals << where + u": неизвестный материал «%1»"_s.arg(r.material);
            continue;
        }
        if (const QString why = positiveNumberRefusal(r.figure); !why.isEmpty())
            refusals << where + u": "_s + why;
        if (r.unit.trimmed() != QString::fromUtf16(m->unit))
            refusals << where
                    + u": единица «%1» не совпадает с единицей материала «%2»"_s.arg(
                        r.unit.trimmed(), QString::fromUtf16(m->unit));
        if (r.packUnits < 0)
            refusals << where + u": упаковка не может быть отрицательной"_s;
        if (r.digits < 1 || r.digits > 18)
            refusals << where + u": значащих цифр может быть от 1 до 18"_s;
    }
    return refusals;
}

Calculation computeFirmWork(const FirmWork &work, const CalculationRequest &request)
{
    const QStringList captions = work.fieldCaptions();
    // Every field is read before anything is computed, in the page's order.
    std::vector<Extended> read;
    for (qsizetype i = 0; i < captions.size(); ++i)
        read.push_back(ReadNumber(request.texts.value(i), request.separator));
    const std::size_t dimensions = work.dimensions.size();
    // The quantity of work: as typed; or the product of the first two dimensions less the
    // openings, times the third. Each product is stored once, as the built-in works store theirs.
    double quantity = storeDouble(read[0]);
    if (dimensions >= 2) {
        const double area = storeDouble(read[0] * read[1]);
        Extended net = area;
        for (int i = 0; i < work.openings; ++i)
            net -= storeDouble(read[dimensions + 2 * i] * read[dimensions + 2 * i + 1]);
        quantity = work.openings > 0 ? storeDouble(net) : area;
        if (dimensions == 3)
            quantity = storeDouble(read[2] * quantity);
    }
    const QChar separator = request.separator;
    Calculation c;
    c.work = work.name;
    c.request = request;
    for (qsizetype i = 0; i < captions.size(); ++i)
        c.inputs.append({ captions[i], request.texts.value(i) });
    QStringList sizes;
    for (std::size_t i = 0; i < dimensions; ++i)
        sizes << request.texts.value(qsizetype(i)).trimmed();
    c.summary = sizes.join(u" × "_s);
    const QString unit = work.workUnit.trimmed();
    CalculationResult size;
    size.caption = u"Объем работ, "_s + unit;
    size.kind = ResultKind::WorkQuantity;
    size.unit = unit;
    size.value = quantity;
    size.text = FormatResult(quantity, 4, separator);
    c.results.append(size);
    const Extended measure = ReadNumber(work.measure.trimmed(), u',');
    for (std::size_t i = 0; i < work.resources.size(); ++i) {
        const FirmResource &r = work.resources[i];
        const Material &m = *findMaterial(r.material);
        Extended value = quantity * ReadNumber(r.figure.trimmed(), u',');
        if (measure != 1)
            value /= measure;
        double stored = storeDouble(value);
        if (r.packUnits > 0)
            stored = storeDouble(std::ceil(Extended(stored) / r.packUnits) * r.packUnits);
        CalculationResult result = makeResult(int(i) + 1,
            QString::fromUtf16(m.name) + u", "_s + QString::fromUtf16(m.unit),
            ResultMeaning { ResultKind::Material, m.key, m.unit }, stored, r.digits, separator);
        c.results.append(result);
    }
    c.heading = conditionsHeading(
        { work.name, u"Объем работ: %1 %2"_s.arg(FormatResult(quantity, 4, separator), unit) });
    return c;
}

namespace {
// A firm's work as a calculator: the definition, and the texts the calculator's fields point at.
struct FirmCalculator {
    explicit FirmCalculator(const FirmWork &definition)
        : work(definition)
        , id(definition.id.toStdString())
        , captions(definition.fieldCaptions())
    {
        for (const QString &caption : captions)
            fields.push_back({ reinterpret_cast<const char16_t *>(caption.utf16()), u"0" });
        calculator = { id.c_str(), reinterpret_cast<const char16_t *>(work.name.utf16()), fields,
            u"", {}, nullptr, &work };
    }

    const FirmWork work;
    const std::string id;
    const QStringList captions;
    std::vector<CalculatorField> fields;
    Calculator calculator {};
};
} // namespace

const Calculator &firmCalculator(const FirmWork &work)
{
    static std::mutex guard;
    static std::vector<std::unique_ptr<const FirmCalculator>> made;
    const std::lock_guard lock(guard);
    for (const auto &m : made)
        if (m->work == work)
            return m->calculator;
    made.push_back(std::make_unique<const FirmCalculator>(work));
    return made.back()->calculator;
}
