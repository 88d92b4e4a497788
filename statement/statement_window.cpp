// The statement window: views over the statement's models, the undo actions and the exports.
#include "statement/statement_window.h"

#include "base/atomic_file.h"
#include "base/error_report.h"
#include "base/in_out_error.h"
#include "base/system_error_text.h"
#include "log/log_file.h"
#include "statement/export_module.h"
#include "statement/position_dialog.h"
#include "statement/statement_model.h"
#include "statement/statement_print.h"
#include "statement/statement_sheet.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// Builds the export bytes without touching any file. Excel goes through the export module, which
// reports failure as a text; CSV and PDF come straight from their own functions.
QByteArray statementBytes(
    const StatementModel &model, StatementWindow::Format format, const QString &date)
{
    switch (format) {
    case StatementWindow::Format::Excel: {
        QString error;
        const QByteArray bytes = statementExports().xlsx(model.statement(), date, &error);
        // A non-empty error text means the workbook was not built. It is raised as an AppError
        // before any bytes reach a file, so a caller such as exportTo leaves the target as it was.
        if (!error.isEmpty())
            throw AppError(error);
        return bytes;
    }
    case StatementWindow::Format::Csv:
        return statementCsv(model.statement(), date);
    case StatementWindow::Format::Pdf:
        return statementPdf(model.statement(), date);
    }
    // Reached only for a value outside the three enumerators, which then gives empty bytes.
    return {};
}

namespace {
// Shared setup for both tables. Rows are the font's line height plus 6 pixels, so a 16-pixel font
// gives 22-pixel rows. Views that must not edit override the triggers set here.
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
    // Editing starts on a double-click, on F2 or on any typed key, so typing over a cell replaces
    // it straight away.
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
    QWidget *createEditor(
        QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        auto *editor = new QLineEdit(parent);
        editor->setFrame(false);
        // The name editor is capped at four times kMaxNameLength, and other columns at 64
        // characters. Anything below that cap reaches the model, which decides whether to take it.
        editor->setMaxLength(index.column() == StatementModel::Name ? kMaxNameLength * 4 : 64);
        // The editor takes the column's header text as its accessible name, so a screen reader
        // announces which column is being edited.
        editor->setAccessibleName(
            index.model()->headerData(index.column(), Qt::Horizontal).toString());
        return editor;
    }
};

// The accessible name drops the mnemonic marker, so "&Excel…" becomes "Excel…" and "P&DF…" becomes
// "PDF…".
QPushButton *makeButton(const QString &text, const QString &name)
{
    auto *button = new QPushButton(text);
    button->setObjectName(name);
    button->setAccessibleName(QString(text).remove(u'&'));
    return button;
}
} // namespace

// Builds the views, actions, buttons and layout, then wires the model's signals. The closing
// column fit and updateButtons set the first state, since no model signal fires for rows that are
// already there.
StatementWindow::StatementWindow(
    StatementModel *model, std::function<QString()> date, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_model(model)
    , m_totals(new TotalsModel(model, this))
    , m_date(std::move(date))
{
    setWindowTitle(u"Ведомость материалов"_s);
    setObjectName(u"StatementWindow"_s);
    resize(1100, 620);

    positionsView = makeTable(u"Позиции ведомости"_s);
    positionsView->setObjectName(u"PositionsView"_s);
    positionsView->setModel(model);
    positionsView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    positionsView->horizontalHeader()->setStretchLastSection(false);
    positionsView->setContextMenuPolicy(Qt::CustomContextMenu);
    // The delegate is parented to the view, so it is deleted with it.
    positionsView->setItemDelegate(new PositionDelegate(positionsView));
    // A refused edit is told once the editor has closed, not from inside its commit.
    connect(model, &StatementModel::editRefused, this, [this](const QString &message) {
        QTimer::singleShot(0, this, [message] { reportError(message); });
    });

    totalsView = makeTable(u"Итого по материалам"_s);
    totalsView->setObjectName(u"TotalsView"_s);
    totalsView->setModel(m_totals);
    totalsView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The totals are read-only here, which overrides the edit triggers makeTable set.
    totalsView->setEditTriggers(QAbstractItemView::NoEditTriggers);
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
    // Ctrl+D and Del belong to positionsView through addAction, and fire only while the focus is
    // in it. Del typed in a cell editor or another control therefore never deletes positions.
    duplicateAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    positionsView->addAction(duplicateAction);
    connect(duplicateAction, &QAction::triggered, this, guarded([this] { duplicateCurrent(); }));

    deleteAction = new QAction(u"&Удалить позицию"_s, this);
    deleteAction->setObjectName(u"DeleteAction"_s);
    deleteAction->setShortcut(QKeySequence::Delete);
    deleteAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    positionsView->addAction(deleteAction);
    connect(deleteAction, &QAction::triggered, this, guarded([this] { deleteSelected(); }));

    undoAction = model->undoStack()->createUndoAction(this, u"&Отменить"_s);
    undoAction->setObjectName(u"UndoAction"_s);
    undoAction->setShortcut(QKeySequence::Undo);
    // Undo and redo are added to the window itself, so their keys work whichever child has the
    // focus.
    undoAction->setShortcutContext(Qt::WindowShortcut);
    redoAction = model->undoStack()->createRedoAction(this, u"&Повторить"_s);
    redoAction->setObjectName(u"RedoAction"_s);
    // The platform's redo keys, and both common ones whichever it has.
    QList<QKeySequence> redoKeys = QKeySequence::keyBindings(QKeySequence::Redo);
    // The check keeps the list free of repeats. If the platform's Redo binding is only
    // Ctrl+Shift+Z, Ctrl+Y is appended and that key is not added twice.
    for (const QKeySequence &k : { QKeySequence(u"Ctrl+Y"_s), QKeySequence(u"Ctrl+Shift+Z"_s) }) {
        if (!redoKeys.contains(k))
            redoKeys << k;
    }
    redoAction->setShortcuts(redoKeys);
    redoAction->setShortcutContext(Qt::WindowShortcut);
    addAction(undoAction);
    addAction(redoAction);

    // The menu lives on the stack, and exec blocks until it closes. The point arrives in viewport
    // coordinates, hence the mapping through the viewport. The actions keep the enabled state set
    // by updateButtons.
    connect(positionsView, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        QMenu menu(this);
        menu.addAction(editAction);
        menu.addAction(duplicateAction);
        menu.addAction(deleteAction);
        menu.addSeparator();
        menu.addAction(undoAction);
        menu.addAction(redoAction);
        menu.exec(positionsView->viewport()->mapToGlobal(at));
    });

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
    connect(excelButton, &QPushButton::clicked, this,
        guarded([this] { exportWithDialog(Format::Excel); }));
    connect(
        csvButton, &QPushButton::clicked, this, guarded([this] { exportWithDialog(Format::Csv); }));
    connect(
        pdfButton, &QPushButton::clicked, this, guarded([this] { exportWithDialog(Format::Pdf); }));
    connect(printButton, &QPushButton::clicked, this, guarded([this] { print(); }));
    connect(editButton, &QPushButton::clicked, this, guarded([this] { editInputs(); }));
    connect(deleteButton, &QPushButton::clicked, this, guarded([this] { deleteSelected(); }));

    auto *buttons = new QHBoxLayout;
    // The export buttons sit on the left, and edit and delete are pushed to the right by the
    // stretch.
    for (QPushButton *b : { excelButton, csvButton, pdfButton, printButton })
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(editButton);
    buttons->addWidget(deleteButton);

    auto *positionsLabel = new QLabel(u"По&зиции:"_s);
    // The buddy makes the label's mnemonic move the focus into the table.
    positionsLabel->setBuddy(positionsView);
    auto *totalsLabel = new QLabel(u"&Итого по материалам:"_s);
    totalsLabel->setBuddy(totalsView);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(positionsLabel);
    layout->addWidget(m_empty);
    // When there is spare height, the positions get three parts and the totals two.
    layout->addWidget(positionsView, 3);
    layout->addWidget(totalsLabel);
    layout->addWidget(totalsView, 2);

    connect(model, &StatementModel::statementChanged, this, &StatementWindow::updateButtons);
    // The columns fit their texts once the event loop is back: one fitting for many changes.
    const auto fitColumns = [this] {
        // A fit already queued absorbs later requests. For example, ten row insertions in one
        // event-loop turn cause a single resizeColumnsToContents.
        if (m_fitPending)
            return;
        m_fitPending = true;
        QTimer::singleShot(0, this, [this] {
            m_fitPending = false;
            positionsView->resizeColumnsToContents();
        });
    };
    connect(model, &QAbstractItemModel::modelReset, this, fitColumns);
    // New material columns reset the model: the current position stays current.
    connect(model, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        const QModelIndex current = positionsView->currentIndex();
        m_currentBeforeReset = { current.row(), current.column() };
    });
    connect(model, &QAbstractItemModel::modelReset, this, [this] {
        const auto [row, column] = m_currentBeforeReset;
        // The position is restored only if its row still exists. The column is clamped to the last
        // one: a current column 7 in a model that now has 5 columns becomes column 4.
        if (row >= 0 && row < m_model->rowCount())
            positionsView->setCurrentIndex(
                m_model->index(row, std::min(column, m_model->columnCount() - 1)));
    });
    connect(model, &QAbstractItemModel::rowsInserted, this,
        [fitColumns](const QModelIndex &, int first) {
            // Only insertions starting among the first 50 rows refit the columns. An append at row
            // 120 keeps the widths as they are.
            if (first < 50) // a few rows tell the widths; a long statement keeps them
                fitColumns();
        });
    connect(positionsView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        &StatementWindow::updateButtons);
    connect(positionsView->selectionModel(), &QItemSelectionModel::currentChanged, this,
        &StatementWindow::updateButtons);
    positionsView->resizeColumnsToContents();
    updateButtons();
}

// The exports and print need at least one row. Delete needs a selection, while edit and duplicate
// need a current row. The empty note shows only when there are no rows.
void StatementWindow::updateButtons()
{
    const bool any = m_model->rowCount() > 0;
    m_empty->setVisible(!any);
    for (QPushButton *b : { excelButton, csvButton, pdfButton, printButton })
        b->setEnabled(any);
    const bool selected = positionsView->selectionModel()->hasSelection();
    deleteButton->setEnabled(selected);
    deleteAction->setEnabled(selected);
    const bool current = currentRow() >= 0;
    editButton->setEnabled(current);
    editAction->setEnabled(current);
    duplicateAction->setEnabled(current);
}

// Gives -1 both for an invalid current index and for an empty model.
int StatementWindow::currentRow() const
{
    const QModelIndex current = positionsView->currentIndex();
    return current.isValid() && m_model->rowCount() > 0 ? current.row() : -1;
}

// A position saved without a calculator cannot be reopened, so an AppError is thrown. The dialog
// is opened window-modal through open() and deletes itself when it closes. The row is captured
// when the dialog opens.
void StatementWindow::editInputs()
{
    const int row = currentRow();
    if (row < 0)
        return;
    const Calculation &calculation = m_model->statement().at(row).calculation;
    if (!calculation.calculator)
        throw AppError(u"Исходные данные этой позиции не сохранились: ее нельзя пересчитать"_s);
    auto *dialog = new PositionInputsDialog(calculation, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::accepted, this, [this, dialog, row] {
        // If the dialog gave no result, or the statement now has fewer rows than the captured row,
        // the change is dropped.
        if (!dialog->result() || row >= m_model->rowCount())
            return;
        m_model->changeInputs(row, *dialog->result());
        // The signal carries the work text from the dialog's result after the model has taken it.
        emit inputsChanged(dialog->result()->work);
    });
    // Back in the table, whichever way the dialog closed.
    connect(dialog, &QDialog::finished, this, [this] {
        activateWindow();
        positionsView->setFocus(Qt::OtherFocusReason);
    });
    dialog->open();
}

void StatementWindow::duplicateCurrent()
{
    const int row = currentRow();
    if (row < 0)
        return;
    // The copy is placed below the original, and the current index moves to its Name cell.
    // Duplicating row 2 makes (3, Name) current.
    m_model->duplicatePosition(row);
    positionsView->setCurrentIndex(m_model->index(row + 1, StatementModel::Name));
}

void StatementWindow::deleteSelected()
{
    // Every row in the selection counts. With no selection, the current row is used instead.
    QList<int> rows;
    for (const QModelIndex &i : positionsView->selectionModel()->selectedRows())
        rows << i.row();
    if (rows.isEmpty() && positionsView->currentIndex().isValid())
        rows << positionsView->currentIndex().row();
    m_model->removePositions(rows);
}

QString statementPath(StatementWindow::Format format, const QString &date)
{
    using Format = StatementWindow::Format;
    const QString extension = format == Format::Excel ? u"xlsx"_s
        : format == Format::Csv                       ? u"csv"_s
                                                      : u"pdf"_s;
    // The path is relative. For example, Csv gives "data/Ведомость " plus safeFileName(date) plus
    // ".csv"; exportWithDialog resolves it against the working directory.
    return u"data/Ведомость "_s + safeFileName(date) + u'.' + extension;
}

QString StatementWindow::proposedPath(Format format) const
{
    return statementPath(format, m_date());
}

void StatementWindow::exportTo(Format format, const QString &path)
{
    // The bytes are built before the write, so a failing export throws before the file is touched.
    const QByteArray bytes = statementBytes(*m_model, format, m_date());
    try {
        // Only EInOutError is translated into a Russian AppError with the native path and the
        // system's error text. Other exceptions pass through unchanged.
        writeFileAtomically(path, bytes);
    } catch (const EInOutError &e) {
        // The statement speaks Russian; the English texts belong to the log's files.
        throw AppError(u"Не удалось сохранить ведомость в файл «%1»: %2"_s.arg(
            QDir::toNativeSeparators(path), systemErrorText(e.errorCode())));
    }
    // The statement is marked saved only after the write succeeded, so a failure leaves it
    // unsaved.
    m_model->markSaved();
}

void StatementWindow::exportWithDialog(Format format)
{
    const QString filter = format == Format::Excel ? u"Книга Excel (*.xlsx)"_s
        : format == Format::Csv                    ? u"CSV (*.csv)"_s
                                                   : u"PDF (*.pdf)"_s;
    // Qt's own dialog, whose texts can be given in Russian.
    QFileDialog dialog(this, u"Сохранить ведомость"_s);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(filter);
    // The default suffix comes from the proposed path ("xlsx", "csv" or "pdf"), so a name typed
    // without an extension gets it.
    dialog.setDefaultSuffix(QFileInfo(proposedPath(format)).suffix());
    dialog.setLabelText(QFileDialog::LookIn, u"Папка:"_s);
    dialog.setLabelText(QFileDialog::FileName, u"Имя файла:"_s);
    dialog.setLabelText(QFileDialog::FileType, u"Тип файла:"_s);
    dialog.setLabelText(QFileDialog::Accept, u"&Сохранить"_s);
    dialog.setLabelText(QFileDialog::Reject, u"Отмена"_s);
    // The proposed relative path is made absolute against the working directory, so the dialog
    // opens in that folder with the name already filled in.
    dialog.selectFile(QDir::current().absoluteFilePath(proposedPath(format)));
    // If the dialog is cancelled or nothing is selected, nothing is written. Exceptions from
    // exportTo propagate to the caller.
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        exportTo(format, dialog.selectedFiles().constFirst());
}

void StatementWindow::print()
{
    // The date is fetched afresh on every call, so the preview carries the current day's date.
    statementExports().preview(this, m_model->statement(), m_date());
}
