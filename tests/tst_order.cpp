// From need to order: reserve and pack rounding, costs and VAT in kopecks, the texts of packs and
// money. Every expected figure is worked out by hand in whole numbers.
#include "job/order.h"

#include <QRegularExpression>
#include <QTest>

#include <limits>

using namespace Qt::StringLiterals;

namespace {
const QChar kGroup(0x00A0); // the Russian thousands separator

// The text with the blanks between digits made the thousands separator.
QString grouped(QString text)
{
    static const QRegularExpression betweenDigits(u"(?<=\\d) (?=\\d)"_s);
    return text.replace(betweenDigits, QString(kGroup));
}
} // namespace

class TestOrder : public QObject {
    Q_OBJECT
private slots:
    void orderQuantities_data();
    void orderQuantities();
    void costsAndVat();
    void overflowIsNoSum_data();
    void overflowIsNoSum();
    void vatRoundsOnceHalfUp_data();
    void vatRoundsOnceHalfUp();
    void packTexts_data();
    void packTexts();
    void moneyTexts_data();
    void moneyTexts();
};

void TestOrder::orderQuantities_data()
{
    // The need, counted in pieces or not, the decimals its text shows (-1: as it stands), the
    // reserve in hundredths of a percent, the pack's units (0: none), what is ordered (six
    // decimals) and in how many packs (-1: none).
    QTest::addColumn<double>("need");
    QTest::addColumn<bool>("pieces");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<int>("reserve");
    QTest::addColumn<double>("pack");
    QTest::addColumn<QString>("toOrder");
    QTest::addColumn<int>("packs");
    QTest::newRow("bricks, an exact multiple of a pallet")
        << 11520.0 << true << -1 << 0 << 480.0 << u"11520.000000"_s << 24;
    QTest::newRow("bricks, a reserve that crosses a pallet")
        << 11000.0 << true << -1 << 500 << 480.0 << u"12000.000000"_s << 25;
    QTest::newRow("bricks, a little over a pallet")
        << 11520.4 << true << -1 << 0 << 480.0 << u"12000.000000"_s << 25;
    QTest::newRow("pieces are never fractional")
        << 4159.35 << true << -1 << 0 << 0.0 << u"4160.000000"_s << -1;
    QTest::newRow("5 % of 11 000 is 11 550, not one brick more")
        << 11000.0 << true << -1 << 500 << 0.0 << u"11550.000000"_s << -1;
    QTest::newRow("a reserve of 3 % on 2 575 bricks")
        << 2575.0 << true << -1 << 300 << 0.0 << u"2653.000000"_s << -1; // 2652,25 up
    QTest::newRow("mortar is ordered as it stands")
        << 2.475 << false << -1 << 1000 << 0.0 << u"2.722500"_s << -1;
    QTest::newRow("mortar in bags of half a cubic metre")
        << 1.3 << false << -1 << 0 << 0.5 << u"1.500000"_s << 3;
    QTest::newRow("nothing needed") << 0.0 << true << -1 << 500 << 480.0 << u"0.000000"_s << 0;
    // A quantity neither in pieces nor in packs is ordered at the digits its need shows, from
    // the need as shown.
    QTest::newRow("mortar shown as 2,475, 5 % up at three decimals")
        << 2.475 << false << 3 << 500 << 0.0 << u"2.599000"_s << -1; // 2,59875 up
    QTest::newRow("concrete shown as 12,476 with no reserve is 12,476")
        << 12.4764 << false << 3 << 0 << 0.0 << u"12.476000"_s << -1;
    QTest::newRow("binary noise of 0,1 + 0,2 orders 0,3")
        << 0.1 + 0.2 << false << 1 << 0 << 0.0 << u"0.300000"_s << -1;
    QTest::newRow("a need shown without decimals, 2 % up")
        << 84.0 << false << 0 << 200 << 0.0 << u"86.000000"_s << -1; // 85,68 up
}

void TestOrder::orderQuantities()
{
    QFETCH(double, need);
    QFETCH(bool, pieces);
    QFETCH(int, decimals);
    QFETCH(int, reserve);
    QFETCH(double, pack);
    QFETCH(QString, toOrder);
    QFETCH(int, packs);
    OrderTerms terms;
    terms.reserveBasisPoints = reserve;
    if (pack > 0)
        terms.pack = Pack { u"поддон|поддона|поддонов"_s, pack };
    const OrderLine line = orderLine(need, pieces, terms, decimals);
    QCOMPARE(QString::number(line.toOrder, 'f', 6), toOrder);
    QCOMPARE(line.packs.has_value(), packs >= 0);
    if (packs >= 0)
        QCOMPARE(*line.packs, qint64(packs));
    QVERIFY(!line.costKopecks);
}

void TestOrder::overflowIsNoSum_data()
{
    // A need or a line beyond what is counted orders nothing in packs, costs nothing, and makes
    // the sum unknown rather than wrong.
    QTest::addColumn<double>("need");
    QTest::addColumn<double>("pack"); // 0: none
    QTest::addColumn<qint64>("price");
    QTest::newRow("an overflowing need")
        << std::numeric_limits<double>::infinity() << 480.0 << qint64(1450);
    QTest::newRow("a pack of a billionth of a brick") << 1e9 << 1e-300 << qint64(1450);
    QTest::newRow("a cost over ten trillion roubles") << 1e12 << 0.0 << qint64(100'000);
}

void TestOrder::overflowIsNoSum()
{
    QFETCH(double, need);
    QFETCH(double, pack);
    QFETCH(qint64, price);
    OrderTerms terms;
    terms.priceKopecks = price;
    if (pack > 0)
        terms.pack = Pack { u"поддон"_s, pack };
    const OrderLine line = orderLine(need, true, terms);
    QVERIFY(line.overflow);
    QVERIFY(!line.costKopecks);
    QVERIFY(!line.packs);
    const OrderCost cost = orderCost({ orderLine(100, true, terms), line }, 2200);
    QVERIFY(cost.overflow);
    QCOMPARE(cost.linesWithoutPrice, 0);
}

void TestOrder::costsAndVat()
{
    // 24 pallets of 480 bricks at 12,50 ₽: 11 520 × 1 250 = 14 400 000 kopecks.
    OrderTerms bricks { 0, Pack { u"поддон"_s, 480 }, 1250 };
    // 2,475 m3 of mortar at 6 500 ₽: 2 475 × 650 000 / 1 000 = 1 608 750 kopecks.
    OrderTerms mortar { 0, std::nullopt, 650000 };
    // 0,005 m3 of plugs at 1,01 ₽: 0,505 kopecks, half up: 1.
    OrderTerms plugs { 0, std::nullopt, 101 };
    const std::vector<OrderLine> lines { orderLine(11520, true, bricks),
        orderLine(2.475, false, mortar), orderLine(0.005, false, plugs),
        orderLine(3, false, OrderTerms {}) };
    QCOMPARE(*lines[0].costKopecks, qint64(14'400'000));
    QCOMPARE(*lines[1].costKopecks, qint64(1'608'750));
    QCOMPARE(*lines[2].costKopecks, qint64(1));
    QVERIFY(!lines[3].costKopecks); // «нет цены», never 0
    const OrderCost cost = orderCost(lines, kDefaultVatBasisPoints);
    // 16 008 751 × 22 % = 3 521 925,22, rounded once: 3 521 925.
    QCOMPARE(cost.sumKopecks, qint64(16'008'751));
    QCOMPARE(cost.vatKopecks, qint64(3'521'925));
    QCOMPARE(cost.totalKopecks, qint64(19'530'676));
    QCOMPARE(cost.linesWithoutPrice, 1);
}

void TestOrder::vatRoundsOnceHalfUp_data()
{
    QTest::addColumn<qint64>("sum");
    QTest::addColumn<int>("rate");
    QTest::addColumn<qint64>("vat");
    QTest::newRow("7 kopecks at 22 %: 1,54 up to 2") << qint64(7) << 2200 << qint64(2);
    QTest::newRow("25 kopecks at 22 %: 5,5 up to 6") << qint64(25) << 2200 << qint64(6);
    QTest::newRow("a million roubles at 20 %") << qint64(100'000'000) << 2000 << qint64(20'000'000);
    QTest::newRow("no VAT") << qint64(12345) << 0 << qint64(0);
}

void TestOrder::vatRoundsOnceHalfUp()
{
    QFETCH(qint64, sum);
    QFETCH(int, rate);
    QFETCH(qint64, vat);
    OrderLine line;
    line.costKopecks = sum;
    const OrderCost cost = orderCost({ line }, rate);
    QCOMPARE(cost.vatKopecks, vat);
    QCOMPARE(cost.totalKopecks, sum + vat);
}

void TestOrder::packTexts_data()
{
    QTest::addColumn<double>("need");
    QTest::addColumn<QString>("text");
    QTest::newRow("24 поддона") << 11520.0 << grouped(u"24 поддона = 11 520 шт."_s);
    QTest::newRow("21 поддон") << 10080.0 << grouped(u"21 поддон = 10 080 шт."_s);
    QTest::newRow("11 поддонов") << 5280.0 << grouped(u"11 поддонов = 5 280 шт."_s);
    QTest::newRow("5 поддонов") << 2400.0 << grouped(u"5 поддонов = 2 400 шт."_s);
}

void TestOrder::packTexts()
{
    QFETCH(double, need);
    QFETCH(QString, text);
    const Pack pallet { u"поддон|поддона|поддонов"_s, 480 };
    const OrderLine line = orderLine(need, true, OrderTerms { 0, pallet, std::nullopt });
    QCOMPARE(packText(line, pallet, u"шт."_s), text);
}

void TestOrder::moneyTexts_data()
{
    QTest::addColumn<qint64>("kopecks");
    QTest::addColumn<QString>("text");
    QTest::newRow("roubles and kopecks") << qint64(1'113'750) << grouped(u"11 137,50"_s);
    QTest::newRow("kopecks only") << qint64(5) << u"0,05"_s;
    QTest::newRow("millions") << qint64(1'953'067'600) << grouped(u"19 530 676,00"_s);
    QTest::newRow("a refund under a rouble") << qint64(-40) << u"-0,40"_s;
}

void TestOrder::moneyTexts()
{
    QFETCH(qint64, kopecks);
    QFETCH(QString, text);
    QCOMPARE(formatKopecks(kopecks), text);
}

QTEST_GUILESS_MAIN(TestOrder)
#include "tst_order.moc"
