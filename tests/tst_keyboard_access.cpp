// The window without a mouse, and what a screen reader is told: one calculation per page by keys
// alone, focus after an error box, and an accessible name on every interactive widget.
#include "app/application.h"
#include "app/clock.h"
#include "app/log_view.h"
#include "app/main_window.h"
#include "navigation/section_nodes.h"
#include "navigation/section_tree.h"
#include "pages/foundation_page.h"
#include "pages/masonry_page.h"
#include "pages/painting_page.h"
#include "pages/sowing_page.h"
#include "pages/underlayer_page.h"
#include "test_support.h"
#include "window_fixture.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QButtonGroup>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QMessageBox>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>
#include <QToolTip>

using namespace Qt::StringLiterals;

// Drives the main window with simulated key presses and checks focus, results and accessibility
// data. Each test gets a fresh window from the fixture's startWindow in init and loses it in
// stopWindow in cleanup, so no selection, focus or page state carries from one test to the next.
// The private helpers move the selection in the section tree with Down, move focus with Tab, and
// type into whichever widget holds focus. Most tests therefore read as a key sequence followed by
// checks on labels, button groups or the calculation log. Several tests build every page first,
// because pages are created only when first asked for, and a search would otherwise miss their
// widgets.
class TestKeyboardAccess : public QObject, protected WindowFixture {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void focusStartsInTheTree();
    void tabFromTheTreeEntersThePage_data();
    void tabFromTheTreeEntersThePage();
    void masonryByKeys();
    void foundationByKeys();
    void paintingByKeys();
    void underlayerByKeys();
    void sowingByKeys();
    void focusStaysAfterTheErrorBox();
    void everyInteractiveWidgetHasAName();
    void resultLabelsSpeakTheirTextAndCaption();
    void resultCaptionsStandApartFromValues();
    void toolTipsAreWrapped();
    void volumeLinkShowsFocus();

private:
    QWidget *focus() const { return QApplication::focusWidget(); }
    // Keys always go to the application's current focus widget rather than to a chosen widget, so
    // each press tests real focus movement.
    void key(Qt::Key k) { QTest::keyClick(focus(), k); }
    void type(const char *text) { QTest::keyClicks(focus(), QString::fromLatin1(text)); }
    void downTo(int node);
    void buildEveryPage();
    void tabTo(QWidget *target);
};

void TestKeyboardAccess::init()
{
    startWindow();
}

void TestKeyboardAccess::cleanup()
{
    stopWindow();
}

void TestKeyboardAccess::downTo(int node)
{
    // The tree opens the node that becomes selected, so Down walks the nodes in table order.
    for (int i = 0; i < 40 && m_window->TreeView1->selectedIndex() != node; ++i)
        QTest::keyClick(m_window->TreeView1, Qt::Key_Down);
    // The 40-press cap ends the loop if the node is never reached, so the comparison fails instead
    // of the test hanging.
    QCOMPARE(m_window->TreeView1->selectedIndex(), node);
}

void TestKeyboardAccess::buildEveryPage()
{
    for (int p = 0; p < kPageCount; ++p)
        m_window->page(static_cast<Page>(p));
}

void TestKeyboardAccess::tabTo(QWidget *target)
{
    // Tab is pressed at most 40 times, so a target outside the tab order fails the comparison
    // below instead of looping forever.
    for (int i = 0; i < 40 && focus() != target; ++i)
        key(Qt::Key_Tab);
    QCOMPARE(focus(), target);
}

void TestKeyboardAccess::focusStartsInTheTree()
{
    // A fresh window must give keyboard focus to the tree with no node selected (index -1), the
    // state every downTo call starts from.
    QCOMPARE(focus(), m_window->TreeView1);
    QCOMPARE(m_window->TreeView1->selectedIndex(), -1);
}

void TestKeyboardAccess::tabFromTheTreeEntersThePage_data()
{
    // Each row pairs a tree node with the object name of the page the stack must show once that
    // node is selected.
    QTest::addColumn<int>("node");
    QTest::addColumn<QString>("page");
    QTest::newRow("masonry") << int(kMasonry360Node) << u"TabSheet1"_s;
    QTest::newRow("foundation") << int(kFoundationNode) << u"TabSheet2"_s;
    QTest::newRow("painting") << int(kPaintingNode) << u"TabSheet5"_s;
    QTest::newRow("underlayer") << int(kUnderlayerNode) << u"TabSheet7"_s;
    QTest::newRow("sowing") << int(kSowingNode) << u"TabSheet4"_s;
}

void TestKeyboardAccess::tabFromTheTreeEntersThePage()
{
    // Pages are built when first shown, after the log area; Tab must still go from the tree
    // into the page, not to the log.
    QFETCH(int, node);
    QFETCH(QString, page);
    downTo(node);
    // The page switch is checked before Tab is pressed, so a failure below is about focus order
    // and not about the wrong page.
    QCOMPARE(m_window->PageControl1->currentWidget()->objectName(), page);
    key(Qt::Key_Tab);
    // The message names the widget that took focus, so a failure shows where Tab went instead.
    QVERIFY2(m_window->PageControl1->currentWidget()->isAncestorOf(focus()),
        qPrintable(focus()->objectName()));
}

void TestKeyboardAccess::masonryByKeys()
{
    downTo(kMasonry360Node);
    MasonryPage *page = m_window->page<MasonryPage>();
    key(Qt::Key_Tab);
    QCOMPARE(focus(), page->Edit1);
    // selectAll before typing replaces any default text instead of appending to it.
    page->Edit1->selectAll();
    type("12");
    key(Qt::Key_Tab);
    page->Edit2->selectAll();
    type("3");
    // Return from the edit field runs the calculation; the label must then show the result and be
    // visible, and the log's last line must carry the matching value.
    key(Qt::Key_Return);
    QCOMPARE(page->Label23->text(), u"12,96"_s);
    QVERIFY(page->Label23->isVisible());
    QCOMPARE(m_window->calculationLog().lines().last(), u"Пробки деревянные, м3: 0,01296"_s);
}

void TestKeyboardAccess::foundationByKeys()
{
    downTo(kFoundationNode);
    FoundationPage *page = m_window->page<FoundationPage>();
    tabTo(page->Edit8);
    page->Edit8->selectAll();
    type("2");
    key(Qt::Key_Tab);
    page->Edit9->selectAll();
    // Decimal input uses a comma, as the expected results do.
    type("1,5");
    key(Qt::Key_Tab);
    page->Edit10->selectAll();
    type("0,8");
    // Label36 must take focus by Tab and answer Space like a button.
    tabTo(page->Label36);
    key(Qt::Key_Space);
    // The expected 2,4 equals 2 × 1,5 × 0,8, the three values typed above.
    QCOMPARE(page->Label35->text(), u"2,4"_s);
    key(Qt::Key_Tab); // into the classes, then Space chooses the first
    QCOMPARE(focus(), page->classes->button(0));
    key(Qt::Key_Space);
    QCOMPARE(page->classes->checkedId(), 0);
    // The calculate button must follow the class buttons in the tab order; Space presses it.
    tabTo(page->BitBtn2);
    key(Qt::Key_Space);
    QCOMPARE(page->Label30->text(), u"2,436"_s);
}

void TestKeyboardAccess::paintingByKeys()
{
    downTo(kPaintingNode);
    PaintingPage *page = m_window->page<PaintingPage>();
    tabTo(page->Edit13);
    page->Edit13->selectAll();
    type("4");
    key(Qt::Key_Tab);
    page->Edit14->selectAll();
    type("5");
    // Focus enters the coats group at its first button; Down moves the check to the next button,
    // id 1, as arrow keys do inside a radio group.
    tabTo(page->coats->button(0));
    key(Qt::Key_Down); // two coats
    QCOMPARE(page->coats->checkedId(), 1);
    tabTo(page->Edit14);
    // This row presses the keypad Enter key where the other pages use Return, so both keys must
    // run a calculation from an edit field.
    key(Qt::Key_Enter);
    QCOMPARE(page->Label71->text(), u"5,02"_s);
}

void TestKeyboardAccess::underlayerByKeys()
{
    downTo(kUnderlayerNode);
    UnderlayerPage *page = m_window->page<UnderlayerPage>();
    key(Qt::Key_Tab);
    QCOMPARE(focus(), page->Button1); // the page's order starts at Calculate
    key(Qt::Key_Tab);
    // Only the widget type is checked, since which radio button takes focus first is left open.
    QVERIFY(qobject_cast<QRadioButton *>(focus()));
    key(Qt::Key_Space);
    key(Qt::Key_Down);
    // Space checks the focused button and Down moves the check one button on, so the chosen kind
    // becomes 1.
    QCOMPARE(page->chosenKind(), 1);
    key(Qt::Key_Tab);
    QCOMPARE(focus(), page->Edit15);
    page->Edit15->selectAll();
    type("10");
    key(Qt::Key_Return);
    QCOMPARE(page->findChild<QLabel *>(u"Label91"_s)->text(), u"12,3"_s);
}

void TestKeyboardAccess::sowingByKeys()
{
    downTo(kSowingNode);
    SowingPage *page = m_window->page<SowingPage>();
    tabTo(page->Edit11);
    page->Edit11->selectAll();
    type("10");
    key(Qt::Key_Tab);
    page->Edit12->selectAll();
    type("10");
    key(Qt::Key_Tab);
    // Tab from Edit12 reaches the works group; Space checks its first button, id 0.
    key(Qt::Key_Space);
    QCOMPARE(page->works->checkedId(), 0);
    tabTo(page->Edit12);
    key(Qt::Key_Return);
    QCOMPARE(page->Label56->text(), u"2"_s);
}

void TestKeyboardAccess::focusStaysAfterTheErrorBox()
{
    // The real error box, closed by Enter as a user would.
    ErrorSink recorder = setErrorSink(showErrorBox);
    downTo(kMasonry240Node);
    MasonryPage *page = m_window->page<MasonryPage>();
    key(Qt::Key_Tab);
    // An empty field is not a valid number, so Return below raises the error box.
    page->Edit1->clear();
    // The box is modal, so the Return press below blocks inside its event loop; this zero-delay
    // timer runs in that loop, checks the box and presses Return on it, which lets the press
    // return.
    QTimer::singleShot(0, this, [] {
        QWidget *box = QApplication::activeModalWidget();
        QVERIFY(box);
        QCOMPARE(static_cast<QMessageBox *>(box)->text(), invalidNumber(QString()));
        QCOMPARE(box->windowTitle(), u"Kladomer"_s);
        QTest::keyClick(box, Qt::Key_Return);
    });
    key(Qt::Key_Return);
    setErrorSink(std::move(recorder));
    // The window keeps the field as its focus widget and gives it the focus when it is active
    // again (a window manager reactivates it; the offscreen platform needs asking).
    QCOMPARE(m_window->focusWidget(), page->Edit1);
    m_window->activateWindow();
    QTRY_COMPARE(focus(), page->Edit1);
}

void TestKeyboardAccess::everyInteractiveWidgetHasAName()
{
    buildEveryPage();
    QStringList unnamed;
    for (QWidget *w : m_window->findChildren<QWidget *>()) {
        // A widget counts as interactive if it is a button, text field, item view or group box
        // holding radio buttons, or if it can take focus at all.
        const bool interactive = qobject_cast<QAbstractButton *>(w) || qobject_cast<QLineEdit *>(w)
            || qobject_cast<QTextEdit *>(w) || qobject_cast<QAbstractItemView *>(w)
            || (qobject_cast<QGroupBox *>(w) && w->findChild<QRadioButton *>())
            || w->focusPolicy() != Qt::NoFocus;
        // Qt's own helpers and widgets hidden for good (the tree's header) are left out.
        if (!interactive || w->objectName().startsWith(u"qt_"_s) || qobject_cast<QHeaderView *>(w))
            continue;
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(w);
        // Whatever the accessibility layer reports as the name counts; a name of only spaces is
        // treated as missing.
        if (!a || a->text(QAccessible::Name).trimmed().isEmpty())
            unnamed << QString::fromLatin1(w->metaObject()->className()) + u' ' + w->objectName();
    }
    // On failure every unnamed widget is listed at once, by class and object name.
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(u", "_s)));
}

void TestKeyboardAccess::resultLabelsSpeakTheirTextAndCaption()
{
    // Every result field of every page, by its designer name.
    const char *results[] = { "Label23", "Label17", "Label18", "Label19", "Label35", "Label30",
        "Label37", "Label38", "Label39", "Label40", "Label41", "Label104", "Label69", "Label70",
        "Label71", "Label72", "Label73", "Label74", "Label54", "Label55", "Label56", "Label57",
        "Label58", "Label59", "Label45", "Label47", "Label90", "Label91", "Label92", "Label93",
        "Label94", "Label95", "Label96", "Label97", "Label98", "Label99", "Label100", "Label102",
        "Label76" };
    buildEveryPage();
    downTo(kMasonry360Node);
    key(Qt::Key_Tab);
    // Building every page makes all listed labels exist; Return on the masonry page fills at least
    // Label23, so one visible label has a value.
    key(Qt::Key_Return);
    for (const char *name : results) {
        auto *label = m_window->findChild<QLabel *>(QLatin1String(name));
        QVERIFY2(label, name);
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(label);
        // Every result must carry a description, its caption, whether shown or not.
        QVERIFY2(!a->text(QAccessible::Description).isEmpty(), name);
        // The name is compared only for visible labels, since hidden ones may hold no value yet.
        if (label->isVisible())
            QCOMPARE(a->text(QAccessible::Name), label->text());
    }
}

void TestKeyboardAccess::resultCaptionsStandApartFromValues()
{
    buildEveryPage();
    int checked = 0;
    for (int p = 0; p < kPageCount; ++p) {
        if (static_cast<Page>(p) == Page::Section || static_cast<Page>(p) == Page::Underlayer)
            continue; // their labels stand at fixed points of their own
        QWidget *page = m_window->page(static_cast<Page>(p));
        m_window->PageControl1->setCurrentWidget(page);
        const QList<QLabel *> labels = page->findChildren<QLabel *>();
        for (QLabel *value : labels) {
            // Labels with a description are results; showing them puts hidden ones into the layout
            // before positions are read.
            if (!value->accessibleDescription().isEmpty())
                value->show();
        }
        // Pending layout and show events run here, so x() positions are final.
        QApplication::processEvents();
        for (QLabel *value : labels) {
            const QString caption = value->accessibleDescription();
            if (caption.isEmpty())
                continue;
            for (QLabel *c : labels) {
                // A caption is a label whose text equals the value's description and that shares
                // its parent, so both x() values are in the same coordinates.
                if (c->text() != caption || c->parentWidget() != value->parentWidget())
                    continue;
                const int textEnd = c->x() + c->fontMetrics().horizontalAdvance(c->text());
                // The caption's text ends at its x plus its width in its own font; the value must
                // start at least 12 pixels later. A caption at x 10 with text 80 pixels wide ends
                // at 90, so its value must begin at 102 or more.
                QVERIFY2(value->x() - textEnd >= 12, qPrintable(caption));
                ++checked;
            }
        }
    }
    // At least 18 caption–value pairs must have been measured, so the test cannot pass by finding
    // none.
    QVERIFY(checked >= 18);
}

void TestKeyboardAccess::toolTipsAreWrapped()
{
    buildEveryPage();
    const QFontMetrics fm(QToolTip::font());
    for (QWidget *w : m_window->findChildren<QWidget *>()) {
        // Each line of every tooltip, measured in the tooltip font, must fit in 400 pixels, so
        // long tips need their own line breaks; an empty tooltip splits into one empty line and
        // passes.
        for (const QString &line : w->toolTip().split(u'\n'))
            QVERIFY2(fm.horizontalAdvance(line) <= 400, qPrintable(line));
    }
}

void TestKeyboardAccess::volumeLinkShowsFocus()
{
    QLabel *link = m_window->page<FoundationPage>()->Label36;
    downTo(kFoundationNode);
    // The unfocused image is the reference; once Tab has moved focus onto the label, its image
    // must differ, so focus is drawn visibly.
    const QImage plain = link->grab().toImage();
    tabTo(link);
    QVERIFY(link->grab().toImage() != plain);
}

QTEST_MAIN(TestKeyboardAccess)
#include "tst_keyboard_access.moc"
