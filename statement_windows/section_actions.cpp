// The sections' menu, headings, totals' chooser and the moves of positions between sections.
#include "statement_windows/section_actions.h"

#include "base/error_report.h"
#include "statement_windows/statement_model.h"

#include <QAbstractItemView>
#include <QAction>
#include <QBoxLayout>
#include <QComboBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QItemSelectionModel>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QUndoStack>

#include <algorithm>

using namespace Qt::StringLiterals;

// Builds the actions and the menu, turns on dragging in the positions view, installs the default
// question callbacks and connects the model and selection signals. The closing layout() call then
// brings the spans, the totals chooser and the enabled states in line with what the model already
// holds. The object is parented to the window, so it lives as long as the window does.
SectionActions::SectionActions(StatementModel *model, TotalsModel *totals, QTableView *positions,
    QWidget *window, QBoxLayout *scopePlace)
    : QObject(window)
    , m_model(model)
    , m_totals(totals)
    , m_view(positions)
    , m_window(window)
    , m_scopePlace(scopePlace)
{
    // Makes one menu action, named so it can be looked up and parented to the window, with its
    // routine connected through guarded(). Only an action with keys is added to the window, where
    // Qt::WindowShortcut lets the keys work anywhere in the window. An action given an empty key
    // sequence is reached from the menu alone.
    const auto action = [this](const QString &text, const char *name, const QKeySequence &keys,
                            std::function<void()> routine) {
        auto *a = new QAction(text, m_window);
        a->setObjectName(QString::fromLatin1(name));
        if (!keys.isEmpty()) {
            a->setShortcut(keys);
            a->setShortcutContext(Qt::WindowShortcut);
            m_window->addAction(a);
        }
        connect(a, &QAction::triggered, this, guarded(std::move(routine)));
        return a;
    };
    addSectionAction = action(u"&Новый раздел…"_s, "AddSectionAction",
        QKeySequence(u"Ctrl+Shift+N"_s), [this] { addSection(); });
    addSubsectionAction = action(u"Новый &подраздел…"_s, "AddSubsectionAction",
        QKeySequence(u"Ctrl+Alt+N"_s), [this] { addSubsection(); });
    // Rename and remove get no window keys here. A heading's name is also edited in the table
    // itself, because StatementModel::flags makes its Number cell editable.
    renameAction = action(
        u"П&ереименовать раздел…"_s, "RenameSectionAction", {}, [this] { renameCurrent(); });
    removeAction
        = action(u"&Удалить раздел…"_s, "RemoveSectionAction", {}, [this] { removeCurrent(); });
    // The delta goes to moveCurrent and then to StatementModel::moveSection, which swaps the
    // section's block with the block of its neighbour on the same level.
    upAction = action(u"Раздел &выше"_s, "SectionUpAction", QKeySequence(u"Alt+Shift+Up"_s),
        [this] { moveCurrent(-1); });
    downAction = action(u"Раздел н&иже"_s, "SectionDownAction", QKeySequence(u"Alt+Shift+Down"_s),
        [this] { moveCurrent(+1); });
    moveToAction = action(u"Пере&местить в раздел…"_s, "MoveToSectionAction",
        QKeySequence(u"Ctrl+M"_s), [this] { moveSelectedTo(); });
    // Cut and paste belong to the table: a text field of the window keeps its own.
    cutAction = new QAction(u"Вы&резать позиции"_s, m_window);
    cutAction->setObjectName(u"CutPositionsAction"_s);
    cutAction->setShortcut(QKeySequence::Cut);
    // The action is added to the view rather than to the window, with a widget-with-children
    // context, so Ctrl+X and Ctrl+V trigger only while focus is in the table or in one of its
    // children.
    cutAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    m_view->addAction(cutAction);
    connect(cutAction, &QAction::triggered, this, guarded([this] { cut(); }));
    pasteAction = new QAction(u"Вст&авить позиции в раздел"_s, m_window);
    pasteAction->setObjectName(u"PastePositionsAction"_s);
    pasteAction->setShortcut(QKeySequence::Paste);
    pasteAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    m_view->addAction(pasteAction);
    connect(pasteAction, &QAction::triggered, this, guarded([this] { paste(); }));

    // The menu groups the section edits, then the section moves, then the position moves.
    menu = new QMenu(u"&Разделы"_s, m_window);
    menu->setObjectName(u"SectionsMenu"_s);
    menu->addAction(addSectionAction);
    menu->addAction(addSubsectionAction);
    menu->addAction(renameAction);
    menu->addAction(removeAction);
    menu->addSeparator();
    menu->addAction(upAction);
    menu->addAction(downAction);
    menu->addSeparator();
    menu->addAction(moveToAction);
    menu->addAction(cutAction);
    menu->addAction(pasteAction);

    // Positions are dragged onto the rows of another section; without sections nothing drags.
    m_view->setDragEnabled(true);
    m_view->setAcceptDrops(true);
    m_view->setDropIndicatorShown(true);
    // DragDrop with MoveAction as the default, and overwrite mode off, so a drop lands either
    // between rows (a row and an invalid parent) or onto a row (a valid parent). These are the two
    // cases StatementModel::dropPlace tells apart. The model only marks position rows as draggable
    // while headings exist.
    m_view->setDragDropMode(QAbstractItemView::DragDrop);
    m_view->setDefaultDropAction(Qt::MoveAction);
    m_view->setDragDropOverwriteMode(false);

    // Made here without a parent and hidden. It is a public member for the window to place.
    cutNote = new QLabel;
    cutNote->setObjectName(u"CutNote"_s);
    cutNote->setWordWrap(true);
    cutNote->hide();

    // The default name question is a modal text input that starts with the suggested name. Cancel
    // gives nullopt, but OK on an empty field gives an empty string, which
    // StatementModel::sectionName then refuses with an editRefused message.
    askForName = [this](const QString &title, const QString &name) -> std::optional<QString> {
        bool ok = false;
        const QString text = QInputDialog::getText(
            m_window, title, u"Название раздела:"_s, QLineEdit::Normal, name, &ok);
        return ok ? std::optional(text) : std::nullopt;
    };
    // The default removal question has three buttons. Escape maps to Cancel and Enter to
    // «Перенести позиции», so the keyboard defaults never delete positions. Any close without one
    // of the first two buttons also counts as Cancel.
    askToRemove = [this](const QString &section, int positions, const QString &up) {
        QMessageBox box(QMessageBox::Question, u"Удаление раздела"_s,
            u"В разделе «%1» позиций: %2."_s.arg(section).arg(positions), {}, m_window);
        box.setInformativeText(
            u"Раздел удаляется вместе со своими подразделами. Позиции можно "
            u"перенести в «%1» или удалить вместе с ним; это можно отменить."_s.arg(up));
        QPushButton *move = box.addButton(u"&Перенести позиции"_s, QMessageBox::AcceptRole);
        QPushButton *drop = box.addButton(u"&Удалить с позициями"_s, QMessageBox::DestructiveRole);
        box.setEscapeButton(box.addButton(u"Отмена"_s, QMessageBox::RejectRole));
        box.setDefaultButton(move);
        box.exec();
        return box.clickedButton() == move ? Removal::MoveUp
            : box.clickedButton() == drop  ? Removal::Delete
                                           : Removal::Cancel;
    };
    // The default target question shows the display names, including the indentation from
    // sectionChoices. The chosen text is mapped back to an id through the index of the first entry
    // with that text, and a cancelled dialog gives nullopt.
    askForSection
        = [this](const std::vector<std::pair<int, QString>> &choices) -> std::optional<int> {
        QStringList names;
        for (const auto &c : choices)
            names << c.second;
        bool ok = false;
        const QString chosen = QInputDialog::getItem(m_window, u"Переместить в раздел"_s,
            u"Раздел, в который перейдут выбранные позиции:"_s, names, 0, false, &ok);
        const auto index = names.indexOf(chosen);
        return ok && index >= 0 ? std::optional(choices[std::size_t(index)].first) : std::nullopt;
    };

    // A reset or a layout change can move every heading, so the spans are redrawn as well as the
    // scopes and the action states.
    const auto layout = [this] {
        updateSpans();
        updateScopes();
        updateActions();
    };
    connect(m_model, &QAbstractItemModel::modelReset, this, layout);
    connect(m_model, &QAbstractItemModel::layoutChanged, this, layout);
    // Rows put in or taken out move the spans with them (the view does it).
    connect(m_model, &StatementModel::statementChanged, this, [this] {
        updateScopes();
        updateActions();
    });
    // Keeps the model's current section on the user's row, so StatementModel::addPosition puts a
    // new position into the section being looked at.
    connect(m_view->selectionModel(), &QItemSelectionModel::currentChanged, this,
        [this](const QModelIndex &current) {
            if (current.isValid())
                m_model->setCurrentSection(m_model->sectionOfRow(current.row()));
            updateActions();
        });
    connect(m_view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        &SectionActions::updateActions);
    layout();
}

// Takes the section from the current row through the model. With no current index the result is 0,
// meaning outside any section, which disables the section actions in updateActions.
int SectionActions::currentSection() const
{
    const QModelIndex current = m_view->currentIndex();
    return current.isValid() ? m_model->sectionOfRow(current.row()) : 0;
}

// Heading rows give -1 and are skipped. When the selection holds only headings or nothing at all,
// the current row is tried instead. selectedRows lists each row once, so the sort is the only step
// needed to return ascending position indexes.
QList<int> SectionActions::selectedPositions() const
{
    QList<int> positions;
    for (const QModelIndex &i : m_view->selectionModel()->selectedRows())
        if (const int p = m_model->positionOfRow(i.row()); p >= 0)
            positions << p;
    if (positions.isEmpty() && m_view->currentIndex().isValid())
        if (const int p = m_model->positionOfRow(m_view->currentIndex().row()); p >= 0)
            positions << p;
    std::sort(positions.begin(), positions.end());
    return positions;
}

// Entries follow the statement's section order, so each subsection comes right after its parent
// and is shown with a four-space indent. The leading id 0 stands for positions of no section.
std::vector<std::pair<int, QString>> SectionActions::sectionChoices() const
{
    std::vector<std::pair<int, QString>> choices { { 0, u"(вне разделов)"_s } };
    for (const JobSection &s : m_model->statement().sections())
        choices.emplace_back(s.id, s.parent == 0 ? s.name : u"    "_s + s.name);
    return choices;
}

// headingRow gives -1 for 0 or an unknown id, and then nothing is selected. The Number cell is the
// one SectionActions spans across the position columns.
void SectionActions::select(int section)
{
    const int row = m_model->headingRow(section);
    if (row < 0)
        return;
    m_view->setCurrentIndex(m_model->index(row, StatementModel::Number));
    m_view->scrollTo(m_view->currentIndex());
}

// Only top-level sections are counted for the suggested name. With two top-level sections and
// three subsections, n is 2 and the suggestion is «Раздел 3». The model returns 0 when it refuses,
// and then no row is selected.
void SectionActions::addSection()
{
    const int n = int(std::count_if(m_model->statement().sections().begin(),
        m_model->statement().sections().end(), [](const JobSection &s) { return s.parent == 0; }));
    const std::optional<QString> name = askForName(u"Новый раздел"_s, u"Раздел %1"_s.arg(n + 1));
    if (!name)
        return;
    if (const int id = m_model->addSection(*name))
        select(id);
}

// When the current row is in a subsection, the new subsection goes under that subsection's parent.
// This matches StatementModel::addSection, which returns 0 for a parent that itself has a parent.
void SectionActions::addSubsection()
{
    const JobSection *current = m_model->statement().section(currentSection());
    if (!current)
        return;
    const JobSection *top
        = current->parent ? m_model->statement().section(current->parent) : current;
    const std::optional<QString> name
        = askForName(u"Новый подраздел раздела «%1»"_s.arg(top->name), QString());
    if (!name)
        return;
    if (const int id = m_model->addSection(*name, top->id))
        select(id);
}

// The id is copied before the question because `current` points into the model's section vector,
// which renameSection replaces. renameSection also returns true for an unchanged name, so the
// heading is selected in that case too.
void SectionActions::renameCurrent()
{
    const JobSection *current = m_model->statement().section(currentSection());
    if (!current)
        return;
    const int id = current->id;
    if (const std::optional<QString> name = askForName(u"Переименование раздела"_s, current->name))
        if (m_model->renameSection(id, *name))
            select(id);
}

// scopePositions covers the section and its subsections as the range [first, last). An empty range
// skips the question and removes the section with MoveUp, where there is nothing to move. The text
// names the parent section, or «вне разделов» for a top-level section.
void SectionActions::removeCurrent()
{
    const Statement &statement = m_model->statement();
    const JobSection *current = statement.section(currentSection());
    if (!current)
        return;
    const int id = current->id;
    const auto [first, last] = statement.scopePositions(id);
    Removal removal = Removal::MoveUp;
    if (last > first) {
        const JobSection *up = statement.section(current->parent);
        removal = askToRemove(current->name, last - first, up ? up->name : u"вне разделов"_s);
    }
    if (removal == Removal::Cancel)
        return;
    m_model->removeSection(id, removal == Removal::MoveUp);
}

// An id of 0 (a row outside sections) is ignored. moveSection returns false at the edge of the
// level, and then the current row stays as it is.
void SectionActions::moveCurrent(int delta)
{
    const int id = currentSection();
    if (id > 0 && m_model->moveSection(id, delta))
        select(id);
}

// The positions are read before the modal question opens. Because headings keep their ids, the
// model reports a layout change that carries the current index along with its position, so
// scrolling to it shows where the positions went.
void SectionActions::moveSelectedTo()
{
    const QList<int> positions = selectedPositions();
    if (positions.isEmpty() || !m_model->statement().hasSections())
        return;
    if (const std::optional<int> section = askForSection(sectionChoices())) {
        m_model->movePositions(positions, *section);
        m_view->scrollTo(m_view->currentIndex());
    }
}

// Cutting changes nothing in the statement: it only records the positions and the undo stack's
// index, so that paste can tell whether they are still the same positions.
void SectionActions::cut()
{
    m_cut = selectedPositions();
    if (m_cut.isEmpty() || !m_model->statement().hasSections())
        return;
    m_cutAt = m_model->undoStack()->index();
    cutNote->setText(u"Вырезано позиций: %1. Выберите раздел и нажмите Ctrl+V — они перейдут в "
                     u"него."_s.arg(m_cut.size()));
    cutNote->show();
    updateActions();
}

void SectionActions::paste()
{
    if (m_cut.isEmpty())
        return;
    // Positions cut before another change may be others now: they are cut again.
    if (m_cutAt != m_model->undoStack()->index()) {
        m_cut.clear();
        cutNote->setText(u"Ведомость изменилась после того, как позиции были вырезаны: вырежьте "
                         u"их снова (Ctrl+X)."_s);
        updateActions();
        return;
    }
    // Taking the list empties m_cut, so a second Ctrl+V does nothing and updateActions disables
    // the paste action. The target is whatever section the current row is in, including 0 for
    // outside sections.
    const QList<int> positions = std::exchange(m_cut, {});
    cutNote->hide();
    m_model->movePositions(positions, currentSection());
    m_view->scrollTo(m_view->currentIndex());
    updateActions();
}

// m_spans counts the spans drawn, so a job that never had sections skips clearSpans altogether.
// Each heading row spans columns 0 to FirstMaterial-1, so the section name covers the position
// columns while the material columns stay free for the subtotals. For example, headings at rows 1
// and 4 give two spans.
void SectionActions::updateSpans()
{
    const Statement &statement = m_model->statement();
    if (m_spans == 0 && !statement.hasSections())
        return; // a job without sections is drawn as it always was
    m_view->clearSpans();
    m_spans = 0;
    for (const JobSection &s : statement.sections()) {
        m_view->setSpan(m_model->headingRow(s.id), 0, 1, StatementModel::FirstMaterial);
        ++m_spans;
    }
}

// Made lazily, the first time the job has sections, and added to scopePlace with stretch 1. A
// change of the chosen item sets the totals' scope from the item's data. An index of -1, which
// occurs while the box is empty, is ignored.
void SectionActions::makeScopeRow()
{
    scopeRow = new QWidget;
    scopeRow->setObjectName(u"TotalsScopeRow"_s);
    scopeBox = new QComboBox;
    scopeBox->setObjectName(u"TotalsScopeBox"_s);
    scopeBox->setAccessibleName(u"Итоги по"_s);
    scopeBox->view()->setAccessibleName(u"Итоги по"_s);
    scopeBox->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    auto *scopeLabel = new QLabel(u"Итоги п&о:"_s);
    scopeLabel->setBuddy(scopeBox);
    auto *row = new QHBoxLayout(scopeRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(scopeLabel);
    row->addWidget(scopeBox);
    row->addStretch(1);
    m_scopePlace->addWidget(scopeRow, 1);
    connect(scopeBox, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            m_totals->setScope(scopeBox->itemData(index).toInt());
    });
}

// Returns early only when the sections, the presence of positions outside sections, the row's
// existence and the totals' scope all match what the box was last built from. The scope is
// included because TotalsModel::refresh can fall back to the whole job by itself. The whole-job
// entry always comes first, and «(вне разделов)» (id 0) is listed only while some position has no
// section.
void SectionActions::updateScopes()
{
    const Statement &statement = m_model->statement();
    // The chooser's list follows the sections and whether some position is of none.
    const bool outside = statement.ownPositions(0).second > 0;
    if (statement.sections() == m_scopeSections && outside == m_scopeOutside && scopeRow
        && m_totals->scope() == scopeBox->currentData().toInt())
        return;
    m_scopeSections = statement.sections();
    m_scopeOutside = outside;
    if (!statement.hasSections()) {
        // The whole job's totals, and no chooser: a job without sections looks as it always did.
        if (scopeRow)
            scopeRow->hide();
        m_totals->setScope(Statement::kWholeJob);
        return;
    }
    if (!scopeRow)
        makeScopeRow();
    scopeRow->show();
    std::vector<std::pair<int, QString>> choices { { Statement::kWholeJob, u"всей ведомости"_s } };
    if (statement.hasSections()) {
        for (auto &c : sectionChoices())
            if (c.first != 0 || outside)
                choices.push_back(std::move(c));
    }
    // The items are rebuilt only when an id or a text differs. Signals are blocked during clear
    // and addItem so that the intermediate indexes never reach setScope.
    bool same = int(choices.size()) == scopeBox->count();
    for (int i = 0; same && i < scopeBox->count(); ++i)
        same = scopeBox->itemData(i).toInt() == choices[std::size_t(i)].first
            && scopeBox->itemText(i) == choices[std::size_t(i)].second;
    if (!same) {
        const QSignalBlocker quiet(scopeBox);
        scopeBox->clear();
        for (const auto &[id, name] : choices)
            scopeBox->addItem(name, id);
    }
    // The totals may have gone back to the whole job (their section deleted).
    const int at = scopeBox->findData(m_totals->scope());
    const QSignalBlocker quiet(scopeBox);
    // When the scope is not among the items, the first item is chosen, which is the whole job, and
    // the totals are reset to it.
    scopeBox->setCurrentIndex(std::max(0, at));
    if (at < 0)
        m_totals->setScope(Statement::kWholeJob);
}

// The section actions need a current section other than 0. Move and cut also need the job to have
// sections. Paste is enabled by whether anything is cut, not by the current row.
void SectionActions::updateActions()
{
    const Statement &statement = m_model->statement();
    const bool sections = statement.hasSections();
    const bool onSection = currentSection() > 0;
    for (QAction *a : { addSubsectionAction, renameAction, removeAction, upAction, downAction })
        a->setEnabled(onSection);
    // Any selection or a current row will do here (the moves take the positions among them):
    // looking through a selection of many ranges on every change would cost more than it says.
    const bool positions
        = m_view->selectionModel()->hasSelection() || m_view->currentIndex().isValid();
    moveToAction->setEnabled(sections && positions);
    cutAction->setEnabled(sections && positions);
    pasteAction->setEnabled(!m_cut.isEmpty());
    // After a paste was refused as stale, m_cut is empty but the notice stays up. It is hidden
    // here only once the undo stack is back at the index of the cut, for example after the user
    // undoes the intervening change.
    if (m_cut.isEmpty() && cutNote->isVisible() && m_cutAt == m_model->undoStack()->index())
        cutNote->hide();
}
