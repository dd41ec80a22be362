#pragma once

#include "gui/base/AniWidgets.h"
#include "gui/base/VxWidgetHosts.h"

/** One of the eight pattern buttons of a bank: a left click selects its pattern slot, a right
    click opens "Copy", "Paste" and "Clear" for the slot bank x 8 + position, in the step-mode
    or the grid-mode pattern store. */
class SnapButtonBase : public AniButton
{
public:
    enum MenuIds { copyId = 1, pasteId = 2, clearId = 3 };
    static constexpr int patternsPerBank = 8;

    SnapButtonBase (int slotIndex, bool isStepMode);
    ~SnapButtonBase() override;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    /** Hands a menu result on to the editor for slot bank x 8 + position. */
    void applyMenuResult (int result, VxEditorHost& editor, int bank);

    bool isMenuOpen() const noexcept { return menuOpen; }

    const bool isStepMode;
    const int slotIndex;

private:
    bool menuOpen = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SnapButtonBase)
};
