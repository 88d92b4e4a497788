// The main window (TForm1) and every routine of the program.
//
// Data flow: the section tree's selection and clicks go through the routing table to a page
// (TreeView1Change, TreeView1Click, Back, Forward, Home, About). A page's Calculate reads its
// fields with ReadNumber, hands the numbers to the pure computation of its calculator, shows the
// results with FormatResult and appends lines to the calculation log. The History button and the
// close event write the log to a file in "data". The clock refreshes the status line and the two
// clock texts once a second.
#pragma once

#include "log/calculation_log.h"
#include "navigation/routing.h"

#include <QMainWindow>
#include <QPointer>
#include <QThread>

#include <array>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class CalculatorPage;
class QAction;
class QLabel;
class QStackedWidget;
class QTimer;
class QToolBar;
class FirmWorkPage;
struct FirmWork;
class FoundationPage;
class HomePage;
class JobDocument;
class LogView;
class RecoveryCopy;
class RecoveryDialog;
struct OrphanedCopy;
class MasonryPage;
class NormBook;
class PaintingPage;
class SectionPage;
class SectionTree;
class SowingPage;
class StatementModel;
class StatementWindow;
class UnderlayerPage;

class TForm1 : public QMainWindow, private RoutingTarget {
    Q_OBJECT
public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    // The web address the update notice names.
    static QString siteAddress();

    // Routines.
    void FormShow();
    void Timer1Timer();
    void ToolButton16Click(); // Exit: the tool button and "Выход из программы"
    void FormClose(); // saves the log to data/history.txt; an error keeps the window open
    void ToolButton4Click(); // History: saves the log to data/<date>.txt
    void TreeView1Change();
    void TreeView1Click();
    void ToolButton1Click(); // Home
    void ToolButton8Click(); // Back
    void ToolButton9Click(); // Forward
    void N4Click(); // About
    // The statement of materials: adds the current page's calculation as a position, opens the
    // window.
    void AddToStatementClick();
    void openJobClick(); // the statement window, then its Open dialog
    void normsClick(); // the norm table
    // The job given on the command line, opened once the window is on screen; a file that
    // cannot be opened is told in the error box.
    void openJobAtStart(const QString &path);
    void StatementClick();
    // A close asked for from outside (a signal): a statement with unsaved changes is exported
    // to data/ without a question, as at the end of the session.
    void closeFromOutside();
    // The desktop session asks for the data (a logout or a checkpoint): saves the history as it
    // stands to data/history.txt; false (the error reported) when the save failed.
    bool commitData();
    // The program ends without a close (the display was lost): writes the history with a
    // closing line, touching no widget; does nothing once a close has saved it.
    void saveHistoryAtExit() noexcept;

    CalculationLog &calculationLog() { return m_log; }
    // The norm sets and the one new calculations take.
    NormBook &norms() { return *m_norms; }
    const QString &currentTimeText() const { return m_currentTimeText; }
    const QString &currentDateText() const { return m_currentDateText; }

    QToolBar *ToolBar1;
    QAction *ToolButton16, *ToolButton1, *ToolButton8, *ToolButton9, *ToolButton4;
    QAction *AddToStatementButton, *StatementButton;
    QAction *ExitItem, *ForwardItem, *BackItem, *N4, *AddToStatementItem, *StatementItem;
    QAction *OpenJobItem; // «Открыть ведомость…»
    QAction *NormsItem; // «Нормы расхода…»
    SectionTree *TreeView1;
    QStackedWidget *PageControl1;
    LogView *Memo2; // the log area
    QLabel *StatusPanel0, *StatusPanel1;
    QLabel *normSetPanel; // «Нормы: набор предприятия», shown while the firm's set is taken
    QTimer *Timer1;

    // The pages. The home page is built with the window; every other page the first time it is
    // needed (shown, written to by the routing, or asked for here), so that the first frame
    // waits for none of them. A page is built once and kept.
    // The designer names: TabSheet1 masonry, TabSheet2 foundation, TabSheet3 home, TabSheet4
    // sowing, TabSheet5 painting, TabSheet6 section overview, TabSheet7 underlayer.
    QWidget *page(Page which);
    template <typename PageWidget> PageWidget *page()
    {
        if constexpr (requires { PageWidget::kCalculator; })
            return static_cast<PageWidget *>(page(calculatorPage(*PageWidget::kCalculator)));
        else
            return static_cast<PageWidget *>(page(PageWidget::kPage));
    }

    // The statement of materials, made when first used.
    StatementModel *statement();
    StatementWindow *statementWindow();
    // Asked on closing while the statement has unsaved changes; tests answer it themselves.
    // Returns QMessageBox::Yes, No or Cancel.
    std::function<int()> askToSaveStatement;

    // The recovery copy of a changed job, written kRecoveryDelay after the last change.
    static constexpr int kRecoveryDelay = 3000; // ms
    static constexpr int kRecoveryLookDelay = 500; // ms after the window is shown
    RecoveryCopy &recoveryCopy();
    // The job as a document: its file, lock and recovery copy.
    JobDocument &jobDocument() { return *m_document; }
    // Writes the recovery copy now when the job has unsaved changes, else removes it; throws on
    // failure. Used when the program is stopped from outside.
    void writeRecoveryNow();
    // Offers the jobs that programs now gone left behind: «Восстановить ведомость?». Looked for
    // once, after the first frame; nothing is shown when there is nothing to recover.
    void offerRecovery();
    void offerCopies(std::vector<OrphanedCopy> copies);
    // Takes the copy's job into the statement, unsaved; the copy itself is removed (this
    // program's own copy follows the job from now on).
    void restoreJob(const OrphanedCopy &copy);
    // Shows the offer; tests answer it themselves. Returns the dialog's result after it closed.
    std::function<int(RecoveryDialog &)> askToRecover;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void showPage(Page page) override;
    void setSectionName(const QString &name) override;
    void setThickness(const QString &text) override;
    void setAboutNoteVisible(bool visible) override;

    void buildActions();
    QWidget *buildClientArea();
    void routeSelected(RouteCause cause);
    QString closingLine() const;
    void updateAddToStatement();
    QString statementDate() const;
    // The recovery copy follows the statement: written a while after a change, off the
    // interface thread; removed once nothing is unsaved.
    void scheduleRecovery();
    void keepRecoveryCopy();
    void dropRecoveryCopy();
    // A recovery copy that stopped working (or moved) is told once, not at every change.
    void tellRecoveryProblem(const QString &problem);
    void step(int delta);
    // After the first frame: the firm's norm file is read, a damaged one told once.
    void takeNormsAtStart();
    void updateNormSetPanel();
    // The firm's works in the tree, as the norm book has them now.
    void showFirmWorks();
    void placeAfterTree(QWidget *page);

public:
    // The page of a firm's work, made the first time it is shown; made again after the work
    // changed.
    FirmWorkPage *firmWorkPage(const FirmWork &work);

private:
    CalculationLog m_log;
    NormBook *m_norms;
    HomePage *m_home = nullptr;
    std::array<QWidget *, kPageCount> m_pages {}; // by Page; null until built
    std::map<QString, FirmWorkPage *> m_firmPages; // by the work's id
    std::vector<QString> m_shownWorks; // the ids of the works in the tree, in its order
    QString m_currentTimeText;
    QString m_currentDateText;
    bool m_shown = false;
    bool m_historySaved = false; // a close has written data/history.txt
    bool m_closingFromOutside = false;
    bool m_sessionEnding = false; // the session manager asked for the data
    StatementModel *m_statement = nullptr;
    StatementWindow *m_statementWindow = nullptr;
    JobDocument *m_document = nullptr;
    QTimer *m_recoveryTimer = nullptr;
    QPointer<QThread> m_recoveryLook; // the look for copies to recover, while it runs
    void lookForRecovery();
};
