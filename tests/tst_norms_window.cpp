// The norm table in its window, opened from the main window's «Действия» and from the
// statement window's «Нормы»: every built-in figure under its work and choice, with its unit,
// measure, source and status, read-only and readable from the keyboard.
#include "app/main_window.h"
#include "calc/norms.h"
#include "norm_windows/norms_window.h"
#include "statement_windows/statement_window.h"
#include "window_fixture.h"

#include <QAccessible>
#include <QMenu>
#include <QStandardItemModel>
#include <QTreeView>

using namespace Qt::StringLiterals;

class TestNormsWindow : public QObject, public WindowFixture {
    Q_OBJECT
private slots:
    void init() { startWindow(); }
    void cleanup() { stopWindow(); }
    void everyFigureUnderItsWorkAndChoice();
    void openedFromBothWindowsOnce();
};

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
            u"по норме"_s }));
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
    auto *window = statement->findChild<NormsWindow *>();
    QVERIFY(window && window->isVisible());
    QCOMPARE(statement->findChild<QMenu *>(u"NormsMenu"_s)->title(), u"&Нормы"_s);
}

QTEST_MAIN(TestNormsWindow)
#include "tst_norms_window.moc"
