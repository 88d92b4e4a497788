// A work the firm defines itself, without a programmer: a quantity of work, typed or the product
// of up to three dimensions less openings, times a figure per measure for each of its resources.
// It computes with the program's number rules, as the built-in calculators do: every text read
// exactly, every named value stored as a double once, results shown with the digits their
// resource says.
#pragma once

#include "calc/calculation.h"
#include "calc/materials.h"
#include "calc/norms.h"

#include <QString>
#include <QStringList>

#include <vector>

// A dimension whose product with the others is the quantity of work: «Длина», «м».
struct FirmWorkDimension {
    QString caption;
    QString unit;

    friend bool operator==(const FirmWorkDimension &, const FirmWorkDimension &) = default;
};

// A material the work needs: how much per measure, where the figure comes from, how it is
// rounded and shown.
struct FirmResource {
    QString material; // the material table's key; empty for a material of the firm's own
    QString unit; // as the user named it; must be the material's own unit
    QString figure; // per measure, with a decimal comma; a positive number
    QString source; // document, table or code; «источник не указан» when none
    NormStatus status = NormStatus::ByNorm;
    int packUnits = 0; // 0: as computed; 1: whole pieces; N: whole packs of N, rounded up
    int digits = 4; // significant digits shown
    QString reserve {}; // per cent added to the figure's quantity («2»); empty: none
    // A material the table lacks, named by the user («Смесь штукатурная»), in `unit`: it then
    // exists for the statement, the price list and the order as any other. Empty for a material
    // of the table.
    QString newMaterial {};

    // The key of the material in the statement: the table's, or the firm's own material's.
    QString materialKey() const;

    friend bool operator==(const FirmResource &, const FirmResource &) = default;
};

struct FirmWork {
    QString id; // stored in files: Latin letters, digits, «_» and «-»
    QString name; // «Штукатурка стен цементно-песчаным раствором 20 мм»
    QString branch; // the section tree's branch it appears under
    QString workUnit; // the unit of work: «м2», «м3», «т», «шт.»
    QString measure; // how many units of work the figures are given for: «100», «1»
    // The dimensions typed: one is the quantity itself; two or three multiply. Openings (pairs of
    // length and height) are taken off the product of the first two.
    std::vector<FirmWorkDimension> dimensions;
    int openings = 0;
    std::vector<FirmResource> resources;

    friend bool operator==(const FirmWork &, const FirmWork &) = default;

    // The fields a page of the work shows, in the order they are read: the dimensions, then each
    // opening's length and height.
    QStringList fieldCaptions() const;
    // «100 м2»
    QString measureText() const;
};

// The branch a work goes under unless the user names another.
inline constexpr const char16_t *kFirmWorkBranch = u"Работы по нормам предприятия";
inline constexpr int kMaxFirmWorkDimensions = 3;
inline constexpr int kMaxFirmWorkOpenings = 10;

// Why the work cannot be taken, each with where: an empty list when it can. `others` are the works
// already defined (a work edited is left out of them by the caller).
QStringList firmWorkRefusals(const FirmWork &work, const std::vector<FirmWork> &others);

// The material of the resource, a firm's own one added to the table on first use; nullptr for a
// key the table lacks.
const Material *resourceMaterial(const FirmResource &resource);

// A figure of a definition (a figure, measure or reserve) as a number: typed with a decimal comma,
// or with a point as a spreadsheet gives it. Only a figure the checks took is read.
Extended firmFigureValue(const QString &text);

struct Calculator;
// The calculator of a firm's work, as the statement, the job file and a page compute through it.
// One is made per definition and kept for the program's life (a position keeps a pointer to it);
// an equal definition gets the same one. Safe from any thread.
const Calculator &firmCalculator(const FirmWork &work);

// The work computed from the texts of its fields (in fieldCaptions' order, read with the
// request's separator and checked in order, with the page's messages). Only a work without
// refusals is computed.
Calculation computeFirmWork(const FirmWork &work, const CalculationRequest &request);
