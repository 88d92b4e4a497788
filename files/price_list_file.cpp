// The price list's CSV and its file.
#include "files/price_list_file.h"

#include "base/app_error.h"
#include "base/atomic_file.h"
#include "base/file_read.h"
#include "base/in_out_error.h"
#include "base/system_error_text.h"
#include "calc/materials.h"
#include "files/csv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>

#include <cerrno>

using namespace Qt::StringLiterals;

namespace {

// Takes a price list's rows one at a time, the row naming the columns left out; every refused
// row is counted and the first kMaxRefusalsTold are named.
class PriceRows {
public:
    // Either stores the row in `result` or counts it as refused; `number` is the row's place among
    // the CSV's rows, counted from 1, and appears in the refusal's text.
    void take(qsizetype number, const QStringList &row);
    PriceImport result;
};

// Told every this many rows while a CSV is read.
constexpr qsizetype kProgressRows = 4096;

} // namespace

QStringList priceListColumns()
{
    // take reads these by place: the key from 0, the unit from 2, the price from 3, the pack's
    // size and name from 4 and 5, the date from 6, the source from 7; the material's name in 1 is
    // never read back.
    return { u"Код"_s, u"Материал"_s, u"Ед. изм."_s, u"Цена, руб."_s, u"В упаковке"_s,
        u"Упаковка"_s, u"Дата цены"_s, u"Источник"_s };
}

QByteArray priceListCsv(const PriceList &list)
{
    QList<QStringList> rows { priceListColumns() };
    for (const auto &[key, e] : list.entries()) {
        const Material *m = findMaterial(key);
        // A key with no material is still written, with an empty name and unit; the price and pack
        // size use a decimal comma, which take turns back into a point.
        const QStringList fields { csvField(key),
            csvField(m ? QString::fromUtf16(m->name) : QString()),
            csvField(m ? QString::fromUtf16(m->unit) : QString()),
            plainKopecks(e.priceKopecks, u','),
            e.pack ? shortestText(e.pack->units, u',', false) : QString(),
            csvTextField(e.pack ? e.pack->name : QString()),
            e.date.isValid() ? e.date.toString(u"dd.MM.yyyy"_s) : QString(),
            csvTextField(e.source) };
        rows << fields;
    }
    return csvDocument(rows);
}

PriceImport priceListFromCsv(const QByteArray &bytes, const ReadProgress &progress)
{
    // Rows are taken one at a time from the bytes, so no whole table is held beside them.
    CsvRows rows(bytes);
    PriceRows taken;
    QStringList row;
    for (qsizetype number = 1; rows.next(row); ++number) {
        if (number > 1) // the first row names the columns
            taken.take(number, row);
        // With kProgressRows at 4096, progress is told at rows 4096, 8192 and so on, in bytes read
        // of all; a false answer throws, and nothing read is returned.
        if (progress && number % kProgressRows == 0 && !progress(rows.position(), bytes.size()))
            throw FileReadCancelled();
    }
    return std::move(taken.result);
}

void PriceRows::take(qsizetype number, const QStringList &row)
{
    // The reason is put in words only for the rows that are named.
    const auto refuse = [&](const auto &why) {
        // Every refusal is counted, but `why` is called only while the count is within
        // kMaxRefusalsTold, so no text is built for the rest.
        if (++result.refusedCount <= kMaxRefusalsTold)
            result.refused << u"строка %1: %2"_s.arg(number).arg(why());
    };
    // A row of blank fields is skipped without being counted as refused.
    if (row.join(QString()).trimmed().isEmpty())
        return; // an empty line
    // The key, name, unit and price must be there; the later fields are read with value(), which
    // gives an empty text where a short row lacks them.
    if (row.size() < 4) {
        refuse([&] { return u"не хватает полей"_s; });
        return;
    }
    const QString key = row[0].trimmed();
    const Material *m = materialOfKey(key);
    if (!m) {
        refuse([&] { return u"неизвестный материал «%1»"_s.arg(key); });
        return;
    }
    // The unit must match the material's own unit exactly; no unit is converted.
    if (row[2].trimmed() != QStringView(m->unit)) {
        refuse([&] {
            return u"единица «%1» не та: %2 считается в «%3»"_s.arg(
                row[2].trimmed(), QString::fromUtf16(m->name), QString::fromUtf16(m->unit));
        });
        return;
    }
    const std::optional<qint64> price = kopecksFromText(row[3]);
    if (!price) {
        refuse([&] { return u"цена «%1» не число рублей с копейками"_s.arg(row[3].trimmed()); });
        return;
    }
    if (*price > kMaxKopecks) {
        refuse([&] { return u"цена «%1» слишком велика"_s.arg(row[3].trimmed()); });
        return;
    }
    PriceEntry entry { key, *price, std::nullopt, QDate(), csvUnprotected(row.value(7).trimmed()) };
    if (entry.source.size() > kMaxSourceLength) {
        refuse([&] { return u"источник длиннее %1 знаков"_s.arg(kMaxSourceLength); });
        return;
    }
    if (const QString units = row.value(4).trimmed(); !units.isEmpty()) {
        bool ok = false;
        // «2,5» is read as 2.5; !(size > 0) also refuses a size that is not a number.
        const double size = QString(units).replace(u',', u'.').toDouble(&ok);
        if (!ok || !(size > 0) || size > kMaxPackUnits) {
            refuse([&] { return u"в упаковке «%1» — не число больше нуля"_s.arg(units); });
            return;
        }
        const QString name = csvUnprotected(row.value(5).trimmed());
        if (name.size() > kMaxPackNameLength) {
            refuse(
                [&] { return u"название упаковки длиннее %1 знаков"_s.arg(kMaxPackNameLength); });
            return;
        }
        entry.pack = Pack { name, size };
    }
    if (const QString date = row.value(6).trimmed(); !date.isEmpty()) {
        entry.date = QDate::fromString(date, u"dd.MM.yyyy"_s);
        if (!entry.date.isValid()) {
            refuse([&] { return u"дата «%1» не в виде ДД.ММ.ГГГГ"_s.arg(date); });
            return;
        }
    }
    // The list is changed only once every check has passed, so a refused row leaves nothing of
    // itself behind.
    result.list.set(entry);
}

PriceImport priceListFromRows(const QList<QStringList> &rows)
{
    PriceRows taken;
    for (qsizetype i = 1; i < rows.size(); ++i) // the first row names the columns
        taken.take(i + 1, rows[i]);
    return std::move(taken.result);
}

QString priceListPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + u"/kladomer/prices.csv"_s;
}

PriceImport loadPriceList(const QString &path)
{
    // A file that is simply missing gives an empty list with nothing refused; a symlink whose
    // target is missing goes on to the read and fails there.
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
        return {};
    try {
        return priceListFromCsv(readRegularFile(path, kMaxPriceListBytes));
    } catch (const FileReadError &e) {
        throw AppError(u"Не удалось прочитать прайс-лист «%1»: %2"_s.arg(
            QDir::toNativeSeparators(path), e.message()));
    }
}

void savePriceList(const QString &path, const PriceList &list)
{
    try {
        if (!QDir().mkpath(QFileInfo(path).absolutePath()))
            throw EInOutError(EACCES);
        writeFileAtomically(path, priceListCsv(list));
    } catch (const EInOutError &e) {
        throw AppError(u"Не удалось сохранить прайс-лист в файл «%1»: %2"_s.arg(
            QDir::toNativeSeparators(path), systemErrorText(e.errorCode())));
    }
}
