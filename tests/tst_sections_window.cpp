// A job in sections in the real statement window: every operation on sections through the model
// with its undo and redo, the heading rows and their subtotals, positions moved by dragging and
// by keys, new positions going to the current section, the totals' chooser with the order
// columns, and nothing new in the calculation log. A job without sections shows no trace of it.
#include "app/clock.h"
#include "app/log_view.h"
#include "calc/materials.h"
#include "files/price_list_file.h"
#include "log/log_file.h"
#include "navigation/section_nodes.h"
#include "navigation/section_tree.h"
#include "pages/masonry_page.h"
#include "readers.h"
#include "sections_job.h"
#include "statement_windows/price_dialogs.h"
#include "statement_windows/section_actions.h"
#include "statement_windows/statement_model.h"
#include "statement_windows/statement_window.h"
#include "test_support.h"
#include "window_fixture.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDrag>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTest>
#include <QUndoStack>

#include <functional>

using namespace Qt::StringLiterals;

namespace {
// Fixed time that init hands to Clock, so anything that stamps the current date, such as the
// header of a section's CSV export, gives the same text on every run.
const QDateTime kNow(QDate(2026, 12, 13), QTime(10, 0, 0));

// The sections (id:name:parent) and the positions (name@section), in order.
QString layoutText(const Statement &s)
{
    // Builds one string for a whole layout so a single QCOMPARE checks the section tree and the
    // position order together.
    QStringList sections, positions;
    for (const JobSection &j : s.sections())
        sections << u"%1:%2:%3"_s.arg(j.id).arg(j.name).arg(j.parent);
    // Positions are listed in statement order; section 0 is the one the tests treat as "out of
    // sections".
    for (int i = 0; i < s.size(); ++i)
        positions << u"%1@%2"_s.arg(s.at(i).name).arg(s.at(i).section);
    // For the small job this gives "1:Секция 1:0|2:Этаж 1:1|3:Секция 2:0 / Позиция 1@0 Позиция 2@1
    // Позиция 3@1 Позиция 4@2 Позиция 5@2 Позиция 6@3".
    return sections.join(u'|') + u" / "_s + positions.join(u' ');
}

// Every row says the same in each direction: heading or position, its section, its place.
void checkRows(const StatementModel &m)
{
    const Statement &s = m.statement();
    // One heading row per section on top of the position rows.
    QCOMPARE(m.rowCount(), s.size() + int(s.sections().size()));
    // Counts the heading rows met so far. It indexes sections(), so headings must appear on screen
    // in the order of sections(), and it is the offset between a row and its position.
    int headings = 0;
    for (int row = 0; row < m.rowCount(); ++row) {
        // A negative position index marks a heading row.
        const int p = m.positionOfRow(row);
        if (p < 0) {
            const JobSection &j = s.sections().at(std::size_t(headings++));
            QCOMPARE(m.sectionOfRow(row), j.id);
            QCOMPARE(m.headingRow(j.id), row);
            // A heading's edit value in the Number column is the section's name, which is what F2
            // edits in headingsShowSubtotals.
            QCOMPARE(m.data(m.index(row, StatementModel::Number), Qt::EditRole).toString(), j.name);
        } else {
            // Positions keep statement order on screen: row 2, with one heading above it, must be
            // position 1.
            QCOMPARE(p, row - headings);
            QCOMPARE(m.rowOfPosition(p), row);
            QCOMPARE(m.sectionOfRow(row), s.at(p).section);
            // The shown number is 1-based, so position 0 reads "1".
            QCOMPARE(
                m.data(m.index(row, StatementModel::Number)).toString(), QString::number(p + 1));
        }
    }
    // Every section got exactly one heading.
    QCOMPARE(headings, int(s.sections().size()));
}
} // namespace

// WindowFixture supplies m_window, m_dir, m_errors and the start and stop of the main window; the
// statement window and its model are reached through it.
class TestSectionsWindow : public QObject, protected WindowFixture {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void operationsAndTheirUndo_data();
    void operationsAndTheirUndo();
    void headingsShowSubtotals();
    void positionsDraggedToAnotherSection();
    void positionsMovedByKeys();
    void sectionsMadeAndDeletedByKeys();
    void newPositionGoesToTheCurrentSection();
    void totalsFollowTheChosenScope();
    void jobWithoutSectionsShowsNoneOfIt();
    void workbookHasHeadingsAndSubtotals();
    void csvAndPdfWithSections();
    void oneSectionExportedWithItsOrder();

private:
    StatementModel *model() { return m_window->statement(); }
    StatementWindow *window() { return m_window->statementWindow(); }
    void openSmallJob();
    // A point inside the Work cell of a row, used as the target for mouse clicks and drops.
    QPoint rowCenter(int row)
    {
        QTableView *v = window()->positionsView;
        return v->visualRect(model()->index(row, StatementModel::Work)).center();
    }
    void clickRow(int row)
    {
        QTest::mouseClick(window()->positionsView->viewport(), Qt::LeftButton, {}, rowCenter(row));
    }
};

// The clock source is set before the window starts, so anything it creates reads kNow. The
// window's Timer1Timer handler is then run once by hand.
void TestSectionsWindow::init()
{
    Clock::setSource([] { return kNow; });
    startWindow();
    m_window->Timer1Timer();
}

// Reverses init: the window goes first, then the clock gets an empty source.
void TestSectionsWindow::cleanup()
{
    stopWindow();
    Clock::setSource({});
}

// Loads the small sectioned job, opens the statement window and waits until it is active. Rows: 0
// Позиция 1, 1 heading Секция 1, 2–3 Позиция 2–3, 4 heading Этаж 1, 5–6 Позиция 4–5, 7 heading
// Секция 2, 8 Позиция 6.
void TestSectionsWindow::openSmallJob()
{
    model()->replaceAll(smallSectionJob(), QString());
    m_window->StatementClick();
    QTRY_COMPARE(QApplication::activeWindow(), window());
    // Focus goes to the table so the key clicks in the tests reach it.
    window()->positionsView->setFocus();
}

// Each row pairs one model operation, applied to the small job, with the layout it must leave.
void TestSectionsWindow::operationsAndTheirUndo_data()
{
    QTest::addColumn<std::function<void(StatementModel &)>>("operation");
    QTest::addColumn<QString>("after");
    using Op = std::function<void(StatementModel &)>;
    // The section part of the layout for operations that leave the tree alone.
    const QString sections = u"1:Секция 1:0|2:Этаж 1:1|3:Секция 2:0"_s;
    // The name is trimmed, and the new section takes id 4, one above the highest id. A top-level
    // section goes after the others.
    QTest::newRow("new section") << Op(
        [](StatementModel &m) { QCOMPARE(m.addSection(u"  Кровля  "_s), 4); })
                                 << sections
            + u"|4:Кровля:0 / Позиция 1@0 Позиция 2@1 Позиция 3@1 Позиция 4@2 "
              u"Позиция 5@2 Позиция 6@3"_s;
    // A subsection is placed after its parent's existing subsections, which puts Этаж 2 before
    // Секция 2.
    QTest::newRow("new section of a section")
        << Op([](StatementModel &m) { QCOMPARE(m.addSection(u"Этаж 2"_s, 1), 4); })
        << u"1:Секция 1:0|2:Этаж 1:1|4:Этаж 2:1|3:Секция 2:0 / Позиция 1@0 Позиция 2@1 "
           u"Позиция 3@1 Позиция 4@2 Позиция 5@2 Позиция 6@3"_s;
    QTest::newRow("rename") << Op(
        [](StatementModel &m) { QVERIFY(m.renameSection(2, u"Подвал"_s)); })
                            << u"1:Секция 1:0|2:Подвал:1|3:Секция 2:0 / Позиция 1@0 Позиция 2@1 "
                               u"Позиция 3@1 Позиция 4@2 Позиция 5@2 Позиция 6@3"_s;
    // Deleting Секция 1 also deletes its subsection Этаж 1, and all five of their positions land
    // in section 0.
    QTest::newRow("delete, positions up")
        << Op([](StatementModel &m) { m.removeSection(1, true); })
        << u"3:Секция 2:0 / Позиция 1@0 Позиция 2@0 Позиция 3@0 Позиция 4@0 Позиция 5@0 "
           u"Позиция 6@3"_s;
    // With false, the positions of the section and of its subsection go with them.
    QTest::newRow("delete with positions")
        << Op([](StatementModel &m) { m.removeSection(1, false); })
        << u"3:Секция 2:0 / Позиция 1@0 Позиция 6@3"_s;
    // "Up" means to the parent: Этаж 1's positions go to Секция 1, not to section 0.
    QTest::newRow("delete a section's section, positions up")
        << Op([](StatementModel &m) { m.removeSection(2, true); })
        << u"1:Секция 1:0|3:Секция 2:0 / Позиция 1@0 Позиция 2@1 Позиция 3@1 Позиция 4@1 "
           u"Позиция 5@1 Позиция 6@3"_s;
    // Секция 1 moves past Секция 2 together with Этаж 1, and the positions follow so that the
    // blocks keep the section order.
    QTest::newRow("section down, with its own")
        << Op([](StatementModel &m) { QVERIFY(m.moveSection(1, +1)); })
        << u"3:Секция 2:0|1:Секция 1:0|2:Этаж 1:1 / Позиция 1@0 Позиция 6@3 Позиция 2@1 "
           u"Позиция 3@1 Позиция 4@2 Позиция 5@2"_s;
    // Returns 2: Позиция 1 and Позиция 4 go to the end of section 1, while Позиция 2, already
    // there, keeps its place.
    QTest::newRow("positions to another section") << Op([](StatementModel &m) {
        QCOMPARE(m.movePositions({ 0, 1, 3 }, 1), 2);
    })
                                                  << sections
            + u" / Позиция 2@1 Позиция 3@1 Позиция 1@1 Позиция 4@1 Позиция 5@2 "
              u"Позиция 6@3"_s;
    // The third argument is a position index to insert before, here Позиция 5. Позиция 1 and
    // Позиция 6 go in by index order, not by the order they are listed in.
    QTest::newRow("positions before a position of another section") << Op([](StatementModel &m) {
        QCOMPARE(m.movePositions({ 5, 0 }, 2, 4), 2);
    })
                                                                    << sections
            + u" / Позиция 2@1 Позиция 3@1 Позиция 4@2 Позиция 1@2 Позиция 6@2 "
              u"Позиция 5@2"_s;
    // Returns 1 although the section is the same: only the order within it changes.
    QTest::newRow("a position put before another of its section")
        << Op([](StatementModel &m) { QCOMPARE(m.movePositions({ 2 }, 1, 1), 1); })
        << sections
            + u" / Позиция 1@0 Позиция 3@1 Позиция 2@1 Позиция 4@2 Позиция 5@2 "
              u"Позиция 6@3"_s;
    // Позиция 2 and Позиция 6 go to the end of section 0, after Позиция 1.
    QTest::newRow("positions out of sections") << Op([](StatementModel &m) {
        QCOMPARE(m.movePositions({ 5, 1 }, 0), 2);
    })
                                               << sections
            + u" / Позиция 1@0 Позиция 2@0 Позиция 6@0 Позиция 3@1 Позиция 4@2 "
              u"Позиция 5@2"_s;
}

void TestSectionsWindow::operationsAndTheirUndo()
{
    // Each row is run on a freshly opened small job.
    QFETCH(std::function<void(StatementModel &)>, operation);
    QFETCH(QString, after);
    openSmallJob();
    StatementModel &m = *model();
    const QString before = layoutText(m.statement());
    // The count is taken before the operation so that exactly one new undo step can be checked.
    const int steps = m.undoStack()->count();
    operation(m);
    QCOMPARE(m.undoStack()->count(), steps + 1); // one undo step
    QCOMPARE(layoutText(m.statement()), after);
    checkRows(m);
    m.undoStack()->undo();
    QCOMPARE(layoutText(m.statement()), before);
    checkRows(m);
    // Undone, the numbers are the ones the job had.
    const Statement original = smallSectionJob();
    // Each position's full contents must survive the round trip, not only its name and section.
    for (int i = 0; i < original.size(); ++i)
        QCOMPARE(snapshot(m.statement().at(i)), snapshot(original.at(i)));
    // Redo must give the same layout and a consistent row mapping again.
    m.undoStack()->redo();
    QCOMPARE(layoutText(m.statement()), after);
    checkRows(m);
}

void TestSectionsWindow::headingsShowSubtotals()
{
    openSmallJob();
    StatementModel &m = *model();
    checkRows(m);
    // Matches the row table given above openSmallJob: Секция 1 at row 1, Этаж 1 at row 4 and
    // Секция 2 at row 7.
    QCOMPARE(m.headingRow(1), 1);
    QCOMPARE(m.headingRow(2), 4);
    QCOMPARE(m.headingRow(3), 7);
    // Each heading spans the position columns and shows its section's subtotals.
    QTableView *view = window()->positionsView;
    // A heading spans the columns before the first material, so the material cells stay free for
    // its subtotals. A position row such as row 2 keeps a span of 1.
    QCOMPARE(view->columnSpan(4, 0), int(StatementModel::FirstMaterial));
    QCOMPARE(view->columnSpan(2, 0), 1);
    // A position put in above moves the headings, and their spans with them; taken out, back.
    m.setCurrentSection(0);
    m.addPosition(paintingJob());
    QCOMPARE(m.headingRow(2), 5);
    QCOMPARE(view->columnSpan(5, 0), int(StatementModel::FirstMaterial));
    // The old span on row 4 must be cleared, or the position now on that row would be drawn as a
    // heading.
    QCOMPARE(view->columnSpan(4, 0), 1);
    m.undoStack()->undo();
    QCOMPARE(view->columnSpan(4, 0), int(StatementModel::FirstMaterial));
    QCOMPARE(view->columnSpan(5, 0), 1);
    const Statement &s = m.statement();
    // Checks every material column against sums the test makes itself.
    for (std::size_t c = 0; c < m.materialColumns().size(); ++c) {
        const int material = m.materialColumns()[c];
        const int column = StatementModel::FirstMaterial + int(c);
        // The test's own sums: «Этаж 1» of its positions, «Секция 1» of its own and «Этаж 1»'s.
        long double floor = 0, section = 0;
        bool floorUses = false, sectionUses = false;
        // Positions 3 and 4 are Позиция 4 and 5, those of Этаж 1; positions 1 and 2 below are
        // Позиция 2 and 3, those of Секция 1.
        for (int p = 3; p < 5; ++p) {
            const MaterialQuantity q = s.quantity(p, material, u',');
            floor += q.value;
            floorUses = floorUses || !q.text.isEmpty();
        }
        for (int p = 1; p < 3; ++p) {
            const MaterialQuantity q = s.quantity(p, material, u',');
            section += q.value;
            sectionUses = sectionUses || !q.text.isEmpty();
        }
        // Секция 1's expected value is its own positions plus Этаж 1's subtotal taken as a double,
        // and the comparisons are exact.
        const double floorTotal = double(floor);
        section += floorTotal;
        const MaterialQuantity floorShown = m.subtotals().quantity(2, material, u',');
        QCOMPARE(floorShown.value, floorTotal);
        QCOMPARE(m.subtotals().quantity(1, material, u',').value, double(section));
        // A heading shows a subtotal only for a material that some position under it uses;
        // otherwise the cell is empty.
        QCOMPARE(m.data(m.index(4, column)).toString(), floorUses ? floorShown.text : QString());
        QCOMPARE(m.data(m.index(1, column)).toString().isEmpty(), !(sectionUses || floorUses));
    }
    // A screen reader reads a heading's name.
    QAccessibleInterface *table = QAccessible::queryAccessibleInterface(view);
    // Row 1, column 0 is Секция 1's heading cell.
    QCOMPARE(table->tableInterface()->cellAt(1, 0)->text(QAccessible::Name), u"Секция 1"_s);
    // A heading's name is typed in place; an empty one is refused.
    view->setCurrentIndex(m.index(7, 0));
    view->setFocus();
    QTest::keyClick(view, Qt::Key_F2);
    auto *editor = view->viewport()->findChild<QLineEdit *>();
    QVERIFY(editor);
    editor->setText(u"Секция Б"_s); // typed: the test's keys are Latin only
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    QCOMPARE(s.section(3)->name, u"Секция Б"_s);
    // A name of spaces only is rejected with false and leaves the old name in place.
    QVERIFY(!m.renameSection(3, u"   "_s));
    QCOMPARE(s.section(3)->name, u"Секция Б"_s);
}

void TestSectionsWindow::positionsDraggedToAnotherSection()
{
    openSmallJob();
    StatementModel &m = *model();
    QTableView *view = window()->positionsView;
    // «Позиция 2» and «Позиция 4» dragged onto «Позиция 6» of «Секция 2».
    view->selectionModel()->select(
        m.index(2, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    view->selectionModel()->select(
        m.index(5, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    const QModelIndexList dragged = view->selectionModel()->selectedIndexes();
    // The model builds the drag payload from the selected indexes; the test owns it, and the
    // events below only borrow it.
    std::unique_ptr<QMimeData> data(m.mimeData(dragged));
    QVERIFY(data);
    QWidget *viewport = view->viewport();
    // Row 8 is Позиция 6, the only position of Секция 2.
    const QPointF at = rowCenter(8);
    // Sending enter, move and drop straight to the viewport stands in for a real drag without
    // QDrag's own event loop.
    QDragEnterEvent enter(at.toPoint(), Qt::MoveAction, data.get(), Qt::LeftButton, {});
    QCoreApplication::sendEvent(viewport, &enter);
    QVERIFY(enter.isAccepted());
    QDragMoveEvent move(at.toPoint(), Qt::MoveAction, data.get(), Qt::LeftButton, {});
    QCoreApplication::sendEvent(viewport, &move);
    QVERIFY(move.isAccepted());
    QDropEvent drop(at, Qt::MoveAction, data.get(), Qt::LeftButton, {});
    QCoreApplication::sendEvent(viewport, &drop);
    QCOMPARE(layoutText(m.statement()),
        u"1:Секция 1:0|2:Этаж 1:1|3:Секция 2:0 / Позиция 1@0 Позиция 3@1 Позиция 5@2 "
        u"Позиция 6@3 Позиция 2@3 Позиция 4@3"_s);
    // Both positions ended up in section 3, after Позиция 6.
    checkRows(m);
    // The moved rows stay selected where they went.
    QList<int> selected;
    // Selected rows are mapped back to position indices; 4 and 5 are where Позиция 2 and 4 now
    // are.
    for (const QModelIndex &i : view->selectionModel()->selectedRows())
        selected << m.positionOfRow(i.row());
    std::sort(selected.begin(), selected.end());
    QCOMPARE(selected, QList<int>({ 4, 5 }));
    // One undo step.
    QTest::keyClick(window()->positionsView, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(layoutText(m.statement()), layoutText(smallSectionJob()));
    // Onto a section's heading: first in it. A move that changes nothing is no step.
    const auto dropOn = [&](const QList<int> &positions, int row) {
        QItemSelection selection;
        for (int p : positions)
            selection.select(m.index(m.rowOfPosition(p), 0), m.index(m.rowOfPosition(p), 0));
        view->selectionModel()->select(
            selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        std::unique_ptr<QMimeData> moved(m.mimeData(view->selectionModel()->selectedIndexes()));
        const QPointF there = rowCenter(row);
        QDragEnterEvent in(there.toPoint(), Qt::MoveAction, moved.get(), Qt::LeftButton, {});
        QCoreApplication::sendEvent(viewport, &in);
        QDragMoveEvent over(there.toPoint(), Qt::MoveAction, moved.get(), Qt::LeftButton, {});
        QCoreApplication::sendEvent(viewport, &over);
        QDropEvent down(there, Qt::MoveAction, moved.get(), Qt::LeftButton, {});
        QCoreApplication::sendEvent(viewport, &down);
    };
    // Позиция 6 dropped on Секция 1's heading goes first in Секция 1.
    dropOn({ 5 }, 1);
    QCOMPARE(layoutText(m.statement()),
        u"1:Секция 1:0|2:Этаж 1:1|3:Секция 2:0 / Позиция 1@0 Позиция 6@1 Позиция 2@1 "
        u"Позиция 3@1 Позиция 4@2 Позиция 5@2"_s);
    const int steps = m.undoStack()->count();
    // Position 1 is now Позиция 6, already first in Секция 1, so dropping it on the same heading
    // changes nothing and adds no undo step.
    dropOn({ 1 }, 1);
    QCOMPARE(m.undoStack()->count(), steps);
    // Undoes the drop onto the heading, giving back the small job's layout.
    m.undoStack()->undo();
    // A drag of another moment (or another window) is not taken.
    m.addSection(u"Кровля"_s);
    QDropEvent again(at, Qt::MoveAction, data.get(), Qt::LeftButton, {});
    QCoreApplication::sendEvent(viewport, &again);
    QCOMPARE(m.statement().at(1).section, 1);
}

void TestSectionsWindow::positionsMovedByKeys()
{
    openSmallJob();
    StatementModel &m = *model();
    SectionActions *sections = window()->sections;
    QTableView *view = window()->positionsView;
    // Ctrl+X on «Позиция 1», then Ctrl+V on the heading of «Этаж 1».
    clickRow(0);
    QTest::keyClick(view, Qt::Key_X, Qt::ControlModifier);
    QVERIFY(sections->cutNote->isVisible());
    QCOMPARE(m.statement().at(0).section, 0); // nothing moves until it is pasted
    // Row 4 is Этаж 1's heading; pasting there puts the cut position at the end of Этаж 1.
    clickRow(4);
    QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
    QVERIFY(!sections->cutNote->isVisible());
    QCOMPARE(layoutText(m.statement()),
        u"1:Секция 1:0|2:Этаж 1:1|3:Секция 2:0 / Позиция 2@1 Позиция 3@1 Позиция 4@2 "
        u"Позиция 5@2 Позиция 1@2 Позиция 6@3"_s);
    // Ctrl+M asks where: «Позиция 1» and «Позиция 6» out of sections.
    std::vector<std::pair<int, QString>> offered;
    // Stands in for the question dialog: it records the choices and answers 0, which sends the
    // positions out of sections, as the layout below shows.
    sections->askForSection = [&](const std::vector<std::pair<int, QString>> &choices) {
        offered = choices;
        return std::optional(0);
    };
    // After the paste, rows 6 and 8 hold Позиция 1 and Позиция 6.
    view->selectionModel()->select(
        m.index(6, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    view->selectionModel()->select(
        m.index(8, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QTest::keyClick(view, Qt::Key_M, Qt::ControlModifier);
    // Four choices for three sections. The third is Этаж 1, indented four spaces under its parent.
    QCOMPARE(offered.size(), std::size_t(4));
    QCOMPARE(offered[2].second, u"    Этаж 1"_s);
    QCOMPARE(layoutText(m.statement()),
        u"1:Секция 1:0|2:Этаж 1:1|3:Секция 2:0 / Позиция 1@0 Позиция 6@0 Позиция 2@1 "
        u"Позиция 3@1 Позиция 4@2 Позиция 5@2"_s);
    // A cut followed by another change is not pasted: the positions may be others.
    clickRow(0);
    QTest::keyClick(view, Qt::Key_X, Qt::ControlModifier);
    m.changeName(1, u"Другая"_s); // no undo step: still taken
    m.addSection(u"Кровля"_s);
    clickRow(5);
    const QString before = layoutText(m.statement());
    QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(layoutText(m.statement()), before);
    QVERIFY(sections->cutNote->text().contains(u"вырежьте их снова"_s));
}

void TestSectionsWindow::sectionsMadeAndDeletedByKeys()
{
    openSmallJob();
    // Each item of the menu has a letter of its own.
    QStringList letters;
    for (QAction *a : window()->sections->menu->actions())
        if (!a->isSeparator())
            letters << QKeySequence::mnemonic(a->text()).toString();
    QVERIFY(!letters.contains(QString()));
    QCOMPARE(QSet<QString>(letters.begin(), letters.end()).size(), letters.size());
    StatementModel &m = *model();
    SectionActions *sections = window()->sections;
    QTableView *view = window()->positionsView;
    // Stands in for the name dialog and always answers the same name.
    sections->askForName
        = [](const QString &, const QString &) { return std::optional(u"Кровля"_s); };
    // Ctrl+Shift+N adds a top-level section, id 4, at the end.
    QTest::keyClick(view, Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(m.statement().sections().back().name, u"Кровля"_s);
    QCOMPARE(view->currentIndex().row(), m.headingRow(4)); // the new heading is current
    // Alt+Shift+Up twice (Ctrl+Shift+arrows stay the table's own): before «Секция 2», then before
    // «Секция 1».
    QTest::keyClick(view, Qt::Key_Up, Qt::AltModifier | Qt::ShiftModifier);
    QTest::keyClick(view, Qt::Key_Up, Qt::AltModifier | Qt::ShiftModifier);
    QCOMPARE(m.statement().sections().front().name, u"Кровля"_s);
    QCOMPARE(view->currentIndex().row(), m.headingRow(4));
    // Del on the heading of «Секция 1»: asked, the positions go up, out of sections.
    QString asked;
    // Stands in for the removal question: it records the name, the position count and the
    // destination label, then answers MoveUp.
    sections->askToRemove = [&](const QString &name, int positions, const QString &up) {
        asked = u"%1 %2 %3"_s.arg(name).arg(positions).arg(up);
        return SectionActions::Removal::MoveUp;
    };
    view->setCurrentIndex(m.index(m.headingRow(1), 0));
    view->selectionModel()->select(
        view->currentIndex(), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    QTest::keyClick(view, Qt::Key_Delete);
    // The count is 4 because it includes Этаж 1's two positions as well as Секция 1's own two.
    QCOMPARE(asked, u"Секция 1 4 вне разделов"_s);
    QCOMPARE(layoutText(m.statement()),
        u"4:Кровля:0|3:Секция 2:0 / Позиция 1@0 Позиция 2@0 Позиция 3@0 Позиция 4@0 "
        u"Позиция 5@0 Позиция 6@3"_s);
    // An empty section goes without a question; Ctrl+Z brings it back.
    asked.clear();
    // Кровля has no positions, so Delete removes it without asking.
    view->setCurrentIndex(m.index(m.headingRow(4), 0));
    QTest::keyClick(view, Qt::Key_Delete);
    QVERIFY(asked.isEmpty());
    QCOMPARE(m.statement().sections().size(), std::size_t(1));
    QTest::keyClick(window()->positionsView, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(m.statement().sections().size(), std::size_t(2));
}

void TestSectionsWindow::newPositionGoesToTheCurrentSection()
{
    openSmallJob();
    StatementModel &m = *model();
    // Memo2 holds the calculation log text; it must not change during the section edits below.
    const QString logBefore = m_window->Memo2->toPlainText();
    // Section changes write nothing to the calculation log.
    m.addSection(u"Кровля"_s);
    m.movePositions({ 0 }, 4);
    m.renameSection(4, u"Кровля и чердак"_s);
    m.moveSection(4, -1);
    m.removeSection(4, true);
    // The undo brings back the removed section, so undo writes nothing to the log either.
    m.undoStack()->undo();
    QCOMPARE(m_window->Memo2->toPlainText(), logBefore);
    // A position added from the page goes to the section the user is in.
    clickRow(m.rowOfPosition(3)); // in «Этаж 1»
    QCOMPARE(m.currentSection(), 2);
    m_window->activateWindow();
    // Back in the main window, the masonry page is opened and filled in, and its button is
    // clicked. The log text after that click is kept.
    m_window->TreeView1->selectIndex(kMasonry360Node);
    MasonryPage *p = m_window->page<MasonryPage>();
    typeInto(p->Edit1, u"7"_s);
    typeInto(p->Edit2, u"3"_s);
    QTest::mouseClick(p->BitBtn9, Qt::LeftButton);
    const QString logAfterCalculation = m_window->Memo2->toPlainText();
    m_window->AddToStatementButton->trigger();
    // ownPositions returns a half-open index range. Этаж 1 had two positions and now has three,
    // the new one last, whose first input is the "7" typed above.
    const auto [first, last] = m.statement().ownPositions(2);
    QCOMPARE(last - first, 3);
    QCOMPARE(m.statement().at(last - 1).calculation.request.texts.value(0), u"7"_s);
    // Adding writes what it writes without sections.
    QVERIFY(m_window->Memo2->toPlainText().startsWith(logAfterCalculation));
    checkRows(m);
}

void TestSectionsWindow::totalsFollowTheChosenScope()
{
    openSmallJob();
    StatementModel &m = *model();
    SectionActions *sections = window()->sections;
    // The scope row exists and is shown for a sectioned job.
    QVERIFY(sections->scopeBox && sections->scopeRow->isVisible());
    QStringList names;
    for (int i = 0; i < sections->scopeBox->count(); ++i)
        names << sections->scopeBox->itemText(i);
    // Whole statement first, then out of sections, then the sections in tree order, with
    // subsections indented.
    QCOMPARE(names,
        QStringList({ u"всей ведомости"_s, u"(вне разделов)"_s, u"Секция 1"_s, u"    Этаж 1"_s,
            u"Секция 2"_s }));
    QAbstractItemModel *totals = window()->totalsView->model();
    // The order columns on, with a reserve for the job: the scope's need takes it.
    window()->showOrder(true);
    const int brick = m.materialColumns().front();
    JobOrder order = m.statement().order();
    order.reserves[QString::fromUtf16(materials()[brick].key)] = 500;
    m.changeOrder(order, u"Изменение запаса"_s);
    for (int i = 0; i < sections->scopeBox->count(); ++i) {
        sections->scopeBox->setCurrentIndex(i);
        // Each item's data is the scope's id, which subtotals().of takes.
        const int scope = sections->scopeBox->itemData(i).toInt();
        const std::vector<MaterialQuantity> expected = m.statement().subtotals().of(scope, u',');
        // The totals table has one row per material that the chosen scope uses.
        QCOMPARE(totals->rowCount(), int(expected.size()));
        for (int r = 0; r < totals->rowCount(); ++r) {
            QCOMPARE(totals->data(totals->index(r, TotalsModel::Need)).toString(),
                expected[std::size_t(r)].text);
            // The reserve belongs to the job, so its text is the same in every scope.
            if (expected[std::size_t(r)].material == brick)
                QCOMPARE(totals->data(totals->index(r, TotalsModel::Reserve)).toString(), u"5"_s);
        }
    }
    // Item 3 is Этаж 1, and the cost label names it.
    sections->scopeBox->setCurrentIndex(3); // «Этаж 1»
    QVERIFY(window()->costLabel->text().startsWith(u"Раздел «Этаж 1» — Сумма:"_s));
    // Prices are the job's: taking them from the list offers every material of the job, not
    // only those of the part shown.
    PriceList list;
    // A price list with one entry is saved where the window reads it.
    list.set({ u"brick"_s, 1450, std::nullopt, QDate(2026, 12, 1), QString() });
    savePriceList(window()->priceListFile, list);
    int offered = -1;
    // Stands in for the price dialog: it records how many rows it offers and cancels.
    window()->askToUpdatePrices = [&](PriceUpdateDialog &dialog) -> std::optional<JobOrder> {
        offered = dialog.table->model()->rowCount();
        return std::nullopt;
    };
    window()->updatePrices();
    // The dialog offers every material of the whole job, which is more than the Этаж 1 scope
    // shows.
    QCOMPARE(offered, int(m.statement().totals(u',').size()));
    QVERIFY(offered > totals->rowCount());
    // The section deleted: the whole job's totals again.
    m.removeSection(2, true);
    QCOMPARE(sections->scopeBox->currentText(), u"всей ведомости"_s);
    QCOMPARE(totals->rowCount(), int(m.statement().totals(u',').size()));
}

void TestSectionsWindow::jobWithoutSectionsShowsNoneOfIt()
{
    model()->replaceAll(statementJob(), QString());
    StatementWindow *w = window();
    w->show();
    // A job without sections never creates the scope row.
    QVERIFY(!w->sections->scopeRow); // never made
    QCOMPARE(w->positionsView->columnSpan(0, 0), 1);
    // With no sections, no spans, no dragging, no move action and no heading rows.
    QVERIFY(!(model()->flags(model()->index(0, 0)) & Qt::ItemIsDragEnabled));
    QVERIFY(!w->sections->moveToAction->isEnabled());
    QCOMPARE(model()->rowCount(), model()->statement().size());
}

void TestSectionsWindow::workbookHasHeadingsAndSubtotals()
{
    openSmallJob();
    StatementModel &m = *model();
    QDir().mkdir(u"data"_s);
    // The Python reader prints tab-separated lines: "filter", "summary below", and "row" lines
    // with a row number, its outline level and "column=value" cells, or "column~value" for a
    // formula's cached value.
    window()->exportTo(StatementWindow::Format::Excel, u"data/sections.xlsx"_s);
    const QString out = runReader(QStringLiteral(KLADOMER_PYTHON),
        { QStringLiteral(KLADOMER_TESTS_DIR "/read_outline.py"), u"data/sections.xlsx"_s });
    QVERIFY2(!out.startsWith(u"<failed>"_s), qPrintable(out));
    QMap<int, int> levels;
    QMap<int, QMap<int, QString>> cells; // row -> column -> value (a formula's cached as -column)
    QString filter, below;
    for (const QString &line : out.split(u'\n')) {
        const QStringList f = line.split(u'\t');
        if (f.value(0) == u"filter"_s)
            filter = f.value(1);
        if (f.value(0) == u"summary below"_s)
            below = f.value(1);
        if (f.value(0) != u"row"_s || f.size() < 4)
            continue;
        const int row = f[1].toInt();
        levels[row] = f[2].toInt();
        for (const QString &c : f[3].split(u'|', Qt::SkipEmptyParts)) {
            // A cell is a cached value only if '~' comes before any '='. That keeps a formula cell
            // such as "10==SUBTOTAL(...)" under its own column, while the cached value goes under
            // the negated column.
            const qsizetype eq = c.indexOf(u'='), tilde = c.indexOf(u'~');
            if (tilde > 0 && (eq < 0 || tilde < eq))
                cells[row][-c.left(tilde).toInt()] = c.mid(tilde + 1);
            else
                cells[row][c.left(eq).toInt()] = c.mid(eq + 1);
        }
    }
    // The header: the section columns first; then the rows in sections with their outline.
    QCOMPARE(cells[3].value(1), u"Раздел"_s);
    QCOMPARE(cells[3].value(2), u"Подраздел"_s);
    QCOMPARE(cells[3].value(3), u"№"_s);
    // Rows 4 to 15 in order. Position names are in column 5, headings and subtotal labels in
    // column 4, and the outline level rises with each nesting.
    const QStringList works { u"Позиция 1"_s, u"Секция 1"_s, u"Позиция 2"_s, u"Позиция 3"_s,
        u"Этаж 1"_s, u"Позиция 4"_s, u"Позиция 5"_s, u"Итого по разделу «Этаж 1»"_s,
        u"Итого по разделу «Секция 1»"_s, u"Секция 2"_s, u"Позиция 6"_s,
        u"Итого по разделу «Секция 2»"_s };
    const QList<int> outline { 0, 0, 1, 1, 1, 2, 2, 1, 0, 0, 1, 0 };
    for (int i = 0; i < works.size(); ++i) {
        const int row = 4 + i;
        const QString shown
            = works[i].startsWith(u"Позиция"_s) ? cells[row].value(5) : cells[row].value(4);
        QCOMPARE(shown, works[i]);
        QCOMPARE(levels.value(row), outline[i]);
    }
    // Row 9 is Позиция 4, under Секция 1 / Этаж 1.
    QCOMPARE(cells[9].value(1), u"Секция 1"_s); // a position names its section and subsection
    QCOMPARE(cells[9].value(2), u"Этаж 1"_s);
    // Over every column: two of sections, seven of the position, one per material.
    const int columns = 9 + int(m.materialColumns().size());
    QString last;
    // Turns the 1-based column count into its letters: 12 gives "L"; 28 gives "B" and then "A", so
    // "AB".
    for (int n = columns; n > 0; n = (n - 1) / 26)
        last.prepend(QChar(u'A' + (n - 1) % 26));
    // The autofilter runs from the header row 3 to the last row 15.
    QCOMPARE(filter, u"A3:"_s + last + u"15"_s);
    QVERIFY2(below != u"False"_s, qPrintable(below)); // below, as a spreadsheet takes it unsaid
    // Each subtotal is a SUBTOTAL over its rows, which skips the subtotals inside; the value kept
    // beside it is the program's own, and it is the sum of the rows it adds.
    const std::pair<int, int> subtotals[] = { { 11, 2 }, { 12, 1 }, { 15, 3 } };
    for (const auto &[row, section] : subtotals) {
        int checked = 0;
        for (std::size_t k = 0; k < m.materialColumns().size(); ++k) {
            const int column = 10 + int(k);
            const MaterialQuantity q
                = m.subtotals().quantity(section, m.materialColumns()[k], u',');
            const QString formula = cells[row].value(column);
            // A formula is written only where the program shows a subtotal.
            QCOMPARE(formula.isEmpty(), q.text.isEmpty());
            if (formula.isEmpty())
                continue;
            QVERIFY2(formula.startsWith(u"=SUBTOTAL(9,"_s), qPrintable(formula));
            // The cached value beside the formula must equal the program's subtotal exactly.
            QCOMPARE(cells[row].value(-column).toDouble(), q.value);
            // Strips the 12 characters of "=SUBTOTAL(9," and the closing parenthesis, then the
            // column letters. "J5:J11" becomes rows 5 and 11.
            QStringList range = formula.mid(12).chopped(1).split(u':');
            for (QString &end : range)
                end.removeIf([](QChar c) { return c.isLetter(); });
            long double sum = 0;
            // Formula cells in the range, the inner subtotals, are skipped as SUBTOTAL skips them,
            // so Секция 1's sum is not counted twice.
            for (int r = range[0].toInt(); r <= range[1].toInt(); ++r)
                if (!cells[r].value(column).startsWith(u'='))
                    sum += cells[r].value(column).toDouble();
            // The bound is relative, allowing for summation order.
            QVERIFY2(qAbs(double(sum) - q.value) <= 1e-12 * qAbs(q.value),
                qPrintable(formula + u" "_s + QString::number(double(sum), 'g', 17) + u" "_s
                    + QString::number(q.value, 'g', 17)));
            ++checked;
        }
        QVERIFY(checked > 0);
    }
    // LibreOffice reads the subtotals as the window shows them.
    const QString csv = runReader(QStringLiteral(KLADOMER_SOFFICE),
        { u"-env:UserInstallation="_s + QUrl::fromLocalFile(m_dir->filePath(u"lo"_s)).toString(),
            u"--headless"_s, u"--convert-to"_s, u"csv:Text - txt - csv (StarCalc):44,34,76"_s,
            u"--outdir"_s, u"data"_s, u"data/sections.xlsx"_s });
    const QStringList lines = QString::fromUtf8(readFile(u"data/sections.csv"_s)).split(u'\n');
    QVERIFY2(lines.size() > 14, qPrintable(csv));
    const QStringList floorTotal = lines[10].split(u',');
    QVERIFY2(floorTotal.join(u' ').contains(u"Итого по разделу «Этаж 1»"_s),
        qPrintable(lines.join(u"\n"_s)));
    for (std::size_t k = 0; k < m.materialColumns().size(); ++k)
        QCOMPARE(floorTotal.value(9 + qsizetype(k)),
            m.subtotals().quantity(2, m.materialColumns()[k], u'.').text);
}

void TestSectionsWindow::csvAndPdfWithSections()
{
    openSmallJob();
    QDir().mkdir(u"data"_s);
    window()->exportTo(StatementWindow::Format::Csv, u"data/sections.csv"_s);
    // As a spreadsheet reads it: each position row names its section, a table of subtotals
    // follows the totals.
    const QString xlsx = openCsvInCalc(u"data/sections.csv"_s, m_dir->filePath(u"calc"_s));
    QVERIFY2(!xlsx.isEmpty(), "LibreOffice did not open the CSV");
    const QString out = runReader(QStringLiteral(KLADOMER_PYTHON),
        { QStringLiteral(KLADOMER_TESTS_DIR "/read_xlsx.py"), xlsx });
    QMap<QPair<int, int>, QString> cells;
    for (const QString &line : out.split(u'\n')) {
        const QStringList f = line.split(u'\t');
        if (f.size() >= 6 && f[1] == u"cell"_s)
            cells[{ f[2].toInt(), f[3].toInt() }] = f[4] + u' ' + f[5];
    }
    QCOMPARE(cells.value({ 4, 1 }), u"s Раздел"_s);
    QCOMPARE(cells.value({ 4, 2 }), u"s Подраздел"_s);
    QCOMPARE(cells.value({ 4, 3 }), u"s №"_s);
    // Expected section and subsection for Позиция 1 to 6 on rows 5 to 10; Позиция 1 has neither.
    const QStringList sections { QString(), u"Секция 1"_s, u"Секция 1"_s, u"Секция 1"_s,
        u"Секция 1"_s, u"Секция 2"_s };
    const QStringList subsections { QString(), QString(), QString(), u"Этаж 1"_s, u"Этаж 1"_s,
        QString() };
    for (int i = 0; i < 6; ++i) {
        QCOMPARE(
            cells.value({ 5 + i, 1 }), sections[i].isEmpty() ? QString() : u"s "_s + sections[i]);
        QCOMPARE(cells.value({ 5 + i, 2 }),
            subsections[i].isEmpty() ? QString() : u"s "_s + subsections[i]);
        QCOMPARE(cells.value({ 5 + i, 3 }), u"n %1.0"_s.arg(i + 1));
    }
    const QString csv = QString::fromUtf8(readFile(u"data/sections.csv"_s));
    // Rows end in CRLF and fields are split by ';'. A subtotal table with its own header follows
    // the totals, with a row for positions out of sections.
    QVERIFY(csv.contains(u"\r\nИтого по разделам\r\nРаздел;Подраздел;"_s));
    QVERIFY(csv.contains(u"\r\n(вне разделов);;"_s));
    QVERIFY(csv.contains(u"\r\nСекция 1;Этаж 1;"_s));

    window()->exportTo(StatementWindow::Format::Pdf, u"data/sections.pdf"_s);
    const QString text
        = runReader(u"pdftotext"_s, { u"-layout"_s, u"data/sections.pdf"_s, u"-"_s }).simplified();
    for (const QString &s :
        { u"Секция 1 "_s, u"Секция 1 / Этаж 1"_s, u"Итого по разделу «Этаж 1»"_s,
            u"Итого по разделу «Секция 1»"_s, u"Итого по разделу «Секция 2»"_s })
        QVERIFY2(text.contains(s), qPrintable(s));
    const int brick = model()->materialColumns().front();
    // Секция 1's subtotal for the first material, formatted with the window's decimal separator,
    // appears after the material's name and a dash.
    const QString floorBricks = model()->subtotals().quantity(1, brick, decimalSeparator()).text;
    QVERIFY2(text.contains(QString::fromUtf16(materials()[brick].name) + u" — "_s + floorBricks),
        qPrintable(text));
}

void TestSectionsWindow::oneSectionExportedWithItsOrder()
{
    openSmallJob();
    StatementModel &m = *model();
    QDir().mkdir(u"data"_s);
    window()->showOrder(true);
    // Exports only section 2, Этаж 1, with the order columns on.
    window()->exportSection(StatementWindow::Format::Csv, u"data/floor.csv"_s, 2);
    const QString csv = QString::fromUtf8(readFile(u"data/floor.csv"_s));
    // The header line names the section and carries the date from kNow.
    QVERIFY(csv.contains(u"Кладомер 2, 13.12.2026, раздел «Этаж 1»"_s));
    QVERIFY(csv.contains(u"Позиция 4"_s) && csv.contains(u"Позиция 5"_s));
    QVERIFY(!csv.contains(u"Позиция 1"_s) && !csv.contains(u"Позиция 6"_s));
    QVERIFY(csv.contains(u"Всего с НДС"_s));
    // Its totals are the section's subtotals.
    for (const MaterialQuantity &q : m.subtotals().of(2, u','))
        QVERIFY2(csv.contains(u";"_s + q.text + u";"_s), qPrintable(q.text));
    // A section without positions has nothing to save: said before any dialog.
    const int roof = m.addSection(u"Кровля"_s);
    window()->sections->scopeBox->setCurrentIndex(window()->sections->scopeBox->findData(roof));
    window()->sectionExportAction->trigger();
    QCOMPARE(m_errors->messages.size(), 1);
    QVERIFY(m_errors->messages[0].contains(u"в части «раздел «Кровля»» нет позиций"_s));
    // The positions of no section alone.
    window()->exportSection(StatementWindow::Format::Csv, u"data/none.csv"_s, 0);
    const QString none = QString::fromUtf8(readFile(u"data/none.csv"_s));
    QVERIFY(none.contains(u"позиции вне разделов"_s) && none.contains(u"Позиция 1"_s));
    QVERIFY(!none.contains(u"Раздел;"_s) && !none.contains(u"Позиция 2"_s));
}

QTEST_MAIN(TestSectionsWindow)
#include "tst_sections_window.moc"
