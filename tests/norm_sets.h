// A firm's norm set the tests and benchmarks share: the built-in set with the state masonry norm's
// bricks for 1,5 bricks (384 in place of the handbook's 395), with its reason.
#pragma once

#include "calc/norms.h"

inline NormSet stateBricksSet(const QString &bricks = QStringLiteral("384"))
{
    std::vector<NormRecord> records = NormSet::builtIn().records();
    for (NormRecord &r : records)
        if (r.calculator == "masonry" && r.choice == 1 && r.key == QStringLiteral("brick")) {
            r.figure = bricks;
            r.status = NormStatus::ChangedByFirm;
            r.reason = QStringLiteral("ГЭСН 08-02-001-01");
        }
    return NormSet(std::move(records), NormSet::Firm);
}
