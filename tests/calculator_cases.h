// One table of cases for every calculator, read by the test of the core and by the tests of the
// pages, so that both layers are held to the same figures: the calculator, its choice (for
// masonry the thickness; -1 none), the input texts in the calculator's field order, and either
// the results a page shows by row ("row=text", rows from 1) or the message of the error box.
// Numbers are written with the comma (Russian settings). A new calculator adds its rows here.
#pragma once

#include <QStringList>
#include <QTest>

#include <utility>

using namespace Qt::StringLiterals;

// "1=a", "2=b", ...: results shown in every row from the first on.
inline QStringList everyRow(const QStringList &texts)
{
    QStringList rows;
    for (qsizetype i = 0; i < texts.size(); ++i)
        rows << u"%1=%2"_s.arg(i + 1).arg(texts[i]);
    return rows;
}

inline QString notANumber(const QString &text)
{
    return u"'"_s + text + u"' is not a valid floating point value."_s;
}

namespace calculator_cases {
inline const QString kOverflow = u"Floating point overflow."_s;

// A row of results, or of the error.
inline void ok(const char *calculator, const char *tag, int choice, const QStringList &inputs,
    const QStringList &shown)
{
    QTest::addRow("%s: %s", calculator, tag)
        << QString::fromLatin1(calculator) << choice << inputs << shown << QString();
}
inline void error(const char *calculator, const char *tag, int choice, const QStringList &inputs,
    const QString &message)
{
    QTest::addRow("%s: %s", calculator, tag)
        << QString::fromLatin1(calculator) << choice << inputs << QStringList() << message;
}

inline void masonry()
{
    const char *m = "masonry";
    const QStringList worked { u"10"_s, u"3"_s, u"2"_s, u"1,5"_s, u"1"_s, u"2,1"_s };
    const auto with = [](QStringList in, const QString &t) { return in << t; };
    ok(m, "10x3 openings 240", 0, with(worked, u"0,24"_s),
        everyRow({ u"5,976"_s, u"2390,4"_s, u"1,327"_s, u"0,005976"_s }));
    ok(m, "10x3 openings 360", 1, with(worked, u"0,36"_s),
        everyRow({ u"8,964"_s, u"3540,78"_s, u"2,107"_s, u"0,008964"_s }));
    ok(m, "10x3 openings 480", 2, with(worked, u"0,48"_s),
        everyRow({ u"11,95"_s, u"4709,088"_s, u"2,821"_s, u"0,01195"_s }));
    ok(m, "10x3 openings 600", 3, with(worked, u"0,6"_s),
        everyRow({ u"14,94"_s, u"5856,48"_s, u"3,675"_s, u"0,01494"_s }));
    const QStringList plain { u"12"_s, u"3"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s };
    ok(m, "12x3 240", 0, with(plain, u"0,24"_s),
        everyRow({ u"8,64"_s, u"3456"_s, u"1,918"_s, u"0,00864"_s }));
    ok(m, "12x3 360", 1, with(plain, u"0,36"_s),
        everyRow({ u"12,96"_s, u"5119,2"_s, u"3,046"_s, u"0,01296"_s }));
    ok(m, "12x3 480", 2, with(plain, u"0,48"_s),
        everyRow({ u"17,28"_s, u"6808,32"_s, u"4,078"_s, u"0,01728"_s }));
    ok(m, "12x3 600", 3, with(plain, u"0,6"_s),
        everyRow({ u"21,6"_s, u"8467,2"_s, u"5,314"_s, u"0,0216"_s }));
    ok(m, "bricks from the stored volume", 2,
        { u"6"_s, u"2,5"_s, u"1,2"_s, u"1,4"_s, u"0,9"_s, u"2,1"_s, u"0,48"_s },
        everyRow({ u"5,486"_s, u"2161,6416"_s, u"1,295"_s, u"0,005486"_s }));
    ok(m, "1000x20 600", 3, { u"1000"_s, u"20"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"0,6"_s },
        everyRow({ u"1,2E4"_s, u"4704000"_s, u"2952"_s, u"12"_s }));
    ok(m, "openings larger than the wall", 0,
        { u"2"_s, u"1"_s, u"3"_s, u"1"_s, u"0"_s, u"0"_s, u"0,24"_s },
        everyRow({ u"-0,24"_s, u"-96"_s, u"-0,05328"_s, u"-0,00024"_s }));
    ok(m, "all zero", 0, with(QStringList(6, u"0"_s), u"0,24"_s),
        everyRow({ u"0"_s, u"0"_s, u"0"_s, u"0"_s }));
    // No masonry node selected (fire protection keeps the page on show): no coefficients.
    ok(m, "no thickness chosen", -1, with(plain, u"0,36"_s),
        everyRow({ u"12,96"_s, u"0"_s, u"0"_s, u"0"_s }));
    // Every field is read, in the page's order, before anything is computed.
    const char *tags[] = { "wall length not a number", "wall height not a number",
        "window length not a number", "window height not a number", "door length not a number",
        "door height not a number" };
    for (int field = 0; field < 6; ++field) {
        QStringList inputs = with(worked, u"0,24"_s);
        inputs[field] = u"x%1"_s.arg(field);
        inputs[5] = field < 5 ? u"y"_s : inputs[5]; // a later field wrong too: the first one counts
        error(m, tags[field], 0, inputs, notANumber(inputs[field]));
    }
    error(m, "a point thickness under comma settings", 1, with(plain, u"0.36"_s),
        notANumber(u"0.36"_s));
    error(m, "overflow of the wall area", 0,
        { u"1E200"_s, u"1E200"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"0,24"_s }, kOverflow);
}

inline void foundation()
{
    const char *f = "foundation";
    // 2 x 1,5 x 0,8: volume 2,4; side faces 2 x 3,5 x 0,8 = 5,6 m2.
    const QStringList block { u"2"_s, u"1,5"_s, u"0,8"_s };
    ok(f, "2x1,5x0,8 up to 3", 0, block,
        everyRow({ u"2,436"_s, u"5,6"_s, u"0,112"_s, u"1,68"_s, u"0,28"_s, u"0,14"_s }));
    ok(f, "3 m3 up to 3", 0, { u"2"_s, u"1,5"_s, u"1"_s },
        everyRow({ u"3,045"_s, u"7"_s, u"0,14"_s, u"2,1"_s, u"0,35"_s, u"0,175"_s }));
    ok(f, "30 m3 over 25", 4, { u"5"_s, u"3"_s, u"2"_s },
        everyRow({ u"30,45"_s, u"32"_s, u"0,64"_s, u"9,6"_s, u"1,6"_s, u"0,8"_s }));
    // The class is asked for before any field is read.
    error(f, "no class chosen", -1, { u"x"_s, u"1"_s, u"1"_s },
        u"Выберите вид работ: устройство фундаментов под колонны."_s);
    error(f, "length not a number", 0, { u"x"_s, u"y"_s, u"1"_s }, notANumber(u"x"_s));
    error(f, "width not a number", 0, { u"2"_s, u""_s, u"y"_s }, notANumber(QString()));
    error(f, "height not a number", 0, { u"2"_s, u"1,5"_s, u"0,8 м"_s }, notANumber(u"0,8 м"_s));
    error(f, "4 m3 is not up to 3", 0, { u"2"_s, u"2"_s, u"1"_s },
        u"Объем фундамента 4 м3 не соответствует выбранному виду работ."_s);
    error(f, "5 m3 is not over 5", 2, { u"5"_s, u"1"_s, u"1"_s },
        u"Объем фундамента 5 м3 не соответствует выбранному виду работ."_s);
    // A huge volume outside the class is that error, not an overflow of its concrete.
    error(f, "a volume near the double's end outside the class", 0,
        { u"1E154"_s, u"1E154"_s, u"1"_s },
        u"Объем фундамента 1E308 м3 не соответствует выбранному виду работ."_s);
    error(f, "overflow of the base area", 4, { u"1E200"_s, u"1E200"_s, u"1"_s }, kOverflow);
}

inline void painting()
{
    const char *p = "painting";
    ok(p, "4x5 one coat", 0, { u"4"_s, u"5"_s },
        everyRow({ u"20"_s, u"0,56"_s, u"0,112"_s, u"3,74"_s, u"0,54"_s, u"3,2"_s, u"0,02"_s }));
    ok(p, "4x5 two coats", 1, { u"4"_s, u"5"_s },
        everyRow({ u"20"_s, u"0,58"_s, u"0,116"_s, u"5,02"_s, u"1,16"_s, u"3,86"_s, u"0,02"_s }));
    ok(p, "2,5x1,2 one coat", 0, { u"2,5"_s, u"1,2"_s },
        everyRow(
            { u"3"_s, u"0,084"_s, u"0,0168"_s, u"0,561"_s, u"0,081"_s, u"0,48"_s, u"0,003"_s }));
    ok(p, "0x0", 1, { u"0"_s, u"0"_s }, everyRow(QStringList(7, u"0"_s)));
    ok(p, "negative", 0, { u"-4"_s, u"5"_s },
        everyRow(
            { u"-20"_s, u"-0,56"_s, u"-0,112"_s, u"-3,74"_s, u"-0,54"_s, u"-3,2"_s, u"-0,02"_s }));
    ok(p, "scientific above four digits", 1, { u"200"_s, u"100"_s },
        everyRow({ u"2E4"_s, u"580"_s, u"116"_s, u"5020"_s, u"1160"_s, u"3860"_s, u"20"_s }));
    ok(p, "five digits in scientific form", 1, { u"1000"_s, u"100"_s },
        everyRow({ u"1E5"_s, u"2900"_s, u"580"_s, u"2,51E4"_s, u"5800"_s, u"1,93E4"_s, u"100"_s }));
    ok(p, "area 5E4", 1, { u"500"_s, u"100"_s },
        everyRow({ u"5E4"_s, u"1450"_s, u"290"_s, u"1,255E4"_s, u"2900"_s, u"9650"_s, u"50"_s }));
    error(p, "length not a number", 0, { u"4,5,"_s, u"x"_s }, notANumber(u"4,5,"_s));
    error(p, "width not a number", 1, { u"4"_s, u""_s }, notANumber(QString()));
    // The page always has a work chosen; a request without one is refused after the sizes.
    error(p, "no work chosen", -1, { u"4"_s, u"5"_s },
        u"Выберите вид работ в группе «Перечень работ»."_s);
    error(p, "overflow of the area", 0, { u"1E200"_s, u"1E200"_s }, kOverflow);
}

inline void underlayer()
{
    const char *u = "underlayer";
    ok(u, "kind 0, 1", 0, { u"1"_s }, { u"1=1,11"_s });
    ok(u, "kind 2, 1", 2, { u"1"_s }, { u"3=0,97"_s, u"4=0,09"_s, u"5=0,16"_s });
    ok(u, "kind 4, 1", 4, { u"1"_s }, { u"1=0,98"_s, u"6=0,43"_s, u"7=78,5"_s });
    ok(u, "kind 7, 1", 7, { u"1"_s }, { u"1=0,095"_s, u"3=0,17"_s, u"12=0,74"_s });
    ok(u, "kind 9, 1", 9, { u"1"_s }, { u"10=1,02"_s, u"11=26"_s });
    ok(u, "kind 4, 10", 4, { u"10"_s }, { u"1=9,8"_s, u"6=4,3"_s, u"7=785"_s });
    ok(u, "kind 6, 10", 6, { u"10"_s }, { u"1=4,5"_s, u"6=2"_s, u"9=9"_s });
    ok(u, "kind 4, 1000", 4, { u"1000"_s }, { u"1=980"_s, u"6=430"_s, u"7=7,85E4"_s });
    ok(u, "kind 3, 10000", 3, { u"10000"_s }, { u"1=1,02E4"_s, u"6=4300"_s });
    ok(u, "kind 8, 10000", 8, { u"10000"_s }, { u"9=10200"_s });
    ok(u, "kind 0, 0,001", 0, { u"0,001"_s }, { u"1=0,00111"_s });
    ok(u, "kind 2, 0,001", 2, { u"0,001"_s }, { u"3=0,00097"_s, u"4=9E-5"_s, u"5=0,00016"_s });
    ok(u, "kind 7, 0,001", 7, { u"0,001"_s }, { u"1=9,5E-5"_s, u"3=0,00017"_s, u"12=0,00074"_s });
    ok(u, "kind 7, 0,01", 7, { u"0,01"_s }, { u"1=0,00095"_s, u"3=0,0017"_s, u"12=0,0074"_s });
    ok(u, "kind 1, 0", 1, { u"0"_s }, { u"2=0"_s });
    ok(u, "kind 0, -1", 0, { u"-1"_s }, { u"1=-1,11"_s });
    ok(u, "kind 5, 2,50", 5, { u"2,50"_s }, { u"1=1,9"_s, u"3=1"_s, u"6=0,825"_s });
    error(u, "volume a word", 9, { u"две"_s }, notANumber(u"две"_s));
    error(u, "volume emptied", 3, { u""_s }, notANumber(QString()));
    // The page does nothing without a kind; a request without one is refused.
    error(u, "no kind chosen", -1, { u"1"_s }, u"Выберите вид подстилающего слоя."_s);
    error(u, "overflow of a material", 9, { u"1E309"_s }, kOverflow);
}

inline void sowing()
{
    const char *s = "sowing";
    const QStringList site { u"10"_s, u"10"_s };
    ok(s, "by hand", 0, site,
        everyRow({ u"0"_s, u"0"_s, u"2"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s }));
    ok(s, "with machines", 1, site,
        everyRow({ u"0"_s, u"0"_s, u"1,6"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s }));
    ok(s, "hydroseeding", 2, site,
        everyRow({ u"0"_s, u"0"_s, u"3"_s, u"0"_s, u"5"_s, u"60"_s, u"20"_s, u"0,1"_s }));
    // The work is asked for before any field is read.
    error(s, "no work chosen", -1, { u"x"_s, u"10"_s },
        u"Выберите вид работ в группе «Перечень работ»."_s);
    error(s, "length not a number", 0, { u"10 м"_s, u"x"_s }, notANumber(u"10 м"_s));
    error(s, "width not a number", 2, { u"10"_s, u""_s }, notANumber(QString()));
    error(s, "overflow of the area", 1, { u"1E200"_s, u"1E200"_s }, kOverflow);
}

// One entry per calculator of the registry, in its order.
inline constexpr std::pair<const char *, void (*)()> kTables[] = {
    { "masonry", masonry },
    { "foundation", foundation },
    { "painting", painting },
    { "underlayer", underlayer },
    { "sowing", sowing },
};
} // namespace calculator_cases

// The rows of one calculator, or of all when `only` is empty.
inline void addCalculatorCases(const QString &only = QString())
{
    QTest::addColumn<QString>("calculator"); // its identifier
    QTest::addColumn<int>("choice");
    QTest::addColumn<QStringList>("inputs");
    QTest::addColumn<QStringList>("shown"); // "row=text", rows from 1; empty on an error
    QTest::addColumn<QString>("error"); // as the error box shows it; empty on success
    for (const auto &[id, add] : calculator_cases::kTables) {
        if (only.isEmpty() || only == QLatin1StringView(id))
            add();
    }
}
