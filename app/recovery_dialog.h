// «Восстановить ведомость?»: the jobs that programs now gone left in their recovery copies, each
// with its job's name, the time of the copy and its count of positions; Восстановить takes the
// chosen one into the statement, Удалить throws it away, Позже leaves them for the next start.
#pragma once

#include "files/recovery.h"

#include <QDialog>

#include <vector>

class QPushButton;
class QTreeWidget;

class RecoveryDialog : public QDialog {
    Q_OBJECT
public:
    explicit RecoveryDialog(std::vector<OrphanedCopy> copies, QWidget *parent = nullptr);

    // The copies still offered, in the order of the list.
    const std::vector<OrphanedCopy> &copies() const { return m_copies; }
    int chosen() const; // the row chosen, or -1

    // Removes the chosen copy from the disk and the list; the dialog closes with the last.
    void deleteChosen();

    QTreeWidget *list;
    QPushButton *restoreButton, *deleteButton, *laterButton;

private:
    void fill();

    std::vector<OrphanedCopy> m_copies;
};

// The text a list row gives a copy: the job's file name, or «Новая ведомость».
QString recoveryJobName(const OrphanedCopy &copy);
