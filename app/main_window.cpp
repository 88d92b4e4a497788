// The main window: regions, tool bar, menu, clock, routing of the tree and the log saves.
#include "app/main_window.h"

#include "app/application.h"
#include "app/clock.h"
#include "app/home_page.h"
#include "app/log_view.h"
#include "app/recovery_dialog.h"
#include "app/section_page.h"
#include "base/atomic_file.h"
#include "base/error_report.h"
#include "calc/number_rules.h"
#include "dialogs/questions.h"
#include "files/job_document.h"
#include "files/job_file.h"
#include "files/norm_set_file.h"
#include "files/recovery.h"
#include "log/log_file.h"
#include "navigation/section_tree.h"
#include "norm_windows/norm_book.h"
#include "norm_windows/norms_window.h"
#include "pages/firm_work_page.h"
#include "pages/foundation_page.h"
#include "pages/masonry_page.h"
#include "pages/page_kit.h"
#include "pages/painting_page.h"
#include "pages/sowing_page.h"
#include "pages/underlayer_page.h"
#include "resources/pictures.h"
#include "statement_windows/statement_model.h"
#include "statement_windows/statement_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSessionManager>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTableView>
#include <QTextEdit>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUndoStack>

using namespace Qt::StringLiterals;

namespace {
constexpr int kClientWidth = 650;
constexpr int kClientHeight = 671;
constexpr int kToolBarHeight = 47;
constexpr int kStatusHeight = 19;
// The regions under the tool bar, in client pixels less the tool bar's height.
constexpr QRect kTreeRect(8, 56 - kToolBarHeight, 289, 529);
constexpr QRect kPageRect(304, 56 - kToolBarHeight, 337, 537);
constexpr QRect kLogRect(8, 600 - kToolBarHeight, 633, 49);
constexpr QSize kRegionsSize(kClientWidth, kClientHeight - kToolBarHeight - kStatusHeight);

// The pages of the page area, in the order of Page: designer name and how each is made.
struct PageKind {
    Page page;
    const char *designerName;
    QWidget *(*make)(TForm1 &window);
};
template <typename PageWidget> QWidget *makeCalculator(TForm1 &window)
{
    return new PageWidget(window.calculationLog());
}
constexpr std::array<PageKind, kPageCount> kPageKinds { {
    { Page::Home, "TabSheet3", [](TForm1 &) -> QWidget * { return new HomePage; } },
    { Page::Masonry, "TabSheet1",
        [](TForm1 &w) -> QWidget * {
            return new MasonryPage(w.calculationLog(),
                [&w] { return nodeChoice(w.TreeView1->selectedIndex(), kMasonryCalculator); });
        } },
    { Page::Foundation, "TabSheet2", makeCalculator<FoundationPage> },
    { Page::Sowing, "TabSheet4", makeCalculator<SowingPage> },
    { Page::Painting, "TabSheet5", makeCalculator<PaintingPage> },
    { Page::Section, "TabSheet6", [](TForm1 &) -> QWidget * { return new SectionPage; } },
    { Page::Underlayer, "TabSheet7", makeCalculator<UnderlayerPage> },
} };
static_assert(
    [] {
        for (std::size_t i = 0; i < kPageKinds.size(); ++i) {
            if (static_cast<std::size_t>(kPageKinds[i].page) != i)
                return false;
        }
        return true;
    }(),
    "one row per page, in the order of Page");
} // namespace

TForm1::TForm1(QWidget *parent)
    : QMainWindow(parent)
{
    setWindowTitle(u"Кладомер 2 "_s);
    // The window carries the program icon set on the application.
    buildActions();
    setCentralWidget(buildClientArea());

    // A panel's accessible name is the text it shows (a label's own name), so a screen reader
    // hears the greeting, the current node and the time; the caption is the description.
    StatusPanel0 = new QLabel;
    StatusPanel0->setFixedWidth(500);
    StatusPanel0->setAccessibleDescription(u"Текущий расчет"_s);
    StatusPanel1 = new QLabel;
    StatusPanel1->setAccessibleDescription(u"Текущее время"_s);
    statusBar()->addWidget(StatusPanel0);
    statusBar()->addWidget(StatusPanel1, 1);
    normSetPanel = new QLabel(u"Нормы: набор предприятия"_s);
    normSetPanel->setObjectName(u"normSetPanel"_s);
    normSetPanel->setAccessibleDescription(u"Набор норм"_s);
    normSetPanel->setVisible(false);
    statusBar()->addPermanentWidget(normSetPanel);
    m_norms = new NormBook(normSetPath(), this);
    connect(m_norms, &NormBook::worksChanged, this, guarded([this] { showFirmWorks(); }));
    connect(m_norms, &NormBook::currentChanged, this, &TForm1::updateNormSetPanel);
    statusBar()->setSizeGripEnabled(true);
    statusBar()->setObjectName(u"StatusBar1"_s);

    askToSaveStatement = [this] {
        return askYesNoCancel(this, Application::title(), u"Сохранить ведомость?"_s,
            u"Ведомость материалов изменена после последнего сохранения. "
            u"«Да» сохранит ее в файл ведомости."_s);
    };

    askToRecover = [](RecoveryDialog &dialog) { return dialog.exec(); };
    m_document = new JobDocument(this);
    connect(m_document, &JobDocument::recoveryProblemChanged, this, &TForm1::tellRecoveryProblem);
    m_recoveryTimer = new QTimer(this);
    m_recoveryTimer->setSingleShot(true);
    m_recoveryTimer->setInterval(kRecoveryDelay);
    connect(m_recoveryTimer, &QTimer::timeout, this, &TForm1::keepRecoveryCopy);

    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, guarded([this] { Timer1Timer(); }));
    Timer1->start();
    NAME_WIDGET(Timer1);

    connect(qGuiApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager &manager) {
        // A history that cannot be saved stops the logout where the session manager lets it.
        if (!commitData())
            manager.cancel();
    });

    const int chrome = menuBar()->sizeHint().height() + ToolBar1->sizeHint().height()
        + statusBar()->sizeHint().height();
    resize(kClientWidth, kRegionsSize.height() + chrome);
    if (const QScreen *s = screen())
        move(s->availableGeometry().center() - rect().center());
}

TForm1::~TForm1()
{
    if (m_recoveryLook)
        m_recoveryLook->wait(); // its copies are offered to nobody now
    // The statement and its window go with this window's children, later: what they say on
    // the way reaches nobody.
    if (m_statement) {
        disconnect(m_statement, nullptr, this, nullptr);
        disconnect(m_statement->undoStack(), nullptr, this, nullptr);
    }
    if (m_statementWindow)
        disconnect(m_statementWindow, nullptr, this, nullptr);
    // The window before its model: a cell still being edited commits into a live statement.
    delete m_statementWindow;
    disconnect(m_document, nullptr, this, nullptr);
    delete m_document; // waits for its writer, which uses the copy
}

RecoveryCopy &TForm1::recoveryCopy()
{
    return m_document->recoveryCopy();
}

QString TForm1::siteAddress()
{
    return u"https://kladomer2.ru"_s;
}

void TForm1::buildActions()
{
    const QIcon exitIcon = loadIcon(u"exit"_s);
    const QIcon homeIcon = loadIcon(u"home"_s);
    const QIcon backIcon = loadIcon(u"back"_s);
    const QIcon forwardIcon = loadIcon(u"forward"_s);
    const QIcon historyIcon = loadIcon(u"history"_s);

    ToolBar1 = addToolBar(u"ToolBar1"_s);
    ToolBar1->setObjectName(u"ToolBar1"_s);
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    ToolBar1->setContextMenuPolicy(Qt::PreventContextMenu);
    ToolBar1->setIconSize(QSize(24, 24));
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    auto *gap = new QWidget; // ToolButton2: an 8-pixel separator before the first button
    gap->setFixedWidth(8);
    ToolBar1->addWidget(gap);

    const auto addButton
        = [this](const QIcon &icon, const QString &caption, const char *name, auto routine) {
              QAction *action = ToolBar1->addAction(icon, caption);
              action->setObjectName(QLatin1String(name));
              action->setToolTip(QString());
              QWidget *button = ToolBar1->widgetForAction(action);
              button->setObjectName(QLatin1String(name));
              button->setMinimumSize(52, 45);
              button->setAccessibleName(caption);
              connect(action, &QAction::triggered, this,
                  guarded([this, routine] { (this->*routine)(); }));
              return action;
          };
    ToolButton16 = addButton(exitIcon, u"Выход"_s, "ToolButton16", &TForm1::ToolButton16Click);
    ToolButton1 = addButton(homeIcon, u"Главная"_s, "ToolButton1", &TForm1::ToolButton1Click);
    ToolButton8 = addButton(backIcon, u"Назад"_s, "ToolButton8", &TForm1::ToolButton8Click);
    ToolButton9 = addButton(forwardIcon, u"Вперед"_s, "ToolButton9", &TForm1::ToolButton9Click);
    ToolButton4 = addButton(historyIcon, u"История"_s, "ToolButton4", &TForm1::ToolButton4Click);
    ToolButton4->setToolTip(u"Сохранить историю расчетов"_s);
    // The statement of materials: its own pictures, after the history.
    const QIcon addIcon = loadIcon(u"add_to_statement"_s);
    const QIcon statementIcon = loadIcon(u"statement"_s);
    AddToStatementButton = addButton(
        addIcon, u"В ведомость"_s, "AddToStatementButton", &TForm1::AddToStatementClick);
    AddToStatementButton->setToolTip(u"Добавить результаты расчета в ведомость материалов"_s);
    AddToStatementButton->setEnabled(false);
    StatementButton
        = addButton(statementIcon, u"Ведомость"_s, "StatementButton", &TForm1::StatementClick);
    StatementButton->setToolTip(u"Открыть ведомость материалов"_s);
    // Tool bar buttons without a hint show none (Qt would show the caption).
    for (QAction *a : { ToolButton16, ToolButton1, ToolButton8, ToolButton9 })
        ToolBar1->widgetForAction(a)->setToolTip(QString());

    const auto addItem = [this](QMenu *menu, const QIcon &icon, const QString &text,
                             const char *name, auto routine) {
        QAction *item = menu->addAction(icon, text);
        item->setObjectName(QLatin1String(name));
        connect(item, &QAction::triggered, this, guarded([this, routine] { (this->*routine)(); }));
        return item;
    };
    // The menu titles carry access keys (Alt+Д, Alt+У, Alt+?) so the menus open without a mouse.
    QMenu *actions = menuBar()->addMenu(u"&Действия"_s);
    AddToStatementItem = addItem(actions, addIcon, u"Добавить в &ведомость"_s, "AddToStatementItem",
        &TForm1::AddToStatementClick);
    AddToStatementItem->setShortcut(QKeySequence(u"Ctrl+B"_s));
    AddToStatementItem->setEnabled(false);
    StatementItem = addItem(actions, statementIcon, u"Ведомость &материалов"_s, "StatementItem",
        &TForm1::StatementClick);
    OpenJobItem
        = addItem(actions, QIcon(), u"&Открыть ведомость…"_s, "OpenJobItem", &TForm1::openJobClick);
    NormsItem = addItem(actions, QIcon(), u"&Нормы расхода…"_s, "NormsItem", &TForm1::normsClick);
    actions->addSeparator();
    ExitItem = addItem(
        actions, exitIcon, u"Выход из программы"_s, "ExitItem", &TForm1::ToolButton16Click);
    // The navigation items do what the Forward and Back buttons do.
    QMenu *navigation = menuBar()->addMenu(u"&Управление"_s);
    ForwardItem
        = addItem(navigation, forwardIcon, u"&Вперед"_s, "ForwardItem", &TForm1::ToolButton9Click);
    BackItem = addItem(navigation, backIcon, u"&Назад"_s, "BackItem", &TForm1::ToolButton8Click);
    QMenu *help = menuBar()->addMenu(u"&?"_s);
    N4 = addItem(help, homeIcon, u"О программе"_s, "N4", &TForm1::N4Click);
}

QWidget *TForm1::buildClientArea()
{
    auto *regions = new QWidget;
    regions->setFixedSize(kRegionsSize);

    TreeView1 = new SectionTree(regions);
    TreeView1->setGeometry(kTreeRect);
    NAME_WIDGET(TreeView1);

    PageControl1 = new QStackedWidget(regions);
    PageControl1->setGeometry(kPageRect);
    NAME_WIDGET(PageControl1);
    m_home = page<HomePage>();

    Memo2 = new LogView(m_log.lines(), regions);
    Memo2->setGeometry(kLogRect);
    Memo2->setAccessibleName(u"История расчетов"_s);
    NAME_WIDGET(Memo2);
    m_log.setView([this](const QString &line) { Memo2->appendLine(line); });

    setTabOrder(TreeView1, PageControl1);
    connect(
        TreeView1, &SectionTree::selectedNodeChanged, this, guarded([this] { TreeView1Change(); }));
    connect(PageControl1, &QStackedWidget::currentChanged, this, &TForm1::updateAddToStatement);
    connect(TreeView1, &SectionTree::clicked, this, guarded([this] { TreeView1Click(); }));

    // A window smaller than the regions need scrolls.
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus); // the keyboard order starts at the tree
    scroll->setWidget(regions);
    scroll->setWidgetResizable(false);
    scroll->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return scroll;
}

QWidget *TForm1::page(Page which)
{
    QWidget *&slot = m_pages[static_cast<std::size_t>(which)];
    if (slot)
        return slot;
    const PageKind &kind = kPageKinds[static_cast<std::size_t>(which)];
    slot = kind.make(*this);
    slot->setObjectName(QLatin1String(kind.designerName));
    PageControl1->addWidget(slot);
    if (auto *calculator = qobject_cast<CalculatorPage *>(slot)) {
        connect(calculator, &CalculatorPage::shownCalculationChanged, this,
            &TForm1::updateAddToStatement);
        calculator->takeNormsFrom([this] { return m_norms->current(); });
    }
    placeAfterTree(slot);
    return slot;
}

void TForm1::placeAfterTree(QWidget *page)
{
    // The new page's widgets joined the end of the keyboard order; they belong right after the
    // tree, where Tab from the tree reaches the page shown.
    QList<QWidget *> order;
    for (QWidget *w = page->nextInFocusChain(); page->isAncestorOf(w); w = w->nextInFocusChain()) {
        if (w->focusPolicy() & Qt::TabFocus)
            order << w;
    }
    QWidget *previous = TreeView1;
    for (QWidget *w : order) {
        setTabOrder(previous, w);
        previous = w;
    }
}

void TForm1::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        runGuarded([this] { FormShow(); });
        // Jobs left by programs now gone are looked for once the window is on screen, and the
        // firm's norms are read then (a calculation before that reads them itself).
        QTimer::singleShot(kRecoveryLookDelay, this, [this] {
            takeNormsAtStart();
            lookForRecovery();
        });
    }
}

void TForm1::FormShow()
{
    PageControl1->setCurrentWidget(m_home);
    StatusPanel0->setText(u"Добро пожаловать в программу \"Кладомер\"!"_s);
}

void TForm1::Timer1Timer()
{
    const QDateTime now = Clock::now();
    const QLocale locale;
    m_currentTimeText = longTimeText(now.time(), locale);
    StatusPanel1->setText(u"Текущее время: "_s + m_currentTimeText);
    m_currentDateText = shortDateText(now.date(), locale);
}

void TForm1::ToolButton16Click()
{
    close();
}

void TForm1::closeEvent(QCloseEvent *event)
{
    if (m_sessionEnding && !m_closingFromOutside) {
        // The desktop session ends: as a stop from outside, no question; the recovery copy
        // keeps a changed job, then the history is saved.
        runGuarded([this] { writeRecoveryNow(); });
        if (!m_historySaved && !runGuarded([this] { FormClose(); })) {
            event->ignore();
            return;
        }
        m_closingFromOutside = true;
    }
    if (m_closingFromOutside) {
        // A stop from outside (a signal, the end of the session) saved what it could before it
        // closed: the recovery copy keeps a changed job, no user's file is written over.
        event->accept();
        if (m_statementWindow)
            m_statementWindow->close();
        return;
    }
    // The norms' and the price list's changes are asked about first, then the job's.
    if (!closeNormsWindow(*m_norms, false)) {
        event->ignore();
        return;
    }
    if (m_statementWindow && !m_statementWindow->closePriceList(false)) {
        event->ignore();
        return;
    }
    // A changed job is not lost: «Да» saves it to its file (asking where for a new one), «Нет»
    // drops the changes, «Отмена» keeps the window open.
    if (m_statement && m_statement->hasUnsavedChanges()) {
        const int answer = askToSaveStatement();
        if (m_closingFromOutside) { // stopped from outside while the question was open
            event->ignore();
            return;
        }
        if (answer == QMessageBox::Cancel
            || (answer == QMessageBox::Yes && !statementWindow()->saveJob())) {
            event->ignore();
            return;
        }
        if (answer == QMessageBox::No)
            dropRecoveryCopy();
    }
    if (runGuarded([this] { FormClose(); })) {
        event->accept();
        if (m_statementWindow)
            m_statementWindow->close();
    } else {
        event->ignore();
    }
}

void TForm1::closeFromOutside()
{
    if (m_closingFromOutside)
        return;
    m_closingFromOutside = true;
    // Everything that can be saved is saved before any question or box: the recovery copy of a
    // changed job and the history, each tried whatever became of the other.
    QString recoveryError;
    try {
        writeRecoveryNow();
    } catch (const std::exception &) {
        recoveryError = u"Не удалось сохранить копию ведомости для восстановления"_s;
    }
    const bool historySaved = m_historySaved || runGuarded([this] { FormClose(); });
    // The price list's and the norms' unsaved changes go beside them, to be offered when they
    // are opened again.
    if (m_statementWindow)
        m_statementWindow->closePriceList(true);
    closeNormsWindow(*m_norms, true);
    // A question or dialog still open is cancelled; its loop ends and the close goes on after.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *dialog = qobject_cast<QDialog *>(w); dialog && dialog->isVisible())
            dialog->reject();
    }
    if (!recoveryError.isEmpty())
        reportError(recoveryError);
    if (!historySaved) {
        // As a close does: a history that could not be saved keeps the window open.
        m_closingFromOutside = false;
        return;
    }
    QTimer::singleShot(0, this, [this] { close(); });
}

StatementModel *TForm1::statement()
{
    if (!m_statement) {
        m_statement = new StatementModel(this);
        connect(m_statement, &StatementModel::statementChanged, this, &TForm1::scheduleRecovery);
        connect(m_statement, &StatementModel::orderChanged, this, &TForm1::scheduleRecovery);
        connect(
            m_statement->undoStack(), &QUndoStack::cleanChanged, this, &TForm1::scheduleRecovery);
    }
    return m_statement;
}

StatementWindow *TForm1::statementWindow()
{
    if (!m_statementWindow) {
        m_statementWindow = new StatementWindow(
            statement(), [this] { return statementDate(); }, this, m_document);
        m_statementWindow->setNormBook(m_norms);
        connect(m_statementWindow, &StatementWindow::inputsChanged, this,
            [this](const QString &work) { m_log.append(u"Изменено в ведомости: "_s + work); });
        connect(m_statementWindow, &StatementWindow::jobSaved, this, &TForm1::dropRecoveryCopy);
    }
    return m_statementWindow;
}

QString TForm1::statementDate() const
{
    return m_currentDateText.isEmpty() ? shortDateText(Clock::now().date(), QLocale())
                                       : m_currentDateText;
}

void TForm1::updateAddToStatement()
{
    const auto *calculator = qobject_cast<const CalculatorPage *>(PageControl1->currentWidget());
    const bool enabled = calculator && calculator->shownCalculation();
    AddToStatementButton->setEnabled(enabled);
    AddToStatementItem->setEnabled(enabled);
}

void TForm1::AddToStatementClick()
{
    const auto *calculator = qobject_cast<const CalculatorPage *>(PageControl1->currentWidget());
    const Calculation *calculation = calculator ? calculator->shownCalculation() : nullptr;
    if (!calculation)
        return;
    statement()->addPosition(*calculation);
    m_log.append(u"Добавлено в ведомость: "_s + calculation->work);
}

void TForm1::normsClick()
{
    showNormsWindow(*m_norms, this);
}

void TForm1::takeNormsAtStart()
{
    if (const QString problem = m_norms->takeLoadProblem(); !problem.isEmpty())
        reportError(problem);
    updateNormSetPanel();
    showFirmWorks();
}

void TForm1::showFirmWorks()
{
    const int selected = TreeView1->selectedIndex();
    const int work = TreeView1->firmWorkOf(selected);
    const QString selectedId = work >= 0 && std::size_t(work) < m_shownWorks.size()
        ? m_shownWorks[std::size_t(work)]
        : QString();
    const bool firmNodeSelected = selected >= kNodeCount;
    const std::vector<FirmWork> &works = m_norms->works();
    TreeView1->setFirmWorks(works);
    m_shownWorks.clear();
    for (const FirmWork &w : works)
        m_shownWorks.push_back(w.id);
    // Pages of works changed or gone go; a page is made again from today's definition.
    for (auto it = m_firmPages.begin(); it != m_firmPages.end();) {
        const auto now = std::find_if(
            works.begin(), works.end(), [&](const FirmWork &w) { return w.id == it->first; });
        if (now == works.end() || *now != it->second->work()) {
            if (PageControl1->currentWidget() == it->second)
                PageControl1->setCurrentWidget(m_home);
            it->second->deleteLater();
            it = m_firmPages.erase(it);
        } else {
            ++it;
        }
    }
    if (!firmNodeSelected)
        return;
    // The work selected stays selected when it is still there; else the home page.
    for (int i = kNodeCount; i < TreeView1->nodeCount(); ++i)
        if (const int w = TreeView1->firmWorkOf(i);
            w >= 0 && !selectedId.isEmpty() && works[std::size_t(w)].id == selectedId) {
            TreeView1->selectIndex(i);
            return;
        }
    TreeView1->selectIndex(kHomeNode);
}

FirmWorkPage *TForm1::firmWorkPage(const FirmWork &work)
{
    FirmWorkPage *&slot = m_firmPages[work.id];
    if (slot)
        return slot;
    slot = new FirmWorkPage(work, m_log);
    slot->setObjectName(u"firmWorkPage"_s);
    PageControl1->addWidget(slot);
    connect(slot, &CalculatorPage::shownCalculationChanged, this, &TForm1::updateAddToStatement);
    placeAfterTree(slot);
    return slot;
}

void TForm1::updateNormSetPanel()
{
    normSetPanel->setVisible(m_norms->chosen() == NormSet::Firm);
}

void TForm1::openJobClick()
{
    StatementClick();
    statementWindow()->openJob();
}

void TForm1::openJobAtStart(const QString &path)
{
    QTimer::singleShot(0, this, guarded([this, path] {
        StatementClick();
        statementWindow()->openJobFile(path);
    }));
}

void TForm1::StatementClick()
{
    StatementWindow *window = statementWindow();
    window->show();
    window->raise();
    window->activateWindow();
    window->positionsView->setFocus(Qt::OtherFocusReason);
}

QString TForm1::closingLine() const
{
    return u"Текущая история расчетов сохранена. Дата "_s + m_currentDateText
        + u" время сохранения: "_s + m_currentTimeText;
}

void TForm1::FormClose()
{
    m_log.append(closingLine());
    writeLogFile(closingLogPath(), logFileBytes(m_log.text()));
    m_historySaved = true;
}

bool TForm1::commitData()
{
    // The desktop session asks for the data: a changed job goes to its recovery copy (never over
    // a user's file), and the history is saved as it stands, without a closing line (a
    // checkpoint may go on; the end of the session closes the window, which appends the closing
    // line and saves again). Each is tried whatever became of the other.
    const bool jobKept = runGuarded([this] { writeRecoveryNow(); });
    const bool historySaved
        = runGuarded([this] { writeLogFile(closingLogPath(), logFileBytes(m_log.text())); });
    if (m_statementWindow)
        m_statementWindow->closePriceList(true);
    closeNormsWindow(*m_norms, true);
    m_sessionEnding = true; // the close that follows asks nothing
    return jobKept && historySaved;
}

void TForm1::saveHistoryAtExit() noexcept
{
    // The program is ending without a close (its display is gone): a changed job goes to its
    // recovery copy, the history to its file with the closing line, and nothing on screen is
    // touched.
    if (m_historySaved)
        return;
    try {
        writeRecoveryNow();
    } catch (...) {
        // The history below is still worth saving.
    }
    try {
        writeLogFile(
            closingLogPath(), logFileBytes(m_log.text() + closingLine() + QStringLiteral("\r\n")));
        m_historySaved = true;
    } catch (...) {
        // Nobody is left to tell.
    }
}

void TForm1::lookForRecovery()
{
    // The copies are looked for and read by a thread of their own: however large they are, the
    // window answers meanwhile, and the offer comes when they have been read.
    QThread *look = QThread::create([this] {
        auto copies = std::make_shared<std::vector<OrphanedCopy>>(orphanedCopies());
        QMetaObject::invokeMethod(this,
            guarded([this, copies] { offerCopies(std::move(*copies)); }), Qt::QueuedConnection);
    });
    connect(look, &QThread::finished, look, &QObject::deleteLater);
    m_recoveryLook = look;
    look->start();
}

void TForm1::offerRecovery()
{
    offerCopies(orphanedCopies());
}

void TForm1::offerCopies(std::vector<OrphanedCopy> copies)
{
    if (copies.empty())
        return;
    RecoveryDialog dialog(std::move(copies), this);
    if (askToRecover(dialog) == QDialog::Accepted && dialog.chosen() >= 0)
        restoreJob(dialog.copies()[std::size_t(dialog.chosen())]);
}

void TForm1::restoreJob(const OrphanedCopy &copy)
{
    Statement statement;
    QString jobPath;
    const std::vector<FirmWork> works = m_norms->works();
    const CurrentFigures current(m_norms->current(), &works);
    try {
        runWithProgress(this, u"Восстанавливается ведомость «%1»…"_s.arg(recoveryJobName(copy)),
            [&](const ReadProgress &progress) {
                OpenedJob job = openJobFile(copy.path, nullptr, progress, current);
                jobPath = job.recoveryOf;
                statement = job.takeStatement();
            });
    } catch (const FileReadCancelled &) {
        return; // the copy stays, offered again at the next start
    }
    // Restored, not saved: its file is untouched until a save.
    statementWindow()->showJob(std::move(statement), jobPath, true);
    removeOrphanedCopy(copy);
    keepRecoveryCopy();
    m_log.append(u"Ведомость восстановлена: "_s + recoveryJobName(copy));
    StatementClick();
}

void TForm1::scheduleRecovery()
{
    m_recoveryTimer->start();
}

void TForm1::keepRecoveryCopy()
{
    if (!m_statement || !m_statement->hasUnsavedChanges()) {
        dropRecoveryCopy();
        return;
    }
    m_document->keepRecovery(m_statement->statement());
}

void TForm1::dropRecoveryCopy()
{
    m_recoveryTimer->stop();
    m_document->dropRecovery();
}

void TForm1::writeRecoveryNow()
{
    if (!m_statement || !m_statement->hasUnsavedChanges()) {
        if (m_statement)
            dropRecoveryCopy();
        return;
    }
    m_recoveryTimer->stop();
    m_document->writeRecoveryNow(m_statement->statement());
}

void TForm1::tellRecoveryProblem(const QString &problem)
{
    // A stop from outside tells its own failure, after the history is saved.
    if (problem.isEmpty() || m_closingFromOutside || m_sessionEnding)
        return;
    reportError(problem
        + u"; попытки продолжаются при каждом изменении. Сохраните ведомость, "
          u"чтобы не потерять ее"_s);
}

void TForm1::ToolButton4Click()
{
    // One save uses one date throughout: the clock only ticks between events.
    const QString date = m_currentDateText;
    m_log.append(u"Сохранение по запросу.История расчетов сохранена. Дата "_s + date
        + u" время сохранения: "_s + m_currentTimeText);
    writeLogFile(datedLogPath(date), logFileBytes(m_log.text()));
    m_log.append(u"Файл создан и сохранен в папке "_s + datedLogPath(date));
    m_log.append(u"Узнаете об обновлении на сайте "_s + siteAddress());
}

void TForm1::routeSelected(RouteCause cause)
{
    const int index = TreeView1->selectedIndex();
    if (index < 0)
        return;
    if (index >= kNodeCount) {
        // A firm's work opens its page; a branch of the firm's works is a section.
        const QString text = TreeView1->node(index)->text(0);
        StatusPanel0->setText(u"Текущий расчет: "_s + text);
        const int work = TreeView1->firmWorkOf(index);
        if (work >= 0) {
            PageControl1->setCurrentWidget(firmWorkPage(m_norms->works().at(std::size_t(work))));
        } else {
            showPage(Page::Section);
            setSectionName(text);
        }
        if (cause == RouteCause::Click)
            m_log.append(selectionLine(text));
        return;
    }
    StatusPanel0->setText(u"Текущий расчет: "_s + nodeText(index));
    routeNode(index, cause, decimalSeparator(), *this);
    if (cause == RouteCause::Click)
        m_log.append(selectionLine(index));
}

void TForm1::TreeView1Change()
{
    routeSelected(RouteCause::SelectionChange);
}

void TForm1::TreeView1Click()
{
    routeSelected(RouteCause::Click);
}

void TForm1::step(int delta)
{
    const int index = TreeView1->selectedIndex();
    if (index < 0)
        return;
    const int target = stepTarget(index, delta, TreeView1->nodeCount());
    if (target != index)
        TreeView1->selectIndex(target); // runs TreeView1Change before going on
    TreeView1->setFocus(Qt::OtherFocusReason);
    m_log.append(moveLine(TreeView1->node(TreeView1->selectedIndex())->text(0)));
}

void TForm1::ToolButton8Click()
{
    step(-1);
}

void TForm1::ToolButton9Click()
{
    step(+1);
}

void TForm1::ToolButton1Click()
{
    showPage(Page::Home);
}

void TForm1::N4Click()
{
    showPage(Page::Home);
    setAboutNoteVisible(true);
}

void TForm1::showPage(Page page)
{
    PageControl1->setCurrentWidget(this->page(page));
}

void TForm1::setSectionName(const QString &name)
{
    page<SectionPage>()->Label76->setText(name);
}

void TForm1::setThickness(const QString &text)
{
    page<MasonryPage>()->Edit3->setText(text);
}

void TForm1::setAboutNoteVisible(bool visible)
{
    m_home->Memo1->setVisible(visible);
}
