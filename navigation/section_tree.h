// The section tree: seventeen fixed nodes, single selection, books as node images.
//
// The selected node is the tree's selection, not Qt's current item: Qt moves its current item
// to the first row when the tree first gets the focus, which selects nothing here. A click on
// empty space keeps the selection (Qt's view would clear it), and a click that would deselect
// the selected node leaves it selected.
#pragma once

#include <QIcon>
#include <QTreeWidget>

#include <vector>

struct FirmWork;

class SectionTree : public QTreeWidget {
    Q_OBJECT
public:
    explicit SectionTree(QWidget *parent = nullptr);

    int selectedIndex() const; // -1 while no node is selected
    QTreeWidgetItem *node(int index) const { return m_nodes.at(index); }
    // The fixed nodes, then the firm's: their indices run from kNodeCount on.
    int nodeCount() const { return int(m_nodes.size()); }

    // The firm's works, each under its branch: the top-level node of that text, or a branch of
    // its own before «О программе». Replaces the works shown before, without a selection change;
    // a firm's node that was selected is selected no more.
    void setFirmWorks(const std::vector<FirmWork> &works);
    // The place in the works given of a firm's work node; -1 for a branch or a fixed node.
    int firmWorkOf(int index) const;

    // Selects the node (a selection change, so selectionChanged runs before this returns) and
    // opens the branch that holds it.
    void selectIndex(int index);

signals:
    // A left click in the tree (pressed and released inside it), after the tree handled it.
    void clicked();
    // The selected node changed, whatever the cause.
    void selectedNodeChanged();

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(
        const QModelIndex &index, const QEvent *event) const override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void drawBranches(
        QPainter *painter, const QRect &rect, const QModelIndex &index) const override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void onSelectionChanged();
    // The selection highlight shows only while the tree has the keyboard focus; the open book
    // marks the selected node at all times.
    void updateHighlight();

    QList<QTreeWidgetItem *> m_nodes;
    std::vector<int> m_firmWorks; // by node index from kNodeCount on: the work, or -1
    QIcon m_closedBook;
    QIcon m_openBook;
    int m_previous = -1;
    bool m_pressInside = false;
    bool m_secondClickOfDouble = false;
};
