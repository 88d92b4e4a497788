// The statement window: views over the statement's models, the undo actions and the exports.
#include "statement_windows/statement_window.h"

#include "base/atomic_file.h"
#include "base/error_report.h"
#include "base/in_out_error.h"
#include "base/system_error_text.h"
#include "calc/calculator.h"
#include "calc/number_rules.h"
#include "dialogs/questions.h"
#include "export/export_module.h"
#include "files/price_list_file.h"
#include "files/statement_print.h"
#include "files/statement_sheet.h"
#include "log/log_file.h"
#include "norm_windows/norm_book.h"
#include "norm_windows/norms_window.h"
#include "statement_windows/consumption_report_window.h"
#include "statement_windows/norm_change_dialog.h"
#include "statement_windows/position_dialog.h"
#include "statement_windows/price_dialogs.h"
#include "statement_windows/section_actions.h"
#include "statement_windows/statement_model.h"

#include <QAction>
#include <QActionGroup>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QSettings>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QThread>
#include <QTimer>
#include <QUndoStack>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// Builds the statement window: an editable positions table over StatementModel and a totals table
// over TotalsModel, with menus, buttons, undo and redo, exports to Excel, CSV and PDF, printing,
// and opening and saving job files through a JobDocument that holds a lock and checks the file
// before writing. A user action goes through an action's guarded slot to a member that changes the
// model. The model's signals then refresh the buttons, the title, the norm check and the cost
// line. Every question put to the user is a std::function member set in the constructor.
// SectionActions must exist before buildMenus runs, and buildMenus must run before the buttons are
// tied to its actions.
QByteArray statementBytes(
    const StatementModel &model, StatementWindow::Format format, const QString &date)
{
    // Exports the model's current statement as it stands, with no copy kept of it.
    return statementBytes(model.statement(), format, date);
}

// Chooses the exporter by format. The Excel exporter reports a failure through an out string,
// which is turned into an AppError so callers see one kind of failure. CSV and PDF return their
// bytes directly.
QByteArray statementBytes(
    const Statement &statement, StatementWindow::Format format, const QString &date)
{
    switch (format) {
    case StatementWindow::Format::Excel: {
        QString error;
        const QByteArray bytes = statementExports().xlsx(statement, date, &error);
        // A non-empty error text throws and drops any bytes that came back with it.
        if (!error.isEmpty())
            throw AppError(error);
        return bytes;
    }
    case StatementWindow::Format::Csv:
        return statementCsv(statement, date);
    case StatementWindow::Format::Pdf:
        return statementPdf(statement, date);
    }
    // Reached only for a value outside the three enumerators, such as a cast integer; the result
    // is an empty byte array.
    return {};
}

namespace {
// Gives both tables the same look: whole-row selection, no row numbers, and a fixed row height of
// the font height plus 6 pixels, so a 16-pixel font gives 22-pixel rows without each row being
// measured.
QTableView *makeTable(const QString &name)
{
    auto *view = new QTableView;
    view->setAccessibleName(name);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setAlternatingRowColors(true);
    view->setWordWrap(false);
    view->verticalHeader()->setVisible(false);
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 6);
    view->horizontalHeader()->setHighlightSections(false);
    // AnyKeyPressed lets typing on a cell start an editor that replaces its text, as in a
    // spreadsheet.
    view->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
        | QAbstractItemView::AnyKeyPressed);
    view->setTabKeyNavigation(false); // Tab leaves the table for the next control
    return view;
}

// Names and counts are edited as plain text: the name's editor takes a pasted text whole, so an
// over-long one is refused with a word rather than silently cut, and the count's editor passes
// whatever was typed to the model, which takes it or says why not.
class PositionDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Every cell gets a frameless QLineEdit. The name column allows four times kMaxNameLength
    // characters and any other column allows 64. The editor takes its accessible name from the
    // column header, so a screen reader announces which field is being edited.
    QWidget *createEditor(
        QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        auto *editor = new QLineEdit(parent);
        editor->setFrame(false);
        editor->setMaxLength(index.column() == StatementModel::Name ? kMaxNameLength * 4 : 64);
        editor->setAccessibleName(
            index.model()->headerData(index.column(), Qt::Horizontal).toString());
        return editor;
    }
};

} // namespace

namespace {

// A warning that asks: its choices, then «Отмена» (also Escape, and a box closed); the answer of
// the button pressed.
struct Choice {
    // Button label, with an '&' before its mnemonic letter.
    QString text;
    // Where QMessageBox places the button among the others.
    QMessageBox::ButtonRole role;
    // Returned when this button is the one clicked.
    StatementWindow::Answer answer;
};
// Adds the choices in order, makes choices[defaultChoice] the default (at() throws
// std::out_of_range past the end), then matches the clicked button back to its choice by index.
// With choices {Overwrite, SaveAs} and default 1, Enter picks SaveAs and Escape gives Cancel.
StatementWindow::Answer askWarning(QWidget *parent, const QString &title, const QString &text,
    const QString &details, const std::vector<Choice> &choices, std::size_t defaultChoice)
{
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::NoButton, parent);
    box.setInformativeText(details);
    std::vector<QAbstractButton *> buttons;
    for (const Choice &c : choices)
        buttons.push_back(box.addButton(c.text, c.role));
    // addButton with a text creates a QPushButton, so the downcast from the stored QAbstractButton
    // pointer holds.
    box.setDefaultButton(static_cast<QPushButton *>(buttons.at(defaultChoice)));
    box.setEscapeButton(box.addButton(u"Отмена"_s, QMessageBox::RejectRole));
    box.exec();
    for (std::size_t i = 0; i < buttons.size(); ++i)
        if (box.clickedButton() == buttons[i])
            return choices[i].answer;
    return StatementWindow::Answer::Cancel;
}

// Opens a per-user INI store each time it is called; recentJobs and rememberJob both go through
// it, so they read and write the same file.
QSettings recentSettings()
{
    return QSettings(QSettings::IniFormat, QSettings::UserScope, u"kladomer"_s, u"kladomer"_s);
}

// The accessible name drops the '&' mnemonic marks, so "&Excel…" is read as "Excel…".
QPushButton *makeButton(const QString &text, const QString &name)
{
    auto *button = new QPushButton(text);
    button->setObjectName(name);
    button->setAccessibleName(QString(text).remove(u'&'));
    return button;
}
} // namespace

// A null document gives the window its own JobDocument, parented to it. m_date is kept as a
// callable, so each export and print reads the date at the moment it runs.
StatementWindow::StatementWindow(
    StatementModel *model, std::function<QString()> date, QWidget *parent, JobDocument *document)
    : QWidget(parent, Qt::Window)
    , m_model(model)
    , m_totals(new TotalsModel(model, this))
    , m_date(std::move(date))
    , m_document(document ? document : new JobDocument(this))
{
    setObjectName(u"StatementWindow"_s);
    resize(1100, 620);

    positionsView = makeTable(u"Позиции ведомости"_s);
    positionsView->setObjectName(u"PositionsView"_s);
    positionsView->setModel(model);
    // Extended selection lets several positions be deleted at once; the context menu is built by
    // hand below.
    positionsView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    positionsView->horizontalHeader()->setStretchLastSection(false);
    positionsView->setContextMenuPolicy(Qt::CustomContextMenu);
    positionsView->setItemDelegate(new PositionDelegate(positionsView));
    // A refused edit is told once the editor has closed, not from inside its commit.
    connect(model, &StatementModel::editRefused, this, [this](const QString &message) {
        // singleShot with 0 delays the message until control is back in the event loop, after the
        // delegate's commit has returned and the editor has closed.
        QTimer::singleShot(0, this, [message] { reportError(message); });
    });

    totalsView = makeTable(u"Итого по материалам"_s);
    totalsView->setObjectName(u"TotalsView"_s);
    totalsView->setModel(m_totals);
    totalsView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    totalsView->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);

    m_empty = new QLabel(u"Ведомость пуста. Выполните расчет и нажмите «В ведомость»."_s);
    m_empty->setObjectName(u"EmptyNote"_s);

    editAction = new QAction(u"&Изменить исходные данные…"_s, this);
    editAction->setObjectName(u"EditInputsAction"_s);
    connect(editAction, &QAction::triggered, this, guarded([this] { editInputs(); }));
    // Enter on a position, or a double-click on a cell not edited in place.
    connect(positionsView, &QAbstractItemView::activated, this, guarded([this] { editInputs(); }));

    duplicateAction = new QAction(u"&Копировать позицию"_s, this);
    duplicateAction->setObjectName(u"DuplicateAction"_s);
    duplicateAction->setShortcut(QKeySequence(u"Ctrl+D"_s));
    // The action sits on positionsView with WidgetWithChildrenShortcut, so Ctrl+D and Delete act
    // only while focus is in the positions table.
    duplicateAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    positionsView->addAction(duplicateAction);
    connect(duplicateAction, &QAction::triggered, this, guarded([this] { duplicateCurrent(); }));

    deleteAction = new QAction(u"&Удалить позицию"_s, this);
    deleteAction->setObjectName(u"DeleteAction"_s);
    deleteAction->setShortcut(QKeySequence::Delete);
    deleteAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    positionsView->addAction(deleteAction);
    connect(deleteAction, &QAction::triggered, this, guarded([this] { deleteSelected(); }));

    // QUndoStack's actions follow canUndo and canRedo and show the text of the next command. Their
    // WindowShortcut context works anywhere in this window.
    undoAction = model->undoStack()->createUndoAction(this, u"&Отменить"_s);
    undoAction->setObjectName(u"UndoAction"_s);
    undoAction->setShortcut(QKeySequence::Undo);
    undoAction->setShortcutContext(Qt::WindowShortcut);
    redoAction = model->undoStack()->createRedoAction(this, u"&Повторить"_s);
    redoAction->setObjectName(u"RedoAction"_s);
    // The platform's redo keys, and both common ones whichever it has.
    QList<QKeySequence> redoKeys = QKeySequence::keyBindings(QKeySequence::Redo);
    // On a platform whose Redo binding is only Ctrl+Shift+Z, Ctrl+Y is appended; a key that is
    // already present is not added twice.
    for (const QKeySequence &k : { QKeySequence(u"Ctrl+Y"_s), QKeySequence(u"Ctrl+Shift+Z"_s) }) {
        if (!redoKeys.contains(k))
            redoKeys << k;
    }
    redoAction->setShortcuts(redoKeys);
    redoAction->setShortcutContext(Qt::WindowShortcut);
    // The actions are added to the window itself, because a window shortcut fires only for an
    // action added to a widget in that window.
    addAction(undoAction);
    addAction(redoAction);

    // The menu is rebuilt at each request. Section commands appear only when the statement has
    // sections. The click point is in viewport coordinates and is mapped to the screen before
    // exec.
    connect(positionsView, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        QMenu menu(this);
        menu.addAction(editAction);
        menu.addAction(duplicateAction);
        menu.addAction(deleteAction);
        menu.addSeparator();
        if (m_model->statement().hasSections()) {
            menu.addAction(sections->moveToAction);
            menu.addAction(sections->cutAction);
            menu.addAction(sections->pasteAction);
            menu.addSeparator();
            menu.addAction(sections->renameAction);
            menu.addAction(sections->removeAction);
            menu.addSeparator();
        }
        menu.addAction(undoAction);
        menu.addAction(redoAction);
        menu.exec(positionsView->viewport()->mapToGlobal(at));
    });

    // Each button's click is forwarded to the matching action further down, so enabling and
    // shortcuts stay with the actions.
    excelButton = makeButton(u"&Excel…"_s, u"ExcelButton"_s);
    csvButton = makeButton(u"&CSV…"_s, u"CsvButton"_s);
    pdfButton = makeButton(u"P&DF…"_s, u"PdfButton"_s);
    printButton = makeButton(u"&Печать…"_s, u"PrintButton"_s);
    editButton = makeButton(u"Из&менить…"_s, u"EditButton"_s);
    deleteButton = makeButton(u"&Удалить"_s, u"DeleteButton"_s);
    excelButton->setToolTip(u"Сохранить ведомость в книгу Excel (.xlsx)"_s);
    csvButton->setToolTip(u"Сохранить ведомость в файл CSV для электронных таблиц"_s);
    pdfButton->setToolTip(u"Сохранить ведомость в файл PDF"_s);
    printButton->setToolTip(u"Просмотреть и напечатать ведомость"_s);
    editButton->setToolTip(u"Изменить исходные данные позиции (Enter)"_s);
    deleteButton->setToolTip(u"Удалить выбранные позиции (Del)"_s);

    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : { excelButton, csvButton, pdfButton, printButton })
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(editButton);
    buttons->addWidget(deleteButton);

    auto *totalsHead = new QHBoxLayout;
    // SectionActions puts its own widgets into totalsHead. It must exist before buildMenus, which
    // adds to sections->menu, and before the layout uses sections->cutNote.
    sections = new SectionActions(model, m_totals, positionsView, this, totalsHead);

    auto *positionsLabel = new QLabel(u"По&зиции:"_s);
    positionsLabel->setBuddy(positionsView);
    auto *totalsLabel = new QLabel(u"&Итого по материалам:"_s);
    totalsLabel->setBuddy(totalsView);

    // buildMenus creates excelAction, csvAction, pdfAction and printAction, which the table below
    // reads, so it has to run first.
    buildMenus();
    // A button does what its action does.
    const std::pair<QPushButton *, QAction *> buttonActions[] = { { excelButton, excelAction },
        { csvButton, csvAction }, { pdfButton, pdfAction }, { printButton, printAction },
        { editButton, editAction }, { deleteButton, deleteAction } };
    // QAction::trigger does nothing on a disabled action, and updateButtons enables each button
    // together with its action.
    for (const auto &[button, action] : buttonActions)
        connect(button, &QPushButton::clicked, action, &QAction::trigger);
    // The result is a QMessageBox standard button, which maybeSaveChanges compares with Yes and
    // No.
    askToSaveChanges = [this] {
        return askYesNoCancel(this, u"Ведомость материалов"_s,
            u"Сохранить изменения в ведомости?"_s,
            u"Ведомость изменена после последнего сохранения."_s);
    };
    // Gives true only when the open-copy button was pressed; Cancel or closing the box gives
    // false.
    askToOpenCopy = [this](const QString &fileName, const QString &owner) {
        QMessageBox box(QMessageBox::Warning, u"Ведомость материалов"_s,
            u"Ведомость «%1» уже открыта: %2."_s.arg(fileName, owner), {}, this);
        box.setInformativeText(u"Можно открыть ее копию как новую ведомость; файл останется "
                               u"за тем, кто его открыл."_s);
        QPushButton *copy = box.addButton(u"Открыть &копию"_s, QMessageBox::AcceptRole);
        box.addButton(u"Отмена"_s, QMessageBox::RejectRole);
        box.exec();
        return box.clickedButton() == copy;
    };
    // Gives true only for the recompute button; keeping the file's numbers, or closing the box,
    // gives false.
    askToRecompute = [this](int changed) {
        QMessageBox box(QMessageBox::Information, u"Ведомость материалов"_s,
            u"Расчет по нынешним нормам дает другие числа в позициях: %1."_s.arg(changed), {},
            this);
        box.setInformativeText(u"Показаны числа из файла, эти позиции отмечены «*». "
                               u"«Пересчитать» примет новые числа (это можно отменить)."_s);
        QPushButton *take = box.addButton(u"&Пересчитать"_s, QMessageBox::AcceptRole);
        box.addButton(u"&Оставить как в файле"_s, QMessageBox::RejectRole);
        box.exec();
        return box.clickedButton() == take;
    };

    // Each ask member is a plain std::function, so the dialogs that put the questions can be
    // replaced without changing the code that asks.
    askToTakeCurrentNorms
        = [](NormChangeDialog &dialog) { return dialog.exec() == QDialog::Accepted; };
    askToUpdatePrices = [](PriceUpdateDialog &dialog) -> std::optional<JobOrder> {
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.updated();
    };
    // Asks again until a rate is accepted or the dialog is cancelled. The refused text is shown
    // again for correction, and the error quotes at most its first 40 characters, so a long paste
    // cannot flood the message.
    askForVat = [this](int current) -> std::optional<int> {
        for (QString text = percentText(current, decimalSeparator());;) {
            bool ok = false;
            text = QInputDialog::getText(this, u"Ставка НДС"_s,
                u"Ставка НДС, % (общая ставка с 1 января 2026 года — 22 %):"_s, QLineEdit::Normal,
                text, &ok);
            if (!ok)
                return std::nullopt;
            if (const std::optional<int> rate = percentFromText(text, kMaxVatBasisPoints))
                return rate;
            reportError(u"Ставка НДС «%1» не принята: нужно число процентов от 0 до 100, не "
                        u"более двух знаков после запятой."_s.arg(text.left(40)));
        }
    };
    // The price list path is fixed once, here; updatePrices, openPriceList and the dialog all use
    // this one file.
    priceListFile = priceListPath();
    // The answer is a QMessageBox standard button, which openPriceList compares with Yes and
    // Cancel. The time is shown in the user's locale, short format.
    askToRestorePrices = [this](const QDateTime &when) {
        return askYesNoCancel(this, u"Прайс-лист"_s,
            u"Восстановить изменения прайс-листа, не сохраненные %1?"_s.arg(
                QLocale().toString(when, QLocale::ShortFormat)),
            u"Программа была остановлена, когда прайс-лист был открыт с изменениями. «Да» — "
            u"открыть его с ними, «Нет» — отбросить их."_s);
    };

    costLabel = new QLabel;
    costLabel->setObjectName(u"CostLabel"_s);
    // Selectable so the sums can be copied.
    costLabel->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    costNote = new QLabel(costDisclaimer());
    costNote->setObjectName(u"CostNote"_s);
    costNote->setWordWrap(true);
    // refreshed drives two slots: updateCost here and the column fitting below.
    connect(m_totals, &TotalsModel::refreshed, this, &StatementWindow::updateCost);
    // The totals' columns fit their texts once the event loop is back: once for many changes.
    connect(m_totals, &TotalsModel::refreshed, this, [this] {
        // Many refreshed signals in one pass schedule a single fitting. The flag is cleared when
        // the timer fires, so a later change schedules again. Column 0 stretches (set above), so
        // fitting starts at column 1.
        if (m_totalsFitPending)
            return;
        m_totalsFitPending = true;
        QTimer::singleShot(0, this, [this] {
            m_totalsFitPending = false;
            for (int c = 1; c < m_totals->columnCount(); ++c)
                totalsView->resizeColumnToContents(c);
        });
    });
    // Refused totals edits are deferred the same way as refused position edits.
    connect(m_totals, &TotalsModel::editRefused, this, [this](const QString &message) {
        QTimer::singleShot(0, this, [message] { reportError(message); });
    });
    totalsView->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
        | QAbstractItemView::AnyKeyPressed);
    // The totals table uses the same delegate, so its editors follow the same length rules by
    // column index.
    totalsView->setItemDelegate(new PositionDelegate(totalsView));

    // The positions and totals tables get stretch factors 3 and 2, so they share spare height
    // three fifths to two fifths.
    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(menuBar);
    layout->addLayout(buttons);
    layout->addWidget(positionsLabel);
    layout->addWidget(m_empty);
    layout->addWidget(positionsView, 3);
    layout->addWidget(sections->cutNote);
    // Index 0 puts the label before whatever SectionActions has placed in totalsHead.
    totalsHead->insertWidget(0, totalsLabel);
    layout->addLayout(totalsHead);
    layout->addWidget(totalsView, 2);
    layout->addWidget(costLabel);
    layout->addWidget(costNote);
    jobStatusLabel = new QLabel;
    jobStatusLabel->setObjectName(u"JobStatusLabel"_s);
    jobStatusLabel->setWordWrap(true);
    jobStatusLabel->setTextInteractionFlags(
        Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // The status label stays hidden until updateJobStatus has text for it.
    jobStatusLabel->setStyleSheet(u"QLabel { color: #a00000; }"_s);
    jobStatusLabel->hide();
    layout->addWidget(jobStatusLabel);
    connect(
        m_document, &JobDocument::recoveryProblemChanged, this, &StatementWindow::updateJobStatus);
    // Sets the initial check state of orderAction and whether the cost widgets are visible.
    updateCost();

    const Choice saveAs { u"&Сохранить как…"_s, QMessageBox::AcceptRole, Answer::SaveAs };
    // The default is index 1, Save As, so Enter never overwrites the other program's changes;
    // Overwrite has the destructive role.
    askAboutChangedFile = [this, saveAs](const QString &fileName, const QString &what) {
        return askWarning(this, u"Файл изменен другой программой"_s,
            u"Файл изменен другой программой"_s,
            u"%1\n\n«Перезаписать» заменит файл «%2» этой ведомостью, и изменения другой "
            u"программы пропадут; «Сохранить как…» сохранит ее в другой файл."_s.arg(
                what, fileName),
            { { u"&Перезаписать"_s, QMessageBox::DestructiveRole, Answer::Overwrite }, saveAs }, 1);
    };
    // The only choice besides Cancel is Save As, as the folder cannot be written.
    askAboutGoneFolder = [this, saveAs](const QString &fileName) {
        return askWarning(this, u"Папка ведомости недоступна"_s,
            u"Папка ведомости недоступна или заменена"_s,
            u"Папки, из которой открыта ведомость «%1», больше нет, она в сети и недоступна или "
            u"на ее месте теперь другой диск. Ведомость не сохранена; копия для восстановления "
            u"сохраняется. «Сохранить как…» сохранит ее в другое место."_s.arg(fileName),
            { saveAs }, 0);
    };
    // Open copy is the default, so taking over the lock takes a deliberate click.
    askAboutBrokenLock = [this](const QString &fileName, const QString &what) {
        return askWarning(this, u"Блокировка ведомости"_s,
            u"Блокировка ведомости «%1» не похожа на блокировку другой программы"_s.arg(fileName),
            what
                + u".\n\nЕсли ведомость сейчас не открыта ни на одном компьютере, «Занять "
                  u"блокировку» откроет ее для изменения; «Открыть копию» откроет ее как новую "
                  u"ведомость."_s,
            { { u"&Занять блокировку"_s, QMessageBox::AcceptRole, Answer::TakeOver },
                { u"Открыть &копию"_s, QMessageBox::ActionRole, Answer::OpenCopy } },
            1);
    };
    warn = [this](const QString &message) { QMessageBox::warning(this, u"Кладомер"_s, message); };

    // Slots run in the order they were connected: the norm check first, so m_offNorms is current
    // when the buttons are updated, then the title.
    connect(model, &StatementModel::statementChanged, this, &StatementWindow::checkNorms);
    connect(model, &StatementModel::statementChanged, this, &StatementWindow::updateButtons);
    connect(model, &StatementModel::statementChanged, this, &StatementWindow::updateTitle);
    connect(model, &StatementModel::jobPathChanged, this, &StatementWindow::updateTitle);
    // cleanChanged fires when the stack reaches or leaves its saved state, which moves the
    // modified mark in the title.
    connect(model->undoStack(), &QUndoStack::cleanChanged, this, &StatementWindow::updateTitle);
    // The columns fit their texts once the event loop is back: one fitting for many changes.
    const auto fitColumns = [this] {
        if (m_fitPending)
            return;
        m_fitPending = true;
        QTimer::singleShot(0, this, [this] {
            m_fitPending = false;
            positionsView->resizeColumnsToContents();
        });
    };
    connect(model, &QAbstractItemModel::modelReset, this, fitColumns);
    // New material columns (or sections) reset the model: the current position, or section,
    // stays current.
    connect(model, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        const QModelIndex current = positionsView->currentIndex();
        m_currentBeforeReset = { current.row(), current.column() };
        m_currentPlaceBeforeReset = current.isValid()
            ? std::pair(m_model->positionOfRow(current.row()), m_model->sectionOfRow(current.row()))
            : std::pair(-1, 0);
    });
    // With sections, the row is looked up again from the saved position or, for a heading, from
    // its section; without sections, the old row number is reused. The column is clamped, so
    // column 9 in an 8-column model becomes 7, and an out-of-range row leaves no current cell.
    connect(model, &QAbstractItemModel::modelReset, this, [this] {
        auto [row, column] = m_currentBeforeReset;
        const auto [position, section] = m_currentPlaceBeforeReset;
        if (row >= 0 && m_model->statement().hasSections())
            row = position >= 0 ? m_model->rowOfPosition(position) : m_model->headingRow(section);
        if (row >= 0 && row < m_model->rowCount())
            positionsView->setCurrentIndex(
                m_model->index(row, std::min(column, m_model->columnCount() - 1)));
    });
    // Only insertions starting in the first 50 rows refit; appending row 300 leaves the widths as
    // they are.
    connect(model, &QAbstractItemModel::rowsInserted, this,
        [fitColumns](const QModelIndex &, int first) {
            if (first < 50) // a few rows tell the widths; a long statement keeps them
                fitColumns();
        });
    connect(positionsView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        &StatementWindow::updateButtons);
    connect(positionsView->selectionModel(), &QItemSelectionModel::currentChanged, this,
        &StatementWindow::updateButtons);
    // The widths fit the first rows and those on screen: a long statement is not looked through
    // whole on every reset.
    positionsView->horizontalHeader()->setResizeContentsPrecision(kFittedRows);
    // Initial fit and state, since no model signal has fired yet.
    positionsView->resizeColumnsToContents();
    updateButtons();
    updateTitle();
}

// Export and print follow whether the statement has positions, while the empty note follows the
// model's row count; these are two separate tests. Delete needs a selection. Edit and duplicate
// need a current row that currentRow maps to a position.
void StatementWindow::updateButtons()
{
    const bool any = !m_model->statement().isEmpty();
    m_empty->setVisible(m_model->rowCount() == 0);
    for (QPushButton *b : { excelButton, csvButton, pdfButton, printButton })
        b->setEnabled(any);
    const bool selected = positionsView->selectionModel()->hasSelection();
    deleteButton->setEnabled(selected);
    deleteAction->setEnabled(selected);
    const bool current = currentRow() >= 0;
    editButton->setEnabled(current);
    editAction->setEnabled(current);
    duplicateAction->setEnabled(current);
    for (QAction *a : { excelAction, csvAction, pdfAction, printAction })
        a->setEnabled(any);
    // Recompute is offered when the model counts positions whose numbers differ from today's
    // calculation, or when checkNorms found positions off the current figures.
    recomputeAction->setEnabled(m_model->changedCount() > 0 || m_offNorms);
    sectionExportAction->setEnabled(m_model->statement().hasSections());
}

// Off when any position rests on figures other than the current set's or, with a norm book set,
// when positionsOffWorks reports a position whose firm work has a non-null definition for today.
void StatementWindow::checkNorms()
{
    m_offNorms = !m_model->statement().positionsOffNorms(currentNorms()).empty()
        || (m_norms
            && std::ranges::any_of(m_model->statement().positionsOffWorks(m_norms->works()),
                [](const auto &off) { return off.second != nullptr; }));
    updateButtons();
}

void StatementWindow::recomputeByCurrentNorms()
{
    // Positions resting on figures other than the current set's take its figures; positions
    // opened with numbers today's program computes otherwise take today's numbers.
    const NormSet current = currentNorms();
    const Statement &statement = m_model->statement();
    // The single-iterator walk below needs these rows in ascending order. With off = {2, 5}, rows
    // 2 and 5 are recomputed, and row 3 only if it is marked newer.
    const std::vector<int> off = statement.positionsOffNorms(current);
    std::vector<std::pair<int, Calculation>> records;
    auto offAt = off.begin();
    for (int row = 0; row < statement.size(); ++row) {
        const StatementPosition &p = statement.at(row);
        const bool offNorms = offAt != off.end() && *offAt == row;
        if (offNorms)
            ++offAt;
        if (offNorms || p.newer) {
            try {
                // A std::logic_error from the calculator leaves the row out of records, so
                // recompute leaves it alone.
                records.emplace_back(
                    row, (*p.calculation.calculator)(p.calculation.request, current));
            } catch (const std::logic_error &) {
                // The set lacks a figure this work needs: the position stays as it is.
            }
        }
    }
    // Positions of a firm's work changed since take today's definition.
    if (m_norms)
        for (const auto &[row, today] : statement.positionsOffWorks(m_norms->works())) {
            if (!today)
                continue;
            const auto done = std::find_if(
                records.begin(), records.end(), [row](const auto &r) { return r.first == row; });
            try {
                Calculation c = (*today)(statement.at(row).calculation.request, current);
                if (done != records.end())
                    done->second = std::move(c);
                else
                    records.emplace_back(row, std::move(c));
            } catch (const AppError &) {
                // Today's definition cannot compute the inputs: the position stays as it is.
            }
        }
    // The appended rows can be out of order, so records are sorted by row before they reach the
    // model.
    std::sort(records.begin(), records.end(),
        [](const auto &a, const auto &b) { return a.first < b.first; });
    const std::vector<NormChange> changes = normChanges(statement, off, current);
    // The dialog is shown only when figures changed; declining it leaves the statement untouched.
    // Without changes, the recompute runs without asking.
    if (!changes.empty()) {
        NormChangeDialog dialog(changes, int(records.size()), current, this);
        if (!askToTakeCurrentNorms(dialog))
            return;
    }
    m_model->recompute(std::move(records));
}

// Turns the view's current row into a position index through positionOfRow. It is -1 when there is
// no current index or the row is past the model's end.
int StatementWindow::currentRow() const
{
    const QModelIndex current = positionsView->currentIndex();
    return current.isValid() && current.row() < m_model->rowCount()
        ? m_model->positionOfRow(current.row())
        : -1;
}

// The dialog is opened non-modally and this returns at once. The position index is taken now, and
// the accepted handler checks it against the statement's size again before changing the inputs. On
// success it emits inputsChanged with the dialog's work.
void StatementWindow::editInputs()
{
    const int row = currentRow();
    if (row < 0)
        return;
    const Calculation &calculation = m_model->statement().at(row).calculation;
    // A position without a calculator cannot be edited, so an AppError is thrown instead of
    // opening an empty dialog.
    if (!calculation.calculator)
        throw AppError(u"Исходные данные этой позиции не сохранились: ее нельзя пересчитать"_s);
    auto *dialog = new PositionInputsDialog(calculation, this);
    // WA_DeleteOnClose frees the dialog after it closes; the accepted handler reads
    // dialog->result() before that happens.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::accepted, this, [this, dialog, row] {
        if (!dialog->result() || row >= m_model->statement().size())
            return;
        m_model->changeInputs(row, *dialog->result());
        emit inputsChanged(dialog->result()->work);
    });
    // Back in the table, whichever way the dialog closed.
    connect(dialog, &QDialog::finished, this, [this] {
        activateWindow();
        positionsView->setFocus(Qt::OtherFocusReason);
    });
    // open() shows the dialog window-modal and returns without a nested event loop.
    dialog->open();
}

// The copy becomes position row + 1: duplicating position 3 makes position 4, whose Name cell
// becomes current through rowOfPosition.
void StatementWindow::duplicateCurrent()
{
    const int row = currentRow();
    if (row < 0)
        return;
    m_model->duplicatePosition(row);
    positionsView->setCurrentIndex(
        m_model->index(m_model->rowOfPosition(row + 1), StatementModel::Name));
}

void StatementWindow::deleteSelected()
{
    // The positions selected; a heading alone deletes its section (after the question).
    const QList<int> positions = sections->selectedPositions();
    // Section 0 holds the positions outside sections, so only the heading of a real section
    // removes a section.
    if (positions.isEmpty() && sections->currentSection() > 0)
        sections->removeCurrent();
    else
        m_model->removePositions(positions);
}

// Builds a relative path under "data/" from the sanitised date and an extension chosen by format:
// Excel gives "xlsx", Csv gives "csv", and any other value gives "pdf".
QString statementPath(StatementWindow::Format format, const QString &date)
{
    using Format = StatementWindow::Format;
    const QString extension = format == Format::Excel ? u"xlsx"_s
        : format == Format::Csv                       ? u"csv"_s
                                                      : u"pdf"_s;
    return u"data/Ведомость "_s + safeFileName(date) + u'.' + extension;
}

// Reads the date callable at the moment of asking.
QString StatementWindow::proposedPath(Format format) const
{
    return statementPath(format, m_date());
}

namespace {
// The name of a section as a file's subtitle and name give it.
QString sectionTitle(const Statement &statement, int section)
{
    // A section number with no JobSection, such as 0, is named as the positions outside sections.
    const JobSection *s = statement.section(section);
    return s ? u"раздел «%1»"_s.arg(s->name) : u"позиции вне разделов"_s;
}
} // namespace

// Exports only statement.part(section). The section title is appended to the date after a comma,
// so the file's subtitle names the part. A write failure is rethrown as an AppError naming the
// native path and the system's error text.
void StatementWindow::exportSection(Format format, const QString &path, int section)
{
    const Statement &statement = m_model->statement();
    const QByteArray bytes = statementBytes(
        statement.part(section), format, m_date() + u", "_s + sectionTitle(statement, section));
    try {
        writeFileAtomically(path, bytes);
    } catch (const EInOutError &e) {
        throw AppError(u"Не удалось сохранить раздел в файл «%1»: %2"_s.arg(
            QDir::toNativeSeparators(path), systemErrorText(e.errorCode())));
    }
}

// The part is the one the totals show, or, when they show the whole job, the table's current
// section. An empty part throws before any dialog. The proposed name gets " — <part>" inserted
// before its extension, e.g. "data/Ведомость D.xlsx" becomes "data/Ведомость D — <part>.xlsx".
void StatementWindow::exportSectionWithDialog()
{
    int section = m_totals->scope();
    if (section == Statement::kWholeJob)
        section = sections->currentSection();
    const QString name = sectionTitle(m_model->statement(), section);
    const auto [first, last] = m_model->statement().scopePositions(section);
    if (first == last)
        throw AppError(u"Сохранять нечего: в части «%1» нет позиций. Выберите раздел над итогами "
                       u"или строку раздела в таблице."_s.arg(name));
    QString proposed = proposedPath(Format::Excel);
    proposed.insert(proposed.lastIndexOf(u'.'), u" — "_s + safeFileName(name));
    const QString path = askForFilePath(this, u"Сохранить: "_s + name,
        u"Книга Excel (*.xlsx);;CSV (*.csv);;PDF (*.pdf)"_s, proposed, QFileDialog::AcceptSave);
    if (path.isEmpty())
        return;
    // The format follows the chosen name's suffix in any case: "a.PDF" gives PDF, and any suffix
    // other than csv or pdf, such as ".txt", gives Excel bytes.
    const QString suffix = QFileInfo(path).suffix().toLower();
    exportSection(suffix == u"csv"_s ? Format::Csv
            : suffix == u"pdf"_s     ? Format::Pdf
                                     : Format::Excel,
        path, section);
}

// writeFileAtomically receives the whole export. Its EInOutError is rethrown as an AppError with
// the native path and the system error text.
void StatementWindow::exportTo(Format format, const QString &path)
{
    const QByteArray bytes = statementBytes(*m_model, format, m_date());
    try {
        writeFileAtomically(path, bytes);
    } catch (const EInOutError &e) {
        // The statement speaks Russian; the English texts belong to the log's files.
        throw AppError(u"Не удалось сохранить ведомость в файл «%1»: %2"_s.arg(
            QDir::toNativeSeparators(path), systemErrorText(e.errorCode())));
    }
}

// Offers one filter matching the format; an empty path means the dialog was cancelled, and nothing
// is written.
void StatementWindow::exportWithDialog(Format format)
{
    const QString filter = format == Format::Excel ? u"Книга Excel (*.xlsx)"_s
        : format == Format::Csv                    ? u"CSV (*.csv)"_s
                                                   : u"PDF (*.pdf)"_s;
    const QString path = askForFilePath(
        this, u"Сохранить ведомость"_s, filter, proposedPath(format), QFileDialog::AcceptSave);
    if (!path.isEmpty())
        exportTo(format, path);
}

// Same dated name as the exports, but with the job file extension.
QString StatementWindow::proposedJobPath() const
{
    return u"data/Ведомость "_s + safeFileName(m_date()) + QString::fromUtf16(kJobExtension);
}

QString StatementWindow::askForJobPath(bool saving)
{
    const QString filter = u"Ведомость Кладомера (*.kladomer)"_s;
    // Proposes the job's own path when it has one, so Save As and Open start where the job lives.
    const QString proposed = m_model->jobPath().isEmpty() ? proposedJobPath() : m_model->jobPath();
    return saving
        ? askForFilePath(
            this, u"Сохранить ведомость как"_s, filter, proposed, QFileDialog::AcceptSave)
        : askForFilePath(this, u"Открыть ведомость"_s, filter, proposed, QFileDialog::AcceptOpen);
}

// Returns true to go ahead and write. Fine gives true with no question. Changed and LockTaken
// offer Overwrite or Save As, and FolderGone offers only Save As. *saveAs tells the caller that
// Save As was chosen; Cancel gives false with *saveAs false.
bool StatementWindow::mayWriteOver(bool *saveAs)
{
    *saveAs = false;
    const QString fileName = QFileInfo(m_document->path()).fileName();
    Answer answer = Answer::Overwrite;
    switch (m_document->check()) {
    case JobDocument::Check::Fine:
        return true;
    case JobDocument::Check::Changed:
        answer = askAboutChangedFile(fileName,
            u"Файл ведомости «%1» изменен другой программой после того, как он был открыт или "
            u"сохранен здесь."_s.arg(fileName));
        break;
    case JobDocument::Check::LockTaken: {
        // Names the other owner when the lock file gives one; otherwise it only says the lock is
        // no longer this program's.
        const std::optional<JobLockOwner> owner = JobLock::otherOwner(m_document->path());
        answer = askAboutChangedFile(fileName,
            owner ? u"Ведомость «%1» теперь открыта в другой программе: %2."_s.arg(
                fileName, describeOwner(*owner))
                  : u"Блокировка ведомости «%1» больше не принадлежит этой программе."_s.arg(
                      fileName));
        break;
    }
    case JobDocument::Check::FolderGone:
        answer = askAboutGoneFolder(fileName);
        break;
    }
    *saveAs = answer == Answer::SaveAs;
    return answer == Answer::Overwrite;
}

// A job with no path goes to Save As. After a refused overwrite, Save As runs only if it was
// chosen. A failed write, reported through runGuarded, leaves the model unsaved. On success the
// model is marked saved, the path goes to the recent list, the title updates and jobSaved is
// emitted.
bool StatementWindow::saveJob()
{
    if (m_model->jobPath().isEmpty())
        return saveJobAs();
    bool saveAs = false;
    if (!mayWriteOver(&saveAs))
        return saveAs && saveJobAs();
    const QString path = m_model->jobPath();
    if (!runGuarded([this, &path] { m_document->save(path, m_model->statement()); }))
        return false;
    m_model->markSaved();
    rememberJob(path);
    updateTitle();
    emit jobSaved();
    return true;
}

// Refuses a path another program has locked, unless it is the path this document's own lock
// already holds. The absolute path becomes the job's path, so later saves do not depend on the
// working directory.
bool StatementWindow::saveJobAs()
{
    const QString path = askForJobPath(true);
    if (path.isEmpty())
        return false;
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (m_document->lock().jobPath() != absolute) {
        if (const std::optional<JobLockOwner> owner = JobLock::otherOwner(absolute)) {
            reportError(u"Ведомость «%1» открыта в другой программе (%2); сохраните эту под "
                        u"другим именем"_s.arg(QFileInfo(path).fileName(), describeOwner(*owner)));
            return false;
        }
    }
    if (!runGuarded([this, &absolute] { m_document->save(absolute, m_model->statement()); }))
        return false;
    m_model->setJobPath(absolute);
    m_model->markSaved();
    rememberJob(m_model->jobPath());
    updateTitle();
    emit jobSaved();
    return true;
}

// True means the caller may go on: there were no changes, they were saved, or the user chose No.
// Cancel or a failed save gives false.
bool StatementWindow::maybeSaveChanges()
{
    if (!m_model->hasUnsavedChanges())
        return true;
    switch (askToSaveChanges()) {
    case QMessageBox::Yes:
        return saveJob();
    case QMessageBox::No:
        return true;
    default:
        return false;
    }
}

// An empty path and unsaved = false make showJob emit jobSaved, so nothing of the previous job is
// kept for recovery.
void StatementWindow::newJob()
{
    if (!maybeSaveChanges())
        return;
    showJob(Statement(), QString(), false);
}

void StatementWindow::openJob()
{
    if (!maybeSaveChanges())
        return;
    const QString path = askForJobPath(false);
    if (!path.isEmpty())
        openJobFile(path);
}

// Runs work on a QThread. Its progress callback stores done and total atomically, with total at
// least 1 so the division cannot be by zero, and returns false once cancelled. The caller's thread
// first runs a local loop that drops user input until the work ends or kProgressDelay passes.
// After the delay, a modal progress dialog appears and a second loop accepts input. An exception
// from work is kept and rethrown here once the thread has ended.
void runWithProgress(
    QWidget *parent, const QString &label, const std::function<void(const ReadProgress &)> &work)
{
    std::atomic<qint64> done = 0, total = 1;
    std::atomic<bool> cancelled = false;
    std::exception_ptr failure;
    QEventLoop loop;
    std::unique_ptr<QThread> worker(QThread::create([&] {
        try {
            work([&](qint64 d, qint64 t) {
                done = d;
                total = std::max<qint64>(t, 1);
                return !cancelled;
            });
        } catch (...) {
            failure = std::current_exception();
        }
    }));
    QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
    // Shown only when the work takes a while; until then the user's input waits.
    std::unique_ptr<QProgressDialog> progress;
    QTimer tick;
    tick.setInterval(50);
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        // With done 250 and total 1000 the bar shows 250 of 1000. tick starts only after the
        // dialog is made, so progress is not null here.
        progress->setValue(int(1000 * done / total));
        if (progress->wasCanceled())
            cancelled = true;
    });
    QTimer::singleShot(StatementWindow::kProgressDelay, &loop, [&] {
        progress = std::make_unique<QProgressDialog>(label, u"Отмена"_s, 0, 1000, parent);
        progress->setObjectName(u"ProgressDialog"_s);
        progress->setWindowTitle(u"Кладомер"_s);
        progress->setWindowModality(Qt::ApplicationModal);
        progress->setMinimumDuration(0);
        progress->setAutoClose(false);
        progress->setAutoReset(false);
        QObject::connect(
            progress.get(), &QProgressDialog::canceled, &loop, [&] { cancelled = true; });
        progress->show();
        tick.start();
        // Ends the first, input-excluding loop; the check below then starts a second one with
        // input allowed.
        loop.quit(); // on with the user's input: the dialog is modal
    });
    worker->start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    // If the work ended during the first loop, no second loop runs and no dialog was shown. The
    // delayed lambda has the local loop as context, so Qt drops it when the loop is destroyed.
    if (worker->isRunning())
        loop.exec();
    // The locals that the thread's lambda captures by reference must outlive it, so the thread is
    // joined before they go.
    worker->wait();
    tick.stop();
    progress.reset();
    if (failure)
        std::rethrow_exception(failure);
}

Statement StatementWindow::readJob(const QString &path, FileStamp *stamp, int *changed)
{
    // The statement is moved out of the OpenedJob on the worker thread and returned only after
    // runWithProgress has joined it.
    Statement statement;
    // The set new calculations take, as it is now: the positions resting on other figures are
    // offered its numbers.
    const std::vector<FirmWork> works = m_norms ? m_norms->works() : std::vector<FirmWork>();
    // CurrentFigures holds a pointer to works, so works is declared first and lives through the
    // whole read; both are taken on this thread before the read starts.
    const CurrentFigures current(currentNorms(), m_norms ? &works : nullptr);
    runWithProgress(this, u"Открывается ведомость «%1»…"_s.arg(QFileInfo(path).fileName()),
        [&](const ReadProgress &progress) {
            OpenedJob job = ::openJobFile(path, stamp, progress, current);
            if (changed)
                *changed = job.changedCount();
            statement = job.takeStatement();
        });
    return statement;
}

void StatementWindow::tellWithoutLock()
{
    // The message names the job's folder in native form, as that is where the lock file could not
    // be created.
    warn(u"Ведомость открыта без блокировки: другая программа может изменить ее одновременно. "
         u"В папке «%1» нельзя создать файл блокировки; перед сохранением программа проверит, "
         u"не изменен ли файл."_s.arg(
             QDir::toNativeSeparators(QFileInfo(m_document->path()).absolutePath())));
}

void StatementWindow::openJobFile(const QString &path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    const QString fileName = QFileInfo(path).fileName();
    // The lock first: whoever has the job is named before anything else. A copy, or nothing,
    // as the user says; a broken lock may be taken over.
    bool asCopy = false;
    JobLock::Attempt attempt = m_document->claim(absolute);
    // A broken lock is offered for take-over, which claims again with force, or for opening as a
    // copy; any other answer releases the claim and opens nothing.
    if (attempt.taken == JobLock::Taken::Broken) {
        switch (askAboutBrokenLock(fileName, attempt.look.what)) {
        case Answer::TakeOver:
            attempt = m_document->claim(absolute, true);
            break;
        case Answer::OpenCopy:
            asCopy = true;
            break;
        default:
            m_document->dropClaim();
            return;
        }
    }
    // Also checked after a take-over, whose new attempt may find another owner. Declining the copy
    // releases the claim and stops.
    if (attempt.taken == JobLock::Taken::ByOther) {
        if (!askToOpenCopy(fileName, describeOwner(*attempt.look.owner))) {
            m_document->dropClaim();
            return;
        }
        asCopy = true;
    }
    // A copy is a new job, so no claim on the file is kept.
    if (asCopy)
        m_document->dropClaim();
    // The job is opened as itself but without its lock when the claim neither succeeded nor was
    // given up for a copy.
    const bool withoutLock = !asCopy && attempt.taken != JobLock::Taken::Yes;
    // The whole file is read and checked before the statement on screen changes.
    FileStamp stamp;
    Statement statement;
    int changed = 0;
    // Cancelling the read releases the claim quietly. Any other failure releases it and
    // propagates, and in both cases the statement on screen is unchanged.
    try {
        statement = readJob(path, &stamp, &changed);
    } catch (const FileReadCancelled &) {
        m_document->dropClaim();
        return;
    } catch (...) {
        m_document->dropClaim();
        throw;
    }
    // A copy gets no path, so it starts as a new unsaved job; only a file opened as itself joins
    // the recent list.
    showJob(std::move(statement), asCopy ? QString() : absolute, asCopy, stamp);
    if (!asCopy)
        rememberJob(absolute);
    // The user is told only when the document also reports working without its lock.
    if (withoutLock && m_document->withoutLock())
        tellWithoutLock();
    // The file's own numbers are shown first; the recompute, if accepted, goes through the model
    // and can be undone.
    if (changed > 0 && askToRecompute(changed))
        m_model->recomputeChanged();
}

void StatementWindow::showJob(
    Statement statement, const QString &path, bool unsaved, const FileStamp &stamp)
{
    QString job = path;
    // adopt takes the stamp from the read when it exists and otherwise a fresh statFile. A refused
    // path turns the job into a new unsaved one.
    if (!job.isEmpty() && !m_document->adopt(job, stamp.exists ? stamp : statFile(job))) {
        job.clear(); // another program has it: this one works on a new job
        unsaved = true;
    }
    if (job.isEmpty())
        m_document->forget();
    // replaceAll resets the model, so the current-cell handlers in the constructor run here.
    m_model->replaceAll(std::move(statement), job);
    updateTitle();
    if (unsaved)
        m_model->undoStack()->resetClean();
    else
        emit jobSaved(); // nothing of the previous job is left to recover
}

QStringList StatementWindow::recentJobs() const
{
    // An unset key gives an empty list.
    return recentSettings().value(u"recentJobs"_s).toStringList();
}

// Moves the path to the front, removes duplicates and keeps kRecentJobs entries: remembering a in
// [b, a, c] gives [a, b, c].
void StatementWindow::rememberJob(const QString &path)
{
    QStringList jobs = recentJobs();
    jobs.removeAll(path);
    jobs.prepend(path);
    QSettings settings = recentSettings();
    settings.setValue(u"recentJobs"_s, jobs.mid(0, kRecentJobs));
}

// Qt shows "[*]" as the modified mark only while windowModified is true, and removes it otherwise.
// The no-lock note appears only for a job with a path.
void StatementWindow::updateTitle()
{
    const QString path = m_model->jobPath();
    const QString job = path.isEmpty() ? u"Новая ведомость"_s : QFileInfo(path).fileName();
    const bool unlocked = !path.isEmpty() && m_document->withoutLock();
    setWindowTitle(
        job + (unlocked ? u" (без блокировки)"_s : QString()) + u"[*] — Ведомость материалов"_s);
    setWindowModified(m_model->hasUnsavedChanges());
    updateJobStatus();
}

// Joins the no-lock line and the document's recovery problem. An unchanged text returns early, so
// the label and its accessible name are not reset on every call.
void StatementWindow::updateJobStatus()
{
    QStringList lines;
    if (!m_model->jobPath().isEmpty() && m_document->withoutLock())
        lines << u"Ведомость открыта без блокировки: другая программа может изменить ее "
                 u"одновременно."_s;
    if (const QString problem = m_document->recoveryProblem(); !problem.isEmpty())
        lines << problem + u'.';
    const QString text = lines.join(u'\n');
    if (text == jobStatusLabel->text())
        return;
    jobStatusLabel->setText(text);
    jobStatusLabel->setAccessibleName(text);
    jobStatusLabel->setVisible(!text.isEmpty());
}

void StatementWindow::buildMenus()
{
    // Helper making a window-wide action: it is added to the window so its shortcut fires, and
    // triggering calls the given member through guarded.
    const auto action = [this](const QString &text, const char *name, QKeySequence keys,
                            auto routine) {
        auto *a = new QAction(text, this);
        a->setObjectName(QLatin1String(name));
        a->setShortcut(keys);
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
        connect(a, &QAction::triggered, this, guarded([this, routine] { (this->*routine)(); }));
        return a;
    };
    newAction = action(u"&Новая"_s, "NewJobAction", QKeySequence::New, &StatementWindow::newJob);
    openAction
        = action(u"&Открыть…"_s, "OpenJobAction", QKeySequence::Open, &StatementWindow::openJob);
    // The cast names the bool() form of saveJob, so the helper receives exactly one member
    // pointer.
    saveAction = action(u"&Сохранить"_s, "SaveJobAction", QKeySequence::Save,
        static_cast<bool (StatementWindow::*)()>(&StatementWindow::saveJob));
    saveAsAction = action(u"Сохранить &как…"_s, "SaveJobAsAction", QKeySequence(u"Ctrl+Shift+S"_s),
        &StatementWindow::saveJobAs);
    excelAction = new QAction(u"Сохранить в &Excel…"_s, this);
    csvAction = new QAction(u"Сохранить в &CSV…"_s, this);
    pdfAction = new QAction(u"Сохранить в &PDF…"_s, this);
    printAction = new QAction(u"&Печать…"_s, this);
    printAction->setShortcut(QKeySequence::Print);
    printAction->setShortcutContext(Qt::WindowShortcut);
    addAction(printAction);
    connect(excelAction, &QAction::triggered, this,
        guarded([this] { exportWithDialog(Format::Excel); }));
    connect(
        csvAction, &QAction::triggered, this, guarded([this] { exportWithDialog(Format::Csv); }));
    connect(
        pdfAction, &QAction::triggered, this, guarded([this] { exportWithDialog(Format::Pdf); }));
    connect(printAction, &QAction::triggered, this, guarded([this] { print(); }));
    closeAction = new QAction(u"&Закрыть"_s, this);
    closeAction->setShortcut(QKeySequence(u"Ctrl+W"_s));
    closeAction->setShortcutContext(Qt::WindowShortcut);
    addAction(closeAction);
    connect(closeAction, &QAction::triggered, this, &QWidget::close);

    menuBar = new QMenuBar(this);
    menuBar->setObjectName(u"StatementMenuBar"_s);
    fileMenu = menuBar->addMenu(u"&Файл"_s);
    fileMenu->setObjectName(u"FileMenu"_s);
    fileMenu->addAction(newAction);
    fileMenu->addAction(openAction);
    recentMenu = fileMenu->addMenu(u"&Последние ведомости"_s);
    recentMenu->setObjectName(u"RecentJobsMenu"_s);
    // The list is rebuilt each time the menu opens, so entries added by other windows through the
    // settings file appear. Entries are numbered from 1, with the digit as mnemonic. Each entry
    // asks to save the current changes before opening.
    connect(recentMenu, &QMenu::aboutToShow, this, [this] {
        recentMenu->clear();
        const QStringList jobs = recentJobs();
        for (int i = 0; i < jobs.size(); ++i) {
            const QString path = jobs[i];
            QAction *a
                = recentMenu->addAction(u"&%1 %2"_s.arg(i + 1).arg(QDir::toNativeSeparators(path)));
            connect(a, &QAction::triggered, this, guarded([this, path] {
                if (maybeSaveChanges())
                    openJobFile(path);
            }));
        }
        if (jobs.isEmpty())
            recentMenu->addAction(u"(пусто)"_s)->setEnabled(false);
    });
    fileMenu->addSeparator();
    fileMenu->addAction(saveAction);
    fileMenu->addAction(saveAsAction);
    fileMenu->addSeparator();
    fileMenu->addAction(excelAction);
    fileMenu->addAction(csvAction);
    fileMenu->addAction(pdfAction);
    fileMenu->addAction(printAction);
    // Added to sections->menu, which SectionActions has already built; that is why the constructor
    // creates sections before calling buildMenus.
    sectionExportAction = new QAction(u"Сохранить раз&дел…"_s, this);
    sectionExportAction->setObjectName(u"SectionExportAction"_s);
    sectionExportAction->setToolTip(u"Сохранить ведомость одного раздела (выбранного над итогами "
                                    u"или текущего) с его итогами, заказом и стоимостью"_s);
    connect(sectionExportAction, &QAction::triggered, this,
        guarded([this] { exportSectionWithDialog(); }));
    sections->menu->addSeparator();
    sections->menu->addAction(sectionExportAction);
    fileMenu->addSeparator();
    fileMenu->addAction(closeAction);

    // The same action sits in both Edit and Norms, so one setEnabled in updateButtons covers both
    // menus.
    recomputeAction = new QAction(u"&Пересчитать по нынешним нормам"_s, this);
    recomputeAction->setObjectName(u"RecomputeAction"_s);
    connect(
        recomputeAction, &QAction::triggered, this, guarded([this] { recomputeByCurrentNorms(); }));
    editMenu = menuBar->addMenu(u"&Правка"_s);
    editMenu->setObjectName(u"EditMenu"_s);
    editMenu->addAction(undoAction);
    editMenu->addAction(redoAction);
    editMenu->addSeparator();
    editMenu->addAction(editAction);
    editMenu->addAction(duplicateAction);
    editMenu->addAction(deleteAction);
    editMenu->addSeparator();
    editMenu->addAction(recomputeAction);

    orderAction = new QAction(u"&Заказ и стоимость"_s, this);
    orderAction->setObjectName(u"OrderAction"_s);
    // Its check state is also set by updateCost from the totals, so undoing a show or hide keeps
    // the menu in step.
    orderAction->setCheckable(true);
    orderAction->setToolTip(u"Показать запас, количество к заказу, цены и стоимость"_s);
    connect(orderAction, &QAction::triggered, this,
        guarded([this] { showOrder(orderAction->isChecked()); }));
    updatePricesAction
        = action(u"&Обновить цены…"_s, "UpdatePricesAction", {}, &StatementWindow::updatePrices);
    vatAction = action(u"Ставка &НДС…"_s, "VatAction", {}, &StatementWindow::changeVat);
    priceListAction
        = action(u"&Прайс-лист…"_s, "PriceListAction", {}, &StatementWindow::openPriceList);
    pricesMenu = menuBar->addMenu(u"&Цены"_s);
    pricesMenu->setObjectName(u"PricesMenu"_s);
    pricesMenu->addAction(orderAction);
    pricesMenu->addAction(updatePricesAction);
    pricesMenu->addAction(vatAction);
    pricesMenu->addSeparator();
    pricesMenu->addAction(priceListAction);
    normsAction = new QAction(u"Нормы &расхода…"_s, this);
    normsAction->setObjectName(u"NormsAction"_s);
    // With no norm book the action does nothing. The norms window is parented to this window's
    // parent when there is one.
    connect(normsAction, &QAction::triggered, this, guarded([this] {
        if (m_norms)
            showNormsWindow(*m_norms, parentWidget() ? parentWidget() : this);
    }));
    reportAction = new QAction(u"&Отчет о расходе по нормам…"_s, this);
    reportAction->setObjectName(u"ConsumptionReportAction"_s);
    connect(reportAction, &QAction::triggered, this, guarded([this] { showConsumptionReport(); }));
    normsMenu = menuBar->addMenu(u"&Нормы"_s);
    normsMenu->setObjectName(u"NormsMenu"_s);
    normsMenu->addAction(normsAction);
    normsMenu->addAction(recomputeAction);
    // Puts the sections menu just before the prices menu.
    menuBar->insertMenu(pricesMenu->menuAction(), sections->menu);
    statementMenu = menuBar->addMenu(u"Ве&домость"_s);
    statementMenu->setObjectName(u"StatementMenu"_s);
    statementMenu->addAction(reportAction);
    normsMenu->addSeparator();
    // The QActionGroup is exclusive, so checking one set unchecks the other.
    auto *sets = new QActionGroup(this);
    builtInSetAction = normsMenu->addAction(u"Набор: &встроенный"_s);
    builtInSetAction->setObjectName(u"BuiltInSetAction"_s);
    firmSetAction = normsMenu->addAction(u"Набор: &предприятия"_s);
    firmSetAction->setObjectName(u"FirmSetAction"_s);
    for (QAction *a : { builtInSetAction, firmSetAction }) {
        a->setCheckable(true);
        a->setEnabled(false); // until the window is given the program's sets
        sets->addAction(a);
    }
    builtInSetAction->setChecked(true);
    // The book's currentChanged signal then updates the checks and the norm test.
    connect(builtInSetAction, &QAction::triggered, this, [this] {
        if (m_norms)
            m_norms->choose(NormSet::BuiltIn);
    });
    connect(firmSetAction, &QAction::triggered, this, [this] {
        if (m_norms)
            m_norms->choose(NormSet::Firm);
    });
}

NormSet StatementWindow::currentNorms() const
{
    // With no norm book the built-in set is used.
    return m_norms ? m_norms->current() : NormSet::builtIn();
}

// book must not be null: the update lambda and the connections dereference m_norms. The set
// actions become usable only now.
void StatementWindow::setNormBook(NormBook *book)
{
    m_norms = book;
    const auto update = [this] {
        const bool firm = m_norms->chosen() == NormSet::Firm;
        (firm ? firmSetAction : builtInSetAction)->setChecked(true);
    };
    builtInSetAction->setEnabled(true);
    firmSetAction->setEnabled(true);
    // The menu says the set as it opens: the firm's file is not read before it is needed.
    connect(normsMenu, &QMenu::aboutToShow, this, update);
    connect(m_norms, &NormBook::currentChanged, this, update);
    connect(m_norms, &NormBook::currentChanged, this, &StatementWindow::checkNorms);
    connect(m_norms, &NormBook::worksChanged, this, &StatementWindow::checkNorms);
    checkNorms();
}

// Returns false only when a visible price list dialog refuses to close. When stopping, the dialog
// closes and keeps its changes for the next run. Otherwise mayClose is asked, and then
// QDialog::reject is called on the base class.
bool StatementWindow::closePriceList(bool stopping)
{
    auto *dialog = findChild<PriceListDialog *>();
    if (!dialog || !dialog->isVisible())
        return true;
    if (stopping) {
        dialog->closeKeepingChanges();
        return true;
    }
    if (!dialog->mayClose())
        return false;
    dialog->QDialog::reject();
    return true;
}

void StatementWindow::updateCost()
{
    // With the order hidden, the label and note are hidden and leave the tab chain.
    const bool shown = m_totals->orderShown();
    orderAction->setChecked(shown);
    costLabel->setVisible(shown);
    costLabel->setFocusPolicy(shown ? Qt::TabFocus : Qt::NoFocus);
    costNote->setVisible(shown);
    if (!shown)
        return;
    const OrderCost &cost = m_totals->cost();
    const bool anyPrice = std::any_of(m_totals->orders().begin(), m_totals->orders().end(),
        [](const MaterialOrder &o) { return o.line.costKopecks.has_value(); });
    const int vat = m_model->statement().order().vatBasisPoints;
    // The sums say "no price" unless at least one material has a price or the cost overflowed;
    // with two materials and no prices, all three sums say so.
    const auto sum = [&](qint64 kopecks) {
        return anyPrice || cost.overflow ? moneyText(cost, kopecks) : u"нет цены"_s;
    };
    QString text = u"Сумма: %1    %2: %3    Всего с НДС: %4"_s.arg(sum(cost.sumKopecks),
        vatTitle(vat, decimalSeparator()), sum(cost.vatKopecks), sum(cost.totalKopecks));
    if (cost.linesWithoutPrice > 0)
        text += u"\nМатериалов без цены: %1 — в сумму не вошли."_s.arg(cost.linesWithoutPrice);
    // The cost of the scope the totals show.
    if (const int scope = m_totals->scope(); scope == 0)
        text = u"Вне разделов — "_s + text;
    else if (const JobSection *section = m_model->statement().section(scope))
        text = u"Раздел «%1» — "_s.arg(section->name) + text;
    costLabel->setText(text);
    costLabel->setAccessibleName(text);
}

// The change goes through changeOrder, so showing or hiding the order is one undo step.
void StatementWindow::showOrder(bool shown)
{
    JobOrder order = m_model->statement().order();
    order.shown = shown;
    m_model->changeOrder(
        order, shown ? u"Показ заказа и стоимости"_s : u"Скрытие заказа и стоимости"_s);
    updateCost();
}

void StatementWindow::updatePrices()
{
    // Firm works are read first so the price list can name their materials.
    takeFirmMaterials();
    const PriceImport loaded = loadPriceList(priceListFile);
    // Refused lines are reported, at most the first 10, and the update still goes on.
    if (!loaded.refused.isEmpty())
        reportError(u"В прайс-листе «%1» есть строки, которые не приняты:\n%2"_s.arg(
            QDir::toNativeSeparators(priceListFile), loaded.refused.mid(0, 10).join(u'\n')));
    // Stops only when neither the price list nor the job has any price.
    if (loaded.list.entries().empty() && m_model->statement().order().prices.empty()) {
        reportError(u"В прайс-листе нет цен. Откройте «Цены» → «Прайс-лист…» и введите цены "
                    u"материалов."_s);
        return;
    }
    // The prices are the job's: every material of the job, whatever part the totals show.
    const Statement &statement = m_model->statement();
    // Built from the whole statement's totals, not from the scope the totals table shows.
    const std::vector<MaterialOrder> orders
        = materialOrders(statement.totals(decimalSeparator()), statement.order());
    PriceUpdateDialog dialog(orders, statement.order(), loaded.list, this);
    const std::optional<JobOrder> updated = askToUpdatePrices(dialog);
    // Gives focus back to this window after the modal dialog.
    activateWindow();
    if (updated)
        m_model->changeOrder(*updated, u"Обновление цен"_s);
}

void StatementWindow::changeVat()
{
    const JobOrder &current = m_model->statement().order();
    const std::optional<int> rate = askForVat(current.vatBasisPoints);
    if (!rate)
        return;
    JobOrder order = current;
    order.vatBasisPoints = *rate;
    // A new rate also shows the order, so the changed tax is visible.
    order.shown = true;
    m_model->changeOrder(order, u"Изменение ставки НДС"_s);
}

void StatementWindow::openPriceList()
{
    // Only one price list dialog at a time: a visible one is brought forward instead.
    if (auto *open = findChild<PriceListDialog *>(); open && open->isVisible()) {
        open->activateWindow();
        return;
    }
    takeFirmMaterials();
    PriceImport loaded = loadPriceList(priceListFile);
    // Changes left unsaved when the program was stopped: the user says whether to go on with
    // them; either way the copy goes once it is answered.
    bool restored = false;
    const QString unsaved = unsavedPriceListPath(priceListFile);
    if (QFileInfo::exists(unsaved)) {
        // Cancel leaves the unsaved copy on disk for next time. Yes loads it instead of the file.
        // Yes and No both delete it afterwards.
        const int answer = askToRestorePrices(QFileInfo(unsaved).lastModified());
        if (answer == QMessageBox::Cancel)
            return;
        if (answer == QMessageBox::Yes) {
            loaded = loadPriceList(unsaved);
            restored = true;
        }
        QFile::remove(unsaved);
    }
    auto *dialog = new PriceListDialog(loaded.list, priceListFile, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // A restored list is marked changed, so closing the dialog asks to save it.
    if (restored)
        dialog->markChanged();
    connect(dialog, &QDialog::finished, this, [this] { activateWindow(); });
    dialog->open();
    // The refused lines are reported after the dialog is open, since they will be missing when it
    // saves.
    if (!loaded.refused.isEmpty())
        reportError(u"В прайс-листе «%1» есть строки, которые не приняты; при сохранении их не "
                    u"будет:\n%2"_s.arg(QDir::toNativeSeparators(priceListFile),
                        loaded.refused.mid(0, 10).join(u'\n')));
}

void StatementWindow::print()
{
    // The print preview gets the date as it is now.
    statementExports().preview(this, m_model->statement(), m_date());
}

// Made once and then reused. The Qt::Window flag makes this child a separate top-level window,
// which is shown, raised and activated on each call.
ConsumptionReportWindow *StatementWindow::showConsumptionReport()
{
    if (!m_report) {
        m_report = new ConsumptionReportWindow(m_model, m_date, this);
        m_report->setWindowFlag(Qt::Window);
    }
    m_report->show();
    m_report->raise();
    m_report->activateWindow();
    return m_report;
}

void StatementWindow::takeFirmMaterials()
{
    // The firm's works are read (their own materials with them) before prices name them.
    if (m_norms)
        m_norms->works();
}
