// The brick masonry page driven through its widgets, with a real log.
#include "log/calculation_log.h"
#include "pages/masonry_page.h"
#include "test_support.h"

#include <QLocale>

using namespace Qt::StringLiterals;

// Each slot gets a fresh MasonryPage from PageFixture with a real log; m_page, m_log and m_errors
// come from the fixture.
class TestMasonryPage : public QObject, protected PageFixture<MasonryPage> {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void startState();
    void workedExample();
    void clickEmptiesOnlyByMouse();
    void noMasonryNodeGivesZeroMaterials();
    void pointSettingsStopAtACommaThickness();
    void clearResetsInputs();
    void buttonsCarryAcceleratorsAndPictures();

private:
    void enter(const QStringList &six); // Edit1, 2, 4, 5, 6, 7
    QStringList shownResults() const;

    int m_thickness = 1; // the choice of the selected tree node: 1,5 bricks
};

void TestMasonryPage::init()
{
    // Reset here because the lambda given to startPage returns this member each time it is called,
    // and one test changes it.
    m_thickness = 1;
    startPage([this] { return m_thickness; });
    // Edit3 is read-only, so the thickness is set from code, 0,36 for the 1,5 brick choice.
    m_page->Edit3->setText(u"0,36"_s);
}

void TestMasonryPage::cleanup()
{
    stopPage();
}

void TestMasonryPage::enter(const QStringList &six)
{
    // The order matches the six values passed to enter.
    QLineEdit *fields[] = { m_page->Edit1, m_page->Edit2, m_page->Edit4, m_page->Edit5,
        m_page->Edit6, m_page->Edit7 };
    for (int i = 0; i < 6; ++i)
        typeInto(fields[i], six[i]);
}

QStringList TestMasonryPage::shownResults() const
{
    // Hidden labels read as "<hidden>", so the list shows both the values and whether they are on
    // show.
    return shownTexts({ m_page->Label23, m_page->Label17, m_page->Label18, m_page->Label19 });
}

void TestMasonryPage::startState()
{
    for (QLineEdit *e : { m_page->Edit1, m_page->Edit2, m_page->Edit4, m_page->Edit5, m_page->Edit6,
             m_page->Edit7 })
        QCOMPARE(e->text(), u"0"_s);
    QVERIFY(m_page->Edit3->isReadOnly());
    QCOMPARE(shownResults(), QStringList(4, u"<hidden>"_s));
}

void TestMasonryPage::workedExample()
{
    // The expected volume is (10 × 3 − 2 × 1,5 − 1 × 2,1) × 0,36 = 24,9 × 0,36 = 8,964.
    enter({ u"10"_s, u"3"_s, u"2"_s, u"1,5"_s, u"1"_s, u"2,1"_s });
    QTest::mouseClick(m_page->BitBtn9, Qt::LeftButton);
    QVERIFY(m_errors->messages.isEmpty());
    QCOMPARE(shownResults(), (QStringList { u"8,964"_s, u"3540,78"_s, u"2,107"_s, u"0,008964"_s }));
    // A calculation appends a heading and four result lines after the log's first line.
    QCOMPARE(m_log->lines().mid(1),
        (QStringList {
            u"Итоги произведенного расчета:"_s,
            u"Объем кирпичной кладки, м3.: 8,964"_s,
            u"Кирпич глиняный обыкновенный, шт.: 3540,78"_s,
            u"Раствор, м3: 2,107"_s,
            u"Пробки деревянные, м3: 0,008964"_s,
        }));
}

void TestMasonryPage::clickEmptiesOnlyByMouse()
{
    m_page->Edit2->setText(u"3"_s);
    // Focus gained by Tab keeps the text; only a mouse click empties an input.
    m_page->Edit2->setFocus(Qt::TabFocusReason);
    QCOMPARE(m_page->Edit2->text(), u"3"_s);
    m_page->Edit1->setText(u"12"_s);
    QTest::mouseClick(m_page->Edit1, Qt::LeftButton);
    QCOMPARE(m_page->Edit1->text(), QString());
    QTest::mouseClick(m_page->Edit3, Qt::LeftButton); // the thickness field has no such handler
    QCOMPARE(m_page->Edit3->text(), u"0,36"_s);
}

void TestMasonryPage::noMasonryNodeGivesZeroMaterials()
{
    m_thickness = -1; // fire protection selected while this page stays on show
    enter({ u"10"_s, u"3"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s });
    QTest::mouseClick(m_page->BitBtn9, Qt::LeftButton);
    // The volume still follows 10 × 3 × 0,36 = 10,8, but with no masonry choice every material is
    // 0.
    QCOMPARE(shownResults(), (QStringList { u"10,8"_s, u"0"_s, u"0"_s, u"0"_s }));
    QCOMPARE(m_log->lines().last(), u"Пробки деревянные, м3: 0"_s);
}

void TestMasonryPage::pointSettingsStopAtACommaThickness()
{
    // Under point settings a comma thickness is not a number (the routing writes "0.36" there).
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    enter({ u"12.5"_s, u"3"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s });
    QTest::mouseClick(m_page->BitBtn9, Qt::LeftButton);
    // The thickness is parsed as a number too, so the comma text is reported as invalid even
    // though the inputs use points.
    QCOMPARE(m_errors->messages, QStringList { invalidNumber(u"0,36"_s) });
    m_page->Edit3->setText(u"0.36"_s);
    QTest::mouseClick(m_page->BitBtn9, Qt::LeftButton);
    // 12.5 × 3 × 0.36 = 13.5, shown with the point separator.
    QCOMPARE(shownResults(), (QStringList { u"13.5"_s, u"5332.5"_s, u"3.172"_s, u"0.0135"_s }));
}

void TestMasonryPage::clearResetsInputs()
{
    enter({ u"10"_s, u"3"_s, u"2"_s, u"1,5"_s, u"1"_s, u"2,1"_s });
    QTest::mouseClick(m_page->BitBtn9, Qt::LeftButton);
    const QStringList lines = m_log->lines();
    // The button resets the six inputs to 0, keeps the thickness, hides the results and writes
    // nothing to the log.
    QTest::mouseClick(m_page->BitBtn8, Qt::LeftButton);
    for (QLineEdit *e : { m_page->Edit1, m_page->Edit2, m_page->Edit4, m_page->Edit5, m_page->Edit6,
             m_page->Edit7 })
        QCOMPARE(e->text(), u"0"_s);
    QCOMPARE(m_page->Edit3->text(), u"0,36"_s);
    QCOMPARE(shownResults(), QStringList(4, u"<hidden>"_s));
    QCOMPARE(m_page->Label23->text(), u"8,964"_s); // the hidden text stays
    QCOMPARE(m_log->lines(), lines);
}

void TestMasonryPage::buttonsCarryAcceleratorsAndPictures()
{
    QVERIFY(m_page->BitBtn8->x() < m_page->BitBtn9->x());
    const QIcon icon = m_page->BitBtn9->icon();
    QVERIFY(!icon.isNull());
    // The icon has its own disabled image, differing from the normal one at 16 × 16.
    QVERIFY(icon.pixmap(16, 16, QIcon::Normal).toImage()
        != icon.pixmap(16, 16, QIcon::Disabled).toImage());
    // The underlined letters are the accelerators Alt+О and Alt+Р.
    QCOMPARE(
        QKeySequence::mnemonic(m_page->BitBtn8->text()), QKeySequence(Qt::ALT | Qt::Key(0x041E)));
    QCOMPARE(
        QKeySequence::mnemonic(m_page->BitBtn9->text()), QKeySequence(Qt::ALT | Qt::Key(0x0420)));
}

QTEST_MAIN(TestMasonryPage)
#include "tst_masonry_page.moc"
