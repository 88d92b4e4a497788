// The job's sections in the statement window: the «Разделы» menu and its keys, the headings
// drawn across the position columns, the chooser whose totals the window shows (the whole job's
// or a section's), and positions moved by «Переместить в раздел…», by cut and paste (Ctrl+X,
// Ctrl+V) or by dragging them onto another section's rows. Each change is one undo step.
#pragma once

#include "job/statement.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QAction;
class QBoxLayout;
class QComboBox;
class QLabel;
class QMenu;
class QTableView;
class QWidget;
class StatementModel;
class TotalsModel;

class SectionActions : public QObject {
    Q_OBJECT
public:
    // The chooser of the totals' scope is put in `scopePlace` once the job has sections.
    SectionActions(StatementModel *model, TotalsModel *totals, QTableView *positions,
        QWidget *window, QBoxLayout *scopePlace);

    QMenu *menu; // «Разделы»
    QAction *addSectionAction, *addSubsectionAction, *renameAction, *removeAction;
    QAction *upAction, *downAction, *moveToAction, *cutAction, *pasteAction;
    // «Итоги по:» and the chooser, made when the job first has sections and shown while it has.
    QWidget *scopeRow = nullptr;
    QComboBox *scopeBox = nullptr;
    QLabel *cutNote; // what was cut, until it is pasted

    // The section of the current row (a heading's own, a position's; 0: none).
    int currentSection() const;
    // The positions of the selected rows (of the current row when none is selected), in order.
    QList<int> selectedPositions() const;

    void addSection();
    void addSubsection(); // in the current row's section of the job
    void renameCurrent();
    // Deletes the current section, asking first what becomes of its positions.
    void removeCurrent();
    void moveCurrent(int delta); // the current section up (-1) or down (+1)
    void moveSelectedTo(); // asks for the section
    void cut();
    void paste(); // into the current section

    // The questions, answered by tests themselves. A section's name to type (the dialog's
    // title, the name so far): none when the user cancelled.
    std::function<std::optional<QString>(const QString &title, const QString &name)> askForName;
    // What becomes of the positions of a section deleted (its name, the count of positions, the
    // section above them): moved up, deleted, or nothing done.
    enum class Removal { MoveUp, Delete, Cancel };
    std::function<Removal(const QString &section, int positions, const QString &up)> askToRemove;
    // Where to move positions: one of the choices (id, name as listed), or none.
    std::function<std::optional<int>(const std::vector<std::pair<int, QString>> &choices)>
        askForSection;

private:
    void updateSpans();
    void updateScopes();
    void makeScopeRow();
    void updateActions();
    void select(int section);
    // The sections as a list shows them: «(вне разделов)» first, then each section, its own
    // sections indented.
    std::vector<std::pair<int, QString>> sectionChoices() const;

    StatementModel *m_model;
    TotalsModel *m_totals;
    QTableView *m_view;
    QWidget *m_window;
    QBoxLayout *m_scopePlace;
    QList<int> m_cut; // the positions cut, as they were at m_cutAt
    int m_cutAt = -1; // the undo stack's index when they were cut
    int m_spans = 0; // the headings drawn across
    std::vector<JobSection> m_scopeSections; // what the chooser's list was made of
    bool m_scopeOutside = false;
};
