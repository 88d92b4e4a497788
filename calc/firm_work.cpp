// The firm's own works: their checks and their computation.
#include "calc/firm_work.h"

#include "base/app_error.h"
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
    // A dimension with a unit gets it after a comma: "Длина" with "м" gives "Длина, м".
    for (const FirmWorkDimension &d : dimensions)
        captions << (d.unit.isEmpty() ? d.caption : d.caption + u", "_s + d.unit);
    // Each opening adds two fields after the dimensions: two dimensions and one opening give four
    // captions, with the opening's length third and its height fourth.
    for (int i = 1; i <= openings; ++i)
        captions << u"Проем %1: длина, м"_s.arg(i) << u"Проем %1: высота, м"_s.arg(i);
    return captions;
}

QString FirmWork::measureText() const
{
    // Both parts are trimmed and joined by one space: "100 " and " м2" give "100 м2".
    return measure.trimmed() + u' ' + workUnit.trimmed();
}

Extended firmFigureValue(const QString &text)
{
    QString figure = text.trimmed();
    // The figure text is written into `figure` and read with a comma whatever separator the
    // request used; the reason checkNormFigure returns is not looked at here.
    checkNormFigure(text, &figure);
    return ReadNumber(figure, u',');
}

QString FirmResource::materialKey() const
{
    // A row naming a new material gets a key made from that name and its unit; otherwise the key
    // of the chosen table material is used.
    return newMaterial.trimmed().isEmpty() ? material : ownMaterialKey(newMaterial, unit);
}

const Material *resourceMaterial(const FirmResource &resource)
{
    // The material is chosen on the same test as materialKey(); computeFirmWork turns a null
    // result into an error about the material count.
    if (resource.newMaterial.trimmed().isEmpty())
        return findMaterial(resource.material);
    return ownMaterial(resource.newMaterial, resource.unit);
}

namespace {
bool isIdText(const QString &id)
{
    // Accepts 1 to 64 ASCII letters, digits, '_' or '-'.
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
    // The figure is read with a comma, as firmFigureValue reads it, so a refusal here matches what
    // the computation would meet.
    if (ReadNumber(figure, u',') == 0)
        return u"норма «%1» равна нулю"_s.arg(text.trimmed());
    return {};
}
} // namespace

QStringList firmWorkRefusals(const FirmWork &work, const std::vector<FirmWork> &others)
{
    QStringList refusals;
    // Every check adds its refusal and none stops the others, so the user sees every problem at
    // once; an empty list means the work is accepted.
    if (work.name.trimmed().isEmpty())
        refusals << u"Название работы не указано"_s;
    if (work.id.isEmpty())
        refusals << u"Код работы не указан"_s;
    else if (!isIdText(work.id))
        refusals << u"Код работы «%1»: допустимы только латинские буквы, цифры, «_» и «-», не "
                    u"больше 64 знаков"_s.arg(work.id);
    // An identifier taken by one of the program's calculators is refused even when it is otherwise
    // well formed.
    if (findCalculator(work.id))
        refusals << u"Код работы «%1» занят расчетом программы"_s.arg(work.id);
    // Each other work with the same identifier adds a refusal of its own, naming that work.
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
    // The check for two dimensions runs only when the count of openings is in range, because
    // openings are subtracted from the product of the first two dimensions.
    if (work.openings < 0 || work.openings > kMaxFirmWorkOpenings)
        refusals << u"Проемов может быть от 0 до %1"_s.arg(kMaxFirmWorkOpenings);
    else if (work.openings > 0 && work.dimensions.size() < 2)
        refusals << u"Проемы вычитаются из произведения двух первых размеров: укажите два или "
                    u"три размера"_s;
    if (work.resources.empty())
        refusals << u"Нет ни одного материала"_s;
    for (std::size_t i = 0; i < work.resources.size(); ++i) {
        const FirmResource &r = work.resources[i];
        const bool own = !r.newMaterial.trimmed().isEmpty();
        QString where = u"Материал %1"_s.arg(i + 1);
        const Material *m = nullptr;
        if (own) {
            where += u" («%1»)"_s.arg(r.newMaterial.trimmed());
            if (r.unit.trimmed().isEmpty())
                refusals << where + u": единица нового материала не указана"_s;
            // A new material may not reuse the name of a table material; the firm's own materials
            // already in the table are left out of this test.
            for (const Material &known : materials())
                if (!isOwnMaterial(known) && r.newMaterial.trimmed() == QStringView(known.name))
                    refusals << where
                            + u": такой материал уже есть в таблице, выберите его из списка"_s;
            if (r.newMaterial.trimmed().size() > 200 || r.unit.trimmed().size() > 20)
                refusals << where + u": название длиннее 200 знаков или единица длиннее 20"_s;
        } else {
            m = findMaterial(r.material);
            if (!m) {
                refusals << where + u": неизвестный материал «%1»"_s.arg(r.material);
                // An unknown material skips the rest of that row's checks, since its unit and name
                // cannot be compared.
                continue;
            }
            where += u" («%1»)"_s.arg(QString::fromUtf16(m->name));
        }
        if (const QString why = positiveNumberRefusal(r.figure); !why.isEmpty())
            refusals << where + u": "_s + why;
        // Only a table material has a unit to match, so a new material is not checked here.
        if (m && r.unit.trimmed() != QString::fromUtf16(m->unit))
            refusals << where
                    + u": единица «%1» не совпадает с единицей материала «%2»"_s.arg(
                        r.unit.trimmed(), QString::fromUtf16(m->unit));
        // Rows are compared by material key with every earlier row, so a row duplicating rows 1
        // and 2 gets two refusals.
        for (std::size_t j = 0; j < i; ++j)
            if (work.resources[j].materialKey() == r.materialKey())
                refusals << where + u": этот материал уже указан в строке %1"_s.arg(j + 1);
        if (r.packUnits < 0)
            refusals << where + u": упаковка не может быть отрицательной"_s;
        if (r.digits < 1 || r.digits > 18)
            refusals << where + u": значащих цифр может быть от 1 до 18"_s;
        if (!r.reserve.trimmed().isEmpty()) {
            QString figure;
            // A reserve is optional; when one is typed, it is read like a figure, and any value
            // over 100 is refused.
            if (!checkNormFigure(r.reserve, &figure).isEmpty() || ReadNumber(figure, u',') > 100)
                refusals << where
                        + u": запас «%1»: нужно число процентов от 0 до 100"_s.arg(
                            r.reserve.trimmed());
        }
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
    // With openings: lengths 10 and 3 with an opening of 1.5 × 2 give an area of 30, less 3, so
    // 27; a third dimension of 0.2 then gives 5.4.
    if (dimensions >= 2) {
        const double area = storeDouble(read[0] * read[1]);
        Extended net = area;
        for (int i = 0; i < work.openings; ++i)
            net -= storeDouble(read[dimensions + 2 * i] * read[dimensions + 2 * i + 1]);
        // Without openings the stored area is used as it is, so no further rounding step is added.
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
    // Only the dimension texts go into the summary, trimmed and joined by " × ", for example "10 ×
    // 3"; the openings are left out.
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
    // The measure is read once for all rows; the division below is skipped when it is 1.
    const Extended measure = firmFigureValue(work.measure);
    for (std::size_t i = 0; i < work.resources.size(); ++i) {
        const FirmResource &r = work.resources[i];
        const Material *found = resourceMaterial(r);
        if (!found)
            throw AppError(
                u"Материалов больше %1: новый материал «%2» не добавлен"_s.arg(kMaxMaterials)
                    .arg(r.newMaterial));
        const Material &m = *found;
        // Quantity 27, figure 2, measure 10 give 5.4; a reserve of 5 makes it 5.4 × 105 / 100 =
        // 5.67; a pack of 2 rounds this up to ceil(2.835) × 2 = 6.
        Extended value = quantity * firmFigureValue(r.figure);
        if (measure != 1)
            value /= measure;
        if (!r.reserve.trimmed().isEmpty())
            value = value * (100 + firmFigureValue(r.reserve)) / 100;
        double stored = storeDouble(value);
        if (r.packUnits > 0)
            stored = storeDouble(std::ceil(Extended(stored) / r.packUnits) * r.packUnits);
        // Material rows are numbered from 1, after the work's size in row 0; the row's own digits
        // set the text's precision.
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
    // The members are set up in the order they are declared, so `work`, `id` and `captions` exist
    // before the body makes the fields and the calculator that point into them.
    explicit FirmCalculator(const FirmWork &definition)
        : work(definition)
        , id(definition.id.toStdString())
        , captions(definition.fieldCaptions())
    {
        for (const QString &caption : captions)
            fields.push_back({ reinterpret_cast<const char16_t *>(caption.utf16()), u"0" });
        // The calculator points at this object's own members (the identifier, the work's name, the
        // fields and `work`), so the object must stay where it is; it is reached only through a
        // unique_ptr.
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
    // Every distinct definition gets one FirmCalculator, which is kept for the rest of the run;
    // the mutex guards the list when several threads call at once.
    static std::mutex guard;
    static std::vector<std::unique_ptr<const FirmCalculator>> made;
    const std::lock_guard lock(guard);
    for (const auto &m : made)
        if (m->work == work)
            return m->calculator;
    made.push_back(std::make_unique<const FirmCalculator>(work));
    // The reference stays valid after later insertions, because the vector moves only the pointers
    // and never the objects they point to.
    return made.back()->calculator;
}
