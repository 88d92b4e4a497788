// Number entry, storing to double, the general number format and the error texts.
#include "base/error_report.h"
#include "base/in_out_error.h"
#include "calc/number_rules.h"

#include <QLocale>
#include <QTest>

#include <cerrno>
#include <cfloat>
#include <cstring>

using namespace Qt::StringLiterals;

// Registers Extended with Qt's meta-type system so it can be a QTest data column and be read back
// with QFETCH; the rows below fill it from long double literals such as 0.005L.
Q_DECLARE_METATYPE(Extended)

class TestNumberRules : public QObject {
    Q_OBJECT
private slots:
    // Every test starts under Russian regional settings, so most expected texts use a comma as the
    // decimal separator; a test that needs a point sets its own default after this has run.
    void init() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }
    // Puts the C locale back after each test, so the English default set inside two of the tests
    // does not carry over into the next one.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void formatResult_data();
    void formatResult();
    void formatResultUsesRegionalSeparator();
    void formatQuantity_data();
    void formatQuantity();
    // Reuses the FormatResult rows so the agreement check runs over exactly the same values; only
    // the value column is fetched there.
    void formatQuantityAgreesWhereResultsAreFixed_data() { formatResult_data(); }
    void formatQuantityAgreesWhereResultsAreFixed();

    void readNumber_data();
    void readNumber();
    void readNumberInvalid_data();
    void readNumberInvalid();
    void readNumberPointSettings();
    void readNumberIsNearestExtended_data();
    void readNumberIsNearestExtended();

    void storeDoubleRoundsToNearest();
    void storeDoubleOverflowEdge();

    void fullStopRule_data();
    void fullStopRule();
    void inOutMessages_data();
    void inOutMessages();
    void guardedReportsAndGoesOn();
};

// Each row holds the expected FormatResult text at 4, 5 and 10 significant digits. The rows show
// fixed notation only while the rounded value is at least 0,0001 and its integer digits fit the
// precision; otherwise it is scientific, with trailing zeros dropped. For example, 78500 at four
// digits becomes 7,85E4.
void TestNumberRules::formatResult_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("p4");
    QTest::addColumn<QString>("p5");
    QTest::addColumn<QString>("p10");
    // Converts the UTF-8 literals to QString so that each row takes a single call.
    const auto row = [](const char *tag, double v, const char *a, const char *b, const char *c) {
        QTest::newRow(tag) << v << QString::fromUtf8(a) << QString::fromUtf8(b)
                           << QString::fromUtf8(c);
    };
    row("zero", 0.0, "0", "0", "0");
    // Negative zero is written without its minus sign.
    row("negative zero", -0.0, "0", "0", "0");
    row("0.000005", 0.000005, "5E-6", "5E-6", "5E-6");
    row("0.00009", 0.00009, "9E-5", "9E-5", "9E-5");
    // 0.000099999 rounded to four digits becomes 0,0001, which falls in the fixed range, while at
    // five digits it stays 9,9999E-5, so the notation is chosen after rounding.
    row("0.000099999", 0.000099999, "0,0001", "9,9999E-5", "9,9999E-5");
    row("0.0001", 0.0001, "0,0001", "0,0001", "0,0001");
    row("0.000123456", 0.000123456, "0,0001235", "0,00012346", "0,000123456");
    row("0.24", 0.24, "0,24", "0,24", "0,24");
    // The double nearest 1.2345 lies slightly below it, so rounding to four digits gives 1,234
    // rather than 1,235.
    row("1.2345 lies below its decimal", 1.2345, "1,234", "1,2345", "1,2345");
    row("2.5", 2.5, "2,5", "2,5", "2,5");
    row("-2.5", -2.5, "-2,5", "-2,5", "-2,5");
    row("1234.5", 1234.5, "1235", "1234,5", "1234,5");
    row("9999.4", 9999.4, "9999", "9999,4", "9999,4");
    // At four digits 9999.5 rounds to 10000, which needs five integer digits, so the text switches
    // to 1E4.
    row("9999.5 carries into the exponent", 9999.5, "1E4", "9999,5", "9999,5");
    row("12345.6", 12345.6, "1,235E4", "12346", "12345,6");
    row("78500", 78500.0, "7,85E4", "78500", "78500");
    row("123456789", 123456789.0, "1,235E8", "1,2346E8", "123456789");
    row("1e20", 1e20, "1E20", "1E20", "1E20");
    row("largest double", DBL_MAX, "1,798E308", "1,7977E308", "1,797693135E308");
    row("smallest denormal", 4.9406564584124654e-324, "4,941E-324", "4,9407E-324",
        "4,940656458E-324");
    row("bricks of the worked wall", 3540.78, "3541", "3540,8", "3540,78");
}

// The two-argument FormatResult takes its separator from the default locale that init sets.
void TestNumberRules::formatResult()
{
    QFETCH(double, value);
    QFETCH(QString, p4);
    QFETCH(QString, p5);
    QFETCH(QString, p10);
    QCOMPARE(FormatResult(value, 4), p4);
    QCOMPARE(FormatResult(value, 5), p5);
    QCOMPARE(FormatResult(value, 10), p10);
}

void TestNumberRules::formatResultUsesRegionalSeparator()
{
    // Overrides the Russian default from init; cleanup restores the C locale afterwards.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QCOMPARE(FormatResult(-2.5, 4), u"-2.5"_s);
    QCOMPARE(FormatResult(12345.6, 4), u"1.235E4"_s);
    // Seven integer digits fit within precision 10, so the result is fixed, and US digit grouping
    // is still not inserted.
    QCOMPARE(FormatResult(1234567.0, 10), u"1234567"_s); // never a thousands separator
}

// FormatQuantity keeps every integer digit and limits only the significant digits after the
// separator. For example, 15984.3 at four digits gives 15984, while 0.29232 gives 0,2923.
void TestNumberRules::formatQuantity_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("p4");
    QTest::addColumn<QString>("p10");
    const auto row = [](const char *tag, double v, const char *a, const char *b) {
        QTest::newRow(tag) << v << QString::fromUtf8(a) << QString::fromUtf8(b);
    };
    // Never scientific: every digit of the integer part, decimals up to the precision.
    row("mortar of 10 000 walls", 15984.3, "15984", "15984,3");
    row("12345.6", 12345.6, "12346", "12345,6");
    // Where FormatResult gives 1E4, the rounding carry here simply produces a fifth integer digit.
    row("9999.5 carries into a fifth digit", 9999.5, "10000", "9999,5");
    row("78500", 78500.0, "78500", "78500");
    row("123456789", 123456789.0, "123456789", "123456789");
    row("1e20 whole", 1e20, "100000000000000000000", "100000000000000000000");
    // 2^70 is exactly a double, so all 22 digits are printed rather than a rounded short form.
    row("2^70 exactly", 1180591620717411303424.0, "1180591620717411303424",
        "1180591620717411303424");
    row("concrete of a foundation", 0.29232, "0,2923", "0,29232");
    row("0.000123456", 0.000123456, "0,0001235", "0,000123456");
    // FormatResult writes this value as 5E-6; here it is written out with its leading zeros.
    row("0.000005", 0.000005, "0,000005", "0,000005");
    row("-15984.3", -15984.3, "-15984", "-15984,3");
    row("zero", 0.0, "0", "0");
}

void TestNumberRules::formatQuantity()
{
    QFETCH(double, value);
    QFETCH(QString, p4);
    QFETCH(QString, p10);
    // The separator is passed explicitly, so these results do not depend on the default locale.
    QCOMPARE(FormatQuantity(value, 4, u','), p4);
    QCOMPARE(FormatQuantity(value, 10, u','), p10);
}

void TestNumberRules::formatQuantityAgreesWhereResultsAreFixed()
{
    // A number a page shows in fixed notation looks the same in the statement.
    QFETCH(double, value);
    // Where FormatResult stays fixed, FormatQuantity must give the same text; where it switches to
    // scientific, FormatQuantity must still show no exponent.
    for (int precision : { 4, 5, 10 }) {
        const QString page = FormatResult(value, precision, u',');
        if (!page.contains(u'E'))
            QCOMPARE(FormatQuantity(value, precision, u','), page);
        else
            QVERIFY(!FormatQuantity(value, precision, u',').contains(u'E'));
    }
}

// The accepted forms are blanks around the text, one leading sign, a comma with digits missing on
// either side, and an exponent letter in either case with an optional sign and optional digits.
void TestNumberRules::readNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Extended>("value");
    QTest::newRow("12") << u"12"_s << Extended(12);
    QTest::newRow("blanks around") << u" 12 "_s << Extended(12);
    QTest::newRow("plus") << u"+12"_s << Extended(12);
    QTest::newRow("-1,5") << u"-1,5"_s << Extended(-1.5);
    QTest::newRow("1,") << u"1,"_s << Extended(1);
    QTest::newRow(",5") << u",5"_s << Extended(0.5);
    QTest::newRow("separator alone") << u","_s << Extended(0);
    // "-," reads as negative zero, which is why readNumber also compares sign bits.
    QTest::newRow("minus separator") << u"-,"_s << Extended(-0.0);
    QTest::newRow("1e3") << u"1e3"_s << Extended(1000);
    QTest::newRow("1E+3") << u"1E+3"_s << Extended(1000);
    QTest::newRow("1000") << u"1000"_s << Extended(1000);
    QTest::newRow("5E-3") << u"5E-3"_s << 0.005L;
    QTest::newRow("5e") << u"5e"_s << Extended(5);
    QTest::newRow("5E+") << u"5E+"_s << Extended(5);
    // A value beyond the double range is still read as the matching Extended value.
    QTest::newRow("1E600") << u"1E600"_s << 1e600L;
    QTest::newRow("exponent stops at 500") << u"1E499"_s << 1e499L;
    // Underflow to zero is accepted without error, unlike 1E4999 among the invalid rows.
    QTest::newRow("underflow is no error") << u"1E-4999"_s << Extended(0);
}

void TestNumberRules::readNumber()
{
    QFETCH(QString, text);
    QFETCH(Extended, value);
    const Extended read = ReadNumber(text);
    // == treats -0 and +0 as equal, so the sign bits are compared separately; the text serves as
    // the failure message.
    QVERIFY2(read == value && std::signbit(read) == std::signbit(value), qPrintable(text));
}

// Every row must throw EConvertError. Blanks are allowed only at the ends, never after a sign or
// before an exponent. A tab, non-ASCII digits, digit grouping and a point under comma settings are
// all rejected.
void TestNumberRules::readNumberInvalid_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("one blank") << u" "_s;
    QTest::newRow("plus alone") << u"+"_s;
    QTest::newRow("minus alone") << u"-"_s;
    QTest::newRow("blank after sign") << u"- 5"_s;
    QTest::newRow("point under comma settings") << u"1.5"_s;
    QTest::newRow("thousands blank") << u"1 000"_s;
    QTest::newRow("two separators") << u"5,5,5"_s;
    QTest::newRow("exponent without mantissa") << u"e5"_s;
    QTest::newRow("blank before exponent") << u"5 E3"_s;
    QTest::newRow("unit") << u"12 м"_s;
    // An exponent far out of range gives the same conversion error, not an overflow exception.
    QTest::newRow("exponent left over") << u"1E5000"_s;
    QTest::newRow("beyond extended range") << u"1E4999"_s;
    QTest::newRow("tab") << u"\t12"_s;
    QTest::newRow("letters") << u"abc"_s;
    QTest::newRow("non-ASCII digits") << u"١٢"_s;
}

void TestNumberRules::readNumberInvalid()
{
    QFETCH(QString, text);
    try {
        ReadNumber(text);
        QFAIL("accepted");
    } catch (const EConvertError &e) {
        // The message quotes the input verbatim, so an empty input yields ''.
        QCOMPARE(e.message(), u"'"_s + text + u"' is not a valid floating point value"_s);
    }
}

void TestNumberRules::readNumberPointSettings()
{
    // Under US settings the point is accepted and the comma rejected, so the separator follows the
    // default locale.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QVERIFY(ReadNumber(u"1.5"_s) == 1.5L);
    QVERIFY_THROWS_EXCEPTION(EConvertError, ReadNumber(u"1,5"_s));
}

// Each expected value is the long double the compiler makes from the same literal, so the result
// must equal it with no error of even one unit in the last place.
void TestNumberRules::readNumberIsNearestExtended_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Extended>("value");
    QTest::newRow("0,222") << u"0,222"_s << 0.222L;
    QTest::newRow("0,1") << u"0,1"_s << 0.1L;
    QTest::newRow("18,7") << u"18,7"_s << 18.7L;
    QTest::newRow("1,1E-10") << u"1,1E-10"_s << 1.1e-10L;
    // Nineteen digits exceed what a double holds exactly, so this checks that the full Extended
    // precision is kept.
    QTest::newRow("19 digits") << u"1234567890123456789"_s << 1234567890123456789.0L;
    QTest::newRow("2,50") << u"2,50"_s << 2.5L;
}

void TestNumberRules::readNumberIsNearestExtended()
{
    QFETCH(QString, text);
    QFETCH(Extended, value);
    QVERIFY(ReadNumber(text) == value);
}

void TestNumberRules::storeDoubleRoundsToNearest()
{
    QCOMPARE(storeDouble(0.1L), 0.1);
    // The product is formed in Extended and narrowed by storeDouble; the result is compared with
    // the double literal 8.964.
    QCOMPARE(storeDouble(0.36L * 24.9L), 8.964);
    // 1E200 x 1E200 fits the extended range but not a double.
    QVERIFY_THROWS_EXCEPTION(EOverflow, storeDouble(1e200L * 1e200L));
}

void TestNumberRules::storeDoubleOverflowEdge()
{
    const Extended largest = DBL_MAX;
    // The gap between DBL_MAX and the next larger value it would have is 2^971, so 2^970 marks the
    // halfway point; under round-to-nearest-even a tie there rounds up, past the double range.
    const Extended edge = largest + 0x1p970L; // half an ulp above the largest double
    // The next Extended below the halfway point is the largest input that still narrows to
    // DBL_MAX.
    const Extended below = std::nextafter(edge, Extended(0));
    QCOMPARE(storeDouble(below), DBL_MAX); // rounds to the largest double: no overflow
    QCOMPARE(storeDouble(-below), -DBL_MAX);
    // The exact halfway point already counts as overflow, for either sign.
    QVERIFY_THROWS_EXCEPTION(EOverflow, storeDouble(edge));
    QVERIFY_THROWS_EXCEPTION(EOverflow, storeDouble(-edge));
    // Infinity is reported as EOverflow rather than stored.
    QVERIFY_THROWS_EXCEPTION(EOverflow, storeDouble(std::numeric_limits<Extended>::infinity()));
    try {
        storeDouble(edge);
    } catch (const EOverflow &e) {
        QCOMPARE(e.message(), u"Floating point overflow"_s);
    }
}

void TestNumberRules::fullStopRule_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    // withFullStop appends a full stop unless the text already ends in one or in "!"; a trailing
    // slash still gets one, and empty text stays empty.
    QTest::newRow("letter") << u"Floating point overflow"_s << u"Floating point overflow."_s;
    QTest::newRow("apostrophe-free digit") << u"I/O error 28"_s << u"I/O error 28."_s;
    QTest::newRow("full stop already") << u"Done."_s << u"Done."_s;
    QTest::newRow("exclamation sorts before") << u"Stop!"_s << u"Stop!"_s;
    QTest::newRow("slash sorts after") << u"a/"_s << u"a/."_s;
    QTest::newRow("Cyrillic") << u"Выберите вид работ"_s << u"Выберите вид работ."_s;
    QTest::newRow("empty") << QString() << QString();
}

void TestNumberRules::fullStopRule()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(withFullStop(message), shown);
}

void TestNumberRules::inOutMessages_data()
{
    // Several errno codes share one text each; a code with no text of its own falls back to "I/O
    // error" followed by its number.
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    QTest::newRow("ENOENT") << ENOENT << u"Invalid filename"_s;
    QTest::newRow("ENOTDIR") << ENOTDIR << u"Invalid filename"_s;
    QTest::newRow("EACCES") << EACCES << u"File access denied"_s;
    QTest::newRow("EPERM") << EPERM << u"File access denied"_s;
    QTest::newRow("EROFS") << EROFS << u"File access denied"_s;
    QTest::newRow("EMFILE") << EMFILE << u"Too many open files"_s;
    QTest::newRow("ENFILE") << ENFILE << u"Too many open files"_s;
    QTest::newRow("ENOSPC") << ENOSPC << u"I/O error %1"_s.arg(ENOSPC);
    QTest::newRow("EIO") << EIO << u"I/O error %1"_s.arg(EIO);
}

void TestNumberRules::inOutMessages()
{
    QFETCH(int, code);
    QFETCH(QString, message);
    QCOMPARE(EInOutError(code).message(), message);
}

void TestNumberRules::guardedReportsAndGoesOn()
{
    QStringList shown;
    // setErrorSink returns the sink it replaces. The lambda captures shown by reference, so the
    // old sink must be restored before shown goes out of scope.
    ErrorSink previous = setErrorSink([&](const QString &text) { shown << text; });
    // runGuarded returns false when the body throws and hands the message to the sink; empty text
    // makes ReadNumber throw.
    QVERIFY(!runGuarded([] { ReadNumber(QString()); }));
    // A body that does not throw returns true and sends nothing to the sink.
    QVERIFY(runGuarded([] {}));
    setErrorSink(std::move(previous));
    // Only one text arrives, and it ends with a full stop that the raw EConvertError message
    // lacks, so runGuarded applies the full-stop rule before reporting.
    QCOMPARE(shown, QStringList { u"'' is not a valid floating point value."_s });
}

// The tests run under QCoreApplication without a GUI.
QTEST_GUILESS_MAIN(TestNumberRules)
#include "tst_number_rules.moc"
