// The main window driven as a user drives it: start-up, tree, Back/Forward/Home/About, clock,
// History and closing.
#include "app/clock.h"
#include "app/home_page.h"
#include "app/log_view.h"
#include "app/main_window.h"
#include "app/section_page.h"
#include "log/log_file.h"
#include "navigation/section_nodes.h"
#include "navigation/section_tree.h"
#include "node_cases.h"
#include "pages/masonry_page.h"
#include "test_support.h"
#include "window_fixture.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {
// Status text shown before any node is chosen; several tests expect it back after actions that
// must not change the status.
const QString kGreeting = u"Добро пожаловать в программу \"Кладомер\"!"_s;
// Fixed moment returned by the clock source set in init, so every time, date and file name in the
// expected texts is predictable.
const QDateTime kNow(QDate(2026, 12, 11), QTime(14, 5, 9));

// Returns the whole file, or the marker "<missing>" when it cannot be opened, so a missing file
// fails a comparison instead of matching an empty expectation.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}
} // namespace

// Each slot runs against a fresh window that WindowFixture builds in init and tears down in
// cleanup; m_window and m_errors come from that fixture, and m_errors collects the error messages
// a test expects or expects to be empty.
class TestMainWindow : public QObject, protected WindowFixture {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void startUpState();
    void clickRoutesAndLogs_data();
    void clickRoutesAndLogs();
    void selectionChangeRoutesWithoutLogging_data();
    void selectionChangeRoutesWithoutLogging();
    void fireProtectionLeavesThePage();
    void clickOnSelectedNodeOrEmptySpaceLogsAgain();
    void firstFocusSelectsNothing();
    void keyboardSelectionLogsNothing();
    void bookImagesFollowSelection();
    void backAndForward_data();
    void backAndForward();
    void backAndForwardWithoutSelectionDoNothing();
    void menuItemsStepLikeTheButtons();
    void homeAndAbout();
    void thicknessFollowsRegionalSeparator();
    void clockTexts_data();
    void clockTexts();
    void historySavesDatedFile();
    void historyTwiceOnOneDate();
    void historyInFirstSecond();
    void historyWithoutDataFolder();
    void closePaths_data();
    void closePaths();
    void failedCloseKeepsWindowOpen();
    void sessionEndSavesHistory();
    void exitWithoutCloseSavesHistory();
    void historyWithSlashesInTheDate();
    void photographsDecode();
    void logAreaFollowsItsLastLine();
    void logAreaReadByScreenReader();
    void logAreaCopiesSelection();
    void logAreaContextMenu();
    void statusPanelsNameWhatTheyShow();
    void selectionHighlightOnlyWithFocus();

private:
    void clickNode(int index);
    void clickAt(QPoint viewportPos);
    QStringList log() const { return m_window->calculationLog().lines(); }
    QWidget *currentPage() const { return m_window->PageControl1->currentWidget(); }
    // Calls the timer slot directly, so the clock texts update at once instead of after the timer
    // fires.
    void tick() { m_window->Timer1Timer(); }
};

void TestMainWindow::init()
{
    // Installed before the window is built, so every later read of the clock returns kNow.
    Clock::setSource([] { return kNow; });
    startWindow();
    // History saves write under a relative data folder; tests that need a failed save remove it
    // again.
    QDir().mkdir(u"data"_s);
}

void TestMainWindow::cleanup()
{
    stopWindow();
    // Clears the source installed in init, so the fixed moment does not reach later code.
    Clock::setSource({});
}

void TestMainWindow::clickAt(QPoint pos)
{
    // The tree takes mouse events on its viewport, so positions here are viewport coordinates.
    QTest::mouseClick(m_window->TreeView1->viewport(), Qt::LeftButton, {}, pos);
}

void TestMainWindow::clickNode(int index)
{
    QTreeWidgetItem *item = m_window->TreeView1->node(index);
    // A child of a collapsed branch has no visible row, so its rectangle would be empty and the
    // click would miss.
    if (item->parent())
        item->parent()->setExpanded(true);
    clickAt(m_window->TreeView1->visualItemRect(item).center());
}

void TestMainWindow::startUpState()
{
    QCOMPARE(m_window->windowTitle(), u"Кладомер 2 "_s);
    QCOMPARE(currentPage(), m_window->page<HomePage>());
    QCOMPARE(m_window->TreeView1->selectedIndex(), -1);
    QCOMPARE(m_window->StatusPanel0->text(), kGreeting);
    QCOMPARE(m_window->StatusPanel1->text(), QString());
    QCOMPARE(m_window->currentTimeText(), QString());
    QCOMPARE(m_window->currentDateText(), QString());
    // The log starts with its header line alone; other tests count new lines from this one.
    QCOMPARE(log(), QStringList { u"Ведеться история расчетов программы \"Кладомер 2\""_s });
    QCOMPARE(m_window->Memo2->toPlainText(), log().join(u'\n'));
    QVERIFY(m_window->page<HomePage>()->Memo1->isHidden());
    QVERIFY(m_window->page<HomePage>()->Label77->isVisible());
    QVERIFY(!m_window->page<HomePage>()->Emblem->pixmap().isNull());
    // Only the home page is built before the first frame; the others when first needed.
    QCOMPARE(m_window->PageControl1->count(), 1);
    // With no node chosen the thickness field holds 0,24, the value addNodeRows also uses for
    // nodes without their own thickness.
    QCOMPARE(m_window->page<MasonryPage>()->Edit3->text(), u"0,24"_s);
    for (int i = 0; i < kNodeCount; ++i)
        QVERIFY(!m_window->TreeView1->node(i)->isExpanded());
    // The tooltip is read from the toolbar's widget for the action, the one a user hovers.
    QCOMPARE(m_window->ToolBar1->widgetForAction(m_window->ToolButton4)->toolTip(),
        u"Сохранить историю расчетов"_s);
}

namespace {
// The rows of the shared node table: the page shown afterwards (the home page where the node
// keeps the page shown at start-up), the section name, the thickness field, the about note.
void addNodeRows()
{
    QTest::addColumn<int>("node");
    QTest::addColumn<int>("page"); // a Page
    QTest::addColumn<QString>("sectionName");
    QTest::addColumn<QString>("thickness");
    QTest::addColumn<int>("noteOnChange");
    // A negative value means the case does not check the home-page note after a click.
    QTest::addColumn<int>("noteOnClick");
    // One row per tree node, named by its text; the page column holds the Page value as an int,
    // with Page::Home for nodes that leave the start-up page on show.
    for (int i = 0; i < kNodeCount; ++i) {
        const NodeCase c = nodeCase(i);
        QTest::addRow("%s", qPrintable(nodeText(i)))
            << i << int(c.changesPage ? c.page : Page::Home) << c.sectionName
            << (c.thickness.isEmpty() ? u"0,24"_s : c.thickness) << c.noteOnChange << c.noteOnClick;
    }
}
} // namespace

void TestMainWindow::clickRoutesAndLogs_data()
{
    addNodeRows();
}

void TestMainWindow::clickRoutesAndLogs()
{
    QFETCH(int, node);
    QFETCH(int, page);
    QFETCH(QString, sectionName);
    QFETCH(QString, thickness);
    QFETCH(int, noteOnClick);
    const QString text = nodeText(node);

    clickNode(node);
    QCOMPARE(m_window->TreeView1->selectedIndex(), node);
    QCOMPARE(currentPage(), m_window->page(Page(page)));
    QCOMPARE(m_window->StatusPanel0->text(), u"Текущий расчет: "_s + text);
    // Only nodes with a section name route to the section page, so the label is checked just for
    // them.
    if (!sectionName.isEmpty())
        QCOMPARE(m_window->page<SectionPage>()->Label76->text(), sectionName);
    QCOMPARE(m_window->page<MasonryPage>()->Edit3->text(), thickness);
    // Memo1 is the note on the home page; rows with a negative value skip this check.
    if (noteOnClick >= 0)
        QCOMPARE(!m_window->page<HomePage>()->Memo1->isHidden(), bool(noteOnClick));
    QCOMPARE(log().last(), u"Выбрано:  "_s + text);
    // Exactly one line per click: the selection change that the click causes must not add a second
    // line.
    QCOMPARE(log().count(u"Выбрано:  "_s + text), 1);
    QVERIFY(m_errors->messages.isEmpty());
}

void TestMainWindow::selectionChangeRoutesWithoutLogging_data()
{
    addNodeRows();
}

void TestMainWindow::selectionChangeRoutesWithoutLogging()
{
    QFETCH(int, node);
    QFETCH(int, page);
    QFETCH(QString, thickness);
    QFETCH(int, noteOnChange);
    // Selecting from code, with no click, must route the page, status, thickness and note just as
    // a click does.
    m_window->TreeView1->selectIndex(node);
    QCOMPARE(currentPage(), m_window->page(Page(page)));
    QCOMPARE(m_window->StatusPanel0->text(), u"Текущий расчет: "_s + nodeText(node));
    QCOMPARE(m_window->page<MasonryPage>()->Edit3->text(), thickness);
    QCOMPARE(!m_window->page<HomePage>()->Memo1->isHidden(), noteOnChange == 1);
    // Still only the header line: a selection change alone writes nothing to the log.
    QCOMPARE(log().size(), 1);
}

void TestMainWindow::fireProtectionLeavesThePage()
{
    // Fire protection does not switch pages: the masonry page chosen for the 360 node stays on
    // show with its 0,36 thickness, while status and log name the new node.
    clickNode(kMasonry360Node);
    clickNode(kFireProtectionNode);
    QCOMPARE(currentPage(), m_window->page<MasonryPage>());
    QCOMPARE(m_window->page<MasonryPage>()->Edit3->text(), u"0,36"_s);
    QCOMPARE(m_window->StatusPanel0->text(), u"Текущий расчет: Огнезащита"_s);
    QCOMPARE(log().last(), u"Выбрано:  Огнезащита"_s);
}

void TestMainWindow::clickOnSelectedNodeOrEmptySpaceLogsAgain()
{
    clickNode(kMasonry240Node);
    const QString line = u"Выбрано:  "_s + nodeText(kMasonry240Node);
    clickAt(
        m_window->TreeView1->visualItemRect(m_window->TreeView1->node(kMasonry240Node)).center());
    // A click on the node that is already selected still logs, giving the second line.
    QCOMPARE(log().count(line), 2);
    // Empty space under the last node: Qt would clear the selection; the tree keeps it.
    clickAt(QPoint(40, m_window->TreeView1->viewport()->height() - 5));
    QCOMPARE(m_window->TreeView1->selectedIndex(), int(kMasonry240Node));
    QCOMPARE(log().count(line), 3);
    QCOMPARE(currentPage(), m_window->page<MasonryPage>());
    // The expand button of another branch opens it and leaves the selection where it was.
    const QRect row
        = m_window->TreeView1->visualItemRect(m_window->TreeView1->node(kMonolithicSectionNode));
    // Half an indentation left of the row is where the branch's expand arrow is drawn.
    clickAt(QPoint(row.left() - m_window->TreeView1->indentation() / 2, row.center().y()));
    QVERIFY(m_window->TreeView1->node(kMonolithicSectionNode)->isExpanded());
    QCOMPARE(m_window->TreeView1->selectedIndex(), int(kMasonry240Node));
    // This click on the arrow logs the still-selected node once more as well.
    QCOMPARE(log().count(line), 4);
}

void TestMainWindow::firstFocusSelectsNothing()
{
    // Tab into the tree: Qt makes the first row current without selecting it.
    m_window->TreeView1->setFocus(Qt::TabFocusReason);
    QVERIFY(m_window->TreeView1->hasFocus());
    QCOMPARE(m_window->TreeView1->selectedIndex(), -1);
    QCOMPARE(m_window->StatusPanel0->text(), kGreeting);
    // Ctrl+click on a selected node does not empty the selection either.
    clickNode(kHomeNode);
    QTest::mouseClick(m_window->TreeView1->viewport(), Qt::LeftButton, Qt::ControlModifier,
        m_window->TreeView1->visualItemRect(m_window->TreeView1->node(kHomeNode)).center());
    QCOMPARE(m_window->TreeView1->selectedIndex(), int(kHomeNode));
}

void TestMainWindow::keyboardSelectionLogsNothing()
{
    clickNode(kHomeNode);
    // Baseline taken after the click's own line; the keyboard moves below must add none.
    const int lines = log().size();
    QTest::keyClick(m_window->TreeView1, Qt::Key_Down);
    // Down from the home node reaches the brick section and routes the page and status like a
    // click.
    QCOMPARE(m_window->TreeView1->selectedIndex(), int(kBrickSectionNode));
    QCOMPARE(currentPage(), m_window->page<SectionPage>());
    QCOMPARE(m_window->StatusPanel0->text(), u"Текущий расчет: Конструкции из кирпича"_s);
    // Auto-expand: the selected node opened, so Down walks into the branch.
    QTest::keyClick(m_window->TreeView1, Qt::Key_Down);
    QCOMPARE(m_window->TreeView1->selectedIndex(), int(kMasonry240Node));
    QCOMPARE(currentPage(), m_window->page<MasonryPage>());
    QCOMPARE(log().size(), lines);
}

void TestMainWindow::bookImagesFollowSelection()
{
    // Icons are compared by cacheKey, so equal keys mean the same book picture.
    const auto key = [this](int i) { return m_window->TreeView1->node(i)->icon(0).cacheKey(); };
    const qint64 closed = key(kHomeNode);
    clickNode(kBrickSectionNode);
    const qint64 open = key(kBrickSectionNode);
    // The selected branch shows a picture different from the one on the unselected home node.
    QVERIFY(open != closed);
    QCOMPARE(key(kHomeNode), closed);
    clickNode(kFloorsNode); // "Полы" keeps the closed book
    QCOMPARE(key(kFloorsNode), closed);
    QCOMPARE(key(kBrickSectionNode), closed);
    QVERIFY(!m_window->TreeView1->node(kBrickSectionNode)
                 ->isExpanded()); // lost the selection: collapsed
    QVERIFY(m_window->TreeView1->node(kFloorsNode)->isExpanded());
}

void TestMainWindow::backAndForward_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<bool>("forward");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("page");
    // At either end of the tree the step stays on the same node, yet a step line is still logged,
    // as backAndForward checks.
    QTest::newRow("back at the first node")
        << int(kHomeNode) << false << int(kHomeNode) << u"TabSheet3"_s;
    QTest::newRow("forward at the last node")
        << int(kAboutNode) << true << int(kAboutNode) << u"TabSheet3"_s;
    QTest::newRow("forward into a closed branch")
        << int(kBrickSectionNode) << true << int(kMasonry240Node) << u"TabSheet1"_s;
    QTest::newRow("forward out of a branch")
        << int(kMasonry600Node) << true << int(kMonolithicSectionNode) << u"TabSheet6"_s;
    QTest::newRow("back into the previous branch")
        << int(kMonolithicSectionNode) << false << int(kMasonry600Node) << u"TabSheet1"_s;
    QTest::newRow("back onto fire protection")
        << int(kMetalSectionNode) << false << int(kFireProtectionNode) << u"TabSheet6"_s;
}

void TestMainWindow::backAndForward()
{
    QFETCH(int, from);
    QFETCH(bool, forward);
    QFETCH(int, to);
    QFETCH(QString, page);
    clickNode(from);
    // Focus is moved away first so the check below proves that a step gives focus back to the
    // tree.
    m_window->Memo2->setFocus();
    const QString status = m_window->StatusPanel0->text();
    const int lines = log().size();
    // The button is taken from the toolbar, so the mouse click goes through the real button and
    // not just the action.
    QToolButton *button = qobject_cast<QToolButton *>(m_window->ToolBar1->widgetForAction(
        forward ? m_window->ToolButton9 : m_window->ToolButton8));
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(m_window->TreeView1->selectedIndex(), to);
    QCOMPARE(currentPage()->objectName(), page);
    QVERIFY(m_window->TreeView1->hasFocus());
    if (QTreeWidgetItem *parent = m_window->TreeView1->node(to)->parent())
        QVERIFY(parent->isExpanded()); // the branch opened to show the node
    // Exactly one new line naming the target node, even when the step could not move.
    QCOMPARE(log().mid(lines), QStringList { u"Перемещение: "_s + nodeText(to) });
    // At an end the status keeps the text that the preceding click set.
    if (from == to)
        QCOMPARE(m_window->StatusPanel0->text(), status);
    else
        QCOMPARE(m_window->StatusPanel0->text(), u"Текущий расчет: "_s + nodeText(to));
    if (to == kMasonry600Node)
        QCOMPARE(m_window->page<MasonryPage>()->Edit3->text(), u"0,6"_s);
}

void TestMainWindow::backAndForwardWithoutSelectionDoNothing()
{
    m_window->Memo2->setFocus();
    // With nothing selected both steps are ignored: no log line, no status change, and focus stays
    // in the log area.
    m_window->ToolButton8->trigger();
    m_window->ToolButton9->trigger();
    QCOMPARE(log().size(), 1);
    QCOMPARE(m_window->StatusPanel0->text(), kGreeting);
    QVERIFY(m_window->Memo2->hasFocus());
    QCOMPARE(m_window->TreeView1->selectedIndex(), -1);
}

void TestMainWindow::menuItemsStepLikeTheButtons()
{
    clickNode(kMasonry360Node);
    // The menu items step as the buttons do: from 360 forward reaches 480, then two steps back
    // pass 360 and reach 240, logging three lines in that order.
    m_window->ForwardItem->trigger();
    QCOMPARE(m_window->TreeView1->selectedIndex(), int(kMasonry480Node));
    m_window->BackItem->trigger();
    m_window->BackItem->trigger();
    QCOMPARE(m_window->TreeView1->selectedIndex(), int(kMasonry240Node));
    QCOMPARE(log().mid(log().size() - 3),
        (QStringList { u"Перемещение: "_s + nodeText(kMasonry480Node),
            u"Перемещение: "_s + nodeText(kMasonry360Node),
            u"Перемещение: "_s + nodeText(kMasonry240Node) }));
}

void TestMainWindow::homeAndAbout()
{
    QWidget *home = m_window->ToolBar1->widgetForAction(m_window->ToolButton1);
    clickNode(kFoundationNode);
    // Home pressed while the foundation node is selected shows the home page with Memo1 visible,
    // while choosing the home node in the tree hides Memo1.
    QTest::mouseClick(home, Qt::LeftButton);
    QCOMPARE(currentPage(), m_window->page<HomePage>());
    QVERIFY(m_window->page<HomePage>()->Memo1->isVisible());
    clickNode(kHomeNode);
    QVERIFY(!m_window->page<HomePage>()->Memo1->isVisible());
    clickNode(kMasonry480Node);
    const int lines = log().size();
    const QString status = m_window->StatusPanel0->text();
    // Home pressed from a masonry node shows no note and leaves the thickness field as that node
    // set it.
    QTest::mouseClick(home, Qt::LeftButton);
    QVERIFY(!m_window->page<HomePage>()->Memo1->isVisible());
    QCOMPARE(m_window->page<MasonryPage>()->Edit3->text(), u"0,48"_s);

    // N4 shows the home page with Memo1 visible but leaves the selection, the status and the log
    // as they were.
    m_window->N4->trigger();
    QCOMPARE(currentPage(), m_window->page<HomePage>());
    QVERIFY(m_window->page<HomePage>()->Memo1->isVisible());
    QCOMPARE(m_window->TreeView1->selectedIndex(), int(kMasonry480Node));
    QCOMPARE(m_window->StatusPanel0->text(), status);
    QCOMPARE(log().size(), lines);
}

void TestMainWindow::thicknessFollowsRegionalSeparator()
{
    // Switches the default locale, so thickness and results are shown with its point separator.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    clickNode(kMasonry480Node);
    QCOMPARE(m_window->page<MasonryPage>()->Edit3->text(), u"0.48"_s);
    MasonryPage *page = m_window->page<MasonryPage>();
    typeInto(page->Edit1, u"12"_s);
    typeInto(page->Edit2, u"3"_s);
    QTest::mouseClick(page->BitBtn9, Qt::LeftButton);
    QVERIFY(m_errors->messages.isEmpty());
    // 12 × 3 = 36, times 0.48 gives the expected 17.28.
    QCOMPARE(page->Label23->text(), u"17.28"_s);
    QCOMPARE(page->Label17->text(), u"6808.32"_s);
}

void TestMainWindow::clockTexts_data()
{
    // Each row pairs a locale with the time and date texts expected from it for kNow.
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("date");
    QTest::newRow("Russian") << QLocale(QLocale::Russian, QLocale::Russia) << u"14:05:09"_s
                             << u"11.12.2026"_s;
    QTest::newRow("US English") << QLocale(QLocale::English, QLocale::UnitedStates)
                                << u"2:05:09 PM"_s << u"12/11/26"_s;
}

void TestMainWindow::clockTexts()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, time);
    QFETCH(QString, date);
    QLocale::setDefault(locale);
    // The timer is already running after start-up, yet the clock texts stay empty until the first
    // tick.
    QVERIFY(m_window->Timer1->isActive());
    tick();
    QCOMPARE(m_window->StatusPanel1->text(), u"Текущее время: "_s + time);
    QCOMPARE(m_window->currentTimeText(), time);
    QCOMPARE(m_window->currentDateText(), date);
}

void TestMainWindow::historySavesDatedFile()
{
    // A tick is needed first; without one the date text is empty and so is the file name, as
    // historyInFirstSecond shows.
    tick();
    // A save on request writes the file and appends three lines to the log: the save line, the
    // confirmation and the notice.
    m_window->ToolButton4->trigger();
    const QString saveLine
        = u"Сохранение по запросу.История расчетов сохранена. Дата 11.12.2026 время сохранения: 14:05:09"_s;
    QCOMPARE(log().mid(1),
        (QStringList { saveLine, u"Файл создан и сохранен в папке data/11.12.2026.txt"_s,
            u"Узнаете об обновлении на сайте "_s + TForm1::siteAddress() }));
    // The confirmation and the notice come after the write: the file ends with the save line.
    QCOMPARE(readFile(u"data/11.12.2026.txt"_s),
        toWindows1251(CalculationLog::headerLine() + u"\r\n"_s + saveLine + u"\r\n\r\n"_s));
    QVERIFY(m_errors->messages.isEmpty());
}

void TestMainWindow::historyTwiceOnOneDate()
{
    tick();
    m_window->ToolButton4->trigger();
    m_window->ToolButton4->trigger();
    QCOMPARE(QDir(u"data"_s).entryList(QDir::Files), QStringList { u"11.12.2026.txt"_s });
    const QByteArray bytes = readFile(u"data/11.12.2026.txt"_s);
    // Header, the first save's three lines and the second save line.
    QCOMPARE(bytes.count("\r\n"), 6);
    QVERIFY(bytes.contains("data/11.12.2026.txt\r\n"));
}

void TestMainWindow::historyInFirstSecond()
{
    // No tick has run, so the date and time texts are still empty: the save line has blanks where
    // they go and the file is named just .txt.
    m_window->ToolButton4->trigger();
    QCOMPARE(log().at(1),
        u"Сохранение по запросу.История расчетов сохранена. Дата  время сохранения: "_s);
    QVERIFY(QFile::exists(u"data/.txt"_s));
    QCOMPARE(log().at(2), u"Файл создан и сохранен в папке data/.txt"_s);
}

void TestMainWindow::historyWithoutDataFolder()
{
    // Without the data folder the write fails; the error is reported, and the log keeps the save
    // line but gets neither confirmation nor notice.
    QVERIFY(QDir(u"data"_s).removeRecursively());
    tick();
    m_window->ToolButton4->trigger();
    QCOMPARE(m_errors->messages, QStringList { u"Invalid filename."_s });
    QCOMPARE(log().size(), 2); // the save line and nothing more
    QVERIFY(log().last().startsWith(u"Сохранение по запросу."_s));
}

void TestMainWindow::closePaths_data()
{
    QTest::addColumn<int>("path");
    QTest::newRow("Exit button") << 0;
    QTest::newRow("menu item") << 1;
    QTest::newRow("close box") << 2;
}

void TestMainWindow::closePaths()
{
    QFETCH(int, path);
    // The tick fills the date and time used in the closing line.
    tick();
    if (path == 0)
        QTest::mouseClick(
            m_window->ToolBar1->widgetForAction(m_window->ToolButton16), Qt::LeftButton);
    else if (path == 1)
        m_window->ExitItem->trigger();
    else
        QVERIFY(m_window->close());
    QVERIFY(!m_window->isVisible());
    const QString closing
        = u"Текущая история расчетов сохранена. Дата 11.12.2026 время сохранения: 14:05:09"_s;
    QCOMPARE(log().last(), closing);
    // The history file ends with the closing line's time followed by a blank line.
    QVERIFY(readFile(u"data/history.txt"_s).endsWith("14:05:09\r\n\r\n"));
    QVERIFY(m_errors->messages.isEmpty());
}

void TestMainWindow::failedCloseKeepsWindowOpen()
{
    QVERIFY(QDir(u"data"_s).removeRecursively());
    tick();
    // A failed history save refuses the close, so the window stays visible.
    QVERIFY(!m_window->close());
    QVERIFY(m_window->isVisible());
    QCOMPARE(m_errors->messages, QStringList { u"Invalid filename."_s });
    // The exit item follows the same path and also leaves the window open while the folder is
    // missing.
    m_window->ExitItem->trigger();
    QVERIFY(m_window->isVisible());
    QVERIFY(QDir().mkdir(u"data"_s));
    QVERIFY(m_window->close());
    const QByteArray bytes = readFile(u"data/history.txt"_s);
    // Three closing lines: each attempt, failed or not, added one to the log, and the last,
    // successful save wrote all of them.
    QCOMPARE(bytes.count(toWindows1251(u"Текущая история расчетов сохранена."_s)), 3);
}

void TestMainWindow::sessionEndSavesHistory()
{
    tick();
    clickNode(kMasonry360Node);
    // The session's request saves the log as it stands, adding no closing line.
    const QStringList before = log();
    QVERIFY(m_window->commitData());
    QCOMPARE(log(), before);
    // The file holds exactly the current log text in its file form.
    QCOMPARE(readFile(u"data/history.txt"_s), logFileBytes(m_window->calculationLog().text()));
    // A failed save is reported, so the logout can be cancelled.
    QDir(u"data"_s).removeRecursively();
    // A failed save makes commitData return false and reports the error, while the log still gains
    // no line.
    QVERIFY(!m_window->commitData());
    QCOMPARE(m_errors->messages, QStringList { u"Invalid filename."_s });
    QCOMPARE(log(), before);
}

void TestMainWindow::exitWithoutCloseSavesHistory()
{
    tick();
    clickNode(kMasonry360Node);
    // The file gets the log plus a closing line, yet, as the next checks show, that line is not
    // added to the log.
    m_window->saveHistoryAtExit();
    const QStringList lines = log();
    QCOMPARE(readFile(u"data/history.txt"_s),
        logFileBytes(m_window->calculationLog().text()
            + u"Текущая история расчетов сохранена. Дата 11.12.2026 время сохранения: 14:05:09\r\n"_s));
    QCOMPARE(log(), lines); // the window is not touched
    // After a close has saved, the exit hook leaves the file alone.
    QVERIFY(m_window->close());
    const QByteArray closed = readFile(u"data/history.txt"_s);
    m_window->calculationLog().append(u"после"_s);
    m_window->saveHistoryAtExit();
    // The line appended after the close is not written; once a close has saved, the file is left
    // as it was.
    QCOMPARE(readFile(u"data/history.txt"_s), closed);
}

void TestMainWindow::historyWithSlashesInTheDate()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    tick();
    m_window->ToolButton4->trigger();
    QVERIFY(m_errors->messages.isEmpty());
    // The slashes of the US date become dashes in the file name, while the log line keeps the date
    // as the clock shows it.
    QVERIFY(QFile::exists(u"data/12-11-26.txt"_s));
    QCOMPARE(log().at(log().size() - 2), u"Файл создан и сохранен в папке data/12-11-26.txt"_s);
    QVERIFY(
        log().at(log().size() - 3).contains(u"Дата 12/11/26 "_s)); // the date as the clock has it
}

void TestMainWindow::photographsDecode()
{
    clickNode(kBrickSectionNode);
    // Clicking the brick section shows the section page; each photo label must match its 150 × 113
    // picture.
    for (QLabel *photo : m_window->page<SectionPage>()->photos) {
        QCOMPARE(photo->pixmap().size(), QSize(150, 113));
        QCOMPARE(photo->size(), QSize(150, 113));
    }
    // Each photo resource must decode to the same 150 × 113 size.
    for (const char *name : { "concrete_blocks", "brick_wall", "timber_beams", "formwork",
             "construction_site", "landscaped_site" }) {
        const QImage image(u":/photos/"_s + QLatin1String(name) + u".jpg"_s);
        QCOMPARE(image.size(), QSize(150, 113));
    }
}

void TestMainWindow::logAreaFollowsItsLastLine()
{
    LogView *view = m_window->Memo2;
    QScrollBar *bar = view->verticalScrollBar();
    // Thirty lines overflow the area, so the scroll bar gets a range to test against.
    for (int i = 0; i < 30; ++i)
        m_window->calculationLog().append(u"Строка %1"_s.arg(i));
    QVERIFY(bar->maximum() > 0);
    QCOMPARE(bar->value(), bar->maximum());
    // The last line is on screen, the first is not.
    const QTextBlock last = view->document()->lastBlock();
    QCOMPARE(last.text(), u"Строка 29"_s);
    QVERIFY(view->cursorForPosition(QPoint(4, 4)).blockNumber() > 20);
    // Scrolled back, a new line brings the view to the end again.
    bar->setValue(0);
    // A long line of two 60-character words, so wrapping also changes the height the view must
    // follow.
    m_window->calculationLog().append(QString(60, u'ж') + u' ' + QString(60, u'ж'));
    QCOMPARE(bar->value(), bar->maximum());
    QCOMPARE(view->toPlainText(), log().join(u'\n'));
}

void TestMainWindow::logAreaReadByScreenReader()
{
    m_window->calculationLog().append(u"Выбрано:  Главная страница"_s);
    // The accessible text must equal the log lines joined by newlines, the same text the area
    // shows.
    QAccessibleInterface *area = QAccessible::queryAccessibleInterface(m_window->Memo2);
    QVERIFY(area);
    QCOMPARE(area->text(QAccessible::Name), u"История расчетов"_s);
    QAccessibleTextInterface *text = area->textInterface();
    QVERIFY(text);
    const QString shown = log().join(u'\n');
    QCOMPARE(text->characterCount(), shown.size());
    QCOMPARE(text->text(0, text->characterCount()), shown);
}

void TestMainWindow::logAreaCopiesSelection()
{
    m_window->calculationLog().append(u"Итоги произведенного расчета:"_s);
    // Cleared first so the comparison cannot pass on older clipboard content.
    QGuiApplication::clipboard()->clear();
    LogView *view = m_window->Memo2;
    view->setFocus();
    QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), log().join(u'\n'));
    // The keyboard selects too: Home, then Shift+End takes the first line alone.
    QTest::keyClick(view, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(view, Qt::Key_End, Qt::ShiftModifier);
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), log().first());
    // The text stays what it was: the area is read-only.
    QTest::keyClicks(view, u"abc"_s);
    QTest::keyClick(view, Qt::Key_Delete);
    QCOMPARE(view->toPlainText(), log().join(u'\n'));
}

void TestMainWindow::logAreaContextMenu()
{
    LogView *view = m_window->Memo2;
    QStringList texts;
    // The context menu runs its own event loop, so a zero timer queues the checks to run while it
    // is open: they record each action's text, mark disabled ones, select all and close the menu.
    QTimer::singleShot(0, this, [&] {
        QMenu *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu);
        for (QAction *a : menu->actions())
            texts << a->text() + (a->isEnabled() ? u""_s : u" (off)"_s);
        menu->findChild<QAction *>(u"selectAllAction"_s)->trigger();
        menu->close();
    });
    QContextMenuEvent event(
        QContextMenuEvent::Mouse, QPoint(10, 10), view->mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(view->viewport(), &event);
    // Copy is disabled because nothing is selected when the menu opens.
    QCOMPARE(texts, (QStringList { u"&Копировать (off)"_s, u"Выделить &все"_s }));
    // QTextCursor::selectedText separates blocks with the paragraph separator, hence the join
    // character.
    QCOMPARE(view->textCursor().selectedText(), log().join(QChar::ParagraphSeparator));
}

void TestMainWindow::statusPanelsNameWhatTheyShow()
{
    QAccessibleInterface *panel0 = QAccessible::queryAccessibleInterface(m_window->StatusPanel0);
    QAccessibleInterface *panel1 = QAccessible::queryAccessibleInterface(m_window->StatusPanel1);
    QCOMPARE(panel0->text(QAccessible::Name), kGreeting);
    // The descriptions say what each panel shows; the names follow the panel texts as they change.
    QCOMPARE(panel0->text(QAccessible::Description), u"Текущий расчет"_s);
    QCOMPARE(panel1->text(QAccessible::Description), u"Текущее время"_s);
    clickNode(kMasonry360Node);
    QCOMPARE(panel0->text(QAccessible::Name), m_window->StatusPanel0->text());
    QCOMPARE(panel0->text(QAccessible::Name), u"Текущий расчет: "_s + nodeText(kMasonry360Node));
    tick();
    QCOMPARE(panel1->text(QAccessible::Name), u"Текущее время: 14:05:09"_s);
}

void TestMainWindow::selectionHighlightOnlyWithFocus()
{
    clickNode(kMasonry360Node);
    SectionTree *tree = m_window->TreeView1;
    const QRect row = tree->visualItemRect(tree->node(kMasonry360Node));
    // The probe lies right of the text, so the pixel is highlight or plain background, never a
    // glyph.
    const QPoint probe(row.right() - 2, row.center().y()); // right of the text
    // The viewport is grabbed on each call, so the colour reflects the current focus.
    const auto colourAt = [&] { return tree->viewport()->grab().toImage().pixelColor(probe); };
    const QColor base = QApplication::palette(tree).color(QPalette::Active, QPalette::Base);
    // Fusion draws the highlight as a light gradient; without the focus it is the plain base.
    QVERIFY(tree->hasFocus());
    QVERIFY(colourAt() != base);
    m_window->Memo2->setFocus();
    QCOMPARE(colourAt(), base);
    // The selected node keeps its distinct book picture even without focus.
    QVERIFY(tree->node(kMasonry360Node)->icon(0).cacheKey()
        != tree->node(kMasonry480Node)->icon(0).cacheKey());
    tree->setFocus();
    QVERIFY(colourAt() != base);
}

QTEST_MAIN(TestMainWindow)
#include "tst_main_window.moc"
