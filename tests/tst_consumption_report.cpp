// The report of material consumption against norms («Ведомость» → «Отчет о расходе по
// нормам…»): its figures against sums the test computes itself, the actual consumption typed,
// refused, undone and kept in the job, and the workbook and PDF read back independently.
#include "app/main_window.h"
#include "calc/materials.h"
#include "files/consumption_report.h"
#include "files/job_file.h"
#include "firm_works.h"
#include "readers.h"
#include "statement_job.h"
#include "statement_windows/consumption_report_window.h"
#include "statement_windows/statement_model.h"
#include "statement_windows/statement_window.h"
#include "window_fixture.h"

#include <QLabel>
#include <QMap>
#include <QTableView>
#include <QTableWidget>
#include <QUndoStack>

using namespace Qt::StringLiterals;

class TestConsumptionReport : public QObject, public WindowFixture {
    Q_OBJECT
private slots:
    void init()
    {
        startWindow();
        // A wall of the program's masonry, three painted surfaces and the firm's plaster.
        StatementModel *model = m_window->statement();
        model->addPosition(masonryJob());
        model->addPosition(paintingJob());
        model->setData(model->index(1, StatementModel::Count), 3);
        model->addPosition(firmCalculator(plasterFirmWork())(
            { { u"24"_s, u"2,8"_s, u"1,5"_s, u"2,1"_s, u"0,9"_s, u"2,1"_s }, -1, u',' }));
        m_window->StatementClick();
        m_window->statementWindow()->reportAction->trigger();
        m_report = m_window->statementWindow()->findChild<ConsumptionReportWindow *>();
        QVERIFY(m_report && m_report->isVisible());
    }
    void cleanup() { stopWindow(); }
    void figuresAreTheStatementsSums();
    void actualConsumptionTypedRefusedAndUndone_data();
    void actualConsumptionTypedRefusedAndUndone();
    void actualConsumptionIsKeptInTheJob();
    void workbookAndPdfReadBack();

private:
    // The totals' row of the material, or -1.
    int totalsRow(const QString &name) const;
    void typeActual(int row, const QString &text);
    ConsumptionReportWindow *m_report = nullptr;
};

int TestConsumptionReport::totalsRow(const QString &name) const
{
    for (int r = 0; r < m_report->totalsTable->rowCount(); ++r)
        if (m_report->totalsTable->item(r, 0)->text() == name)
            return r;
    return -1;
}

void TestConsumptionReport::typeActual(int row, const QString &text)
{
    // F2 on the cell, the text typed, Enter.
    QTableWidget *t = m_report->totalsTable;
    t->setCurrentCell(row, kActualColumn);
    QTest::keyClick(t, Qt::Key_F2);
    const QList<QLineEdit *> editors = t->findChildren<QLineEdit *>();
    QCOMPARE(editors.size(), 1);
    editors.front()->selectAll();
    editors.front()->insert(text);
    QTest::keyClick(editors.front(), Qt::Key_Return);
    QCoreApplication::processEvents(); // the delegate commits the text after the key
}

void TestConsumptionReport::figuresAreTheStatementsSums()
{
    const Statement &statement = m_window->statement()->statement();
    const QAbstractItemModel *positions = m_report->positionsTable->model();
    const auto text = [positions](int row, int column) {
        return positions->index(row, column).data().toString();
    };
    // A row per position and material: the consumption by norm is the position's quantity.
    int rows = 0;
    std::map<QString, long double> sums; // material name -> the test's own sum
    for (int i = 0; i < statement.size(); ++i)
        for (int m : statement.usedMaterials()) {
            const MaterialQuantity q = statement.quantity(i, m, u',');
            if (q.text.isEmpty())
                continue;
            const QString name = QString::fromUtf16(materials()[std::size_t(m)].name);
            QCOMPARE(text(rows, 0), QString::number(i + 1));
            QCOMPARE(text(rows, 5), name);
            QCOMPARE(text(rows, 8), q.text);
            sums[name] += q.value;
            ++rows;
        }
    QCOMPARE(positions->rowCount(), rows);
    // The volume done counts the pieces: three painted surfaces of 4 × 5 m.
    int painting = 0;
    while (text(painting, 0) != u"2"_s)
        ++painting;
    QCOMPARE(text(painting, 4), u"60"_s);
    // The norm per unit of work: the masonry's bricks per m3, the plaster's figure per m2.
    QCOMPARE(text(0, 7), u"395"_s);
    for (int r = 0; r < rows; ++r)
        if (text(r, 5) == u"Маяк штукатурный 6 мм"_s)
            QCOMPARE(text(r, 7), u"0,45"_s);
        else if (text(r, 5) == u"Грунтовка глубокого проникновения"_s)
            QCOMPARE(text(r, 7), u"0,153"_s); // 15 kg per 100 m2 and its 2 % reserve
    // The totals by norm are the sums of the rows.
    const QTableWidget *totals = m_report->totalsTable;
    QCOMPARE(totals->rowCount(), int(sums.size()));
    for (int r = 0; r < totals->rowCount(); ++r) {
        const QString name = totals->item(r, 0)->text();
        const std::vector<MaterialQuantity> all = statement.totals(u',');
        const auto expected = std::find_if(all.begin(), all.end(), [&](const MaterialQuantity &t) {
            return QStringView(materials()[std::size_t(t.material)].name) == name;
        });
        QCOMPARE(totals->item(r, 2)->text(), expected->text);
        QCOMPARE(double(sums[name]), expected->value);
    }
}

void TestConsumptionReport::actualConsumptionTypedRefusedAndUndone_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("refusal"); // empty: taken
    QTest::newRow("less than the norm") << u"4000"_s << QString();
    QTest::newRow("more, with decimals") << u"4200,5"_s << QString();
    QTest::newRow("a negative figure")
        << u"-5"_s
        << u"Фактический расход «-5» не принят: нужно число не меньше нуля, например 1250,5"_s;
    QTest::newRow("a text") << u"много"_s
                            << u"Фактический расход «много» не принят: нужно число не меньше "
                               u"нуля, например 1250,5"_s;
}

void TestConsumptionReport::actualConsumptionTypedRefusedAndUndone()
{
    QFETCH(QString, typed);
    QFETCH(QString, refusal);
    StatementModel *model = m_window->statement();
    const int bricks = totalsRow(u"Кирпич глиняный обыкновенный"_s);
    QVERIFY(bricks >= 0);
    const Statement &statement = model->statement();
    const int brick = int(findMaterial(u"brick"_s) - materials().data());
    long double sum = 0; // the test's own sum of the positions' bricks
    for (int i = 0; i < statement.size(); ++i)
        sum += statement.quantity(i, brick, u',').value;
    const double byNorm = storeDouble(sum);
    const int steps = model->undoStack()->count();
    typeActual(bricks, typed);
    QTableWidget *t = m_report->totalsTable;
    if (!refusal.isEmpty()) {
        QCOMPARE(m_report->errorLabel->text(), refusal);
        QVERIFY(m_report->errorLabel->isVisible());
        QCOMPARE(t->item(bricks, kActualColumn)->text(), QString());
        QCOMPARE(model->undoStack()->count(), steps);
        QVERIFY(model->statement().actualConsumption().empty());
        return;
    }
    QCOMPARE(t->item(bricks, kActualColumn)->text(), typed);
    // The difference: the typed decimal less the stored total, in extended precision.
    const double difference
        = storeDouble(ReadNumber(typed, u',') - static_cast<long double>(byNorm));
    // Shown with the decimals of the total by norm («3540,78») or of the figure typed.
    QString expected = QString::number(difference, 'f', 2).replace(u'.', u',');
    if (difference > 0)
        expected.prepend(u'+');
    QCOMPARE(t->item(bricks, 4)->text(), expected);
    QCOMPARE(model->undoStack()->count(), steps + 1);
    // Undone from the report's own window.
    QTest::keySequence(m_report, QKeySequence::Undo);
    QCOMPARE(t->item(bricks, kActualColumn)->text(), QString());
    QCOMPARE(t->item(bricks, 4)->text(), QString());
}

void TestConsumptionReport::actualConsumptionIsKeptInTheJob()
{
    StatementModel *model = m_window->statement();
    QVERIFY(model->changeActualConsumption(u"brick"_s, u"4000"_s));
    const QByteArray bytes = jobFileBytes(model->statement(), QDateTime());
    QVERIFY(bytes.contains("\"actual_consumption\": {\"brick\":\"4000\"},"));
    const Statement back = readJobFile(bytes).takeStatement();
    QCOMPARE(back.actualConsumption(), model->statement().actualConsumption());
    // A damaged figure in the file is refused with the material named.
    QByteArray damaged = bytes;
    damaged.replace("{\"brick\":\"4000\"}", "{\"brick\":\"-4\"}");
    try {
        readJobFile(damaged);
        QFAIL("taken");
    } catch (const AppError &e) {
        QCOMPARE(e.message(), u"файл поврежден: неверный фактический расход материала «brick»"_s);
    }
}

void TestConsumptionReport::workbookAndPdfReadBack()
{
    StatementModel *model = m_window->statement();
    QVERIFY(model->changeActualConsumption(u"brick"_s, u"4000"_s));
    QDir().mkdir(u"data"_s);
    m_report->exportTo(ConsumptionReportWindow::Format::Excel, u"data/report.xlsx"_s);
    m_report->exportTo(ConsumptionReportWindow::Format::Pdf, u"data/report.pdf"_s);
    const QString out = runReader(QStringLiteral(KLADOMER_PYTHON),
        { QStringLiteral(KLADOMER_TESTS_DIR "/read_xlsx.py"), u"data/report.xlsx"_s });
    QMap<QString, QString> cells;
    QStringList facts;
    for (const QString &line : out.split(u'\n')) {
        const QStringList f = line.split(u'\t');
        if (f.size() >= 6 && f[1] == u"cell"_s)
            cells[f[2] + u' ' + f[3]] = f[4] + u' ' + f[5];
        else if (f.size() >= 2)
            facts << f.mid(1).join(u' ');
    }
    QVERIFY2(facts.contains(u"orientation landscape"_s), qPrintable(out));
    QVERIFY(facts.contains(u"paper 9"_s));
    QVERIFY(facts.contains(u"print rows $4:$4"_s));
    QCOMPARE(cells.value(u"4 1"_s), u"s №"_s);
    // Numbers as numbers: the masonry's bricks by norm, and the totals' difference.
    const Statement &statement = model->statement();
    const int brick = int(findMaterial(u"brick"_s) - materials().data());
    const double bricks = statement.quantity(0, brick, u',').value;
    QCOMPARE(cells.value(u"5 9"_s).section(u' ', 0, 0), u"n"_s);
    QCOMPARE(cells.value(u"5 9"_s).section(u' ', 1).toDouble(), bricks);
    QString totalsRowText;
    for (auto it = cells.begin(); it != cells.end(); ++it)
        if (it.value() == u"s Кирпич глиняный обыкновенный"_s && it.key().endsWith(u" 1"_s)
            && it.key().section(u' ', 0, 0).toInt() > 5 + 7)
            totalsRowText = it.key().section(u' ', 0, 0);
    QVERIFY(!totalsRowText.isEmpty());
    const double difference = consumptionDifference(u"4000"_s, bricks);
    QCOMPARE(cells.value(totalsRowText + u" 4"_s), u"n 4000.0"_s);
    QCOMPARE(cells.value(totalsRowText + u" 5"_s).section(u' ', 0, 0), u"n"_s);
    QCOMPARE(cells.value(totalsRowText + u" 5"_s).section(u' ', 1).toDouble(), difference);
    const QString pdf
        = runReader(u"pdftotext"_s, { u"-layout"_s, u"data/report.pdf"_s, u"-"_s }).simplified();
    QVERIFY2(pdf.contains(
                 u"Отчет о расходе основных материалов в сравнении с производственными нормами"_s),
        qPrintable(pdf.left(400)));
    QVERIFY(pdf.contains(u"Экономия (−) / перерасход (+)"_s));
    QVERIFY(pdf.contains(u"Маяк штукатурный 6 мм"_s));
    QVERIFY(pdf.contains(u"Страница 1 из"_s));
}

QTEST_MAIN(TestConsumptionReport)
#include "tst_consumption_report.moc"
