// The firm's works and the report of consumption against norms at scale.
//   firm_works make DIR [WORKS]  writes DIR/kladomer/works.csv with WORKS works (200), so that
//                                XDG_DATA_HOME=DIR bench/startup.sh measures the start-up with
//                                them in place
//   firm_works tree [WORKS]      offscreen: the works read from their file and put in the section
//                                tree of the real window, timed
//   firm_works report [POSITIONS]  the report of a job of POSITIONS positions (10 000), half
//                                masonry and half a firm's plaster: built, and shown in its
//                                window, timed
#include "tests/firm_works.h"
#include "app/application.h"
#include "app/main_window.h"
#include "calc/masonry.h"
#include "files/consumption_report.h"
#include "files/firm_works_file.h"
#include "navigation/section_tree.h"
#include "norm_windows/norm_book.h"
#include "statement_windows/consumption_report_window.h"
#include "statement_windows/statement_model.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace {
// Each work is a copy of the plaster work with only its id, name and branch changed. Branches
// cycle through ten: i = 0 gives branch 1, i = 9 gives 10, i = 10 gives 1 again, so 200 works make
// ten branches of 20.
std::vector<FirmWork> manyWorks(int count)
{
    std::vector<FirmWork> works;
    for (int i = 0; i < count; ++i) {
        FirmWork w = plasterFirmWork();
        w.id = u"work-%1"_s.arg(i + 1);
        w.name = u"Штукатурка стен, вариант %1"_s.arg(i + 1);
        w.branch = u"Отделочные работы %1"_s.arg(i % 10 + 1);
        works.push_back(std::move(w));
    }
    return works;
}

// Converts nanoseconds to fractional milliseconds, so 1 500 000 ns prints as 1.50 ms.
double msSince(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}
} // namespace

int main(int argc, char **argv)
{
    // With no argument the mode is empty and matches nothing, so the run ends at the usage text.
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (mode == u"make"_s && argc > 2) {
        // Only the file is written here, so a core application is enough and no window is built.
        QCoreApplication core(argc, argv);
        // atoi gives 0 for text that is not a number, and std::max raises that to 1, so "make DIR
        // abc" writes one work.
        const int count = argc > 3 ? std::max(1, std::atoi(argv[3])) : 200;
        const QString path = QString::fromLocal8Bit(argv[2]) + u"/kladomer/works.csv"_s;
        saveFirmWorks(path, manyWorks(count));
        std::printf("%d works written to %s\n", count, qPrintable(path));
        return 0;
    }
    // The other modes run in a temporary folder that is removed when main returns, so the user's
    // own works and settings are never read or changed.
    Application app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    QTemporaryDir dir;
    qputenv("XDG_DATA_HOME", QFile::encodeName(dir.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath(u"config"_s)));
    qputenv("XDG_STATE_HOME", QFile::encodeName(dir.filePath(u"state"_s)));
    QDir::setCurrent(dir.path());
    if (mode == u"tree"_s) {
        const int count = argc > 2 ? std::max(1, std::atoi(argv[2])) : 200;
        // The works go under the folder given as XDG_DATA_HOME, which is where the window reads
        // them from.
        saveFirmWorks(dir.path() + u"/kladomer/works.csv"_s, manyWorks(count));
        TForm1 window;
        window.show();
        // Lets the window finish appearing before the clock starts, so its start-up is not counted
        // in either figure.
        app.processEvents();
        QElapsedTimer timer;
        timer.start();
        const std::vector<FirmWork> &works = window.norms().works(); // read from the file
        const double read = msSince(timer);
        timer.restart();
        window.TreeView1->setFirmWorks(works);
        const double tree = msSince(timer);
        std::printf("%zu works: read %.2f ms, put in the tree %.2f ms (%d nodes)\n", works.size(),
            read, tree, window.TreeView1->nodeCount());
        window.hide();
        return 0;
    }
    if (mode == u"report"_s) {
        const int positions = argc > 2 ? std::max(1, std::atoi(argv[2])) : 10000;
        StatementModel model;
        // Decimal inputs are written with a comma, and the comma is passed as the separator.
        const Calculation wall = kMasonryCalculator(
            { { u"10"_s, u"3"_s, u"2"_s, u"1,5"_s, u"1"_s, u"2,1"_s, u"0,36"_s }, 1, u',' });
        const Calculation plaster = firmCalculator(plasterFirmWork())(
            { { u"24"_s, u"2,8"_s, u"1,5"_s, u"2,1"_s, u"0,9"_s, u"2,1"_s }, -1, u',' });
        std::vector<StatementPosition> list;
        // Even positions are masonry and odd ones plaster (i = 0 wall, i = 1 plaster), and the
        // third field cycles 1, 2, 3.
        for (int i = 0; i < positions; ++i)
            list.push_back({ i % 2 ? plaster : wall, u"Позиция %1"_s.arg(i + 1), 1 + i % 3 });
        Statement statement;
        statement.insert(0, std::move(list));
        // Gives the report an actual brick figure to set against the norms.
        statement.setActualConsumption({ { u"brick"_s, u"1000000"_s } });
        // The model is filled before the clock starts, so only building the report is timed.
        model.replaceAll(std::move(statement), QString());
        QElapsedTimer timer;
        timer.start();
        const ConsumptionReport report
            = consumptionReport(model.statement(), u"13.12.2026"_s, u',');
        const double built = msSince(timer);
        timer.restart();
        // Building the window and its first round of events are timed together as "shown".
        ConsumptionReportWindow window(&model, [] { return u"13.12.2026"_s; });
        window.show();
        app.processEvents();
        const double shown = msSince(timer);
        std::printf(
            "report of %d positions (%zu rows): built %.1f ms, shown in its window %.1f ms\n",
            positions, report.positions.size(), built, shown);
        return 0;
    }
    // Reached for an unknown mode, or for make without DIR.
    std::fprintf(
        stderr, "usage: firm_works make DIR [WORKS] | tree [WORKS] | report [POSITIONS]\n");
    return 2;
}
