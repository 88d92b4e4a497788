// The firm's own works through the real windows: a work added in «Нормы расхода» → «Свои
// работы», shown in the section tree under its branch, computed on its page, put in the
// statement, saved, opened again where the firm lacks the work, and flagged and recomputed after
// the firm changed it; every refusal said in the dialog with nothing saved.
#include "app/main_window.h"
#include "files/firm_works_file.h"
#include "files/job_file.h"
#include "firm_works.h"
#include "log/calculation_log.h"
#include "navigation/section_nodes.h"
#include "navigation/section_tree.h"
#include "norm_windows/firm_work_dialog.h"
#include "norm_windows/firm_works_panel.h"
#include "norm_windows/norm_book.h"
#include "norm_windows/norms_window.h"
#include "pages/firm_work_page.h"
#include "readers.h"
#include "statement_windows/statement_model.h"
#include "statement_windows/statement_window.h"
#include "window_fixture.h"

#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

class TestFirmWorksWindow : public QObject, public WindowFixture {
    Q_OBJECT
private slots:
    void init() { startWindow(); }
    void cleanup() { stopWindow(); }
    void workAddedComputedSavedAndReopened();
    void refusedWorkIsNotSaved_data();
    void refusedWorkIsNotSaved();
    void worksExportedAndImported();
    void damagedWorksFileAtStartKeepsTheGoodWorks();
    void workNotWrittenIsShownAgain();

private:
    NormsWindow *openWindow();
    // Types the plaster into the dialog as a user would.
    static void typePlaster(FirmWorkDialog &dialog);
    // The node of the firm's work of that name, or -1.
    int nodeOf(const QString &name) const;
};

NormsWindow *TestFirmWorksWindow::openWindow()
{
    m_window->findChild<QAction *>(u"NormsItem"_s)->trigger();
    return openNormsWindow(m_window->norms());
}

void TestFirmWorksWindow::typePlaster(FirmWorkDialog &d)
{
    typeInto(d.nameEdit, u"Штукатурка стен цементно-песчаным раствором 20 мм"_s);
    d.idEdit->setText(u"plaster-20"_s);
    d.branchBox->setCurrentText(u"Отделочные работы"_s);
    typeInto(d.measureEdit, u"100"_s);
    typeInto(d.workUnitEdit, u"м2"_s);
    typeInto(d.dimensionEdits[0], u"Длина стен"_s);
    typeInto(d.dimensionUnitEdits[0], u"м"_s);
    typeInto(d.dimensionEdits[1], u"Высота стен"_s);
    typeInto(d.dimensionUnitEdits[1], u"м"_s);
    d.openingsSpin->setValue(2);
    const auto resource = [&](const QString &material, const QString &unit, const QString &figure,
                              const QString &source, const QString &reserve, const QString &pack,
                              int status) {
        d.findChild<QPushButton *>(u"addResourceButton"_s)->click();
        const int row = d.resourcesTable->rowCount() - 1;
        auto *box = qobject_cast<QComboBox *>(
            d.resourcesTable->cellWidget(row, FirmWorkDialog::MaterialColumn));
        box->setCurrentText(material);
        if (!unit.isEmpty())
            d.resourcesTable->item(row, FirmWorkDialog::UnitColumn)->setText(unit);
        d.resourcesTable->item(row, FirmWorkDialog::FigureColumn)->setText(figure);
        d.resourcesTable->item(row, FirmWorkDialog::SourceColumn)->setText(source);
        d.resourcesTable->item(row, FirmWorkDialog::ReserveColumn)->setText(reserve);
        d.resourcesTable->item(row, FirmWorkDialog::PackColumn)->setText(pack);
        qobject_cast<QComboBox *>(d.resourcesTable->cellWidget(row, FirmWorkDialog::StatusColumn))
            ->setCurrentIndex(status);
    };
    // The mortar of the table brings its unit; the others are the firm's own materials. The
    // figure typed with a point, as a spreadsheet gives it.
    resource(u"Раствор"_s, {}, u"2.3"_s, u"ГЭСН 15-02-016-03"_s, {}, {}, 0);
    resource(u"Маяк штукатурный 6 мм"_s, u"шт."_s, u"45"_s, u"Технологическая карта ТК-12"_s, {},
        u"1"_s, 1);
    resource(u"Грунтовка глубокого проникновения"_s, u"кг"_s, u"15"_s, u"Паспорт грунтовки"_s,
        u"2"_s, {}, 1);
}

int TestFirmWorksWindow::nodeOf(const QString &name) const
{
    for (int i = kNodeCount; i < m_window->TreeView1->nodeCount(); ++i)
        if (m_window->TreeView1->firmWorkOf(i) >= 0
            && m_window->TreeView1->node(i)->text(0) == name)
            return i;
    return -1;
}

void TestFirmWorksWindow::workAddedComputedSavedAndReopened()
{
    // Added through «Работы» → «Добавить работу…».
    NormsWindow *norms = openWindow();
    QVERIFY(norms);
    norms->worksPanel->runWorkDialog = [](FirmWorkDialog &d) {
        typePlaster(d);
        d.accept();
        return d.result();
    };
    norms->addWorkAction->trigger();
    QCOMPARE(norms->tabs->currentWidget(), norms->worksPanel);
    QCOMPARE(norms->worksPanel->worksList->topLevelItemCount(), 1);
    QCOMPARE(norms->worksPanel->worksList->topLevelItem(0)->text(3), u"100 м2"_s);
    // Written at once, the figure with a decimal comma, and equal to the plaster the tests know.
    const FirmWorkImport saved = loadFirmWorks(m_window->norms().worksPath());
    QCOMPARE(saved.refused, QStringList());
    QVERIFY(saved.works == std::vector<FirmWork> { plasterFirmWork() });

    // In the tree under its own branch, before «О программе».
    const int node = nodeOf(plasterFirmWork().name);
    QVERIFY(node >= kNodeCount);
    QTreeWidgetItem *branch = m_window->TreeView1->node(node)->parent();
    QCOMPARE(branch->text(0), u"Отделочные работы"_s);
    QCOMPARE(m_window->TreeView1->indexOfTopLevelItem(branch),
        m_window->TreeView1->indexOfTopLevelItem(m_window->TreeView1->node(kAboutNode)) - 1);

    // Its page: the fields typed, «Расчет», the log block, «В ведомость».
    m_window->TreeView1->selectIndex(node);
    auto *page = qobject_cast<FirmWorkPage *>(m_window->PageControl1->currentWidget());
    QVERIFY(page);
    const QStringList texts { u"24"_s, u"2,8"_s, u"1,5"_s, u"2,1"_s, u"0,9"_s, u"2,1"_s };
    for (std::size_t i = 0; i < page->calculatorFields().size(); ++i)
        typeInto(page->calculatorFields()[i], texts[qsizetype(i)]);
    const qsizetype before = m_window->calculationLog().lines().size();
    QTest::mouseClick(page->calculateButtonOfPage, Qt::LeftButton);
    QStringList shown;
    for (const ResultRow &row : page->resultRows())
        shown << row.caption->text() + u' ' + row.value->text();
    QCOMPARE(shown,
        (QStringList { u"Объем работ, м2 62,16"_s, u"Раствор, м3 1,43"_s,
            u"Маяк штукатурный 6 мм, шт. 28"_s, u"Грунтовка глубокого проникновения, кг 9,51"_s }));
    QCOMPARE(m_window->calculationLog().lines().mid(before),
        (QStringList { u"Условия расчета:"_s, plasterFirmWork().name, u"Объем работ: 62,16 м2"_s,
            u"Необходимые материалы:"_s, u"Объем работ, м2: 62,16"_s, u"Раствор, м3: 1,43"_s,
            u"Маяк штукатурный 6 мм, шт.: 28"_s,
            u"Грунтовка глубокого проникновения, кг: 9,51"_s }));
    // A screen reader reads the result as shown.
    QCOMPARE(
        QAccessible::queryAccessibleInterface(page->resultRows()[1].value)->text(QAccessible::Name),
        u"1,43"_s);
    m_window->AddToStatementButton->trigger();
    StatementModel *model = m_window->statement();
    QCOMPARE(model->rowCount(), 1);

    // Saved; the firm's works emptied, as on another computer; opened again.
    StatementWindow *window = m_window->statementWindow();
    QDir().mkdir(u"data"_s);
    saveJobFile(u"data/plaster.kladomer"_s, model->statement(), QDateTime());
    m_window->norms().saveWorks({});
    QCOMPARE(nodeOf(plasterFirmWork().name), -1);
    QCOMPARE(m_window->PageControl1->currentIndex(),
        m_window->PageControl1->indexOf(m_window->page(Page::Home)));
    int told = 0;
    window->askToRecompute = [&](int changed) {
        told += changed;
        return false;
    };
    window->askToSaveChanges = [] { return int(QMessageBox::No); };
    window->openJobFile(u"data/plaster.kladomer"_s);
    QCOMPARE(told, 0);
    QCOMPARE(model->rowCount(), 1);
    QCOMPARE(model->statement().at(0).calculation.results[3].text, u"9,51"_s);
    QVERIFY(!window->recomputeAction->isEnabled()); // a work deleted: nothing to recompute with

    // The firm defines the work again with another mortar figure: the position is flagged, and
    // «Пересчитать» takes today's definition in one undo step.
    FirmWork changed = plasterFirmWork();
    changed.resources[0].figure = u"2,5"_s;
    m_window->norms().saveWorks({ changed });
    QVERIFY(window->recomputeAction->isEnabled());
    window->askToTakeCurrentNorms = [](NormChangeDialog &) { return true; };
    const int steps = model->undoStack()->count();
    window->recomputeAction->trigger();
    QCOMPARE(model->statement().at(0).calculation.results[1].text, u"1,554"_s);
    QCOMPARE(model->undoStack()->count(), steps + 1);
    QVERIFY(!window->recomputeAction->isEnabled());
    model->undoStack()->undo();
    QCOMPARE(model->statement().at(0).calculation.results[1].text, u"1,43"_s);
}

void TestFirmWorksWindow::refusedWorkIsNotSaved_data()
{
    QTest::addColumn<QString>("field"); // the object name of the field emptied or changed
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("focus"); // where the focus goes
    QTest::newRow("an empty name")
        << u"workNameEdit"_s << u""_s << u"Название работы не указано"_s << u"workNameEdit"_s;
    QTest::newRow("a duplicate id")
        << u"workIdEdit"_s << u"masonry-360"_s
        << u"Код работы «masonry-360» уже есть у работы «Кладка стен 1,5 "
           u"кирпича»"_s
        << u"workIdEdit"_s;
    QTest::newRow("a measure of zero")
        << u"workMeasureEdit"_s << u"0"_s << u"Измеритель «0»: нужно число больше нуля"_s
        << u"workMeasureEdit"_s;
}

void TestFirmWorksWindow::refusedWorkIsNotSaved()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, refusal);
    QFETCH(QString, focus);
    m_window->norms().saveWorks({ masonryFirmWork() });
    NormsWindow *norms = openWindow();
    QString said;
    QString focused;
    norms->worksPanel->runWorkDialog = [&](FirmWorkDialog &d) {
        typePlaster(d);
        d.findChild<QLineEdit *>(field)->setText(text);
        d.show();
        d.accept();
        said = d.errorLabel->isVisible() ? d.errorLabel->text() : QString();
        focused = d.focusWidget() ? d.focusWidget()->objectName() : QString();
        return d.result();
    };
    QVERIFY(!norms->worksPanel->addWork());
    QCOMPARE(said.split(u'\n').value(0), refusal);
    QCOMPARE(focused, focus);
    QCOMPARE(m_window->norms().works().size(), std::size_t(1));
    QCOMPARE(loadFirmWorks(m_window->norms().worksPath()).works.size(), std::size_t(1));
}

void TestFirmWorksWindow::worksExportedAndImported()
{
    m_window->norms().saveWorks({ plasterFirmWork(), masonryFirmWork() });
    NormsWindow *norms = openWindow();
    QDir().mkdir(u"data"_s);
    try {
        norms->worksPanel->exportFile(u"data/works.csv"_s);
        norms->worksPanel->exportFile(u"data/works.xlsx"_s);
    } catch (const AppError &e) {
        QFAIL(qPrintable(e.message()));
    }
    // Deleted after a question, then taken back from each file: the same works.
    norms->worksPanel->askToDelete = [](const FirmWork &) { return true; };
    QVERIFY(norms->worksPanel->deleteCurrent());
    QVERIFY(norms->worksPanel->deleteCurrent());
    QVERIFY(m_window->norms().works().empty());
    QStringList reports;
    norms->worksPanel->showImportReport = [&](int taken, const QStringList &refused) {
        reports << QString::number(taken) + u'/' + QString::number(refused.size());
    };
    norms->worksPanel->importFile(u"data/works.xlsx"_s);
    QVERIFY(m_window->norms().works()
        == (std::vector<FirmWork> { plasterFirmWork(), masonryFirmWork() }));
    norms->worksPanel->importFile(u"data/works.csv"_s); // the very works: taken, nothing changes
    // A work of the same id that differs is refused, not written over.
    FirmWork other = plasterFirmWork();
    other.resources[0].figure = u"2,5"_s;
    {
        QFile file(u"data/other.csv"_s);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(firmWorksCsv({ other }));
    }
    QStringList refused;
    norms->worksPanel->showImportReport = [&](int, const QStringList &r) { refused = r; };
    norms->worksPanel->importFile(u"data/other.csv"_s);
    QCOMPARE(reports, (QStringList { u"2/0"_s, u"2/0"_s }));
    QCOMPARE(refused,
        QStringList { u"работа «plaster-20»: работа с этим кодом уже есть и отличается от этой; "
                      u"переименуйте одну из них"_s });
    QCOMPARE(m_window->norms().works()[0].resources[0].figure, u"2,3"_s);
}

void TestFirmWorksWindow::damagedWorksFileAtStartKeepsTheGoodWorks()
{
    // The plaster's file damaged since an earlier session: its beacons' figure is a word.
    const QString path = m_window->norms().worksPath();
    QByteArray damaged = firmWorksCsv({ plasterFirmWork(), masonryFirmWork() });
    QVERIFY(damaged.contains(";45;"));
    damaged.replace(";45;", ";сорок пять;");
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    writeBytes(path, damaged);
    m_window.reset();
    m_errors->messages.clear();
    m_window = std::make_unique<TForm1>();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // Told once after the first frame; the good work is in the tree, the plaster is not.
    QTRY_COMPARE(m_errors->messages.size(), 1);
    const QString told = m_errors->messages.first();
    QVERIFY2(told.startsWith(u"Не все работы предприятия приняты: принято 1."_s), qPrintable(told));
    QVERIFY(told.contains(
        u"строка 3: работа «plaster-20»: Материал 2 («Маяк штукатурный 6 мм»): норма «сорок пять» "
        u"не число"_s));
    QVERIFY(nodeOf(masonryFirmWork().name) >= kNodeCount);
    QCOMPARE(nodeOf(plasterFirmWork().name), -1);
    // The file as it was is kept aside; the works taken are the file now.
    const QStringList aside = QDir(QFileInfo(path).absolutePath())
                                  .entryList({ u"works-поврежден-*.csv"_s }, QDir::Files);
    QCOMPARE(aside.size(), 1);
    QCOMPARE(readFile(QFileInfo(path).absolutePath() + u'/' + aside.first()), damaged);
    QVERIFY(loadFirmWorks(path).works == std::vector<FirmWork> { masonryFirmWork() });
}

void TestFirmWorksWindow::workNotWrittenIsShownAgain()
{
    // The program's data folder cannot be made: a file stands where it goes.
    const QString folder = QFileInfo(m_window->norms().worksPath()).absolutePath();
    QDir(folder).removeRecursively();
    QVERIFY(QDir().mkpath(QFileInfo(folder).absolutePath()));
    writeBytes(folder, "not a folder");
    NormsWindow *norms = openWindow();
    QStringList shownNames;
    norms->worksPanel->runWorkDialog = [&](FirmWorkDialog &d) {
        shownNames << d.nameEdit->text();
        if (shownNames.size() > 1)
            return int(QDialog::Rejected); // the second time the user gives up
        typePlaster(d);
        d.accept();
        return d.result();
    };
    QVERIFY(!norms->worksPanel->addWork());
    QCOMPARE(m_errors->messages.size(), 1);
    QVERIFY2(m_errors->messages.first().startsWith(u"Не удалось сохранить работы предприятия"_s),
        qPrintable(m_errors->messages.first()));
    // The work typed came back in the dialog; nothing was taken.
    QCOMPARE(shownNames, (QStringList { QString(), plasterFirmWork().name }));
    QVERIFY(m_window->norms().works().empty());
}

QTEST_MAIN(TestFirmWorksWindow)
#include "tst_firm_works_window.moc"
