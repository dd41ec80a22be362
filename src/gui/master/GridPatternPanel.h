#pragma once

#include "gui/base/VxWidgetHosts.h"
#include "gui/master/ChainerStepPanel.h"
#include "gui/master/PatternSelectors.h"

/** The pattern strip: "PATTERN", the bank and pattern selectors, "PATTERN CHAINER", the
    chainer's power switch, increment menu and step count, and the sixteen chain steps. In step
    mode everything binds host parameters; in grid mode the identifiers bind nothing and the
    strip only selects locally for the grid-mode hub. */
class GridPatternPanel : public VxGuiBase, public VxPatternBankHost
{
public:
    GridPatternPanel (MasterData* model, bool stepMode);
    ~GridPatternPanel() override;

    void setAttachment (juce::AudioProcessorValueTreeState& parameters);
    /** Pattern + 8 x bank, 0..31. */
    int getCurActivePatternIndex() const;
    int getCurActivePatternBank() const override { return bankSelector.getCurActiveButtonIndex(); }
    void pwrButtonClicked();
    void ptrnBankChanged();
    void resized() override;

    VxSharedLaf<VxCLAF_FlatButton> flatButtonLaf;
    VxSharedLaf<VxCLAF_FlatMenu> flatMenuLaf;
    VxSharedLaf<VxCLAF_SizeBox> sizeBoxLaf;
    const bool stepMode;
    juce::DrawablePath titles;
    PatternBankButton bankSelector;
    PatternButton patternSelector;
    AniButton pwrButton;
    AniCombo incMenu;
    ChainerStepPanel chainerPanel;
    AniSlider stepCountBox;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> stepCountAttachment;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> pwrAttachment;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> incAttachment;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GridPatternPanel)
};
