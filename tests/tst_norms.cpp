// The norm table: every built-in figure reads to the very extended value of the literal the
// calculators always multiplied by, every record is whole, and a set with one figure changed
// changes exactly the results that use it.
#include "calc/calculator.h"
#include "calc/foundation.h"
#include "calc/masonry.h"
#include "calc/materials.h"
#include "calc/norms.h"
#include "calc/painting.h"
#include "calc/sowing.h"
#include "calc/underlayer.h"

#include <QLocale>
#include <QTest>

#include <cstring>
#include <vector>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(Extended)

namespace {
QByteArray bitsOf(Extended value)
{
    // The 80 bits of the value, without the padding of its storage.
    return QByteArray(reinterpret_cast<const char *>(&value), 10);
}

QString captionText(const Calculation &c)
{
    QStringList lines;
    for (const CalculationResult &r : c.results)
        lines << r.line();
    return lines.join(u" | ");
}
} // namespace

class TestNorms : public QObject {
    Q_OBJECT
private slots:
    void init() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }
    void cleanup() { QLocale::setDefault(QLocale::c()); }
    void builtInFiguresAreTheLiterals_data();
    void builtInFiguresAreTheLiterals();
    void everyRecordIsWhole();
    void oneChangedFigureChangesItsResultsOnly();
    void figureTheSetLacksIsAFaultOfTheProgram();
};

void TestNorms::builtInFiguresAreTheLiterals_data()
{
    QTest::addColumn<QByteArray>("calculator");
    QTest::addColumn<int>("choice");
    QTest::addColumn<QString>("key");
    QTest::addColumn<Extended>("literal");
    const auto row = [](const char *calculator, int choice, const char16_t *key, Extended literal) {
        QTest::addRow("%s %d %s", calculator, choice, qPrintable(QString::fromUtf16(key)))
            << QByteArray(calculator) << choice << QString::fromUtf16(key) << literal;
    };
    const Extended masonry[4][3] = { { 400, 0.222L, 0.001L }, { 395, 0.235L, 0.001L },
        { 394, 0.236L, 0.001L }, { 392, 0.246L, 0.001L } };
    for (int t = 0; t < 4; ++t) {
        row("masonry", t, u"brick", masonry[t][0]);
        row("masonry", t, u"mortar", masonry[t][1]);
        row("masonry", t, u"wooden_plugs", masonry[t][2]);
    }
    for (int c = 0; c < 5; ++c) { // every class takes the same figures
        row("foundation", c, u"concrete", 1.015L);
        row("foundation", c, u"formwork_panels", 1);
        row("foundation", c, u"boards_40", 0.02L);
        row("foundation", c, u"nails_100", 0.3L);
        row("foundation", c, u"steel_wire_4", 0.05L);
        row("foundation", c, u"release_grease", 0.025L);
    }
    const Extended painting[2][6]
        = { { 2.8L, 0.2L, 18.7L, 2.7L, 16, 0.1L }, { 2.9L, 0.2L, 25.1L, 5.8L, 19.3L, 0.1L } };
    const char16_t *paintingKeys[6] = { u"drying_oil/oiling", u"ground_paints",
        u"paint_composition", u"red_lead", u"drying_oil/painting", u"rags" };
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 6; ++i)
            row("painting", c, paintingKeys[i], painting[c][i]);
    const struct {
        int kind;
        const char16_t *key;
        Extended perM3;
    } underlayer[]
        = { { 0, u"sand", 1.11L }, { 1, u"slag_or_gravel", 1.23L }, { 2, u"crushed_stone", 0.97L },
              { 2, u"wedge_stone", 0.09L }, { 2, u"stone_chippings", 0.16L }, { 3, u"clay", 0.43L },
              { 3, u"sand", 1.02L }, { 4, u"clay", 0.43L }, { 4, u"sand", 0.98L },
              { 4, u"bitumen", 78.5L }, { 5, u"clay", 0.33L }, { 5, u"sand", 0.76L },
              { 5, u"crushed_stone", 0.4L }, { 6, u"clay", 0.2L }, { 6, u"sand", 0.45L },
              { 6, u"concrete", 0.9L }, { 7, u"cobblestone", 0.74L },
              { 7, u"crushed_stone", 0.17L }, { 7, u"sand", 0.095L }, { 8, u"concrete", 1.02L },
              { 9, u"acid_resistant_concrete", 1.02L }, { 9, u"sulphuric_acid_solution", 26 } };
    for (const auto &u : underlayer)
        row("underlayer", u.kind, u.key, u.perM3);
    const Extended sowing[3][8] = { { 0, 0, 0.020L, 0, 0, 0, 0, 0 },
        { 0, 0, 0.016L, 0, 0, 0, 0, 0 }, { 0, 0, 0.030L, 0, 0.05L, 0.6L, 0.2L, 0.001L } };
    for (int w = 0; w < 3; ++w)
        for (int i = 0; i < kSowingMaterials; ++i)
            row("sowing", w, kSowingNormKeys[std::size_t(i)], sowing[w][i]);
}

void TestNorms::builtInFiguresAreTheLiterals()
{
    QFETCH(QByteArray, calculator);
    QFETCH(int, choice);
    QFETCH(QString, key);
    QFETCH(Extended, literal);
    const Extended figure = NormSet::builtIn().figure(calculator.toStdString(), choice,
        std::u16string_view(reinterpret_cast<const char16_t *>(key.utf16()), key.size()));
    QCOMPARE(bitsOf(figure), bitsOf(literal));
}

void TestNorms::everyRecordIsWhole()
{
    // Of a known calculator and choice, a material of the table (or a use of one, or what the
    // work gives), a figure and measure, and a source exactly where the status cites one.
    int records = 0;
    for (const NormRecord &r : builtInNormRecords()) {
        const QString name = QString::fromStdString(r.calculator) + u' ' + QString::number(r.choice)
            + u' ' + r.key;
        const Calculator *calculator = findCalculator(QString::fromStdString(r.calculator));
        QVERIFY2(calculator, qPrintable(name));
        QVERIFY2(r.choice >= -1 && r.choice < int(calculator->choices.size()), qPrintable(name));
        const QString key = r.key.section(u'/', 0, 0);
        QVERIFY2(findMaterial(key) || key == u"paint_composition"_s, qPrintable(name));
        QVERIFY2(!r.figure.isEmpty() && !r.measure.isEmpty(), qPrintable(name));
        const bool cited = r.source != QStringView(kNoSource);
        QCOMPARE(cited, r.status == NormStatus::ByNorm);
        ++records;
    }
    QVERIFY(records > 0);
    QCOMPARE(normStatusText(NormStatus::ByNorm), u"по норме"_s);
    QCOMPARE(normStatusText(NormStatus::WorkingFigure), u"рабочая цифра"_s);
    QCOMPARE(normStatusText(NormStatus::ChangedByFirm), u"изменено предприятием"_s);
}

void TestNorms::oneChangedFigureChangesItsResultsOnly()
{
    // The state masonry norm's 0,384 thousand bricks per m3 for 1,5 bricks, in a set of the
    // firm's: that thickness's bricks change, its mortar and plugs and every other thickness
    // stay, bit for bit.
    std::vector<NormRecord> records(builtInNormRecords().begin(), builtInNormRecords().end());
    int changed = 0;
    for (NormRecord &r : records) {
        if (r.calculator == std::string_view("masonry") && r.choice == 1 && r.key == u"brick"_s) {
            r.figure = u"384"_s;
            r.status = NormStatus::ChangedByFirm;
            ++changed;
        }
    }
    QCOMPARE(changed, 1);
    const NormSet firm(records);
    const QStringList wall { u"10"_s, u"3"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"0,36"_s };
    for (int thickness = 0; thickness < 4; ++thickness) {
        const Calculation before = kMasonryCalculator({ wall, thickness });
        const Calculation after = kMasonryCalculator({ wall, thickness }, firm);
        QCOMPARE(after.results.size(), before.results.size());
        for (qsizetype i = 0; i < before.results.size(); ++i) {
            const bool bricks = thickness == 1 && before.results[i].material == u"brick"_s;
            QCOMPARE(after.results[i].value == before.results[i].value, !bricks);
        }
        if (thickness == 1)
            QCOMPARE(captionText(after).contains(u"4147,2"_s), true); // 10,8 m3 x 384
    }
    // Every other calculator computes as before through the changed set.
    for (const Calculator *calculator : calculators()) {
        const CalculationRequest request = calculator->initialRequest(0);
        QCOMPARE(captionText((*calculator)(request, firm)), captionText((*calculator)(request)));
    }
}

void TestNorms::figureTheSetLacksIsAFaultOfTheProgram()
{
    QVERIFY_THROWS_EXCEPTION(
        std::logic_error, NormSet::builtIn().figure("masonry", 1, u"roof_tiles"));
    // A set without the masonry records cannot compute masonry: a fault, never a wrong number.
    std::vector<NormRecord> records;
    for (const NormRecord &r : builtInNormRecords())
        if (r.calculator != std::string_view("masonry"))
            records.push_back(r);
    const NormSet without(records);
    QVERIFY_THROWS_EXCEPTION(std::logic_error,
        kMasonryCalculator(
            { { u"1"_s, u"1"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"0,24"_s }, 0 }, without));
}

QTEST_GUILESS_MAIN(TestNorms)
#include "tst_norms.moc"
