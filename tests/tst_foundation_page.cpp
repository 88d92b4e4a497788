// The column foundation page driven through its widgets, with a real log.
#include "log/calculation_log.h"
#include "pages/foundation_page.h"
#include "test_support.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLocale>

using namespace Qt::StringLiterals;

// QtTest runs init before and cleanup after every test function, so each test gets its own
// startPage and stopPage. The tests count one log line before any action, so every log size below
// is 1 plus what the action wrote.
class TestFoundationPage : public QObject, protected PageFixture<FoundationPage> {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void startState();
    void volumeLink_data();
    void volumeLink();
    void linkWorksFromTheKeyboard();
    void editingLeavesTheVolumeAlone();
    void emptiedFieldOnTheLink();
    void calculate();
    void noClassChosen();
    void volumeOutsideTheClass();
    void calculateTwice();
    void clearHidesOnlyResults();

private:
    QStringList shownResults() const;
    void enter(const QString &l, const QString &w, const QString &h);
};

void TestFoundationPage::init()
{
    startPage();
}

void TestFoundationPage::cleanup()
{
    stopPage();
}

// Gives the six result labels in the order the calculation logs them, concrete first, with
// "<hidden>" for a label that is not shown.
QStringList TestFoundationPage::shownResults() const
{
    return shownTexts({ m_page->Label30, m_page->Label37, m_page->Label38, m_page->Label39,
        m_page->Label40, m_page->Label41 });
}

// Fills Edit8, Edit9 and Edit10 in that order; volumeLink shows they are length, width and height.
void TestFoundationPage::enter(const QString &l, const QString &w, const QString &h)
{
    typeInto(m_page->Edit8, l);
    typeInto(m_page->Edit9, w);
    typeInto(m_page->Edit10, h);
}

void TestFoundationPage::startState()
{
    // At the start the volume reads "0" and is shown, no class is checked (-1), every result is
    // hidden, and Label36 has a pointing cursor and underlined text.
    QCOMPARE(m_page->Label35->text(), u"0"_s);
    QVERIFY(m_page->Label35->isVisible());
    QCOMPARE(m_page->classes->checkedId(), -1);
    QCOMPARE(m_page->classes->button(0)->text(), u"Объмом до 3 м3, опалубка"_s);
    QCOMPARE(shownResults(), QStringList(6, u"<hidden>"_s));
    QCOMPARE(m_page->Label36->cursor().shape(), Qt::PointingHandCursor);
    QVERIFY(m_page->Label36->font().underline());
}

void TestFoundationPage::volumeLink_data()
{
    // The link is the page's own computation: length, width, height, the volume text.
    QTest::addColumn<QString>("length");
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("height");
    QTest::addColumn<QString>("volume");
    // Volumes use the comma separator of the locale: 2 × 1,5 × 0,8 = 2,4.
    QTest::newRow("2x1,5x0,8") << u"2"_s << u"1,5"_s << u"0,8"_s << u"2,4"_s;
    QTest::newRow("1,2x1,2x1") << u"1,2"_s << u"1,2"_s << u"1"_s << u"1,44"_s;
    QTest::newRow("1,1 cube") << u"1,1"_s << u"1,1"_s << u"1,1"_s << u"1,331"_s;
    QTest::newRow("0,1x0,1x0,05") << u"0,1"_s << u"0,1"_s << u"0,05"_s << u"0,0005"_s;
    // 0,01 × 0,01 × 0,1 = 0,00001 is shown as "1E-5", while 0,0005 above stays plain. At the other
    // end, 25 × 20 × 30 = 15000 becomes "1,5E4".
    QTest::newRow("0,01x0,01x0,1") << u"0,01"_s << u"0,01"_s << u"0,1"_s << u"1E-5"_s;
    QTest::newRow("25x20x30") << u"25"_s << u"20"_s << u"30"_s << u"1,5E4"_s;
    // The link does not reject a negative dimension: -2 × 1 × 1 gives -2.
    QTest::newRow("negative") << u"-2"_s << u"1"_s << u"1"_s << u"-2"_s;
}

void TestFoundationPage::volumeLink()
{
    QFETCH(QString, length);
    QFETCH(QString, width);
    QFETCH(QString, height);
    QFETCH(QString, volume);
    enter(length, width, height);
    QTest::mouseClick(m_page->Label36, Qt::LeftButton);
    QCOMPARE(m_page->Label35->text(), volume);
    QCOMPARE(m_log->lines().size(), 1); // the link logs nothing
}

void TestFoundationPage::linkWorksFromTheKeyboard()
{
    enter(u"2"_s, u"1,5"_s, u"0,8"_s);
    // Tab focus lets Label36 take the focus, so Space and Return can act on it without a mouse.
    QVERIFY(m_page->Label36->focusPolicy() & Qt::TabFocus);
    m_page->Label36->setFocus();
    QTest::keyClick(m_page->Label36, Qt::Key_Space);
    QCOMPARE(m_page->Label35->text(), u"2,4"_s);
    // After the height changes to 1, Return recomputes 2 × 1,5 × 1 = 3.
    typeInto(m_page->Edit10, u"1"_s);
    QTest::keyClick(m_page->Label36, Qt::Key_Return);
    QCOMPARE(m_page->Label35->text(), u"3"_s);
}

void TestFoundationPage::editingLeavesTheVolumeAlone()
{
    enter(u"2"_s, u"1,5"_s, u"0,8"_s);
    QTest::mouseClick(m_page->Label36, Qt::LeftButton);
    // Typing a new length does not change the volume. Only the link does: the second click gives 4
    // × 1,5 × 0,8 = 4,8.
    typeInto(m_page->Edit8, u"4"_s);
    QCOMPARE(m_page->Label35->text(), u"2,4"_s);
    QTest::mouseClick(m_page->Label36, Qt::LeftButton);
    QCOMPARE(m_page->Label35->text(), u"4,8"_s);
}

void TestFoundationPage::emptiedFieldOnTheLink()
{
    enter(u"2"_s, u"1,5"_s, u"0,8"_s);
    QTest::mouseClick(m_page->Label36, Qt::LeftButton);
    QTest::mouseClick(m_page->Edit9, Qt::LeftButton);
    QTest::mouseClick(m_page->Label36, Qt::LeftButton);
    // The empty field is reported as an invalid number with empty text, and the volume keeps its
    // earlier 2,4.
    QCOMPARE(m_errors->messages, QStringList { invalidNumber(QString()) });
    QCOMPARE(m_page->Label35->text(), u"2,4"_s);
}

void TestFoundationPage::calculate()
{
    enter(u"2"_s, u"1,5"_s, u"0,8"_s);
    clickRadio(m_page->classes->button(0));
    QTest::mouseClick(m_page->BitBtn2, Qt::LeftButton);
    QVERIFY(m_errors->messages.isEmpty());
    // After the starting line, the log gets one line per material, in the same order as
    // shownResults. Concrete comes out at 1,015 times the volume: 2,4 gives 2,436 here, and 4
    // gives 4,06 in volumeOutsideTheClass.
    QCOMPARE(m_log->lines().mid(1),
        (QStringList {
            u"Бетон, м3: 2,436"_s,
            u"Щиты опалубки 25 мм.: 5,6"_s,
            u"Доски 40 мм: 0,112"_s,
            u"Гвозди строительные 100 мм: 1,68"_s,
            u"Проволока стальная 4 мм: 0,28"_s,
            u"Смазка: 0,14"_s,
        }));
    QCOMPARE(shownResults(),
        (QStringList { u"2,436"_s, u"5,6"_s, u"0,112"_s, u"1,68"_s, u"0,28"_s, u"0,14"_s }));
    QCOMPARE(m_page->Label35->text(), u"0"_s); // Calculate leaves the link's field alone
}

void TestFoundationPage::noClassChosen()
{
    // Edit8 holds "abc", yet the only error is the missing class, so the class is checked before
    // any field is parsed.
    m_page->Edit8->setText(u"abc"_s);
    QTest::mouseClick(m_page->BitBtn2, Qt::LeftButton);
    QCOMPARE(m_errors->messages,
        QStringList { u"Выберите вид работ: устройство фундаментов под колонны."_s });
    QCOMPARE(shownResults(), QStringList(6, u"<hidden>"_s));
    QCOMPARE(m_log->lines().size(), 1);
}

void TestFoundationPage::volumeOutsideTheClass()
{
    // 2 × 2 × 1 = 4 m3 does not fit class 0, whose button reads up to 3 m3. The error names the
    // volume, and nothing is shown or logged. Class 1 then accepts the same 4 m3.
    enter(u"2"_s, u"2"_s, u"1"_s);
    clickRadio(m_page->classes->button(0));
    QTest::mouseClick(m_page->BitBtn2, Qt::LeftButton);
    QCOMPARE(m_errors->messages,
        QStringList { u"Объем фундамента 4 м3 не соответствует выбранному виду работ."_s });
    QCOMPARE(shownResults(), QStringList(6, u"<hidden>"_s));
    QCOMPARE(m_log->lines().size(), 1);
    clickRadio(m_page->classes->button(1));
    QTest::mouseClick(m_page->BitBtn2, Qt::LeftButton);
    QCOMPARE(shownResults().first(), u"4,06"_s);
    // A volume whose concrete would overflow: outside the class, the class error comes first;
    // inside it, the overflow.
    m_errors->messages.clear();
    // 1E154 × 1E154 × 1,78 = 1,78E308 still fits in a double. Class 1 rejects it by volume. Class
    // 4 accepts it, but 1,015 times that volume exceeds the largest double, so the overflow error
    // appears and the earlier 4,06 stays shown.
    enter(u"1E154"_s, u"1E154"_s, u"1,78"_s);
    QTest::mouseClick(m_page->BitBtn2, Qt::LeftButton);
    QCOMPARE(m_errors->messages,
        QStringList { u"Объем фундамента 1,78E308 м3 не соответствует выбранному виду работ."_s });
    clickRadio(m_page->classes->button(4));
    QTest::mouseClick(m_page->BitBtn2, Qt::LeftButton);
    QCOMPARE(m_errors->messages.last(), u"Floating point overflow."_s);
    QCOMPARE(shownResults().first(), u"4,06"_s);
}

void TestFoundationPage::calculateTwice()
{
    enter(u"2"_s, u"1,5"_s, u"0,8"_s);
    clickRadio(m_page->classes->button(3));
    QTest::mouseClick(m_page->BitBtn2, Qt::LeftButton);
    QTest::mouseClick(m_page->BitBtn2, Qt::LeftButton);
    // The second calculation appends to the log instead of replacing the first one's lines: the
    // starting line plus 12.
    QCOMPARE(m_log->lines().size(), 1 + 12);
}

void TestFoundationPage::clearHidesOnlyResults()
{
    enter(u"2"_s, u"1,5"_s, u"0,8"_s);
    QTest::mouseClick(m_page->Label36, Qt::LeftButton);
    clickRadio(m_page->classes->button(0));
    QTest::mouseClick(m_page->BitBtn2, Qt::LeftButton);
    const QStringList lines = m_log->lines();
    // BitBtn1 hides only the results. The dimensions, the volume 2,4, the chosen class and every
    // log line stay as they were.
    QTest::mouseClick(m_page->BitBtn1, Qt::LeftButton);
    QCOMPARE(shownResults(), QStringList(6, u"<hidden>"_s));
    QCOMPARE(m_page->Edit8->text(), u"2"_s);
    QCOMPARE(m_page->Label35->text(), u"2,4"_s);
    QCOMPARE(m_page->classes->checkedId(), 0);
    QCOMPARE(m_log->lines(), lines);
}

QTEST_MAIN(TestFoundationPage)
#include "tst_foundation_page.moc"
