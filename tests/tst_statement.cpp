// The statement of materials without widgets: the calculation records it collects, the material
// table, quantities times counts, the totals by material and the CSV text.
#include "calc/materials.h"
#include "files/csv.h"
#include "files/statement_sheet.h"
#include "readers.h"
#include "statement_job.h"

#include <QLocale>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstring>
#include <set>

using namespace Qt::StringLiterals;

namespace {
// Every field of a CSV text, with quotes undone; rows split at CR LF outside quotes.
QList<QStringList> parseCsv(const QString &text)
{
    // Fields are separated by ";" and a row ends only at CR LF. Text after the last CR LF is not
    // returned as a row; statementCsv's output ends with CR LF, as csvParsesBack checks.
    QList<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            // Inside quotes a doubled quote stands for one quote, so the field "a""b" gives a"b.
            if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"') {
                field += u'"';
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == u'"') {
            // A quote outside quotes is dropped and switches to quoted mode within the same field,
            // so x"y;z" gives the single field xy;z.
            quoted = true;
        } else if (c == u';') {
            row << field;
            field.clear();
        } else if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            row << field;
            rows << row;
            row.clear();
            field.clear();
            ++i;
        } else {
            field += c;
        }
    }
    return rows;
}

int materialIndex(const char16_t *key)
{
    const Material *m = findMaterial(QString::fromUtf16(key));
    // The index is the distance of the found entry from the start of materials(), which holds only
    // if findMaterial points into that array; an unknown key gives -1.
    return m ? static_cast<int>(m - materials().data()) : -1;
}

QString totalText(const Statement &s, const char16_t *key)
{
    for (const MaterialQuantity &t : s.totals(u','))
        if (t.material == materialIndex(key))
            return t.text;
    return u"<none>"_s;
}

quint64 bits(double d)
{
    quint64 b;
    // The raw bytes make QCOMPARE demand exact equality; its double comparison is fuzzy and treats
    // nearly equal values as equal.
    std::memcpy(&b, &d, sizeof b);
    return b;
}
} // namespace

class TestStatement : public QObject {
    Q_OBJECT
private slots:
    // The Russian locale gives a comma as decimal separator in default number formatting; cleanup
    // returns to the C locale.
    void init() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void everyResultCaptionNamesItsMaterial();
    void recordsKeepTheLogLines();
    void totals_data();
    void totals();
    void totalsAddTheStoredPositionQuantities();
    void subtotalsAndWorkQuantitiesAreNoMaterials();
    void otherUnitIsCountedInTheMaterialsOwn();
    void countMultipliesAndBeyondTheRangeShowsOverflow();
    void csvParsesBack();
    void countsFromText_data();
    void countsFromText();
    void nameThatDoesNotFitACellIsRefused();
    void positionsShowThePagesDigits();
    void largeTotalsInFixedNotation();
    void csvNamesThatLookLikeFormulas_data();
    void csvNamesThatLookLikeFormulas();
    void csvReadByCalcAsTextAndNumbers();
};

void TestStatement::everyResultCaptionNamesItsMaterial()
{
    std::set<QString> captions;
    for (const ResultCaption &c : resultCaptions()) {
        // insert's second member is false when the caption is already in the set, so a repeated
        // caption fails here.
        QVERIFY2(captions.insert(QString::fromUtf16(c.caption)).second, "a caption stands twice");
        // Only Material results name a material key, which must be known; every other kind must
        // carry none.
        if (c.meaning.kind == ResultKind::Material)
            QVERIFY2(
                findMaterial(QString::fromUtf16(c.meaning.material)), "an unknown material key");
        else
            QVERIFY(c.meaning.material == nullptr);
    }
    // The underlayer's rows carry their materials themselves, also the row no kind shows.
    for (const UnderlayerRow &row : kUnderlayerRowTable) {
        // Underlayer rows name known materials, and their captions are not among the result
        // captions, so findResultCaption cannot classify them.
        QVERIFY2(findMaterial(QString::fromUtf16(row.meaning.material)),
            qPrintable(QString::fromUtf16(row.caption)));
        QVERIFY(!findResultCaption(QString::fromUtf16(row.caption)));
    }
}

void TestStatement::recordsKeepTheLogLines()
{
    // The log lines come from the record: heading, then "caption: text" of every logged row.
    QCOMPARE(masonryJob().logLines(),
        (QStringList { u"Итоги произведенного расчета:"_s, u"Объем кирпичной кладки, м3.: 8,964"_s,
            u"Кирпич глиняный обыкновенный, шт.: 3540,78"_s, u"Раствор, м3: 2,107"_s,
            u"Пробки деревянные, м3: 0,008964"_s }));
    QCOMPARE(sowingJob().logLines().mid(0, 4),
        (QStringList { u"Условия расчета:"_s, u"Посев трав гидропосевом, 1000 м2"_s,
            u"Площадь участка, м2: 100"_s, u"Необходимые материалы:"_s }));
    QCOMPARE(
        masonryJob().summary, u"стена 10 × 3 м, толщина 0,36 м, окна 2 × 1,5 м, двери 1 × 2,1 м"_s);
    // The work quantity is the masonry volume, the same 8,964 as the first logged row.
    QCOMPARE(masonryJob().workQuantity()->text, u"8,964"_s);
}

void TestStatement::totals_data()
{
    QTest::addColumn<QString>("material");
    QTest::addColumn<QString>("total");
    // Worked by hand from the job: counts multiply, like materials of different captions add.
    QTest::newRow("bricks, 1 + 3 walls") << u"brick"_s << u"14163,12"_s;
    QTest::newRow("mortar") << u"mortar"_s << u"8,426"_s;
    QTest::newRow("concrete: foundations m3 and underlayer cubic metres")
        << u"concrete"_s << u"11,784"_s;
    QTest::newRow("drying oil of two captions") << u"drying_oil"_s << u"3,76"_s;
    QTest::newRow("formwork panels x 4") << u"formwork_panels"_s << u"22,4"_s;
    QTest::newRow("red lead") << u"red_lead"_s << u"0,54"_s;
    QTest::newRow("grass seeds") << u"grass_seeds"_s << u"3"_s;
    QTest::newRow("unused turf is not listed") << u"turf"_s << u"<none>"_s;
    // Acid-resistant concrete has its own key, so its quantities are not added to concrete.
    QTest::newRow("acid-resistant concrete is not concrete")
        << u"acid_resistant_concrete"_s << u"<none>"_s;
}

void TestStatement::totals()
{
    QFETCH(QString, material);
    QFETCH(QString, total);
    const Statement s = statementJob();
    // The QString's UTF-16 buffer is passed as a char16_t pointer; it stays valid while the
    // fetched string lives.
    QCOMPARE(totalText(s, reinterpret_cast<const char16_t *>(material.utf16())), total);
}

void TestStatement::totalsAddTheStoredPositionQuantities()
{
    // Independently: each position's quantity is its results' sum times the count, stored;
    // a total is the extended sum of those, stored.
    const Statement s = statementJob();
    // Each total is rebuilt from scratch: per position, matching material results are summed in
    // long double, multiplied by the count and rounded once to double.
    for (const MaterialQuantity &t : s.totals(u',')) {
        long double sum = 0;
        for (int i = 0; i < s.size(); ++i) {
            const StatementPosition &p = s.at(i);
            long double perPiece = 0;
            for (const CalculationResult &r : p.calculation.results)
                if (r.kind == ResultKind::Material
                    && r.material == QStringView(materials()[t.material].key))
                    perPiece += r.value;
            const double position = static_cast<double>(perPiece * p.count);
            QCOMPARE(
                bits(s.quantity(i, t.material, u',').value), bits(perPiece == 0 ? 0.0 : position));
            sum += position;
        }
        // The positions' doubles are summed in long double and rounded once more; any other order
        // of rounding may differ in the last bit.
        QCOMPARE(bits(t.value), bits(static_cast<double>(sum)));
    }
}

void TestStatement::subtotalsAndWorkQuantitiesAreNoMaterials()
{
    const Calculation painting = paintingJob();
    // Result 3 is the paint composition subtotal and result 0 the work quantity; neither may
    // appear among the totals.
    QCOMPARE(painting.results[3].caption, u"Состав окрасочный, кг"_s);
    QCOMPARE(painting.results[3].kind, ResultKind::Subtotal);
    QCOMPARE(painting.results[0].kind, ResultKind::WorkQuantity);
    Statement s;
    // The position is inserted at index 0 with no name and a count of 1.
    s.insert(0, { painting, QString(), 1 });
    QStringList listed;
    for (const MaterialQuantity &t : s.totals(u','))
        listed << QString::fromUtf16(materials()[t.material].name) + u' ' + t.text;
    // 3,74 of paint composition is red lead and drying oil already counted.
    QCOMPARE(listed,
        (QStringList { u"Олифа 3,76"_s, u"Краски тертые 0,112"_s, u"Сурик железный тертый 0,54"_s,
            u"Ветошь 0,02"_s }));
    QCOMPARE(s.workQuantity(0, u',').text, u"20"_s);
}

void TestStatement::otherUnitIsCountedInTheMaterialsOwn()
{
    // Bitumen in kilograms and in barrels of 200 kg: one material, one column, one total and
    // one line to order, all in kilograms; the barrels are shown and logged, nothing more.
    Calculation c;
    c.work = u"Гидроизоляция"_s;
    // Both results name bitumen: the first as Material in kilograms, the second as OtherUnit in
    // barrels.
    c.results << makeResult(
        0, u"Битум, кг"_s, { ResultKind::Material, u"bitumen", u"кг" }, 50, 4, u',')
              << makeResult(1, u"Битум, бочек"_s, { ResultKind::OtherUnit, u"bitumen", u"бочка" },
                     0.25, 4, u',');
    QCOMPARE(c.results[1].material, u"bitumen"_s);
    QCOMPARE(c.logLines(), (QStringList { u"Битум, кг: 50"_s, u"Битум, бочек: 0,25"_s }));
    Statement s;
    s.insert(0, { c, u"Кровля"_s, 2 });
    const int bitumen = int(findMaterial(u"bitumen"_s) - materials().data());
    // Two results, yet one used material, since OtherUnit adds no column.
    QCOMPARE(s.usedMaterials(), std::vector<int> { bitumen });
    const std::vector<MaterialQuantity> totals = s.totals(u',');
    QCOMPARE(totals.size(), std::size_t(1));
    // 50 kg times count 2 gives 100; the barrels, 0,25 times 2, add nothing.
    QCOMPARE(totals[0].text, u"100"_s);
    const std::vector<MaterialOrder> orders = materialOrders(totals, JobOrder {});
    QCOMPARE(orders.size(), std::size_t(1));
    // A default JobOrder is used, so the need to order equals the total, 100 kg.
    QCOMPARE(orders[0].need, 100.0);
    const QString csv = QString::fromUtf8(statementCsv(s, u"13.12.2026"_s));
    // The position's name is written, but neither the barrels' 0,5 nor their unit.
    QVERIFY2(csv.contains(u"Кровля;"_s) && !csv.contains(u"0,5"_s) && !csv.contains(u"боч"_s),
        qPrintable(csv));
}

void TestStatement::countMultipliesAndBeyondTheRangeShowsOverflow()
{
    Statement s;
    s.insert(0, { foundationJob(), QString(), 1 });
    s.setCount(0, 1000);
    // 2436 for a thousand foundations means 2,436 of concrete per piece, the figure
    // largestTotalsInFixedNotation also expects.
    QCOMPARE(s.quantity(0, materialIndex(u"concrete"), u',').text, u"2436"_s);
    // A count below one is raised to one rather than refused.
    s.setCount(0, 0); // a count is at least one
    QCOMPARE(s.at(0).count, 1);
    // A huge wall: one piece is stored, a million of them leave the double range.
    const Calculation wall = kMasonryCalculator(
        { { u"1E150"_s, u"1E150"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"1"_s }, 0, u',' });
    s.insert(1, { wall, QString(), 1000000 });
    QCOMPARE(s.quantity(1, materialIndex(u"brick"), u',').text, u"переполнение"_s);
    QVERIFY(std::isinf(s.totals(u',').front().value));
}

void TestStatement::csvParsesBack()
{
    const QByteArray bytes = statementCsv(statementJob(), u"11.12.2026"_s);
    // The text starts with the UTF-8 byte order mark EF BB BF, which mid(3) strips before parsing.
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    QVERIFY(bytes.endsWith("\r\n"));
    const QList<QStringList> rows = parseCsv(QString::fromUtf8(bytes.mid(3)));
    QCOMPARE(rows[0], QStringList { u"Ведомость материалов"_s });
    QCOMPARE(rows[1], QStringList { u"Кладомер 2, 11.12.2026"_s });
    // Rows 0 and 1 hold the title and the program line with the date; row 3 holds the column
    // header.
    const QStringList header = rows[3];
    QCOMPARE(header.mid(0, 7),
        (QStringList { u"№"_s, u"Работа"_s, u"Наименование"_s, u"Исходные данные"_s,
            u"Количество"_s, u"Объем работ"_s, u"Ед. изм."_s }));
    // Material columns follow the fixed ones, so the bricks column is found by its caption.
    const qsizetype bricks = header.indexOf(u"Кирпич глиняный обыкновенный, шт."_s);
    QVERIFY(bricks > 0);
    // The second wall: a name with ";" and quotes comes back whole, its bricks times three.
    QCOMPARE(rows[5][2], u"Стены; \"типовые\""_s);
    QCOMPARE(rows[5][4], u"3"_s);
    QCOMPARE(rows[5][5], u"26,89"_s);
    QCOMPARE(rows[5][static_cast<int>(bricks)], u"10622,34"_s);
    // The six position rows, 4 to 9, have as many fields as the header, so no name's ";" split a
    // field.
    for (const QStringList &row : rows.mid(4, 6))
        QCOMPARE(row.size(), header.size());
    const qsizetype totalsAt = rows.indexOf(QStringList { u"Итого по материалам"_s });
    QVERIFY(totalsAt > 0);
    // The totals section is a heading row, then a three-column header, then one row per material.
    QCOMPARE(rows[totalsAt + 1], (QStringList { u"Материал"_s, u"Ед. изм."_s, u"Итого"_s }));
    QVERIFY(rows.contains(QStringList { u"Бетон"_s, u"м3"_s, u"11,784"_s }));
}

void TestStatement::countsFromText_data()
{
    QTest::addColumn<QString>("text");
    // A count of 0 marks a text that must be refused with the given reason.
    QTest::addColumn<int>("count"); // 0: refused
    QTest::addColumn<QString>("reason");
    QTest::newRow("whole") << u"4"_s << 4 << QString();
    QTest::newRow("pasted with blanks and a line end") << u" 12\n"_s << 12 << QString();
    QTest::newRow("leading zeros") << u"007"_s << 7 << QString();
    QTest::newRow("the largest") << u"1000000"_s << 1000000 << QString();
    QTest::newRow("fraction, comma") << u"1,5"_s << 0 << u"дробное число"_s;
    QTest::newRow("fraction, point") << u"1.5"_s << 0 << u"дробное число"_s;
    QTest::newRow("exponent") << u"1e9"_s << 0 << u"допустимы только цифры"_s;
    QTest::newRow("beyond int") << u"2147483648"_s << 0 << u"слишком большое число"_s;
    QTest::newRow("one too many") << u"1000001"_s << 0 << u"слишком большое число"_s;
    QTest::newRow("forty digits") << QString(40, u'9') << 0 << u"слишком большое число"_s;
    QTest::newRow("zero") << u"0"_s << 0 << u"меньше одной штуки"_s;
    QTest::newRow("negative") << u"-1"_s << 0 << u"отрицательное число"_s;
    QTest::newRow("plus sign") << u"+3"_s << 0 << u"допустимы только цифры"_s;
    QTest::newRow("letters") << u"три"_s << 0 << u"допустимы только цифры"_s;
    QTest::newRow("empty") << QString() << 0 << u"пустое значение"_s;
    QTest::newRow("blanks only") << u"   "_s << 0 << u"пустое значение"_s;
    QTest::newRow("thousands blank") << u"1 000"_s << 0 << u"допустимы только цифры"_s;
}

void TestStatement::countsFromText()
{
    QFETCH(QString, text);
    QFETCH(int, count);
    QFETCH(QString, reason);
    QString error;
    const std::optional<int> taken = countFromText(text, &error);
    if (count > 0) {
        QCOMPARE(taken, std::optional<int>(count));
        QVERIFY(error.isEmpty());
    } else {
        QVERIFY(!taken);
        // The text is quoted whole up to 40 characters; longer text is cut to 40 plus an ellipsis.
        // The "forty digits" row has exactly 40, so it is quoted uncut. The spaces in 1 000 000
        // are non-breaking.
        QCOMPARE(error,
            u"Количество «%1» не принято: %2. Количество — целое число штук от 1 до 1\u00A0000\u00A0000."_s
                .arg(text.size() > 40 ? text.left(40) + u'…' : text, reason));
    }
}

void TestStatement::nameThatDoesNotFitACellIsRefused()
{
    QString error;
    const QString fits(kMaxNameLength, u'ж');
    QCOMPARE(nameFromText(fits, &error), std::optional<QString>(fits));
    // An emoji at the edge takes two code units: the name is refused whole, never split.
    const QString over = QString(kMaxNameLength - 1, u'ж') + u"🧱"_s;
    QVERIFY(!nameFromText(over, &error));
    QCOMPARE(error,
        u"Наименование не принято: в нем 32\u00A0768 знаков, а в ячейку помещается не более 32\u00A0767."_s);
}

void TestStatement::positionsShowThePagesDigits()
{
    // A material of one piece shows in the statement as its page shows it (concrete 0,2923 on
    // the foundation page and in the statement alike), wherever the page's text is fixed.
    const Calculation jobs[]
        = { masonryJob(), foundationJob(), paintingJob(), underlayerJob(), sowingJob() };
    int compared = 0;
    for (const Calculation &c : jobs) {
        Statement s;
        s.insert(0, { c, QString(), 1 });
        for (const CalculationResult &r : c.results) {
            // Only nonzero material results are compared; exponent texts such as 1E+150 are left
            // out, as the statement's text is fixed notation.
            if (r.kind != ResultKind::Material || r.value == 0 || r.text.contains(u'E'))
                continue;
            const int material
                = materialIndex(reinterpret_cast<const char16_t *>(r.material.utf16()));
            // A material named by two results, such as drying oil, is their sum in the statement,
            // so only materials named once are compared.
            const bool alone
                = std::count_if(c.results.begin(), c.results.end(),
                      [&](const CalculationResult &o) { return o.material == r.material; })
                == 1;
            if (!alone)
                continue; // the drying oil of two rows is their sum
            QCOMPARE(s.quantity(0, material, u',').text, r.text);
            QCOMPARE(totalText(s, reinterpret_cast<const char16_t *>(r.material.utf16())), r.text);
            ++compared;
        }
    }
    // At least 15 comparisons, so the filters above cannot silently skip every result.
    QVERIFY(compared >= 15);
    QCOMPARE(totalText(statementJob(), u"concrete"), u"11,784"_s);
}

void TestStatement::largeTotalsInFixedNotation()
{
    Statement s;
    for (int i = 0; i < 10000; ++i)
        s.insert(i, { masonryJob(), QString(), 1 });
    // The foundation goes in front of the 10 000 walls.
    s.insert(0, { foundationJob(), QString(), 1 }); // and a small one
    // Independently: 10 000 times the stored mortar of one wall, every integer digit shown.
    const double mortar = masonryJob().results[2].value;
    QCOMPARE(masonryJob().results[2].caption, u"Раствор, м3"_s);
    // The mortar per wall, shown as 2,107, times 10 000 in long double gives about 21 070; five
    // digits with no decimals prove the whole integer part is printed.
    const QString expected = QString::number(static_cast<double>(mortar * 10000.0L), 'f', 0);
    QCOMPARE(expected.size(), 5);
    QCOMPARE(totalText(s, u"mortar"), expected);
    // 3540,78 bricks per wall times 10 000 gives 35407800, with no exponent.
    QCOMPARE(totalText(s, u"brick"), u"35407800"_s);
    QCOMPARE(totalText(s, u"concrete"), u"2,436"_s); // as the foundation page shows it
    const QString csv = QString::fromUtf8(statementCsv(s, u"11.12.2026"_s));
    QVERIFY(csv.contains(u"Раствор;м3;"_s + expected + u"\r\n"_s));
    // No "E" anywhere in the CSV, so no quantity was written in exponent notation.
    QVERIFY(!csv.contains(u'E'));
}

void TestStatement::csvNamesThatLookLikeFormulas_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("field");
    // A name starting with =, +, -, @, a tab or a CR gets a leading apostrophe and is quoted with
    // its quotes doubled; a name with "=" only inside stays bare.
    QTest::newRow("link") << u"=HYPERLINK(\"http://x\";\"y\")"_s
                          << u"\"'=HYPERLINK(\"\"http://x\"\";\"\"y\"\")\""_s;
    QTest::newRow("sum") << u"=1+1"_s << u"\"'=1+1\""_s;
    QTest::newRow("two formulas") << u"=2*3;=4*5"_s << u"\"'=2*3;=4*5\""_s;
    QTest::newRow("plus") << u"+1+1"_s << u"\"'+1+1\""_s;
    QTest::newRow("minus") << u"-2+3"_s << u"\"'-2+3\""_s;
    QTest::newRow("at") << u"@SUM(1;2)"_s << u"\"'@SUM(1;2)\""_s;
    QTest::newRow("tab") << u"\t=1+1"_s << u"\"'\t=1+1\""_s;
    QTest::newRow("carriage return") << u"\r=1+1"_s << u"\"'\r=1+1\""_s;
    QTest::newRow("plain name stays bare") << u"Стена по оси А"_s << u"Стена по оси А"_s;
    QTest::newRow("a formula sign inside") << u"Стена А=Б"_s << u"Стена А=Б"_s;
}

void TestStatement::csvNamesThatLookLikeFormulas()
{
    QFETCH(QString, name);
    QFETCH(QString, field);
    QCOMPARE(csvTextField(name), field);
    Statement s;
    s.insert(0, { masonryJob(), name, 1 });
    // The same field must appear between semicolons in the full statement CSV, not only from
    // csvTextField.
    QVERIFY(QString::fromUtf8(statementCsv(s, u"11.12.2026"_s)).contains(u";"_s + field + u";"_s));
}

void TestStatement::csvReadByCalcAsTextAndNumbers()
{
    // LibreOffice opens the CSV: every name is a text (nothing evaluated), and every quantity a
    // number equal to the text the window shows, large totals with all their integer digits.
    QStringList names;
    for (const char *n : { "=HYPERLINK(\"http://x\";\"y\")", "=1+1", "=2*3;=4*5", "+1+1", "-2+3",
             "@SUM(1;2)", "\t=1+1", "Стена по оси А" })
        names << QString::fromUtf8(n);
    Statement s;
    for (const QString &n : names)
        s.insert(s.size(), { masonryJob(), n, 1 });
    s.insert(s.size(), { foundationJob(), u"Фундамент"_s, 1 });
    // Ten thousand walls give large totals whose integer digits must all survive the CSV.
    s.insert(s.size(), { masonryJob(), u"Много стен"_s, 10000 });
    QTemporaryDir dir;
    QFile csv(dir.filePath(u"names.csv"_s));
    QVERIFY(csv.open(QIODevice::WriteOnly));
    csv.write(statementCsv(s, u"11.12.2026"_s));
    csv.close();
    // An empty path is taken as Calc failing to open the CSV.
    const QString xlsx = openCsvInCalc(csv.fileName(), dir.path());
    QVERIFY2(!xlsx.isEmpty(), "LibreOffice did not open the CSV");
    const QString out = runReader(QStringLiteral(KLADOMER_PYTHON),
        { QStringLiteral(KLADOMER_TESTS_DIR "/read_xlsx.py"), xlsx });
    QVERIFY2(!out.startsWith(u"<failed>"_s), qPrintable(out));
    QMap<QPair<int, int>, QString> cells; // (row, column) -> type and value
    for (const QString &line : out.split(u'\n')) {
        const QStringList f = line.split(u'\t');
        // The reader's lines are tab-separated; lines marked "cell" carry row, column, value type
        // and value, kept here as "type value" keyed by row and column.
        if (f.size() >= 6 && f[1] == u"cell"_s)
            cells[{ f[2].toInt(), f[3].toInt() }] = f[4] + u' ' + f[5];
    }
    // Names in column 3 from row 5 on; a formula would be read as its value or an error.
    for (int i = 0; i < names.size(); ++i) {
        // Every name but the Cyrillic one must read back with its apostrophe, as text and
        // unevaluated; the reader shows a tab as a space.
        const QString expected = (names[i].startsWith(u'С') ? QString() : u"'"_s)
            + QString(names[i]).replace(u'\t', u' ');
        QCOMPARE(cells.value({ 5 + i, 3 }), u"s "_s + expected);
    }
    // The totals: material in column 1, the total in column 3, a number as the window shows it.
    int totals = 0;
    for (const MaterialQuantity &t : s.totals(u',')) {
        const QString material = QString::fromUtf16(materials()[t.material].name);
        const auto at
            = std::find_if(cells.keyValueBegin(), cells.keyValueEnd(), [&](const auto &kv) {
                  // A material's total row is found below the positions, by its name as text in
                  // column 1.
                  return kv.first.first > 5 + s.size() && kv.first.second == 1
                      && kv.second == u"s "_s + material;
              });
        QVERIFY2(at != cells.keyValueEnd(), qPrintable(material));
        const QString read = cells.value({ at->first.first, 3 });
        // The total must be read as a number, type "n", equal to the window's text once its comma
        // becomes a point.
        QVERIFY2(read.startsWith(u"n "_s), qPrintable(read));
        QCOMPARE(read.mid(2).toDouble(), QString(t.text).replace(u',', u'.').toDouble());
        ++totals;
    }
    // This statement yields nine totals, and each was found and checked.
    QCOMPARE(totals, 9);
}

QTEST_GUILESS_MAIN(TestStatement)
#include "tst_statement.moc"
