// The section tree widget: nodes, book images, auto-expand, click and selection signals.
#include "navigation/section_tree.h"

#include "calc/firm_work.h"
#include "navigation/section_nodes.h"
#include "resources/pictures.h"

#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

using namespace Qt::StringLiterals;

// Both book icons are loaded once and shared by every node. Nodes switch between them by setIcon.
SectionTree::SectionTree(QWidget *parent)
    : QTreeWidget(parent)
    , m_closedBook(loadIcon(u"book_closed"_s))
    , m_openBook(loadIcon(u"book_open"_s))
{
    setHeaderHidden(true);
    setColumnCount(1);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setIndentation(19);
    setRootIsDecorated(true);
    setIconSize(QSize(16, 16));
    setFrameShape(QFrame::StyledPanel);
    setAccessibleName(u"Разделы программы"_s);

    // The table lists each parent before its children, as checked at compile time. So
    // m_nodes[n.parent] already exists when a child is made, and each item's place in m_nodes
    // equals its table row.
    for (int i = 0; i < kNodeCount; ++i) {
        const SectionNode &n = kSectionNodes[i];
        auto *item
            = n.parent < 0 ? new QTreeWidgetItem(this) : new QTreeWidgetItem(m_nodes[n.parent]);
        item->setText(0, QString::fromUtf16(n.text));
        item->setIcon(0, m_closedBook);
        m_nodes.append(item);
    }
    // Connected after the items exist, so building the tree emits no selectedNodeChanged.
    // updateHighlight then sets the colours for a tree without focus.
    connect(this, &QTreeWidget::itemSelectionChanged, this, &SectionTree::onSelectionChanged);
    updateHighlight();
}

void SectionTree::setFirmWorks(const std::vector<FirmWork> &works)
{
    // Both the widget's signals and its selection model's are blocked. Clearing or deleting a
    // selected firm node then runs no onSelectionChanged and emits no selectedNodeChanged.
    const QSignalBlocker quiet(this);
    const QSignalBlocker quietSelection(selectionModel());
    // The selection is cleared and m_previous reset before the deletes, so neither refers to an
    // item about to be deleted.
    if (selectedIndex() >= kNodeCount)
        clearSelection();
    if (m_previous >= kNodeCount)
        m_previous = -1;
    // Works first, then their own branches: deleting a branch deletes what it holds.
    for (int i = nodeCount() - 1; i >= kNodeCount; --i)
        if (m_firmWorks[std::size_t(i - kNodeCount)] >= 0)
            delete m_nodes[i];
    for (int i = nodeCount() - 1; i >= kNodeCount; --i)
        if (m_firmWorks[std::size_t(i - kNodeCount)] < 0)
            delete m_nodes[i];
    // m_nodes and m_firmWorks are cut back together to the fixed nodes. Both are then rebuilt in
    // step, one entry per added node.
    m_nodes.resize(kNodeCount);
    m_firmWorks.clear();
    QTreeWidgetItem *about = m_nodes[kAboutNode];
    for (std::size_t w = 0; w < works.size(); ++w) {
        // A blank or all-space branch name goes under the default branch kFirmWorkBranch.
        const QString branch = works[w].branch.trimmed().isEmpty()
            ? QString::fromUtf16(kFirmWorkBranch)
            : works[w].branch.trimmed();
        QTreeWidgetItem *parent = nullptr;
        // The search covers top-level nodes added earlier in this loop, so works naming the same
        // branch share one node. Home and About are skipped, so a branch named like them gets a
        // node of its own.
        for (int i = 0; i < nodeCount() && !parent; ++i)
            if (!m_nodes[i]->parent() && m_nodes[i]->text(0) == branch && i != kHomeNode
                && i != kAboutNode)
                parent = m_nodes[i];
        if (!parent) {
            parent = new QTreeWidgetItem;
            parent->setText(0, branch);
            parent->setIcon(0, m_closedBook);
            // Each new branch goes just before About, so About stays last. Branches then keep the
            // order in which the works first name them.
            insertTopLevelItem(indexOfTopLevelItem(about), parent);
            m_nodes.append(parent);
            m_firmWorks.push_back(-1);
        }
        auto *item = new QTreeWidgetItem(parent);
        item->setText(0, works[w].name);
        item->setIcon(0, m_closedBook);
        m_nodes.append(item);
        m_firmWorks.push_back(int(w));
    }
}

int SectionTree::firmWorkOf(int index) const
{
    // For example, if one new branch holds work 0, index kNodeCount is the branch and gives -1,
    // and index kNodeCount+1 gives 0. Any index outside the firm's range gives -1.
    return index >= kNodeCount && index < nodeCount() ? m_firmWorks[std::size_t(index - kNodeCount)]
                                                      : -1;
}

void SectionTree::updateHighlight()
{
    // Starts from the application's palette for this widget. Without focus, the highlight colours
    // are replaced by Base and Text, so the selected row looks like any other row; with focus, the
    // standard highlight returns.
    const QPalette standard = QApplication::palette(this);
    QPalette p = palette();
    for (const QPalette::ColorGroup group : { QPalette::Active, QPalette::Inactive }) {
        p.setColor(group, QPalette::Highlight,
            standard.color(group, hasFocus() ? QPalette::Highlight : QPalette::Base));
        p.setColor(group, QPalette::HighlightedText,
            standard.color(group, hasFocus() ? QPalette::HighlightedText : QPalette::Text));
    }
    setPalette(p);
}

void SectionTree::focusInEvent(QFocusEvent *event)
{
    QTreeWidget::focusInEvent(event);
    updateHighlight();
}

void SectionTree::focusOutEvent(QFocusEvent *event)
{
    QTreeWidget::focusOutEvent(event);
    updateHighlight();
}

int SectionTree::selectedIndex() const
{
    const QList<QTreeWidgetItem *> selected = selectedItems();
    // Single selection means at most one item, so the first item is the node; its place in m_nodes
    // is its index.
    return selected.isEmpty() ? -1 : static_cast<int>(m_nodes.indexOf(selected.front()));
}

void SectionTree::selectIndex(int index)
{
    // Every ancestor is expanded first so the item is visible to scroll to. ClearAndSelect then
    // replaces the selection, which runs onSelectionChanged at once.
    for (QTreeWidgetItem *p = m_nodes.at(index)->parent(); p; p = p->parent())
        p->setExpanded(true);
    setCurrentItem(m_nodes.at(index), 0, QItemSelectionModel::ClearAndSelect);
    scrollToItem(m_nodes.at(index));
}

void SectionTree::onSelectionChanged()
{
    const int now = selectedIndex();
    if (m_previous >= 0) {
        QTreeWidgetItem *old = m_nodes[m_previous];
        // The node losing the selection goes back to the closed book.
        old->setIcon(0, m_closedBook);
        // Auto-expand: the node that loses the selection collapses, unless it holds the new one.
        const bool holdsNew = now >= 0 && m_nodes[now]->parent() == old;
        if (!holdsNew)
            old->setExpanded(false);
    }
    if (now >= 0) {
        // The floors node keeps the closed book even when selected. Every other selected node
        // shows the open book and expands.
        if (now != kFloorsNode)
            m_nodes[now]->setIcon(0, m_openBook);
        m_nodes[now]->setExpanded(true);
    }
    // m_previous records this node so the next change knows which node to close and collapse.
    m_previous = now;
    emit selectedNodeChanged();
}

QItemSelectionModel::SelectionFlags SectionTree::selectionCommand(
    const QModelIndex &index, const QEvent *event) const
{
    // Single selection that is never emptied by the user.
    const QItemSelectionModel::SelectionFlags flags = QTreeWidget::selectionCommand(index, event);
    // An invalid index, or a command to deselect or toggle (a Ctrl-click on the selected row,
    // say), changes nothing.
    if (!index.isValid()
        || flags.testAnyFlags(QItemSelectionModel::Deselect | QItemSelectionModel::Toggle))
        return QItemSelectionModel::NoUpdate;
    // Clear without Select would leave the tree with no selection, so it is refused too. Clear
    // with Select passes, which moves the single selection.
    if (flags.testFlag(QItemSelectionModel::Clear) && !flags.testFlag(QItemSelectionModel::Select))
        return QItemSelectionModel::NoUpdate;
    return flags;
}

void SectionTree::mousePressEvent(QMouseEvent *event)
{
    // m_pressInside is set by every press but is true only for the left button, so a release emits
    // clicked only after a left press here.
    m_pressInside = event->button() == Qt::LeftButton;
    // Without this early return, the base view would clear the selection on a press on empty
    // space.
    if (!indexAt(event->position().toPoint()).isValid()) {
        // Empty space: the selection stays; only the focus moves here.
        setFocus(Qt::MouseFocusReason);
        event->accept();
        return;
    }
    QTreeWidget::mousePressEvent(event);
}

void SectionTree::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The flag is set whatever was hit. The release that follows the double click sees it and
    // emits no clicked, so a double click yields one clicked rather than two.
    m_secondClickOfDouble = true;
    if (indexAt(event->position().toPoint()).isValid())
        QTreeWidget::mouseDoubleClickEvent(event);
}

void SectionTree::mouseReleaseEvent(QMouseEvent *event)
{
    QTreeWidget::mouseReleaseEvent(event);
    // The press flag is read and reset before the button check, so a press never carries over to a
    // later release.
    const bool wasPressInside = m_pressInside;
    m_pressInside = false;
    if (event->button() != Qt::LeftButton)
        return;
    if (m_secondClickOfDouble) {
        m_secondClickOfDouble = false;
        return;
    }
    // A release outside the viewport, after dragging off it, emits nothing.
    if (wasPressInside && viewport()->rect().contains(event->position().toPoint()))
        emit clicked();
}

bool SectionTree::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        // A node text cut off by the tree's width is shown in full while the pointer rests on it.
        auto *help = static_cast<QHelpEvent *>(event);
        const QModelIndex index = indexAt(help->pos());
        if (index.isValid()) {
            const QRect shown = visualRect(index);
            // The width needed is the icon, 8 pixels of spacing and the text's advance. With a row
            // starting at x 40, a 16-pixel icon and 150 pixels of text, 214 is needed; in a
            // 200-pixel viewport the tooltip shows.
            const int needed = iconSize().width() + 8
                + viewport()->fontMetrics().horizontalAdvance(index.data().toString());
            if (shown.left() + needed > viewport()->width()) {
                QToolTip::showText(help->globalPos(), index.data().toString(), viewport(), shown);
                return true;
            }
        }
        // Otherwise any tooltip is hidden and the event is taken here, so the base view shows no
        // tooltip of its own.
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    return QTreeWidget::viewportEvent(event);
}

void SectionTree::drawBranches(QPainter *painter, const QRect &rect, const QModelIndex &index) const
{
    // Dotted lines join every node to its siblings and its parent, the top level included; the
    // style then draws the expand buttons over them.
    painter->save();
    painter->setPen(QPen(palette().color(QPalette::Mid), 1, Qt::DotLine));
    const int step = indentation();
    QModelIndex level = index;
    int column = 0;
    // The number of ancestors is the node's depth: 0 for a top-level node.
    for (QModelIndex i = index.parent(); i.isValid(); i = i.parent())
        ++column;
    const int midY = rect.top() + rect.height() / 2;
    // Walks from the node up to the top level, one indentation step per depth. At the node's own
    // depth it draws its vertical piece and the horizontal stub toward the text. At each
    // ancestor's depth it draws a full vertical line only when that ancestor has a later sibling.
    for (int depth = column; depth >= 0; --depth, level = level.parent()) {
        const int x = rect.left() + depth * step + step / 2;
        const bool hasNext = level.sibling(level.row() + 1, 0).isValid();
        // Only the very first top-level row starts its line at mid-height, since nothing stands
        // above it.
        const bool first = !level.parent().isValid() && level.row() == 0;
        if (depth == column) {
            painter->drawLine(x, first ? midY : rect.top(), x, hasNext ? rect.bottom() : midY);
            painter->drawLine(x, midY, rect.left() + (depth + 1) * step, midY);
        } else if (hasNext) {
            painter->drawLine(x, rect.top(), x, rect.bottom());
        }
    }
    painter->restore();
    // The base class then draws the expand buttons over the dotted lines.
    QTreeWidget::drawBranches(painter, rect, index);
}
