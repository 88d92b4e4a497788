// Every calculator of the core run from its request, checked through the texts a page would show
// and the messages an error box would; and the parts of the computations no page reaches.
#include "base/error_report.h"
#include "calc/calculator.h"
#include "calc/foundation.h"
#include "calc/masonry.h"
#include "calc/materials.h"
#include "calc/number_rules.h"
#include "calc/painting.h"
#include "calc/underlayer.h"

#include "calculator_cases.h"

#include <QLocale>
#include <QSet>
#include <QTest>

#include <algorithm>
#include <bit>
#include <optional>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {
CalculationRequest requestOf(const QStringList &inputs, int choice)
{
    return { inputs, choice, u',' };
}

// "row=text" of every result a page shows, by row.
QStringList shownRows(const Calculation &c)
{
    QList<std::pair<int, QString>> rows;
    for (const CalculationResult &r : c.results) {
        if (r.row >= 0)
            rows.append({ r.row, r.text });
    }
    std::sort(rows.begin(), rows.end());
    QStringList texts;
    for (const auto &[row, text] : rows)
        texts << u"%1=%2"_s.arg(row + 1).arg(text);
    return texts;
}
} // namespace

class TestCalculators : public QObject {
    Q_OBJECT
private slots:
    void init() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void calculate_data();
    void calculate();
    void recordKeepsItsRequest();
    void separatorOfTheRequest();
    void requestMustFitItsCalculator_data();
    void requestMustFitItsCalculator();

    void registry();
    void everyResultHasItsMaterial();
    void unknownCaptionIsNamed();

    void underlayerTablesAreWhole();
    void foundationClasses_data();
    void foundationClasses();
};

void TestCalculators::calculate_data()
{
    addCalculatorCases();
}

void TestCalculators::calculate()
{
    QFETCH(QString, calculator);
    QFETCH(int, choice);
    QFETCH(QStringList, inputs);
    QFETCH(QStringList, shown);
    QFETCH(QString, error);
    const Calculator *c = findCalculator(calculator);
    QVERIFY(c);
    try {
        const Calculation record = (*c)(requestOf(inputs, choice));
        QVERIFY2(error.isEmpty(), "the calculation should have failed");
        QCOMPARE(shownRows(record), shown);
    } catch (const AppError &e) {
        QCOMPARE(withFullStop(e.message()), error);
    }
}

void TestCalculators::recordKeepsItsRequest()
{
    const CalculationRequest request = requestOf({ u"2"_s, u"1,5"_s, u"0,8"_s }, 0);
    const Calculation c = kFoundationCalculator(request);
    QCOMPARE(c.calculator, &kFoundationCalculator);
    QVERIFY(c.request == request);
    QCOMPARE(c.work, u"Фундаменты под здания и сооружения"_s);
    // Computing the kept request again gives the same record, bit for bit.
    const Calculation again = (*c.calculator)(c.request);
    QCOMPARE(again.logLines(), c.logLines());
    QCOMPARE(again.summary, c.summary);
    for (qsizetype i = 0; i < c.results.size(); ++i)
        QCOMPARE(std::bit_cast<quint64>(again.results[i].value),
            std::bit_cast<quint64>(c.results[i].value));
    // A masonry record is named after its thickness, or the masonry when none is chosen.
    const CalculationRequest wall = kMasonryCalculator.initialRequest(1);
    QCOMPARE(kMasonryCalculator(wall).work, u"Кирпичная кладка 1,5 кирпича (360 мм.)"_s);
    QCOMPARE(kMasonryCalculator(kMasonryCalculator.initialRequest()).work, u"Кирпичная кладка"_s);
}

void TestCalculators::separatorOfTheRequest()
{
    // Texts typed under point settings are read with the point and shown with it, whatever the
    // settings now.
    const CalculationRequest request { { u"12.5"_s, u"3"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s,
                                           kMasonryCalculator.choiceFieldText(1, u'.') },
        1, u'.' };
    QCOMPARE(request.texts[6], u"0.36"_s);
    const Calculation c = kMasonryCalculator(request);
    QCOMPARE(shownRows(c), everyRow({ u"13.5"_s, u"5332.5"_s, u"3.172"_s, u"0.0135"_s }));
    QCOMPARE(c.summary, u"стена 12.5 × 3 м, толщина 0.36 м"_s);
}

void TestCalculators::requestMustFitItsCalculator_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<int>("choice");
    QTest::addColumn<QString>("message");
    QTest::newRow("a text too few")
        << QStringList { u"1"_s } << 1
        << u"Расчет «Окраска поверхности (сурик)» ведется по 2 исходным данным, а передано 1"_s;
    QTest::newRow("a text too many")
        << QStringList { u"1"_s, u"2"_s, u"3"_s } << 1
        << u"Расчет «Окраска поверхности (сурик)» ведется по 2 исходным данным, а передано 3"_s;
    QTest::newRow("a choice past the list") << QStringList { u"1"_s,
        u"2"_s } << 2 << u"В расчете «Окраска поверхности (сурик)» нет варианта с номером 2"_s;
    QTest::newRow("a choice below none") << QStringList { u"1"_s,
        u"2"_s } << -2 << u"В расчете «Окраска поверхности (сурик)» нет варианта с номером -2"_s;
}

void TestCalculators::requestMustFitItsCalculator()
{
    QFETCH(QStringList, texts);
    QFETCH(int, choice);
    QFETCH(QString, message);
    try {
        kPaintingCalculator(requestOf(texts, choice));
        QFAIL("the request should have been refused");
    } catch (const AppError &e) {
        QCOMPARE(e.message(), message);
    }
}

void TestCalculators::registry()
{
    // The identifiers are what files store: the released ones never change, and each names one
    // calculator.
    QStringList ids;
    for (const Calculator *c : calculators())
        ids << QString::fromLatin1(c->id);
    for (const QString &released :
        { u"masonry"_s, u"foundation"_s, u"painting"_s, u"underlayer"_s, u"sowing"_s })
        QVERIFY2(ids.contains(released), qPrintable(released));
    QCOMPARE(QSet<QString>(ids.begin(), ids.end()).size(), ids.size());
    QVERIFY(!findCalculator(u"no such calculator"_s));
    QVERIFY(!findCalculator(u"Masonry"_s));
    for (const Calculator *c : calculators()) {
        QCOMPARE(findCalculator(QString::fromLatin1(c->id)), c);
        QVERIFY2(c->fields.size() > 0 && c->choices.size() > 0, c->id);
    }
    // Every calculator has its cases in the shared table, in the registry's order.
    QStringList tables;
    for (const auto &[id, add] : calculator_cases::kTables)
        tables << QString::fromLatin1(id);
    QCOMPARE(tables, ids);
}

void TestCalculators::everyResultHasItsMaterial()
{
    // Every result of every choice names a kind, a unit and, for a material, a row of the
    // material table; a caption missing from the caption table fails here, naming it.
    for (const Calculator *c : calculators()) {
        for (int choice = 0; choice < static_cast<int>(c->choices.size()); ++choice) {
            // Sizes of 1, 2 or 3 in every field: one of them fits each foundation class.
            std::optional<Calculation> record;
            for (const QString &size : { u"1"_s, u"2"_s, u"3"_s }) {
                CalculationRequest request = c->initialRequest(choice);
                for (qsizetype i = 0; i < request.texts.size(); ++i) {
                    if (!c->fields[static_cast<std::size_t>(i)].setByChoice)
                        request.texts[i] = size;
                }
                try {
                    record = (*c)(request);
                    break;
                } catch (const AppError &) {
                    continue;
                } catch (const std::logic_error &e) {
                    QFAIL(e.what());
                }
            }
            QVERIFY2(record, c->id);
            for (const CalculationResult &r : record->results) {
                const QByteArray where = (QLatin1StringView(c->id) + u": "_s + r.caption).toUtf8();
                QVERIFY2(!r.unit.isEmpty(), where.constData());
                if (r.kind == ResultKind::Material)
                    QVERIFY2(findMaterial(r.material), where.constData());
                else
                    QVERIFY2(r.material.isEmpty(), where.constData());
            }
        }
    }
}

void TestCalculators::unknownCaptionIsNamed()
{
    try {
        makeResult(0, u"Черепица, шт."_s, 1, 4, u',');
        QFAIL("an unknown caption should have been refused");
    } catch (const std::logic_error &e) {
        QVERIFY2(QString::fromUtf8(e.what()).contains(u"\"Черепица, шт.\""_s), e.what());
    }
    // A result that carries its meaning needs no row of the caption table.
    const CalculationResult r
        = makeResult(0, u"Черепица, шт."_s, { ResultKind::Material, u"brick", u"шт." }, 1, 4, u',');
    QCOMPARE(r.material, u"brick"_s);
    QCOMPARE(r.unit, u"шт."_s);
}

void TestCalculators::underlayerTablesAreWhole()
{
    // Row 8 (clay and sand) belongs to no kind; kind 7 lists cobblestone, crushed stone, sand.
    for (const UnderlayerKind &k : kUnderlayerKindTable)
        for (const UnderlayerMaterial &m : k.materials)
            QVERIFY(m.row != 7);
    QCOMPARE(kUnderlayerKindTable[7].materials[0].row, 11);
    QCOMPARE(kUnderlayerKindTable[7].materials[2].row, 0);
}

void TestCalculators::foundationClasses_data()
{
    QTest::addColumn<double>("volume");
    QTest::addColumn<int>("foundationClass");
    QTest::addColumn<bool>("fits");
    QTest::newRow("3 in class 1") << 3.0 << 0 << true;
    QTest::newRow("3,01 not in class 1") << 3.01 << 0 << false;
    QTest::newRow("5 in class 2") << 5.0 << 1 << true;
    QTest::newRow("5 not in class 3") << 5.0 << 2 << false;
    QTest::newRow("5,5 in class 3") << 5.5 << 2 << true;
    QTest::newRow("25 in class 4") << 25.0 << 3 << true;
    QTest::newRow("25 not in class 5") << 25.0 << 4 << false;
    QTest::newRow("26 in class 5") << 26.0 << 4 << true;
}

void TestCalculators::foundationClasses()
{
    QFETCH(double, volume);
    QFETCH(int, foundationClass);
    QFETCH(bool, fits);
    QCOMPARE(volumeFitsClass(volume, foundationClass), fits);
}

QTEST_GUILESS_MAIN(TestCalculators)
#include "tst_calculators.moc"
