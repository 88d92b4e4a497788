// A position of the statement reopened and changed in the real window: its inputs in a dialog
// with the texts as typed, OK computing them again through the calculator (one undo step, one
// log line, name and count kept), a refused edit changing nothing, and a copy of a position.
#include "app/main_window.h"
#include "calc/calculator.h"
#include "statement_job.h"
#include "statement_windows/position_dialog.h"
#include "statement_windows/statement_model.h"
#include "statement_windows/statement_window.h"
#include "test_support.h"
#include "window_fixture.h"

#include <QAccessible>
#include <QApplication>
#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QUndoStack>

#include <bit>

using namespace Qt::StringLiterals;

namespace {
QStringList totalsOf(const StatementModel &model)
{
    QStringList texts;
    for (const MaterialQuantity &q : model.statement().totals(u','))
        texts << QString::number(q.material) + u'=' + q.text;
    return texts;
}
} // namespace

class TestStatementEdit : public QObject, protected WindowFixture {
    Q_OBJECT
private slots:
    void init();
    void cleanup() { stopWindow(); }

    void editInputs_data();
    void editInputs();
    void refusedEditChangesNothing_data();
    void refusedEditChangesNothing();
    void cancelChangesNothing();
    void openedByMouseMenuAndButton();
    void dialogSpeaksItsFields();
    void duplicateBelowItself();

private:
    StatementModel *model() { return m_window->statement(); }
    // Makes the row current and presses Enter on it: the dialog it opens.
    PositionInputsDialog *openWithEnter(int row);
    void typeAndOk(PositionInputsDialog *dialog, const QStringList &texts, int choice);

    StatementWindow *m_statementWindow = nullptr;
};

// The window is started fresh for each test and filled here, so every test begins from the same
// job regardless of the order of the tests.
void TestStatementEdit::init()
{
    startWindow();
    // The job of every calculator, with names and counts of its own.
    const Statement job = statementJob();
    // Inserting each position at its own index keeps the job's order in the rows.
    for (int i = 0; i < job.size(); ++i)
        model()->insertPositions(i, { job.at(i) });
    // Clearing the stack makes the filling invisible to undo, so the tests can expect a count of 0
    // or 1 from their own edits.
    model()->undoStack()->clear();
    m_window->StatementClick();
    m_statementWindow = m_window->statementWindow();
    // Key and mouse events go to the active window, so the test waits for the statement window to
    // become active.
    QTRY_COMPARE(QApplication::activeWindow(), m_statementWindow);
}

// Makes the row's Work cell current with the view focused, so the Return key reaches the view;
// whatever Enter opens is looked up among the statement window's children.
PositionInputsDialog *TestStatementEdit::openWithEnter(int row)
{
    QTableView *view = m_statementWindow->positionsView;
    view->setFocus();
    view->setCurrentIndex(model()->index(row, StatementModel::Work));
    QTest::keyClick(view, Qt::Key_Return);
    // findChild gives null when Enter opened no dialog; the null is passed on and the caller's
    // QVERIFY stops the test.
    auto *dialog = m_statementWindow->findChild<PositionInputsDialog *>();
    // A dialog the test goes on with is on screen (the caller checks it is there at all).
    if (dialog && !QTest::qWaitFor([dialog] { return dialog->isVisible(); }))
        return nullptr;
    return dialog;
}

void TestStatementEdit::typeAndOk(
    PositionInputsDialog *dialog, const QStringList &texts, int choice)
{
    // A negative choice, or the one already checked, clicks no radio, so the dialog's own choice
    // and the field it writes stay as they are.
    if (choice >= 0 && choice != dialog->choices->checkedId())
        clickRadio(dialog->choices->button(choice));
    // Only as many fields as there are texts are visited; fields after the last text keep their
    // contents, and read-only fields are skipped because the choice fills them.
    for (qsizetype i = 0; i < texts.size(); ++i) {
        QLineEdit *field = dialog->fields.at(static_cast<std::size_t>(i));
        if (!field->isReadOnly() && field->text() != texts[i])
            typeInto(field, texts[i]);
    }
    // OK is clicked with the mouse, the way a user accepts; the tests then check what the dialog
    // did rather than calling accept().
    QTest::mouseClick(dialog->buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
}

void TestStatementEdit::editInputs_data()
{
    // A row of the job (see statement_job.h), the texts and choice typed into its dialog, and
    // the work the position names afterwards.
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<int>("choice");
    QTest::addColumn<QString>("work");
    // In the masonry rows the last text is the thickness that goes with the choice: 0,36 with
    // choice 1 and 0,48 with choice 2. typeAndOk skips that read-only field, so the choice alone
    // must set it.
    QTest::newRow("masonry: 12 m instead of 10")
        << 1 << QStringList { u"12"_s, u"3"_s, u"2"_s, u"1,5"_s, u"1"_s, u"2,1"_s, u"0,36"_s } << 1
        << u"Кирпичная кладка 1,5 кирпича (360 мм.)"_s;
    QTest::newRow("masonry: two bricks thick")
        << 0 << QStringList { u"10"_s, u"3"_s, u"2"_s, u"1,5"_s, u"1"_s, u"2,1"_s, u"0,48"_s } << 2
        << u"Кирпичная кладка 2,0 кирпича  (480 мм.)"_s;
    QTest::newRow("foundation: higher, up to 5 m3")
        << 2 << QStringList { u"2"_s, u"1,5"_s, u"1,5"_s } << 1
        << u"Фундаменты под здания и сооружения"_s;
    QTest::newRow("painting: two coats")
        << 3 << QStringList { u"4"_s, u"5"_s } << 1 << u"Окраска поверхности (сурик)"_s;
    QTest::newRow("underlayer: sand, 3,5 m3")
        << 4 << QStringList { u"3,5"_s } << 0 << u"Устройство подстилающих слоев"_s;
    QTest::newRow("sowing: by hand on a wider site")
        << 5 << QStringList { u"10"_s, u"25"_s } << 0 << u"Посев многолетних трав"_s;
}

void TestStatementEdit::editInputs()
{
    QFETCH(int, row);
    QFETCH(QStringList, texts);
    QFETCH(int, choice);
    QFETCH(QString, work);
    // The position, totals and log are copied before the dialog opens, so undo can later be
    // checked against exactly these values.
    const StatementPosition before = model()->statement().at(row);
    const QStringList totalsBefore = totalsOf(*model());
    const QStringList logBefore = m_window->calculationLog().lines();

    PositionInputsDialog *dialog = openWithEnter(row);
    QVERIFY(dialog);
    // The texts as they were typed and the choice made.
    for (std::size_t i = 0; i < dialog->fields.size(); ++i)
        QCOMPARE(dialog->fields[i]->text(), before.calculation.request.texts.at(qsizetype(i)));
    QCOMPARE(dialog->choices->checkedId(), before.calculation.request.choice);
    typeAndOk(dialog, texts, choice);
    // QTRY waits until the dialog is no longer a child of the statement window; a dialog that was
    // only hidden would still be found here.
    QTRY_VERIFY(!m_statementWindow->findChild<PositionInputsDialog *>());
    QTRY_COMPARE(QApplication::activeWindow(), m_statementWindow);

    // The new numbers are the core's for the new inputs; the name and the count stay.
    const Calculator &calculator = *before.calculation.calculator;
    // The expected position comes from calling the same calculator on the typed texts with a comma
    // separator, so the test hard-codes no result numbers; the name and count are copied from
    // before.
    const StatementPosition expected { calculator({ texts, choice, u',' }), before.name,
        before.count };
    const StatementPosition after = model()->statement().at(row);
    QCOMPARE(snapshot(after), snapshot(expected));
    QCOMPARE(after.calculation.work, work);
    QCOMPARE(model()->data(model()->index(row, StatementModel::Work)).toString(), work);
    // Only the lines added since the edit are compared: exactly one line, naming the new work.
    QCOMPARE(m_window->calculationLog().lines().mid(logBefore.size()),
        QStringList { u"Изменено в ведомости: "_s + work });
    // The stack was cleared in init, so a count of 1 means the whole edit is a single undo step.
    QCOMPARE(model()->undoStack()->count(), 1);
    const QStringList totalsAfter = totalsOf(*model());
    QVERIFY(totalsAfter != totalsBefore);

    // Ctrl+Z brings the old inputs and numbers back, Ctrl+Y the new ones.
    QTableView *view = m_statementWindow->positionsView;
    // The undo and redo keys go to the table view, and the current row and focus must survive
    // both, as the last two checks require.
    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(snapshot(model()->statement().at(row)), snapshot(before));
    QCOMPARE(totalsOf(*model()), totalsBefore);
    QTest::keyClick(view, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(snapshot(model()->statement().at(row)), snapshot(expected));
    QCOMPARE(totalsOf(*model()), totalsAfter);
    QCOMPARE(view->currentIndex().row(), row);
    QVERIFY(view->hasFocus());
}

void TestStatementEdit::refusedEditChangesNothing_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<int>("choice");
    QTest::addColumn<QString>("message");
    QTest::newRow("masonry: a word for the length")
        << 0 << QStringList { u"десять"_s } << -1
        << u"'десять' is not a valid floating point value."_s;
    // Here the volume is 2 × 1,5 × 8 = 24 m3, which the message reports as not fitting the
    // foundation's chosen kind of work.
    QTest::newRow("foundation: 24 m3 is not up to 3")
        << 2 << QStringList { u"2"_s, u"1,5"_s, u"8"_s } << -1
        << u"Объем фундамента 24 м3 не соответствует выбранному виду работ."_s;
    QTest::newRow("painting: an overflow")
        << 3 << QStringList { u"1E200"_s, u"1E200"_s } << -1 << u"Floating point overflow."_s;
    // The null second text makes typeAndOk empty the width field, and the message quotes the empty
    // text as ''.
    QTest::newRow("sowing: an emptied width") << 5 << QStringList { u"10"_s, QString() } << -1
                                              << u"'' is not a valid floating point value."_s;
}

void TestStatementEdit::refusedEditChangesNothing()
{
    QFETCH(int, row);
    QFETCH(QStringList, texts);
    QFETCH(int, choice);
    QFETCH(QString, message);
    const QStringList before = snapshot(model()->statement().at(row));
    const QStringList logBefore = m_window->calculationLog().lines();
    PositionInputsDialog *dialog = openWithEnter(row);
    QVERIFY(dialog);
    typeAndOk(dialog, texts, choice);
    // The program's error box; the dialog stays open with the texts to correct.
    QCOMPARE(m_errors->messages, QStringList { message });
    // A refused edit leaves the dialog open with the typed text, and the position, undo stack and
    // log exactly as they were.
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->fields.front()->text(), texts.front());
    QCOMPARE(snapshot(model()->statement().at(row)), before);
    QCOMPARE(model()->undoStack()->count(), 0);
    QCOMPARE(m_window->calculationLog().lines(), logBefore);
}

void TestStatementEdit::cancelChangesNothing()
{
    const QStringList before = snapshot(model()->statement().at(1));
    PositionInputsDialog *dialog = openWithEnter(1);
    QVERIFY(dialog);
    typeInto(dialog->fields.front(), u"99"_s);
    // Escape rejects the dialog, so the 99 typed into the first field is dropped without an undo
    // step.
    QTest::keyClick(dialog, Qt::Key_Escape);
    QTRY_VERIFY(!m_statementWindow->findChild<PositionInputsDialog *>());
    QCOMPARE(snapshot(model()->statement().at(1)), before);
    QCOMPARE(model()->undoStack()->count(), 0);
}

void TestStatementEdit::openedByMouseMenuAndButton()
{
    QTableView *view = m_statementWindow->positionsView;
    const auto cellCenter = [view](int row, int column) {
        return view->visualRect(view->model()->index(row, column)).center();
    };
    const auto closeDialog = [this] {
        auto *dialog = m_statementWindow->findChild<PositionInputsDialog *>();
        QVERIFY(dialog);
        dialog->reject();
        QTRY_VERIFY(!m_statementWindow->findChild<PositionInputsDialog *>());
    };
    // A double-click on the work opens the inputs; on the name it edits the name in place.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cellCenter(3, StatementModel::Work));
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cellCenter(3, StatementModel::Work));
    closeDialog();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cellCenter(3, StatementModel::Name));
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cellCenter(3, StatementModel::Name));
    QVERIFY(!m_statementWindow->findChild<PositionInputsDialog *>());
    // The name editor may be an index widget or simply the focused line edit, so either is
    // accepted.
    QVERIFY(view->indexWidget(model()->index(3, StatementModel::Name))
        || qobject_cast<QLineEdit *>(QApplication::focusWidget()));
    // Enter commits the name and opens nothing.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(!m_statementWindow->findChild<PositionInputsDialog *>());
    // The context menu and the button.
    view->setCurrentIndex(model()->index(2, StatementModel::Inputs));
    // A zero timer is queued before the menu is requested, so it runs once the menu is the active
    // popup, reads its items and closes it.
    QTimer::singleShot(0, this, [] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QStringList items;
        for (QAction *a : menu->actions())
            items << a->text();
        QVERIFY(items.contains(u"&Изменить исходные данные…"_s));
        QVERIFY(items.contains(u"&Копировать позицию"_s));
        menu->close();
    });
    emit view->customContextMenuRequested(cellCenter(2, StatementModel::Inputs));
    // The edit button acts on the current row 2, the foundation, which the three fields of the
    // dialog bear out.
    QTest::mouseClick(m_statementWindow->editButton, Qt::LeftButton);
    auto *dialog = m_statementWindow->findChild<PositionInputsDialog *>();
    QVERIFY(dialog);
    QCOMPARE(dialog->fields.size(), 3u); // the foundation's
    closeDialog();
}

void TestStatementEdit::dialogSpeaksItsFields()
{
    PositionInputsDialog *dialog = openWithEnter(0);
    QVERIFY(dialog);
    const Calculator &masonry = *model()->statement().at(0).calculation.calculator;
    for (std::size_t i = 0; i < dialog->fields.size(); ++i) {
        QAccessibleInterface *field = QAccessible::queryAccessibleInterface(dialog->fields[i]);
        // The accessible name of each field is the calculator's caption at the same index, so the
        // dialog's fields follow the calculator's field list in order.
        QCOMPARE(field->text(QAccessible::Name), QString::fromUtf16(masonry.fields[i].caption));
        QCOMPARE(field->text(QAccessible::Value), dialog->fields[i]->text());
    }
    // The first field has the focus with its text selected, ready to be typed over.
    QTRY_COMPARE(QApplication::focusWidget(), dialog->fields.front());
    // The 10 is the first text stored in row 0; selecting it lets the first keystroke replace it.
    QCOMPARE(dialog->fields.front()->selectedText(), u"10"_s);
    // The thickness is chosen in the list and written by it, as on the page.
    QVERIFY(dialog->fields.back()->isReadOnly());
    clickRadio(dialog->choices->button(3));
    // Choosing button 3 writes 0,6 into the read-only thickness field.
    QCOMPARE(dialog->fields.back()->text(), u"0,6"_s);
    dialog->reject();
}

void TestStatementEdit::duplicateBelowItself()
{
    QTableView *view = m_statementWindow->positionsView;
    view->setFocus();
    view->setCurrentIndex(model()->index(2, StatementModel::Name));
    const QStringList totalsBefore = totalsOf(*model());
    // Ctrl+D copies the current row 2 into row 3, so the six job rows become seven and the copy is
    // numbered 4.
    QTest::keyClick(view, Qt::Key_D, Qt::ControlModifier);
    QCOMPARE(model()->rowCount(), 7);
    QCOMPARE(snapshot(model()->statement().at(3)), snapshot(model()->statement().at(2)));
    QCOMPARE(model()->data(model()->index(4, StatementModel::Work)).toString(),
        model()->statement().at(4).calculation.work); // the rows below moved down
    QCOMPARE(model()->data(model()->index(3, StatementModel::Number)).toString(), u"4"_s);
    QCOMPARE(view->currentIndex().row(), 3);
    // The copy adds its materials, so the totals change, and one Ctrl+Z takes the copy away again
    // and restores them.
    QVERIFY(totalsOf(*model()) != totalsBefore);
    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(model()->rowCount(), 6);
    QCOMPARE(totalsOf(*model()), totalsBefore);
}

QTEST_MAIN(TestStatementEdit)
#include "tst_statement_edit.moc"
