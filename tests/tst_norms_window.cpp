// The norm table in its window, opened from the main window's «Действия» and from the
// statement window's «Нормы»: every built-in figure under its work and choice, with its unit,
// measure, source and status, read-only and readable from the keyboard; the firm's set changed
// there with a reason, saved, taken by the pages and named in the log, and never lost.
#include "app/main_window.h"
#include "calc/masonry.h"
#include "calc/norms.h"
#include "files/job_file.h"
#include "files/norm_set_file.h"
#include "files/statement_sheet.h"
#include "log/calculation_log.h"
#include "navigation/section_nodes.h"
#include "navigation/section_tree.h"
#include "norm_sets.h"
#include "norm_windows/norm_book.h"
#include "norm_windows/norms_window.h"
#include "pages/masonry_page.h"
#include "readers.h"
#include "statement_job.h"
#include "statement_windows/norm_change_dialog.h"
#include "statement_windows/statement_model.h"
#include "statement_windows/statement_window.h"
#include "window_fixture.h"

#include <QAccessible>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QStandardItemModel>
#include <QTableView>
#include <QTreeView>

using namespace Qt::StringLiterals;

class TestNormsWindow : public QObject, public WindowFixture {
    Q_OBJECT
private slots:
    void init() { startWindow(); }
    void cleanup() { stopWindow(); }
    void everyFigureUnderItsWorkAndChoice();
    void openedFromBothWindowsOnce();
    void firmFigureChangedSavedAndTaken();
    void badFigureIsRefusedInTheWindow_data();
    void badFigureIsRefusedInTheWindow();
    void unsavedChangesAreAskedAndKept();
    void damagedFileAtStartIsToldOnceAndKept();
    void jobUnderAnotherSetIsFlaggedAndRecomputed();
    void setExportedAndImported();
    void basisInEveryFile();

private:
    // The window opened from «Действия».
    NormsWindow *openWindow();
    // The masonry of 10 × 3 m at 1,5 bricks computed on its page: the results' texts.
    QStringList masonryResults();
    // Goes to the bricks of 1,5 bricks in the tree.
    void goToBricksOfOneAndAHalf(NormsWindow *window);
    // Restarts the program in the same folders, as after a stop.
    void restart();
};

NormsWindow *TestNormsWindow::openWindow()
{
    m_window->findChild<QAction *>(u"NormsItem"_s)->trigger();
    NormsWindow *window = openNormsWindow(m_window->norms());
    if (window && !QTest::qWaitForWindowActive(window))
        qWarning("the norm window did not become active");
    return window;
}

QStringList TestNormsWindow::masonryResults()
{
    m_window->TreeView1->selectIndex(kMasonry360Node);
    auto *page = m_window->page<MasonryPage>();
    typeInto(page->Edit1, u"10"_s);
    typeInto(page->Edit2, u"3"_s);
    QTest::mouseClick(page->BitBtn9, Qt::LeftButton);
    QStringList texts;
    for (const ResultRow &row : page->resultRows())
        texts << row.value->text();
    return texts;
}

void TestNormsWindow::goToBricksOfOneAndAHalf(NormsWindow *window)
{
    const QAbstractItemModel *model = window->normsTree->model();
    const QModelIndex thickness = model->index(1, 0, model->index(0, 0));
    window->normsTree->setCurrentIndex(model->index(0, 0, thickness));
    QCOMPARE(
        window->normsTree->currentIndex().data().toString(), u"Кирпич глиняный обыкновенный"_s);
}

void TestNormsWindow::restart()
{
    m_window.reset();
    m_errors->messages.clear();
    m_window = std::make_unique<TForm1>();
    m_window->show();
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

void TestNormsWindow::everyFigureUnderItsWorkAndChoice()
{
    m_window->findChild<QAction *>(u"NormsItem"_s)->trigger();
    auto *window = m_window->findChild<NormsWindow *>();
    QVERIFY(window && window->isVisible());
    QCOMPARE(window->windowTitle(), u"Нормы расхода"_s);
    QCOMPARE(window->setLabel->text(), u"Набор норм: встроенный"_s);
    const QAbstractItemModel *model = window->normsTree->model();
    QCOMPARE(model->rowCount(), 5); // the five works
    // Every record once, in the registry's order of works.
    int figures = 0;
    for (int w = 0; w < model->rowCount(); ++w) {
        const QModelIndex work = model->index(w, 0);
        for (int c = 0; c < model->rowCount(work); ++c)
            figures += model->rowCount(model->index(c, 0, work));
    }
    QCOMPARE(figures, int(NormSet::builtIn().records().size()));
    // Masonry, 1,5 bricks: the bricks' figure and all that goes with it.
    const QModelIndex masonry = model->index(0, 0);
    const QModelIndex thickness = model->index(1, 0, masonry);
    QCOMPARE(thickness.data().toString(), u"Кирпичная кладка 1,5 кирпича (360 мм.)"_s);
    QStringList bricks;
    for (int column = 0; column < model->columnCount(); ++column)
        bricks << model->index(0, column, thickness).data().toString();
    QCOMPARE(bricks,
        (QStringList { u"Кирпич глиняный обыкновенный"_s, u"395"_s, u"шт."_s, u"1 м3 кладки"_s,
            u"Справочник производственных норм расхода материалов для кирпичных конструкций"_s,
            u"по норме"_s, QString(), QString() }));
    // The foundation's figures hold for every class; painting names the drying oil's uses.
    QCOMPARE(model->index(0, 0, model->index(1, 0)).data().toString(), u"Все виды работ"_s);
    const QModelIndex oneCoat = model->index(0, 0, model->index(2, 0));
    QCOMPARE(model->index(0, 0, oneCoat).data().toString(), u"Олифа (олифление)"_s);
    QCOMPARE(model->index(0, NormsWindow::Status, model->index(0, 0, model->index(1, 0)))
                 .data()
                 .toString(),
        u"рабочая цифра"_s);
    // Read-only, and a screen reader hears what the rows say.
    QVERIFY(!(model->flags(model->index(0, 1, thickness)) & Qt::ItemIsEditable));
    QAccessibleInterface *tree = QAccessible::queryAccessibleInterface(window->normsTree);
    QCOMPARE(tree->text(QAccessible::Name), u"Нормы расхода"_s);
    // From the keyboard: the tree has the focus, Down goes from work to its first choice.
    QTRY_VERIFY(window->normsTree->hasFocus());
    QTest::keyClick(window->normsTree, Qt::Key_Down);
    QCOMPARE(window->normsTree->currentIndex().data().toString(),
        u"Кирпичная кладка 1,0 кирпич (240 мм.)"_s);
}

void TestNormsWindow::openedFromBothWindowsOnce()
{
    QAction *fromMain = m_window->findChild<QAction *>(u"NormsItem"_s);
    fromMain->trigger();
    fromMain->trigger();
    QCOMPARE(m_window->findChildren<NormsWindow *>().size(), 1);
    StatementWindow *statement = m_window->statementWindow();
    statement->show();
    statement->findChild<QAction *>(u"NormsAction"_s)->trigger();
    // The same one window: the program has one set of the firm's to edit.
    auto *window = openNormsWindow(m_window->norms());
    QVERIFY(window && window->isVisible());
    QCOMPARE(m_window->findChildren<NormsWindow *>().size(), 1);
    QCOMPARE(statement->findChild<QMenu *>(u"NormsMenu"_s)->title(), u"&Нормы"_s);
}

void TestNormsWindow::firmFigureChangedSavedAndTaken()
{
    const QStringList before = masonryResults();
    NormsWindow *window = openWindow();
    // The built-in set cannot be changed.
    goToBricksOfOneAndAHalf(window);
    QVERIFY(!window->editAction->isEnabled());
    // The firm's set, from the menu: a copy of the built-in one, taken by new calculations.
    window->firmAction->trigger();
    QCOMPARE(m_window->norms().chosen(), NormSet::Firm);
    QCOMPARE(window->setLabel->text(), u"Набор норм: предприятия (изменено норм: 0)"_s);
    QVERIFY(m_window->findChild<QLabel *>(u"normSetPanel"_s)->isVisible());
    goToBricksOfOneAndAHalf(window);
    // Enter (or F2) on the figure: the dialog shows the built-in figure; the state norm's 0,384
    // thousand.
    QString builtInShown;
    window->runEditDialog = [&](NormEditDialog &dialog) {
        builtInShown = dialog.findChild<QLabel *>(u"builtInFigure"_s)->text();
        dialog.figureEdit->setText(u"384"_s);
        dialog.reasonEdit->setText(u"ГЭСН 08-02-001-01"_s);
        dialog.accept();
        return dialog.result();
    };
    QCOMPARE(window->editAction->shortcut(), QKeySequence(Qt::Key_F2));
    QTest::keyClick(window->normsTree, Qt::Key_Return);
    QCOMPARE(builtInShown, u"395 шт."_s);
    QCOMPARE(window->setLabel->text(),
        u"Набор норм: предприятия (изменено норм: 1) — изменения не сохранены"_s);
    const QModelIndex bricks = window->normsTree->currentIndex();
    QCOMPARE(bricks.siblingAtColumn(NormsWindow::Figure).data().toString(), u"384"_s);
    QCOMPARE(
        bricks.siblingAtColumn(NormsWindow::Status).data().toString(), u"изменено предприятием"_s);
    QCOMPARE(bricks.siblingAtColumn(NormsWindow::BuiltInFigure).data().toString(), u"395"_s);
    QCOMPARE(bricks.siblingAtColumn(NormsWindow::Reason).data().toString(), u"ГЭСН 08-02-001-01"_s);
    // Kept beside the file at once; not taken by calculations before it is saved.
    const QString path = m_window->norms().path();
    QVERIFY(QFileInfo::exists(unsavedNormSetPath(path)));
    QVERIFY(!QFileInfo::exists(path));
    QCOMPARE(masonryResults(), before);
    QCOMPARE(window->saveAction->shortcut(), QKeySequence(QKeySequence::Save));
    QTest::mouseClick(window->saveButton, Qt::LeftButton);
    QVERIFY(QFileInfo::exists(path));
    QVERIFY(!QFileInfo::exists(unsavedNormSetPath(path)));
    QCOMPARE(loadNormSet(path).set.figure("masonry", 1, u"brick"), Extended(384));

    // The page computes with the firm's figure: only the bricks change; the log names the set
    // once, after the results; the value's tooltip gives the figure, the reason and the built-in
    // figure.
    const qsizetype logged = m_window->calculationLog().lines().size();
    const QStringList after = masonryResults();
    QCOMPARE(after.size(), before.size());
    int changed = 0;
    for (qsizetype i = 0; i < before.size(); ++i)
        changed += after[i] != before[i];
    QCOMPARE(changed, 1);
    QVERIFY(after.contains(u"4147,2"_s)); // 10,8 m3 × 384
    const QStringList block = m_window->calculationLog().lines().mid(logged);
    QCOMPARE(block.count(u"Нормы: набор предприятия"_s), 1);
    QCOMPARE(block.last(), u"Нормы: набор предприятия"_s);
    auto *page = m_window->page<MasonryPage>();
    const auto row = std::find_if(page->resultRows().begin(), page->resultRows().end(),
        [](const ResultRow &r) { return r.value->text() == u"4147,2"_s; });
    QCOMPARE(row->value->toolTip(),
        u"Кирпич глиняный обыкновенный: 384 шт. на 1 м3 кладки — Справочник производственных "
        u"норм расхода материалов для кирпичных конструкций; изменено предприятием: ГЭСН "
        u"08-02-001-01 (встроенная норма 395)"_s);

    // Back to the built-in set from the statement window's menu: as before, the log as before.
    m_window->statementWindow()->findChild<QAction *>(u"BuiltInSetAction"_s)->trigger();
    QVERIFY(!m_window->findChild<QLabel *>(u"normSetPanel"_s)->isVisible());
    QCOMPARE(window->setLabel->text(), u"Набор норм: встроенный"_s);
    const qsizetype again = m_window->calculationLog().lines().size();
    QCOMPARE(masonryResults(), before);
    QVERIFY(!m_window->calculationLog().lines().mid(again).contains(u"Нормы: набор предприятия"_s));
    // The choice lasts to the next start.
    m_window->norms().choose(NormSet::Firm);
    restart();
    QCOMPARE(m_window->norms().chosen(), NormSet::Firm);
    QVERIFY(masonryResults().contains(u"4147,2"_s));
}

void TestNormsWindow::badFigureIsRefusedInTheWindow_data()
{
    QTest::addColumn<QString>("figure");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("focused");
    QTest::newRow("empty") << u""_s << u"Приказ"_s << u"Норма: норма не указана."_s
                           << u"figureEdit"_s;
    QTest::newRow("not a number") << u"384 шт."_s << u"Приказ"_s
                                  << u"Норма: норма «384 шт.» не число."_s << u"figureEdit"_s;
    QTest::newRow("negative") << u"-384"_s << u"Приказ"_s << u"Норма: норма «-384» отрицательная."_s
                              << u"figureEdit"_s;
    QTest::newRow("a formula") << u"=395*0,97"_s << u"Приказ"_s
                               << u"Норма: формула «=395*0,97» вместо числа."_s << u"figureEdit"_s;
    QTest::newRow("no reason")
        << u"384"_s << u"  "_s
        << u"Обоснование изменения: укажите, почему норма отличается от встроенной (395) — "
           u"приказ предприятия, лист поставщика или шифр нормы."_s
        << u"reasonEdit"_s;
}

void TestNormsWindow::badFigureIsRefusedInTheWindow()
{
    QFETCH(QString, figure);
    QFETCH(QString, reason);
    QFETCH(QString, error);
    QFETCH(QString, focused);
    NormsWindow *window = openWindow();
    window->firmAction->trigger();
    goToBricksOfOneAndAHalf(window);
    window->runEditDialog = [&](NormEditDialog &dialog) {
        dialog.show();
        dialog.figureEdit->setText(figure);
        dialog.reasonEdit->setText(reason);
        QTest::keyClick(dialog.figureEdit, Qt::Key_Return); // OK is the default button
        // The dialog stays, says what is wrong and where, and the field has the focus.
        [&] {
            QVERIFY(dialog.isVisible());
            QCOMPARE(dialog.errorLabel->text(), error);
            QCOMPARE(
                QAccessible::queryAccessibleInterface(dialog.errorLabel)->text(QAccessible::Name),
                error);
            QCOMPARE(dialog.focusWidget()->objectName(), focused);
        }();
        dialog.reject();
        return dialog.result();
    };
    QVERIFY(!window->editCurrent());
    QVERIFY(!window->isChanged());
    QVERIFY(window->shownSet().records() == NormSet::builtIn().records());
    QVERIFY(!QFileInfo::exists(unsavedNormSetPath(m_window->norms().path())));
}

void TestNormsWindow::unsavedChangesAreAskedAndKept()
{
    const auto change = [this](const QString &figure) -> NormsWindow * {
        NormsWindow *window = openWindow();
        window->firmAction->trigger();
        goToBricksOfOneAndAHalf(window);
        window->runEditDialog = [figure](NormEditDialog &dialog) {
            dialog.figureEdit->setText(figure);
            dialog.reasonEdit->setText(u"Приказ № 7"_s);
            dialog.accept();
            return dialog.result();
        };
        return window->editCurrent() ? window : nullptr;
    };
    const QString path = m_window->norms().path();
    // Closing with changes asks: «Отмена» keeps the window and the changes.
    NormsWindow *window = change(u"390"_s);
    QVERIFY(window);
    int asked = 0;
    window->askToSaveChanges = [&] {
        ++asked;
        return int(QMessageBox::Cancel);
    };
    QTest::keyClick(window, Qt::Key_Escape);
    QCOMPARE(asked, 1);
    QVERIFY(window->isVisible() && window->isChanged());
    // «Нет» drops them: the set is the saved one (none yet: the built-in figures).
    window->askToSaveChanges = [] { return int(QMessageBox::No); };
    window->reject();
    QVERIFY(!window->isVisible());
    QVERIFY(!QFileInfo::exists(unsavedNormSetPath(path)));
    QCOMPARE(window->shownSet().figure("masonry", 1, u"brick"), Extended(395));
    // Closing the program asks too; «Да» saves.
    window = change(u"391"_s);
    QVERIFY(window);
    window->askToSaveChanges = [] { return int(QMessageBox::Yes); };
    m_window->close();
    QCOMPARE(loadNormSet(path).set.figure("masonry", 1, u"brick"), Extended(391));

    // A stop from outside keeps the changes beside the file without a question, and the next
    // start offers them: «Да» shows them unsaved, to be saved.
    restart();
    window = change(u"392"_s);
    QVERIFY(window);
    window->askToSaveChanges = [] {
        QTest::qFail("asked while stopping", __FILE__, __LINE__);
        return int(QMessageBox::Cancel);
    };
    QVERIFY(closeNormsWindow(m_window->norms(), true));
    QCOMPARE(
        loadNormSet(unsavedNormSetPath(path)).set.figure("masonry", 1, u"brick"), Extended(392));
    restart();
    int offered = 0;
    m_window->norms().askToRestoreChanges = [&](const QDateTime &) {
        ++offered;
        return int(QMessageBox::Yes);
    };
    window = openWindow();
    QCOMPARE(offered, 1);
    QVERIFY(window->isChanged());
    QCOMPARE(window->shownSet().figure("masonry", 1, u"brick"), Extended(392));
    QCOMPARE(loadNormSet(path).set.figure("masonry", 1, u"brick"), Extended(391));
    QVERIFY(window->save());
    QCOMPARE(loadNormSet(path).set.figure("masonry", 1, u"brick"), Extended(392));
    QVERIFY(!QFileInfo::exists(unsavedNormSetPath(path)));
}

void TestNormsWindow::damagedFileAtStartIsToldOnceAndKept()
{
    // The firm's set taken in an earlier session; its file damaged since.
    m_window->norms().choose(NormSet::Firm);
    const QString path = m_window->norms().path();
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QByteArray damaged = normSetCsv(NormSet::builtIn());
    damaged.replace("masonry;1;brick;395;", "masonry;1;brick;-395;");
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(damaged);
    }
    restart();
    QTRY_COMPARE(m_errors->messages.size(), 1);
    const QString told = m_errors->messages.first();
    QVERIFY2(told.contains(u"строка 5: норма «-395» отрицательная"_s), qPrintable(told));
    QVERIFY(told.startsWith(
        u"Нормы предприятия не приняты, расчеты ведутся по встроенному набору норм."_s));
    // The built-in set is taken; the damaged file is kept untouched beside where a new one goes.
    QCOMPARE(m_window->norms().chosen(), NormSet::BuiltIn);
    QVERIFY(!m_window->findChild<QLabel *>(u"normSetPanel"_s)->isVisible());
    QVERIFY(!QFileInfo::exists(path));
    const QStringList aside = QDir(QFileInfo(path).absolutePath())
                                  .entryList({ u"norms-поврежден-*.csv"_s }, QDir::Files);
    QCOMPARE(aside.size(), 1);
    QFile kept(QFileInfo(path).absolutePath() + u'/' + aside.first());
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), damaged);
    // Told once: not again at the next start.
    restart();
    QTest::qWait(TForm1::kRecoveryLookDelay + 300);
    QCOMPARE(m_errors->messages, QStringList());
}

void TestNormsWindow::jobUnderAnotherSetIsFlaggedAndRecomputed()
{
    // A wall of 1,5 bricks put in the statement under the built-in set, and the job saved.
    const QStringList builtIn = masonryResults();
    m_window->AddToStatementButton->trigger();
    StatementModel *model = m_window->statement();
    QCOMPARE(model->rowCount(), 1);
    StatementWindow *window = m_window->statementWindow();
    QVERIFY(!window->recomputeAction->isEnabled());
    QDir().mkdir(u"data"_s);
    {
        QFile file(u"data/wall.kladomer"_s);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(jobFileBytes(model->statement(), QDateTime()));
    }
    // The firm's set with the state norm's bricks, saved and taken.
    m_window->norms().saveFirm(stateBricksSet());
    m_window->norms().choose(NormSet::Firm);
    // The position in the statement now rests on other figures than the current ones.
    QVERIFY(window->recomputeAction->isEnabled());

    // Opened again: the file's numbers, the position marked and told once.
    int told = 0;
    window->askToRecompute = [&](int changed) {
        told += changed;
        return false;
    };
    model->undoStack()->setClean();
    window->openJobFile(u"data/wall.kladomer"_s);
    QCOMPARE(told, 1);
    QCOMPARE(model->changedCount(), 1);
    QCOMPARE(model->data(model->index(0, StatementModel::Number)).toString(), u"1 *"_s);
    const auto bricksText = [model] {
        for (const CalculationResult &r : model->statement().at(0).calculation.results)
            if (r.material == u"brick"_s)
                return r.text;
        return QString();
    };
    QVERIFY(builtIn.contains(bricksText()));

    // «Пересчитать по нынешним нормам» shows the figure old → new before it applies.
    QStringList shown;
    window->askToTakeCurrentNorms = [&](NormChangeDialog &dialog) {
        const QAbstractItemModel *rows = dialog.table->model();
        for (int c = 0; c < rows->columnCount(); ++c)
            shown << rows->headerData(c, Qt::Horizontal).toString() + u": "_s
                    + rows->index(0, c).data().toString();
        shown << QString::number(rows->rowCount()) << dialog.summary->text();
        return true;
    };
    const int steps = model->undoStack()->count();
    QVERIFY(window->normsMenu->actions().contains(window->recomputeAction));
    window->recomputeAction->trigger();
    QCOMPARE(shown,
        (QStringList { u"Работа: Кирпичная кладка 1,5 кирпича (360 мм.)"_s,
            u"Материал: Кирпич глиняный обыкновенный"_s, u"Позиций: 1"_s,
            u"Было: 395 шт. на 1 м3 кладки (по норме)"_s,
            u"Станет: 384 шт. на 1 м3 кладки (изменено предприятием) — ГЭСН 08-02-001-01"_s, u"1"_s,
            u"Позиций будет пересчитано: 1. Нормы: набор предприятия. Меняются нормы:"_s }));
    QCOMPARE(bricksText(), u"4147,2"_s);
    // The statement's cell says which figure its quantity rests on.
    int bricksColumn = StatementModel::FirstMaterial;
    while (bricksColumn < model->columnCount()
        && model->index(0, bricksColumn).data().toString() != u"4147,2"_s)
        ++bricksColumn;
    QCOMPARE(model->index(0, bricksColumn).data(Qt::ToolTipRole).toString(),
        u"Кирпич глиняный обыкновенный: 384 шт. на 1 м3 кладки — Справочник производственных "
        u"норм расхода материалов для кирпичных конструкций; изменено предприятием: ГЭСН "
        u"08-02-001-01 (встроенная норма 395)\nНормы: набор предприятия"_s);
    QCOMPARE(model->changedCount(), 0);
    QCOMPARE(model->data(model->index(0, StatementModel::Number)).toString(), u"1"_s);
    QVERIFY(!window->recomputeAction->isEnabled());
    QCOMPARE(model->undoStack()->count(), steps + 1);
    // One step back: the file's numbers and the mark again.
    window->undoAction->trigger();
    QVERIFY(builtIn.contains(bricksText()));
    QCOMPARE(model->changedCount(), 1);
    window->redoAction->trigger();
    QCOMPARE(bricksText(), u"4147,2"_s);
    // Saved, the job keeps the firm's figures.
    const QByteArray saved = jobFileBytes(model->statement(), QDateTime());
    QVERIFY(saved.contains("\"schema_version\": 3,"));
    QVERIFY(saved.contains("\"figure\":\"384\""));
    // Cancelled, nothing changes.
    m_window->norms().choose(NormSet::BuiltIn);
    QVERIFY(window->recomputeAction->isEnabled());
    window->askToTakeCurrentNorms = [](NormChangeDialog &) { return false; };
    window->recomputeAction->trigger();
    QCOMPARE(bricksText(), u"4147,2"_s);
}

void TestNormsWindow::setExportedAndImported()
{
    NormsWindow *window = openWindow();
    window->firmAction->trigger();
    goToBricksOfOneAndAHalf(window);
    window->runEditDialog = [](NormEditDialog &dialog) {
        dialog.figureEdit->setText(u"384"_s);
        dialog.reasonEdit->setText(u"ГЭСН 08-02-001-01"_s);
        dialog.accept();
        return dialog.result();
    };
    QVERIFY(window->editCurrent());
    QVERIFY(window->save());
    const NormSet saved = window->shownSet();
    QDir().mkdir(u"data"_s);
    window->exportFile(u"data/norms.xlsx"_s);
    window->exportFile(u"data/norms.csv"_s);
    QCOMPARE(readFile(u"data/norms.csv"_s), normSetCsv(saved));
    // The workbook read by another program: the columns named in bold, figures as numbers.
    const QString cells = runReader(QStringLiteral(KLADOMER_PYTHON),
        { QStringLiteral(KLADOMER_TESTS_DIR "/read_xlsx.py"), u"data/norms.xlsx"_s });
    QVERIFY2(cells.contains(u"Нормы\tcell\t1\t1\ts\tРасчет\tGeneral\n"_s), qPrintable(cells));
    QVERIFY(cells.contains(u"Нормы\tcell\t1\t8\ts\tОбоснование изменения\tGeneral\n"_s));
    QVERIFY(cells.contains(u"Нормы\tcell\t3\t4\tn\t0.222\tGeneral\n"_s)); // mortar, 1 brick
    QVERIFY(cells.contains(u"Нормы\tcell\t5\t4\tn\t384.0\tGeneral\n"_s)); // bricks, 1,5 bricks
    QVERIFY(cells.contains(u"Нормы\tcell\t5\t8\ts\tГЭСН 08-02-001-01\tGeneral\n"_s));
    QVERIFY(cells.contains(u"Нормы\tcell\t5\t9\ts\t395\tGeneral\n"_s));
    QVERIFY(cells.contains(u"Нормы\tfrozen\tA2\n"_s));

    // Back to the built-in figures and in again from each file: the same set, nothing refused.
    int reports = 0;
    window->showImportReport = [&](int taken, qsizetype refused, const QStringList &) {
        ++reports;
        QCOMPARE(taken, int(saved.records().size()));
        QCOMPARE(refused, 0);
    };
    for (const QString &file : { u"data/norms.xlsx"_s, u"data/norms.csv"_s }) {
        window->restoreCurrent();
        QCOMPARE(window->shownSet().figure("masonry", 1, u"brick"), Extended(395));
        window->importFile(file);
        QVERIFY2(window->shownSet().records() == saved.records(), qPrintable(file));
    }
    QCOMPARE(reports, 2);

    // A file of a few rows, some refused: the good ones taken, every other named with its line;
    // the figures the file does not give stay as they were.
    writeBytes(u"data/few.csv"_s,
        "\xEF\xBB\xBF"
        "Расчет;Вариант;Материал;Норма;На единицу работ;Источник;Статус;Обоснование изменения\r\n"
        "masonry;1;mortar;0,241;1 м3 кладки;;;ГЭСН 08-02-001-01\r\n"
        "masonry;1;brick;-384;;;;Приказ\r\n"
        "tiling;0;tiles;1;;;;\r\n"
        "painting;0;rags;=0,1*2;;;;\r\n");
    QStringList told;
    window->showImportReport = [&](int taken, qsizetype refused, const QStringList &rows) {
        told = rows;
        QCOMPARE(taken, 1);
        QCOMPARE(refused, 3);
    };
    window->importFile(u"data/few.csv"_s);
    QCOMPARE(told,
        (QStringList { u"строка 3: норма «-384» отрицательная"_s,
            u"строка 4: неизвестный расчет «tiling»"_s,
            u"строка 5: формула «=0,1*2» вместо числа"_s }));
    QCOMPARE(window->shownSet().figure("masonry", 1, u"mortar"), ReadNumber(u"0,241"_s, u','));
    QCOMPARE(window->shownSet().figure("masonry", 1, u"brick"), Extended(384));
    QVERIFY(window->isChanged());
}

void TestNormsWindow::basisInEveryFile()
{
    QDir().mkdir(u"data"_s);
    StatementModel *model = m_window->statement();
    StatementWindow *window = m_window->statementWindow();
    const auto cellsOf = [](const QString &xlsx) {
        const QString out = runReader(QStringLiteral(KLADOMER_PYTHON),
            { QStringLiteral(KLADOMER_TESTS_DIR "/read_xlsx.py"), xlsx });
        QMap<QString, QString> cells; // "sheet row column" -> type and value
        for (const QString &line : out.split(u'\n')) {
            const QStringList f = line.split(u'\t');
            if (f.size() >= 6 && f[1] == u"cell"_s)
                cells[f[0] + u' ' + f[2] + u' ' + f[3]] = f[4] + u' ' + f[5];
        }
        return cells;
    };

    // The built-in figures: the workbook gains a sheet of its own; the CSV is as it always was.
    const Statement builtIn = statementJob();
    model->replaceAll(builtIn, QString());
    window->exportTo(StatementWindow::Format::Csv, u"data/built-in.csv"_s);
    QVERIFY(!readFile(u"data/built-in.csv"_s).contains("Обоснование"));
    QCOMPARE(readFile(u"data/built-in.csv"_s),
        statementCsv(builtIn,
            QString::fromUtf8(readFile(u"data/built-in.csv"_s))
                .section(u"\r\n"_s, 1, 1)
                .section(u", "_s, 1)));
    window->exportTo(StatementWindow::Format::Excel, u"data/built-in.xlsx"_s);
    QMap<QString, QString> cells = cellsOf(u"data/built-in.xlsx"_s);
    QCOMPARE(cells.value(u"Обоснование 3 1"_s), u"s Работа"_s);
    QCOMPARE(cells.value(u"Обоснование 3 10"_s), u"s Позиции"_s);
    // The two walls of 1,5 bricks rest on one bricks figure.
    QCOMPARE(cells.value(u"Обоснование 4 1"_s), u"s Кирпичная кладка 1,5 кирпича (360 мм.)"_s);
    QCOMPARE(cells.value(u"Обоснование 4 2"_s), u"s Кирпич глиняный обыкновенный"_s);
    QCOMPARE(cells.value(u"Обоснование 4 3"_s), u"n 395.0"_s);
    QCOMPARE(cells.value(u"Обоснование 4 4"_s), u"s шт."_s);
    QCOMPARE(cells.value(u"Обоснование 4 5"_s), u"s 1 м3 кладки"_s);
    QCOMPARE(cells.value(u"Обоснование 4 7"_s), u"s по норме"_s);
    QCOMPARE(cells.value(u"Обоснование 4 9"_s), u"s встроенный"_s);
    QCOMPARE(cells.value(u"Обоснование 4 10"_s), u"s 1, 2"_s);
    QCOMPARE(cells.value(u"Обоснование 5 3"_s), u"n 0.235"_s); // mortar, 1,5 bricks

    // The firm's figures for the walls: every file says them.
    const NormSet firm = stateBricksSet();
    Statement job = builtIn;
    for (int i : { 0, 1 }) {
        StatementPosition p = job.at(i);
        p.calculation = kMasonryCalculator(p.calculation.request, firm);
        job.replace(i, p);
    }
    model->replaceAll(job, QString());
    window->exportTo(StatementWindow::Format::Csv, u"data/firm.csv"_s);
    const QString csv = QString::fromUtf8(readFile(u"data/firm.csv"_s));
    // The statement's own part first, as ever; the basis after it.
    const QString date = csv.section(u"\r\n"_s, 1, 1).section(u", "_s, 1);
    const QString own = QString::fromUtf8(statementCsv(job, date));
    QCOMPARE(own, csv);
    QVERIFY(csv.contains(u"\r\n\r\nОбоснование\r\nРабота;Материал;Норма;Ед. изм.;На единицу работ;"
                         u"Источник;Статус;Обоснование изменения;Набор норм;Позиции\r\n"_s));
    QVERIFY2(csv.contains(u"Кирпичная кладка 1,5 кирпича (360 мм.);Кирпич глиняный обыкновенный;"
                          u"384;шт.;1 м3 кладки;Справочник производственных норм расхода "
                          u"материалов для кирпичных конструкций;изменено предприятием;ГЭСН "
                          u"08-02-001-01;предприятия;1, 2\r\n"_s),
        qPrintable(csv));
    QVERIFY(csv.contains(u";встроенный;3\r\n"_s)); // the foundation, position 3
    // A spreadsheet reads the figure as a number.
    const QString calc = openCsvInCalc(u"data/firm.csv"_s, QDir::currentPath() + u"/data"_s);
    QVERIFY2(!calc.isEmpty(), "LibreOffice did not open the CSV");
    bool found = false;
    for (const auto &[where, value] : cellsOf(calc).asKeyValueRange())
        found = found || value == u"n 384.0"_s;
    QVERIFY(found);
    window->exportTo(StatementWindow::Format::Excel, u"data/firm.xlsx"_s);
    cells = cellsOf(u"data/firm.xlsx"_s);
    QCOMPARE(cells.value(u"Обоснование 4 3"_s), u"n 384.0"_s);
    QCOMPARE(cells.value(u"Обоснование 4 8"_s), u"s ГЭСН 08-02-001-01"_s);
    QCOMPARE(cells.value(u"Обоснование 4 9"_s), u"s предприятия"_s);
    // On paper (the PDF is what print paints).
    window->exportTo(StatementWindow::Format::Pdf, u"data/firm.pdf"_s);
    const QString pdf
        = runReader(u"pdftotext"_s, { u"-layout"_s, u"data/firm.pdf"_s, u"-"_s }).simplified();
    QVERIFY2(pdf.contains(u"Обоснование"_s), qPrintable(pdf));
    QVERIFY2(pdf.contains(u"384 шт. на 1 м3 кладки"_s), qPrintable(pdf));
    // (The status wraps in its column.)
    QVERIFY(pdf.contains(u"изменено предприятием:"_s));
    QVERIFY(pdf.contains(u"ГЭСН 08-02-001-01 (набор предприятия)"_s));
    model->replaceAll(builtIn, QString());
    window->exportTo(StatementWindow::Format::Pdf, u"data/built-in.pdf"_s);
    QVERIFY(
        !runReader(u"pdftotext"_s, { u"data/built-in.pdf"_s, u"-"_s }).contains(u"Обоснование"_s));
}

QTEST_MAIN(TestNormsWindow)
#include "tst_norms_window.moc"
