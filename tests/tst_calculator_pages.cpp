// Every case of the calculator table run twice: through the core, from the request alone, and
// through the calculator's page in the real window, typed and clicked as a user does. Both must
// give the same record, the same texts in the same rows, the same log lines, or the same error
// with nothing changed.
#include "app/main_window.h"
#include "calc/calculator.h"
#include "calc/underlayer.h"
#include "navigation/routing.h"
#include "navigation/section_tree.h"
#include "pages/page_kit.h"
#include "test_support.h"
#include "window_fixture.h"

#include "calculator_cases.h"

#include <QAccessible>
#include <QButtonGroup>
#include <QLabel>
#include <QStackedWidget>

#include <bit>

using namespace Qt::StringLiterals;

namespace {
// The node of the calculator that stands for the choice, else its first node; -1 when it has none.
int nodeOf(const Calculator &calculator, int choice)
{
    int first = -1;
    for (int i = 0; i < kNodeCount; ++i) {
        const SectionNode &n = kSectionNodes[i];
        if (n.calculator != &calculator)
            continue;
        if (n.choice >= 0 && n.choice == choice)
            return i;
        if (first < 0)
            first = i;
    }
    return first;
}

// "row=text" of every result field on show, rows from 1.
QStringList shownRows(const CalculatorPage &page)
{
    QStringList rows;
    for (std::size_t i = 0; i < page.resultRows().size(); ++i) {
        const QLabel *value = page.resultRows()[i].value;
        if (value->isVisible())
            rows << u"%1=%2"_s.arg(i + 1).arg(value->text());
    }
    return rows;
}

// The page's field a user finds by the calculator's caption: the field the caption labels (the
// underlayer's caption leaves its unit to a label of its own).
QLineEdit *fieldCaptioned(const CalculatorPage &page, const QString &caption)
{
    for (QLineEdit *field : page.findChildren<QLineEdit *>()) {
        const QString name = field->accessibleName();
        if (!name.isEmpty() && (caption == name || caption.startsWith(name + u',')))
            return field;
    }
    return nullptr;
}

void compareRecords(const Calculation &page, const Calculation &core)
{
    QCOMPARE(page.calculator, core.calculator);
    QVERIFY(page.request == core.request);
    QCOMPARE(page.work, core.work);
    QCOMPARE(page.summary, core.summary);
    QCOMPARE(page.heading, core.heading);
    QCOMPARE(page.inputs.size(), core.inputs.size());
    for (qsizetype i = 0; i < core.inputs.size(); ++i) {
        QCOMPARE(page.inputs[i].caption, core.inputs[i].caption);
        QCOMPARE(page.inputs[i].text, core.inputs[i].text);
    }
    QCOMPARE(page.results.size(), core.results.size());
    for (qsizetype i = 0; i < core.results.size(); ++i) {
        const CalculationResult &p = page.results[i];
        const CalculationResult &c = core.results[i];
        QCOMPARE(p.row, c.row);
        QCOMPARE(p.caption, c.caption);
        QCOMPARE(p.kind, c.kind);
        QCOMPARE(p.material, c.material);
        QCOMPARE(p.unit, c.unit);
        QCOMPARE(std::bit_cast<quint64>(p.value), std::bit_cast<quint64>(c.value));
        QCOMPARE(p.precision, c.precision);
        QCOMPARE(p.text, c.text);
        QCOMPARE(p.logged, c.logged);
    }
}
} // namespace

class TestCalculatorPages : public QObject, protected WindowFixture {
    Q_OBJECT
private slots:
    void init() { startWindow(); }
    void cleanup() { stopWindow(); }

    void pageAndCoreAgree_data();
    void pageAndCoreAgree();
};

void TestCalculatorPages::pageAndCoreAgree_data()
{
    addCalculatorCases();
}

void TestCalculatorPages::pageAndCoreAgree()
{
    QFETCH(QString, calculator);
    QFETCH(int, choice);
    QFETCH(QStringList, inputs);
    const Calculator *c = findCalculator(calculator);
    QVERIFY(c);

    // The core, from the request alone.
    std::optional<Calculation> core;
    QString coreError;
    try {
        core = (*c)({ inputs, choice, u',' });
    } catch (const AppError &e) {
        coreError = withFullStop(e.message());
    }

    // The page: its node chosen in the tree, the texts typed, the choice clicked, Calculate.
    const int node = nodeOf(*c, choice);
    QVERIFY(node >= 0);
    m_window->TreeView1->selectIndex(node);
    auto *page = qobject_cast<CalculatorPage *>(m_window->PageControl1->currentWidget());
    QVERIFY(page);
    QCOMPARE(&page->calculator(), c);
    QButtonGroup *list = page->choiceButtons();
    if (!list && choice < 0) {
        // The tree chooses: a node that opens no page keeps this one on show with no choice.
        for (int i = 0; i < kNodeCount; ++i) {
            if (!kSectionNodes[i].changesPage)
                m_window->TreeView1->selectIndex(i);
        }
        QCOMPARE(m_window->PageControl1->currentWidget(), page);
    }
    if (list && choice < 0 && list->checkedId() >= 0)
        QSKIP("the page always has a choice made");
    for (qsizetype i = 0; i < inputs.size(); ++i) {
        const QString caption = QString::fromUtf16(c->fields[static_cast<std::size_t>(i)].caption);
        QLineEdit *field = fieldCaptioned(*page, caption);
        QVERIFY2(field, qPrintable(caption));
        if (field->isReadOnly())
            field->setText(inputs[i]); // as the tree routing writes it
        else
            typeInto(field, inputs[i]);
    }
    if (list && choice >= 0)
        clickRadio(list->button(choice));
    const QStringList shownBefore = shownRows(*page);
    const QStringList logBefore = m_window->calculationLog().lines();
    m_errors->messages.clear();
    QTest::mouseClick(page->calculateButton(), Qt::LeftButton);
    const QStringList logged = m_window->calculationLog().lines().mid(logBefore.size());

    if (core) {
        QCOMPARE(m_errors->messages, QStringList());
        QVERIFY(page->shownCalculation());
        compareRecords(*page->shownCalculation(), *core);
        QStringList coreRows;
        for (const CalculationResult &r : core->results) {
            if (r.row >= 0)
                coreRows << u"%1=%2"_s.arg(r.row + 1).arg(r.text);
        }
        coreRows.sort(); // rows are shown top to bottom, whatever the record's order
        QStringList pageRows = shownRows(*page);
        pageRows.sort();
        QCOMPARE(pageRows, coreRows);
        QCOMPARE(logged, core->logLines());
        // Each value says which figure it rests on, to the mouse and to a screen reader.
        for (const CalculationResult &r : core->results) {
            if (r.row < 0)
                continue;
            const NormRecord *norm = NormSet::builtIn().record(*core, r);
            QCOMPARE(norm != nullptr, !r.normKey.isEmpty());
            const QString said = norm ? normDescription(*norm, r.unit) : QString();
            QLabel *value = page->resultRows().at(std::size_t(r.row)).value;
            QCOMPARE(value->toolTip(), said);
            QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(value);
            QVERIFY(reader);
            QVERIFY2(reader->text(QAccessible::Description).endsWith(said),
                qPrintable(reader->text(QAccessible::Description)));
        }
        return;
    }
    QVERIFY(!page->shownCalculation());
    QCOMPARE(shownRows(*page), shownBefore);
    QCOMPARE(logged, QStringList());
    // The underlayer page's Calculate does nothing while no kind is chosen: no box at all.
    const bool pageIgnores = c == &kUnderlayerCalculator && choice < 0;
    QCOMPARE(m_errors->messages, pageIgnores ? QStringList() : QStringList { coreError });
}

QTEST_MAIN(TestCalculatorPages)
#include "tst_calculator_pages.moc"
