// The surface painting page driven through its widgets, with a real log.
#include "log/calculation_log.h"
#include "pages/painting_page.h"
#include "test_support.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLocale>
#include <QRadioButton>

using namespace Qt::StringLiterals;

// QTest calls init before each test slot and cleanup after it, so every slot gets a page started
// anew by startPage and stopped by stopPage; m_page and m_log come from the fixture.
class TestPaintingPage : public QObject, protected PageFixture<PaintingPage> {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void startState();
    void logBlock();
    void calculateTwiceLogsTwice();
    void clearThenCalculate();

private:
    QStringList shownResults() const;
    void run(const QString &length, const QString &width, int coats);
};

void TestPaintingPage::init()
{
    startPage();
}

void TestPaintingPage::cleanup()
{
    stopPage();
}

// The seven result labels in a fixed order; before any calculation, and again after BitBtn5, all
// seven read «<hidden>».
QStringList TestPaintingPage::shownResults() const
{
    return shownTexts({ m_page->Label104, m_page->Label69, m_page->Label70, m_page->Label71,
        m_page->Label72, m_page->Label73, m_page->Label74 });
}

// Fills length and width, checks the coats button by its id and clicks BitBtn6, which calculates.
// In the log, id 0 gives «Окраска в один слой» and id 1 gives «Окраска в два слоя».
void TestPaintingPage::run(const QString &length, const QString &width, int coats)
{
    typeInto(m_page->Edit13, length);
    typeInto(m_page->Edit14, width);
    clickRadio(m_page->coats->button(coats));
    QTest::mouseClick(m_page->BitBtn6, Qt::LeftButton);
}

void TestPaintingPage::startState()
{
    QCOMPARE(m_page->Edit13->text(), u"0"_s);
    QCOMPARE(m_page->Edit14->text(), u"0"_s);
    QCOMPARE(m_page->coats->checkedId(), 0);
    QCOMPARE(shownResults(), QStringList(7, u"<hidden>"_s));
    // Clicking the chosen item keeps one item chosen.
    clickRadio(m_page->coats->button(0));
    QCOMPARE(m_page->coats->checkedId(), 0);
}

void TestPaintingPage::logBlock()
{
    run(u"4"_s, u"5"_s, 0);
    // The log holds one line before any calculation (see 1 + 2 × 9 below), so mid(1) leaves
    // exactly the nine-line block that one click appends.
    QCOMPARE(m_log->lines().mid(1),
        (QStringList {
            u"Условия расчета:"_s,
            u"Окраска в один слой"_s,
            u"Необходимые материалы:"_s,
            u"Олифа, кг: 0,56"_s,
            u"Краски тертые, кг: 0,112"_s,
            u"Состав окрасочный, кг: 3,74"_s,
            u"Сурик железный тертый, кг.: 0,54"_s,
            u"Олифа,кг : 3,2"_s,
            u"Ветошь,кг: 0,02"_s,
        }));
}

void TestPaintingPage::calculateTwiceLogsTwice()
{
    run(u"4"_s, u"5"_s, 1);
    QTest::mouseClick(m_page->BitBtn6, Qt::LeftButton);
    QCOMPARE(m_log->lines().size(), 1 + 2 * 9);
    // Index 2 is the second line of the first block, the line that names the coats.
    QCOMPARE(m_log->lines().at(2), u"Окраска в два слоя"_s);
    QCOMPARE(m_log->lines().mid(1, 9), m_log->lines().mid(10, 9));
}

void TestPaintingPage::clearThenCalculate()
{
    run(u"4"_s, u"5"_s, 0);
    const QStringList lines = m_log->lines();
    // BitBtn5 hides the results but leaves the log and the typed inputs as they were. So the next
    // BitBtn6 calculates again from 4 and 5, and its first result is 20.
    QTest::mouseClick(m_page->BitBtn5, Qt::LeftButton);
    QCOMPARE(shownResults(), QStringList(7, u"<hidden>"_s));
    QCOMPARE(m_log->lines(), lines);
    QCOMPARE(m_page->Edit13->text(), u"4"_s);
    QTest::mouseClick(m_page->BitBtn6, Qt::LeftButton);
    QCOMPARE(shownResults().first(), u"20"_s);
}

QTEST_MAIN(TestPaintingPage)
#include "tst_painting_page.moc"
