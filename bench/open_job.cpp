// Opening a large job in the statement window: `open_job make FILE [POSITIONS]` writes a job of
// 100 000 positions (by default) from the five calculators (`make-firm`: every one computed with
// a firm's norm set, whose figures the file then keeps); `open_job open FILE` opens it through
// the window as a user does and prints the time to the positions shown, the longest time the
// window's event loop went without turning (a 10 ms timer's largest gap), whether the progress
// dialog was shown, and the peak resident memory against the file's size.
#include "app/application.h"
#include "calc/foundation.h"
#include "calc/masonry.h"
#include "calc/painting.h"
#include "calc/sowing.h"
#include "calc/underlayer.h"
#include "files/job_file.h"
#include "memory.h"
#include "statement_windows/statement_model.h"
#include "statement_windows/statement_window.h"
#include "tests/norm_sets.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProgressDialog>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace {
int make(const QString &path, int count, bool firm)
{
    const NormSet norms = firm ? stateBricksSet() : NormSet::builtIn();
    const auto texts = [](std::initializer_list<const char16_t *> list) {
        QStringList t;
        for (const char16_t *text : list)
            t << QString::fromUtf16(text);
        return t;
    };
    const std::vector<Calculation> kinds {
        kMasonryCalculator(
            { texts({ u"10", u"3", u"2", u"1,5", u"1", u"2,1", u"0,36" }), 1 }, norms),
        kFoundationCalculator({ texts({ u"2", u"1,5", u"0,8" }), 0 }, norms),
        kPaintingCalculator({ texts({ u"4", u"5" }), 0 }, norms),
        kUnderlayerCalculator({ texts({ u"2" }), 8 }, norms),
        kSowingCalculator({ texts({ u"10", u"10" }), 2 }, norms),
    };
    std::vector<StatementPosition> positions;
    for (int i = 0; i < count; ++i)
        positions.push_back({ kinds[std::size_t(i) % kinds.size()],
            QStringLiteral("Позиция %1").arg(i + 1), 1 + i % 3 });
    Statement statement;
    statement.insert(0, std::move(positions));
    saveJobFile(path, statement, QDateTime::currentDateTime());
    std::printf("%d positions, %.1f MB\n", count, double(QFileInfo(path).size()) / 1e6);
    return 0;
}
// The steps of opening, each timed on its own: the file read, its positions read and computed
// again, the statement's sums, and the statement shown by the model.
int phases(const QString &path)
{
    QElapsedTimer clock;
    clock.start();
    FileStamp stamp;
    const QByteArray bytes = readRegularFile(path, kMaxJobFileBytes, &stamp);
    const qint64 read = clock.restart();
    OpenedJob job = readJobFile(bytes);
    const qint64 parsed = clock.restart();
    Statement statement;
    statement.insert(0, std::move(job.positions));
    const qint64 summed = clock.restart();
    StatementModel model;
    TotalsModel totals(&model);
    clock.restart();
    model.replaceAll(std::move(statement), path);
    const qint64 shown = clock.restart();
    (void)totals.rowCount(); // refreshed by the replacement
    const qint64 totalled = 0;
    std::printf("read %lld ms, positions %lld ms, sums %lld ms, model with totals %lld ms, "
                "totals %lld ms; peak RSS %.0f MB, %.0f MB after\n",
        static_cast<long long>(read), static_cast<long long>(parsed),
        static_cast<long long>(summed), static_cast<long long>(shown),
        static_cast<long long>(totalled), double(memoryKilobytes("VmHWM:")) / 1024,
        double(memoryKilobytes("VmRSS:")) / 1024);
    return 0;
}
} // namespace

int main(int argc, char **argv)
{
    Application app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    if (argc < 3) {
        std::fprintf(stderr,
            "open_job make|make-firm FILE [POSITIONS] | open_job open FILE | "
            "open_job phases FILE\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[2]);
    if (qstrcmp(argv[1], "make") == 0 || qstrcmp(argv[1], "make-firm") == 0)
        return make(path, argc > 3 ? std::max(1, std::atoi(argv[3])) : 100000,
            qstrcmp(argv[1], "make-firm") == 0);
    if (qstrcmp(argv[1], "phases") == 0)
        return phases(path);

    const double before = double(memoryKilobytes("VmRSS:")) / 1024;
    StatementModel model;
    StatementWindow window(&model, [] { return QStringLiteral("11.12.2026"); });
    window.askToRecompute = [](int) { return false; };
    window.warn = [](const QString &) {};
    window.show();
    app.processEvents();
    QElapsedTimer gap;
    qint64 longest = 0;
    bool progressShown = false;
    QTimer tick;
    tick.setInterval(10);
    QElapsedTimer clock;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 g = gap.restart();
        if (qEnvironmentVariableIsSet("OPEN_JOB_GAPS") && g > 50)
            std::printf("gap %lld ms ending at %lld ms\n", static_cast<long long>(g),
                static_cast<long long>(clock.elapsed()));
        longest = std::max(longest, g);
        if (auto *dialog = window.findChild<QProgressDialog *>(); dialog && dialog->isVisible())
            progressShown = true;
    });
    clock.start();
    gap.start();
    tick.start();
    window.openJobFile(path);
    const qint64 opened = clock.elapsed();
    app.processEvents(); // the table and the totals shown
    longest = std::max(longest, gap.elapsed());
    const qint64 shown = clock.elapsed();
    tick.stop();
    const double fileMb = double(QFileInfo(path).size()) / 1e6;
    std::printf("%d positions of %.1f MB: opened in %.2f s, shown in %.2f s; longest stall of "
                "the event loop %lld ms; progress dialog %s; peak RSS %.0f MB = %.1f x the file, "
                "%.0f MB after, %.0f MB before\n",
        model.rowCount(), fileMb, double(opened) / 1000, double(shown) / 1000,
        static_cast<long long>(longest), progressShown ? "shown" : "not shown",
        double(memoryKilobytes("VmHWM:")) / 1024,
        double(memoryKilobytes("VmHWM:")) * 1024 / 1e6 / fileMb,
        double(memoryKilobytes("VmRSS:")) / 1024, before);
    return 0;
}
