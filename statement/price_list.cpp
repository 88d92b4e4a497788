// The price list and its CSV.
#include "statement/price_list.h"

#include "calc/materials.h"
#include "statement/statement_sheet.h"

#include "base/app_error.h"
#include "base/atomic_file.h"
#include "base/file_read.h"
#include "base/in_out_error.h"
#include "base/system_error_text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>

#include <cerrno>

using namespace Qt::StringLiterals;

namespace {
// A text the user typed, as the CSV protects it from spreadsheets («'=…» for «=…») and back.
QString unprotected(const QString &text)
{
    // Only an apostrophe followed by one of = + - @ tab or CR is stripped: «'=A1» becomes «=A1»,
    // while «'abc» stays as typed.
    if (text.size() > 1 && text.front() == u'\'' && QStringView(u"=+-@\t\r").contains(text[1]))
        return text.mid(1);
    return text;
}

// The rows of a CSV text: fields split at «;», quoted fields with doubled quotes inside.
QList<QStringList> csvRows(const QString &text)
{
    // A small state machine: while quoted is set, «;» and line ends are ordinary characters of the
    // field.
    QList<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            // Inside quotes a doubled quote gives one: «"a""b"» reads as a"b.
            if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"') {
                field += u'"';
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u';') {
            row << field;
            field.clear();
        } else if (c == u'\n' || c == u'\r') {
            // CRLF counts as one line end, a lone CR or LF as one each; a blank line becomes a row
            // of one empty field, which priceListFromRows skips.
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            row << field;
            field.clear();
            rows << row;
            row.clear();
        } else {
            field += c;
        }
    }
    // A last row without a line end is kept; a text ending in a line end adds no empty row after
    // it.
    if (!field.isEmpty() || !row.isEmpty())
        rows << (row << field);
    return rows;
}

} // namespace

// The pointer stays valid until that material is removed, though a later set for the same key
// changes what it points to.
const PriceEntry *PriceList::find(const QString &material) const
{
    const auto it = m_entries.find(material);
    return it == m_entries.end() ? nullptr : &it->second;
}

void PriceList::set(const PriceEntry &entry)
{
    // An entry with an existing key replaces it, so in an import a later row for the same material
    // wins.
    m_entries[entry.material] = entry;
}

void PriceList::remove(const QString &material)
{
    m_entries.erase(material);
}

QStringList priceListColumns()
{
    return { u"Код"_s, u"Материал"_s, u"Ед. изм."_s, u"Цена, руб."_s, u"В упаковке"_s,
        u"Упаковка"_s, u"Дата цены"_s, u"Источник"_s };
}

// Traced: «1 250,5» loses its spaces, splits into «1250» and «5», the kopecks pad to «50», giving
// 125050. «12,» and «,50» are refused, and so is «-5», since only digits pass.
std::optional<qint64> kopecksFromText(const QString &text)
{
    QString t = text.trimmed();
    t.remove(u' ').remove(QChar(0x00A0));
    // A dot is read as the decimal comma, so «12.5» and «12,5» both give 1250.
    t.replace(u'.', u',');
    const qsizetype comma = t.indexOf(u',');
    const QString roubles = comma < 0 ? t : t.left(comma);
    const QString kopecks = comma < 0 ? QString() : t.mid(comma + 1);
    // At most 13 rouble digits keep roubles times 100 plus kopecks within 999 999 999 999 999, far
    // inside qint64.
    if (roubles.isEmpty() || roubles.size() > 13 || kopecks.size() > 2
        || (comma >= 0 && kopecks.isEmpty()))
        return std::nullopt;
    for (const QString &part : { roubles, kopecks })
        for (QChar c : part)
            if (c < u'0' || c > u'9')
                return std::nullopt;
    return roubles.toLongLong() * 100 + kopecks.leftJustified(2, u'0').toLongLong();
}

QByteArray priceListCsv(const PriceList &list)
{
    // Header first, then one CRLF-ended line per entry in the map's key order.
    QString out = priceListColumns().join(u';') + u"\r\n"_s;
    for (const auto &[key, e] : list.entries()) {
        // A key unknown to the material table is still written, with empty name and unit; reading
        // that file back refuses the row as an unknown material.
        const Material *m = findMaterial(key);
        const QStringList fields { csvField(key),
            csvField(m ? QString::fromUtf16(m->name) : QString()),
            csvField(m ? QString::fromUtf16(m->unit) : QString()),
            plainKopecks(e.priceKopecks, u','),
            e.pack ? shortestText(e.pack->units, u',', false) : QString(),
            csvTextField(e.pack ? e.pack->name : QString()),
            e.date.isValid() ? e.date.toString(u"dd.MM.yyyy"_s) : QString(),
            csvTextField(e.source) };
        out += fields.join(u';') + u"\r\n"_s;
    }
    return "\xEF\xBB\xBF" + out.toUtf8();
}

PriceImport priceListFromCsv(const QByteArray &bytes)
{
    QByteArray body = bytes;
    if (body.startsWith("\xEF\xBB\xBF"))
        body.remove(0, 3);
    // The bytes are decoded as UTF-8 after the byte-order mark written by priceListCsv is dropped.
    return priceListFromRows(csvRows(QString::fromUtf8(body)));
}

PriceImport priceListFromRows(const QList<QStringList> &rows)
{
    PriceImport result;
    for (qsizetype i = 1; i < rows.size(); ++i) { // the first row names the columns
        const QStringList &row = rows[i];
        // Every refused row is counted; the first kMaxRefusalsTold are named.
        const auto refuse = [&](const QString &why) {
            if (++result.refusedCount <= kMaxRefusalsTold)
                result.refused << u"строка %1: %2"_s.arg(i + 1).arg(why);
        };
        // A row whose fields are all blank, even all whitespace, is skipped without being counted
        // as refused.
        if (row.join(QString()).trimmed().isEmpty())
            continue; // an empty line
        // Only the first four columns are required; row.value gives an empty text for any missing
        // column from 4 to 7.
        if (row.size() < 4) {
            refuse(u"не хватает полей"_s);
            continue;
        }
        // The material is matched by the key in column 0; the name in column 1 is written but
        // never read.
        const QString key = row[0].trimmed();
        const Material *m = findMaterial(key);
        if (!m) {
            refuse(u"неизвестный материал «%1»"_s.arg(key));
            continue;
        }
        // The unit must equal the table's unit exactly after trimming; no conversion between units
        // is tried.
        if (row[2].trimmed() != QStringView(m->unit)) {
            refuse(u"единица «%1» не та: %2 считается в «%3»"_s.arg(
                row[2].trimmed(), QString::fromUtf16(m->name), QString::fromUtf16(m->unit)));
            continue;
        }
        const std::optional<qint64> price = kopecksFromText(row[3]);
        if (!price) {
            refuse(u"цена «%1» не число рублей с копейками"_s.arg(row[3].trimmed()));
            continue;
        }
        if (*price > kMaxKopecks) {
            refuse(u"цена «%1» слишком велика"_s.arg(row[3].trimmed()));
            continue;
        }
        PriceEntry entry { key, *price, std::nullopt, QDate(),
            unprotected(row.value(7).trimmed()) };
        if (entry.source.size() > kMaxSourceLength) {
            refuse(u"источник длиннее %1 знаков"_s.arg(kMaxSourceLength));
            continue;
        }
        if (const QString units = row.value(4).trimmed(); !units.isEmpty()) {
            bool ok = false;
            // Comma or dot may separate decimals; the comparisons refuse zero, negatives, NaN and
            // anything above kMaxPackUnits.
            const double size = QString(units).replace(u',', u'.').toDouble(&ok);
            if (!ok || !(size > 0) || size > kMaxPackUnits) {
                refuse(u"в упаковке «%1» — не число больше нуля"_s.arg(units));
                continue;
            }
            // The pack name is read only when a pack size is given; a name without a size is
            // dropped.
            const QString name = unprotected(row.value(5).trimmed());
            if (name.size() > kMaxPackNameLength) {
                refuse(u"название упаковки длиннее %1 знаков"_s.arg(kMaxPackNameLength));
                continue;
            }
            entry.pack = Pack { name, size };
        }
        if (const QString date = row.value(6).trimmed(); !date.isEmpty()) {
            // The date has to be two-digit day and month and a four-digit year, separated by dots.
            entry.date = QDate::fromString(date, u"dd.MM.yyyy"_s);
            if (!entry.date.isValid()) {
                refuse(u"дата «%1» не в виде ДД.ММ.ГГГГ"_s.arg(date));
                continue;
            }
        }
        // Every check above skips the row with continue, so only a row passing all of them reaches
        // the list.
        result.list.set(entry);
    }
    return result;
}

QString priceListPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + u"/kladomer/prices.csv"_s;
}

PriceImport loadPriceList(const QString &path)
{
    // A missing file means an empty list, but a dangling symlink is not taken as missing, so
    // readRegularFile reports it as an error.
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
        // A folder that cannot be made is reported as EACCES, whatever the real cause.
        if (!QDir().mkpath(QFileInfo(path).absolutePath()))
            throw EInOutError(EACCES);
        writeFileAtomically(path, priceListCsv(list));
    } catch (const EInOutError &e) {
        throw AppError(u"Не удалось сохранить прайс-лист в файл «%1»: %2"_s.arg(
            QDir::toNativeSeparators(path), systemErrorText(e.errorCode())));
    }
}
