// The routing step: page first, then the node's side effect.
#include "navigation/routing.h"

using namespace Qt::StringLiterals;

QString selectionLine(int nodeIndex)
{
    return selectionLine(nodeText(nodeIndex));
}

QString selectionLine(const QString &text)
{
    return u"Выбрано:  "_s + text;
}

QString moveLine(int nodeIndex)
{
    return moveLine(nodeText(nodeIndex));
}

QString moveLine(const QString &text)
{
    return u"Перемещение: "_s + text;
}

// Only a target inside 0..nodeCount-1 is taken. From node 0 with -1, the target -1 is outside and
// 0 is returned. From node 5 with +1, the result is 6.
int stepTarget(int nodeIndex, int delta, int nodeCount)
{
    const int target = nodeIndex + delta;
    return target >= 0 && target < nodeCount ? target : nodeIndex;
}

QString nodeText(int nodeIndex)
{
    // at() checks the bounds of the fixed table, so the index must be below kNodeCount. A firm's
    // node index is not valid here.
    return QString::fromUtf16(kSectionNodes.at(nodeIndex).text);
}

QString thicknessText(const SectionNode &node, QChar decimalSeparator)
{
    // Only a node with a calculator has a thickness text; every other node gives an empty string.
    return node.calculator ? node.calculator->choiceFieldText(node.choice, decimalSeparator)
                           : QString();
}

Page calculatorPage(const Calculator &calculator)
{
    for (const SectionNode &node : kSectionNodes) {
        if (node.calculator == &calculator)
            return node.page;
    }
    // Page::Count stands for "no node opens this calculator", since it is no real page.
    return Page::Count;
}

int nodeChoice(int nodeIndex, const Calculator &calculator)
{
    // The range check comes before indexing, so a firm's node index (kNodeCount or more) gives -1
    // rather than reading past the table.
    if (nodeIndex < 0 || nodeIndex >= kNodeCount)
        return -1;
    const SectionNode &node = kSectionNodes[nodeIndex];
    return node.calculator == &calculator ? node.choice : -1;
}

void routeNode(int nodeIndex, RouteCause cause, QChar decimalSeparator, RoutingTarget &target)
{
    const SectionNode &route = kSectionNodes.at(nodeIndex);
    // The page is made current before the side effect, so a node such as a masonry thickness
    // writes into the page already shown. A node with changesPage false keeps the page as it was.
    if (route.changesPage)
        target.showPage(route.page);
    switch (route.effect) {
    case SideEffect::None:
        break;
    case SideEffect::HideNote:
        target.setAboutNoteVisible(false);
        break;
    case SideEffect::ShowNote:
        target.setAboutNoteVisible(true);
        break;
    case SideEffect::ShowNoteOnClick:
        // A route from a selection change that was not a click, such as a Back or Forward step,
        // leaves the note as it was.
        if (cause == RouteCause::Click)
            target.setAboutNoteVisible(true);
        break;
    case SideEffect::SectionName:
        // The section page receives the node's own text from the table.
        target.setSectionName(nodeText(nodeIndex));
        break;
    case SideEffect::Thickness:
        target.setThickness(thicknessText(route, decimalSeparator));
        break;
    }
}
