// A job's order figures in the statement's files: the totals' order columns and the cost of the
// job in the CSV, worked out again here in whole numbers from the needs the file shows; a job
// whose order columns are off writes exactly what a job without prices writes; percentages typed
// by the user.
#include "calc/materials.h"
#include "files/statement_sheet.h"
#include "job/job_order.h"
#include "statement_job.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {
const PriceEntry kBricks { u"brick"_s, 1450, Pack { u"поддон|поддона|поддонов"_s, 480 },
    QDate(2026, 12, 1), u"Счет № 118"_s };
const PriceEntry kMortar { u"mortar"_s, 520000, std::nullopt, QDate(2026, 12, 1), QString() };

// Walls (bricks and mortar) and column foundations (concrete, with no price here).
Statement walls()
{
    Statement s;
    s.insert(0, { masonryJob(), u"Стена по оси А"_s, 1 });
    s.insert(1, { masonryJob(), u"Стены типовые"_s, 3 });
    s.insert(2, { foundationJob(), u"Фундаменты"_s, 4 });
    return s;
}

JobOrder wallsOrder()
{
    JobOrder order;
    order.shown = true;
    order.reserves = { { u"brick"_s, 500 }, { u"mortar"_s, 200 } };
    order.prices = { { u"brick"_s, kBricks }, { u"mortar"_s, kMortar } };
    return order;
}

// The CSV's lines, without the byte-order mark.
QStringList csvLines(const Statement &s)
{
    return QString::fromUtf8(statementCsv(s, u"11.12.2026"_s).mid(3)).split(u"\r\n"_s);
}

// A decimal text «4159,35» as a whole number of its last digit's units, and its digits after
// the comma.
std::pair<qint64, int> scaled(const QString &text)
{
    const qsizetype comma = text.indexOf(u',');
    const int decimals = comma < 0 ? 0 : static_cast<int>(text.size() - comma - 1);
    return { QString(text).remove(u',').toLongLong(), decimals };
}

qint64 power10(int n)
{
    qint64 p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

// The whole number at or above a / b, for a, b > 0.
qint64 ceilDiv(qint64 a, qint64 b)
{
    return (a + b - 1) / b;
}

// The kopecks, «12345,67».
QString money(qint64 kopecks)
{
    return u"%1,%2"_s.arg(kopecks / 100).arg(kopecks % 100, 2, 10, QChar(u'0'));
}
} // namespace

class TestJobOrder : public QObject {
    Q_OBJECT
private slots:
    void init() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }

    void percents_data();
    void percents();
    void csvCarriesOrderAndCost();
    void orderOffWritesTheStatementAsBefore();
};

void TestJobOrder::percents_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("basisPoints"); // -1: refused
    QTest::newRow("whole") << u"5"_s << 500;
    QTest::newRow("comma") << u"2,5"_s << 250;
    QTest::newRow("point") << u"0.25"_s << 25;
    QTest::newRow("with a percent sign") << u" 22 % "_s << 2200;
    QTest::newRow("a hundred") << u"100"_s << 10000;
    QTest::newRow("nothing") << u"0"_s << 0;
    QTest::newRow("over a hundred") << u"100,01"_s << -1;
    QTest::newRow("three decimals") << u"1,234"_s << -1;
    QTest::newRow("negative") << u"-1"_s << -1;
    QTest::newRow("empty") << QString() << -1;
    QTest::newRow("a word") << u"пять"_s << -1;
    QTest::newRow("a comma alone") << u"5,"_s << -1;
}

void TestJobOrder::percents()
{
    QFETCH(QString, text);
    QFETCH(int, basisPoints);
    const std::optional<int> read = percentFromText(text, kMaxReserveBasisPoints);
    QCOMPARE(read.value_or(-1), basisPoints);
    if (read)
        QCOMPARE(percentFromText(percentText(*read, u','), kMaxReserveBasisPoints), read);
}

void TestJobOrder::csvCarriesOrderAndCost()
{
    Statement s = walls();
    s.setOrder(wallsOrder());
    const QStringList lines = csvLines(s);
    QVERIFY(lines.contains(u"Материал;Ед. изм.;Итого;Запас, %;К заказу;Упаковки;Цена, руб.;"
                           u"Стоимость, руб."_s));

    // Each line worked out from the need the file shows.
    const auto line = [&](const QString &name) {
        for (const QString &l : lines)
            if (l.startsWith(name + u';'))
                return l.split(u';');
        return QStringList();
    };
    const QStringList bricks = line(u"Кирпич глиняный обыкновенный"_s);
    const QStringList mortar = line(u"Раствор"_s);
    const QStringList concrete = line(u"Бетон"_s);
    QCOMPARE(bricks.size(), 8);

    // Bricks: need × 1,05, rounded up to pallets of 480, at 14,50 per brick.
    const auto [brickNeed, brickDigits] = scaled(bricks[2]);
    const qint64 pallets = ceilDiv(brickNeed * 105, 100 * 480 * power10(brickDigits));
    const qint64 brickCost = pallets * 480 * 1450;
    QCOMPARE(bricks.mid(3),
        (QStringList { u"5"_s, QString::number(pallets * 480),
            u"%1 поддон%2"_s.arg(pallets).arg(pallets % 10 >= 2 && pallets % 10 <= 4 ? u"а"_s
                    : pallets % 10 == 1                                              ? u""_s
                                                                                     : u"ов"_s),
            u"14,50"_s, money(brickCost) }));

    // Mortar: the need as shown × 1,02, rounded up at its digits, at 5 200,00 per m3.
    const auto [mortarNeed, mortarDigits] = scaled(mortar[2]);
    const qint64 mortarOrder = ceilDiv(mortarNeed * 102, 100);
    // Its cost in kopecks: order / 10^digits × 520 000, rounded half up once.
    const qint64 unit = power10(mortarDigits);
    const qint64 mortarCost = (mortarOrder * 520000 + unit / 2) / unit;
    QCOMPARE(mortar[3], u"2"_s);
    QCOMPARE(
        scaled(mortar[4]).first * power10(mortarDigits - scaled(mortar[4]).second), mortarOrder);
    QCOMPARE(mortar.mid(5), (QStringList { QString(), u"5200,00"_s, money(mortarCost) }));

    // Concrete has no price: it says so, and stays out of the sum.
    QCOMPARE(concrete.mid(3),
        (QStringList { u"0"_s, concrete[2], QString(), u"нет цены"_s, u"нет цены"_s }));

    // Every other material of the walls and foundations has no price.
    const qsizetype withoutPrice = std::count_if(lines.begin(), lines.end(),
        [](const QString &l) { return l.endsWith(u";нет цены;нет цены"_s); });
    QCOMPARE(withoutPrice, 7);
    const qint64 sum = brickCost + mortarCost;
    const qint64 vat = (sum * 22 + 50) / 100; // 22 %, half up, once
    const QString gap = u";;;;;;;"_s; // the sum under the cost column
    const qsizetype at = lines.indexOf(u"Сумма"_s + gap + money(sum));
    QVERIFY(at > 0);
    QCOMPARE(lines.mid(at, 5),
        (QStringList { u"Сумма"_s + gap + money(sum), u"НДС 22 %"_s + gap + money(vat),
            u"Всего с НДС"_s + gap + money(sum + vat),
            u"Материалов без цены: %1 — в сумму не вошли."_s.arg(withoutPrice),
            costDisclaimer() }));
}

void TestJobOrder::orderOffWritesTheStatementAsBefore()
{
    const QByteArray before = statementCsv(walls(), u"11.12.2026"_s);
    Statement s = walls();
    JobOrder order = wallsOrder();
    order.shown = false; // the figures kept, the columns off
    s.setOrder(order);
    QCOMPARE(statementCsv(s, u"11.12.2026"_s), before);
    const StatementSheet sheet = statementSheet(s, u"11.12.2026"_s, u',');
    QCOMPARE(sheet.totalsHeader, totalsColumnNames());
    QVERIFY(sheet.costs.empty());
    QVERIFY(sheet.costNotes.isEmpty());
}

QTEST_GUILESS_MAIN(TestJobOrder)
#include "tst_job_order.moc"
