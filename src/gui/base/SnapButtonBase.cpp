/*
 * Gives a pattern button a right-click menu of copy, paste and clear, while left clicks keep the
 * normal button behaviour. The menu opens asynchronously. Its callback is guarded by safe pointers
 * to the button and the editor, and it hands the chosen id to the editor for slot bank × 8 +
 * position.
 */
#include "gui/base/SnapButtonBase.h"

#include "gui/base/VxWidgetHosts.h"

namespace
{
// These are shares of the editor's width: for a 1000-pixel editor the menu is at least 75 pixels
// wide and its items are 26 pixels high.
constexpr float menuWidthShare = 0.075f, itemHeightShare = 0.026f;

// True if either the event or the live modifier state shows the right button down.
bool rightButtonHeld (const juce::MouseEvent& e)
{
    return e.mods.isRightButtonDown() || juce::ModifierKeys::getCurrentModifiersRealtime().isRightButtonDown();
}
} // namespace

SnapButtonBase::SnapButtonBase (int position, bool stepMode) : isStepMode (stepMode), slotIndex (position) {}

SnapButtonBase::~SnapButtonBase()
{
    // The menu's callback holds only safe pointers, but it should not outlive its button.
    if (menuOpen)
        juce::PopupMenu::dismissAllActiveMenus();
}

void SnapButtonBase::mouseDown (const juce::MouseEvent& e)
{
    if (! rightButtonHeld (e))
    {
        AniButton::mouseDown (e);
        return;
    }

    auto* host = VxEditorLink::findEditorHost (*this);
    auto* editor = host != nullptr ? &host->getEditorComponent() : nullptr;
    auto* patternPanel = findParentComponentOfClass<VxPatternBankHost>();
    // Without both hosts no menu opens, and the right click only resets the button.
    if (editor != nullptr && patternPanel != nullptr)
    {
        const int bank = patternPanel->getCurActivePatternBank();
        juce::PopupMenu menu;
        menu.addItem (copyId, "Copy");
        menu.addItem (pasteId, "Paste");
        menu.addItem (clearId, "Clear");
        const auto mouse = juce::Desktop::getMousePosition();
        const auto options = juce::PopupMenu::Options()
                                 .withMinimumWidth ((int) (menuWidthShare * (float) editor->getWidth()))
                                 .withStandardItemHeight ((int) (itemHeightShare * (float) editor->getWidth()))
                                 .withTargetScreenArea ({ mouse.x, mouse.y, 0, 0 })
                                 .withTargetComponent (this);
        menuOpen = true;
        menu.showMenuAsync (options, [self = juce::Component::SafePointer<SnapButtonBase> (this),
                                      ed = juce::Component::SafePointer<juce::Component> (editor), bank] (int result)
        {
            // A button deleted while the menu was open is skipped.
            if (self == nullptr)
                return;
            self->menuOpen = false;
            if (auto* liveHost = ed != nullptr ? dynamic_cast<VxEditorHost*> (ed.getComponent()) : nullptr)
                self->applyMenuResult (result, *liveHost, bank);
        });
    }
    // showMenuAsync returns at once, so the button is reset without waiting for a choice.
    setState (juce::Button::buttonNormal);
}

void SnapButtonBase::mouseUp (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
    {
        setState (juce::Button::buttonNormal);
        return;
    }
    AniButton::mouseUp (e);
}

void SnapButtonBase::applyMenuResult (int result, VxEditorHost& editor, int bank)
{
    // A dismissed menu gives 0, which is ignored. Example: bank 2, position 5 is slot 21.
    if (result == copyId || result == pasteId || result == clearId)
        editor.patternSlotMenuAction (isStepMode, result, bank * patternsPerBank + slotIndex);
}
