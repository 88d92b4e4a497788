// A job's order figures: whether the statement shows what to order and what it costs, the reserve
// per material, the prices applied from the user's price list (with their packs, dates and
// sources: they belong to the job from then on) and the VAT rate. Together with the totals by
// material they give each material's line to order and the cost of the job.
#pragma once

#include "job/material_quantity.h"
#include "job/order.h"
#include "job/price_list.h"

#include <QString>

#include <map>
#include <optional>
#include <vector>

struct JobOrder {
    bool shown = false; // the order and cost columns are on
    int vatBasisPoints = kDefaultVatBasisPoints;
    std::map<QString, int> reserves; // hundredths of a percent by material key; none: 0
    std::map<QString, PriceEntry> prices; // by material key, as applied to the job

    // Nothing set: the statement and its files are as they were before order figures existed.
    bool isDefault() const { return *this == JobOrder {}; }
    int reserve(const QString &material) const;
    const PriceEntry *price(const QString &material) const;
    OrderTerms terms(const QString &material) const;

    friend bool operator==(const JobOrder &, const JobOrder &) = default;
};

// The largest reserve: a material ordered twice over.
inline constexpr int kMaxReserveBasisPoints = 10000;
// The highest VAT rate taken.
inline constexpr int kMaxVatBasisPoints = 10000;

// A percentage typed by the user, «5», «2,5», «0,25», «12 %»: hundredths of a percent from 0 to
// `most`, or nothing when it is no such figure.
std::optional<int> percentFromText(const QString &text, int most);
// «5», «2,5», «0,25» with the decimal separator given.
QString percentText(int basisPoints, QChar separator);

// One material of the totals, from need to cost.
struct MaterialOrder {
    int material = -1; // index into materials()
    double need = 0;
    QString needText;
    int reserveBasisPoints = 0;
    std::optional<PriceEntry> price;
    OrderLine line;
};

// A material counted in whole pieces («шт.»).
bool countedInPieces(int material);
std::vector<MaterialOrder> materialOrders(
    const std::vector<MaterialQuantity> &totals, const JobOrder &order);
OrderCost jobCost(const std::vector<MaterialOrder> &orders, int vatBasisPoints);

// «24 поддона = 11 520 шт.» where a pack is set, «4 368 шт.» otherwise.
QString orderText(const MaterialOrder &order, QChar separator);
// «24 поддона», or empty without a pack.
QString packsText(const MaterialOrder &order);

// What the cost lines say under the totals: that the prices are the user's own.
QString costDisclaimer();
