// What every node of the section tree leads to, read from the node table, so that the routing test
// and the window test follow the table as the window does: a node added to it is tested without a
// row of its own. The facts of single nodes are checked by name in the routing test.
#pragma once

#include "navigation/routing.h"
#include "navigation/section_nodes.h"

#include <QString>

struct NodeCase {
    bool changesPage; // false: the page shown stays
    Page page;
    QString sectionName; // written to the section page, or empty
    QString thickness; // written to the masonry thickness field (comma settings), or empty
    int noteOnChange; // the about note after a selection change: -1 untouched, 0 hidden, 1 shown
    int noteOnClick; // and after a click
};

inline NodeCase nodeCase(int node)
{
    const SectionNode &n = kSectionNodes.at(node);
    NodeCase c { n.changesPage, n.page, QString(), QString(), -1, -1 };
    switch (n.effect) {
    case SideEffect::None:
        break;
    case SideEffect::HideNote:
        c.noteOnChange = c.noteOnClick = 0;
        break;
    case SideEffect::ShowNote:
        c.noteOnChange = c.noteOnClick = 1;
        break;
    case SideEffect::ShowNoteOnClick:
        c.noteOnClick = 1;
        break;
    case SideEffect::SectionName:
        c.sectionName = nodeText(node);
        break;
    case SideEffect::Thickness:
        c.thickness = n.calculator->choiceFieldText(n.choice, u',');
        break;
    }
    return c;
}
