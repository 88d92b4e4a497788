// Jobs in sections, as the section tests and the benchmark build them: a small job of every kind
// of work in «Секция 1» (with its «Этаж 1») and «Секция 2», some positions outside sections; and
// a large one of many positions spread over top sections, each with one section of its own.
#pragma once

#include "statement_job.h"

#include <vector>

inline std::vector<JobSection> smallJobSections()
{
    return { { 1, QStringLiteral("Секция 1"), 0 }, { 2, QStringLiteral("Этаж 1"), 1 },
        { 3, QStringLiteral("Секция 2"), 0 } };
}

// Positions: 0 outside sections, 1–2 in «Секция 1», 3–4 in «Этаж 1», 5 in «Секция 2».
inline Statement smallSectionJob()
{
    const Calculation kinds[] = { masonryJob(), foundationJob(), paintingJob(), underlayerJob(),
        sowingJob(), masonryJob() };
    const int sections[] = { 0, 1, 1, 2, 2, 3 };
    std::vector<StatementPosition> positions;
    for (int i = 0; i < 6; ++i) {
        StatementPosition p { kinds[i], QStringLiteral("Позиция %1").arg(i + 1), i + 1 };
        p.section = sections[i];
        positions.push_back(std::move(p));
    }
    Statement job;
    job.assign(smallJobSections(), std::move(positions));
    return job;
}

// `positions` positions over `tops` top sections, each with one section of its own: position i
// goes to section i % (2 * tops) + 1, so that every section has some of every kind of work.
inline Statement largeSectionJob(int positions, int tops)
{
    std::vector<JobSection> sections;
    for (int t = 0; t < tops; ++t) {
        sections.push_back({ 2 * t + 1, QStringLiteral("Секция %1").arg(t + 1), 0 });
        sections.push_back({ 2 * t + 2, QStringLiteral("Этаж %1").arg(t + 1), 2 * t + 1 });
    }
    const Calculation kinds[]
        = { masonryJob(), foundationJob(), paintingJob(), underlayerJob(), sowingJob() };
    std::vector<StatementPosition> list;
    list.reserve(std::size_t(positions));
    for (int i = 0; i < positions; ++i) {
        StatementPosition p { kinds[(i / (2 * tops)) % 5], QString(), 1 + i % 7 };
        p.section = i % (2 * tops) + 1;
        list.push_back(std::move(p));
    }
    Statement job;
    job.assign(std::move(sections), std::move(list));
    return job;
}
