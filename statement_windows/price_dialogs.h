// The price windows: the user's price list («Прайс-лист»: every material of the material table
// with its price, pack, date and source, edited in place, imported from and exported to CSV and
// Excel), and «Обновить цены», which shows the job's price and the list's for each material the
// job uses before the list's are copied into the job.
#pragma once

#include "job/job_order.h"
#include "job/price_list.h"

#include <QDialog>

#include <functional>
#include <vector>

class QDialogButtonBox;
class QLabel;
class QPushButton;
class QTableView;
class PriceListModel;

class PriceListDialog : public QDialog {
    Q_OBJECT
public:
    // The list as read from `path`, where «Сохранить» writes it.
    PriceListDialog(const PriceList &list, const QString &path, QWidget *parent = nullptr);

    const PriceList &list() const;
    bool isChanged() const;
    // Writes the list to its file; false (the error box shown) when that failed.
    bool save();
    // Takes the rows of a CSV or Excel file into the list (an entry per material, replacing the
    // one it had) and reports what it took and every row it refused.
    void importFile(const QString &path);
    // Writes the list as it stands in the dialog, CSV or Excel by the file's extension.
    void exportFile(const QString &path);

    void accept() override; // saves; stays open when that fails
    void reject() override; // asks about unsaved changes
    // Asks about unsaved changes: true when the dialog may close (saved, or dropped).
    bool mayClose();
    // Unsaved changes are kept in a copy beside the list (never over it) after every change,
    // offered the next time the list is opened if the program stops before they are saved or
    // dropped. When it is stopped from outside, the dialog closes keeping them, without a
    // question.
    void keepUnsavedChanges();
    void closeKeepingChanges();
    // The list shown is not the one saved (a restored copy of unsaved changes).
    void markChanged();

    // The day a newly typed price is dated with.
    std::function<QDate()> today = &QDate::currentDate;
    // Shows what an import took and refused. Tests read it themselves.
    std::function<void(int taken, const QStringList &refused)> showImportReport;
    // Asked when the dialog closes with changes: QMessageBox::Yes, No or Cancel.
    std::function<int()> askToSaveChanges;

    QTableView *table;
    QPushButton *importButton, *exportButton;
    QDialogButtonBox *buttons;

private:
    PriceListModel *m_model;
    QString m_path;
    qsizetype m_refusedCount = 0; // of the last import, beyond the rows named
};

// The prices the job would take from the list: for each material the job uses, its price now and
// the list's, with «Применить» and «Отмена».
class PriceUpdateDialog : public QDialog {
    Q_OBJECT
public:
    PriceUpdateDialog(const std::vector<MaterialOrder> &orders, const JobOrder &order,
        const PriceList &list, QWidget *parent = nullptr);

    // The job's order figures with the list's prices, and the order columns on.
    const JobOrder &updated() const { return m_updated; }
    int changedCount() const { return m_changed; }

    QTableView *table;
    QLabel *summary;
    QDialogButtonBox *buttons;

private:
    JobOrder m_updated;
    int m_changed = 0;
};

// The price list's texts: «1 250,00 руб. за шт.».
QString priceText(const PriceEntry *entry, const QString &unit);
// Where the unsaved changes of the list at `path` are kept when the program is stopped.
QString unsavedPriceListPath(const QString &path);
