// Prices in the real window: the order columns turned on and off, the reserve typed into the
// totals, the price list window (typing, saving, importing CSV and Excel with refused rows
// reported, exporting), «Обновить цены» with old and new prices and its undo, a saved job that
// keeps its prices when the list changes, and the files written with prices.
#include "app/clock.h"
#include "app/main_window.h"
#include "export/export_module.h"
#include "files/job_file.h"
#include "files/price_list_file.h"
#include "files/recovery.h"
#include "readers.h"
#include "statement_job.h"
#include "statement_windows/price_dialogs.h"
#include "statement_windows/statement_model.h"
#include "statement_windows/statement_window.h"
#include "test_support.h"
#include "window_fixture.h"

#include <QAccessible>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QUndoStack>

using namespace Qt::StringLiterals;

namespace {
const PriceEntry kBricks { u"brick"_s, 1450, Pack { u"поддон|поддона|поддонов"_s, 480 },
    QDate(2026, 12, 1), u"Счет № 118"_s };
const PriceEntry kMortar { u"mortar"_s, 520000, std::nullopt, QDate(2026, 12, 1), QString() };

// The texts of a table's row.
QStringList rowTexts(const QAbstractItemModel *model, int row)
{
    QStringList texts;
    for (int c = 0; c < model->columnCount(); ++c)
        texts << model->index(row, c).data().toString();
    return texts;
}

// The row of the material's name in the first column, or -1.
int rowOf(const QAbstractItemModel *model, const QString &name)
{
    for (int r = 0; r < model->rowCount(); ++r)
        if (model->index(r, 0).data().toString() == name)
            return r;
    return -1;
}

// Types the text into the cell through its editor, as a user does: F2, the text, Enter.
void typeIntoCell(QTableView *view, const QModelIndex &index, const QString &text)
{
    view->window()->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), view->window());
    view->setFocus();
    view->setCurrentIndex(index);
    QTest::keyClick(view, Qt::Key_F2);
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(editor);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    // Latin letters and digits are typed; other texts are put in as a paste puts them.
    bool latin = true;
    for (QChar c : text)
        latin = latin && c.unicode() < 0x80;
    if (latin)
        QTest::keyClicks(editor, text);
    else
        editor->insert(text);
    QTest::keyClick(editor, Qt::Key_Return);
}

// The text with the blanks between digits made the Russian thousands separator.
QString grouped(QString text)
{
    static const QRegularExpression betweenDigits(u"(?<=\\d) (?=\\d)"_s);
    return text.replace(betweenDigits, QString(QChar(0x00A0)));
}
} // namespace

class TestPrices : public QObject, protected WindowFixture {
    Q_OBJECT
private slots:
    void init();
    void cleanup()
    {
        stopWindow();
        Clock::setSource({});
    }

    void orderColumnsFollowTheMenu();
    void reserveTypedInTheTotals();
    void priceListTypedAndSaved();
    void importReportsEveryRefusedRow_data();
    void importReportsEveryRefusedRow();
    void workbookRoundTrip();
    void damagedWorkbookChangesNothing_data();
    void damagedWorkbookChangesNothing();
    void priceWindowsSpeakTheirControls();
    void closingAsksAboutUnsavedPrices();
    void failedSaveKeepsTheWindow();
    void stoppedProgramKeepsUnsavedPrices_data();
    void stoppedProgramKeepsUnsavedPrices();
    void updateShowsOldAndNewAndUndoes();
    void savedJobKeepsItsPrices();
    void filesCarryOrderAndCost();

private:
    StatementWindow *window() { return m_window->statementWindow(); }
    StatementModel *model() { return m_window->statement(); }
    void fillWithTheJob();
    void savePriceList(const std::vector<PriceEntry> &entries);
    // «Обновить цены» answered «Применить»; the dialog's rows as they were shown.
    QList<QStringList> updatePrices();
    // «Прайс-лист…» opened from the menu.
    PriceListDialog *openPriceList();
    // The list of bricks opened, mortar's price typed and not saved; every question about it
    // counted in `asked` and answered «Отмена».
    PriceListDialog *openWithAnUnsavedPrice(int *asked);
};

void TestPrices::init()
{
    Clock::setSource([] { return QDateTime(QDate(2026, 12, 11), QTime(14, 5, 9)); });
    startWindow();
    m_window->Timer1Timer();
    QDir().mkdir(u"data"_s);
    m_window->StatementClick();
    window()->askToSaveChanges = [] { return int(QMessageBox::No); };
    window()->askToRecompute = [](int) { return false; };
}

void TestPrices::fillWithTheJob()
{
    const Statement job = statementJob();
    for (int i = 0; i < job.size(); ++i)
        model()->addPosition(job.at(i).calculation);
}

void TestPrices::savePriceList(const std::vector<PriceEntry> &entries)
{
    PriceList list;
    for (const PriceEntry &e : entries)
        list.set(e);
    ::savePriceList(window()->priceListFile, list);
}

QList<QStringList> TestPrices::updatePrices()
{
    QList<QStringList> shown;
    window()->askToUpdatePrices = [&shown](PriceUpdateDialog &dialog) -> std::optional<JobOrder> {
        for (int r = 0; r < dialog.table->model()->rowCount(); ++r)
            shown << rowTexts(dialog.table->model(), r);
        return dialog.updated();
    };
    window()->updatePricesAction->trigger();
    return shown;
}

PriceListDialog *TestPrices::openPriceList()
{
    window()->priceListAction->trigger();
    auto *dialog = window()->findChild<PriceListDialog *>();
    if (dialog)
        dialog->today = [] { return QDate(2026, 12, 11); };
    return dialog;
}

PriceListDialog *TestPrices::openWithAnUnsavedPrice(int *asked)
{
    savePriceList({ kBricks });
    PriceListDialog *dialog = openPriceList();
    if (!dialog)
        return nullptr;
    dialog->askToSaveChanges = [asked] {
        ++*asked;
        return int(QMessageBox::Cancel);
    };
    const int mortar = rowOf(dialog->table->model(), u"mortar"_s);
    typeIntoCell(dialog->table, dialog->table->model()->index(mortar, 3), u"5200"_s);
    return dialog;
}

void TestPrices::orderColumnsFollowTheMenu()
{
    fillWithTheJob();
    QAbstractItemModel *totals = window()->totalsView->model();
    QCOMPARE(totals->columnCount(), 3);
    QVERIFY(window()->costLabel->isHidden());
    const QByteArray before = statementBytes(*model(), StatementWindow::Format::Csv, u"d"_s);

    window()->orderAction->trigger();
    QCOMPARE(totals->columnCount(), 7);
    QCOMPARE(totals->headerData(6, Qt::Horizontal).toString(), u"Стоимость, руб."_s);
    const int bricks = rowOf(totals, u"Кирпич глиняный обыкновенный"_s);
    // No prices yet: each says so, and the cost is no sum of zeros.
    // The two walls need 7 081,56 bricks: 7 082 whole ones.
    QCOMPARE(rowTexts(totals, bricks).mid(2),
        (QStringList {
            u"7081,56"_s, u"0"_s, grouped(u"7 082 шт."_s), u"нет цены"_s, u"нет цены"_s }));
    QVERIFY(window()->costLabel->isVisible());
    QVERIFY(window()->costLabel->text().startsWith(u"Сумма: нет цены"_s));
    QCOMPARE(QAccessible::queryAccessibleInterface(window()->costLabel)->text(QAccessible::Name),
        window()->costLabel->text());

    model()->undoStack()->undo();
    QCOMPARE(totals->columnCount(), 3);
    QVERIFY(window()->costLabel->isHidden());
    QVERIFY(!window()->orderAction->isChecked());
    // A job whose order columns are off writes what it wrote before.
    QCOMPARE(statementBytes(*model(), StatementWindow::Format::Csv, u"d"_s), before);
}

void TestPrices::reserveTypedInTheTotals()
{
    fillWithTheJob();
    window()->orderAction->trigger();
    QTableView *view = window()->totalsView;
    const int bricks = rowOf(view->model(), u"Кирпич глиняный обыкновенный"_s);
    typeIntoCell(view, view->model()->index(bricks, TotalsModel::Reserve), u"5"_s);
    QTRY_COMPARE(model()->statement().order().reserve(u"brick"_s), 500); // committed queued
    // 7 081,56 × 1,05 = 7 435,638, up to whole bricks.
    QCOMPARE(view->model()->index(bricks, TotalsModel::ToOrder).data().toString(),
        grouped(u"7 436 шт."_s));
    QCOMPARE(model()->undoStack()->undoText(), u"Изменение запаса"_s);

    typeIntoCell(view, view->model()->index(bricks, TotalsModel::Reserve), u"пять"_s);
    QTRY_COMPARE(m_errors->messages.size(), 1);
    QVERIFY(m_errors->messages[0].startsWith(u"Запас «пять» не принят"_s));
    QCOMPARE(model()->statement().order().reserve(u"brick"_s), 500);

    model()->undoStack()->undo();
    QCOMPARE(model()->statement().order().reserve(u"brick"_s), 0);
    QCOMPARE(view->model()->index(bricks, TotalsModel::ToOrder).data().toString(),
        grouped(u"7 082 шт."_s));
}

void TestPrices::priceListTypedAndSaved()
{
    PriceListDialog *dialog = openPriceList();
    QVERIFY(dialog);
    QTRY_VERIFY(dialog->isVisible());
    QTableView *table = dialog->table;
    const int bricks = rowOf(table->model(), u"brick"_s);
    typeIntoCell(table, table->model()->index(bricks, 3), u"14,5"_s);
    typeIntoCell(table, table->model()->index(bricks, 4), u"480"_s);
    typeIntoCell(table, table->model()->index(bricks, 5), u"поддон|поддона|поддонов"_s);
    typeIntoCell(table, table->model()->index(bricks, 7), u"=Счет № 118"_s);
    QTRY_COMPARE(table->model()->index(bricks, 7).data().toString(), u"=Счет № 118"_s);
    // A pack for a material with no price, and a price that is no sum, are refused.
    const int sand = rowOf(table->model(), u"sand"_s);
    typeIntoCell(table, table->model()->index(sand, 4), u"10"_s);
    typeIntoCell(table, table->model()->index(sand, 3), u"12,345"_s);
    QTRY_COMPARE(m_errors->messages.size(), 2);
    QCOMPARE(m_errors->messages[0], u"Песок: сначала укажите цену."_s);
    QVERIFY(m_errors->messages[1].startsWith(u"Песок: цена «12,345» не принята"_s));
    QCOMPARE(rowTexts(table->model(), bricks),
        (QStringList { u"brick"_s, u"Кирпич глиняный обыкновенный"_s, u"шт."_s, u"14,50"_s,
            u"480"_s, u"поддон|поддона|поддонов"_s, u"11.12.2026"_s, u"=Счет № 118"_s }));

    // «Сохранить» writes the list into the user's data folder, not the working folder.
    QVERIFY(window()->priceListFile.startsWith(m_dir->filePath(u"share/kladomer/"_s)));
    dialog->buttons->button(QDialogButtonBox::Save)->click();
    QTRY_VERIFY(!dialog->isVisible());
    const PriceImport saved = loadPriceList(window()->priceListFile);
    QVERIFY(saved.refused.isEmpty());
    QCOMPARE(saved.list.entries().size(), std::size_t(1));
    QVERIFY(*saved.list.find(u"brick"_s)
        == (PriceEntry { u"brick"_s, 1450, Pack { u"поддон|поддона|поддонов"_s, 480 },
            QDate(2026, 12, 11), u"=Счет № 118"_s }));

    // A change closed without saving is asked about; «Отмена» keeps the window.
    window()->priceListAction->trigger();
    QTRY_VERIFY((dialog = window()->findChild<PriceListDialog *>()) && dialog->isVisible());
    int asked = 0;
    dialog->askToSaveChanges = [&asked] {
        ++asked;
        return int(QMessageBox::Cancel);
    };
    // Del on the price takes the material out of the list.
    dialog->table->setFocus();
    dialog->table->setCurrentIndex(dialog->table->model()->index(bricks, 3));
    QTest::keyClick(dialog->table, Qt::Key_Delete);
    QVERIFY(!dialog->list().find(u"brick"_s));
    QVERIFY(dialog->isChanged());
    QTest::keyClick(dialog, Qt::Key_Escape);
    QCOMPARE(asked, 1);
    QVERIFY(dialog->isVisible());
    dialog->askToSaveChanges = [] { return int(QMessageBox::No); };
    dialog->reject();
    QCOMPARE(loadPriceList(window()->priceListFile).list.entries().size(), std::size_t(1));
}

void TestPrices::importReportsEveryRefusedRow_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray csv
        = "\xEF\xBB\xBF"
          "Код;Материал;Ед. изм.;Цена, руб.;В упаковке;Упаковка;Дата цены;Источник\r\n"
          "brick;Кирпич;шт.;14,50;480;поддон;01.12.2026;Счет\r\n"
          "tiles;Плитка;м2;900;;;;\r\n"
          "mortar;Раствор;м3;пять тысяч;;;;\r\n"
          "concrete;Бетон;т;6800;;;;\r\n"
          "sand;Песок;м3;1 250,00;;;32.13.2026;\r\n"
          "clay;Глина;м3;800;-3;мешок;;\r\n";
    QTest::newRow("CSV") << u"prices.csv"_s << csv;
    // The same rows as a spreadsheet program keeps them: written by openpyxl, numbers as
    // numbers, the date as a date.
    const QString script = uR"(
import datetime, sys, openpyxl
book = openpyxl.Workbook()
sheet = book.active
sheet.append(['Код', 'Материал', 'Ед. изм.', 'Цена, руб.', 'В упаковке', 'Упаковка', 'Дата цены', 'Источник'])
sheet.append(['brick', 'Кирпич', 'шт.', 14.5, 480, 'поддон', datetime.date(2026, 12, 1), 'Счет'])
sheet.append(['tiles', 'Плитка', 'м2', 900])
sheet.append(['mortar', 'Раствор', 'м3', 'пять тысяч'])
sheet.append(['concrete', 'Бетон', 'т', 6800])
sheet.append(['sand', 'Песок', 'м3', 1250, None, None, '32.13.2026'])
sheet.append(['clay', 'Глина', 'м3', 800, -3, 'мешок'])
book.save(sys.argv[1])
)"_s;
    QTest::newRow("Excel") << u"prices.xlsx"_s << script.toUtf8();
    // The same rows in a workbook put together by hand, as small programs write them: inline
    // strings, no shared strings, and no references on the rows and cells.
    const QString bare = uR"(
import sys, zipfile
from xml.sax.saxutils import escape
rows = [['Код', 'Материал', 'Ед. изм.', 'Цена, руб.', 'В упаковке', 'Упаковка', 'Дата цены', 'Источник'],
        ['brick', 'Кирпич', 'шт.', 14.5, 480, 'поддон', 46357, 'Счет'],
        ['tiles', 'Плитка', 'м2', 900], ['mortar', 'Раствор', 'м3', 'пять тысяч'],
        ['concrete', 'Бетон', 'т', 6800], ['sand', 'Песок', 'м3', 1250, '', '', '32.13.2026'],
        ['clay', 'Глина', 'м3', 800, -3, 'мешок']]
def cell(v):
    if isinstance(v, (int, float)):
        return '<c><v>%s</v></c>' % v
    return '<c t="inlineStr"><is><t>%s</t></is></c>' % escape(v)
sheet = ('<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>'
         + ''.join('<row>' + ''.join(cell(v) for v in r) + '</row>' for r in rows)
         + '</sheetData></worksheet>')
with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as z:
    z.writestr('xl/workbook.xml', '<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets><sheet name="A" sheetId="1" r:id="rId1"/></sheets></workbook>')
    z.writestr('xl/_rels/workbook.xml.rels', '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/a.xml"/></Relationships>')
    z.writestr('xl/worksheets/a.xml', sheet)
)"_s;
    QTest::newRow("Excel, put together by hand") << u"bare.xlsx"_s << bare.toUtf8();
}

void TestPrices::importReportsEveryRefusedRow()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, bytes);
    const QString path = u"data/"_s + file;
    if (file.endsWith(u".xlsx"_s)) {
        writeBytes(u"make.py"_s, bytes);
        QCOMPARE(runReader(QStringLiteral(KLADOMER_PYTHON), { u"make.py"_s, path }), QString());
    } else {
        writeBytes(path, bytes);
    }
    PriceListDialog *dialog = openPriceList();
    QVERIFY(dialog);
    int taken = -1;
    QStringList refused;
    dialog->showImportReport = [&](int n, const QStringList &r) {
        taken = n;
        refused = r;
    };
    QVERIFY(runGuarded([&] { dialog->importFile(path); }));
    QCOMPARE(taken, 1);
    QCOMPARE(refused,
        (QStringList { u"строка 3: неизвестный материал «tiles»"_s,
            u"строка 4: цена «пять тысяч» не число рублей с копейками"_s,
            u"строка 5: единица «т» не та: Бетон считается в «м3»"_s,
            u"строка 6: дата «32.13.2026» не в виде ДД.ММ.ГГГГ"_s,
            u"строка 7: в упаковке «-3» — не число больше нуля"_s }));
    QVERIFY(*dialog->list().find(u"brick"_s)
        == (PriceEntry {
            u"brick"_s, 1450, Pack { u"поддон"_s, 480 }, QDate(2026, 12, 1), u"Счет"_s }));
    QVERIFY(dialog->isChanged());
    dialog->askToSaveChanges = [] { return int(QMessageBox::No); };
    dialog->reject();
}

void TestPrices::workbookRoundTrip()
{
    PriceList list;
    list.set(kBricks);
    list.set(kMortar);
    list.set({ u"nails_100"_s, 12'345'678'901'23, Pack { u"ящик"_s, 12.5 }, QDate(2024, 2, 29),
        u"+7 (495) 000-00-00"_s });
    QString error;
    const QByteArray book = statementExports().priceListXlsx(list, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    PriceImport back;
    QVERIFY(statementExports().priceListFromXlsx(book, &back, &error));
    QVERIFY(back.refused.isEmpty());
    QVERIFY(back.list.entries() == list.entries());
    // The workbook's money is numbers in a money format, and its dates dates.
    writeBytes(u"data/prices.xlsx"_s, book);
    const QString cells = runReader(QStringLiteral(KLADOMER_PYTHON),
        { QStringLiteral(KLADOMER_TESTS_DIR "/read_xlsx.py"), u"data/prices.xlsx"_s });
    QVERIFY2(cells.contains(u"Прайс-лист\tcell\t2\t4\tn\t14.5\t#,##0.00\n"_s), qPrintable(cells));
    QVERIFY(cells.contains(u"Прайс-лист\tcell\t4\t4\tn\t12345678901.23\t#,##0.00\n"_s));
    QVERIFY(cells.contains(u"Прайс-лист\tcell\t2\t7\ts\t2026-12-01 00:00:00\tdd.mm.yyyy\n"_s));
    // The CSV export writes the same list.
    PriceListDialog *dialog = openPriceList();
    QVERIFY(dialog);
    dialog->exportFile(u"data/prices.csv"_s); // the dialog's list: empty here
    QCOMPARE(
        priceListFromCsv(readFile(u"data/prices.csv"_s)).list.entries().size(), std::size_t(0));
    dialog->reject();
}

void TestPrices::damagedWorkbookChangesNothing_data()
{
    QTest::addColumn<QByteArray>("bytes");
    PriceList list;
    list.set(kBricks);
    QString error;
    const QByteArray book = statementExports().priceListXlsx(list, &error);
    QTest::newRow("cut in half") << book.left(book.size() / 2);
    QTest::newRow("a zip's start and nothing else") << QByteArray("PK\x03\x04 and then noise");
    QByteArray lying = book;
    // The workbook part's size as the zip's directory states it (its name follows 46 bytes of
    // the entry), made smaller than what it unpacks to.
    const qsizetype directory = lying.lastIndexOf("xl/workbook.xml") - 46;
    QCOMPARE(lying.mid(directory, 4), QByteArray("PK\x01\x02"));
    lying[directory + 24] = 1;
    lying[directory + 25] = 0;
    lying[directory + 26] = 0;
    lying[directory + 27] = 0;
    QTest::newRow("a part larger than it says") << lying;
}

void TestPrices::damagedWorkbookChangesNothing()
{
    QFETCH(QByteArray, bytes);
    writeBytes(u"data/prices.xlsx"_s, bytes);
    PriceListDialog *dialog = openPriceList();
    QVERIFY(dialog);
    int reports = 0;
    dialog->showImportReport = [&reports](int, const QStringList &) { ++reports; };
    QVERIFY(!runGuarded([&] { dialog->importFile(u"data/prices.xlsx"_s); }));
    QCOMPARE(m_errors->messages.size(), 1);
    QVERIFY2(m_errors->messages[0].startsWith(u"Не удалось прочитать книгу «prices.xlsx»: это не "
                                              u"книга Excel или она повреждена"_s),
        qPrintable(m_errors->messages[0]));
    QCOMPARE(reports, 0);
    QVERIFY(!dialog->isChanged());
    QVERIFY(dialog->list().entries().empty());
    dialog->reject();
}

void TestPrices::priceWindowsSpeakTheirControls()
{
    // Every control the keyboard reaches has a name a screen reader says, and a price cell
    // gives the text it shows.
    fillWithTheJob();
    savePriceList({ kBricks });
    PriceListDialog *list = openPriceList();
    QVERIFY(list);
    PriceUpdateDialog update(TotalsModel(model()).orders(), JobOrder {},
        loadPriceList(window()->priceListFile).list, window());
    for (QWidget *dialog : { static_cast<QWidget *>(list), static_cast<QWidget *>(&update) }) {
        for (QWidget *control : dialog->findChildren<QWidget *>()) {
            if (control->focusPolicy() & Qt::TabFocus)
                QVERIFY2(!QAccessible::queryAccessibleInterface(control)
                              ->text(QAccessible::Name)
                              .isEmpty(),
                    qPrintable(control->objectName() + u' '
                        + QString::fromLatin1(control->metaObject()->className())));
        }
    }
    QAccessibleTableInterface *cells
        = QAccessible::queryAccessibleInterface(list->table)->tableInterface();
    QVERIFY(cells);
    QCOMPARE(cells->cellAt(rowOf(list->table->model(), u"brick"_s), 3)->text(QAccessible::Name),
        u"14,50"_s);
    list->reject();
}

void TestPrices::closingAsksAboutUnsavedPrices()
{
    int asked = 0;
    QPointer<PriceListDialog> dialog = openWithAnUnsavedPrice(&asked);
    QVERIFY(dialog);
    QTRY_VERIFY(dialog->isChanged());
    // Closing the program asks about the list first; «Отмена» keeps everything open.
    QVERIFY(!m_window->close());
    QCOMPARE(asked, 1);
    QVERIFY(m_window->isVisible());
    QVERIFY(dialog && dialog->isVisible());
    // «Да» saves it, and the program goes on closing.
    dialog->askToSaveChanges = [] { return int(QMessageBox::Yes); };
    QVERIFY(m_window->close());
    QCOMPARE(loadPriceList(window()->priceListFile).list.find(u"mortar"_s)->priceKopecks,
        qint64(520000));
    QVERIFY(!QFile::exists(unsavedPriceListPath(window()->priceListFile)));
}

void TestPrices::failedSaveKeepsTheWindow()
{
    // The list's folder cannot be made: a file stands where it would be.
    writeBytes(u"data/share"_s, "a file, not a folder");
    window()->priceListFile = QDir::current().absoluteFilePath(u"data/share/prices.csv"_s);
    PriceListDialog *dialog = openPriceList();
    QVERIFY(dialog);
    typeIntoCell(dialog->table, dialog->table->model()->index(0, 3), u"14,5"_s);
    QTRY_VERIFY(dialog->isChanged());
    dialog->buttons->button(QDialogButtonBox::Save)->click();
    QCOMPARE(m_errors->messages.size(), 1);
    QVERIFY2(m_errors->messages[0].startsWith(u"Не удалось сохранить прайс-лист в файл «"_s),
        qPrintable(m_errors->messages[0]));
    QVERIFY(dialog->isVisible());
    QVERIFY(dialog->isChanged());
    dialog->askToSaveChanges = [] { return int(QMessageBox::No); };
    dialog->reject();
}

void TestPrices::stoppedProgramKeepsUnsavedPrices_data()
{
    QTest::addColumn<bool>("restore");
    QTest::newRow("restored") << true;
    QTest::newRow("dropped") << false;
}

void TestPrices::stoppedProgramKeepsUnsavedPrices()
{
    QFETCH(bool, restore);
    int asked = 0;
    QPointer<PriceListDialog> dialog = openWithAnUnsavedPrice(&asked);
    QVERIFY(dialog);
    const QByteArray saved = readFile(window()->priceListFile);
    // Kept beside the list at once, so a kill loses nothing; the list itself is untouched.
    const QString unsaved = unsavedPriceListPath(window()->priceListFile);
    QTRY_VERIFY(QFile::exists(unsaved));
    QVERIFY(priceListFromCsv(readFile(unsaved)).list.find(u"mortar"_s));
    // A stop from outside closes the window without a question.
    m_window->closeFromOutside();
    QTRY_VERIFY(!dialog);
    QCOMPARE(asked, 0);
    QCOMPARE(readFile(window()->priceListFile), saved);
    QVERIFY(QFile::exists(unsaved));

    // Opened again, the list offers the changes.
    int offered = 0;
    window()->askToRestorePrices = [&](const QDateTime &) {
        ++offered;
        return int(restore ? QMessageBox::Yes : QMessageBox::No);
    };
    window()->openPriceList();
    QCOMPARE(offered, 1);
    dialog = window()->findChild<PriceListDialog *>();
    QVERIFY(dialog);
    QCOMPARE(dialog->isChanged(), restore);
    QCOMPARE(dialog->list().find(u"mortar"_s) != nullptr, restore);
    QCOMPARE(QFile::exists(unsaved), restore); // still kept while unsaved
    dialog->askToSaveChanges = [] { return int(QMessageBox::No); };
    dialog->reject();
    QVERIFY(!QFile::exists(unsaved));
    QCOMPARE(readFile(window()->priceListFile), saved);
}

void TestPrices::updateShowsOldAndNewAndUndoes()
{
    fillWithTheJob();
    savePriceList({ kBricks, kMortar });
    const QList<QStringList> first = updatePrices();
    QCOMPARE(first.value(rowOf(window()->totalsView->model(), u"Кирпич глиняный обыкновенный"_s)),
        (QStringList { u"Кирпич глиняный обыкновенный"_s, u"шт."_s, u"нет цены"_s,
            u"14,50 руб. за шт."_s, u"01.12.2026, Счет № 118"_s }));
    QAbstractItemModel *totals = window()->totalsView->model();
    QCOMPARE(totals->columnCount(), 7); // applying prices shows them
    const int bricks = rowOf(totals, u"Кирпич глиняный обыкновенный"_s);
    // 7 081,56 bricks: 15 pallets of 480 (7 200), at 14,50: 104 400,00.
    QCOMPARE(rowTexts(totals, bricks).mid(4),
        (QStringList {
            grouped(u"15 поддонов = 7 200 шт."_s), u"14,50"_s, grouped(u"104 400,00"_s) }));
    QCOMPARE(model()->undoStack()->undoText(), u"Обновление цен"_s);

    // The list changes: the job's prices stay until the user updates them.
    PriceEntry dearer = kBricks;
    dearer.priceKopecks = 1530;
    dearer.date = QDate(2026, 12, 10);
    savePriceList({ dearer, kMortar });
    QCOMPARE(totals->index(bricks, TotalsModel::Price).data().toString(), u"14,50"_s);
    const QList<QStringList> second = updatePrices();
    QCOMPARE(second.value(bricks).mid(2, 2),
        (QStringList { u"14,50 руб. за шт."_s, u"15,30 руб. за шт."_s }));
    QCOMPARE(totals->index(bricks, TotalsModel::Price).data().toString(), u"15,30"_s);
    model()->undoStack()->undo();
    QCOMPARE(totals->index(bricks, TotalsModel::Price).data().toString(), u"14,50"_s);
    model()->undoStack()->redo();
    QCOMPARE(totals->index(bricks, TotalsModel::Price).data().toString(), u"15,30"_s);
}

void TestPrices::savedJobKeepsItsPrices()
{
    fillWithTheJob();
    savePriceList({ kBricks, kMortar });
    updatePrices();
    window()->askForVat
        = [](int current) { return current == 2200 ? std::optional<int>(2000) : std::nullopt; };
    window()->vatAction->trigger();
    // The recovery copy keeps the prices too: a kill now loses none of them.
    const QString copy = m_window->recoveryCopy().path();
    QTRY_VERIFY_WITH_TIMEOUT(
        QFile::exists(copy) && readJobFile(readFile(copy)).order.vatBasisPoints == 2000,
        TForm1::kRecoveryDelay + 3000);
    QVERIFY(readJobFile(readFile(copy)).order == model()->statement().order());
    answerFileDialog(window(), u"data/job.kladomer"_s);
    QVERIFY(window()->saveJobAs());
    const QString costBefore = window()->costLabel->text();
    QVERIFY(costBefore.contains(u"НДС 20 %"_s));

    // The list changes and is emptied; the job opened again shows what it was saved with.
    PriceEntry dearer = kBricks;
    dearer.priceKopecks = 9999;
    savePriceList({ dearer });
    window()->newJob();
    QCOMPARE(window()->totalsView->model()->columnCount(), 3);
    window()->openJobFile(u"data/job.kladomer"_s);
    QCOMPARE(window()->costLabel->text(), costBefore);
    QVERIFY(model()->statement().order().prices.at(u"brick"_s) == kBricks);
    QVERIFY(!model()->hasUnsavedChanges());
    // A version 1 job opens with prices off.
    Statement plain = statementJob();
    writeBytes(u"data/plain.kladomer"_s, jobFileBytes(plain, QDateTime(QDate(2026, 12, 1), {})));
    QVERIFY(readFile(u"data/plain.kladomer"_s).contains("\"schema_version\": 1,"));
    window()->openJobFile(u"data/plain.kladomer"_s);
    QVERIFY(model()->statement().order().isDefault());
    QVERIFY(window()->costLabel->isHidden());
}

void TestPrices::filesCarryOrderAndCost()
{
    fillWithTheJob();
    savePriceList({ kBricks, kMortar });
    updatePrices();
    const auto write = [this](StatementWindow::Format format, const QString &path) {
        window()->exportTo(format, path);
    };
    write(StatementWindow::Format::Excel, u"data/job.xlsx"_s);
    write(StatementWindow::Format::Pdf, u"data/job.pdf"_s);
    const QString cells = runReader(QStringLiteral(KLADOMER_PYTHON),
        { QStringLiteral(KLADOMER_TESTS_DIR "/read_xlsx.py"), u"data/job.xlsx"_s });
    // Bricks' cost, a number in the money format, under «Стоимость, руб.».
    QVERIFY2(
        cells.contains(u"Итого\tcell\t3\t8\ts\tСтоимость, руб.\tGeneral\n"_s), qPrintable(cells));
    QVERIFY(cells.contains(u"\tn\t104400.0\t#,##0.00\n"_s));
    QVERIFY(cells.contains(u"\ts\tВсего с НДС\t"_s));
    QVERIFY(cells.contains(costDisclaimer()));
    const QString text
        = runReader(u"pdftotext"_s, { u"-layout"_s, u"data/job.pdf"_s, u"-"_s }).simplified();
    QVERIFY2(text.contains(u"Стоимость, руб."_s), qPrintable(text));
    QVERIFY(text.contains(u"15 поддонов"_s));
    QVERIFY(text.contains(u"Всего с НДС"_s));
    QVERIFY(text.contains(u"не смета"_s));
}

QTEST_MAIN(TestPrices)
#include "tst_prices.moc"
