// The statement as a user meets it in the real window: «В ведомость» follows the page's
// results, positions come from every calculator, Del and Ctrl+Z/Ctrl+Y, editing in place, the
// exports read back by independent readers, a failed export, and closing with unsaved changes.
#include "app/clock.h"
#include "calc/materials.h"
#include "file_size_limit.h"
#include "files/job_file.h"
#include "files/recovery.h"
#include "log/log_file.h"
#include "navigation/routing.h"
#include "navigation/section_nodes.h"
#include "navigation/section_tree.h"
#include "pages/foundation_page.h"
#include "pages/masonry_page.h"
#include "pages/painting_page.h"
#include "pages/sowing_page.h"
#include "pages/underlayer_page.h"
#include "readers.h"
#include "statement_windows/statement_model.h"
#include "statement_windows/statement_window.h"
#include "test_support.h"
#include "window_fixture.h"

#include "app/application.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

#include <algorithm>

#include <cstring>
#include <memory>

using namespace Qt::StringLiterals;

namespace {
// Fixed time fed to Clock in init, so the proposed file names and the exported headers show a
// known day.
const QDateTime kNow(QDate(2026, 12, 11), QTime(14, 5, 9));

} // namespace

class TestStatementWindow : public QObject, protected WindowFixture {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(installQtTranslation(*qApp)); } // as the program does
    void init();
    void cleanup();

    void addFollowsTheShownResults();
    void jobQuestionsOfferTheirChoices_data();
    void jobQuestionsOfferTheirChoices();
    void positionsFromEveryCalculator();
    void masonryWithoutThicknessIsNamedMasonry();
    void deleteUndoRedoByKeys();
    void deleteScatteredRowsAndUndo();
    void editNameAndCountInPlace();
    void excelReadBack();
    void pdfText();
    void pdfRepeatsTheHeaderOnEveryPage();
    void failedExportKeepsTheFile();
    void closingAsksAboutUnsavedChanges_data();
    void closingAsksAboutUnsavedChanges();
    void sessionEndSavesWithoutAsking_data();
    void sessionEndSavesWithoutAsking();
    void tableSpeaksItsCells();
    void accessKeysAreUnique();
    void countTypedInTheTable_data();
    void countTypedInTheTable();
    void pastedNameTooLongForACell();
    void columnNamesAlikeInEveryOutput();
    void qtTextsInRussianErrorBoxAsEver();

private:
    void calculateMasonry(int node, const QString &length);
    void addEveryCalculator();
    StatementModel *model() { return m_window->statement(); }
    QAction *add() { return m_window->AddToStatementButton; }
    // Counts calls to the save question that init puts in place of the real box; m_answer is what
    // each call returns.
    int m_questions = 0;
    int m_answer = QMessageBox::Cancel;
};

void TestStatementWindow::init()
{
    // The clock source is set before the window starts, so everything the window reads from the
    // clock gets kNow.
    Clock::setSource([] { return kNow; });
    startWindow();
    // Exports and job files in these tests go under data/.
    QDir().mkdir(u"data"_s);
    m_window->Timer1Timer();
    m_questions = 0;
    // The close question is answered by this lambda instead of a real box, so closing never
    // blocks, and each call is counted.
    m_window->askToSaveStatement = [this] {
        ++m_questions;
        return m_answer;
    };
}

void TestStatementWindow::cleanup()
{
    stopWindow();
    // The clock source is cleared only after the window has stopped.
    Clock::setSource({});
}

void TestStatementWindow::jobQuestionsOfferTheirChoices_data()
{
    // The real boxes of the job's questions: their buttons in order, the default, and the
    // answer of the button pressed (-1: Escape).
    QTest::addColumn<QString>("question");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<QString>("byDefault");
    QTest::addColumn<int>("pressed");
    QTest::addColumn<int>("answer");
    using A = StatementWindow::Answer;
    const QStringList changed { u"&Перезаписать"_s, u"&Сохранить как…"_s, u"Отмена"_s };
    const QStringList gone { u"&Сохранить как…"_s, u"Отмена"_s };
    const QStringList lock { u"&Занять блокировку"_s, u"Открыть &копию"_s, u"Отмена"_s };
    // The second button is the default of the changed-file and lock questions and the first of the
    // gone-folder one; index 0 of the changed question is Overwrite.
    QTest::newRow("changed: overwrite")
        << u"changed"_s << changed << changed[1] << 0 << int(A::Overwrite);
    QTest::newRow("changed: save as")
        << u"changed"_s << changed << changed[1] << 1 << int(A::SaveAs);
    QTest::newRow("changed: Escape")
        << u"changed"_s << changed << changed[1] << -1 << int(A::Cancel);
    QTest::newRow("gone: save as") << u"gone"_s << gone << gone[0] << 0 << int(A::SaveAs);
    QTest::newRow("gone: cancel") << u"gone"_s << gone << gone[0] << 1 << int(A::Cancel);
    QTest::newRow("lock: take over") << u"lock"_s << lock << lock[1] << 0 << int(A::TakeOver);
    QTest::newRow("lock: copy") << u"lock"_s << lock << lock[1] << 1 << int(A::OpenCopy);
    QTest::newRow("lock: Escape") << u"lock"_s << lock << lock[1] << -1 << int(A::Cancel);
}

void TestStatementWindow::jobQuestionsOfferTheirChoices()
{
    QFETCH(QString, question);
    QFETCH(QStringList, buttons);
    QFETCH(QString, byDefault);
    QFETCH(int, pressed);
    QFETCH(int, answer);
    StatementWindow *w = m_window->statementWindow();
    QStringList seen;
    QString seenDefault;
    // The ask methods run a modal box, and this zero timer fires inside its loop; the locals
    // captured by reference stay valid because the ask call only returns after the box closes.
    QTimer::singleShot(0, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        for (QAbstractButton *b : box->buttons())
            seen << b->text();
        seenDefault = box->defaultButton() ? box->defaultButton()->text() : QString();
        if (pressed < 0) {
            QTest::keyClick(box, Qt::Key_Escape);
            return;
        }
        // The button is found and clicked by its text rather than its position, because the box
        // lays its buttons out in its own order.
        for (QAbstractButton *b : box->buttons())
            if (b->text() == buttons[pressed])
                b->click();
    });
    StatementWindow::Answer given = StatementWindow::Answer::Cancel;
    if (question == u"changed"_s)
        given = w->askAboutChangedFile(u"job.kladomer"_s, u"Файл заменен."_s);
    else if (question == u"gone"_s)
        given = w->askAboutGoneFolder(u"job.kladomer"_s);
    else
        given = w->askAboutBrokenLock(u"job.kladomer"_s, u"Блокировка пуста"_s);
    // Both lists are sorted before comparing, so the buttons are checked as a set and their layout
    // order does not matter.
    std::sort(seen.begin(), seen.end());
    std::sort(buttons.begin(), buttons.end());
    QCOMPARE(seen, buttons);
    QCOMPARE(seenDefault, byDefault);
    QCOMPARE(int(given), answer);
}

// Selects the node, types the length and a second value of 3, and presses BitBtn9, which other
// tests use as the masonry page's Calculate; with a length of 10 the first material comes to 4266.
void TestStatementWindow::calculateMasonry(int node, const QString &length)
{
    m_window->TreeView1->selectIndex(node);
    MasonryPage *p = m_window->page<MasonryPage>();
    typeInto(p->Edit1, length);
    typeInto(p->Edit2, u"3"_s);
    QTest::mouseClick(p->BitBtn9, Qt::LeftButton);
}

// Adds five positions in this order: masonry, foundation, painting, underlayer and sowing; the
// foundation is 2 × 1,5 × 0,8 with the first class, and the underlayer takes the ninth radio
// button of its group.
void TestStatementWindow::addEveryCalculator()
{
    calculateMasonry(kMasonry360Node, u"10"_s);
    add()->trigger();
    m_window->TreeView1->selectIndex(kFoundationNode);
    FoundationPage *f = m_window->page<FoundationPage>();
    typeInto(f->Edit8, u"2"_s);
    typeInto(f->Edit9, u"1,5"_s);
    typeInto(f->Edit10, u"0,8"_s);
    clickRadio(f->classes->button(0));
    QTest::mouseClick(f->BitBtn2, Qt::LeftButton);
    add()->trigger();
    m_window->TreeView1->selectIndex(kPaintingNode);
    PaintingPage *p = m_window->page<PaintingPage>();
    typeInto(p->Edit13, u"4"_s);
    typeInto(p->Edit14, u"5"_s);
    QTest::mouseClick(p->BitBtn6, Qt::LeftButton);
    add()->trigger();
    m_window->TreeView1->selectIndex(kUnderlayerNode);
    UnderlayerPage *u = m_window->page<UnderlayerPage>();
    clickRadio(u->RadioGroup4->findChildren<QRadioButton *>().at(8));
    QTest::mouseClick(u->Button1, Qt::LeftButton);
    add()->trigger();
    m_window->TreeView1->selectIndex(kSowingNode);
    SowingPage *s = m_window->page<SowingPage>();
    typeInto(s->Edit11, u"10"_s);
    typeInto(s->Edit12, u"10"_s);
    clickRadio(s->works->button(2));
    QTest::mouseClick(s->BitBtn4, Qt::LeftButton);
    add()->trigger();
    // An error box along the way would mean a position was added from a stale or failed result.
    QVERIFY(m_errors->messages.isEmpty());
}

void TestStatementWindow::addFollowsTheShownResults()
{
    QVERIFY(!add()->isEnabled());
    calculateMasonry(kMasonry360Node, u"10"_s);
    QVERIFY(add()->isEnabled());
    QVERIFY(m_window->AddToStatementItem->isEnabled());
    // The home page shows no results, so adding is disabled, and coming back to the masonry page
    // enables it again.
    m_window->TreeView1->selectIndex(kHomeNode); // another page shows no results
    QVERIFY(!add()->isEnabled());
    m_window->TreeView1->selectIndex(kMasonry360Node);
    QVERIFY(add()->isEnabled());
    QTest::mouseClick(m_window->page<MasonryPage>()->BitBtn8, Qt::LeftButton); // Clear
    QVERIFY(!add()->isEnabled());
    calculateMasonry(kMasonry360Node, u"10"_s);
    // A failed Calculate after a successful one still disables adding, so the earlier result
    // cannot be added.
    calculateMasonry(kMasonry360Node, u"abc"_s); // a failed Calculate
    QCOMPARE(m_errors->messages.size(), 1);
    QVERIFY(!add()->isEnabled());
    add()->trigger(); // does nothing while disabled
    QCOMPARE(model()->rowCount(), 0);
}

void TestStatementWindow::masonryWithoutThicknessIsNamedMasonry()
{
    // Fire protection keeps the masonry page on show with no thickness chosen: the materials are
    // 0 and the position is named after the masonry, not after the fire protection node.
    calculateMasonry(kMasonry360Node, u"10"_s);
    m_window->TreeView1->selectIndex(kFireProtectionNode);
    // The calculation is run again on the fire protection node before adding.
    QTest::mouseClick(m_window->page<MasonryPage>()->BitBtn9, Qt::LeftButton);
    add()->trigger();
    QCOMPARE(model()->statement().at(0).calculation.work, u"Кирпичная кладка"_s);
    QCOMPARE(
        m_window->calculationLog().lines().last(), u"Добавлено в ведомость: Кирпичная кладка"_s);
    // With no thickness every material is 0, so the totals list nothing at all.
    QCOMPARE(model()->statement().totals(u',').size(), 0u); // no material to order
}

void TestStatementWindow::positionsFromEveryCalculator()
{
    addEveryCalculator();
    QCOMPARE(model()->rowCount(), 5);
    QStringList works, added;
    for (int i = 0; i < 5; ++i)
        works << model()->statement().at(i).calculation.work;
    for (const QString &line : m_window->calculationLog().lines())
        if (line.startsWith(u"Добавлено в ведомость: "_s))
            added << line.mid(23);
    const QStringList nodes = { nodeText(kMasonry360Node), nodeText(kFoundationNode),
        nodeText(kPaintingNode), nodeText(kUnderlayerNode), nodeText(kSowingNode) };
    QCOMPARE(works, nodes);
    QCOMPARE(added, nodes);
    // The same calculation twice is two positions.
    add()->trigger();
    QCOMPARE(model()->rowCount(), 6);
    QCOMPARE(
        model()->data(model()->index(5, StatementModel::Work)).toString(), nodeText(kSowingNode));
    // The window opens on the positions, one window however often it is asked for.
    m_window->StatementButton->trigger();
    StatementWindow *w = m_window->statementWindow();
    QVERIFY(w->isVisible());
    m_window->StatementItem->trigger();
    // Asking through the button and through the menu item still leaves exactly one statement
    // window.
    QCOMPARE(m_window->findChildren<StatementWindow *>().size(), 1);
    QCOMPARE(w->positionsView->model()->rowCount(), 6);
}

void TestStatementWindow::deleteUndoRedoByKeys()
{
    addEveryCalculator();
    m_window->StatementClick();
    StatementWindow *w = m_window->statementWindow();
    QTRY_COMPARE(QApplication::activeWindow(), w);
    QTableView *view = w->positionsView;
    view->setFocus();
    // Row 1 is the foundation; after Delete the painting moves up into row 1 and is numbered 2.
    view->selectRow(1);
    QTest::keyClick(view, Qt::Key_Delete);
    QCOMPARE(model()->rowCount(), 4);
    QCOMPARE(
        model()->data(model()->index(1, StatementModel::Work)).toString(), nodeText(kPaintingNode));
    QCOMPARE(model()->data(model()->index(1, StatementModel::Number)).toString(), u"2"_s);
    // The column count is taken with the foundation gone; after undo there are more columns again,
    // so the columns follow the materials of the positions present.
    const int concreteColumns = model()->columnCount();
    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(model()->rowCount(), 5);
    QCOMPARE(model()->data(model()->index(1, StatementModel::Work)).toString(),
        nodeText(kFoundationNode));
    QVERIFY(model()->columnCount() > concreteColumns); // the formwork columns are back
    QTest::keyClick(view, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(model()->rowCount(), 4);
    // Several rows at once, brought back by one undo.
    view->selectAll();
    w->deleteAction->trigger();
    QCOMPARE(model()->rowCount(), 0);
    w->undoAction->trigger();
    QCOMPARE(model()->rowCount(), 4);
}

void TestStatementWindow::deleteScatteredRowsAndUndo()
{
    // Runs of neighbours (0, 2-3, 5) of eight positions go and come back in their places,
    // numbered, with the totals of before.
    calculateMasonry(kMasonry360Node, u"10"_s);
    for (int i = 0; i < 8; ++i) {
        add()->trigger();
        // Each row is named after its starting index, so after deletion and undo the names show
        // which rows went and where they came back.
        model()->setData(model()->index(i, StatementModel::Name), QString::number(i));
    }
    const auto names = [this] {
        QStringList out;
        for (int i = 0; i < model()->rowCount(); ++i)
            out << model()->data(model()->index(i, StatementModel::Number)).toString() + u'.'
                    + model()->data(model()->index(i, StatementModel::Name)).toString();
        return out;
    };
    const QStringList all = names();
    const QString bricks = model()->statement().totals(u',').front().text;
    QSignalSpy changes(model(), &StatementModel::statementChanged);
    // The indices are unordered and 3 appears twice; the model removes rows 0, 2, 3 and 5 once
    // each, leaving 1, 4, 6 and 7, renumbered 1 to 4.
    model()->removePositions({ 5, 0, 3, 2, 3 });
    // One signal for the whole removal, not one per row or per run.
    QCOMPARE(changes.size(), 1); // one change for the views and the totals
    QCOMPARE(names(), (QStringList { u"1.1"_s, u"2.4"_s, u"3.6"_s, u"4.7"_s }));
    QCOMPARE(model()->data(model()->index(0, StatementModel::FirstMaterial)).toString(), u"4266"_s);
    // Four remaining walls at 4266 bricks each give 17064.
    QCOMPARE(model()->statement().totals(u',').front().text, u"17064"_s); // four walls' bricks
    model()->undoStack()->undo();
    QCOMPARE(names(), all);
    QCOMPARE(model()->statement().totals(u',').front().text, bricks);
    model()->undoStack()->redo();
    QCOMPARE(names(), (QStringList { u"1.1"_s, u"2.4"_s, u"3.6"_s, u"4.7"_s }));
}

void TestStatementWindow::editNameAndCountInPlace()
{
    calculateMasonry(kMasonry360Node, u"10"_s);
    add()->trigger();
    m_window->StatementClick();
    StatementWindow *w = m_window->statementWindow();
    QTRY_COMPARE(QApplication::activeWindow(), w);
    QTableView *view = w->positionsView;
    view->setFocus();
    // F2 edits the current cell; Enter commits.
    view->setCurrentIndex(model()->index(0, StatementModel::Name));
    QTest::keyClick(view, Qt::Key_F2);
    QTest::keyClicks(QApplication::focusWidget(), u"Wall A"_s);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_COMPARE(model()->statement().at(0).name, u"Wall A"_s); // the delegate commits queued
    view->setCurrentIndex(model()->index(0, StatementModel::Count));
    QTest::keyClick(view, Qt::Key_F2);
    // Ctrl+A selects the editor's current text, so the typed 4 replaces the count instead of being
    // added to it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), u"4"_s);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_COMPARE(model()->statement().at(0).count, 4);
    const int bricks = StatementModel::FirstMaterial; // the first material column
    // The count multiplies the materials: 4 × 4266 = 17064.
    QCOMPARE(model()->data(model()->index(0, bricks)).toString(), u"17064"_s);
    // A count of 0 is refused and pushes no step: the first undo goes back to count 1, the second
    // to the empty name.
    QVERIFY(!model()->setData(model()->index(0, StatementModel::Count), 0)); // at least one
    w->undoAction->trigger();
    QCOMPARE(model()->statement().at(0).count, 1);
    QCOMPARE(model()->data(model()->index(0, bricks)).toString(), u"4266"_s);
    w->undoAction->trigger();
    QCOMPARE(model()->statement().at(0).name, QString());
    w->redoAction->trigger();
    QCOMPARE(model()->statement().at(0).name, u"Wall A"_s);
}

void TestStatementWindow::excelReadBack()
{
    addEveryCalculator();
    // Row 0 gets a count of 3, which the workbook must hold as a number in its count column.
    model()->setData(model()->index(0, StatementModel::Count), 3);
    StatementWindow *w = m_window->statementWindow();
    // The proposed name is built from the clock's day, which init fixed.
    QCOMPARE(w->proposedPath(StatementWindow::Format::Excel), u"data/Ведомость 11.12.2026.xlsx"_s);
    w->exportTo(StatementWindow::Format::Excel, u"data/job.xlsx"_s);
    // The reader script prints tab-separated facts per line and begins its output with <failed>
    // when it cannot read the file.
    const QString out = runReader(QStringLiteral(KLADOMER_PYTHON),
        { QStringLiteral(KLADOMER_TESTS_DIR "/read_xlsx.py"), u"data/job.xlsx"_s });
    QVERIFY2(!out.startsWith(u"<failed>"_s), qPrintable(out));
    const QStringList lines = out.split(u'\n', Qt::SkipEmptyParts);
    // The positions print landscape at full size, header row and first three columns on every
    // page; the totals, on a sheet of their own, fit one A4 page wide.
    for (const QString &fact : { u"Ведомость\tfrozen\tA4"_s, u"Ведомость\torientation\tlandscape"_s,
             u"Ведомость\tpaper\t9"_s, u"Ведомость\tfit\tFalse\tNone\tNone"_s,
             u"Ведомость\tprint rows\t$3:$3"_s, u"Ведомость\tprint columns\t$A:$C"_s,
             u"Ведомость\theader bold\tTrue"_s, u"Итого\tfrozen\tA4"_s,
             u"Итого\torientation\tportrait"_s, u"Итого\tpaper\t9"_s,
             u"Итого\tfit\tTrue\tNone\t0"_s, // one wide is the default, left out u"Итого\theader
                                             // bold\tTrue"_s,
             u"title\tВедомость материалов"_s,
             u"Ведомость\tcell\t1\t1\ts\tВедомость материалов — Кладомер 2, 11.12.2026\tGeneral"_s,
             u"Итого\tcell\t3\t3\ts\tИтого\tGeneral"_s })
        QVERIFY2(lines.contains(fact), qPrintable(fact + u"\n"_s + out));
    // A numeric cell holds the stored double and its format shows the window's decimals.
    const auto numberAt = [&](const QString &sheet, int row, int column, double value,
                              const QString &shown) {
        // Cells are matched by sheet, row, column and the n kind; field 5 of the line is the
        // stored value and everything from field 6 on is the number format.
        const QString prefix = u"%1\tcell\t%2\t%3\tn\t"_s.arg(sheet).arg(row).arg(column);
        const auto line = std::find_if(
            lines.begin(), lines.end(), [&](const QString &l) { return l.startsWith(prefix); });
        if (line == lines.end())
            return u"no number at "_s + prefix;
        // libxlsxwriter writes 16 significant digits (Excel itself keeps 15).
        const double read = line->section(u'\t', 5, 5).toDouble();
        // Both doubles are compared bit for bit, after rounding the expected value to 16
        // significant digits as the writer does, so no tolerance hides a changed digit.
        const double written = QString::number(value, 'g', 16).toDouble();
        const qsizetype comma = shown.indexOf(u',');
        // The format copies the decimals of the window's text: 4266 gives 0, and 2,4 has its comma
        // at index 1 of 3 characters, so one zero follows: 0.0.
        const QString format
            = comma < 0 ? u"0"_s : u"0."_s + QString(shown.size() - comma - 1, u'0');
        if (std::memcmp(&read, &written, sizeof read) != 0 || line->section(u'\t', 6) != format)
            return *line + u" for "_s + shown;
        return QString();
    };
    const Statement &s = model()->statement();
    const std::vector<int> used = s.usedMaterials();
    int checked = 0;
    for (int i = 0; i < s.size(); ++i) {
        for (std::size_t k = 0; k < used.size(); ++k) {
            const MaterialQuantity q = s.quantity(i, used[k], u',');
            // An empty text means the position does not use that material, so there is no cell to
            // check.
            if (q.text.isEmpty())
                continue;
            const QString wrong
                = numberAt(u"Ведомость"_s, 4 + i, 8 + static_cast<int>(k), q.value, q.text);
            QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
            ++checked;
        }
    }
    QCOMPARE(checked, 19); // 3 + 6 + 4 + 1 + 5 materials of the five positions
    QCOMPARE(numberAt(u"Ведомость"_s, 4, 5, 3, u"3"_s), QString()); // the count
    // The totals, row by row under their header on their own sheet.
    int row = 4;
    for (const MaterialQuantity &t : s.totals(u',')) {
        const QString wrong = numberAt(u"Итого"_s, row++, 3, t.value, t.text);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    }
}

void TestStatementWindow::pdfText()
{
    addEveryCalculator();
    model()->setData(model()->index(0, StatementModel::Name), u"Стена по оси А"_s);
    model()->setData(model()->index(2, StatementModel::Name), u"Ворота склада"_s);
    m_window->statementWindow()->exportTo(StatementWindow::Format::Pdf, u"data/job.pdf"_s);
    // The file must start with the PDF signature before the text tool reads it.
    QVERIFY(readFile(u"data/job.pdf"_s).startsWith("%PDF"));
    // The layout option keeps each row's text on one line; five positions fit on one page, hence
    // page 1 of 1.
    const QString text = runReader(u"pdftotext"_s, { u"-layout"_s, u"data/job.pdf"_s, u"-"_s });
    QVERIFY2(!text.startsWith(u"<failed>"_s), qPrintable(text));
    QVERIFY(text.contains(u"Ведомость материалов"_s));
    QVERIFY(text.contains(u"Кладомер 2, 11.12.2026"_s));
    QVERIFY(text.contains(u"Стена по оси А"_s));
    QVERIFY(text.contains(u"Ворота склада"_s));
    QVERIFY(text.contains(u"Страница 1 из 1"_s));
    for (const MaterialQuantity &t : model()->statement().totals(u',')) {
        QVERIFY2(text.contains(QString::fromUtf16(materials()[t.material].name)), "a material");
        QVERIFY2(text.contains(t.text), qPrintable(t.text));
    }
}

void TestStatementWindow::pdfRepeatsTheHeaderOnEveryPage()
{
    calculateMasonry(kMasonry360Node, u"10"_s);
    // 120 copies of the same wall make the table run over several pages.
    for (int i = 0; i < 120; ++i)
        add()->trigger();
    m_window->statementWindow()->exportTo(StatementWindow::Format::Pdf, u"data/long.pdf"_s);
    const QString info = runReader(u"pdfinfo"_s, { u"data/long.pdf"_s });
    // The page count is read from the Pages: line of the info tool's output.
    const int pages = info.section(u"Pages:"_s, 1).trimmed().section(u'\n', 0, 0).toInt();
    QVERIFY2(pages >= 3, qPrintable(info));
    for (int page = 1; page <= pages; ++page) {
        const QString text = runReader(u"pdftotext"_s,
            { u"-f"_s, QString::number(page), u"-l"_s, QString::number(page), u"data/long.pdf"_s,
                u"-"_s });
        QVERIFY2(text.contains(u"Страница %1 из %2"_s.arg(page).arg(pages)), qPrintable(text));
        if (page < pages) // the positions go on: their header heads the page
            QVERIFY2(text.contains(u"Исходные данные"_s), qPrintable(text));
    }
}

void TestStatementWindow::failedExportKeepsTheFile()
{
    addEveryCalculator();
    // The old file holds 3000 bytes, more than the 1024-byte limit under which the export runs.
    const QByteArray earlier(3000, 'x');
    {
        QFile f(u"data/job.xlsx"_s);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(earlier);
    }
    bool saved = true;
    // The export is run under the size limit, and runGuarded's result lands in saved, which must
    // come back false.
    withFileSizeLimit(1024, [&] {
        saved = runGuarded([this] {
            m_window->statementWindow()->exportTo(StatementWindow::Format::Csv, u"data/job.xlsx"_s);
        });
    });
    QVERIFY(!saved);
    QCOMPARE(m_errors->messages,
        QStringList {
            u"Не удалось сохранить ведомость в файл «data/job.xlsx»: файл слишком велик."_s });
    // The earlier 3000 bytes must survive byte for byte, and the error box names the file and the
    // reason.
    QCOMPARE(readFile(u"data/job.xlsx"_s), earlier);
    QVERIFY(model()->hasUnsavedChanges()); // not saved, so still asked about
}

void TestStatementWindow::closingAsksAboutUnsavedChanges_data()
{
    // The answer, whether the job was saved to a file before, what the Save As dialog is
    // answered with (when it comes), whether the window closes, and the job file afterwards
    // with the positions it holds (-1: no file).
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("hasFile");
    QTest::addColumn<QString>("saveAs");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("positions");
    const int yes = QMessageBox::Yes;
    // Each case adds two positions; a file saved before the second add holds 1, so Нет leaves 1 in
    // it, while saving at close writes 2.
    QTest::newRow("Да saves the job to its file")
        << yes << true << QString() << true << u"data/job.kladomer"_s << 2;
    QTest::newRow("Да asks where a new job goes")
        << yes << false << u"data/new.kladomer"_s << true << u"data/new.kladomer"_s << 2;
    // The null Save As answer cancels the file dialog, so no file is written and the window stays
    // open.
    QTest::newRow("Да, the dialog cancelled, keeps the window")
        << yes << false << QString() << false << u"data/new.kladomer"_s << -1;
    QTest::newRow("Нет closes without saving")
        << int(QMessageBox::No) << true << QString() << true << u"data/job.kladomer"_s << 1;
    QTest::newRow("Отмена keeps the window")
        << int(QMessageBox::Cancel) << true << QString() << false << u"data/job.kladomer"_s << 1;
}

void TestStatementWindow::closingAsksAboutUnsavedChanges()
{
    QFETCH(int, answer);
    QFETCH(bool, hasFile);
    QFETCH(QString, saveAs);
    QFETCH(bool, closes);
    QFETCH(QString, file);
    QFETCH(int, positions);
    // The close question's stub returns this answer.
    m_answer = answer;
    calculateMasonry(kMasonry360Node, u"10"_s);
    add()->trigger();
    StatementWindow *w = m_window->statementWindow();
    if (hasFile) {
        answerFileDialog(this, u"data/job.kladomer"_s);
        QVERIFY(w->saveJobAs());
        add()->trigger(); // a change since
    } else {
        add()->trigger();
        // Without a file, the Save As answer is queued now and used when closing asks where the
        // new job goes.
        answerFileDialog(this, saveAs);
    }
    const int lines = m_window->calculationLog().lines().size();
    // close() returns whether the window closed; either way the question is asked exactly once.
    QCOMPARE(m_window->close(), closes);
    QCOMPARE(m_questions, 1);
    if (positions < 0)
        QVERIFY(!QFile::exists(file));
    else
        QCOMPARE(int(openJobFile(file).positions.size()), positions);
    // Only a close that goes through adds one log line.
    QCOMPARE(m_window->calculationLog().lines().size(), closes ? lines + 1 : lines);
    QVERIFY(!QFile::exists(u"data/Ведомость 11.12.2026.xlsx"_s)); // no export on the way
    // Once the job is saved, the next close asks nothing, so the counter stays at 1; a job without
    // a path first needs a name from the file dialog.
    if (!closes) {
        // Saved since: the next close asks nothing.
        if (model()->jobPath().isEmpty())
            answerFileDialog(this, u"data/other.kladomer"_s);
        QVERIFY(w->saveJob());
        QVERIFY(m_window->close());
        QCOMPARE(m_questions, 1);
    }
}

void TestStatementWindow::sessionEndSavesWithoutAsking_data()
{
    QTest::addColumn<bool>("signal"); // a termination signal, or the end of the session
    QTest::newRow("the session ends") << false;
    QTest::newRow("a signal") << true;
}

void TestStatementWindow::sessionEndSavesWithoutAsking()
{
    // The end of the session and a signal keep a changed job in its recovery copy and never
    // write over a user's file or ask.
    QFETCH(bool, signal);
    calculateMasonry(kMasonry360Node, u"10"_s);
    add()->trigger();
    answerFileDialog(this, u"data/job.kladomer"_s);
    QVERIFY(m_window->statementWindow()->saveJobAs());
    // The bytes of the user's file are kept, to prove later that neither path wrote over them.
    const QByteArray saved = readFile(u"data/job.kladomer"_s);
    add()->trigger();
    const QString copy = m_window->recoveryCopy().path();
    if (signal) {
        m_window->closeFromOutside();
    } else {
        // commitData writes the changed job, two positions, into the recovery copy, which records
        // the absolute path of the file it recovers.
        QVERIFY(m_window->commitData());
        QCOMPARE(int(readJobFile(readFile(copy)).positions.size()), 2);
        QCOMPARE(readJobFile(readFile(copy)).recoveryOf,
            QFileInfo(u"data/job.kladomer"_s).absoluteFilePath());
        // A change made after commitData still reaches the copy when the window closes, 3
        // positions in all, again without a question.
        add()->trigger(); // changed once more before the session's close
        QVERIFY(m_window->close());
    }
    QTRY_VERIFY(!m_window->isVisible());
    QCOMPARE(m_questions, 0);
    QCOMPARE(int(readJobFile(readFile(copy)).positions.size()), signal ? 2 : 3);
    QCOMPARE(readFile(u"data/job.kladomer"_s), saved);
    // The history file is read as Windows-1251 bytes, so the phrase is encoded the same way before
    // searching.
    QVERIFY(readFile(u"data/history.txt"_s).contains(toWindows1251(u"Текущая история"_s)));
}

void TestStatementWindow::tableSpeaksItsCells()
{
    calculateMasonry(kMasonry360Node, u"10"_s);
    add()->trigger();
    StatementWindow *w = m_window->statementWindow();
    QAccessibleInterface *table = QAccessible::queryAccessibleInterface(w->positionsView);
    QCOMPARE(table->text(QAccessible::Name), u"Позиции ведомости"_s);
    // The table interface lets a screen reader walk the cells; the Work cell is named with the
    // node text of the position.
    QAccessibleTableInterface *cells = table->tableInterface();
    QVERIFY(cells);
    QCOMPARE(cells->rowCount(), 1);
    QAccessibleInterface *work = cells->cellAt(0, StatementModel::Work);
    QCOMPARE(work->text(QAccessible::Name), nodeText(kMasonry360Node));
    // Every control reachable by Tab must carry a non-empty accessible name; a failure reports the
    // control's objectName.
    for (QWidget *control : w->findChildren<QWidget *>()) {
        if (control->focusPolicy() & Qt::TabFocus)
            QVERIFY2(
                !QAccessible::queryAccessibleInterface(control)->text(QAccessible::Name).isEmpty(),
                qPrintable(control->objectName()));
    }
}

void TestStatementWindow::accessKeysAreUnique()
{
    // Alt with an underlined letter reaches each button and each table: no letter twice.
    StatementWindow *w = m_window->statementWindow();
    QStringList keys;
    for (QAbstractButton *b : w->findChildren<QAbstractButton *>())
        keys << QKeySequence::mnemonic(b->text()).toString();
    for (QLabel *l : w->findChildren<QLabel *>())
        if (l->buddy())
            keys << QKeySequence::mnemonic(l->text()).toString();
    keys.removeAll(QString());
    QCOMPARE(keys.size(), 8);
    // A set as large as the list means no key is repeated among the eight.
    QCOMPARE(QSet<QString>(keys.begin(), keys.end()).size(), keys.size());
}

void TestStatementWindow::countTypedInTheTable_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("pasted");
    QTest::addColumn<int>("count"); // 0: refused, the count stays 1
    QTest::addColumn<QString>("reason");
    QTest::newRow("whole") << u"4"_s << false << 4 << QString();
    // 1000000 is the upper bound named in the message and is still accepted.
    QTest::newRow("the largest") << u"1000000"_s << false << 1000000 << QString();
    QTest::newRow("pasted with blanks") << u" 12 "_s << true << 12 << QString();
    QTest::newRow("fraction, comma") << u"1,5"_s << false << 0 << u"дробное число"_s;
    QTest::newRow("fraction, point") << u"1.5"_s << false << 0 << u"дробное число"_s;
    QTest::newRow("exponent") << u"1e9"_s << false << 0 << u"допустимы только цифры"_s;
    // 2147483648 is one above the largest 32-bit int, so it is refused as too large rather than
    // wrapping.
    QTest::newRow("beyond int") << u"2147483648"_s << false << 0 << u"слишком большое число"_s;
    QTest::newRow("zero") << u"0"_s << false << 0 << u"меньше одной штуки"_s;
    QTest::newRow("negative") << u"-1"_s << false << 0 << u"отрицательное число"_s;
    QTest::newRow("letters") << u"abc"_s << false << 0 << u"допустимы только цифры"_s;
    QTest::newRow("empty") << QString() << false << 0 << u"пустое значение"_s;
    QTest::newRow("pasted fraction") << u"2,5"_s << true << 0 << u"дробное число"_s;
}

void TestStatementWindow::countTypedInTheTable()
{
    QFETCH(QString, typed);
    QFETCH(bool, pasted);
    QFETCH(int, count);
    QFETCH(QString, reason);
    calculateMasonry(kMasonry360Node, u"10"_s);
    add()->trigger();
    m_window->StatementClick();
    StatementWindow *w = m_window->statementWindow();
    QTRY_COMPARE(QApplication::activeWindow(), w);
    const int bricks = StatementModel::FirstMaterial;
    const QString bricksBefore = model()->data(model()->index(0, bricks)).toString();
    // The stack's index is compared rather than its count, since an accepted count adds exactly
    // one step and a refused one adds none.
    const int undoSteps = model()->undoStack()->index();
    w->positionsView->setFocus();
    w->positionsView->setCurrentIndex(model()->index(0, StatementModel::Count));
    QTest::keyClick(w->positionsView, Qt::Key_F2);
    QWidget *editor = QApplication::focusWidget();
    QVERIFY(qobject_cast<QLineEdit *>(editor));
    // Ctrl+A and Delete empty the editor before the text is typed or pasted.
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_Delete);
    if (pasted) {
        QApplication::clipboard()->setText(typed);
        QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    } else {
        QTest::keyClicks(editor, typed);
    }
    QCOMPARE(qobject_cast<QLineEdit *>(editor)->text(), typed); // nothing cut on the way
    QTest::keyClick(editor, Qt::Key_Return);
    if (count > 0) {
        QTRY_COMPARE(model()->statement().at(0).count, count);
        QCOMPARE(model()->undoStack()->index(), undoSteps + 1);
        QVERIFY(m_errors->messages.isEmpty());
        return;
    }
    // A refused count gives one box quoting the typed text and the reason, with no-break spaces in
    // the bound, and leaves the count, bricks and undo index as before.
    QTRY_COMPARE(m_errors->messages.size(), 1);
    QCOMPARE(m_errors->messages.constFirst(),
        u"Количество «%1» не принято: %2. Количество — целое число штук от 1 до 1\u00A0000\u00A0000."_s
            .arg(typed, reason));
    QCOMPARE(model()->statement().at(0).count, 1);
    QCOMPARE(model()->data(model()->index(0, bricks)).toString(), bricksBefore);
    QCOMPARE(model()->undoStack()->index(), undoSteps);
}

void TestStatementWindow::pastedNameTooLongForACell()
{
    calculateMasonry(kMasonry360Node, u"10"_s);
    add()->trigger();
    model()->setData(model()->index(0, StatementModel::Name), u"Стена"_s);
    m_window->StatementClick();
    StatementWindow *w = m_window->statementWindow();
    QTRY_COMPARE(QApplication::activeWindow(), w);
    w->positionsView->setFocus();
    w->positionsView->setCurrentIndex(model()->index(0, StatementModel::Name));
    QTest::keyClick(w->positionsView, Qt::Key_F2);
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(editor);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    // 40000 letters and a final emoji, stored as two UTF-16 units, go past the line edit's default
    // limit of 32767.
    const QString pasted = QString(40000, u'ж') + u"🧱"_s;
    QApplication::clipboard()->setText(pasted);
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(editor->text(), pasted); // whole, not cut at 32 767 through the emoji
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(m_errors->messages.size(), 1);
    QVERIFY2(m_errors->messages.constFirst().startsWith(u"Наименование не принято"_s),
        qPrintable(m_errors->messages.constFirst()));
    // The refused name leaves the earlier name in the position.
    QCOMPARE(model()->statement().at(0).name, u"Стена"_s);
}

void TestStatementWindow::columnNamesAlikeInEveryOutput()
{
    // The count of pieces is «Количество» and the totals' value «Итого» in the window, the
    // workbook, the CSV and the PDF (print draws the same pages).
    addEveryCalculator();
    StatementWindow *w = m_window->statementWindow();
    QCOMPARE(model()->headerData(StatementModel::Count, Qt::Horizontal, Qt::DisplayRole).toString(),
        u"Количество"_s);
    // The totals table's third column, index 2, is headed Итого, the same header the CSV and
    // workbook carry.
    QCOMPARE(w->totalsView->model()->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(),
        u"Итого"_s);
    w->exportTo(StatementWindow::Format::Csv, u"data/job.csv"_s);
    const QString csv = QString::fromUtf8(readFile(u"data/job.csv"_s));
    // The CSV separates fields with semicolons and ends its lines with CR LF, so the header is
    // searched with its line break in front.
    QVERIFY(csv.contains(u"\r\n№;Работа;Наименование;Исходные данные;Количество;Объем работ;"_s));
    QVERIFY(csv.contains(u"\r\nМатериал;Ед. изм.;Итого\r\n"_s));
    w->exportTo(StatementWindow::Format::Excel, u"data/job.xlsx"_s);
    const QString xlsx = runReader(QStringLiteral(KLADOMER_PYTHON),
        { QStringLiteral(KLADOMER_TESTS_DIR "/read_xlsx.py"), u"data/job.xlsx"_s });
    QVERIFY(xlsx.contains(u"Ведомость\tcell\t3\t5\ts\tКоличество\t"_s));
    QVERIFY(xlsx.contains(u"Итого\tcell\t3\t3\ts\tИтого\t"_s));
    w->exportTo(StatementWindow::Format::Pdf, u"data/job.pdf"_s);
    const QString pdf = runReader(u"pdftotext"_s, { u"-layout"_s, u"data/job.pdf"_s, u"-"_s });
    QVERIFY2(pdf.contains(u"Количество"_s) && !pdf.contains(u"Кол-во"_s), qPrintable(pdf));
    // The layout text pads columns with spaces, so the header words may have any run of spaces
    // between them.
    QVERIFY2(
        QRegularExpression(u"Материал +Ед. изм. +Итого"_s).match(pdf).hasMatch(), qPrintable(pdf));
}

void TestStatementWindow::qtTextsInRussianErrorBoxAsEver()
{
    // A field's context menu.
    QLineEdit field;
    // createStandardContextMenu hands the menu to the caller, so unique_ptr deletes it.
    std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
    QStringList texts;
    for (QAction *a : menu->actions())
        if (!a->isSeparator())
            texts << a->text().remove(u'&').section(u'\t', 0, 0);
    QCOMPARE(texts,
        (QStringList { u"Отменить действие"_s, u"Повторить действие"_s, u"Вырезать"_s,
            u"Копировать"_s, u"Вставить"_s, u"Удалить"_s, u"Выделить всё"_s }));

    // The save dialog: its header and buttons.
    addEveryCalculator();
    StatementWindow *w = m_window->statementWindow();
    QStringList seen;
    QTimer::singleShot(0, this, [&seen] {
        QFileDialog *dialog = nullptr;
        // QTRY_VERIFY waits until the file dialog is the active modal widget before its tool
        // buttons and column headers are read.
        QTRY_VERIFY((dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())));
        for (const char *name : { "backButton", "forwardButton", "toParentButton" })
            seen << dialog->findChild<QToolButton *>(QLatin1String(name))->toolTip();
        const auto *view = dialog->findChild<QTreeView *>(u"treeView"_s);
        for (int c = 0; c < view->model()->columnCount(); ++c)
            seen << view->model()->headerData(c, Qt::Horizontal).toString();
        dialog->reject();
    });
    // Rejecting the dialog ends exportWithDialog without writing a file.
    w->exportWithDialog(StatementWindow::Format::Csv);
    QCOMPARE(seen,
        (QStringList { u"Назад"_s, u"Вперёд"_s, u"Родительский каталог"_s, u"Имя"_s, u"Размер"_s,
            u"Тип"_s, u"Дата изменения"_s }));

    // The error box keeps its caption, its English message and «OK».
    QStringList box;
    QTimer::singleShot(0, this, [&box] {
        QMessageBox *m = nullptr;
        QTRY_VERIFY((m = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())));
        box << m->windowTitle() << m->text();
        for (QAbstractButton *b : m->buttons())
            box << b->text();
        m->accept();
    });
    // The box keeps its English message but must show the program's caption and an OK button.
    showErrorBox(u"'1,2,3' is not a valid floating point value."_s);
    QCOMPARE(box,
        (QStringList {
            u"Kladomer"_s, u"'1,2,3' is not a valid floating point value."_s, u"OK"_s }));
}

QTEST_MAIN(TestStatementWindow)
#include "tst_statement_window.moc"
