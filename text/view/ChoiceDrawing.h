#pragma once
// Drawing the choice list onto the choice surface in the style of the choice command.
class CVornithView;

enum class ChoiceDrawResult {
    drawn,
    // The command panel's open sub-list has no visible item.
    emptySubList,
};

// Draws the items (all of them, or only the previous and the current hover) and refills the hit
// rectangles; the sub-list of item V when it has one.
ChoiceDrawResult DrawChoicesInStyle(CVornithView& v);
