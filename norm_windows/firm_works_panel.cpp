// The firm's works' list and its operations.
#include "norm_windows/firm_works_panel.h"

#include "base/app_error.h"
#include "base/atomic_file.h"
#include "base/error_report.h"
#include "base/file_read.h"
#include "base/in_out_error.h"
#include "base/system_error_text.h"
#include "export/export_module.h"
#include "files/firm_works_file.h"
#include "files/norm_set_file.h"
#include "norm_windows/firm_work_dialog.h"
#include "norm_windows/norm_book.h"
#include "norm_windows/table_file.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// Builds the list and its four buttons, sets the three hooks to their interactive defaults, and
// connects the book's worksChanged to fill, so every write of the works redraws the list.
FirmWorksPanel::FirmWorksPanel(NormBook &book, QWidget *parent)
    : QWidget(parent)
    , m_book(book)
{
    setObjectName(u"firmWorksPanel"_s);
    worksList = new QTreeWidget;
    worksList->setObjectName(u"worksList"_s);
    worksList->setAccessibleName(u"Работы предприятия"_s);
    worksList->setRootIsDecorated(false);
    worksList->setAlternatingRowColors(true);
    worksList->setHeaderLabels(
        { u"Работа"_s, u"Код"_s, u"Ветвь дерева"_s, u"Измеритель"_s, u"Материалов"_s });
    worksList->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    worksList->header()->setStretchLastSection(false);
    // Activating a row (a double click or Enter) takes the same path as the edit button.
    connect(worksList, &QTreeWidget::itemActivated, this, guarded([this] { editCurrent(); }));

    const auto button = [this](const QString &text, const char *name) {
        auto *b = new QPushButton(text);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    addButton = button(u"Добавить работу…"_s, "addWorkButton");
    editButton = button(u"Изменить работу…"_s, "editWorkButton");
    copyButton = button(u"Копировать работу…"_s, "copyWorkButton");
    deleteButton = button(u"Удалить работу"_s, "deleteWorkButton");
    connect(addButton, &QPushButton::clicked, this, guarded([this] { addWork(); }));
    connect(editButton, &QPushButton::clicked, this, guarded([this] { editCurrent(); }));
    connect(copyButton, &QPushButton::clicked, this, guarded([this] { copyCurrent(); }));
    connect(deleteButton, &QPushButton::clicked, this, guarded([this] { deleteCurrent(); }));
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : { addButton, editButton, copyButton, deleteButton })
        buttons->addWidget(b);
    buttons->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(worksList, 1);
    layout->addLayout(buttons);

    // exec's result is compared with QDialog::Accepted in runAndSave, so a replacement used by
    // tests must return Accepted or Rejected the same way.
    runWorkDialog = [](FirmWorkDialog &d) { return d.exec(); };
    askToDelete = [this](const FirmWork &w) {
        QMessageBox box(QMessageBox::Question, u"Удаление работы"_s,
            u"Удалить работу «%1»?"_s.arg(w.name), QMessageBox::Yes | QMessageBox::No, this);
        box.setInformativeText(u"Позиции ведомостей, сделанные по ней, сохранят ее описание."_s);
        // No is the default so that Enter alone never deletes a work.
        box.setDefaultButton(QMessageBox::No);
        return box.exec() == QMessageBox::Yes;
    };
    showImportReport = [this](int taken, const QStringList &refused) {
        QMessageBox box(refused.isEmpty() ? QMessageBox::Information : QMessageBox::Warning,
            u"Импорт работ предприятия"_s,
            u"Принято работ: %1. Не принято строк и работ: %2."_s.arg(taken).arg(refused.size()),
            QMessageBox::Ok, this);
        // Only the first ten refusals are listed: with 12 of them, ten lines and then «…» are
        // shown, while the count in the main text still says 12.
        if (!refused.isEmpty())
            box.setInformativeText(
                refused.mid(0, 10).join(u'\n') + (refused.size() > 10 ? u"\n…"_s : QString()));
        box.exec();
    };
    // The connection is made before the first fill; saveWorks emits worksChanged, so each add,
    // edit, copy, delete and changing import rebuilds the list.
    connect(&m_book, &NormBook::worksChanged, this, &FirmWorksPanel::fill);
    fill();
}

void FirmWorksPanel::fill()
{
    // The current place is kept by index across the rebuild and clamped to the new size: after
    // deleting row 4 of 5, row 3 becomes current; with nothing current (-1), row 0 does.
    const int current = currentWork();
    worksList->clear();
    for (const FirmWork &w : m_book.works())
        worksList->addTopLevelItem(new QTreeWidgetItem(
            { w.name, w.id, w.branch.isEmpty() ? QString::fromUtf16(kFirmWorkBranch) : w.branch,
                w.measureText(), QString::number(w.resources.size()) }));
    const int rows = worksList->topLevelItemCount();
    if (rows > 0)
        worksList->setCurrentItem(worksList->topLevelItem(std::clamp(current, 0, rows - 1)));
    // Edit, copy and delete need a current work, so they are off on an empty list; add stays on.
    for (QPushButton *b : { editButton, copyButton, deleteButton })
        b->setEnabled(rows > 0);
}

int FirmWorksPanel::currentWork() const
{
    QTreeWidgetItem *item = worksList->currentItem();
    // The row index equals the index in the book's works, because fill adds the rows in that
    // order.
    return item ? worksList->indexOfTopLevelItem(item) : -1;
}

// replacing is the index of the work changed, or -1 to append. It is left out of others so that
// the work keeping its own id is not refused as a duplicate. When writing fails, the loop opens
// the dialog again with what was typed; the result is false only when a dialog is cancelled.
bool FirmWorksPanel::runAndSave(const FirmWork &start, int replacing)
{
    std::vector<FirmWork> others = m_book.works();
    if (replacing >= 0)
        others.erase(others.begin() + replacing);
    FirmWork shown = start;
    for (;;) {
        FirmWorkDialog dialog(shown, others, window());
        if (runWorkDialog(dialog) != QDialog::Accepted)
            return false;
        // The list is read again after the dialog closes and the work is put at replacing or at
        // the end.
        std::vector<FirmWork> works = m_book.works();
        if (replacing >= 0)
            works[std::size_t(replacing)] = dialog.work();
        else
            works.push_back(dialog.work());
        // For an append to three works, at is 3.
        const int at = replacing >= 0 ? replacing : int(works.size()) - 1;
        try {
            m_book.saveWorks(std::move(works));
        } catch (const AppError &e) {
            // Not written (a full disk, a folder gone): said, and the work typed shown again.
            reportError(e.message());
            shown = dialog.work();
            continue;
        }
        // The refill run by worksChanged has already chosen a clamped row; this selects the work
        // just saved.
        worksList->setCurrentItem(worksList->topLevelItem(at));
        return true;
    }
}

bool FirmWorksPanel::addWork()
{
    FirmWork w;
    // A new work starts with a free id, the default branch and a measure of 1.
    w.id = freeFirmWorkId(m_book.works());
    w.branch = QString::fromUtf16(kFirmWorkBranch);
    w.measure = u"1"_s;
    return runAndSave(w, -1);
}

bool FirmWorksPanel::editCurrent()
{
    const int at = currentWork();
    if (at < 0)
        return false;
    return runAndSave(m_book.works()[std::size_t(at)], at);
}

bool FirmWorksPanel::copyCurrent()
{
    const int at = currentWork();
    if (at < 0)
        return false;
    FirmWork copy = m_book.works()[std::size_t(at)];
    // The copied id is given as the stem, so the new id is made from it and not from «rabota».
    copy.id = freeFirmWorkId(m_book.works(), copy.id);
    copy.name += u" (копия)"_s;
    return runAndSave(copy, -1);
}

bool FirmWorksPanel::deleteCurrent()
{
    const int at = currentWork();
    // The question is asked only when there is a current work.
    if (at < 0 || !askToDelete(m_book.works()[std::size_t(at)]))
        return false;
    std::vector<FirmWork> works = m_book.works();
    works.erase(works.begin() + at);
    // saveWorks replaces the book's list only after the file is written, so a failed write leaves
    // the works as they were.
    m_book.saveWorks(std::move(works));
    return true;
}

void FirmWorksPanel::importFile(const QString &path)
{
    const FirmWorkImport imported = firmWorksFromRows(importedTableRows(path));
    std::vector<FirmWork> works = m_book.works();
    int taken = 0;
    QStringList refused = imported.refused;
    for (const FirmWork &w : imported.works) {
        // Works are matched by id: a new id is added, an equal work is counted as taken, and a
        // different work under a known id is refused.
        const auto same = std::find_if(
            works.begin(), works.end(), [&](const FirmWork &o) { return o.id == w.id; });
        if (same == works.end()) {
            works.push_back(w);
            ++taken;
        } else if (*same == w) {
            ++taken; // the very work the firm has
        } else {
            refused << u"работа «%1»: работа с этим кодом уже есть и отличается от этой; "
                       u"переименуйте одну из них"_s.arg(w.id);
        }
    }
    // Nothing is written, and no redraw follows, when the import added nothing, for example when
    // every work in it is one the firm already has.
    if (works != m_book.works())
        m_book.saveWorks(std::move(works));
    showImportReport(taken, refused);
}

void FirmWorksPanel::exportFile(const QString &path)
{
    QByteArray bytes;
    // The extension is matched without regard to case, so «works.XLSX» also gives a workbook; any
    // other name gives CSV.
    if (path.endsWith(u".xlsx"_s, Qt::CaseInsensitive)) {
        QString error;
        bytes = statementExports().normTableXlsx(firmWorkTableRows(m_book.works()), &error);
        // A workbook that could not be built throws before anything is written.
        if (!error.isEmpty())
            throw AppError(error);
    } else {
        bytes = firmWorksCsv(m_book.works());
    }
    // A write error is turned into an AppError that names the path in native form together with
    // the system's text.
    try {
        writeFileAtomically(path, bytes);
    } catch (const EInOutError &e) {
        throw AppError(u"Не удалось сохранить работы в файл «%1»: %2"_s.arg(
            QDir::toNativeSeparators(path), systemErrorText(e.errorCode())));
    }
}
