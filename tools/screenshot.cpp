// Starts the real main window, sets up a scene as a user would and saves a picture of the
// window. Used by tools/screenshot.sh for the README and the AppStream screenshot, and to look
// at every page: screenshot OUTPUT.png (OUTPUT.pdf or OUTPUT.xlsx with the statement scene
// writes that file) [masonry|home|about|section|foundation|painting|underlayer|sowing|statement|
// statement-save|statement-preview|statement-edit|statement-menu|recovery|statement-prices|
// statement-prices-update|price-list|norms|norms-firm|statement-norms|work-page|work-dialog|
// statement-report|statement-sections]
#include "app/application.h"
#include "app/clock.h"
#include "app/main_window.h"
#include "app/recovery_dialog.h"
#include "files/job_file.h"
#include "files/recovery.h"
#include "navigation/section_nodes.h"
#include "navigation/section_tree.h"
#include "norm_windows/firm_work_dialog.h"
#include "norm_windows/firm_works_panel.h"
#include "norm_windows/norm_book.h"
#include "norm_windows/norms_window.h"
#include "pages/firm_work_page.h"
#include "pages/foundation_page.h"
#include "pages/masonry_page.h"
#include "pages/painting_page.h"
#include "pages/sowing_page.h"
#include "pages/underlayer_page.h"
#include "statement_windows/consumption_report_window.h"
#include "statement_windows/price_dialogs.h"
#include "statement_windows/section_actions.h"
#include "statement_windows/statement_model.h"
#include "statement_windows/statement_window.h"
#include "tests/firm_works.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {
// Runs the tree's click handler after selecting the node, so the window shows that node's page.
// Callers rely on that page being current when they call w.page<...>() next.
void select(TForm1 &w, int node)
{
    w.TreeView1->selectIndex(node);
    w.TreeView1Click();
}

// A user's prices for the pictures: invented figures, as a user would type them.
PriceList examplePrices()
{
    // Entries are keyed by material key. Brick and drying oil carry a pack, given as its word
    // forms split by "|" and a count; std::nullopt means no pack. Crushed stone has no invoice
    // text. The price-update scene later raises brick's priceKopecks from this list.
    PriceList list;
    const QDate date(2026, 12, 1);
    const QString invoice = u"Счет поставщика № 118"_s;
    list.set({ u"brick"_s, 1450, Pack { u"поддон|поддона|поддонов"_s, 480 }, date, invoice });
    list.set({ u"mortar"_s, 520000, std::nullopt, date, invoice });
    list.set({ u"concrete"_s, 680000, std::nullopt, date, u"Прайс бетонного завода"_s });
    list.set({ u"crushed_stone"_s, 210000, std::nullopt, date, QString() });
    list.set({ u"drying_oil"_s, 18500, Pack { u"ведро|ведра|ведер"_s, 10 }, QDate(2026, 11, 20),
        u"Магазин «Стройдвор»"_s });
    return list;
}

// A firm's set for the pictures: the state norm's bricks and mortar for 1,5 bricks.
void takeExampleFirmSet(TForm1 &w)
{
    // Works on a copy of the built-in records. Only masonry rows of choice 1, other than wooden
    // plugs, change: brick gets "384" and each of the others "0,241", marked as changed by the
    // firm with a reason. The set is saved before it is chosen, so choose(NormSet::Firm) finds it
    // stored.
    std::vector<NormRecord> records = NormSet::builtIn().records();
    for (NormRecord &r : records) {
        if (r.calculator != "masonry" || r.choice != 1 || r.key == u"wooden_plugs"_s)
            continue;
        r.figure = r.key == u"brick"_s ? u"384"_s : u"0,241"_s;
        r.status = NormStatus::ChangedByFirm;
        r.reason = u"ГЭСН 08-02-001-01, приказ № 12 от 01.12.2026"_s;
    }
    w.norms().saveFirm(NormSet(std::move(records), NormSet::Firm));
    w.norms().choose(NormSet::Firm);
}

JobOrder exampleOrder()
{
    JobOrder order;
    // The order holds reserves for brick (500) and mortar (200) and every example price except
    // crushed stone. This leaves one priced material of the list out of the job's own prices.
    order.shown = true;
    order.reserves = { { u"brick"_s, 500 }, { u"mortar"_s, 200 } };
    const PriceList prices = examplePrices();
    for (const auto &[key, entry] : prices.entries())
        if (key != u"crushed_stone")
            order.prices[key] = entry;
    return order;
}

void setScene(TForm1 &w, const QString &scene)
{
    // Both work scenes need the two firm works stored first. work-page finds them as tree nodes,
    // and work-dialog opens one of them.
    if (scene.startsWith(u"work")) {
        w.norms().saveWorks({ plasterFirmWork(), masonryFirmWork() });
    }
    if (scene == u"work-page") {
        // Firm-work nodes follow the kNodeCount built-in nodes; this selects the node whose firm
        // work is the first stored one.
        for (int i = kNodeCount; i < w.TreeView1->nodeCount(); ++i)
            if (w.TreeView1->firmWorkOf(i) == 0)
                select(w, i);
        auto *p = qobject_cast<FirmWorkPage *>(w.PageControl1->currentWidget());
        const QStringList texts { u"24"_s, u"2,8"_s, u"1,5"_s, u"2,1"_s, u"0,9"_s, u"2,1"_s };
        // texts.value() gives an empty string past its six entries, so any further field is
        // cleared rather than read out of range.
        for (std::size_t i = 0; i < p->calculatorFields().size(); ++i)
            p->calculatorFields()[i]->setText(texts.value(qsizetype(i)));
        p->calculateClick();
    } else if (scene == u"masonry") {
        select(w, kMasonry360Node);
        MasonryPage *p = w.page<MasonryPage>();
        p->Edit1->setText(u"10"_s);
        p->Edit2->setText(u"3"_s);
        p->Edit4->setText(u"2"_s);
        p->Edit5->setText(u"1,5"_s);
        p->Edit6->setText(u"1"_s);
        p->Edit7->setText(u"2,1"_s);
        p->BitBtn9->click();
    } else if (scene == u"about") {
        w.N4Click();
    } else if (scene == u"section") {
        select(w, kBrickSectionNode);
    } else if (scene == u"foundation") {
        select(w, kFoundationNode);
        FoundationPage *p = w.page<FoundationPage>();
        p->Edit8->setText(u"2"_s);
        p->Edit9->setText(u"1,5"_s);
        p->Edit10->setText(u"0,8"_s);
        p->Label36Click();
        p->classes->button(0)->setChecked(true);
        p->BitBtn2->click();
    } else if (scene == u"painting") {
        select(w, kPaintingNode);
        PaintingPage *p = w.page<PaintingPage>();
        p->Edit13->setText(u"4"_s);
        p->Edit14->setText(u"5"_s);
        p->BitBtn6->click();
    } else if (scene == u"underlayer") {
        select(w, kUnderlayerNode);
        UnderlayerPage *p = w.page<UnderlayerPage>();
        p->RadioGroup4->findChildren<QRadioButton *>().at(7)->click();
        p->Button1->click();
    } else if (scene == u"sowing") {
        select(w, kSowingNode);
        SowingPage *p = w.page<SowingPage>();
        p->Edit11->setText(u"10"_s);
        p->Edit12->setText(u"10"_s);
        p->works->button(2)->setChecked(true);
        p->BitBtn4->click();
    } else if (scene.startsWith(u"statement")) {
        // A small job: three walls, four identical column foundations, a floor and a painted
        // steel surface, collected in the statement with names and counts.
        StatementModel *s = w.statement();
        // Names the statement's last row, which relies on AddToStatementClick having just appended
        // the position there.
        const auto name = [s](const QString &text, int count) {
            const int row = s->rowCount() - 1;
            s->setData(s->index(row, StatementModel::Name), text);
            s->setData(s->index(row, StatementModel::Count), count);
        };
        // The u"" literals arrive as char16_t arrays and are turned into QString for the fields.
        const auto wall = [&](int node, const char16_t *length, const char16_t *height,
                              const char16_t *windows, const QString &title) {
            select(w, node);
            MasonryPage *p = w.page<MasonryPage>();
            p->Edit1->setText(QString::fromUtf16(length));
            p->Edit2->setText(QString::fromUtf16(height));
            p->Edit4->setText(QString::fromUtf16(windows));
            p->Edit5->setText(u"1,5"_s);
            p->Edit6->setText(u"0"_s);
            p->Edit7->setText(u"0"_s);
            p->BitBtn9->click();
            w.AddToStatementClick();
            name(title, 1);
        };
        // Positions are added in this order: three walls (0–2), the foundations (3), the floor (4)
        // and the painting (5). The section moves below depend on that order.
        wall(kMasonry360Node, u"12", u"3", u"4,5", u"Стена по оси А"_s);
        wall(kMasonry360Node, u"12", u"3", u"3", u"Стена по оси Б"_s);
        wall(kMasonry240Node, u"8,4", u"3", u"0", u"Перегородка в осях 1-2"_s);
        select(w, kFoundationNode);
        FoundationPage *f = w.page<FoundationPage>();
        f->Edit8->setText(u"1,2"_s);
        f->Edit9->setText(u"1,2"_s);
        f->Edit10->setText(u"1"_s);
        f->classes->button(0)->setChecked(true);
        f->BitBtn2->click();
        w.AddToStatementClick();
        name(u"Фундаменты под колонны К1"_s, 4);
        select(w, kUnderlayerNode);
        UnderlayerPage *u = w.page<UnderlayerPage>();
        u->RadioGroup4->findChildren<QRadioButton *>().at(8)->click();
        u->Edit15->setText(u"6,5"_s);
        u->Button1->click();
        w.AddToStatementClick();
        name(u"Подготовка под полы склада"_s, 1);
        select(w, kPaintingNode);
        PaintingPage *pt = w.page<PaintingPage>();
        pt->Edit13->setText(u"24"_s);
        pt->Edit14->setText(u"3,5"_s);
        pt->coats->button(1)->setChecked(true);
        pt->BitBtn6->click();
        w.AddToStatementClick();
        name(u"Ворота и ограждение"_s, 1);
        // Shows the statement window, which the later branches resize, export or grab through
        // statementWindow().
        w.StatementClick();
        if (scene == u"statement-report") {
            // The firm's plaster of the walls, and the bricks' actual consumption typed.
            s->addPosition(firmCalculator(plasterFirmWork())(
                { { u"24"_s, u"2,8"_s, u"1,5"_s, u"2,1"_s, u"0,9"_s, u"2,1"_s }, -1, u',' }));
            name(u"Штукатурка стен по оси А"_s, 1);
            s->changeActualConsumption(u"brick"_s, u"9300"_s);
            s->changeActualConsumption(u"mortar"_s, u"2,3"_s);
        }
        if (scene == u"statement-sections") {
            // The job taken off part by part: the foundations of «Секция 1», the walls of its
            // «Этаж 1», the floor and the painting of «Секция 2»; the totals of «Этаж 1».
            const int first = s->addSection(u"Секция 1"_s);
            const int floor = s->addSection(u"Этаж 1"_s, first);
            const int second = s->addSection(u"Секция 2"_s);
            // The foundations, position 3, go to «Секция 1» and the walls, 0–2, go to «Этаж 1».
            // For the layout the comment describes, {0, 1} must then be the floor and the
            // painting, first added as 4 and 5. So the indices count what is left after the
            // earlier moves.
            s->movePositions({ 3 }, first);
            s->movePositions({ 0, 1, 2 }, floor);
            s->movePositions({ 0, 1 }, second);
            StatementWindow *sw = w.statementWindow();
            sw->resize(1100, 760);
            // The scope box is found by its item data, the section id floor, and the view is put
            // on that section's heading row.
            sw->sections->scopeBox->setCurrentIndex(sw->sections->scopeBox->findData(floor));
            sw->positionsView->setCurrentIndex(s->index(s->headingRow(floor), 0));
        }
        if (scene.startsWith(u"statement-prices")) {
            s->changeOrder(exampleOrder(), u"Цены"_s);
            w.statementWindow()->resize(1100, 760); // the totals whole
        }
    }
}
} // namespace

int main(int argc, char **argv)
{
    // Fixing the locale and the clock makes decimal commas, dates and times the same in every
    // picture.
    Application app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    Clock::setSource([] { return QDateTime(QDate(2026, 12, 11), QTime(10, 30, 0)); });
    const QStringList args = app.arguments();
    // With no arguments the tool writes screenshot.png with the masonry scene.
    const QString output = args.value(1, u"screenshot.png"_s);
    const QString scene = args.value(2, u"masonry"_s);

    TForm1 window;
    window.show();
    window.Timer1Timer();
    setScene(window, scene);
    // The dialog is queued with a zero delay so that it opens once app.exec() runs. The grab timer
    // below then finds it through activeModalWidget().
    if (scene == u"statement-save") // the save dialog over the statement window
        QTimer::singleShot(0, &app,
            [&] { window.statementWindow()->exportWithDialog(StatementWindow::Format::Excel); });
    if (scene == u"statement-edit") // the inputs of the second wall reopened
        QTimer::singleShot(0, &app, [&] {
            StatementWindow *s = window.statementWindow();
            s->positionsView->setCurrentIndex(s->positionsView->model()->index(1, 1));
            s->editInputs();
        });
    // Recovery runs its own path and returns before app.exec(). XDG_STATE_HOME is moved to a
    // temporary folder before recoveryFolder() is used, so the copy is written there. That folder
    // is deleted when the branch returns.
    if (scene == u"recovery") { // a job left by a program that is gone, offered at the start
        QTemporaryDir state;
        qputenv("XDG_STATE_HOME", QFile::encodeName(state.path()));
        // setScene did nothing for "recovery", so the statement scene is built now to give the
        // copy a job.
        setScene(window, u"statement"_s); // the job the copy holds
        QDir().mkpath(recoveryFolder());
        QFile copy(recoveryFolder() + u"/recovery-999999-a.kladomer"_s);
        copy.open(QIODevice::WriteOnly);
        copy.write(jobFileBytes(window.statement()->statement(),
            QDateTime(QDate(2026, 12, 11), QTime(10, 12)), u"/home/estimator/Склад №2.kladomer"_s));
        copy.close();
        // The hook shows the dialog and lets it paint before grabbing it. It returns Rejected, so
        // offerRecovery takes no job from the copy.
        window.askToRecover = [&output](RecoveryDialog &dialog) {
            dialog.show();
            QCoreApplication::processEvents();
            dialog.grab().save(output);
            return int(QDialog::Rejected);
        };
        window.offerRecovery();
        window.hide();
        return 0;
    }
    if (scene == u"statement-norms") // the figures a recompute by the firm's norms changes
        QTimer::singleShot(0, &app, [&] {
            takeExampleFirmSet(window);
            window.statementWindow()->recomputeAction->trigger();
        });
    if (scene.startsWith(u"norms")) // the norm table, the masonry's 1,5 bricks chosen
        QTimer::singleShot(0, &app, [&] {
            if (scene == u"norms-firm")
                takeExampleFirmSet(window);
            showNormsWindow(window.norms(), &window);
            auto *norms = window.findChild<NormsWindow *>();
            // Selects row 0 under row 1 under row 0 of the norms tree, an item three levels deep.
            norms->normsTree->setCurrentIndex(norms->normsTree->model()->index(0, 0,
                norms->normsTree->model()->index(1, 0, norms->normsTree->model()->index(0, 0))));
        });
    if (scene == u"work-dialog") // a firm's work open in its dialog
        QTimer::singleShot(0, &app, [&] {
            // The dialog is parented to the window. open() returns at once, so the closing timer
            // can still fire and grab it as the active modal widget.
            auto *dialog = new FirmWorkDialog(plasterFirmWork(), { masonryFirmWork() }, &window);
            dialog->open();
        });
    if (scene == u"price-list") // the price list window
        QTimer::singleShot(0, &app, [&] {
            auto *dialog = new PriceListDialog(
                examplePrices(), u"/home/estimator/.local/share/kladomer/prices.csv"_s, &window);
            dialog->table->scrollToTop();
            dialog->open();
        });
    if (scene == u"statement-prices-update") // the job's prices beside the list's
        QTimer::singleShot(0, &app, [&] {
            StatementWindow *s = window.statementWindow();
            PriceList list = examplePrices();
            // Brick is present in examplePrices(), so find() returns an entry here. Its price and
            // date are changed so that the dialog shows the list differing from the job's order
            // set by the statement-prices scene.
            PriceEntry brick = *list.find(u"brick"_s);
            brick.priceKopecks = 1530;
            brick.date = QDate(2026, 12, 10);
            list.set(brick);
            const TotalsModel totals(window.statement());
            auto *dialog = new PriceUpdateDialog(
                totals.orders(), window.statement()->statement().order(), list, s);
            dialog->open();
        });
    if (scene == u"statement-menu") // the «Файл» menu open over the statement window
        QTimer::singleShot(200, &app, [&] {
            StatementWindow *s = window.statementWindow();
            s->fileMenu->popup(s->menuBar->mapToGlobal(
                s->menuBar->actionGeometry(s->fileMenu->menuAction()).bottomLeft()));
        });
    if (scene == u"statement-preview") // the print preview
        QTimer::singleShot(0, &app, [&] { window.statementWindow()->print(); });
    if (scene == u"statement-report") // the report of consumption against norms
        QTimer::singleShot(0, &app, [&] {
            ConsumptionReportWindow *report = window.statementWindow()->showConsumptionReport();
            report->resize(1180, 700);
        });
    // The preview is given 2000 ms; every other scene is captured after 500 ms.
    QTimer::singleShot(scene == u"statement-preview" ? 2000 : 500, &app, [&] {
        if (scene == u"statement-menu") {
            // The menu is a window of its own: the screen is taken where the window lies.
            const QRect area = window.statementWindow()->frameGeometry();
            QGuiApplication::primaryScreen()
                ->grabWindow(0, area.x(), area.y(), area.width(), area.height() / 2 + 60)
                .save(output);
        } else if (scene.startsWith(u"norms")) {
            window.findChild<NormsWindow *>()->grab().save(output);
        } else if (scene == u"statement-report") {
            auto *report = window.findChild<ConsumptionReportWindow *>();
            // A .pdf or .xlsx output is written as an export of the report; any other name gets a
            // picture.
            if (output.endsWith(u".pdf"_s))
                report->exportTo(ConsumptionReportWindow::Format::Pdf, output);
            else if (output.endsWith(u".xlsx"_s))
                report->exportTo(ConsumptionReportWindow::Format::Excel, output);
            else
                report->grab().save(output);
        } else if (QWidget *dialog = QApplication::activeModalWidget()) {
            dialog->grab().save(output);
            dialog->close();
        } else if (scene.startsWith(u"statement") && output.endsWith(u".pdf"_s))
            window.statementWindow()->exportTo(StatementWindow::Format::Pdf, output);
        else if (scene.startsWith(u"statement") && output.endsWith(u".xlsx"_s))
            window.statementWindow()->exportTo(StatementWindow::Format::Excel, output);
        else if (scene.startsWith(u"statement") && output.endsWith(u".csv"_s))
            window.statementWindow()->exportTo(StatementWindow::Format::Csv, output);
        else if (scene.startsWith(u"statement"))
            window.statementWindow()->grab().save(output);
        else
            window.grab().save(output);
        // Leave without the closing save: this is no user session (quit() would close the
        // window and so save).
        window.hide();
        // Leaves the loop with code 0 after hiding the window, so the tool does not wait for a
        // user.
        QCoreApplication::exit(0);
    });
    return app.exec();
}
