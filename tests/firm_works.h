// Firm's works the tests, benchmarks and pictures share: a plaster with a material of the firm's
// own, whole pieces and a reserve; and masonry of 1,5 bricks with the handbook's figures, which
// must compute as the program's masonry calculator does.
#pragma once

#include "calc/firm_work.h"

inline FirmWork plasterFirmWork()
{
    using namespace Qt::StringLiterals;
    FirmWork w;
    w.id = u"plaster-20"_s;
    w.name = u"Штукатурка стен цементно-песчаным раствором 20 мм"_s;
    w.branch = u"Отделочные работы"_s;
    w.workUnit = u"м2"_s;
    w.measure = u"100"_s;
    w.dimensions = { { u"Длина стен"_s, u"м"_s }, { u"Высота стен"_s, u"м"_s } };
    w.openings = 2;
    w.resources = {
        { u"mortar"_s, u"м3"_s, u"2,3"_s, u"ГЭСН 15-02-016-03"_s, NormStatus::ByNorm, 0, 4 },
        { {}, u"шт."_s, u"45"_s, u"Технологическая карта ТК-12"_s, NormStatus::WorkingFigure, 1, 4,
            {}, u"Маяк штукатурный 6 мм"_s },
        { {}, u"кг"_s, u"15"_s, u"Паспорт грунтовки"_s, NormStatus::WorkingFigure, 0, 4, u"2"_s,
            u"Грунтовка глубокого проникновения"_s },
    };
    return w;
}

// The masonry of 1,5 bricks as the firm would type it: per 1 m3, the handbook's figures.
inline FirmWork masonryFirmWork()
{
    using namespace Qt::StringLiterals;
    FirmWork w;
    w.id = u"masonry-360"_s;
    w.name = u"Кладка стен 1,5 кирпича"_s;
    w.branch = QString::fromUtf16(kFirmWorkBranch);
    w.workUnit = u"м3"_s;
    w.measure = u"1"_s;
    w.dimensions = { { u"Длина стены"_s, u"м"_s }, { u"Высота стены"_s, u"м"_s },
        { u"Толщина кладки"_s, u"м"_s } };
    w.resources = {
        { u"brick"_s, u"шт."_s, u"395"_s, u"Справочник"_s, NormStatus::ByNorm, 0, 10 },
        { u"mortar"_s, u"м3"_s, u"0,235"_s, u"Справочник"_s, NormStatus::ByNorm, 0, 4 },
        { u"wooden_plugs"_s, u"м3"_s, u"0,001"_s, u"Справочник"_s, NormStatus::ByNorm, 0, 4 },
    };
    return w;
}
