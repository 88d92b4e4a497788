// The node table is header data; this unit checks its shape once, at compile time.
#include "navigation/section_nodes.h"

static_assert(
    [] {
        for (int i = 0; i < kNodeCount; ++i) {
            const SectionNode &n = kSectionNodes[i];
            if (!n.text) // a row missing from the table
                return false;
            if (n.parent >= i || (n.parent >= 0 && kSectionNodes[n.parent].parent != -1))
                return false;
            // A node with a choice has a calculator (reading through a null one is no constant
            // and fails to compile). The calculator's address is never compared with null here:
            // under the sanitizers that is no constant either.
            const bool writesChoice = n.choice >= 0
                && n.choice < static_cast<int>(n.calculator->choices.size())
                && n.calculator->choices[n.choice].fieldText;
            if ((n.effect == SideEffect::Thickness) != writesChoice)
                return false;
        }
        return true;
    }(),
    "every node has a row; a parent comes before its children and lies at the top level; "
    "exactly the thickness routes stand for a choice that writes a thickness");
