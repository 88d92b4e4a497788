// A small job built from real calculations of every calculator, as the statement tests use it:
// two identical-kind walls (the second counted three times), four column foundations, a painted
// surface, a concrete floor underlayer and a hydroseeded lawn; and a position's snapshot, to
// compare positions in texts and bits.
#pragma once

#include "calc/foundation.h"
#include "calc/masonry.h"
#include "calc/painting.h"
#include "calc/sowing.h"
#include "calc/underlayer.h"
#include "job/statement.h"

#include <QStringList>

#include <bit>

inline Calculation masonryJob()
{
    return kMasonryCalculator(
        { { QStringLiteral("10"), QStringLiteral("3"), QStringLiteral("2"), QStringLiteral("1,5"),
              QStringLiteral("1"), QStringLiteral("2,1"), QStringLiteral("0,36") },
            1, u',' });
}

inline Calculation foundationJob()
{
    return kFoundationCalculator(
        { { QStringLiteral("2"), QStringLiteral("1,5"), QStringLiteral("0,8") }, 0, u',' });
}

inline Calculation paintingJob()
{
    return kPaintingCalculator({ { QStringLiteral("4"), QStringLiteral("5") }, 0, u',' });
}

inline Calculation underlayerJob()
{
    const int concrete = 8;
    return kUnderlayerCalculator({ { QStringLiteral("2") }, concrete, u',' });
}

inline Calculation sowingJob()
{
    const int hydroseeding = 2;
    return kSowingCalculator(
        { { QStringLiteral("10"), QStringLiteral("10") }, hydroseeding, u',' });
}

// What a position holds, in texts and bits: equal snapshots are equal positions.
inline QStringList snapshot(const StatementPosition &p)
{
    const Calculation &c = p.calculation;
    QStringList s { QString::fromLatin1(c.calculator ? c.calculator->id : ""), p.name,
        QString::number(p.count), c.work, c.summary, c.request.texts.join(u'|'),
        QString::number(c.request.choice), QString(c.request.separator) };
    s += c.logLines();
    for (const CalculationResult &r : c.results)
        s << r.caption + u'=' + r.material + u'='
                + QString::number(std::bit_cast<quint64>(r.value), 16) + u'=' + r.text;
    return s;
}

inline Statement statementJob()
{
    Statement s;
    s.insert(0, { masonryJob(), QStringLiteral("Стена по оси А"), 1 });
    s.insert(1, { masonryJob(), QStringLiteral("Стены; \"типовые\""), 3 });
    s.insert(2, { foundationJob(), QStringLiteral("Фундаменты под колонны К1"), 4 });
    s.insert(3, { paintingJob(), QStringLiteral("Ворота"), 1 });
    s.insert(4, { underlayerJob(), QStringLiteral("Подготовка под пол"), 1 });
    s.insert(5, { sowingJob(), QStringLiteral("Газон"), 1 });
    return s;
}

// A large job: `count` positions, the positions of `kinds` over and over.
inline Statement repeatedJob(const Statement &kinds, int count)
{
    Statement job;
    for (int i = 0; i < count; ++i)
        job.insert(i, kinds.at(i % kinds.size()));
    return job;
}
