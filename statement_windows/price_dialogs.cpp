// The price list window, its table model, and the window that updates a job's prices.
#include "statement_windows/price_dialogs.h"

#include "base/app_error.h"
#include "base/atomic_file.h"
#include "base/error_report.h"
#include "base/file_read.h"
#include "base/in_out_error.h"
#include "base/system_error_text.h"
#include "calc/materials.h"
#include "dialogs/questions.h"
#include "export/export_module.h"
#include "files/price_list_file.h"
#include "statement_windows/statement_window.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
// Column order of the price table. flags() makes every column from Price on editable, so the
// read-only ones (Key, Name, Unit) must stay before Price. ColumnCount stays last as the count.
enum PriceColumn { Key, Name, Unit, Price, PackUnits, PackName, Date, Source, ColumnCount };

// Shared look of both price tables. The row height is the font height plus 6 pixels, whatever the
// style would give.
QTableView *makePriceTable(const QString &name)
{
    auto *view = new QTableView;
    view->setObjectName(name);
    view->setAlternatingRowColors(true);
    view->setWordWrap(false);
    view->setTabKeyNavigation(false);
    view->verticalHeader()->setVisible(false);
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 6);
    view->horizontalHeader()->setHighlightSections(false);
    return view;
}
} // namespace

QString unsavedPriceListPath(const QString &path)
{
    // For example, «Прайс-лист.csv» is kept unsaved as «Прайс-лист.csv.unsaved», beside the list
    // and never over it.
    return path + u".unsaved"_s;
}

QString priceText(const PriceEntry *entry, const QString &unit)
{
    // A null entry means the material has no price.
    if (!entry)
        return u"нет цены"_s;
    return formatKopecks(entry->priceKopecks) + u" руб. за "_s + unit;
}

// Every material of the material table, one a row, with the list's entry for it.
class PriceListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The model holds its own copy of the list, because m_list is a value. The caller's list is
    // untouched until the dialog saves.
    PriceListModel(const PriceList &list, QObject *parent)
        : QAbstractTableModel(parent)
        , m_list(list)
    {
    }

    const PriceList &list() const { return m_list; }
    // Set by take() and by every accepted edit; cleared by the dialog after a save or when it
    // closes keeping the changes.
    bool changed = false;
    // Must be set before editing, since setData dates new and repriced entries with it.
    std::function<QDate()> today;

    // Entries replacing the ones of their materials.
    void take(const PriceList &imported)
    {
        // An import with no entries leaves the list and the changed flag as they are.
        if (imported.entries().empty())
            return;
        // A reset rather than dataChanged, since any number of rows may change. modelReset also
        // makes the dialog write its unsaved copy.
        beginResetModel();
        for (const auto &[key, e] : imported.entries())
            m_list.set(e);
        changed = true;
        endResetModel();
    }

    int rowCount(const QModelIndex &parent = {}) const override
    {
        // One row per material of the material table, priced or not. A material absent from the
        // list shows empty price cells.
        return parent.isValid() ? 0 : static_cast<int>(materials().size());
    }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : ColumnCount;
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
            return {};
        // QStringList::value gives an empty variant for a section past the column names.
        return priceListColumns().value(section);
    }
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        Qt::ItemFlags f = QAbstractTableModel::flags(index);
        if (index.column() >= Price)
            f |= Qt::ItemIsEditable;
        return f;
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid())
            return {};
        const Material &m = materials()[index.row()];
        const PriceEntry *e = m_list.find(QString::fromUtf16(m.key));
        // The alignment is answered for every column before the role check: prices and pack units
        // to the right, the rest to the left.
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(
                Qt::Alignment(index.column() == Price || index.column() == PackUnits
                        ? Qt::AlignRight | Qt::AlignVCenter
                        : Qt::AlignLeft | Qt::AlignVCenter));
        if (role != Qt::DisplayRole && role != Qt::EditRole)
            return {};
        switch (index.column()) {
        case Key:
            return QString::fromUtf16(m.key);
        case Name:
            return QString::fromUtf16(m.name);
        case Unit:
            return QString::fromUtf16(m.unit);
        case Price:
            return e ? formatKopecks(e->priceKopecks) : QString();
        case PackUnits:
            return e && e->pack ? shortestText(e->pack->units, u',', true) : QString();
        case PackName:
            return e && e->pack ? e->pack->name : QString();
        case Date:
            return e && e->date.isValid() ? e->date.toString(u"dd.MM.yyyy"_s) : QString();
        default:
            // Every column past Date ends here, which in practice is Source.
            return e ? e->source : QString();
        }
    }
    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        if (!index.isValid() || role != Qt::EditRole)
            return false;
        const Material &m = materials()[index.row()];
        const QString key = QString::fromUtf16(m.key);
        const QString text = value.toString().trimmed();
        const PriceEntry *found = m_list.find(key);
        // A material without an entry starts from a zero price, no pack, today's date and no
        // source. Only a price edit keeps this new entry; the other columns refuse it below.
        PriceEntry e = found ? *found : PriceEntry { key, 0, std::nullopt, today(), QString() };
        const auto refuse = [&](const QString &why) {
            emit editRefused(u"%1: %2"_s.arg(QString::fromUtf16(m.name), why));
            return false;
        };
        if (index.column() == Price) {
            if (text.isEmpty()) {
                // Clearing the price is how a material leaves the list, not an error.
                m_list.remove(key); // no price: the material leaves the list
                return finish(index.row());
            }
            const std::optional<qint64> kopecks = kopecksFromText(text);
            // Refused when the text is not a rouble sum or the sum exceeds kMaxKopecks. The echoed
            // text is cut to 40 characters to keep the message short.
            if (!kopecks || *kopecks > kMaxKopecks)
                return refuse(u"цена «%1» не принята: нужна сумма в рублях, не более двух знаков "
                              u"копеек (например, 12,50)"_s.arg(text.left(40)));
            // A changed price of an existing entry is redated to today. A new entry already has
            // today's date, and retyping the same price keeps the old date.
            if (found && *kopecks != e.priceKopecks)
                e.date = today(); // a new price is of today unless the user says otherwise
            e.priceKopecks = *kopecks;
        } else if (!found) {
            // Clearing a side cell of an unpriced material, such as Del on an empty cell, changes
            // nothing and sets no flag.
            if (text.isEmpty())
                return true;
            return refuse(u"сначала укажите цену"_s);
        } else if (index.column() == PackUnits) {
            if (text.isEmpty()) {
                e.pack.reset();
            } else {
                bool ok = false;
                // Spaces are dropped and a comma read as a point: «1 000,5» becomes 1000.5.
                const double units = QString(text).remove(u' ').replace(u',', u'.').toDouble(&ok);
                // `!(units > 0)` also refuses NaN, which `units <= 0` would let through.
                if (!ok || !(units > 0) || units > kMaxPackUnits)
                    return refuse(
                        u"в упаковке «%1» — нужно число больше нуля"_s.arg(text.left(40)));
                // Keeps the pack's name when it had one; a new pack starts as «упак.».
                e.pack = Pack { e.pack ? e.pack->name : u"упак."_s, units };
            }
        } else if (index.column() == PackName) {
            if (!e.pack)
                return refuse(u"сначала укажите, сколько единиц в упаковке"_s);
            if (text.size() > kMaxPackNameLength)
                return refuse(u"название упаковки длиннее %1 знаков"_s.arg(kMaxPackNameLength));
            e.pack->name = text;
        } else if (index.column() == Date) {
            // An empty text gives an invalid date and is kept, clearing the date; only a non-empty
            // text that does not parse as dd.MM.yyyy is refused.
            e.date = QDate::fromString(text, u"dd.MM.yyyy"_s);
            if (!text.isEmpty() && !e.date.isValid())
                return refuse(
                    u"дата «%1» не принята: нужна дата вида ДД.ММ.ГГГГ"_s.arg(text.left(40)));
        } else {
            // The source is checked and kept untrimmed, unlike the other columns, which use the
            // trimmed text.
            if (value.toString().size() > kMaxSourceLength)
                return refuse(u"источник длиннее %1 знаков"_s.arg(kMaxSourceLength));
            e.source = value.toString();
        }
        // set() replaces the material's entry as a whole.
        m_list.set(e);
        return finish(index.row());
    }

signals:
    void editRefused(const QString &message);

private:
    bool finish(int row)
    {
        changed = true;
        // Covers Price through Source of the row: all cells an edit can change. The dialog's
        // dataChanged handler then writes the unsaved copy.
        emit dataChanged(index(row, Price), index(row, Source));
        return true;
    }

    PriceList m_list;
};

PriceListDialog::PriceListDialog(const PriceList &list, const QString &path, QWidget *parent)
    : QDialog(parent)
    , m_model(new PriceListModel(list, this))
    , m_path(path)
{
    setObjectName(u"PriceListDialog"_s);
    setWindowTitle(u"Прайс-лист"_s);
    resize(980, 560);
    // Entries are dated by the dialog's today(), not by the model itself.
    m_model->today = [this] { return today(); };

    table = makePriceTable(u"PriceListTable"_s);
    table->setAccessibleName(u"Цены материалов"_s);
    table->setModel(m_model);
    table->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
        | QAbstractItemView::AnyKeyPressed);
    table->resizeColumnsToContents();
    table->horizontalHeader()->setStretchLastSection(true);
    // Del clears the current cell: an empty price takes the material out of the list.
    auto *clear = new QAction(u"Очистить ячейку"_s, table);
    clear->setShortcut(QKeySequence::Delete);
    // Del acts only while the table has focus, so it does not fire inside the cell editor or other
    // widgets.
    clear->setShortcutContext(Qt::WidgetShortcut);
    table->addAction(clear);
    table->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(clear, &QAction::triggered, this, [this] {
        const QModelIndex current = table->currentIndex();
        // Goes through setData like typing does, so clearing the price removes the material and
        // the same refusals apply.
        if (current.isValid() && (m_model->flags(current) & Qt::ItemIsEditable))
            m_model->setData(current, QString(), Qt::EditRole);
    });
    // Every change is kept beside the list at once: a kill loses none of them.
    connect(m_model, &QAbstractItemModel::dataChanged, this, &PriceListDialog::keepUnsavedChanges);
    connect(m_model, &QAbstractItemModel::modelReset, this, &PriceListDialog::keepUnsavedChanges);
    connect(m_model, &PriceListModel::editRefused, this, [this](const QString &message) {
        // The refusal box is deferred to the event loop, so it opens after setData has returned,
        // outside the edit in progress.
        QTimer::singleShot(0, this, [message] { reportError(message); });
    });

    auto *note = new QLabel(u"Цены — ваши собственные: программа не поставляет цен. Введите цену "
                            u"за единицу, а где материал продается упаковками — сколько в "
                            u"упаковке и ее название (например, «поддон|поддона|поддонов»). "
                            u"Пустая цена убирает материал из прайс-листа."_s);
    note->setWordWrap(true);
    auto *where = new QLabel(u"Файл: "_s + QDir::toNativeSeparators(path));
    where->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);

    importButton = new QPushButton(u"&Импорт…"_s);
    importButton->setObjectName(u"ImportPricesButton"_s);
    importButton->setToolTip(u"Взять цены из файла CSV или книги Excel"_s);
    exportButton = new QPushButton(u"&Экспорт…"_s);
    exportButton->setObjectName(u"ExportPricesButton"_s);
    exportButton->setToolTip(u"Сохранить прайс-лист в файл CSV или книгу Excel"_s);
    const QString filter = u"Прайс-лист (*.csv *.xlsx);;CSV (*.csv);;Книга Excel (*.xlsx)"_s;
    // importFile and exportFile throw AppError; the handlers are wrapped by guarded. An empty path
    // from the file prompt means the user cancelled.
    connect(importButton, &QPushButton::clicked, this, guarded([this, filter] {
        const QString file = askForFilePath(this, u"Импорт прайс-листа"_s, filter,
            u"data/Прайс-лист.csv"_s, QFileDialog::AcceptOpen);
        if (!file.isEmpty())
            importFile(file);
    }));
    connect(exportButton, &QPushButton::clicked, this, guarded([this] {
        const QString file
            = askForFilePath(this, u"Экспорт прайс-листа"_s, u"CSV (*.csv);;Книга Excel (*.xlsx)"_s,
                u"data/Прайс-лист.csv"_s, QFileDialog::AcceptSave);
        if (!file.isEmpty())
            exportFile(file);
    }));

    buttons = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Save)->setText(u"&Сохранить"_s);
    buttons->button(QDialogButtonBox::Cancel)->setText(u"Отмена"_s);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // The refused count is the larger of the listed refusals and m_refusedCount, since the list
    // may hold fewer lines than were refused. For example, 3 listed and 12 counted shows 12. The
    // box shows at most ten lines, with the full list in the details.
    showImportReport = [this](int taken, const QStringList &refused) {
        QMessageBox box(refused.isEmpty() ? QMessageBox::Information : QMessageBox::Warning,
            u"Импорт прайс-листа"_s,
            u"Принято строк: %1. Не принято: %2."_s.arg(taken).arg(
                std::max<qsizetype>(refused.size(), m_refusedCount)),
            QMessageBox::Ok, this);
        if (!refused.isEmpty()) {
            box.setInformativeText(
                refused.mid(0, 10).join(u'\n') + (refused.size() > 10 ? u"\n…"_s : QString()));
            box.setDetailedText(refused.join(u'\n'));
        }
        box.exec();
    };
    // Kept as a replaceable function object, like showImportReport, so the question can be
    // answered without a box.
    askToSaveChanges = [this] {
        return askYesNoCancel(this, u"Прайс-лист"_s, u"Сохранить изменения в прайс-листе?"_s,
            u"Цены изменены и еще не сохранены."_s);
    };

    auto *sideButtons = new QHBoxLayout;
    sideButtons->addWidget(importButton);
    sideButtons->addWidget(exportButton);
    sideButtons->addStretch(1);
    sideButtons->addWidget(buttons);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(note);
    layout->addWidget(table, 1);
    layout->addWidget(where);
    layout->addLayout(sideButtons);
    table->setFocus();
}

const PriceList &PriceListDialog::list() const
{
    return m_model->list();
}

bool PriceListDialog::isChanged() const
{
    return m_model->changed;
}

bool PriceListDialog::save()
{
    // On failure the changed flag and the unsaved copy stay, so nothing typed is lost.
    if (!runGuarded([this] { savePriceList(m_path, m_model->list()); }))
        return false;
    m_model->changed = false;
    // Once saved, the unsaved copy would only offer stale changes the next time the list is
    // opened.
    QFile::remove(unsavedPriceListPath(m_path));
    return true;
}

void PriceListDialog::accept()
{
    // The window closes on «Сохранить» only when the save succeeded.
    if (save())
        QDialog::accept();
}

bool PriceListDialog::mayClose()
{
    // Unchanged lists close at once. Otherwise the user's answer goes to mayCloseAfter, with
    // save() as what «yes» does.
    return !isChanged() || mayCloseAfter(askToSaveChanges(), [this] { return save(); });
}

void PriceListDialog::reject()
{
    if (!mayClose())
        return;
    // Reached only when the list is unchanged, was saved, or the user dropped the changes, so the
    // copy is no longer wanted.
    QFile::remove(unsavedPriceListPath(m_path)); // saved, or dropped by the user's word
    QDialog::reject();
}

void PriceListDialog::keepUnsavedChanges()
{
    if (!isChanged())
        return;
    // Written beside the list, never over it: offered the next time the list is opened, if the
    // program stops before the user saves or drops the changes.
    try {
        // A write failure is swallowed: the changes stay in the model and the changed flag stays
        // set.
        writeFileAtomically(unsavedPriceListPath(m_path), priceListCsv(m_model->list()));
    } catch (const EInOutError &) {
        // Kept in the window still; the save itself will say what is wrong with the folder.
    }
}

// Writes the unsaved copy and then clears the flag. It calls QDialog::reject directly, bypassing
// this class's reject(), which would ask about saving and delete that copy.
void PriceListDialog::closeKeepingChanges()
{
    keepUnsavedChanges();
    m_model->changed = false;
    QDialog::reject();
}

// For changes made from outside the model, for example an unsaved copy taken back in; the copy is
// written at once.
void PriceListDialog::markChanged()
{
    m_model->changed = true;
    keepUnsavedChanges();
}

void PriceListDialog::importFile(const QString &path)
{
    // Read and parsed off the window's thread: a large file never freezes it.
    PriceImport imported;
    try {
        runWithProgress(this, u"Импортируется прайс-лист «%1»…"_s.arg(QFileInfo(path).fileName()),
            [&](const ReadProgress &progress) {
                // Reading is the first half of the way, taking the rows the second.
                const auto half = [&progress](qint64 offset) {
                    // Maps one stage's progress into the whole. Stage 0 is the reading, stage 1
                    // the parsing. For example, with total 100 and 40 done in stage 1, progress is
                    // 140 of 200. A zero total is raised to 1 so the whole is never 0.
                    return ReadProgress([&progress, offset](qint64 done, qint64 total) {
                        total = std::max<qint64>(total, 1);
                        return progress(offset * total + done, 2 * total);
                    });
                };
                QByteArray bytes;
                try {
                    // Reading is limited to kMaxPriceListBytes. A read error becomes an AppError
                    // naming the file.
                    bytes = readRegularFile(path, kMaxPriceListBytes, nullptr, half(0));
                } catch (const FileReadError &e) {
                    throw AppError(u"Не удалось прочитать файл «%1»: %2"_s.arg(
                        QFileInfo(path).fileName(), e.message()));
                }
                // The content decides the format, not the extension. Data starting with the zip
                // signature goes to the workbook reader, which reports no second-half progress.
                // Anything else is parsed as CSV.
                if (bytes.startsWith("PK")) { // a zip: an Excel workbook
                    QString error;
                    if (!statementExports().priceListFromXlsx(bytes, &imported, &error))
                        throw AppError(u"Не удалось прочитать книгу «%1»: %2"_s.arg(
                            QFileInfo(path).fileName(), error));
                } else {
                    imported = priceListFromCsv(bytes, half(1));
                }
            });
    } catch (const FileReadCancelled &) {
        // A cancelled read leaves the list as it was. An AppError is not caught here and goes on
        // to the button's guarded handler.
        return;
    }
    // Imported entries replace the list's entries for their materials. m_refusedCount must be set
    // before the report, which reads it.
    m_model->take(imported.list);
    m_refusedCount = imported.refusedCount;
    showImportReport(static_cast<int>(imported.list.entries().size()), imported.refused);
}

// The extension decides here: «.xlsx» in any case gives a workbook, anything else CSV. A non-empty
// error from the workbook writer means it failed.
void PriceListDialog::exportFile(const QString &path)
{
    QByteArray bytes;
    if (path.endsWith(u".xlsx"_s, Qt::CaseInsensitive)) {
        QString error;
        bytes = statementExports().priceListXlsx(m_model->list(), &error);
        if (!error.isEmpty())
            throw AppError(error);
    } else {
        bytes = priceListCsv(m_model->list());
    }
    try {
        // Written atomically, so a failed export leaves any earlier file whole. The I/O error
        // becomes an AppError with the system's text for its code.
        writeFileAtomically(path, bytes);
    } catch (const EInOutError &e) {
        throw AppError(u"Не удалось сохранить прайс-лист в файл «%1»: %2"_s.arg(
            QDir::toNativeSeparators(path), systemErrorText(e.errorCode())));
    }
}

// m_updated starts as a copy of the job's order with its order columns shown. The prices that
// differ are then copied in, row by row.
PriceUpdateDialog::PriceUpdateDialog(const std::vector<MaterialOrder> &orders,
    const JobOrder &order, const PriceList &list, QWidget *parent)
    : QDialog(parent)
    , m_updated(order)
{
    setObjectName(u"PriceUpdateDialog"_s);
    setWindowTitle(u"Обновить цены"_s);
    resize(860, 420);
    m_updated.shown = true;
    auto *model = new QStandardItemModel(0, 5, this);
    model->setHorizontalHeaderLabels({ u"Материал"_s, u"Ед. изм."_s, u"Цена в ведомости"_s,
        u"Цена в прайс-листе"_s, u"Дата и источник"_s });
    for (const MaterialOrder &o : orders) {
        const Material &m = materials()[o.material];
        const QString key = QString::fromUtf16(m.key);
        const QString unit = QString::fromUtf16(m.unit);
        const PriceEntry *now = order.price(key);
        const PriceEntry *offered = list.find(key);
        // Taken when the list has a price and the job has none, or a different one. A material
        // missing from the list keeps the job's price.
        const bool changes = offered && (!now || !(*now == *offered));
        if (changes) {
            m_updated.prices[key] = *offered;
            ++m_changed;
        }
        QString origin;
        if (offered) {
            // The origin reads as «date, source». The comma appears only when both parts are
            // there.
            origin = offered->date.isValid() ? offered->date.toString(u"dd.MM.yyyy"_s) : QString();
            if (!offered->source.isEmpty())
                origin += (origin.isEmpty() ? QString() : u", "_s) + offered->source;
        }
        QList<QStandardItem *> row { new QStandardItem(QString::fromUtf16(m.name)),
            new QStandardItem(unit), new QStandardItem(priceText(now, unit)),
            new QStandardItem(offered ? priceText(offered, unit) : u"нет в прайс-листе"_s),
            new QStandardItem(origin) };
        for (QStandardItem *item : row) {
            item->setEditable(false);
            // Rows whose price will be taken are set in bold; the summary refers to them as
            // «выделены».
            if (changes) {
                QFont bold = item->font();
                bold.setBold(true);
                item->setFont(bold);
            }
        }
        model->appendRow(row);
    }
    table = makePriceTable(u"PriceUpdateTable"_s);
    table->setAccessibleName(u"Цены ведомости и прайс-листа"_s);
    table->setModel(model);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->resizeColumnsToContents();
    table->horizontalHeader()->setStretchLastSection(true);

    summary = new QLabel(m_changed > 0
            ? u"Из прайс-листа в ведомость будут взяты цены материалов: %1 (выделены). Это "
              u"можно отменить."_s.arg(m_changed)
            : u"Цены ведомости совпадают с прайс-листом: менять нечего."_s);
    summary->setObjectName(u"PriceUpdateSummary"_s);
    summary->setWordWrap(true);
    buttons = new QDialogButtonBox(QDialogButtonBox::Apply | QDialogButtonBox::Cancel);
    QPushButton *apply = buttons->button(QDialogButtonBox::Apply);
    apply->setText(u"&Применить"_s);
    apply->setDefault(true);
    buttons->button(QDialogButtonBox::Cancel)->setText(u"Отмена"_s);
    // Nothing to take but the order columns still off: «Применить» turns them on.
    apply->setEnabled(m_changed > 0 || !order.shown);
    // Connected to the button itself, because an Apply-role button does not make QDialogButtonBox
    // emit accepted.
    connect(apply, &QPushButton::clicked, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(summary);
    layout->addWidget(table, 1);
    layout->addWidget(buttons);
    table->setFocus();
}

#include "price_dialogs.moc"
