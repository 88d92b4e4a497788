// «Нормы расхода»: every work, its choices and each figure the calculations take, with what it
// is given for, where it comes from and its status. The built-in set is read-only; the firm's set
// is edited here (every changed figure with its reason, the built-in figure beside it), saved to
// its file, imported and exported; the window also chooses the set new calculations take.
#pragma once

#include "calc/norms.h"

#include <QDialog>

#include <functional>

class FirmWorksPanel;
class NormBook;
class QTabWidget;
class QAction;
class QActionGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTreeView;

// A figure of the firm's set changed: the figure and the reason for it, the built-in figure
// shown beside. «OK» takes it only when the figure is a number that is not negative, and a figure
// other than the built-in one has its reason; what is wrong is said under the fields.
class NormEditDialog : public QDialog {
    Q_OBJECT
public:
    NormEditDialog(const NormRecord &record, QWidget *parent = nullptr);

    // The record as changed; valid after accept().
    const NormRecord &record() const { return m_record; }
    void accept() override;

    QLineEdit *figureEdit;
    QLineEdit *reasonEdit;
    QLabel *errorLabel;

private:
    NormRecord m_record;
};

class NormsWindow : public QDialog {
    Q_OBJECT
public:
    enum Column { Name, Figure, Unit, Measure, Source, Status, BuiltInFigure, Reason };

    explicit NormsWindow(NormBook &book, QWidget *parent = nullptr);

    // The set the window shows: the built-in one, or the firm's as edited here.
    const NormSet &shownSet() const;
    bool isChanged() const { return m_changed; }
    // Shows the set and takes it for new calculations.
    void choose(NormSet::Kind kind);
    // Changes the current figure of the firm's set through the dialog; false when there was none
    // to change or the dialog was cancelled.
    bool editCurrent();
    // The current figure of the firm's set as built in again.
    void restoreCurrent();
    // Writes the firm's set as edited to its file; false (the error box shown) when that failed.
    bool save();
    // Takes the rows of a CSV or Excel file into the firm's set, each figure the file gives in
    // place of the one it had, and reports what it took and every row it refused.
    void importFile(const QString &path);
    // Writes the set shown, CSV or Excel by the file's extension.
    void exportFile(const QString &path);

    // Asks about unsaved changes: true when the window may close (saved, or dropped).
    bool mayClose();
    void reject() override; // asks about unsaved changes
    // The program is stopped from outside: the changes stay beside the file, no question.
    void closeKeepingChanges();
    // The edited set of a copy of unsaved changes, to be saved or dropped.
    void restoreUnsaved(const NormSet &set);

    // Runs the dialog of a changed figure. Tests answer it themselves.
    std::function<int(NormEditDialog &)> runEditDialog = [](NormEditDialog &d) { return d.exec(); };
    // Asked when the window closes with changes: QMessageBox::Yes, No or Cancel.
    std::function<int()> askToSaveChanges;
    // Shows what an import took and refused.
    std::function<void(int taken, qsizetype refusedCount, const QStringList &refused)>
        showImportReport;

    QTreeView *normsTree = nullptr;
    QLabel *setLabel = nullptr; // which set it shows
    QAction *builtInAction, *firmAction, *editAction, *restoreAction, *saveAction, *importAction,
        *exportAction;
    QPushButton *editButton, *saveButton;
    QTabWidget *tabs = nullptr; // the figures of the calculations; the firm's own works
    FirmWorksPanel *worksPanel = nullptr;
    QAction *addWorkAction = nullptr; // «Работы» → «Добавить работу…»

private:
    void fill();
    void changeRecord(const NormRecord &record);
    // The changes go beside the file after every change: a kill loses none.
    void keepUnsavedChanges();
    void updateActions();
    // The firm's record of the current row, or -1.
    int currentRecord() const;

    NormBook &m_book;
    NormSet m_edited; // the firm's set as edited here
    bool m_changed = false;
    QStandardItemModel *m_model = nullptr;
};

// Shows the norm window of the book over `owner`, one for the book: a second call brings the same
// window forward. Unsaved changes of a stopped program are offered first.
void showNormsWindow(NormBook &book, QWidget *owner);
// The book's window while it is open, or nullptr.
NormsWindow *openNormsWindow(const NormBook &book);
// Closes the book's window: asking about unsaved changes (false when the user keeps it open), or,
// when the program is stopped from outside, keeping them beside the file without a question.
bool closeNormsWindow(const NormBook &book, bool stopping);
