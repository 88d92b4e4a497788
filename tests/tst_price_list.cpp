// The user's price list: money typed as text read to exact kopecks, the CSV written and read
// back unchanged, and an import that takes the good rows and names every bad one.
#include "files/csv.h"
#include "files/price_list_file.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestPriceList : public QObject {
    Q_OBJECT
private slots:
    void kopecksFromText_data();
    void kopecksFromText();
    void csvRowsAsWritten_data();
    void csvRowsAsWritten();
    void csvRoundTrip();
    void importReportsEveryBadRow();
};

void TestPriceList::kopecksFromText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("kopecks"); // -1: refused
    QTest::newRow("roubles and kopecks") << u"12,50"_s << qint64(1250);
    QTest::newRow("a point") << u"12.5"_s << qint64(1250);
    // A blank between digit groups is taken as grouping. «1 250» is 1 250 roubles, 125 000
    // kopecks; a no-break space works the same way, so «6 500,00» is 650 000.
    QTest::newRow("whole roubles, grouped") << u"1 250"_s << qint64(125000);
    QTest::newRow("a thin space as group") << u"6\u00A0500,00"_s << qint64(650000);
    QTest::newRow("kopecks only") << u"0,07"_s << qint64(7);
    // At most two kopeck digits are taken: «1,005» would be half a kopeck and is refused, not
    // rounded.
    QTest::newRow("three kopeck digits") << u"1,005"_s << qint64(-1);
    QTest::newRow("a comma and nothing") << u"12,"_s << qint64(-1);
    QTest::newRow("letters") << u"12 руб."_s << qint64(-1);
    QTest::newRow("negative") << u"-5"_s << qint64(-1);
    QTest::newRow("empty") << QString() << qint64(-1);
    QTest::newRow("an exponent") << u"1e3"_s << qint64(-1);
}

void TestPriceList::kopecksFromText()
{
    QFETCH(QString, text);
    QFETCH(qint64, kopecks);
    // The leading :: reaches the free function, because the slot of the same name hides it inside
    // the class. An empty optional becomes -1 to match the refused rows.
    const std::optional<qint64> read = ::kopecksFromText(text);
    QCOMPARE(read.value_or(-1), kopecks);
}

void TestPriceList::csvRowsAsWritten_data()
{
    // A CSV's bytes and the rows read from them, fields joined with «|», rows with «/».
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("rows");
    QTest::newRow("nothing") << QByteArray() << QString();
    // A UTF-8 byte-order mark at the start is skipped and makes no row of its own.
    QTest::newRow("only a byte-order mark") << QByteArray("\xEF\xBB\xBF") << QString();
    QTest::newRow("a mark, then a row") << QByteArray("\xEF\xBB\xBF"
                                                      "a;b\r\n")
                                        << u"a|b"_s;
    // CRLF, LF and a lone CR each end a row, so these bytes give four rows. Two «;» side by side
    // make an empty field.
    QTest::newRow("line breaks of every kind")
        << QByteArray("a;b\r\nc\nd;;e\rf") << u"a|b/c/d||e/f"_s;
    // The blank line becomes a row that joins to empty text, hence «a//b». The final «\n» after b
    // adds no row.
    QTest::newRow("an empty line between") << QByteArray("a\n\nb\n") << u"a//b"_s;
    // Inside quotes, «;» and a line break belong to the field, and a doubled quote stands for one
    // quote.
    QTest::newRow("quoted «;», line break and quote")
        << QByteArray("\"x;y\";\"1\n2\";\"say \"\"hi\"\"\"\n") << u"x;y|1\n2|say \"hi\""_s;
    // A quote in mid-field opens a quoted stretch that runs to the next quote. The quotes are
    // dropped, so «ab"c;d"e» reads as «abc;de».
    QTest::newRow("a quote in the middle of a field")
        << QByteArray("ab\"c;d\"e;f") << u"abc;de|f"_s;
    // A quote never closed runs to the end of the bytes, taking the «;» and the line break into
    // one field.
    QTest::newRow("a quote never closed") << QByteArray("a;\"b;c\nd") << u"a|b;c\nd"_s;
    QTest::newRow("Cyrillic") << QByteArray("Кирпич;шт.\r\n") << u"Кирпич|шт."_s;
    // The broken byte becomes U+FFFD inside its own field, without swallowing the «;» or the valid
    // character after it.
    QTest::newRow("a broken UTF-8 sequence stays in its field") << QByteArray("a\xD0"
                                                                              ";\xD0\x9A")
                                                                << u"a\uFFFD|К"_s;
}

void TestPriceList::csvRowsAsWritten()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, rows);
    CsvRows reader(bytes);
    QStringList read;
    // next fills row and returns false once the bytes are used up.
    for (QStringList row; reader.next(row);)
        read << row.join(u'|');
    QCOMPARE(read.join(u'/'), rows);
    // After the last row the position equals the byte count, BOM-only input included, so nothing
    // is left unread.
    QCOMPARE(reader.position(), bytes.size());
}

void TestPriceList::csvRoundTrip()
{
    PriceList list;
    // The source holds «;», a comma and quotes, so the writer has to quote it for the round trip
    // to give it back whole.
    list.set({ u"brick"_s, 1250, Pack { u"поддон|поддона|поддонов"_s, 480 }, QDate(2026, 12, 1),
        u"Завод «Керамика»; прайс №7, \"опт\""_s });
    list.set({ u"mortar"_s, 650000, std::nullopt, QDate(), u"=цена склада+5%"_s });
    list.set({ u"wooden_plugs"_s, 7, Pack { u"мешок"_s, 0.05 }, QDate(2026, 11, 30), u"склад"_s });
    const QByteArray csv = priceListCsv(list);
    QVERIFY(csv.startsWith("\xEF\xBB\xBF"));
    // The material's name and unit come from the program, not from the entry, and 1250 kopecks are
    // written as «12,50».
    QVERIFY(csv.contains("brick;Кирпич глиняный обыкновенный;шт.;12,50;480;"));
    const PriceImport back = priceListFromCsv(csv);
    QCOMPARE(back.refused, QStringList());
    // Writing back what was read gives the same bytes, so nothing is lost, altered or reordered.
    QCOMPARE(priceListCsv(back.list), csv);
    const PriceEntry *brick = back.list.find(u"brick"_s);
    QVERIFY(brick && brick->pack);
    QCOMPARE(brick->pack->units, 480.0);
    QCOMPARE(brick->source, u"Завод «Керамика»; прайс №7, \"опт\""_s);
    QCOMPARE(back.list.find(u"wooden_plugs"_s)->pack->units, 0.05);
    // A source that a spreadsheet would take for a formula is written as a text, read back as
    // typed.
    QVERIFY(csv.contains("\"'=цена склада+5%\""));
    QCOMPARE(back.list.find(u"mortar"_s)->source, u"=цена склада+5%"_s);
}

void TestPriceList::importReportsEveryBadRow()
{
    // Texts too long for the job file are refused whole, never cut.
    const QByteArray csv
        = "Код;Материал;Ед. изм.;Цена, руб.;В упаковке;Упаковка;Дата цены;Источник\r\n"
          "brick;Кирпич;шт.;12,50;480;поддон;01.12.2026;завод\r\n"
          "tiles;Черепица;шт.;80;;;;\r\n"
          "mortar;Раствор;кг;6500;;;;\r\n"
          "sand;Песок;м3;шестьсот;;;;\r\n"
          "clay;Глина;м3;900;-2;мешок;;\r\n"
          "rags;Ветошь;кг;45;;;2026-12-01;\r\n"
          "cement\r\n"
          "\r\n"
          "sawdust;Опилки;м3;1 200,00;;;;\r\n"
          "bitumen;Битум;кг;50;10;"
        + QByteArray(101, 'x') + ";;\r\n" + "turf;Дерн;м2;30;;;;" + QByteArray(1001, 'x') + "\r\n";
    const PriceImport imported = priceListFromCsv(csv);
    QCOMPARE(imported.refused,
        (QStringList { u"строка 3: неизвестный материал «tiles»"_s,
            u"строка 4: единица «кг» не та: Раствор считается в «м3»"_s,
            u"строка 5: цена «шестьсот» не число рублей с копейками"_s,
            u"строка 6: в упаковке «-2» — не число больше нуля"_s,
            u"строка 7: дата «2026-12-01» не в виде ДД.ММ.ГГГГ"_s, u"строка 8: не хватает полей"_s,
            u"строка 11: название упаковки длиннее 100 знаков"_s,
            u"строка 12: источник длиннее 1000 знаков"_s }));
    // Of the data rows only brick and sawdust pass. «1 200,00» is 120 000 kopecks, and
    // «01.12.2026» reads as a DD.MM.YYYY date.
    QCOMPARE(imported.list.entries().size(), std::size_t(2));
    QCOMPARE(imported.list.find(u"sawdust"_s)->priceKopecks, qint64(120000));
    QCOMPARE(imported.list.find(u"brick"_s)->date, QDate(2026, 12, 1));
}

QTEST_GUILESS_MAIN(TestPriceList)
#include "tst_price_list.moc"
