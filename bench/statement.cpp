// A long statement: 10 000 positions from the five calculators added one at a time to the
// statement shown in its window, then a count changed (the totals follow), then the Excel
// workbook and the PDF made. Prints the time of an addition (mean and longest), of the totals'
// update, and of the two exports.
#include "app/application.h"
#include "calc/materials.h"
#include "files/job_file.h"
#include "files/recovery.h"
#include "files/statement_print.h"
#include "five_kinds.h"
#include "statement_windows/statement_model.h"
#include "statement_windows/statement_window.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTableView>
#include <QTemporaryDir>
#include <QUndoStack>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    Application app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    const int positions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10000;
    StatementModel model;
    StatementWindow window(&model, [] { return QStringLiteral("11.12.2026"); });
    window.show();
    app.processEvents();

    const std::vector<Calculation> calculations = fiveKinds();
    qint64 total = 0, longest = 0;
    std::vector<qint64> times;
    for (int i = 0; i < positions; ++i) {
        QElapsedTimer t;
        t.start();
        model.addPosition(calculations[static_cast<std::size_t>(i) % calculations.size()]);
        const qint64 ns = t.nsecsElapsed();
        total += ns;
        times.push_back(ns);
        longest = std::max(longest, ns);
        if (i % 64 == 63)
            app.processEvents();
    }
    app.processEvents();

    QElapsedTimer t;
    t.start();
    model.setData(model.index(positions / 2, StatementModel::Count), 7); // the totals follow
    const qint64 totalsNs = t.nsecsElapsed();

    // A step and the window's work after it, until the event loop is idle again.
    const auto busy = [&app](const auto &step) {
        QElapsedTimer timer;
        timer.start();
        step();
        app.processEvents();
        return timer.nsecsElapsed();
    };
    // The same with prices: the order columns on, a reserve, a pack and a price for every
    // material; then a count changed, and a reserve typed into the totals.
    JobOrder order;
    order.shown = true;
    for (const MaterialQuantity &q : model.statement().totals(u',')) {
        const QString key = QString::fromUtf16(materials()[q.material].key);
        order.reserves[key] = 500;
        order.prices[key] = PriceEntry { key, 12345, Pack { QStringLiteral("упак."), 10 },
            QDate(2026, 12, 1), QStringLiteral("bench") };
    }
    model.changeOrder(order, QStringLiteral("Цены"));
    app.processEvents();
    const qint64 pricedCountNs
        = busy([&] { model.setData(model.index(positions / 2 + 1, StatementModel::Count), 5); });
    QAbstractItemModel *totals = window.totalsView->model();
    const qint64 pricedReserveNs = busy(
        [&] { totals->setData(totals->index(0, TotalsModel::Reserve), QStringLiteral("7")); });

    t.restart();
    const QByteArray xlsx
        = statementBytes(model, StatementWindow::Format::Excel, QStringLiteral("11.12.2026"));
    const qint64 xlsxNs = t.nsecsElapsed();
    t.restart();
    const QByteArray pdf = statementPdf(model.statement(), QStringLiteral("11.12.2026"));
    const qint64 pdfNs = t.nsecsElapsed();

    // The job: saved to its file, opened with every position computed again, and the part of
    // a recovery copy the window itself does (the copy of the statement the writer's thread
    // then writes), with the write itself beside it.
    QTemporaryDir folder;
    const QString jobPath = folder.filePath(QStringLiteral("job.kladomer"));
    t.restart();
    saveJobFile(jobPath, model.statement(), QDateTime::currentDateTime());
    const qint64 saveNs = t.nsecsElapsed();
    t.restart();
    const OpenedJob opened = openJobFile(jobPath);
    const qint64 openNs = t.nsecsElapsed();
    t.restart();
    StatementModel reopened;
    reopened.replaceAll(std::vector<StatementPosition>(opened.positions), jobPath);
    const qint64 showOpenedNs = t.nsecsElapsed();
    qputenv("XDG_STATE_HOME", QFile::encodeName(folder.filePath(QStringLiteral("state"))));
    RecoveryCopy copy;
    t.restart();
    const Statement snapshot = model.statement();
    const qint64 snapshotNs = t.nsecsElapsed();
    t.restart();
    copy.write(snapshot, jobPath, 1);
    const qint64 copyNs = t.nsecsElapsed();
    copy.remove(2);

    // Deleting and bringing back: the model's step and the window's work after it.
    QUndoStack *undo = model.undoStack();
    window.positionsView->setFocus();
    // As a user does it: a row selected (or all of them, Ctrl+A), then Del.
    window.positionsView->selectRow(positions / 2);
    const qint64 deleteOneNs = busy([&] { window.deleteAction->trigger(); });
    const qint64 undoOneNs = busy([&] { undo->undo(); });
    const qint64 redoOneNs = busy([&] { undo->redo(); });
    busy([&] { undo->undo(); });
    window.positionsView->selectAll();
    const qint64 deleteAllNs = busy([&] { window.deleteAction->trigger(); });
    const qint64 undoAllNs = busy([&] { undo->undo(); });
    const qint64 redoAllNs = busy([&] { undo->redo(); });
    const qint64 undoAgainNs = busy([&] { undo->undo(); });

    std::printf("positions:                    %d\n", positions);
    std::printf("add one, mean:                %.3f ms\n", total / 1e6 / positions);
    std::sort(times.begin(), times.end());
    std::printf("add one, 99th percentile:     %.3f ms\n", times[times.size() * 99 / 100] / 1e6);
    std::printf("add one, longest:             %.3f ms\n", longest / 1e6);
    std::printf("count changed, totals follow: %.3f ms\n", totalsNs / 1e6);
    std::printf("with prices, count changed:   %.3f ms (until idle)\n", pricedCountNs / 1e6);
    std::printf("with prices, reserve typed:   %.3f ms (until idle)\n", pricedReserveNs / 1e6);
    std::printf("delete one / undo / redo:     %.3f / %.3f / %.3f ms\n", deleteOneNs / 1e6,
        undoOneNs / 1e6, redoOneNs / 1e6);
    std::printf("delete all / undo / redo:     %.1f / %.1f / %.1f ms (undo again %.1f ms)\n",
        deleteAllNs / 1e6, undoAllNs / 1e6, redoAllNs / 1e6, undoAgainNs / 1e6);
    std::printf(
        "Excel workbook (%lld bytes): %.3f s\n", static_cast<long long>(xlsx.size()), xlsxNs / 1e9);
    std::printf(
        "PDF (%lld bytes):           %.3f s\n", static_cast<long long>(pdf.size()), pdfNs / 1e9);
    std::printf("job saved (%lld bytes):     %.3f s\n",
        static_cast<long long>(QFileInfo(jobPath).size()), saveNs / 1e9);
    std::printf("job opened, computed again:   %.3f s (%zu positions, %d changed)\n", openNs / 1e9,
        opened.positions.size(), opened.changedCount());
    std::printf("opened job into the model:    %.3f s\n", showOpenedNs / 1e9);
    std::printf("recovery copy, window's part: %.3f ms (the writer's thread: %.3f s)\n",
        snapshotNs / 1e6, copyNs / 1e9);
    return 0;
}
