// «Свои работы»: the firm's works listed, and each added, changed, copied or deleted through its
// dialog; imported from and exported to a CSV file or a workbook. Every change is written to the
// works' file at once, so nothing typed waits for a save.
#pragma once

#include "calc/firm_work.h"

#include <QWidget>

#include <functional>

class FirmWorkDialog;
class NormBook;
class QPushButton;
class QTreeWidget;

class FirmWorksPanel : public QWidget {
    Q_OBJECT
public:
    explicit FirmWorksPanel(NormBook &book, QWidget *parent = nullptr);

    // The place of the current work in the book's list, or -1.
    int currentWork() const;
    // Each runs the dialog and writes the works when it is accepted; false when nothing changed.
    bool addWork();
    bool editCurrent();
    bool copyCurrent();
    // Asks, then deletes the current work; false when nothing changed.
    bool deleteCurrent();
    // Takes the works of a CSV file or workbook that the book lacks, and reports what it took and
    // every row it refused. A work of an id the book has is taken only when it is the same.
    void importFile(const QString &path);
    // Writes the works, CSV or Excel by the file's extension.
    void exportFile(const QString &path);

    // Runs a work's dialog; tests answer it themselves.
    std::function<int(FirmWorkDialog &)> runWorkDialog;
    // Asked before a work is deleted: true to delete.
    std::function<bool(const FirmWork &)> askToDelete;
    // Shows what an import took and refused.
    std::function<void(int taken, const QStringList &refused)> showImportReport;

    QTreeWidget *worksList;
    QPushButton *addButton, *editButton, *copyButton, *deleteButton;

private:
    void fill();
    bool runAndSave(const FirmWork &start, int replacing);

    NormBook &m_book;
};
