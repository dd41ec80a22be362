// Gives pattern 2 of bank A different steps and switches to it through the pattern strip:
//   pattern-switch            copies pattern 1 onto pattern 2 (the strip's Copy and Paste),
//                             selects pattern 2 and leaves only steps 5 and 13 on there;
//   pattern-switch back       then selects pattern 1 again.
#include "EditorOps.h"

static vxeditops::Registration patternSwitch ("pattern-switch", [] (Tromblet2AudioProcessor& processor,
                                                                    Tromblet2AudioProcessorEditor& editor,
                                                                    const juce::StringArray& args)
{
    if (editor.mainPanel == nullptr)
        return false;
    auto& strip = editor.mainPanel->centrePanel.stepModePanel.patternPanel;
    auto& patterns = strip.patternSelector.snapButtons;
    const int bank = strip.getCurActivePatternBank();
    patterns[0].applyMenuResult (SnapButtonBase::copyId, editor, bank);
    patterns[1].applyMenuResult (SnapButtonBase::pasteId, editor, bank);
    vxeditops::runMessages (100);

    patterns[1].triggerClick();
    vxeditops::runMessages (300);
    if (strip.getCurActivePatternIndex() != 1)
        return false;

    // Pattern 2 keeps the copied slices but plays only the loop's two snares.
    auto steps = processor.masterTree.getChildWithName ("stepmodetree");
    for (int s = 0; s < 16; ++s)
        steps.setProperty ("B_C_A_S_a" + juce::String (s + 10), (s == 4 || s == 12) ? 1 : 0, nullptr);
    vxeditops::runMessages (100);

    if (args.contains ("back"))
    {
        patterns[0].triggerClick();
        vxeditops::runMessages (300);
        if (strip.getCurActivePatternIndex() != 0)
            return false;
    }
    return true;
});
