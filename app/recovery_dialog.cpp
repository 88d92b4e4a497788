// The offer of the recovery copies left by programs now gone.
#include "app/recovery_dialog.h"

#include "base/error_report.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// An empty jobPath stands for a job that was never saved to a file; otherwise only the file name
// is shown, without its folder.
QString recoveryJobName(const OrphanedCopy &copy)
{
    return copy.jobPath.isEmpty() ? u"Новая ведомость"_s : QFileInfo(copy.jobPath).fileName();
}

// The copies are taken by value and moved in; the list widget is built before fill() runs, since
// fill() writes into it.
RecoveryDialog::RecoveryDialog(std::vector<OrphanedCopy> copies, QWidget *parent)
    : QDialog(parent)
    , m_copies(std::move(copies))
{
    setObjectName(u"RecoveryDialog"_s);
    setWindowTitle(u"Восстановить ведомость?"_s);
    auto *note = new QLabel(u"Программа завершилась, не сохранив эти ведомости. Их копии "
                            u"сохранились; исходные файлы не изменены."_s);
    note->setWordWrap(true);

    list = new QTreeWidget;
    list->setObjectName(u"RecoveryList"_s);
    list->setAccessibleName(u"Ведомости для восстановления"_s);
    list->setRootIsDecorated(false);
    list->setHeaderLabels({ u"Ведомость"_s, u"Сохранена"_s, u"Позиций"_s });
    list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    note->setBuddy(list);

    auto *buttons = new QDialogButtonBox;
    restoreButton = buttons->addButton(u"&Восстановить"_s, QDialogButtonBox::AcceptRole);
    deleteButton = buttons->addButton(u"&Удалить"_s, QDialogButtonBox::DestructiveRole);
    laterButton = buttons->addButton(u"&Позже"_s, QDialogButtonBox::RejectRole);
    restoreButton->setDefault(true);
    // Восстановить and activating a row both accept the dialog, so the caller reads chosen() after
    // it closes; Удалить leaves the dialog open.
    connect(restoreButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(laterButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(deleteButton, &QPushButton::clicked, this, guarded([this] { deleteChosen(); }));
    connect(list, &QTreeWidget::itemActivated, this, &QDialog::accept);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(note);
    layout->addWidget(list);
    layout->addWidget(buttons);
    resize(560, 260);
    fill();
    list->setFocus();
}

// Rebuilds every row from m_copies, so a row's index is always its index in m_copies, which
// chosen() and deleteChosen() rely on.
void RecoveryDialog::fill()
{
    list->clear();
    const QLocale locale;
    for (const OrphanedCopy &c : m_copies)
        list->addTopLevelItem(new QTreeWidgetItem(
            { recoveryJobName(c), locale.toString(c.savedAt.toLocalTime(), QLocale::ShortFormat),
                QString::number(c.positions) }));
    // The first row is made current, so a fresh or refilled list starts with row 0 chosen.
    if (list->topLevelItemCount() > 0)
        list->setCurrentItem(list->topLevelItem(0));
}

int RecoveryDialog::chosen() const
{
    // -1 when there is no current item, as in an empty list.
    return list->currentItem() ? list->indexOfTopLevelItem(list->currentItem()) : -1;
}

void RecoveryDialog::deleteChosen()
{
    const int row = chosen();
    if (row < 0)
        return;
    // The copy is removed from the disk while the row index still names it in m_copies. Example:
    // deleting row 1 of 3 leaves two rows, and the first is chosen again.
    removeOrphanedCopy(m_copies[std::size_t(row)]);
    m_copies.erase(m_copies.begin() + row);
    fill();
    // With nothing left to offer, the dialog closes as if Позже had been pressed.
    if (m_copies.empty())
        reject();
}
