// A job in sections, without windows: the order of the sections and the refusals of a damaged
// list, the subtotals against sums the test takes itself, and the job file of version 5 with its
// damaged section lists; a job without sections is written as before, byte for byte.
#include "base/app_error.h"
#include "calc/materials.h"
#include "files/job_file.h"
#include "job_fixtures.h"
#include "readers.h"
#include "sections_job.h"

#include <QLocale>
#include <QTest>
#include <QTimeZone>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {
const QDateTime kSavedAt(QDate(2026, 12, 13), QTime(10, 0), QTimeZone(3 * 3600));

QStringList sectionTexts(const std::vector<JobSection> &sections)
{
    QStringList out;
    for (const JobSection &s : sections)
        out << u"%1:%2:%3"_s.arg(s.id).arg(s.name).arg(s.parent);
    return out;
}

QList<int> positionSections(const Statement &job)
{
    QList<int> out;
    for (int i = 0; i < job.size(); ++i)
        out << job.at(i).section;
    return out;
}

// The stored double of an extended sum, as the statement stores its totals.
double stored(long double sum)
{
    return static_cast<double>(sum);
}
} // namespace

class TestSections : public QObject {
    Q_OBJECT
private slots:
    void init() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void sectionsAreShownTopThenTheirOwn();
    void damagedListsAreRefused_data();
    void damagedListsAreRefused();
    void positionsLieInTheOrderOfTheirSections();
    void subtotalsAreTheSumsOfTheirPositions();
    void jobInSectionsIsSavedAndOpened();
    void jobWithoutSectionsIsWrittenAsBefore_data();
    void jobWithoutSectionsIsWrittenAsBefore();
    void damagedFilesAreRefused_data();
    void damagedFilesAreRefused();
    void committedFileOpens();
};

void TestSections::sectionsAreShownTopThenTheirOwn()
{
    // A list in any order is shown with each top section followed by its own, in list order.
    const std::vector<JobSection> list { { 5, u"Этаж 2"_s, 1 }, { 1, u"Секция 1"_s, 0 },
        { 7, u"Секция 2"_s, 0 }, { 3, u"Этаж 1"_s, 1 }, { 9, u"Подвал"_s, 7 } };
    QString error;
    const auto ordered = orderedSections(list, &error);
    QVERIFY2(ordered, qPrintable(error));
    QCOMPARE(sectionTexts(*ordered),
        QStringList({ u"1:Секция 1:0"_s, u"5:Этаж 2:1"_s, u"3:Этаж 1:1"_s, u"7:Секция 2:0"_s,
            u"9:Подвал:7"_s }));
}

void TestSections::damagedListsAreRefused_data()
{
    QTest::addColumn<std::vector<JobSection>>("sections");
    QTest::addColumn<QString>("error");
    using L = std::vector<JobSection>;
    QTest::newRow("parent that is none") << L { { 1, u"Секция 1"_s, 0 }, { 2, u"Этаж 1"_s, 4 } }
                                         << u"раздел «Этаж 1» входит в раздел 4, которого нет"_s;
    QTest::newRow("two sections of each other")
        << L { { 1, u"А"_s, 2 }, { 2, u"Б"_s, 1 } } << u"раздел «А» входит сам в себя"_s;
    QTest::newRow("a section of itself")
        << L { { 1, u"А"_s, 1 } } << u"раздел «А» входит сам в себя"_s;
    QTest::newRow("a longer ring") << L { { 1, u"А"_s, 3 }, { 2, u"Б"_s, 1 }, { 3, u"В"_s, 2 } }
                                   << u"раздел «А» входит сам в себя"_s;
    QTest::newRow("third level") << L {
        { 1, u"Секция 1"_s, 0 }, { 2, u"Этаж 1"_s, 1 }, { 3, u"Квартира 1"_s, 2 }
    } << u"раздел «Квартира 1» — третий уровень; разделы вкладываются не глубже двух уровней"_s;
    QTest::newRow("id twice") << L { { 1, u"А"_s, 0 }, { 1, u"Б"_s, 0 } }
                              << u"номер раздела 1 встречается дважды"_s;
    QTest::newRow("id zero") << L { { 0, u"А"_s, 0 } } << u"у раздела «А» неверный номер 0"_s;
    QTest::newRow("no name") << L { { 4, u"  "_s, 0 } } << u"у раздела 4 нет названия"_s;
    L many;
    for (int i = 1; i <= kMaxSections + 1; ++i)
        many.push_back({ i, u"Раздел"_s, 0 });
    QTest::newRow("too many") << many << u"разделов больше 10000"_s;
    // A long chain is told at its third level, and found in one walk.
    L chain { { 1, u"Низ"_s, 0 } };
    for (int i = 2; i <= kMaxSections; ++i)
        chain.push_back({ i, u"Ниже"_s, i - 1 });
    QTest::newRow("a long chain")
        << chain
        << u"раздел «Ниже» — третий уровень; разделы вкладываются не глубже двух уровней"_s;
}

void TestSections::damagedListsAreRefused()
{
    QFETCH(std::vector<JobSection>, sections);
    QFETCH(QString, error);
    QString said;
    QVERIFY(!orderedSections(sections, &said));
    QCOMPARE(said, error);
}

void TestSections::positionsLieInTheOrderOfTheirSections()
{
    Statement job = smallSectionJob();
    QCOMPARE(positionSections(job), QList<int>({ 0, 1, 1, 2, 2, 3 }));
    QCOMPARE(job.ownPositions(0), std::pair(0, 1));
    QCOMPARE(job.ownPositions(1), std::pair(1, 3));
    QCOMPARE(job.scopePositions(1), std::pair(1, 5)); // with its «Этаж 1»
    QCOMPARE(job.scopePositions(2), std::pair(3, 5));
    QCOMPARE(job.ownPositions(3), std::pair(5, 6));
    // Inserting at the end of a section's own positions and taking them keeps the ranges.
    StatementPosition p { paintingJob(), u"Новая"_s, 1 };
    p.section = 1;
    job.insert(job.ownPositions(1).second, p);
    QCOMPARE(positionSections(job), QList<int>({ 0, 1, 1, 1, 2, 2, 3 }));
    QCOMPARE(job.scopePositions(1), std::pair(1, 6));
    QCOMPARE(job.ownPositions(3), std::pair(6, 7));
    job.take(2, 3); // across «Секция 1» and «Этаж 1»
    QCOMPARE(positionSections(job), QList<int>({ 0, 1, 2, 3 }));
    QCOMPARE(job.ownPositions(2), std::pair(2, 3));
    QCOMPARE(job.ownPositions(3), std::pair(3, 4));
}

void TestSections::subtotalsAreTheSumsOfTheirPositions()
{
    // 10 000 positions in 20 sections: each section's subtotal of each material against the
    // test's own sum of its positions' quantities, and the job's total against the sum of the
    // sections' subtotals added as the program adds them.
    const Statement job = largeSectionJob(10'000, 10);
    const Statement::Subtotals subtotals = job.subtotals();
    const std::vector<int> used = job.usedMaterials();
    QVERIFY(used.size() > 5);
    for (int material : used) {
        long double jobSum = 0;
        int checked = 0;
        for (const JobSection &top : job.sections()) {
            if (top.parent != 0)
                continue;
            long double topSum = 0;
            bool topUses = false;
            for (const JobSection &s : job.sections()) {
                if (s.id != top.id && s.parent != top.id)
                    continue;
                const auto [first, last] = job.ownPositions(s.id);
                long double own = 0;
                bool uses = false;
                for (int i = first; i < last; ++i) {
                    const MaterialQuantity q = job.quantity(i, material, u',');
                    own += q.value;
                    uses = uses || !q.text.isEmpty();
                }
                topUses = topUses || uses;
                if (s.id == top.id) {
                    topSum += own;
                    continue;
                }
                // A section without sections of its own: the sum of its positions.
                const MaterialQuantity sub = subtotals.quantity(s.id, material, u',');
                QCOMPARE(sub.text.isEmpty(), !uses);
                QCOMPARE(sub.value, stored(own));
                topSum += sub.value;
                ++checked;
            }
            const MaterialQuantity q = subtotals.quantity(top.id, material, u',');
            QCOMPARE(q.text.isEmpty(), !topUses);
            QCOMPARE(q.value, stored(topSum));
            jobSum += q.value;
        }
        QCOMPARE(checked, 10);
        const MaterialQuantity whole = subtotals.quantity(Statement::kWholeJob, material, u',');
        QCOMPARE(whole.value, stored(jobSum));
        const auto totals = job.totals(u',');
        const auto it = std::find_if(totals.begin(), totals.end(),
            [material](const MaterialQuantity &t) { return t.material == material; });
        QVERIFY(it != totals.end());
        QCOMPARE(it->value, whole.value);
        QCOMPARE(it->text, whole.text);
    }
    // A scope's totals list the materials it uses, with the texts of their quantities.
    const auto floor = subtotals.of(2, u',');
    QVERIFY(!floor.empty());
    for (const MaterialQuantity &q : floor)
        QCOMPARE(q.text, subtotals.quantity(2, q.material, u',').text);
    QVERIFY(subtotals.of(0, u',').empty()); // no position outside sections
}

void TestSections::jobInSectionsIsSavedAndOpened()
{
    const Statement job = smallSectionJob();
    const QByteArray bytes = jobFileBytes(job, kSavedAt);
    QVERIFY(bytes.contains("\"schema_version\": 5,"));
    QVERIFY(bytes.contains(" \"sections\": [\n  {\"id\":1,\"name\":\"Секция 1\",\"parent\":0},\n"
                           "  {\"id\":2,\"name\":\"Этаж 1\",\"parent\":1},\n"));
    QVERIFY(bytes.contains(",\"section\":2,\"work\":"));
    OpenedJob opened = readJobFile(bytes);
    QCOMPARE(opened.schemaVersion, 5);
    const Statement again = opened.takeStatement();
    QCOMPARE(sectionTexts(again.sections()), sectionTexts(job.sections()));
    QCOMPARE(positionSections(again), positionSections(job));
    for (int i = 0; i < job.size(); ++i)
        QCOMPARE(snapshot(again.at(i)), snapshot(job.at(i)));
    QCOMPARE(jobFileBytes(again, kSavedAt), bytes);
    // A recovery copy keeps them too.
    OpenedJob copy = readJobFile(jobFileBytes(job, kSavedAt, u"/tmp/Дом.kladomer"_s));
    QCOMPARE(positionSections(copy.takeStatement()), positionSections(job));
    // Sections with no positions are kept.
    Statement empty;
    empty.assign(smallJobSections(), {});
    OpenedJob emptyAgain = readJobFile(jobFileBytes(empty, kSavedAt));
    QCOMPARE(sectionTexts(emptyAgain.takeStatement().sections()), sectionTexts(smallJobSections()));
}

void TestSections::jobWithoutSectionsIsWrittenAsBefore_data()
{
    QTest::addColumn<QString>("file");
    for (const char *name : { "job-v1.kladomer", "job-v2.kladomer", "job-v4.kladomer" })
        QTest::newRow(name) << fixture(name);
}

void TestSections::jobWithoutSectionsIsWrittenAsBefore()
{
    // An older job opens as one section, through the statement as the window gets it, and is
    // written back as it was.
    QFETCH(QString, file);
    const QByteArray bytes = readFile(file);
    OpenedJob opened = readJobFile(bytes);
    const QDateTime savedAt = opened.savedAt;
    const Statement job = opened.takeStatement();
    QVERIFY(!job.hasSections());
    QVERIFY(!jobFileBytes(job, savedAt).contains("section"));
    QCOMPARE(jobFileBytes(job, savedAt), bytes);
}

void TestSections::damagedFilesAreRefused_data()
{
    QTest::addColumn<QByteArray>("from");
    QTest::addColumn<QByteArray>("to");
    QTest::addColumn<QString>("error");
    QTest::newRow("position in a section that is none")
        << QByteArray(",\"section\":2,") << QByteArray(",\"section\":8,")
        << u"позиция 4: раздел 8 не найден в списке разделов"_s;
    QTest::newRow("position section a text")
        << QByteArray(",\"section\":2,") << QByteArray(",\"section\":\"2\",")
        << u"позиция 4: раздел 2 не найден в списке разделов"_s;
    QTest::newRow("parent that is none")
        << QByteArray("\"Этаж 1\",\"parent\":1") << QByteArray("\"Этаж 1\",\"parent\":6")
        << u"файл поврежден: раздел «Этаж 1» входит в раздел 6, которого нет"_s;
    QTest::newRow("cycle") << QByteArray("\"Секция 1\",\"parent\":0")
                           << QByteArray("\"Секция 1\",\"parent\":2")
                           << u"файл поврежден: раздел «Секция 1» входит сам в себя"_s;
    QTest::newRow("third level")
        << QByteArray("\"Секция 2\",\"parent\":0") << QByteArray("\"Секция 2\",\"parent\":2")
        << u"файл поврежден: раздел «Секция 2» — третий уровень; разделы вкладываются не глубже "
           u"двух уровней"_s;
    QTest::newRow("id a fraction") << QByteArray("{\"id\":3,") << QByteArray("{\"id\":3.5,")
                                   << u"файл поврежден: раздел 3 записан неверно"_s;
    QTest::newRow("not a list") << QByteArray(" \"sections\": [")
                                << QByteArray(" \"sections\": {\"a\":[") << u"файл поврежден"_s;
}

void TestSections::damagedFilesAreRefused()
{
    QFETCH(QByteArray, from);
    QFETCH(QByteArray, to);
    QFETCH(QString, error);
    QByteArray bytes = jobFileBytes(smallSectionJob(), kSavedAt);
    QVERIFY(bytes.contains(from));
    bytes.replace(from, to);
    const QString said = refusal(bytes);
    QVERIFY2(said.startsWith(error), qPrintable(said));
}

void TestSections::committedFileOpens()
{
    // The committed file of this version (also a seed of the job reader's fuzzing) opens as the
    // job it was written from and is written back byte for byte.
    const QByteArray committed = readFile(fixture("job-v5.kladomer"));
    QCOMPARE(jobFileBytes(smallSectionJob(), kSavedAt), committed);
    OpenedJob opened = readJobFile(committed);
    QCOMPARE(opened.schemaVersion, 5);
    QCOMPARE(jobFileBytes(opened.takeStatement(), kSavedAt), committed);
}

QTEST_GUILESS_MAIN(TestSections)
#include "tst_sections.moc"
