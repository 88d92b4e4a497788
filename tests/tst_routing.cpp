// The routing table: page and side effect of every node, for a selection change and a click.
#include "navigation/routing.h"
#include "navigation/section_nodes.h"
#include "node_cases.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {
// Records what a route does, in order, as short texts.
class RecordingTarget : public RoutingTarget {
public:
    // Each override appends one text per call, in call order, so comparing this list checks both
    // which target calls a route makes and the order it makes them in.
    QStringList steps;
    void showPage(Page page) override { steps << u"page %1"_s.arg(int(page)); }
    void setSectionName(const QString &name) override { steps << u"section "_s + name; }
    void setThickness(const QString &text) override { steps << u"thickness "_s + text; }
    void setAboutNoteVisible(bool visible) override
    {
        steps << (visible ? u"show note"_s : u"hide note"_s);
    }
};

// Builds the same text that showPage records, so expected lists can name a page by its enum value
// rather than by its number.
QString page(Page p)
{
    return u"page %1"_s.arg(int(p));
}
} // namespace

class TestRouting : public QObject {
    Q_OBJECT
private slots:
    void routes_data();
    void routes();
    void knownRoutes_data();
    void knownRoutes();
    void workNodesOpenTheirCalculators();
    void thicknessFollowsSeparator();
    void nodeTexts();
};

void TestRouting::routes_data()
{
    QTest::addColumn<int>("node");
    QTest::addColumn<QStringList>("onChange");
    QTest::addColumn<QStringList>("onClick");
    // Expected steps come from nodeCase for every node: the page if it changes, then the section
    // name if it is not empty, then the thickness if it is not empty. Only the final note step
    // differs between the two causes.
    for (int node = 0; node < kNodeCount; ++node) {
        const NodeCase c = nodeCase(node);
        QStringList steps;
        if (c.changesPage)
            steps << page(c.page);
        if (!c.sectionName.isEmpty())
            steps << u"section "_s + c.sectionName;
        if (!c.thickness.isEmpty())
            steps << u"thickness "_s + c.thickness;
        // A negative value means no note call at all, zero means hide and any other value means
        // show. For example, noteOnChange -1 with noteOnClick 1 gives change steps with no note,
        // and click steps ending in "show note".
        const auto note = [](int n) {
            return n < 0 ? QStringList() : QStringList { n ? u"show note"_s : u"hide note"_s };
        };
        QTest::addRow("%s", qPrintable(nodeText(node)))
            << node << steps + note(c.noteOnChange) << steps + note(c.noteOnClick);
    }
}

void TestRouting::routes()
{
    QFETCH(int, node);
    QFETCH(QStringList, onChange);
    QFETCH(QStringList, onClick);
    RecordingTarget change;
    // Both causes get ',' as the separator, which matches the decimal comma in the thickness texts
    // that nodeCase supplies.
    routeNode(node, RouteCause::SelectionChange, u',', change);
    QCOMPARE(change.steps, onChange);
    RecordingTarget click;
    routeNode(node, RouteCause::Click, u',', click);
    QCOMPARE(click.steps, onClick);
}

void TestRouting::knownRoutes_data()
{
    // What the tree is known to do, node by node, as its users rely on it.
    QTest::addColumn<int>("node");
    QTest::addColumn<QStringList>("onClick");
    // These expectations are literal rather than derived from nodeCase, so they cross-check that
    // table as well as routeNode.
    QTest::newRow("home") << int(kHomeNode) << QStringList { page(Page::Home), u"hide note"_s };
    QTest::newRow("masonry 240") << int(kMasonry240Node)
                                 << QStringList { page(Page::Masonry), u"thickness 0,24"_s };
    QTest::newRow("masonry 360") << int(kMasonry360Node)
                                 << QStringList { page(Page::Masonry), u"thickness 0,36"_s };
    QTest::newRow("masonry 480") << int(kMasonry480Node)
                                 << QStringList { page(Page::Masonry), u"thickness 0,48"_s };
    // The expected 600 text is "0,6", so a trailing zero is dropped, while 480 keeps both digits
    // as "0,48".
    QTest::newRow("masonry 600") << int(kMasonry600Node)
                                 << QStringList { page(Page::Masonry), u"thickness 0,6"_s };
    QTest::newRow("floors") << int(kFloorsNode)
                            << QStringList { page(Page::Section), u"section Полы"_s };
    // An empty list means a click on this node makes no call on the target at all.
    QTest::newRow("fire protection") << int(kFireProtectionNode) << QStringList();
    QTest::newRow("foundation") << int(kFoundationNode)
                                << QStringList { page(Page::Foundation), u"show note"_s };
    QTest::newRow("underlayer") << int(kUnderlayerNode)
                                << QStringList { page(Page::Underlayer), u"show note"_s };
    // Goes to the same page as home but shows the note, where home hides it.
    QTest::newRow("about") << int(kAboutNode) << QStringList { page(Page::Home), u"show note"_s };
}

void TestRouting::knownRoutes()
{
    QFETCH(int, node);
    QFETCH(QStringList, onClick);
    RecordingTarget click;
    routeNode(node, RouteCause::Click, u',', click);
    QCOMPARE(click.steps, onClick);
}

void TestRouting::workNodesOpenTheirCalculators()
{
    // Every calculator has a node, its page is that node's page, and a masonry node's choice is
    // its thickness.
    for (const Calculator *c : calculators())
        QVERIFY2(calculatorPage(*c) != Page::Count, c->id);
    QCOMPARE(calculatorPage(kMasonryCalculator), Page::Masonry);
    QCOMPARE(nodeChoice(kMasonry480Node, kMasonryCalculator), 2);
    // -1 is the answer for any node that is not a choice of this calculator, including nodes of
    // other pages and the index -1 itself.
    QCOMPARE(nodeChoice(kFireProtectionNode, kMasonryCalculator), -1);
    QCOMPARE(nodeChoice(kFoundationNode, kMasonryCalculator), -1);
    QCOMPARE(nodeChoice(-1, kMasonryCalculator), -1);
    QCOMPARE(nodeText(kUnderlayerNode), u"Устройство подстилающих слоев"_s);
}

void TestRouting::thicknessFollowsSeparator()
{
    RecordingTarget target;
    // The same node with '.' gives 0.48 instead of 0,48, so the separator changes only the decimal
    // sign; last() checks only the final step.
    routeNode(kMasonry480Node, RouteCause::Click, u'.', target);
    QCOMPARE(target.steps.last(), u"thickness 0.48"_s);
}

void TestRouting::nodeTexts()
{
    // The comparison is exact, so the double space before the parenthesis must be kept.
    QCOMPARE(nodeText(kMasonry480Node), u"Кирпичная кладка 2,0 кирпича  (480 мм.)"_s);
    QCOMPARE(nodeText(kMasonry600Node), u"Кирпичная кладка 2,5 кирпича  (600 мм.)"_s);
    QCOMPARE(nodeText(kAboutNode), u"О программе"_s);
}

// Runs without a GUI application. The moc include is needed because a Q_OBJECT class is declared
// in this .cpp file.
QTEST_GUILESS_MAIN(TestRouting)
#include "tst_routing.moc"
