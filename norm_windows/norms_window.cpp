// The window of the norm table and the firm's set.
#include "norm_windows/norms_window.h"

#include "base/app_error.h"
#include "base/atomic_file.h"
#include "base/error_report.h"
#include "base/file_read.h"
#include "base/in_out_error.h"
#include "base/system_error_text.h"
#include "calc/calculator.h"
#include "dialogs/questions.h"
#include "export/export_module.h"
#include "files/norm_set_file.h"
#include "norm_windows/firm_works_panel.h"
#include "norm_windows/norm_book.h"
#include "norm_windows/table_file.h"

#include <QAction>
#include <QActionGroup>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTreeView>
#include <QVBoxLayout>

#include <map>

using namespace Qt::StringLiterals;

namespace {
// Every cell the tree shows is made here and is read-only, so a figure is changed only through
// NormEditDialog and never in place.
QStandardItem *cell(const QString &text)
{
    auto *item = new QStandardItem(text);
    item->setEditable(false);
    return item;
}

// The role of a figure's row that holds its record's place in the set.
constexpr int kRecordRole = Qt::UserRole + 1;

// A negative choice, or a calculator id that findCalculator does not know, gives the caption for
// all kinds of work. Otherwise the choice is used as an index into the calculator's choices, and
// that entry's item text is returned.
QString choiceText(const NormRecord &r)
{
    const Calculator *calculator = findCalculator(QString::fromStdString(r.calculator));
    if (r.choice < 0 || !calculator)
        return u"Все виды работ"_s;
    return QString::fromUtf16(calculator->choices[std::size_t(r.choice)].item);
}

// The one window of each book.
std::map<const NormBook *, QPointer<NormsWindow>> &openWindows()
{
    // A function-local static is built on the first call and lives for the whole program. Its keys
    // are book addresses. A QPointer value becomes null when its window is deleted, so a stale
    // entry reads as no window at all.
    static std::map<const NormBook *, QPointer<NormsWindow>> windows;
    return windows;
}
} // namespace

// The dialog works on its own copy of the record, and only record() hands the result back. The
// heading is HTML-escaped because the <b> and <br> tags make the label render rich text.
NormEditDialog::NormEditDialog(const NormRecord &record, QWidget *parent)
    : QDialog(parent)
    , m_record(record)
{
    setObjectName(u"NormEditDialog"_s);
    setWindowTitle(u"Изменение нормы"_s);
    const QString unit = normUnit(record.key);
    auto *what = new QLabel(u"<b>%1</b><br>%2<br>на %3"_s.arg(normName(record.key).toHtmlEscaped(),
        choiceText(record).toHtmlEscaped(), record.measure.toHtmlEscaped()));
    what->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // This can be empty when the record has no built-in figure; accept() then counts any figure as
    // changed.
    const QString built = builtInFigure(record);
    auto *builtIn = new QLabel(built + u' ' + unit);
    builtIn->setObjectName(u"builtInFigure"_s);
    builtIn->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    figureEdit = new QLineEdit(record.figure);
    figureEdit->setObjectName(u"figureEdit"_s);
    figureEdit->setMaxLength(64);
    reasonEdit = new QLineEdit(record.reason);
    reasonEdit->setObjectName(u"reasonEdit"_s);
    reasonEdit->setPlaceholderText(u"приказ предприятия, лист поставщика, шифр нормы"_s);
    errorLabel = makeErrorLabel(u"errorLabel"_s);
    auto *form = new QFormLayout;
    form->addRow(u"Встроенная норма:"_s, builtIn);
    auto *figureLabel = new QLabel(u"&Норма, %1:"_s.arg(unit));
    figureLabel->setBuddy(figureEdit);
    form->addRow(figureLabel, figureEdit);
    auto *reasonLabel = new QLabel(u"&Обоснование изменения:"_s);
    reasonLabel->setBuddy(reasonEdit);
    form->addRow(reasonLabel, reasonEdit);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText(u"OK"_s);
    buttons->button(QDialogButtonBox::Cancel)->setText(u"Отмена"_s);
    connect(buttons, &QDialogButtonBox::accepted, this, &NormEditDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(what);
    layout->addLayout(form);
    layout->addWidget(errorLabel);
    layout->addWidget(buttons);
    resize(520, sizeHint().height());
    // The whole figure is selected, so typing replaces it rather than appending to it.
    figureEdit->selectAll();
    figureEdit->setFocus();
}

void NormEditDialog::accept()
{
    // A refusal keeps the dialog open. It shows the reason under the fields, sets it as the
    // label's accessible name so screen readers announce it, and puts the offending field in focus
    // with its text selected.
    const auto refuse = [this](QLineEdit *field, const QString &why) {
        errorLabel->setText(why);
        errorLabel->setAccessibleName(why);
        field->setFocus();
        field->selectAll();
    };
    QString figure;
    // checkNormFigure returns an empty text when the input is accepted and writes the normalised
    // figure into `figure`; otherwise it returns the reason for refusing.
    if (const QString why = checkNormFigure(figureEdit->text(), &figure); !why.isEmpty())
        return refuse(figureEdit, u"Норма: "_s + why + u'.');
    const QString built = builtInFigure(m_record);
    // The two figures are compared by their ReadNumber values with a comma as the decimal sign,
    // not as text, so two spellings of one number count as unchanged.
    const bool changed = built.isEmpty() || ReadNumber(figure, u',') != ReadNumber(built, u',');
    const QString reason = reasonEdit->text().trimmed();
    // Only a figure that differs from the built-in one needs a reason. Putting the built-in figure
    // back needs none.
    if (changed && reason.isEmpty())
        return refuse(reasonEdit,
            u"Обоснование изменения: укажите, почему норма отличается от встроенной (%1) — приказ "
            u"предприятия, лист поставщика или шифр нормы."_s.arg(built));
    if (changed) {
        m_record.figure = figure;
        m_record.reason = reason;
        m_record.status = NormStatus::ChangedByFirm;
    } else {
        // The built-in figure again: the record as built in.
        if (const NormRecord *original = NormSet::builtIn().record(m_record))
            m_record = *original;
    }
    QDialog::accept();
}

// m_edited is a value member holding the firm's set, so edits stay in the window until save()
// hands them to the book.
NormsWindow::NormsWindow(NormBook &book, QWidget *parent)
    : QDialog(parent)
    , m_book(book)
    , m_edited(book.firm())
    , m_model(new QStandardItemModel(this))
{
    setObjectName(u"normsWindow"_s);
    setWindowTitle(u"Нормы расхода"_s);
    setLabel = new QLabel;
    setLabel->setObjectName(u"setLabel"_s);
    setLabel->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);

    normsTree = new QTreeView;
    normsTree->setObjectName(u"normsTree"_s);
    normsTree->setAccessibleName(u"Нормы расхода"_s);
    normsTree->setModel(m_model);
    // In-place editing is off, so Enter or a double-click raises `activated` and opens the edit
    // dialog instead.
    normsTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    normsTree->setAlternatingRowColors(true);
    connect(normsTree, &QTreeView::activated, this, guarded([this] { editCurrent(); }));

    auto *menuBar = new QMenuBar(this);
    QMenu *menu = menuBar->addMenu(u"&Нормы"_s);
    menu->setObjectName(u"NormsSetMenu"_s);
    // A QActionGroup is exclusive by default, so checking one set's action unchecks the other.
    // fill() sets the check from the book's chosen set.
    auto *sets = new QActionGroup(this);
    builtInAction = menu->addAction(u"Набор: &встроенный"_s);
    builtInAction->setObjectName(u"BuiltInSetAction"_s);
    firmAction = menu->addAction(u"Набор: &предприятия"_s);
    firmAction->setObjectName(u"FirmSetAction"_s);
    for (QAction *a : { builtInAction, firmAction }) {
        a->setCheckable(true);
        sets->addAction(a);
    }
    connect(builtInAction, &QAction::triggered, this, [this] { choose(NormSet::BuiltIn); });
    connect(firmAction, &QAction::triggered, this, [this] { choose(NormSet::Firm); });
    menu->addSeparator();
    editAction = menu->addAction(u"&Изменить норму…"_s);
    editAction->setObjectName(u"EditNormAction"_s);
    editAction->setShortcut(Qt::Key_F2);
    connect(editAction, &QAction::triggered, this, guarded([this] { editCurrent(); }));
    restoreAction = menu->addAction(u"&Вернуть встроенную норму"_s);
    restoreAction->setObjectName(u"RestoreNormAction"_s);
    connect(restoreAction, &QAction::triggered, this, guarded([this] { restoreCurrent(); }));
    menu->addSeparator();
    importAction = menu->addAction(u"И&мпорт…"_s);
    importAction->setObjectName(u"ImportNormsAction"_s);
    const QString filter = u"Нормы (*.csv *.xlsx);;CSV (*.csv);;Книга Excel (*.xlsx)"_s;
    // The filter is captured by value because the lambda runs long after the constructor has
    // returned.
    connect(importAction, &QAction::triggered, this, guarded([this, filter] {
        const QString file = askForFilePath(this, u"Импорт норм предприятия"_s, filter,
            u"data/Нормы.csv"_s, QFileDialog::AcceptOpen);
        if (!file.isEmpty())
            importFile(file);
    }));
    exportAction = menu->addAction(u"&Экспорт…"_s);
    exportAction->setObjectName(u"ExportNormsAction"_s);
    connect(exportAction, &QAction::triggered, this, guarded([this] {
        const QString file = askForFilePath(this, u"Экспорт норм"_s,
            u"CSV (*.csv);;Книга Excel (*.xlsx)"_s, u"data/Нормы.csv"_s, QFileDialog::AcceptSave);
        if (!file.isEmpty())
            exportFile(file);
    }));
    menu->addSeparator();
    saveAction = menu->addAction(u"&Сохранить"_s);
    saveAction->setObjectName(u"SaveNormsAction"_s);
    saveAction->setShortcut(QKeySequence::Save);
    connect(saveAction, &QAction::triggered, this, [this] { save(); });
    // Closing goes through reject(), which is overridden to ask about unsaved changes.
    menu->addAction(u"&Закрыть"_s, this, &QDialog::reject);
    // The window's shortcuts work wherever the focus is in it.
    for (QAction *a : menu->actions())
        addAction(a);

    editButton = new QPushButton(u"&Изменить…"_s);
    editButton->setObjectName(u"EditNormButton"_s);
    // Each button triggers its action, so the button and the menu entry run the same guarded code.
    connect(editButton, &QPushButton::clicked, editAction, &QAction::trigger);
    saveButton = new QPushButton(u"&Сохранить"_s);
    saveButton->setObjectName(u"SaveNormsButton"_s);
    connect(saveButton, &QPushButton::clicked, saveAction, &QAction::trigger);
    auto *close = new QPushButton(u"Закрыть"_s);
    close->setObjectName(u"CloseNormsButton"_s);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(editButton);
    buttons->addStretch(1);
    buttons->addWidget(saveButton);
    buttons->addWidget(close);

    // This is the default question. As a member function object it can be replaced before the
    // window closes.
    askToSaveChanges = [this] {
        return askYesNoCancel(this, u"Нормы расхода"_s, u"Сохранить изменения норм предприятия?"_s,
            u"Нормы предприятия изменены и еще не сохранены."_s);
    };
    // The Warning icon appears only when some row was refused. The short text lists the first 10
    // refused rows, plus an ellipsis line when there are more; for example, 12 refused rows give
    // 10 lines and "…". The full list goes into the detailed text.
    showImportReport = [this](int taken, qsizetype refusedCount, const QStringList &refused) {
        QMessageBox box(refused.isEmpty() ? QMessageBox::Information : QMessageBox::Warning,
            u"Импорт норм предприятия"_s,
            u"Принято строк: %1. Не принято: %2."_s.arg(taken).arg(refusedCount), QMessageBox::Ok,
            this);
        if (!refused.isEmpty()) {
            box.setInformativeText(
                refused.mid(0, 10).join(u'\n') + (refused.size() > 10 ? u"\n…"_s : QString()));
            box.setDetailedText(refused.join(u'\n'));
        }
        box.exec();
    };

    // The figures of the calculations, and the works the firm defined itself.
    worksPanel = new FirmWorksPanel(m_book);
    auto *normsPage = new QWidget;
    auto *normsLayout = new QVBoxLayout(normsPage);
    normsLayout->setContentsMargins(0, 0, 0, 0);
    normsLayout->addWidget(setLabel);
    normsLayout->addWidget(normsTree);
    tabs = new QTabWidget;
    tabs->setObjectName(u"normsTabs"_s);
    tabs->addTab(normsPage, u"Но&рмы расчетов"_s);
    tabs->addTab(worksPanel, u"Сво&и работы"_s);
    QMenu *works = menuBar->addMenu(u"&Работы"_s);
    works->setObjectName(u"WorksMenu"_s);
    // Each works-menu entry switches to the works tab and clicks the panel's own button, so the
    // panel's handlers do the work. The [&] capture is used only while the constructor runs, while
    // the connected lambda captures this and the button by value.
    const auto workAction = [&](const QString &text, const char *name, QPushButton *button) {
        QAction *a = works->addAction(text);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, [this, button] {
            tabs->setCurrentWidget(worksPanel);
            button->click();
        });
        return a;
    };
    addWorkAction = workAction(u"&Добавить работу…"_s, "AddWorkAction", worksPanel->addButton);
    workAction(u"&Изменить работу…"_s, "EditWorkAction", worksPanel->editButton);
    workAction(u"&Копировать работу…"_s, "CopyWorkAction", worksPanel->copyButton);
    workAction(u"&Удалить работу"_s, "DeleteWorkAction", worksPanel->deleteButton);
    works->addSeparator();
    const QString worksFilter = u"Работы (*.csv *.xlsx);;CSV (*.csv);;Книга Excel (*.xlsx)"_s;
    QAction *importWorks = works->addAction(u"И&мпорт работ…"_s);
    importWorks->setObjectName(u"ImportWorksAction"_s);
    connect(importWorks, &QAction::triggered, this, guarded([this, worksFilter] {
        const QString file = askForFilePath(this, u"Импорт работ предприятия"_s, worksFilter,
            u"data/Работы.csv"_s, QFileDialog::AcceptOpen);
        if (!file.isEmpty()) {
            tabs->setCurrentWidget(worksPanel);
            worksPanel->importFile(file);
        }
    }));
    QAction *exportWorks = works->addAction(u"&Экспорт работ…"_s);
    exportWorks->setObjectName(u"ExportWorksAction"_s);
    connect(exportWorks, &QAction::triggered, this, guarded([this] {
        const QString file = askForFilePath(this, u"Экспорт работ предприятия"_s,
            u"CSV (*.csv);;Книга Excel (*.xlsx)"_s, u"data/Работы.csv"_s, QFileDialog::AcceptSave);
        if (!file.isEmpty())
            worksPanel->exportFile(file);
    }));
    // Switching tabs re-evaluates the edit button, which is enabled only on the first tab.
    connect(tabs, &QTabWidget::currentChanged, this, &NormsWindow::updateActions);

    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(menuBar);
    layout->addWidget(tabs);
    layout->addLayout(buttons);
    fill();
    // Row 0 is a work row, which carries no record, so the actions that fill() has just set stay
    // correct even though currentChanged is connected only afterwards.
    normsTree->setCurrentIndex(m_model->index(0, 0));
    connect(normsTree->selectionModel(), &QItemSelectionModel::currentChanged, this,
        &NormsWindow::updateActions);
    // When the book changes, unsaved edits are kept over the book's firm set, and the tree is
    // rebuilt either way.
    connect(&m_book, &NormBook::currentChanged, this, [this] {
        if (!m_changed)
            m_edited = m_book.firm();
        fill();
    });
    // Name through Measure fit their contents. Source gets a fixed 240 pixels, and its tooltip
    // shows the full title. Status and BuiltInFigure are sized to their widest expected text plus
    // 16 pixels.
    for (int c = Name; c < Source; ++c)
        normsTree->resizeColumnToContents(c);
    normsTree->header()->resizeSection(Source, 240);
    normsTree->header()->resizeSection(
        Status, normsTree->fontMetrics().horizontalAdvance(u"изменено предприятием"_s) + 16);
    normsTree->header()->resizeSection(
        BuiltInFigure, normsTree->fontMetrics().horizontalAdvance(u"Встроенная норма"_s) + 16);
    resize(1240, 600);
}

const NormSet &NormsWindow::shownSet() const
{
    return m_book.chosen() == NormSet::Firm ? m_edited : NormSet::builtIn();
}

void NormsWindow::fill()
{
    // The model is cleared and rebuilt below, so the current row is remembered as its chain of row
    // numbers from the top. For example, the third figure under choice 0 of work 2 gives the path
    // [2, 0, 2], which is walked again after the rebuild.
    const QModelIndex was = normsTree->currentIndex();
    const QList<int> path = [&] {
        QList<int> rows;
        for (QModelIndex i = was; i.isValid(); i = i.parent())
            rows.prepend(i.row());
        return rows;
    }();
    m_model->clear();
    m_model->setHorizontalHeaderLabels(
        { u"Работа, материал"_s, u"Норма"_s, u"Ед. изм."_s, u"На единицу работ"_s, u"Источник"_s,
            u"Статус"_s, u"Встроенная норма"_s, u"Обоснование изменения"_s });
    const NormSet &set = shownSet();
    // Work by work in the registry's order, choice by choice, figure by figure.
    for (const Calculator *calculator : calculators()) {
        QStandardItem *work = cell(QString::fromUtf16(calculator->work));
        // Choice rows are keyed by choice number but appended in the order their first record
        // appears in the set. operator[] default-inserts a null pointer, which marks a choice that
        // has not been seen yet.
        std::map<int, QStandardItem *> choices;
        // The index i is stored in kRecordRole; currentRecord reads it back to index
        // m_edited.records().
        for (std::size_t i = 0; i < set.records().size(); ++i) {
            const NormRecord &r = set.records()[i];
            if (r.calculator != calculator->id)
                continue;
            QStandardItem *&choice = choices[r.choice];
            if (!choice) {
                choice = cell(choiceText(r));
                work->appendRow(choice);
            }
            QStandardItem *name = cell(normName(r.key));
            // Only the Name column carries the record's index; currentRecord reads it through
            // siblingAtColumn(Name).
            name->setData(int(i), kRecordRole);
            QStandardItem *source = cell(r.source);
            source->setToolTip(source->text()); // a long title is cut in its column
            const QString built = builtInFigure(r);
            // Here the figures are compared as text. A changed figure is shown in bold, and the
            // BuiltInFigure column shows the built-in figure only for changed rows.
            const bool changed = built != r.figure;
            QStandardItem *figure = cell(r.figure);
            if (changed) {
                QFont bold = figure->font();
                bold.setBold(true);
                figure->setFont(bold);
            }
            QStandardItem *reason = cell(r.reason);
            reason->setToolTip(r.reason);
            choice->appendRow({ name, figure, cell(normUnit(r.key)), cell(r.measure), source,
                cell(normStatusText(r.status)), cell(changed ? built : QString()), reason });
        }
        // A calculator is appended even when the set has no records for it, so every calculator in
        // the registry gets a work row.
        m_model->appendRow(work);
    }
    normsTree->expandAll();
    QModelIndex again;
    for (const int row : path)
        again = m_model->index(row, 0, again);
    // A path that no longer exists in the rebuilt model gives an invalid index, and the selection
    // is then left as the cleared model has it.
    if (again.isValid())
        normsTree->setCurrentIndex(again);
    const bool firm = m_book.chosen() == NormSet::Firm;
    int changedCount = 0;
    // Changes are counted in m_edited even while the built-in set is shown, but the count is only
    // displayed for the firm's set.
    for (const NormRecord &r : m_edited.records())
        changedCount += builtInFigure(r) != r.figure;
    QString label = firm ? u"Набор норм: предприятия (изменено норм: %1)"_s.arg(changedCount)
                         : u"Набор норм: встроенный"_s;
    if (m_changed)
        label += u" — изменения не сохранены"_s;
    setLabel->setText(label);
    setLabel->setAccessibleName(label);
    (firm ? firmAction : builtInAction)->setChecked(true);
    updateActions();
}

int NormsWindow::currentRecord() const
{
    // The built-in set cannot be edited, so it never yields a record. Work rows and choice rows
    // carry no kRecordRole, so they give -1 as well.
    if (m_book.chosen() != NormSet::Firm)
        return -1;
    const QModelIndex current = normsTree->currentIndex();
    if (!current.isValid())
        return -1;
    const QVariant record = current.siblingAtColumn(Name).data(kRecordRole);
    return record.isValid() ? record.toInt() : -1;
}

void NormsWindow::updateActions()
{
    const bool firm = m_book.chosen() == NormSet::Firm;
    const int record = currentRecord();
    editAction->setEnabled(record >= 0);
    // The button depends on the set and the tab, not on the row. With the firm's set shown and no
    // figure row current, clicking it reaches editCurrent, which then returns false without a
    // message.
    editButton->setEnabled(firm && (!tabs || tabs->currentIndex() == 0));
    // Restoring is offered only when the figure's text differs from the built-in one.
    restoreAction->setEnabled(record >= 0
        && builtInFigure(m_edited.records()[std::size_t(record)])
            != m_edited.records()[std::size_t(record)].figure);
    importAction->setEnabled(true);
    saveAction->setEnabled(m_changed);
    saveButton->setEnabled(m_changed);
}

void NormsWindow::choose(NormSet::Kind kind)
{
    // The book is switched first so that shownSet(), which fill() reads, already returns the newly
    // chosen set.
    m_book.choose(kind);
    fill();
}

bool NormsWindow::editCurrent()
{
    const int i = currentRecord();
    if (i < 0) {
        // A message appears only when the built-in set is shown. In the firm's set, a work row or
        // choice row is simply ignored.
        if (m_book.chosen() != NormSet::Firm)
            reportError(u"Встроенные нормы не изменяются. Выберите «Нормы» → «Набор: "
                        u"предприятия», чтобы изменить норму в наборе предприятия"_s);
        return false;
    }
    NormEditDialog dialog(m_edited.records()[std::size_t(i)], this);
    if (runEditDialog(dialog) != QDialog::Accepted)
        return false;
    changeRecord(dialog.record());
    return true;
}

void NormsWindow::restoreCurrent()
{
    const int i = currentRecord();
    if (i < 0)
        return;
    const NormRecord &r = m_edited.records()[std::size_t(i)];
    // If the built-in set has no matching record, nothing changes.
    if (const NormRecord *built = NormSet::builtIn().record(r))
        changeRecord(*built);
}

void NormsWindow::changeRecord(const NormRecord &record)
{
    std::vector<NormRecord> records = m_edited.records();
    // A record is matched by calculator, choice and key, and every match is replaced.
    for (NormRecord &r : records)
        if (r.calculator == record.calculator && r.choice == record.choice && r.key == record.key)
            r = record;
    // When nothing differs, because no record matched or the figure is the same, the window is not
    // marked changed and no copy is written.
    if (records == m_edited.records())
        return;
    m_edited = NormSet(std::move(records), NormSet::Firm);
    m_changed = true;
    keepUnsavedChanges();
    fill();
}

bool NormsWindow::save()
{
    // runGuarded returns false when saving threw. In that case the flag, the copy beside the file
    // and the tree are left unchanged.
    if (!runGuarded([this] { m_book.saveFirm(m_edited); }))
        return false;
    m_changed = false;
    // Once the book holds the saved set, the crash copy beside the file is no longer needed.
    QFile::remove(unsavedNormSetPath(m_book.path()));
    fill();
    return true;
}

void NormsWindow::importFile(const QString &path)
{
    // importedTableRows throws AppError when the file cannot be read; rows the parser rejects are
    // counted and listed in `imported`.
    const NormImport imported = normSetFromRows(importedTableRows(path));
    // The figures the file gives take the place of the set's; the others stay as they are.
    if (!imported.given.empty()) {
        std::vector<NormRecord> records = m_edited.records();
        // Only records already in the set are replaced. A given figure that matches no calculator,
        // choice and key is not added.
        for (NormRecord &r : records)
            for (const NormRecord &given : imported.given)
                if (given.calculator == r.calculator && given.choice == r.choice
                    && given.key == r.key)
                    r = given;
        // Any file that gives figures switches the book to the firm's set, even when none of them
        // differs.
        m_book.choose(NormSet::Firm);
        if (records != m_edited.records()) {
            m_edited = NormSet(std::move(records), NormSet::Firm);
            m_changed = true;
            keepUnsavedChanges();
        }
    }
    fill();
    // The report is shown every time, even when the file gave nothing.
    showImportReport(imported.taken, imported.refusedCount, imported.refused);
}

void NormsWindow::exportFile(const QString &path)
{
    QByteArray bytes;
    // The extension is checked case-insensitively, so "NORMS.XLSX" also gives a workbook. Any
    // other extension gives CSV.
    if (path.endsWith(u".xlsx"_s, Qt::CaseInsensitive)) {
        QString error;
        bytes = statementExports().normTableXlsx(normTableRows(shownSet()), &error);
        if (!error.isEmpty())
            throw AppError(error);
    } else {
        bytes = normSetCsv(shownSet());
    }
    try {
        writeFileAtomically(path, bytes);
    } catch (const EInOutError &e) {
        throw AppError(u"Не удалось сохранить нормы в файл «%1»: %2"_s.arg(
            QDir::toNativeSeparators(path), systemErrorText(e.errorCode())));
    }
}

bool NormsWindow::mayClose()
{
    // The question is asked only when there are unsaved changes.
    return !m_changed || mayCloseAfter(askToSaveChanges(), [this] { return save(); });
}

void NormsWindow::reject()
{
    if (!mayClose())
        return;
    // Saved, or dropped by the user's word: the set is the saved one again.
    QFile::remove(unsavedNormSetPath(m_book.path()));
    m_changed = false;
    m_edited = m_book.firm();
    fill();
    QDialog::reject();
}

void NormsWindow::keepUnsavedChanges()
{
    if (!m_changed)
        return;
    // Written beside the set's file, never over it: offered the next time the window is opened,
    // if the program stops before the user saves or drops the changes.
    try {
        // The folder of the set's file is created first, because the copy may be written before
        // the set has ever been saved.
        QDir().mkpath(QFileInfo(m_book.path()).absolutePath());
        writeFileAtomically(unsavedNormSetPath(m_book.path()), normSetCsv(m_edited));
    } catch (const EInOutError &) {
        // Kept in the window still; the save itself will say what is wrong with the folder.
    }
}

// The copy is written, then m_changed is cleared so that a later mayClose does not ask.
// QDialog::reject is called directly, which skips the question and the removal of the copy that
// NormsWindow::reject would do.
void NormsWindow::closeKeepingChanges()
{
    keepUnsavedChanges();
    m_changed = false;
    QDialog::reject();
}

void NormsWindow::restoreUnsaved(const NormSet &set)
{
    m_edited = set;
    m_changed = true;
    // The restored edits belong to the firm's set, so that set is chosen and shown.
    // keepUnsavedChanges rewrites the copy from the loaded set.
    m_book.choose(NormSet::Firm);
    keepUnsavedChanges();
    fill();
}

void showNormsWindow(NormBook &book, QWidget *owner)
{
    // The destroyed-handler is connected once per book, on the first call, and removes the book's
    // entry. The lambda uses only the book's address.
    if (!openWindows().count(&book))
        QObject::connect(&book, &QObject::destroyed, [&book] { openWindows().erase(&book); });
    QPointer<NormsWindow> &window = openWindows()[&book];
    if (!window) {
        // The owner is the parent, and Qt::Window makes the window a separate top-level window
        // rather than a child widget.
        window = new NormsWindow(book, owner);
        window->setWindowFlag(Qt::Window);
        // Changes left unsaved when the program was stopped: the user says whether to go on
        // with them; either way the copy goes once it is answered.
        const QString unsaved = unsavedNormSetPath(book.path());
        if (QFileInfo::exists(unsaved)) {
            const QDateTime when = QFileInfo(unsaved).lastModified();
            const int answer = book.askToRestoreChanges
                ? book.askToRestoreChanges(when)
                : askYesNoCancel(owner, u"Нормы расхода"_s,
                    u"Восстановить несохраненные изменения норм предприятия?"_s,
                    u"Программа была остановлена %1, когда изменения норм предприятия еще не "
                    u"были сохранены. «Да» покажет их, чтобы их можно было сохранить; «Нет» "
                    u"удалит их."_s.arg(QLocale().toString(when, u"dd.MM.yyyy HH:mm"_s)));
            // Cancel deletes the new window and keeps the copy; the map's QPointer becomes null,
            // so the next call builds the window and asks again.
            if (answer == QMessageBox::Cancel) {
                delete window;
                return;
            }
            if (answer == QMessageBox::Yes) {
                // The loaded set is used even when some rows were refused, and at most the first
                // 10 refused rows are reported.
                const NormImport kept = loadNormSet(unsaved);
                window->restoreUnsaved(kept.set);
                if (kept.refusedCount > 0)
                    reportError(u"В несохраненных изменениях норм есть строки, которые не "
                                u"приняты:\n%1"_s.arg(kept.refused.mid(0, 10).join(u'\n')));
            } else {
                // Answering No deletes the copy, so it is not offered again.
                QFile::remove(unsaved);
            }
        }
    }
    window->show();
    window->raise();
    window->activateWindow();
    window->normsTree->setFocus();
}

NormsWindow *openNormsWindow(const NormBook &book)
{
    const auto it = openWindows().find(&book);
    // This returns nullptr when the book never had a window or its window was deleted.
    return it != openWindows().end() ? it->second.data() : nullptr;
}

bool closeNormsWindow(const NormBook &book, bool stopping)
{
    NormsWindow *window = openNormsWindow(book);
    // A window that was never shown, or is hidden, counts as already closed.
    if (!window || !window->isVisible())
        return true;
    if (stopping) {
        window->closeKeepingChanges();
        return true;
    }
    if (!window->mayClose())
        return false;
    // NormsWindow::reject is bypassed because mayClose has just been asked. As a result, its
    // removal of the copy and its reset of the edited set do not run here.
    window->QDialog::reject();
    return true;
}
