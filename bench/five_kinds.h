// One calculation of each of the five calculators, as the statement benchmarks add them.
#pragma once

#include "calc/foundation.h"
#include "calc/masonry.h"
#include "calc/painting.h"
#include "calc/sowing.h"
#include "calc/underlayer.h"

#include <QStringList>

#include <initializer_list>
#include <vector>

// Each call builds the five calculations anew, always in the same order: masonry, foundation,
// painting, underlayer, sowing.
inline std::vector<Calculation> fiveKinds()
{
    // Turns a brace list of UTF-16 literals into the QStringList that each calculator's input
    // takes.
    const auto texts = [](std::initializer_list<const char16_t *> list) {
        QStringList t;
        for (const char16_t *text : list)
            t << QString::fromUtf16(text);
        return t;
    };
    return {
        kMasonryCalculator({ texts({ u"10", u"3", u"2", u"1,5", u"1", u"2,1", u"0,36" }), 1 }),
        kFoundationCalculator({ texts({ u"2", u"1,5", u"0,8" }), 0 }),
        kPaintingCalculator({ texts({ u"4", u"5" }), 0 }),
        kUnderlayerCalculator({ texts({ u"2" }), 8 }),
        kSowingCalculator({ texts({ u"10", u"10" }), 2 }),
    };
}
