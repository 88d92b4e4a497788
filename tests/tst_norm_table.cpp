// The firm's norm set as a table and a CSV: the built-in set and a changed one read back whole,
// every refused row is named with its line and reason and leaves the built-in figure, and the file
// is written where the user's data is kept.
#include "calc/calculator.h"
#include "calc/norm_table.h"
#include "files/norm_set_file.h"

#include <QLocale>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
// Wraps the string's UTF-16 buffer without copying it, so the view is valid only while `text`
// lives and is not changed.
std::u16string_view viewOf(const QString &text)
{
    // `size()` counts UTF-16 code units, the same unit a `char16_t` view counts, so characters
    // outside the BMP keep their two units.
    return { reinterpret_cast<const char16_t *>(text.utf16()), std::size_t(text.size()) };
}

// The built-in set with the bricks of 1,5 bricks' masonry changed to the state norm's 384.
NormSet firmSetWithStateBricks()
{
    // Starts from a copy of every built-in record so that the set differs from the built-in one
    // only in the masonry bricks record edited below.
    std::vector<NormRecord> records = NormSet::builtIn().records();
    for (NormRecord &r : records)
        if (r.calculator == "masonry" && r.choice == 1 && r.key == u"brick"_s) {
            r.figure = u"384"_s;
            r.status = NormStatus::ChangedByFirm;
            // The reason starts with «=» and holds a «;», so writing it to CSV needs both quoting
            // and a guard against being read as a formula; see the check in
            // `changedSetReadsBackWhole`.
            r.reason
                = u"=Приказ № 12; ГЭСН 08-02-001-01"_s; // a spreadsheet would take it for a formula
        }
    return NormSet(std::move(records), NormSet::Firm);
}

QList<QStringList> tableWith(const QStringList &row)
{
    return { normTableColumns(), row };
}
} // namespace

class TestNormTable : public QObject {
    Q_OBJECT
private slots:
    // The Russian locale makes the decimal comma the expected figure text (e.g. "0,241");
    // `cleanup` puts the C locale back so other tests do not inherit it.
    void init() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }
    void cleanup() { QLocale::setDefault(QLocale::c()); }
    void builtInSetReadsBackWhole();
    void changedSetReadsBackWhole();
    void rowsAreTaken_data();
    void rowsAreTaken();
    void rowsAreRefused_data();
    void rowsAreRefused();
    void tableWithoutItsColumnsIsRefused();
    void fileIsKeptWithTheUsersData();
};

void TestNormTable::builtInSetReadsBackWhole()
{
    // Writes the built-in set to CSV and parses it again; every row counts as taken even when its
    // figure equals the built-in one.
    const NormImport read = normSetFromCsv(normSetCsv(NormSet::builtIn()));
    QCOMPARE(read.refused, QStringList());
    QCOMPARE(read.taken, int(NormSet::builtIn().records().size()));
    QVERIFY(read.set.records() == NormSet::builtIn().records());
    // A set read from a file is of the firm's kind even when all its figures are the built-in
    // ones.
    QCOMPARE(read.set.kind(), NormSet::Firm);
}

void TestNormTable::changedSetReadsBackWhole()
{
    const NormSet firm = firmSetWithStateBricks();
    const QByteArray csv = normSetCsv(firm);
    // The reason that starts with «=» is kept a text for a spreadsheet; the built-in figure is
    // written beside the changed one.
    QVERIFY(csv.contains("masonry;1;brick;384;1 м3 кладки;"));
    // Column order after the figure and measure: source, status text, reason, then the built-in
    // figure (395) written beside the changed 384. The reason gets a leading apostrophe and
    // quotes.
    QVERIFY(csv.contains(";изменено предприятием;\"'=Приказ № 12; ГЭСН 08-02-001-01\";395\r\n"));
    const NormImport read = normSetFromCsv(csv);
    QCOMPARE(read.refused, QStringList());
    // Equality of records means the apostrophe added on writing is removed on reading.
    QVERIFY(read.set.records() == firm.records());
    QCOMPARE(read.set.figure("masonry", 1, u"brick"), Extended(384));
    // Writing the read set again gives the same bytes, so a save–load–save cycle does not drift.
    QCOMPARE(normSetCsv(read.set), csv);
}

void TestNormTable::rowsAreTaken_data()
{
    QTest::addColumn<QStringList>("row");
    QTest::addColumn<QString>("figure");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("reason");
    const QString changed = normStatusText(NormStatus::ChangedByFirm);
    // An empty status with a figure (384) unlike the built-in 395 is taken as changed by the firm,
    // and an empty measure is accepted.
    QTest::newRow("changed, status left empty") << QStringList { u"masonry"_s, u"1"_s, u"brick"_s,
        u"384"_s, u""_s, u""_s, u""_s, u"ГЭСН 08-02-001-01"_s }
                                                << u"384"_s << changed << u"ГЭСН 08-02-001-01"_s;
    // A figure written with a point ("0.241") is read and shown with the locale's comma ("0,241").
    QTest::newRow("a spreadsheet's point") << QStringList { u"masonry"_s, u"1"_s, u"mortar"_s,
        u"0.241"_s, u"1 м3 кладки"_s, u""_s, changed, u"ГЭСН"_s }
                                           << u"0,241"_s << changed << u"ГЭСН"_s;
    // "0,2220" equals the built-in 0,222 numerically, so the record keeps the built-in text, the
    // by-norm status and no reason.
    QTest::newRow("the built-in value written otherwise keeps its text") << QStringList {
        u"masonry"_s, u"0"_s, u"mortar"_s, u"0,2220"_s, u""_s, u""_s, u""_s, u""_s
    } << u"0,222"_s << normStatusText(NormStatus::ByNorm) << QString();
    // An empty choice addresses the figure shared by all choices; surrounding blanks in the cells
    // are trimmed before matching.
    QTest::newRow("every choice, blanks around")
        << QStringList { u" foundation "_s, u""_s, u" concrete "_s, u" 1,02 "_s, u""_s,
               u"Лист поставщика"_s, u""_s, u"Бетон с потерями 2 %"_s }
        << u"1,02"_s << changed << u"Бетон с потерями 2 %"_s;
}

void TestNormTable::rowsAreTaken()
{
    QFETCH(QStringList, row);
    QFETCH(QString, figure);
    QFETCH(QString, status);
    QFETCH(QString, reason);
    const NormImport read = normSetFromRows(tableWith(row));
    QCOMPARE(read.refused, QStringList());
    QCOMPARE(read.taken, 1);
    // An empty choice cell is looked up as choice -1, the choice of a figure that holds for all
    // choices.
    const int choice = row[1].trimmed().isEmpty() ? -1 : row[1].toInt();
    const NormRecord *r
        = read.set.record(row[0].trimmed().toStdString(), choice, viewOf(row[2].trimmed()));
    QVERIFY(r);
    QCOMPARE(r->figure, figure);
    QCOMPARE(normStatusText(r->status), status);
    QCOMPARE(r->reason, reason);
    // A taken row replaces its record instead of adding one, so the set keeps the built-in record
    // count.
    QCOMPARE(read.set.records().size(), NormSet::builtIn().records().size());
}

void TestNormTable::rowsAreRefused_data()
{
    QTest::addColumn<QStringList>("row");
    QTest::addColumn<QString>("refusal");
    // The defaults supply a reason and leave status and measure empty, so each row fails only on
    // the one field its case names.
    const auto row = [](const char *name, const QString &calculator, const QString &choice,
                         const QString &key, const QString &figure, const QString &refusal,
                         const QString &status = QString(), const QString &reason = u"Приказ"_s,
                         const QString &measure = QString()) {
        // Cells in table order: calculator, choice, key, figure, measure, source (always empty
        // here), status, reason.
        QTest::newRow(name) << QStringList { calculator, choice, key, figure, measure, QString(),
            status, reason } << refusal;
    };
    row("unknown calculator", u"tiling"_s, u"0"_s, u"brick"_s, u"1"_s,
        u"строка 2: неизвестный расчет «tiling»"_s);
    row("unknown choice", u"masonry"_s, u"7"_s, u"brick"_s, u"1"_s,
        u"строка 2: в расчете «masonry» нет варианта «7»"_s);
    row("choice not a number", u"masonry"_s, u"полтора"_s, u"brick"_s, u"1"_s,
        u"строка 2: в расчете «masonry» нет варианта «полтора»"_s);
    row("unknown material", u"masonry"_s, u"1"_s, u"roof_tiles"_s, u"1"_s,
        u"строка 2: в расчете «masonry» нет материала «roof_tiles»"_s);
    row("choice for a figure of every choice", u"foundation"_s, u"2"_s, u"concrete"_s, u"1"_s,
        u"строка 2: норма «concrete» в расчете «foundation» одна для всех вариантов, а указан "
        u"вариант 2"_s);
    row("no choice for a figure by choice", u"masonry"_s, QString(), u"brick"_s, u"1"_s,
        u"строка 2: норма «brick» в расчете «masonry» дается по вариантам, а вариант не указан"_s);
    row("empty figure", u"masonry"_s, u"1"_s, u"brick"_s, QString(),
        u"строка 2: норма не указана"_s);
    row("not a number", u"masonry"_s, u"1"_s, u"brick"_s, u"384 шт"_s,
        u"строка 2: норма «384 шт» не число"_s);
    row("negative", u"masonry"_s, u"1"_s, u"brick"_s, u"-384"_s,
        u"строка 2: норма «-384» отрицательная"_s);
    // Nineteen significant digits, one past the limit of 18 the refusal names.
    row("too many digits", u"masonry"_s, u"1"_s, u"mortar"_s, u"0,2345678901234567891"_s,
        u"строка 2: в норме «0,2345678901234567891» больше 18 значащих цифр"_s);
    // 1E400 lies beyond the range of a double, so it is refused as too large rather than read as
    // infinity.
    row("beyond a double", u"masonry"_s, u"1"_s, u"brick"_s, u"1E400"_s,
        u"строка 2: норма «1E400» слишком велика"_s);
    row("a formula", u"masonry"_s, u"1"_s, u"brick"_s, u"=395*0,97"_s,
        u"строка 2: формула «=395*0,97» вместо числа"_s);
    // The reason is passed empty on purpose; the figure 384 differs from the built-in 395, so a
    // reason is required.
    row("changed without a reason", u"masonry"_s, u"1"_s, u"brick"_s, u"384"_s,
        u"строка 2: норма изменена (встроенная 395), а обоснование не указано"_s, QString(),
        QString());
    row("changed and said to be as cited", u"masonry"_s, u"1"_s, u"brick"_s, u"384"_s,
        u"строка 2: норма 384 отличается от встроенной (395), а статус не «изменено "
        u"предприятием»"_s,
        normStatusText(NormStatus::ByNorm));
    row("unknown status", u"masonry"_s, u"1"_s, u"brick"_s, u"395"_s,
        u"строка 2: неизвестный статус «утверждено»"_s, u"утверждено"_s);
    // The measure given must match the record's own «1 м3 кладки»; the figure 0,384 is refused for
    // the measure alone.
    row("another measure", u"masonry"_s, u"1"_s, u"brick"_s, u"0,384"_s,
        u"строка 2: норма «brick» дается на «1 м3 кладки», а указано «1000 шт. на 1 м3»"_s,
        QString(), u"ГЭСН"_s, u"1000 шт. на 1 м3"_s);
}

void TestNormTable::rowsAreRefused()
{
    QFETCH(QStringList, row);
    QFETCH(QString, refusal);
    const NormImport read = normSetFromRows(tableWith(row));
    QCOMPARE(read.refused, QStringList { refusal });
    QCOMPARE(read.refusedCount, 1);
    QCOMPARE(read.taken, 0);
    // Nothing of the row is taken: every figure stays the built-in one.
    QVERIFY(read.set.records() == NormSet::builtIn().records());

    // The same row given twice after a good one: the good one is taken, the second named.
    const QStringList good { u"masonry"_s, u"1"_s, u"brick"_s, u"395"_s };
    const NormImport twice = normSetFromRows({ normTableColumns(), good, row, good });
    QCOMPARE(twice.taken, 1);
    QCOMPARE(twice.refused.size(), 2);
    QCOMPARE(twice.refused[0], QString(refusal).replace(u"строка 2"_s, u"строка 3"_s));
    QCOMPARE(twice.refused[1], u"строка 4: норма «brick» расчета «masonry» уже дана в строке 2"_s);
}

void TestNormTable::tableWithoutItsColumnsIsRefused()
{
    const NormImport read = normSetFromCsv("calculator;choice\r\nmasonry;1\r\n");
    QCOMPARE(read.refusedCount, 1);
    QVERIFY(read.refused.first().startsWith(u"строка 1: первая строка должна называть столбцы"_s));
    QVERIFY(read.set.records() == NormSet::builtIn().records());
    // Empty input is refused the same way, as a single refusal.
    QCOMPARE(normSetFromCsv(QByteArray()).refusedCount, 1);
}

void TestNormTable::fileIsKeptWithTheUsersData()
{
    QTemporaryDir home;
    // On systems that follow the XDG rules this points the user's data location into the temporary
    // folder, so the test never touches real data.
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    const QString path = normSetPath();
    QCOMPARE(path, home.path() + u"/kladomer/norms.csv"_s);
    saveNormSet(path, firmSetWithStateBricks());
    const NormImport read = loadNormSet(path);
    QCOMPARE(read.refusedCount, 0);
    QVERIFY(read.set.records() == firmSetWithStateBricks().records());
    // A damaged file is moved aside untouched under a name of its own.
    QFile file(path);
    QVERIFY(file.open(QIODevice::Append));
    // Appends a row naming an unknown calculator to an otherwise valid file.
    file.write("tiling;0;tiles;1\r\n");
    file.close();
    const QByteArray damaged = [&] {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    // The row after the header and every record.
    const qsizetype line = qsizetype(NormSet::builtIn().records().size()) + 2;
    QCOMPARE(loadNormSet(path).refused,
        QStringList { u"строка %1: неизвестный расчет «tiling»"_s.arg(line) });
    // A fixed date and time make the name predictable: date as yyyyMMdd and time as hhmmss after
    // «поврежден».
    const QString aside = keepDamagedNormSet(path, QDateTime(QDate(2026, 12, 13), QTime(15, 4, 5)));
    QCOMPARE(aside, home.path() + u"/kladomer/norms-поврежден-20261213-150405.csv"_s);
    // The file is moved aside, not copied; that is why the next load below throws `AppError`.
    QVERIFY(!QFileInfo::exists(path));
    QFile kept(aside);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), damaged);
    QVERIFY_THROWS_EXCEPTION(AppError, loadNormSet(path));
}

QTEST_GUILESS_MAIN(TestNormTable)
#include "tst_norm_table.moc"
