// The section tree's seventeen nodes, in depth-first order (a parent before its children), each
// with where it leads: the page it makes current, the side effect on the window, and the
// calculator (and its choice) a work node opens.
#pragma once

#include "calc/foundation.h"
#include "calc/masonry.h"
#include "calc/painting.h"
#include "calc/sowing.h"
#include "calc/underlayer.h"

#include <array>

// The pages of the page area; Count is none, it counts them.
enum class Page { Home, Masonry, Foundation, Sowing, Painting, Section, Underlayer, Count };
inline constexpr int kPageCount = static_cast<int>(Page::Count);

enum class SideEffect {
    None,
    HideNote, // hide the about note of the home page
    ShowNote, // show it
    ShowNoteOnClick, // show it when the route comes from a click on the tree, else nothing
    SectionName, // the section page names the node
    Thickness, // the masonry page's thickness field receives the text of the node's choice
};

// The nodes by name; their values are the rows of the table below.
enum SectionNodeId : int {
    kHomeNode,
    kBrickSectionNode,
    kMasonry240Node,
    kMasonry360Node,
    kMasonry480Node,
    kMasonry600Node,
    kMonolithicSectionNode,
    kFoundationNode,
    kTimberSectionNode,
    kFireProtectionNode,
    kMetalSectionNode,
    kPaintingNode,
    kFloorsNode, // keeps the closed book when selected
    kUnderlayerNode,
    kLandscapingSectionNode,
    kSowingNode,
    kAboutNode,
    kNodeCount
};

struct SectionNode {
    const char16_t *text;
    int parent; // the parent node, -1 at the top level
    bool changesPage; // false: the page stays as it is
    Page page;
    SideEffect effect;
    const Calculator *calculator = nullptr; // the calculator of a work node
    int choice = -1; // the calculator's choice the node stands for (a masonry thickness)
};

// A work node's text is its calculator's work, or the work of its choice.
inline constexpr std::array<SectionNode, kNodeCount> kSectionNodes { {
    { u"Главная страница", -1, true, Page::Home, SideEffect::HideNote },
    { u"Конструкции из кирпича", -1, true, Page::Section, SideEffect::SectionName },
    { kMasonryChoices[0].item, kBrickSectionNode, true, Page::Masonry, SideEffect::Thickness,
        &kMasonryCalculator, 0 },
    { kMasonryChoices[1].item, kBrickSectionNode, true, Page::Masonry, SideEffect::Thickness,
        &kMasonryCalculator, 1 },
    { kMasonryChoices[2].item, kBrickSectionNode, true, Page::Masonry, SideEffect::Thickness,
        &kMasonryCalculator, 2 },
    { kMasonryChoices[3].item, kBrickSectionNode, true, Page::Masonry, SideEffect::Thickness,
        &kMasonryCalculator, 3 },
    { u"Конструкции монолитные", -1, true, Page::Section, SideEffect::SectionName },
    { kFoundationCalculator.work, kMonolithicSectionNode, true, Page::Foundation,
        SideEffect::ShowNote, &kFoundationCalculator },
    { u"Конструкции из дерева", -1, true, Page::Section, SideEffect::SectionName },
    // Fire protection opens no page: the page shown stays.
    { u"Огнезащита", kTimberSectionNode, false, Page::Home, SideEffect::None },
    { u"Конструкции из металла", -1, true, Page::Section, SideEffect::SectionName },
    { kPaintingCalculator.work, kMetalSectionNode, true, Page::Painting, SideEffect::ShowNote,
        &kPaintingCalculator },
    { u"Полы", -1, true, Page::Section, SideEffect::SectionName },
    { kUnderlayerCalculator.work, kFloorsNode, true, Page::Underlayer, SideEffect::ShowNoteOnClick,
        &kUnderlayerCalculator },
    { u"Благоустройство", -1, true, Page::Section, SideEffect::SectionName },
    { kSowingCalculator.work, kLandscapingSectionNode, true, Page::Sowing, SideEffect::ShowNote,
        &kSowingCalculator },
    { u"О программе", -1, true, Page::Home, SideEffect::ShowNote },
} };
