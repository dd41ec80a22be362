#pragma once

#include "gui/base/AniWidgets.h"
#include "gui/base/VxGuiBase.h"
#include "gui/base/VxParamAttacher.h"
#include "gui/laf/VxCLAF_FlatButtons.h"
#include "gui/laf/VxCLAF_Labels.h"
#include "gui/laf/VxLafPool.h"
#include "model/MasterData.h"

#include <array>

/** One section of a step unit's track-effect editor: a frame, a vertical title and a power
    button bound to the effect's on/off property "B_C_" + unit + "R_" + effect + "a". The
    section lays its controls into the content rectangle right of the title strip. */
class StepMode_FxPanelBase : public VxGuiBase
{
public:
    static constexpr int numUnits = 5, numEffects = 4;
    static constexpr int stripWidth = 24, firstPowerCheckMs = 500;

    StepMode_FxPanelBase (int unit, int effectIndex, MasterData& data);
    ~StepMode_FxPanelBase() override;

    /** "B_C_" + U + "R_" + F for unit 0..4 and effect 0..3 (tilt, comp, lo-fi, drive). */
    static juce::String propertyPrefix (int unit, int effect);
    static juce::String titleFor (int effect);

    void setValueTree (juce::ValueTree root);
    /** The section's reaction to its power state: enable or disable its controls. */
    virtual void pwrButtonClicked() {}

    void resized() override { resizeBaseStuff(); }
    void resizeBaseStuff();

    bool isPowerOn() const { return pwrButton.getToggleState(); }
    juce::Rectangle<int> getContentArea() const noexcept { return contentArea; }
    /** The tree node the section's properties live in ("stepmodetree"). */
    juce::ValueTree getStepTree() const { return root.getChildWithName ("stepmodetree"); }
    juce::Identifier prop (const char* suffix) const { return prefix + suffix; }

    VxSharedLaf<VxCLAF_BoxLabel> boxLabelLaf;
    VxSharedLaf<VxCLAF_VerticalLabel> verticalLabelLaf;
    VxSharedLaf<VxCLAF_FlatButton> flatButtonLaf;
    juce::SharedResourcePointer<VxParamAttacher> paramAttacher;

    const int unit;
    juce::DrawablePath frame;
    const juce::String prefix;
    juce::Rectangle<int> contentArea;
    juce::Label titleLabel;
    AniButton pwrButton;
    juce::ValueTree root;
    MasterData& data;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StepMode_FxPanelBase)
};
