#include "gui/base/SnapButtonBase.h"

#include "gui/base/VxWidgetHosts.h"
#include "gui/shell/PluginEditor.h"
#include "plugin/PluginProcessor.h"

namespace
{
constexpr float menuWidthShare = 0.075f, itemHeightShare = 0.026f;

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

    auto* editor = VxEditorLink::findEditor (*this);
    auto* patternPanel = findParentComponentOfClass<VxPatternBankHost>();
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
                                      ed = juce::Component::SafePointer<Tromblet2AudioProcessorEditor> (editor), bank] (int result)
        {
            if (self == nullptr)
                return;
            self->menuOpen = false;
            if (ed != nullptr)
                self->applyMenuResult (result, *ed, bank);
        });
    }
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

void SnapButtonBase::applyMenuResult (int result, Tromblet2AudioProcessorEditor& editor, int bank)
{
    auto& processor = VxEditorLink::processorOf (editor);
    const int slot = bank * patternsPerBank + slotIndex;
    auto& copySource = isStepMode ? processor.stepCopySrc : processor.gridCopySrc;
    switch (result)
    {
        case copyId:
            copySource = slot;
            break;
        case pasteId:
            if (slot < 0 || copySource < 0 || copySource == slot)
                break;
            if (isStepMode)
                processor.stepCopyPasteSnapshot (copySource, slot);
            else
                processor.copyPasteSnapshot (copySource, slot);
            break;
        case clearId:
            if (isStepMode)
                processor.clearSTMPtrn (slot);
            else
                processor.clearPtrn();
            break;
        default:
            break;
    }
}
