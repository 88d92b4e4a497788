// The statement window («Ведомость материалов»): the job's positions in a table (name and count
// edited in place), the totals by material under it, the «Файл» menu (a new job, open, save, save
// as, the recent jobs, the exports: Excel, CSV, PDF, and print with preview), «Правка» and «Цены».
// Enter or a double-click on a position reopens its inputs, Ctrl+D copies it, Del or the context
// menu deletes positions; Ctrl+Z and Ctrl+Y undo and redo every change. «Цены» turns on the
// quantities to order and the cost of the job, takes prices from the user's price list and sets
// the VAT rate. One window, not modal, built the first time it is opened.
#pragma once

#include "files/job_document.h"
#include "files/job_file.h"
#include "job/statement.h"

#include <QFileDialog>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>

class PriceUpdateDialog;
class QAction;
class NormBook;
class NormChangeDialog;
class QLabel;
class QMenu;
class ConsumptionReportWindow;
class QMenuBar;
class QPushButton;
class QTableView;
class SectionActions;
class StatementModel;
class TotalsModel;

class StatementWindow : public QWidget {
    Q_OBJECT
public:
    enum class Format { Excel, Csv, Pdf };

    // `date` gives the day's short date text for titles and proposed file names. The job's
    // document (its file, lock and recovery copy) is `document`, or one of the window's own.
    StatementWindow(StatementModel *model, std::function<QString()> date, QWidget *parent = nullptr,
        JobDocument *document = nullptr);

    // Every position on figures other than the current set's takes them, and every one opened
    // with numbers today's program computes otherwise takes today's: one undo step, after the
    // figures that change are shown.
    void recomputeByCurrentNorms();

    // The program's norm sets: the «Нормы» menu shows and chooses the one new calculations take.
    void setNormBook(NormBook *book);
    // The set new calculations take: the book's, or the built-in one without a book.
    NormSet currentNorms() const;

    // The name a save dialog proposes: data/Ведомость <date>.<extension>.
    QString proposedPath(Format format) const;
    // Writes the statement to the path atomically; throws on failure (the file stays as it was).
    void exportTo(Format format, const QString &path);
    // Asks where, then exports; a failure shows the error box.
    void exportWithDialog(Format format);
    // The statement of one section alone (0: the positions of no section) with its totals and,
    // with the order columns on, its order and cost; the subtitle names the section.
    void exportSection(Format format, const QString &path, int section);
    // The section the totals show, else the current row's; asks where and in which format.
    void exportSectionWithDialog();
    void print(); // the print preview dialog

    // The job. Saving writes the job's file (asking where for a job never saved); each returns
    // false when the user cancelled or the save failed (its error box shown).
    bool saveJob();
    bool saveJobAs();
    QString proposedJobPath() const; // data/Ведомость <date>.kladomer
    // A new empty job, or the job of a file asked for or given, after the question about
    // unsaved changes; a file that cannot be opened changes nothing (its error box shown).
    void newJob();
    void openJob();
    void openJobFile(const QString &path);
    // Where a job was saved or opened: most recent first, at most kRecentJobs.
    static constexpr int kRecentJobs = 8;
    QStringList recentJobs() const;

    // Asked before unsaved changes would be dropped: QMessageBox::Yes, No or Cancel. Tests
    // answer it themselves.
    std::function<int()> askToSaveChanges;
    // Told once after opening a job whose numbers today's computation changes (the count of
    // such positions): true takes today's numbers. Tests answer it themselves.
    std::function<bool(int changed)> askToRecompute;
    // Shows the figures a recompute by the current norms changes: true to apply it.
    std::function<bool(NormChangeDialog &dialog)> askToTakeCurrentNorms;
    // Asked when another program has the job open (who, in words): true opens a copy of it as a
    // new job. Tests answer it themselves.
    std::function<bool(const QString &fileName, const QString &owner)> askToOpenCopy;

    // The answers to the questions about a job's file, its lock and its folder.
    enum class Answer { Overwrite, SaveAs, TakeOver, OpenCopy, Cancel };
    // Asked before a save over a file that another program changed, or whose lock another
    // program took (what happened, in words): Overwrite, SaveAs or Cancel. Tests answer it.
    std::function<Answer(const QString &fileName, const QString &what)> askAboutChangedFile;
    // Asked before a save when the job's folder is gone or replaced: SaveAs or Cancel.
    std::function<Answer(const QString &fileName)> askAboutGoneFolder;
    // Asked when the lock beside a job cannot be read or names a process that is no Kladomer
    // (what was found): TakeOver, OpenCopy or Cancel. Tests answer it.
    std::function<Answer(const QString &fileName, const QString &what)> askAboutBrokenLock;
    // Told once (a warning) when a job is opened without a lock. Tests record it.
    std::function<void(const QString &message)> warn;

    // Shows the positions as the job of the path (empty: a new job), locked for this program;
    // a job another program has open comes as a new job. `unsaved`: a restored job, whose file
    // is untouched until it is saved. `stamp`: what the file was when it was read.
    void showJob(
        Statement statement, const QString &path, bool unsaved, const FileStamp &stamp = {});
    JobDocument &document() { return *m_document; }
    const JobLock &jobLock() const { return m_document->lock(); }
    // Reads a job file and builds its statement off the window's thread; where that takes
    // longer than kProgressDelay a progress dialog with «Отмена» shows it. Throws what the
    // reading throws (FileReadCancelled when the user stopped it). `changed`: the positions
    // today's computation changes.
    static constexpr int kProgressDelay = 500; // ms
    static constexpr int kFittedRows = 200; // the rows the widths of the positions' columns fit
    Statement readJob(const QString &path, FileStamp *stamp, int *changed = nullptr);
    // Opens the inputs of the current position in a dialog; OK changes them (one undo step).
    void editInputs();
    void duplicateCurrent(); // a copy of the current position below it

    // Prices and cost. The order columns on or off (one undo step).
    void showOrder(bool shown);
    // Shows the job's prices beside the price list's and, when the user applies them, copies the
    // list's into the job (one undo step).
    void updatePrices();
    void changeVat(); // asks for the VAT rate
    void openPriceList(); // the price list window
    // Before the program closes: an open price list with unsaved changes is asked about (false:
    // the user kept it open), or, when the program is `stopping` from outside, its changes are
    // kept beside the list without a question.
    bool closePriceList(bool stopping);
    // Asked when changes of the price list were left unsaved by a stopped program (when):
    // QMessageBox::Yes, No or Cancel. Tests answer it themselves.
    std::function<int(const QDateTime &when)> askToRestorePrices;
    // Asked with the job's and the list's prices: the order figures to take, or none. Tests
    // answer it themselves.
    std::function<std::optional<JobOrder>(PriceUpdateDialog &dialog)> askToUpdatePrices;
    // Asked for the VAT rate, given the current one (hundredths of a percent): the new one, or
    // none. Tests answer it themselves.
    std::function<std::optional<int>(int current)> askForVat;
    // Where the user's price list is read and written.
    QString priceListFile;

signals:
    // A position's inputs were changed through the dialog; `work` is its work now.
    void inputsChanged(const QString &work);
    // The job was saved to its file: nothing is left to recover.
    void jobSaved();

public:
    QTableView *positionsView;
    QTableView *totalsView;
    QMenuBar *menuBar;
    QMenu *fileMenu, *recentMenu, *editMenu;
    QAction *newAction, *openAction, *saveAction, *saveAsAction, *closeAction;
    QAction *excelAction, *csvAction, *pdfAction, *printAction;
    QAction *sectionExportAction; // «Сохранить раздел…»
    QAction *editAction, *duplicateAction, *deleteAction, *undoAction, *redoAction;
    QAction *recomputeAction;
    QMenu *pricesMenu;
    QMenu *normsMenu; // the norm table and the set new calculations take
    QMenu *statementMenu; // «Ведомость»: the report of consumption against norms
    QAction *reportAction;
    // The report of consumption against norms, shown (made the first time).
    ConsumptionReportWindow *showConsumptionReport();
    QAction *normsAction, *builtInSetAction, *firmSetAction;
    QAction *orderAction, *updatePricesAction, *vatAction, *priceListAction;
    QLabel *costLabel, *costNote;
    QLabel *jobStatusLabel; // the job opened without a lock, a recovery copy that fails
    QPushButton *excelButton, *csvButton, *pdfButton, *printButton, *editButton, *deleteButton;
    SectionActions *sections; // the «Разделы» menu, the totals' chooser, moves of positions

private:
    void buildMenus();
    void updateTitle();
    void rememberJob(const QString &path);
    // Before the statement is replaced: false when the user kept it (cancelled, or its save
    // failed).
    bool maybeSaveChanges();
    QString askForJobPath(bool saving);
    // Whether some position rests on figures other than the current set's.
    void checkNorms();
    int currentRow() const; // the current position's row, or -1
    void deleteSelected();
    void updateButtons();
    void updateCost();
    void updateJobStatus();
    // The checks before a save over the job's own file, with the user's answer: true to write.
    // `saveAs` is set when the user chose to save under another name.
    bool mayWriteOver(bool *saveAs);
    // Tells once that the job is open without a lock.
    void tellWithoutLock();

    StatementModel *m_model;
    TotalsModel *m_totals;
    std::function<QString()> m_date;
    ConsumptionReportWindow *m_report = nullptr;
    void takeFirmMaterials();
    QLabel *m_empty;
    bool m_fitPending = false;
    bool m_totalsFitPending = false;
    std::pair<int, int> m_currentBeforeReset { -1, -1 }; // row, column
    std::pair<int, int> m_currentPlaceBeforeReset { -1, 0 }; // position (-1: a heading), section
    JobDocument *m_document;
    NormBook *m_norms = nullptr;
    bool m_offNorms = false; // some position rests on figures other than the current set's
};

// Runs the work off the window's thread while the window keeps answering; where it takes longer
// than StatementWindow::kProgressDelay, a modal progress dialog with «Отмена» shows it (the work
// is told to stop through its progress). Throws what the work throws.
void runWithProgress(
    QWidget *parent, const QString &label, const std::function<void(const ReadProgress &)> &work);

// Where a statement of the day is proposed to go: data/Ведомость <date>.<extension>.
QString statementPath(StatementWindow::Format format, const QString &date);

// The bytes of the statement in the format, as written to its file.
QByteArray statementBytes(
    const StatementModel &model, StatementWindow::Format format, const QString &date);
QByteArray statementBytes(
    const Statement &statement, StatementWindow::Format format, const QString &date);
