// A job in sections in its window: 10 000 positions added one at a time to a job without
// sections and, in alternate rounds, to a job of 20 sections (10 of the job, each with one of its
// own) taken off section after section, and to the same job with the section the user is in
// changing from one position to the next (each goes in the middle of the list); then, at 10 000
// positions in 20 sections, 1 000 positions moved to another section and the move undone, and
// the totals' scope switched through every section. Each step is timed until the event loop is
// idle again (the views, the headings and the totals followed).
#include "app/application.h"
#include "five_kinds.h"
#include "statement_windows/section_actions.h"
#include "statement_windows/statement_model.h"
#include "statement_windows/statement_window.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QTableView>
#include <QUndoStack>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kTops = 10; // each with one section of its own: 20 sections

// How the positions are added: to a job without sections, to a job in sections section after
// section, or to each section in turn.
enum class Adding { Flat, SectionAfterSection, RoundRobin };

// Adds the positions one at a time to the window's job, and gives the mean time of an addition
// in ms.
double addAll(Application &app, int positions, Adding adding)
{
    const bool sections = adding != Adding::Flat;
    StatementModel model;
    StatementWindow window(&model, [] { return QStringLiteral("13.12.2026"); });
    window.show();
    app.processEvents();
    if (sections) {
        for (int t = 0; t < kTops; ++t) {
            const int top = model.addSection(QStringLiteral("Секция %1").arg(t + 1));
            model.addSection(QStringLiteral("Этаж %1").arg(t + 1), top);
        }
        app.processEvents();
    }
    const std::vector<Calculation> calculations = fiveKinds();
    qint64 total = 0;
    for (int i = 0; i < positions; ++i) {
        if (adding == Adding::RoundRobin)
            model.setCurrentSection(i % (2 * kTops) + 1);
        else if (adding == Adding::SectionAfterSection)
            model.setCurrentSection(i * 2 * kTops / positions + 1);
        QElapsedTimer t;
        t.start();
        model.addPosition(calculations[std::size_t(i) % calculations.size()]);
        total += t.nsecsElapsed();
        if (i % 64 == 63)
            app.processEvents();
    }
    return total / 1e6 / positions;
}
} // namespace

int main(int argc, char **argv)
{
    Application app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    const int positions = argc > 1 ? std::max(1000, std::atoi(argv[1])) : 10000;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;

    // Adding: the job without sections and the job in sections, in alternate rounds.
    std::vector<double> flat, inSections, roundRobin;
    for (int r = 0; r < rounds; ++r) {
        flat.push_back(addAll(app, positions, Adding::Flat));
        inSections.push_back(addAll(app, positions, Adding::SectionAfterSection));
        roundRobin.push_back(addAll(app, positions, Adding::RoundRobin));
    }

    // The job of 10 000 positions in 20 sections, shown.
    StatementModel model;
    StatementWindow window(&model, [] { return QStringLiteral("13.12.2026"); });
    {
        std::vector<JobSection> sections;
        for (int t = 0; t < kTops; ++t) {
            sections.push_back({ 2 * t + 1, QStringLiteral("Секция %1").arg(t + 1), 0 });
            sections.push_back({ 2 * t + 2, QStringLiteral("Этаж %1").arg(t + 1), 2 * t + 1 });
        }
        const std::vector<Calculation> calculations = fiveKinds();
        std::vector<StatementPosition> list;
        for (int i = 0; i < positions; ++i) {
            StatementPosition p { calculations[std::size_t(i) % calculations.size()], {}, 1 };
            p.section = i % (2 * kTops) + 1;
            list.push_back(std::move(p));
        }
        Statement statement;
        statement.assign(std::move(sections), std::move(list));
        model.replaceAll(std::move(statement), QString());
    }
    window.show();
    app.processEvents();
    const auto busy = [&app](const auto &step) {
        QElapsedTimer timer;
        timer.start();
        step();
        app.processEvents();
        return timer.nsecsElapsed() / 1e6;
    };
    // 1 000 positions spread over the job, selected as a user would, moved to the last section.
    QList<int> moved;
    for (int i = 0; i < positions && moved.size() < 1000; i += positions / 1000)
        moved << i;
    QItemSelection selection;
    for (int p : moved) {
        const QModelIndex i = model.index(model.rowOfPosition(p), 0);
        selection.select(i, i);
    }
    window.positionsView->selectionModel()->select(
        selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    app.processEvents();
    std::vector<double> move, undo;
    for (int r = 0; r < rounds; ++r) {
        move.push_back(busy([&] { model.movePositions(moved, 2 * kTops); }));
        undo.push_back(busy([&] { model.undoStack()->undo(); }));
    }
    // The totals of each scope in turn, and the whole job's again.
    QComboBox *scope = window.sections->scopeBox;
    double scopeLongest = 0, scopeTotal = 0;
    for (int i = 1; i <= scope->count(); ++i) {
        const double ms = busy([&] { scope->setCurrentIndex(i % scope->count()); });
        scopeLongest = std::max(scopeLongest, ms);
        scopeTotal += ms;
    }

    // The median of the rounds (the machine's own noise is in the low and high).
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    const auto range = [&](const std::vector<double> &v) {
        return std::pair(median(v), *std::max_element(v.begin(), v.end()));
    };
    std::printf("positions: %d, sections: %d, rounds: %d\n", positions, 2 * kTops, rounds);
    const auto [flatLow, flatHigh] = range(flat);
    const auto [secLow, secHigh] = range(inSections);
    // Each line: the median of the rounds, then the highest.
    std::printf("add one, mean, without sections: %.3f (%.3f) ms\n", flatLow, flatHigh);
    std::printf("add one, mean, in 20 sections:   %.3f (%.3f) ms (section after section)\n", secLow,
        secHigh);
    const auto [robinLow, robinHigh] = range(roundRobin);
    std::printf("add one, mean, in 20 sections:   %.3f (%.3f) ms (each section in turn)\n",
        robinLow, robinHigh);
    const auto [moveLow, moveHigh] = range(move);
    const auto [undoLow, undoHigh] = range(undo);
    std::printf(
        "move 1000 to another section:    %.1f (%.1f) ms (until idle)\n", moveLow, moveHigh);
    std::printf(
        "undo the move:                   %.1f (%.1f) ms (until idle)\n", undoLow, undoHigh);
    std::printf("totals' scope switched (%d):      mean %.2f ms, longest %.2f ms\n", scope->count(),
        scopeTotal / scope->count(), scopeLongest);
    return 0;
}
