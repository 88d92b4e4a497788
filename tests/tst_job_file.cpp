// The job file: what it holds, that saving and opening change no bit, a committed file of the
// first format version, and every damaged or foreign file refused with a word and nothing taken.
#include "base/app_error.h"
#include "calc/masonry.h"
#include "calc/materials.h"
#include "file_size_limit.h"
#include "files/job_file.h"
#include "firm_works.h"
#include "job_fixtures.h"
#include "norm_sets.h"
#include "readers.h"
#include "statement_job.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <algorithm>
#include <bit>

using namespace Qt::StringLiterals;

namespace {
// A fixed save moment with an offset of 3 × 3600 = 10800 seconds, passed to every save here so the
// written "saved_at" never varies and two saves of equal jobs can be compared byte for byte;
// firstLineSaysWhatItIs checks that it is written with its "+03:00" offset.
const QDateTime kSavedAt(QDate(2026, 12, 12), QTime(9, 30, 0), QTimeZone(3 * 3600));

// The job of every calculator, and a wall typed under point settings.
Statement jobOfEveryKind()
{
    // The shared fixture job is the base; one more wall is appended after it, and it becomes
    // position 7, which is the position the separator rows of damagedFilesAreRefused name.
    Statement s = statementJob();
    // Inputs use '.' while init sets a Russian default locale, so this wall checks that a position
    // keeps its own decimal separator through a save and an open rather than taking the locale's.
    const Calculation pointWall = kMasonryCalculator(
        { { u"12.5"_s, u"3"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"0.6"_s }, 3, u'.' });
    // Inserting at s.size() appends, so the fixture positions keep indexes 0 to 5 and the error
    // texts keep their position numbers.
    s.insert(s.size(), { pointWall, u"Стена «Б», типовая"_s, 2 });
    return s;
}

// The job of every calculator with its walls of 1,5 bricks computed again with `set`.
Statement jobWithFigures(const NormSet &set)
{
    // Only masonry positions whose choice is 1 are recomputed under `set`; every other position
    // keeps the figures it was built with.
    Statement job = jobOfEveryKind();
    for (int i = 0; i < job.size(); ++i) {
        // p is a copy taken from the statement, so the recomputed calculation reaches the job only
        // through the replace below.
        StatementPosition p = job.at(i);
        // The calculator is matched by the address of kMasonryCalculator, not by its id text.
        if (p.calculation.calculator == &kMasonryCalculator && p.calculation.request.choice == 1) {
            p.calculation = kMasonryCalculator(p.calculation.request, set);
            job.replace(i, p);
        }
    }
    return job;
}

} // namespace

// Qt Test runs the private slots in the order they are declared, with init before and cleanup
// after each one; data functions feed their rows to the slot of the same name.
class TestJobFile : public QObject {
    Q_OBJECT
private slots:
    // Under the Russian default locale the results are written with a decimal comma, which is what
    // the byte strings below expect (for example "3540,78").
    void init() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }
    // The C locale is restored after each test so the Russian default does not outlive the test
    // that set it.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void saveOpenSaveChangesNoBit();
    void firstLineSaysWhatItIs();
    void firstVersionFileOpens();
    void newerVersionIsRefused();
    void orderFiguresMakeVersionTwo();
    void secondVersionFileOpens();
    void thirdVersionFileOpens();
    void damagedOrderFiguresAreRefused_data();
    void damagedOrderFiguresAreRefused();
    void damagedFilesAreRefused_data();
    void damagedFilesAreRefused();
    void largeJobTellsItsFirstFault_data();
    void largeJobTellsItsFirstFault();
    void changedNumbersAreKeptAndOffered();
    void positionsKeepTheirFigures();
    void damagedNormSetsAreRefused_data();
    void damagedNormSetsAreRefused();
    void worksTravelWithTheJob();
    void damagedWorksAreRefused_data();
    void damagedWorksAreRefused();
    void openAndSaveNameTheFile();
    void failedSaveKeepsTheEarlierFile_data();
    void failedSaveKeepsTheEarlierFile();
};

void TestJobFile::saveOpenSaveChangesNoBit()
{
    // The round trip runs save, open, rebuild the statement from what was read, then save again;
    // equal bytes at the end show nothing was lost or reordered.
    const Statement job = jobOfEveryKind();
    const QByteArray bytes = jobFileBytes(job, kSavedAt);
    const OpenedJob opened = readJobFile(bytes);
    QCOMPARE(opened.positions.size(), std::size_t(job.size()));
    // A count of zero means that recomputing under the current figures changed no number, so no
    // position is offered new numbers.
    QCOMPARE(opened.changedCount(), 0);
    Statement again;
    for (int i = 0; i < job.size(); ++i) {
        QCOMPARE(snapshot(opened.positions[std::size_t(i)]), snapshot(job.at(i)));
        // Positions are inserted at their own index, so the rebuilt statement has the read order.
        again.insert(i, opened.positions[std::size_t(i)]);
    }
    QCOMPARE(jobFileBytes(again, kSavedAt), bytes);
    // Every calculator is in it.
    QSet<QString> ids;
    // The calculator ids are gathered into a set: the 7 positions use exactly 5 distinct
    // calculators.
    for (const StatementPosition &p : opened.positions)
        ids << QString::fromLatin1(p.calculation.calculator->id);
    QCOMPARE(ids.size(), 5);
}

void TestJobFile::firstLineSaysWhatItIs()
{
    const QByteArray bytes = jobFileBytes(jobOfEveryKind(), kSavedAt);
    // The first line is compared whole, so the format name and version come first and in a fixed
    // order, followed by a comma and a line break.
    QCOMPARE(bytes.left(bytes.indexOf('\n')),
        QByteArray(R"({"format": "kladomer-job", "schema_version": 1,)"));
    QVERIFY(bytes.contains(R"("saved_at": "2026-12-12T09:30:00+03:00")"));
    QVERIFY(bytes.contains("\"program\": \"Кладомер 2 2.1\""));
    // For this 7-position job that is 6 + 7 = 13 line breaks, matching one position per line plus
    // the job's own lines; largeJobTellsItsFirstFault depends on that layout.
    QCOMPARE(bytes.count('\n'), 6 + jobOfEveryKind().size());
}

void TestJobFile::firstVersionFileOpens()
{
    // Written by the first version of the format; it must open as long as the program lives.
    const OpenedJob opened = readJobFile(readFile(fixture("job-v1.kladomer")));
    // A version 1 file must report version 1 and offer no changed numbers.
    QCOMPARE(opened.schemaVersion, 1);
    QCOMPARE(opened.changedCount(), 0);
    const Statement job = jobOfEveryKind();
    QCOMPARE(opened.positions.size(), std::size_t(job.size()));
    for (int i = 0; i < job.size(); ++i)
        QCOMPARE(snapshot(opened.positions[std::size_t(i)]), snapshot(job.at(i)));
    // And this program writes the same job to the same bytes.
    QCOMPARE(jobFileBytes(job, kSavedAt), readFile(fixture("job-v1.kladomer")));
}

namespace {
JobOrder pricedOrder()
{
    // Each field is set away from its default, so any field the format drops or alters would break
    // the equality checks.
    JobOrder order;
    order.shown = true;
    // 2000 basis points is 20 %, unlike the 2200 (22 %) a version 1 file gets.
    order.vatBasisPoints = 2000;
    order.reserves = { { u"brick"_s, 500 }, { u"mortar"_s, 250 } };
    // The price 1450 is stored as "price_kopecks", and the pack size 480 as "pack_units". The note
    // holds a quote and a line break, so the writer must escape both and the reader must restore
    // them.
    order.prices[u"brick"_s] = { u"brick"_s, 1450, Pack { u"поддон|поддона|поддонов"_s, 480 },
        QDate(2026, 12, 1), u"Счет \"Кирпичный двор\"\n№ 118"_s };
    order.prices[u"concrete"_s]
        = { u"concrete"_s, 99'999'999'999'999, std::nullopt, QDate(), QString() };
    return order;
}
} // namespace

void TestJobFile::orderFiguresMakeVersionTwo()
{
    Statement job = jobOfEveryKind();
    job.setOrder(pricedOrder());
    const QByteArray bytes = jobFileBytes(job, kSavedAt);
    // Any non-default order raises the written version to 2 even though the positions are those of
    // a version 1 job.
    QVERIFY(bytes.startsWith("{\"format\": \"kladomer-job\", \"schema_version\": 2,\n"));
    const OpenedJob opened = readJobFile(bytes);
    QCOMPARE(opened.schemaVersion, 2);
    QVERIFY(opened.order == pricedOrder());
    // The same figures write the same bytes.
    Statement again;
    // All positions are inserted at once at index 0, keeping the read order.
    again.insert(0, std::vector<StatementPosition>(opened.positions));
    again.setOrder(opened.order);
    QCOMPARE(jobFileBytes(again, kSavedAt), bytes);
    // A version 1 file has the default figures: no order columns, 22 %.
    const OpenedJob first = readJobFile(readFile(fixture("job-v1.kladomer")));
    QVERIFY(first.order.isDefault());
    // A file without order figures reads as the default order, whose VAT is 2200 basis points.
    QCOMPARE(first.order.vatBasisPoints, 2200);
}

void TestJobFile::secondVersionFileOpens()
{
    // Written by the version of the format that added the order figures.
    Statement job = jobOfEveryKind();
    job.setOrder(pricedOrder());
    // The committed version 2 file must read as the same order and write back to the same bytes as
    // this job.
    const OpenedJob opened = readJobFile(readFile(fixture("job-v2.kladomer")));
    QCOMPARE(opened.schemaVersion, 2);
    QCOMPARE(opened.changedCount(), 0);
    QVERIFY(opened.order == pricedOrder());
    QCOMPARE(jobFileBytes(job, kSavedAt), readFile(fixture("job-v2.kladomer")));
}

void TestJobFile::thirdVersionFileOpens()
{
    // Written by the version of the format that added the figures of a firm's set: the job's
    // walls of 1,5 bricks computed with the state norm's 384 bricks.
    const QByteArray bytes = readFile(fixture("job-v3.kladomer"));
    // The third argument gives the current figures: under the same state set the file's walls
    // match today's numbers, so nothing is changed.
    const OpenedJob opened = readJobFile(bytes, {}, stateBricksSet());
    QCOMPARE(opened.schemaVersion, 3);
    QCOMPARE(opened.changedCount(), 0);
    Statement job;
    job.insert(0, opened.positions);
    // The save moment given here is the one stored in the committed file, so the bytes can match.
    QCOMPARE(jobFileBytes(job, QDateTime(QDate(2026, 12, 13), QTime(10, 0), QTimeZone(3 * 3600))),
        bytes);
    // The figures are the file's whatever the set of the program opening it.
    QCOMPARE(readJobFile(bytes).changedCount(), 2);
    const OpenedJob underBuiltIn = readJobFile(bytes);
    for (std::size_t i = 0; i < opened.positions.size(); ++i)
        QCOMPARE(underBuiltIn.positions[i].calculation.logLines(),
            opened.positions[i].calculation.logLines());
}

void TestJobFile::damagedOrderFiguresAreRefused_data()
{
    QTest::addColumn<QByteArray>("from");
    QTest::addColumn<QByteArray>("to");
    QTest::addColumn<QString>("message");
    // Every order refusal starts with this prefix, and the specific reason follows it.
    const QString prefix = u"файл поврежден: заказ и цены — "_s;
    // 10001 basis points is just over 10000 (100 %), the highest value the rows below allow.
    QTest::newRow("a VAT rate over 100 %")
        << QByteArray("\"vat_basis_points\":2000") << QByteArray("\"vat_basis_points\":10001")
        << prefix + u"неверная ставка НДС"_s;
    QTest::newRow("a reserve of an unknown material")
        << QByteArray("{\"brick\":500") << QByteArray("{\"tiles\":500")
        << prefix + u"неизвестный материал «tiles»"_s;
    QTest::newRow("a fractional reserve")
        << QByteArray("{\"brick\":500") << QByteArray("{\"brick\":500.5")
        << prefix + u"неверный запас материала «brick»"_s;
    QTest::newRow("a negative price")
        << QByteArray("\"price_kopecks\":1450") << QByteArray("\"price_kopecks\":-1")
        << prefix + u"неверная цена материала «brick»"_s;
    QTest::newRow("an empty pack")
        << QByteArray("\"pack_units\":480") << QByteArray("\"pack_units\":0")
        << prefix + u"неверная упаковка материала «brick»"_s;
    // Month 13 makes the text a well-formed string but not a date.
    QTest::newRow("a date that is none")
        << QByteArray("\"2026-12-01\"") << QByteArray("\"2026-13-01\"")
        << prefix + u"неверная дата цены материала «brick»"_s;
    // The order's value becomes the number 5, and its old object is kept under another key, so the
    // JSON stays well-formed and only the order's type is wrong.
    QTest::newRow("no record") << QByteArray("\"order\": {")
                               << QByteArray("\"order\": 5, \"order_of_old\": {")
                               << prefix + u"это не запись"_s;
}

void TestJobFile::damagedOrderFiguresAreRefused()
{
    QFETCH(QByteArray, from);
    QFETCH(QByteArray, to);
    QFETCH(QString, message);
    Statement job = jobOfEveryKind();
    job.setOrder(pricedOrder());
    // The file is written fresh with the priced order, so every `from` comes from output of the
    // current writer.
    QByteArray bytes = jobFileBytes(job, kSavedAt);
    // Without this check, a row whose `from` no longer appears would test an unchanged file and
    // would fail only at the message comparison.
    QVERIFY(bytes.contains(from));
    // This replace changes every occurrence of `from`, whereas damagedFilesAreRefused changes only
    // the first.
    bytes.replace(from, to);
    QCOMPARE(refusal(bytes), message);
}

void TestJobFile::newerVersionIsRefused()
{
    QByteArray bytes = jobFileBytes(jobOfEveryKind(), kSavedAt);
    // A plain job writes version 1, so this one replace raises the version to 6. The refusal gives
    // both 6 and the highest readable version, 5.
    bytes.replace("\"schema_version\": 1,", "\"schema_version\": 6,");
    QCOMPARE(refusal(bytes),
        u"файл записан более новой версией программы (формат 6, эта версия читает формат до 5); "
        u"откройте его в новой версии"_s);
}

void TestJobFile::damagedFilesAreRefused_data()
{
    // A change of the good file's bytes, and the refusal's words.
    QTest::addColumn<QByteArray>("from");
    QTest::addColumn<QByteArray>("to");
    QTest::addColumn<QString>("message");
    // Each row gives a tag, the text to change, its replacement and the expected refusal. A `from`
    // of "*" replaces the whole file, and "half" cuts the file to half its length.
    const auto row = [](const char *tag, const char *from, const char *to, const QString &m) {
        QTest::newRow(tag) << QByteArray(from) << QByteArray(to) << m;
    };
    // An empty file, the start of a workbook archive and another JSON format all get the same "not
    // a job file" refusal, not a damage report.
    row("an empty file", "*", "", u"это не файл ведомости Кладомера"_s);
    row("a workbook", "*", "PK\x03\x04\x14\x00", u"это не файл ведомости Кладомера"_s);
    row("another JSON", "*", R"({"format": "something else", "schema_version": 1})",
        u"это не файл ведомости Кладомера"_s);
    // A truncated file gives a parse error whose text includes a character position, so only the
    // message's prefix is checked.
    row("cut in the middle", "half", "", QString()); // the message names the place
    // Both a missing version and a version written as text are refused with the same reason.
    row("no version", "\"schema_version\": 1,", "", u"файл поврежден: неверный номер формата"_s);
    row("a version as text", "\"schema_version\": 1,", "\"schema_version\": \"1\",",
        u"файл поврежден: неверный номер формата"_s);
    row("no positions", "\"positions\"", "\"rows\"", u"файл поврежден: нет списка позиций"_s);
    row("unknown calculator", "\"calculator\":\"sowing\"", "\"calculator\":\"roofing\"",
        u"позиция 6: неизвестный расчет «roofing»"_s);
    // Position 3 has count 4. Zero, 1e9, 1.5 and the text "4" are each refused with the same range
    // message, 1 to 1000000.
    row("count zero", "\"count\":4", "\"count\":0",
        u"позиция 3: поле «count» должно быть целым числом от 1 до 1000000"_s);
    row("count too large", "\"count\":4", "\"count\":1e9",
        u"позиция 3: поле «count» должно быть целым числом от 1 до 1000000"_s);
    row("count a fraction", "\"count\":4", "\"count\":1.5",
        u"позиция 3: поле «count» должно быть целым числом от 1 до 1000000"_s);
    row("count as text", "\"count\":4", "\"count\":\"4\"",
        u"позиция 3: поле «count» должно быть целым числом от 1 до 1000000"_s);
    // Position 5 has choice 8; 10 is past the allowed range of -1 to 9.
    row("choice past the list", "\"choice\":8", "\"choice\":10",
        u"позиция 5: поле «choice» должно быть целым числом от -1 до 9"_s);
    // Position 4 is a painting with two inputs. Too few inputs, inputs that are numbers instead of
    // texts, and an input that will not parse are each refused differently; the last message ends
    // with the number parser's own English text.
    row("an input too few", "\"inputs\":[\"4\",\"5\"]", "\"inputs\":[\"4\"]",
        u"позиция 4: расчет «painting» ведется по 2 исходным данным"_s);
    row("an input as a number", "\"inputs\":[\"4\",\"5\"]", "\"inputs\":[4,5]",
        u"позиция 4: исходные данные должны быть текстами не длиннее 1000 знаков"_s);
    row("an input that is no number", "\"inputs\":[\"4\",\"5\"]", "\"inputs\":[\"4\",\"пять\"]",
        u"позиция 4: исходные данные не дают расчета: 'пять' is not a valid floating point "
        u"value"_s);
    // The separator is limited to one character, and that character must not be a digit.
    row("a long separator", "\"decimal_separator\":\".\"", "\"decimal_separator\":\"..\"",
        u"позиция 7: текст поля «decimal_separator» длиннее 1 знаков"_s);
    row("a digit as separator", "\"decimal_separator\":\".\"", "\"decimal_separator\":\"5\"",
        u"позиция 7: десятичный разделитель должен быть одним знаком, не цифрой"_s);
    row("a name as a number", "\"name\":\"Газон\"", "\"name\":7",
        u"позиция 6: поле «name» должно быть текстом"_s);
    // Removing a result row and adding an unknown key both break the match with the sowing
    // calculator's set of results.
    row("a result row less", ",{\"caption\":\"Опилки, м3\"", ",{\"x\":0}],\"z\":[{\"c\":\"\"",
        u"позиция 6: результаты не совпадают по составу с расчетом «sowing»"_s);
    // A result value written as text is also a mismatch with the calculator, not a type error of
    // its own.
    row("a value as text", "\"value\":3540.7799999999993", "\"value\":\"3540.7799999999993\"",
        u"позиция 1: результаты не совпадают по составу с расчетом «masonry»"_s);
    // An empty list is placed before the first position, so the list item for position 1 is no
    // record.
    row("a position as a list", "\n  {\"calculator\":\"masonry\"",
        "\n  [],{\"calculator\":\"masonry\"", u"позиция 1: это не запись позиции"_s);
}

void TestJobFile::damagedFilesAreRefused()
{
    QFETCH(QByteArray, from);
    QFETCH(QByteArray, to);
    QFETCH(QString, message);
    const QByteArray good = jobFileBytes(jobOfEveryKind(), kSavedAt);
    QByteArray bytes = good;
    // "*" swaps in `to` as the whole file, and "half" truncates it; in both cases `to` plays no
    // part in changing the good bytes.
    if (from == "*")
        bytes = to;
    else if (from == "half")
        bytes.truncate(bytes.size() / 2);
    else {
        QVERIFY2(bytes.contains(from), from.constData());
        // Only the first occurrence is replaced, so a `from` that appears in several positions
        // damages just the earliest one, which is the position named in the expected message.
        bytes.replace(bytes.indexOf(from), from.size(), to);
    }
    const QString refused = refusal(bytes);
    // An empty expected message marks the truncated row, where only the prefix before the
    // character position is fixed.
    if (message.isEmpty())
        QVERIFY2(refused.startsWith(u"файл поврежден (знак "_s), qPrintable(refused));
    else
        QCOMPARE(refused, message);
}

void TestJobFile::largeJobTellsItsFirstFault_data()
{
    // A job of thousands of positions is read by several threads at once; whatever thread
    // meets which fault first, the one told is the first in the file, as a reading in order
    // tells it. Faults: position (from 1) and what its line gets instead of `"count":N`.
    QTest::addColumn<QList<int>>("positions");
    // Each row gives 1-based position numbers, a fault for each (a zero count or "[]" in place of
    // the whole record) and the expected first message. The faults are listed out of file order on
    // purpose.
    QTest::addColumn<QByteArrayList>("faults");
    QTest::addColumn<QString>("message");
    const QByteArray zero = "\"count\":0";
    const QByteArray list = "[]";
    // With no faults, the large file must read and write back to its own bytes.
    QTest::newRow("none") << QList<int> {} << QByteArrayList {} << QString();
    QTest::newRow("refused late and early")
        << QList<int> { 2500, 1200 } << QByteArrayList { zero, zero }
        << u"позиция 1200: поле «count» должно быть целым числом от 1 до 1000000"_s;
    QTest::newRow("not a record late, refused early")
        << QList<int> { 2800, 1500 } << QByteArrayList { list, zero }
        << u"позиция 1500: поле «count» должно быть целым числом от 1 до 1000000"_s;
    // A record error at 1100 is reported ahead of a count error at 2900: order in the file
    // decides, not the kind of fault.
    QTest::newRow("not a record early, refused late") << QList<int> { 1100,
        2900 } << QByteArrayList { list, zero } << u"позиция 1100: это не запись позиции"_s;
    QTest::newRow("the last position") << QList<int> { 3000 } << QByteArrayList { zero }
                                       << u"позиция 3000: поле «count» должно быть целым числом "
                                          u"от 1 до 1000000"_s;
}

void TestJobFile::largeJobTellsItsFirstFault()
{
    QFETCH(QList<int>, positions);
    QFETCH(QByteArrayList, faults);
    QFETCH(QString, message);
    // A large job, with rows that reach position 3000, is needed so that reading is spread over
    // several threads, as the data comment describes.
    const QByteArray good = jobFileBytes(repeatedJob(jobOfEveryKind(), 3000), kSavedAt);
    QByteArrayList lines = good.split('\n');
    // One position a line, after the lines of the job's own fields.
    const qsizetype first = std::find_if(lines.cbegin(), lines.cend(), [](const QByteArray &line) {
        return line.startsWith("  {");
    }) - lines.cbegin();
    // This makes sure the line found is a position record and not some other object in the header.
    QVERIFY(lines[first].startsWith("  {\"calculator\""));
    for (qsizetype f = 0; f < positions.size(); ++f) {
        // Positions count from 1, so position 1200 is lines[first + 1199].
        QByteArray &line = lines[first + positions[f] - 1];
        if (faults[f] == "[]") {
            // The trailing comma is kept when the line had one, so only the item's type is wrong
            // and the list stays valid JSON; the last position has no comma.
            line = "  []" + QByteArray(line.endsWith(',') ? "," : "");
        } else {
            const qsizetype at = line.indexOf("\"count\":");
            QVERIFY(at > 0);
            // The text from "count": up to the next comma is replaced, so "\"count\":4" becomes
            // "\"count\":0".
            line.replace(at, line.indexOf(',', at) - at, faults[f]);
        }
    }
    const QByteArray bytes = lines.join('\n');
    if (message.isEmpty())
        QCOMPARE(jobFileBytes(readJobFile(bytes).takeStatement(), kSavedAt), good);
    else
        QCOMPARE(refusal(bytes), message);
}

void TestJobFile::changedNumbersAreKeptAndOffered()
{
    // A file whose bricks were computed with another coefficient: the stored numbers stay, and
    // today's are offered beside them.
    QByteArray bytes = jobFileBytes(jobOfEveryKind(), kSavedAt);
    // The brick result as the Russian locale writes it: a text with a decimal comma and the
    // value's round-trip form. Both are replaced, as if another coefficient had given 3586,6.
    const QByteArray bricks("\"text\":\"3540,78\",\"value\":3540.7799999999993");
    QVERIFY(bytes.contains(bricks));
    bytes.replace(bytes.indexOf(bricks), bricks.size(), "\"text\":\"3586,6\",\"value\":3586.6");
    const OpenedJob opened = readJobFile(bytes);
    // Only position 0 was changed, so exactly one position is offered new numbers.
    QCOMPARE(opened.changedCount(), 1);
    const CalculationResult &stored = opened.positions[0].calculation.results[1];
    QCOMPARE(stored.text, u"3586,6"_s);
    // The doubles are compared by bit pattern, so an exact match is required and not a fuzzy one.
    QCOMPARE(std::bit_cast<quint64>(stored.value), std::bit_cast<quint64>(3586.6));
    QVERIFY(opened.recomputed[0].has_value());
    // The offered calculation is today's result, 3540,78, while the stored 3586,6 stays in the
    // position.
    QCOMPARE(opened.recomputed[0]->results[1].text, u"3540,78"_s);
    // recomputed has one entry per position and is empty where today's numbers match the stored
    // ones.
    QVERIFY(!opened.recomputed[1].has_value());
}

void TestJobFile::positionsKeepTheirFigures()
{
    const NormSet firm = stateBricksSet();
    const Statement job = jobWithFigures(firm);
    int walls = 0;
    // sharesRecordsWith returns a bool that is added as 0 or 1, counting the positions computed
    // with the firm's set.
    for (int i = 0; i < job.size(); ++i)
        walls += job.at(i).calculation.norms.sharesRecordsWith(firm);
    QVERIFY(walls > 0);
    const QByteArray bytes = jobFileBytes(job, kSavedAt);
    // Version 3, the firm's set with the records of the one calculator it computed, and only
    // its positions pointing at it.
    QVERIFY(bytes.startsWith("{\"format\": \"kladomer-job\", \"schema_version\": 3,\n"));
    // The firm's set is written once at the head of the file. Its records include masonry choice 0
    // with figure 400 and choice 1 with 384, but no painting record, since only masonry used the
    // set.
    QVERIFY(bytes.contains("\n \"norm_sets\": [\n  {\"kind\":\"firm\",\"records\":[{\"calculator\":"
                           "\"masonry\",\"choice\":0,\"figure\":\"400\",\"key\":\"brick\""));
    QVERIFY(
        bytes.contains("{\"calculator\":\"masonry\",\"choice\":1,\"figure\":\"384\",\"key\":"
                       "\"brick\",\"measure\":\"1 м3 кладки\",\"reason\":\"ГЭСН 08-02-001-01\""));
    QVERIFY(!bytes.contains("\"calculator\":\"painting\",\"choice\":0,\"figure\""));
    // Each position computed with the set refers to it by index 0, so the count of references
    // equals walls.
    QCOMPARE(bytes.count("\"norm_set\":0"), walls);

    // Opened where the firm's figures are the current ones (another copy of the same set): the
    // numbers are the file's, nothing is offered, and it saves to the same bytes.
    const OpenedJob same = readJobFile(bytes, {}, stateBricksSet());
    QCOMPARE(same.changedCount(), 0);
    QCOMPARE(same.normSets.size(), std::size_t(1));
    Statement again;
    again.insert(0, same.positions);
    QCOMPARE(jobFileBytes(again, kSavedAt), bytes);
    // Each stored value is checked by its bits against the job that was saved, so reading did not
    // recompute anything.
    for (std::size_t i = 0; i < same.positions.size(); ++i)
        for (qsizetype r = 0; r < same.positions[i].calculation.results.size(); ++r)
            QCOMPARE(std::bit_cast<quint64>(same.positions[i].calculation.results[r].value),
                std::bit_cast<quint64>(job.at(int(i)).calculation.results[r].value));

    // Opened under the built-in set: computed with the file's figures all the same, and the
    // positions resting on other figures offered the built-in numbers.
    const OpenedJob builtIn = readJobFile(bytes);
    QCOMPARE(builtIn.changedCount(), walls);
    for (std::size_t i = 0; i < builtIn.positions.size(); ++i) {
        const Calculation &c = builtIn.positions[i].calculation;
        // A position is offered new numbers exactly when its calculation did not rest on the
        // built-in records, and every offered calculation rests on them.
        QCOMPARE(c.norms.sharesRecordsWith(NormSet::builtIn()), !builtIn.recomputed[i]);
        if (builtIn.recomputed[i])
            QVERIFY(builtIn.recomputed[i]->norms.sharesRecordsWith(NormSet::builtIn()));
        for (qsizetype r = 0; r < c.results.size(); ++r)
            QCOMPARE(c.results[r].text, job.at(int(i)).calculation.results[r].text);
    }
    // Under a third set (another bricks figure): offered that set's numbers.
    const OpenedJob third = readJobFile(bytes, {}, stateBricksSet(u"390"_s));
    QCOMPARE(third.changedCount(), walls);

    // A job of the built-in figures only keeps its first version, as before.
    QVERIFY(jobFileBytes(jobWithFigures(NormSet::builtIn()), kSavedAt)
                .startsWith("{\"format\": \"kladomer-job\", \"schema_version\": 1,\n"));
    // A file's set that is this program's built-in one is the built-in set itself.
    QByteArray asBuiltIn = bytes;
    // These four replaces turn the file's set into one whose records equal the built-in ones, as
    // the comment before them says.
    asBuiltIn.replace("\"figure\":\"384\"", "\"figure\":\"395\"");
    asBuiltIn.replace("\"reason\":\"ГЭСН 08-02-001-01\"", "\"reason\":\"\"");
    asBuiltIn.replace("\"status\":\"changed_by_firm\"", "\"status\":\"by_norm\"");
    asBuiltIn.replace("\"kind\":\"firm\"", "\"kind\":\"built_in\"");
    // (Its stored numbers are the firm's still: they are offered the built-in ones.)
    const OpenedJob plain = readJobFile(asBuiltIn);
    // A set read from a file that equals the built-in one is taken as the built-in set itself.
    // Saving it writes version 1, while the walls' stored numbers still came from 384 and are
    // offered.
    QVERIFY(plain.normSets.front().sharesRecordsWith(NormSet::builtIn()));
    QCOMPARE(plain.changedCount(), walls);
    Statement plainJob;
    plainJob.insert(0, plain.positions);
    QVERIFY(jobFileBytes(plainJob, kSavedAt)
                .startsWith("{\"format\": \"kladomer-job\", \"schema_version\": 1,\n"));
}

void TestJobFile::damagedNormSetsAreRefused_data()
{
    QTest::addColumn<QByteArray>("from");
    QTest::addColumn<QByteArray>("to");
    QTest::addColumn<QString>("message");
    // Norm sets are numbered from 1 in these messages.
    QTest::newRow("unknown kind") << QByteArray("\"kind\":\"firm\"") << QByteArray("\"kind\":\"x\"")
                                  << u"файл поврежден: набор норм 1 — неизвестный вид набора"_s;
    QTest::newRow("unknown calculator")
        << QByteArray("{\"calculator\":\"masonry\",\"choice\":0,")
        << QByteArray("{\"calculator\":\"tiling\",\"choice\":0,")
        << u"файл поврежден: набор норм 1 — неизвестный расчет «tiling»"_s;
    QTest::newRow("unknown material")
        << QByteArray("\"key\":\"mortar\"") << QByteArray("\"key\":\"glue\"")
        << u"файл поврежден: набор норм 1 — в расчете «masonry» нет "
           u"нормы «glue»"_s;
    QTest::newRow("negative figure")
        << QByteArray("\"figure\":\"384\"") << QByteArray("\"figure\":\"-384\"")
        << u"файл поврежден: набор норм 1 — норма «-384» отрицательная"_s;
    QTest::newRow("figure not a number")
        << QByteArray("\"figure\":\"384\"") << QByteArray("\"figure\":384")
        << u"файл поврежден: набор норм 1 — норма не указана"_s;
    QTest::newRow("unknown status")
        << QByteArray("\"status\":\"changed_by_firm\"") << QByteArray("\"status\":\"approved\"")
        << u"файл поврежден: набор норм 1 — неизвестный статус нормы "
           u"«approved»"_s;
    // The number 7 is placed before the first set, so set 1 is not a record and is refused as an
    // unknown kind.
    QTest::newRow("a set that is none")
        << QByteArray("\"norm_sets\": [\n  {") << QByteArray("\"norm_sets\": [\n  7, {")
        << u"файл поврежден: набор норм 1 — неизвестный вид набора"_s;
    // With a single set the only valid index is 0, so the message gives the range 0 to 0.
    QTest::newRow("a set past the list")
        << QByteArray("\"norm_set\":0") << QByteArray("\"norm_set\":1")
        << u"позиция 1: поле «norm_set» должно быть целым числом от 0 до 0"_s;
    // Changing the choice 1 record's key to mortar leaves two mortar records for choice 1 of
    // masonry.
    QTest::newRow("a figure given twice")
        << QByteArray(
               "{\"calculator\":\"masonry\",\"choice\":1,\"figure\":\"384\",\"key\":\"brick\"")
        << QByteArray(
               "{\"calculator\":\"masonry\",\"choice\":1,\"figure\":\"384\",\"key\":\"mortar\"")
        << u"файл поврежден: набор норм 1 — норма «mortar» расчета «masonry» дана дважды"_s;
    // The whole choice 1 brick record is removed, so the first wall position asks for a figure the
    // file's set no longer has.
    QTest::newRow("a figure the calculation needs is missing")
        << QByteArray("{\"calculator\":\"masonry\",\"choice\":1,\"figure\":\"384\",\"key\":"
                      "\"brick\",\"measure\":\"1 м3 кладки\",\"reason\":\"ГЭСН 08-02-001-01\","
                      "\"source\":\"Справочник производственных норм расхода материалов для "
                      "кирпичных конструкций\",\"status\":\"changed_by_firm\"},")
        << QByteArray() << u"позиция 1: в наборе норм нет нормы, нужной расчету «masonry»"_s;
}

void TestJobFile::damagedNormSetsAreRefused()
{
    QFETCH(QByteArray, from);
    QFETCH(QByteArray, to);
    QFETCH(QString, message);
    // The file is written with the state set, so the norm_sets block and the "norm_set" references
    // these rows change are present; only the first occurrence is replaced.
    QByteArray bytes = jobFileBytes(jobWithFigures(stateBricksSet()), kSavedAt);
    QVERIFY(bytes.contains(from));
    bytes.replace(bytes.indexOf(from), from.size(), to);
    QCOMPARE(refusal(bytes), message);
}

void TestJobFile::openAndSaveNameTheFile()
{
    QTemporaryDir dir;
    // The file does not exist yet, so the first open must fail.
    const QString path = dir.filePath(u"Ведомость 12.12.2026.kladomer"_s);
    try {
        openJobFile(path);
        QFAIL("a missing file was opened");
    } catch (const AppError &e) {
        // The message names the file by its name only, in guillemets, before the reason.
        QVERIFY2(e.message().startsWith(
                     u"Не удалось открыть ведомость «Ведомость 12.12.2026.kladomer»: "_s),
            qPrintable(e.message()));
    }
    saveJobFile(path, jobOfEveryKind(), kSavedAt);
    QCOMPARE(openJobFile(path).positions.size(), std::size_t(7));
    // A folder with the job's extension sits where a save would write, so the save must fail.
    QVERIFY(QDir().mkdir(dir.filePath(u"folder.kladomer"_s)));
    try {
        saveJobFile(dir.filePath(u"folder.kladomer"_s), jobOfEveryKind(), kSavedAt);
        QFAIL("a folder was written over");
    } catch (const AppError &e) {
        QVERIFY2(
            e.message().startsWith(u"Не удалось сохранить ведомость в файл «folder.kladomer»: "_s),
            qPrintable(e.message()));
    }
    // Hidden files are counted too, so the failed save has left nothing behind, such as a
    // half-written file, beside the one good job.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

void TestJobFile::failedSaveKeepsTheEarlierFile_data()
{
    // The log files' failures that stop root too, met by a job: what stands in the way, the
    // path saved to, the reason told, and a file-size limit (0: none) that fills the disk
    // half-way.
    QTest::addColumn<QString>("setup");
    // setup: empty means nothing is created, a trailing '/' means folders are made, and anything
    // else means a plain file is created at that path. limit: a file size cap in bytes, or 0 for
    // none.
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<int>("limit");
    QTest::newRow("no folder") << QString() << u"data/job.kladomer"_s << u"папка не найдена"_s << 0;
    // The slashes in the name are read as folders under data that do not exist.
    QTest::newRow("slashes in the name")
        << u"data/"_s << u"data/12/11/26.kladomer"_s << u"папка не найдена"_s << 0;
    QTest::newRow("the folder is a plain file")
        << u"data"_s << u"data/job.kladomer"_s << u"папка не найдена"_s << 0;
    QTest::newRow("a folder in the file's place")
        << u"data/job.kladomer/"_s << u"data/job.kladomer"_s << u"под этим именем уже есть папка"_s
        << 0;
    // With a 4096-byte cap the save runs out of room partway; an earlier file already stands at
    // the target.
    QTest::newRow("the disk fills half-way")
        << u"data/"_s << u"data/job.kladomer"_s << u"файл слишком велик"_s << 4096;
}

void TestJobFile::failedSaveKeepsTheEarlierFile()
{
    QFETCH(QString, setup);
    QFETCH(QString, path);
    QFETCH(QString, reason);
    QFETCH(int, limit);
    QTemporaryDir dir;
    const QString previous = QDir::currentPath();
    // Paths in the rows are relative, so the working directory is moved into the temporary folder,
    // and it is restored before the checks.
    QDir::setCurrent(dir.path());
    if (setup.endsWith(u'/'))
        QVERIFY(QDir().mkpath(setup));
    else if (!setup.isEmpty())
        QVERIFY(QFile(setup).open(QIODevice::WriteOnly));
    const QByteArray earlier("an earlier job");
    // The earlier job is written only in the size-limit row, where the test checks it survives a
    // save that fails partway.
    if (limit > 0) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(earlier);
    }
    QString message;
    // A save that throws no error leaves message empty, which the startsWith check below then
    // fails.
    const auto save = [&] {
        try {
            saveJobFile(path, jobOfEveryKind(), kSavedAt);
        } catch (const AppError &e) {
            message = e.message();
        }
    };
    if (limit > 0)
        withFileSizeLimit(static_cast<rlim_t>(limit), save);
    else
        save();
    QDir::setCurrent(previous);
    QVERIFY2(message.startsWith(u"Не удалось сохранить ведомость в файл «"_s), qPrintable(message));
    QVERIFY2(message.endsWith(reason), qPrintable(message));
    QDir data(dir.filePath(u"data"_s));
    if (limit > 0) {
        // The earlier content is intact and job.kladomer is the only file in data, so the failed
        // save replaced nothing and left no extra file.
        QCOMPARE(readFile(dir.filePath(path)), earlier);
        QCOMPARE(data.entryList(QDir::Files | QDir::Hidden), QStringList { u"job.kladomer"_s });
    } else if (data.exists()) {
        // Without a cap, no file should appear in data; a missing data folder needs no check.
        QCOMPARE(data.entryList(QDir::Files | QDir::Hidden), QStringList());
    }
}

// A job of a firm's plaster beside a wall of the program's masonry: the plaster counted twice.
Statement plasterJob(const FirmWork &plaster = plasterFirmWork())
{
    // Position 0 is the program's own masonry, and position 1 is the firm's plaster work, with its
    // inputs in comma form and choice -1.
    Statement job;
    job.insert(0, StatementPosition { masonryJob(), u"Стена"_s, 1 });
    job.insert(1,
        StatementPosition {
            firmCalculator(plaster)(
                { { u"24"_s, u"2,8"_s, u"1,5"_s, u"2,1"_s, u"0,9"_s, u"2,1"_s }, -1, u',' }),
            u"Штукатурка стен"_s, 2 });
    return job;
}

// A firm's work in the job raises the version to 4 and writes its definition in a "works" list.
void TestJobFile::worksTravelWithTheJob()
{
    const Statement job = plasterJob();
    const QByteArray bytes = jobFileBytes(job, kSavedAt);
    QVERIFY(bytes.contains("\"schema_version\": 4,"));
    QVERIFY(bytes.contains("\"works\": [\n  {\"branch\":\"Отделочные работы\""));
    // Opened where the firm has no such work: the file's definition computes it, bit for bit.
    const std::vector<FirmWork> none;
    // An empty list of firm works means the program knows no plaster, so the file's own definition
    // must compute it with zero changes.
    const OpenedJob opened = readJobFile(bytes, {}, CurrentFigures(NormSet::builtIn(), &none));
    QCOMPARE(opened.changedCount(), 0);
    QCOMPARE(opened.works.size(), std::size_t(1));
    QVERIFY(opened.works[0] == plasterFirmWork());
    Statement again;
    again.insert(0, opened.positions);
    QCOMPARE(jobFileBytes(again, kSavedAt), bytes);
    // The reopened position's calculator carries the firm work's id from the file.
    QCOMPARE(again.at(1).calculation.calculator->firmWork->id, u"plaster-20"_s);
    // The firm changed the mortar's figure since: the plaster is offered today's numbers.
    FirmWork changed = plasterFirmWork();
    // Only the first resource's figure changes, so the file's 1,43 stays shown while 1,554 is
    // offered.
    changed.resources[0].figure = u"2,5"_s;
    const std::vector<FirmWork> today { changed };
    const OpenedJob offered = readJobFile(bytes, {}, CurrentFigures(NormSet::builtIn(), &today));
    QCOMPARE(offered.changedCount(), 1);
    QVERIFY(offered.recomputed[1].has_value());
    QCOMPARE(offered.recomputed[1]->results[1].text, u"1,554"_s);
    QCOMPARE(offered.positions[1].calculation.results[1].text, u"1,43"_s); // the file's, shown
    // And the statement says which positions rest on a work changed or deleted.
    QCOMPARE(job.positionsOffWorks(today).size(), std::size_t(1));
    QCOMPARE(job.positionsOffWorks(today)[0].second, &firmCalculator(changed));
    QCOMPARE(job.positionsOffWorks(none)[0].second, nullptr);
    QVERIFY(job.positionsOffWorks({ plasterFirmWork() }).empty());
    // The reserve of a material of the firm's own outlives the positions that named it: the job
    // still opens, in a program that never met the material.
    Statement orderOnly;
    JobOrder order;
    // Only a reserve for the firm's own material is set, and no position names it.
    order.reserves[ownMaterialKey(u"Клей плиточный C2"_s, u"кг"_s)] = 500;
    orderOnly.setOrder(order);
    // The "<taken>" result is what the test expects for a file that opens without refusal; after
    // reading, the material is known to findMaterial.
    QCOMPARE(refusal(jobFileBytes(orderOnly, kSavedAt)), u"<taken>"_s);
    QVERIFY(findMaterial(ownMaterialKey(u"Клей плиточный C2"_s, u"кг"_s)));
    // The committed file of this version opens and is written back byte for byte.
    const QByteArray committed = readFile(fixture("job-v4.kladomer"));
    const OpenedJob fromFixture = readJobFile(committed);
    QCOMPARE(fromFixture.schemaVersion, 4);
    Statement rewritten;
    rewritten.insert(0, fromFixture.positions);
    QCOMPARE(
        jobFileBytes(rewritten, QDateTime(QDate(2026, 12, 13), QTime(10, 0), QTimeZone(3 * 3600))),
        committed);
}

void TestJobFile::damagedWorksAreRefused_data()
{
    QTest::addColumn<QByteArray>("from");
    QTest::addColumn<QByteArray>("to");
    QTest::addColumn<QString>("message");
    // Firm works are numbered from 1 in these messages, and resources inside them from 1 as well.
    QTest::newRow("a figure that is no number")
        << QByteArray("\"figure\":\"2,3\"") << QByteArray("\"figure\":\"много\"")
        << u"файл поврежден: работа предприятия 1 — Материал 1 («Раствор»): норма «много» не "
           u"число"_s;
    QTest::newRow("an unknown status")
        << QByteArray("\"status\":\"by_norm\"") << QByteArray("\"status\":\"guess\"")
        << u"файл поврежден: работа предприятия 1 — неизвестный статус нормы «guess»"_s;
    QTest::newRow("no list of resources")
        << QByteArray("\"resources\":[") << QByteArray("\"resources\":7,\"x\":[")
        << u"файл поврежден: работа предприятия 1 — запись неполна или ее поля не того вида"_s;
    // The job holds a single work, so the only valid index is 0.
    QTest::newRow("a work past the list")
        << QByteArray("\"firm_work\":0") << QByteArray("\"firm_work\":1")
        << u"позиция 2: поле «firm_work» должно быть целым числом от 0 до 0"_s;
    // The position names plaster-21, but index 0 points to plaster-20, and that mismatch is
    // refused.
    QTest::newRow("a work of another id")
        << QByteArray("{\"calculator\":\"plaster-20\"")
        << QByteArray("{\"calculator\":\"plaster-21\"")
        << u"позиция 2: работа предприятия «plaster-20» не та, что названа в позиции"_s;
    // A work id equal to a built-in calculator's id is refused, so a firm's work cannot shadow a
    // program calculation.
    QTest::newRow("a work's id of the program's own")
        << QByteArray("\"id\":\"plaster-20\"") << QByteArray("\"id\":\"masonry\"")
        << u"файл поврежден: работа предприятия 1 — Код работы «masonry» занят расчетом "
           u"программы"_s;
}

void TestJobFile::damagedWorksAreRefused()
{
    QFETCH(QByteArray, from);
    QFETCH(QByteArray, to);
    QFETCH(QString, message);
    // Every occurrence of `from` is replaced here, after a check that it is present.
    QByteArray bytes = jobFileBytes(plasterJob(), kSavedAt);
    QVERIFY(bytes.contains(from));
    bytes.replace(from, to);
    QCOMPARE(refusal(bytes), message);
}

// QTEST_GUILESS_MAIN builds a main with a QCoreApplication and no GUI. The moc file is included
// because the class is declared in this source file.
QTEST_GUILESS_MAIN(TestJobFile)
#include "tst_job_file.moc"
