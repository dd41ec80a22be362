#pragma once

#include "gui/base/AniWidgets.h"
#include "gui/base/VxGuiBase.h"
#include "gui/base/VxParamAttacher.h"
#include "gui/laf/VxCLAF_Knobs.h"
#include "gui/laf/VxCLAF_Labels.h"
#include "gui/laf/VxLafPool.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

/** The send-level column of a send-effect editor: one knob per step unit (only unit A shown)
    bound to the step-mode tree, or sixteen grid-track knobs in two rows of eight. */
class SendFxCtrlPanel : public VxGuiBase
{
public:
    static constexpr int numKnobs = 16, numStepKnobs = 5, gridColumns = 8;

    SendFxCtrlPanel (juce::AudioProcessorValueTreeState& params, bool isDelay, bool isStepMode);
    ~SendFxCtrlPanel() override;

    /** Step mode binds knobs 0..4 to the units' send-level properties of the tree's
        "stepmodetree", replacing any earlier binding; grid mode only keeps the tree. */
    void setValueTree (const juce::ValueTree& root);
    /** Captions "TRK " + n, or the grid track's "trkname" where the kept tree has one. */
    void updateTrkNameDisp();
    void resized() override;

    /** The step-mode property a knob binds: "B_C_" + unit + ("J" delay, "K" reverb) + "_h". */
    juce::String stepPropertyName (int unit) const;

    VxSharedLaf<VxCLAF_VerticalLabel2> titleLaf;
    VxSharedLaf<VxCLAF_FlatKnob2> knobLaf;
    juce::SharedResourcePointer<VxParamAttacher> paramAttacher;
    const bool isStepMode, isDelay;
    juce::Label title;
    std::array<AniSlider, numKnobs> knobs;
    std::array<std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>, numKnobs> attachments;
    juce::ValueTree stateTree;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SendFxCtrlPanel)
};
