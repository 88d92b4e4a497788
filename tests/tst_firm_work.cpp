// The firm's own works through the core: a work defined with the masonry figures of one
// thickness computes bit for bit what the masonry calculator does, every definition that cannot
// be taken is refused with a word, and fields are read and checked as a page reads them.
#include "calc/calculator.h"
#include "calc/firm_work.h"
#include "calc/firm_work_table.h"
#include "calc/masonry.h"
#include "calc/materials.h"
#include "firm_works.h"
#include "job/statement.h"

#include <QLocale>
#include <QTest>

#include <bit>

using namespace Qt::StringLiterals;

// Registers FirmWork with the meta-type system so it can be a column in definitionsRefused_data
// and be read back with QFETCH.
Q_DECLARE_METATYPE(FirmWork)

namespace {
// The masonry definition the tests change copy by copy. Each test starts from a fresh return
// value, so edits made in one test never reach another.
FirmWork masonryWork()
{
    return masonryFirmWork();
}

// Cement-sand plaster: per 100 m2 of wall.
FirmWork plasterWork()
{
    FirmWork w;
    w.id = u"plaster-20"_s;
    w.name = u"Штукатурка стен цементно-песчаным раствором 20 мм"_s;
    w.workUnit = u"м2"_s;
    w.measure = u"100"_s;
    w.dimensions = { { u"Площадь стен"_s, u"м2"_s } };
    // The figure is written with a decimal comma, as the page gives it. The id "plaster-20" is the
    // one definitionsRefused passes as an existing work, and there is only one dimension, so this
    // work cannot take openings.
    w.resources
        = { { u"mortar"_s, u"м3"_s, u"2,3"_s, u"Приказ № 12"_s, NormStatus::ByNorm, 0, 4 } };
    return w;
}

// QCOMPARE on doubles compares fuzzily. Comparing the raw 64 bits demands the very same double, so
// even a last-bit rounding difference fails.
quint64 bitsOf(double value)
{
    return std::bit_cast<quint64>(value);
}
} // namespace

class TestFirmWork : public QObject {
    Q_OBJECT
private slots:
    // Russian locale for each test, so results read with a decimal comma, as in "5,75". cleanup
    // puts the C locale back after each test function.
    void init() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }
    void cleanup() { QLocale::setDefault(QLocale::c()); }
    void masonryFiguresGiveTheMasonryResults_data();
    void masonryFiguresGiveTheMasonryResults();
    void figuresAreGivenPerMeasure();
    void roundedToWholePiecesAndPacks();
    void fieldsAreReadInOrder();
    void definitionsRefused_data();
    void definitionsRefused();
    void workIsACalculator();
    void ownMaterialsReserveAndPieces();
    void tableReadsBackWhole();
    void tableRowsRefused_data();
    void tableRowsRefused();
};

// Rows use a comma separator, more digits than a double holds, an exponent, a point separator, and
// all zeros.
void TestFirmWork::masonryFiguresGiveTheMasonryResults_data()
{
    QTest::addColumn<QStringList>("wall"); // length, height, thickness
    QTest::addColumn<QChar>("separator");
    QTest::newRow("the worked example's wall")
        << QStringList { u"10"_s, u"3"_s, u"0,36"_s } << QChar(u',');
    QTest::newRow("long digits") << QStringList { u"12,345678901234567"_s, u"2,7"_s, u"0,36"_s }
                                 << QChar(u',');
    QTest::newRow("a formula's exponent")
        << QStringList { u"1E3"_s, u"3,3"_s, u"0,36"_s } << QChar(u',');
    QTest::newRow("point settings") << QStringList { u"8.4"_s, u"3"_s, u"0.36"_s } << QChar(u'.');
    QTest::newRow("nothing") << QStringList { u"0"_s, u"0"_s, u"0"_s } << QChar(u',');
}

void TestFirmWork::masonryFiguresGiveTheMasonryResults()
{
    QFETCH(QStringList, wall);
    QFETCH(QChar, separator);
    const FirmWork work = masonryWork();
    // The definition must be accepted against no other works, or the comparison below would test a
    // work the program would not take.
    QCOMPARE(firmWorkRefusals(work, {}), QStringList());
    const Calculation firm = computeFirmWork(work, { wall, -1, separator });
    // The masonry calculator puts its four opening fields between height and thickness. Here they
    // are zero, so the only figures that matter are length, height and thickness in wall[2].
    const Calculation masonry = kMasonryCalculator(
        { { wall[0], wall[1], u"0"_s, u"0"_s, u"0"_s, u"0"_s, wall[2] }, 1, separator });
    QCOMPARE(firm.results.size(), masonry.results.size());
    for (qsizetype i = 0; i < firm.results.size(); ++i) {
        // Results must match in order as well as in value, text, material and kind.
        QCOMPARE(bitsOf(firm.results[i].value), bitsOf(masonry.results[i].value));
        QCOMPARE(firm.results[i].text, masonry.results[i].text);
        QCOMPARE(firm.results[i].material, masonry.results[i].material);
        QCOMPARE(firm.results[i].kind, masonry.results[i].kind);
    }
    // With openings: taken off the wall as the masonry page takes its windows and doors off.
    FirmWork withOpenings = work;
    // Two openings add four fields, a length and a height each, after the three dimension fields.
    withOpenings.openings = 2;
    const QStringList openings { u"2"_s, u"1,5"_s, u"1"_s, u"2,1"_s };
    QStringList texts = wall;
    for (const QString &o : openings)
        texts << QString(o).replace(u',', separator);
    const Calculation firmOpen = computeFirmWork(withOpenings, { texts, -1, separator });
    // Reorders the same texts into the masonry layout: length, height, then texts.mid(3) (the four
    // opening fields), then thickness last.
    const Calculation masonryOpen = kMasonryCalculator(
        { QStringList { wall[0], wall[1] } + texts.mid(3) + QStringList { wall[2] }, 1,
            separator });
    // Only the value bits are compared here; the texts were checked on the wall without openings.
    for (qsizetype i = 0; i < firmOpen.results.size(); ++i)
        QCOMPARE(bitsOf(firmOpen.results[i].value), bitsOf(masonryOpen.results[i].value));
}

void TestFirmWork::figuresAreGivenPerMeasure()
{
    // 2,3 m3 of mortar per 100 m2: 250 m2 take 5,75 m3.
    const Calculation c = computeFirmWork(plasterWork(), { { u"250"_s }, -1, u',' });
    QCOMPARE(c.work, u"Штукатурка стен цементно-песчаным раствором 20 мм"_s);
    QCOMPARE(c.results.size(), 2);
    QCOMPARE(c.results[0].line(), u"Объем работ, м2: 250"_s);
    QCOMPARE(c.results[0].kind, ResultKind::WorkQuantity);
    QCOMPARE(c.results[1].line(), u"Раствор, м3: 5,75"_s);
    // The expected value is formed in long double (250 × 2,3 = 575, then / 100) and rounded to
    // double once. This pins the computation to that rounding.
    QCOMPARE(bitsOf(c.results[1].value), bitsOf(double((250 * 2.3L) / 100)));
    // The log block gives the conditions heading, the work name, the quantity with its unit, then
    // the materials heading and one line per result.
    QCOMPARE(c.logLines(),
        (QStringList { u"Условия расчета:"_s,
            u"Штукатурка стен цементно-песчаным раствором 20 мм"_s, u"Объем работ: 250 м2"_s,
            u"Необходимые материалы:"_s, u"Объем работ, м2: 250"_s, u"Раствор, м3: 5,75"_s }));
    // The measure and the work unit are joined with a space.
    QCOMPARE(plasterWork().measureText(), u"100 м2"_s);
}

void TestFirmWork::roundedToWholePiecesAndPacks()
{
    FirmWork w = masonryWork();
    // A pack of 1 rounds the bricks to whole pieces; a pack of 0 leaves the mortar as computed.
    w.resources[0].packUnits = 1; // whole bricks
    w.resources[1].packUnits = 0;
    // 1 × 1 × 0,361 m3 of masonry. Result 0 is the work quantity, so the bricks are result 1.
    const Calculation pieces = computeFirmWork(w, { { u"1"_s, u"1"_s, u"0,361"_s }, -1, u',' });
    QCOMPARE(pieces.results[1].value, 143.0); // 0,361 × 395 = 142,595
    // 10 × 3 × 0,36 = 10,8 m3 × 395 = 4266 bricks. 4266 / 480 = 8,8875, so nine packs of 480 give
    // 4320.
    w.resources[0].packUnits = 480; // pallets of 480
    const Calculation packs = computeFirmWork(w, { { u"10"_s, u"3"_s, u"0,36"_s }, -1, u',' });
    QCOMPARE(packs.results[1].value, 4320.0); // 4266 bricks: nine pallets
}

void TestFirmWork::fieldsAreReadInOrder()
{
    // The first field that is not a number is named, with the page's message.
    FirmWork w = masonryWork();
    // One opening adds two captions after the three dimension captions.
    w.openings = 1;
    QCOMPARE(w.fieldCaptions(),
        (QStringList { u"Длина стены, м"_s, u"Высота стены, м"_s, u"Толщина кладки, м"_s,
            u"Проем 1: длина, м"_s, u"Проем 1: высота, м"_s }));
    try {
        // Both "три" and "x" are bad. The message must name "три" because it comes first in field
        // order.
        computeFirmWork(w, { { u"10"_s, u"три"_s, u"0,36"_s, u"x"_s, u"1"_s }, -1, u',' });
        QFAIL("taken");
    } catch (const EConvertError &e) {
        QCOMPARE(e.message(), u"'три' is not a valid floating point value"_s);
    }
}

void TestFirmWork::definitionsRefused_data()
{
    QTest::addColumn<FirmWork>("work");
    QTest::addColumn<QStringList>("refusals");
    // w is reset before each row that needs a clean definition. The three figure rows below reuse
    // it, each overwriting the same figure.
    FirmWork w = masonryWork();
    // A name of spaces only counts as no name.
    w.name = u"  "_s;
    QTest::newRow("empty name") << w << QStringList { u"Название работы не указано"_s };
    w = masonryWork();
    w.id = u"кладка"_s;
    QTest::newRow("id not in Latin letters")
        << w
        << QStringList { u"Код работы «кладка»: допустимы только латинские буквы, цифры, «_» и "
                         u"«-», не больше 64 знаков"_s };
    // Refused against the plasterWork passed as an existing work in definitionsRefused, whose name
    // the message gives.
    QTest::newRow("duplicate id") << plasterWork()
                                  << QStringList { u"Код работы «plaster-20» уже есть у работы "
                                                   u"«Штукатурка стен цементно-песчаным "
                                                   u"раствором 20 мм»"_s };
    w = masonryWork();
    // The id is taken by one of the program's own calculators, so it is refused even with no firm
    // work using it.
    w.id = u"masonry"_s;
    QTest::newRow("id of the program's own")
        << w << QStringList { u"Код работы «masonry» занят расчетом программы"_s };
    w = masonryWork();
    w.resources.clear();
    QTest::newRow("no resource") << w << QStringList { u"Нет ни одного материала"_s };
    w = masonryWork();
    w.resources[1].figure = u"0"_s;
    QTest::newRow("zero figure") << w
                                 << QStringList {
                                        u"Материал 2 («Раствор»): норма «0» равна нулю"_s
                                    };
    w.resources[1].figure = u"-0,2"_s;
    QTest::newRow("negative figure")
        << w << QStringList { u"Материал 2 («Раствор»): норма «-0,2» отрицательная"_s };
    w.resources[1].figure = u"0,2 м3"_s;
    QTest::newRow("figure not a number")
        << w << QStringList { u"Материал 2 («Раствор»): норма «0,2 м3» не число"_s };
    w = masonryWork();
    // The unit given must equal the unit of the chosen material in the table.
    w.resources[0].unit = u"тыс. шт."_s;
    QTest::newRow("a unit against the material's")
        << w
        << QStringList { u"Материал 1 («Кирпич глиняный обыкновенный»): единица «тыс. шт.» не "
                         u"совпадает с единицей материала «шт.»"_s };
    w = masonryWork();
    w.resources[2].material = u"glue"_s;
    QTest::newRow("unknown material")
        << w << QStringList { u"Материал 3: неизвестный материал «glue»"_s };
    w = masonryWork();
    w.measure = u"0"_s;
    QTest::newRow("measure zero") << w
                                  << QStringList { u"Измеритель «0»: нужно число больше нуля"_s };
    w = plasterWork();
    // The id is changed so the duplicate-id refusal does not appear and only the openings refusal
    // is expected.
    w.id = u"plaster-2"_s;
    w.openings = 1;
    QTest::newRow("openings of one dimension")
        << w
        << QStringList { u"Проемы вычитаются из произведения двух первых размеров: укажите два "
                         u"или три размера"_s };
    w.openings = 0;
    // With no dimension left, the work has no way to take its quantity.
    w.dimensions.clear();
    QTest::newRow("no dimension")
        << w
        << QStringList { u"Не указано, как вводится объем работ: нужен хотя бы один размер"_s };
    w = plasterFirmWork();
    w.id = u"plaster-own"_s; // not the plaster of the works before it
    // Resource 2 is one of the firm's own materials, which carry their unit in the definition.
    w.resources[1].unit = u""_s;
    QTest::newRow("a new material without its unit")
        << w
        << QStringList {
               u"Материал 2 («Маяк штукатурный 6 мм»): единица нового материала не указана"_s
           };
    w = plasterFirmWork();
    w.id = u"plaster-own"_s; // not the plaster of the works before it
    // A new material named like a row the table already has must be chosen from the list instead.
    w.resources[2].newMaterial = u"Песок"_s;
    w.resources[2].unit = u"м3"_s;
    QTest::newRow("a new material the table has")
        << w
        << QStringList {
               u"Материал 3 («Песок»): такой материал уже есть в таблице, выберите его из списка"_s
           };
    w = plasterFirmWork();
    w.id = u"plaster-own"_s; // not the plaster of the works before it
    // The same material in two rows is refused, naming the earlier row.
    w.resources[2] = w.resources[0];
    QTest::newRow("one material twice")
        << w << QStringList { u"Материал 3 («Раствор»): этот материал уже указан в строке 1"_s };
    w = plasterFirmWork();
    w.id = u"plaster-own"_s; // not the plaster of the works before it
    // Reserve is a percentage from 0 to 100.
    w.resources[2].reserve = u"150"_s;
    QTest::newRow("a reserve over 100 %")
        << w
        << QStringList { u"Материал 3 («Грунтовка глубокого проникновения»): запас «150»: нужно "
                         u"число процентов от 0 до 100"_s };
}

void TestFirmWork::definitionsRefused()
{
    QFETCH(FirmWork, work);
    QFETCH(QStringList, refusals);
    // The expected list must match exactly and in order, so each row carries one fault only.
    QCOMPARE(firmWorkRefusals(work, { plasterWork() }), refusals);
}

void TestFirmWork::workIsACalculator()
{
    // One calculator per definition, kept: an equal definition gets the same, a changed one its
    // own, and the first stays as it was for the positions made with it.
    const FirmWork work = plasterWork();
    // Kept by reference. An equal definition built anew must return the same object, as the next
    // line checks by address.
    const Calculator &plaster = firmCalculator(work);
    QCOMPARE(&firmCalculator(plasterWork()), &plaster);
    FirmWork changed = work;
    changed.resources[0].figure = u"2,5"_s;
    const Calculator &other = firmCalculator(changed);
    QVERIFY(&other != &plaster);
    QCOMPARE(QString::fromLatin1(plaster.id), u"plaster-20"_s);
    QCOMPARE(QString::fromUtf16(plaster.work), work.name);
    // The caption joins the dimension name and its unit with ", ".
    QCOMPARE(QString::fromUtf16(plaster.fields[0].caption), u"Площадь стен, м2"_s);
    // One text "0" per field. The plaster has one field, so the request holds one "0".
    QCOMPARE(plaster.initialRequest().texts, QStringList { u"0"_s });

    // Computed through it, the record knows its calculator and computes again the same.
    const Calculation c = plaster({ { u"250"_s }, -1, u',' });
    QCOMPARE(c.calculator, &plaster);
    QCOMPARE(c.logLines(), computeFirmWork(work, { { u"250"_s }, -1, u',' }).logLines());
    // The changed figure gives 250 × 2,5 / 100 = 6,25.
    QCOMPARE(other({ { u"250"_s }, -1, u',' }).results[1].text, u"6,25"_s);
    // Two texts for a one-field work are refused with AppError.
    QVERIFY_THROWS_EXCEPTION(AppError, plaster({ { u"1"_s, u"2"_s }, -1, u',' }));

    // In the statement it is a position like any other: its mortar joins the masonry's.
    Statement statement;
    statement.insert(0, { c, u"Стены 1 этажа"_s, 2 });
    statement.insert(1,
        { kMasonryCalculator(
              { { u"10"_s, u"3"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"0,36"_s }, 1, u',' }),
            u"Стена"_s, 1 });
    // 2 × 5,75 = 11,5 plus 10,8 × 0,235 = 2,538 gives 14,038, shown to two places.
    const std::vector<MaterialQuantity> totals = statement.totals(u',');
    // Totals name materials by table index, so the key is read through materials().
    const auto mortar = std::find_if(totals.begin(), totals.end(), [](const MaterialQuantity &q) {
        return QString::fromUtf16(materials()[q.material].key) == u"mortar"_s;
    });
    QVERIFY(mortar != totals.end());
    QCOMPARE(mortar->text, u"14,04"_s); // 2 × 5,75 + 10,8 × 0,235
}

void TestFirmWork::ownMaterialsReserveAndPieces()
{
    // 24 × 2,8 m of wall less two openings, 1,5 × 2,1 and 0,9 × 2,1: figures per 100 m2.
    const FirmWork work = plasterFirmWork();
    // Six texts: length, height, then a length and height for each of the two openings.
    const Calculation c = firmCalculator(work)(
        { { u"24"_s, u"2,8"_s, u"1,5"_s, u"2,1"_s, u"0,9"_s, u"2,1"_s }, -1, u',' });
    // 67,2 − 3,15 − 1,89 = 62,16. Each product is stored to double before subtracting, so the
    // expected bits follow the same rounding steps.
    const Extended area = Extended(storeDouble(Extended(24) * Extended(2.8L)))
        - storeDouble(Extended(1.5L) * Extended(2.1L))
        - storeDouble(Extended(0.9L) * Extended(2.1L));
    const double quantity = storeDouble(area);
    QCOMPARE(c.results[0].text, u"62,16"_s);
    QCOMPARE(bitsOf(c.results[0].value), bitsOf(quantity));
    // 62,16 × 2,3 / 100 = 1,42968 m3 of mortar.
    QCOMPARE(
        bitsOf(c.results[1].value), bitsOf(storeDouble(quantity * ReadNumber(u"2,3"_s) / 100)));
    // 62,16 × 45 / 100 = 27,972 beacons.
    QCOMPARE(c.results[2].value, 28.0); // 27,97 beacons: whole pieces
    // 62,16 × 15 / 100 = 9,324 kg of primer, times 1,02 = 9,51048, shown as "9,51".
    QCOMPARE(bitsOf(c.results[3].value),
        bitsOf(storeDouble(Extended(quantity) * 15 / 100 * 102 / 100))); // 2 % reserve
    QCOMPARE(c.results[3].text, u"9,51"_s);
    // The firm's own materials join the table, and a statement adds them as any other.
    const Material *beacon = findMaterial(c.results[2].material);
    QVERIFY(beacon && isOwnMaterial(*beacon));
    QCOMPARE(QString::fromUtf16(beacon->name), u"Маяк штукатурный 6 мм"_s);
    QCOMPARE(QString::fromUtf16(beacon->unit), u"шт."_s);
    QCOMPARE(ownMaterial(u"Маяк штукатурный 6 мм"_s, u"шт."_s), beacon); // one row, not two
    QVERIFY(ownMaterial(u"Маяк штукатурный 6 мм"_s, u"кг"_s) != beacon); // another unit, another
    Statement statement;
    statement.insert(0, StatementPosition { c, u"Стены"_s, 2 });
    statement.insert(1, StatementPosition { c, u"Стены 2"_s, 1 });
    // The material's index is its offset in the materials() table, as totals count it.
    const int index = int(beacon - materials().data());
    bool found = false;
    for (const MaterialQuantity &t : statement.totals(u','))
        if (t.material == index) {
            found = true;
            // 28 beacons per calculation, times 2 and 1 positions, gives 84.
            QCOMPARE(t.text, u"84"_s);
        }
    QVERIFY(found);
}

void TestFirmWork::tableReadsBackWhole()
{
    const std::vector<FirmWork> works { plasterFirmWork(), masonryWork() };
    const QList<QStringList> rows = firmWorkTableRows(works);
    QCOMPARE(rows.size(), 1 + 3 + 3); // the header and a row per resource
    // Reads back the rows just written.
    const FirmWorkImport read = firmWorksFromRows(rows);
    QCOMPARE(read.refused, QStringList());
    // Counts the six resource rows; the header row is not counted.
    QCOMPARE(read.rows, 6);
    // The round trip must give back every field of both works in the same order.
    QVERIFY(read.works == works);
}

void TestFirmWork::tableRowsRefused_data()
{
    // The plaster's resource rows are 1 to 3 and the masonry's 4 to 6. Refusals number lines from
    // 1, so row 2 is reported as "строка 3".
    QTest::addColumn<int>("row"); // of the plaster's table, counted from 0 (the header)
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("a figure that is no number")
        << 2 << 15 << u"сорок"_s
        << u"строка 3: работа «plaster-20»: Материал 2 («Маяк штукатурный 6 мм»): норма «сорок» не "
           u"число"_s;
    QTest::newRow("the work's fields differ from its first row")
        << 3 << 4 << u"10"_s
        << u"строка 4: работа «plaster-20»: поля работы не совпадают со строкой 2"_s;
    QTest::newRow("an unknown status")
        << 2 << 17 << u"примерно"_s
        << u"строка 3: работа «plaster-20»: неизвестный статус «примерно»"_s;
    QTest::newRow("a pack that is no whole number")
        << 2 << 19 << u"1,5"_s
        << u"строка 3: работа «plaster-20»: упаковка и значащие цифры — целые числа"_s;
    QTest::newRow("an unknown material")
        << 1 << 12 << u"cement"_s
        << u"строка 2: работа «plaster-20»: Материал 1: неизвестный материал «cement»"_s;
    // A header that is not the expected one refuses the whole table and lists the expected columns
    // joined with "; ".
    QTest::newRow("the header is not ours")
        << 0 << 0 << u"Код"_s
        << u"строка 1: первая строка должна называть столбцы: "_s
            + firmWorkTableColumns().join(u"; "_s);
}

void TestFirmWork::tableRowsRefused()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(QString, refusal);
    QList<QStringList> rows = firmWorkTableRows({ plasterFirmWork(), masonryWork() });
    // Exactly one cell is damaged before reading.
    rows[row][column] = text;
    const FirmWorkImport read = firmWorksFromRows(rows);
    // value(0) gives an empty string, rather than failing, if nothing was refused.
    QCOMPARE(read.refused.value(0), refusal);
    // The refused work is left out whole; the other is taken.
    if (row > 0) {
        QCOMPARE(read.works.size(), std::size_t(1));
        QCOMPARE(read.works[0].id, u"masonry-360"_s);
    }
}

// Runs the tests with a core application only; no windows are made here.
QTEST_GUILESS_MAIN(TestFirmWork)
#include "tst_firm_work.moc"
