#pragma once

#include "gui/base/AniWidgets.h"
#include "gui/base/VxGuiBase.h"
#include "gui/grid/CompDispPanel.h"
#include "gui/laf/VxCLAF_FlatButtons.h"
#include "gui/laf/VxCLAF_ValueBoxes.h"
#include "gui/laf/VxLafPool.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** The compressor section of a grid track's effect page: Thresh, Ratio, Attack, Release,
    Out Gain and Mix value boxes, the Makeup switch and the compressor display, whose curve
    follows Thresh and Ratio. */
class SamplerFxCompPanel : public VxGuiBase, public juce::MultiTimer
{
public:
    static constexpr int numKnobs = 6, refreshTimer = 0, firstRefreshMs = 200, refreshMs = 5, startUpMs = 500;
    enum Knob { thresh, ratio, attack, release, outGain, mix };

    struct KnobSpec
    {
        const char* caption;
        const char* suffix;
    };
    static const std::array<KnobSpec, numKnobs> knobSpecs;

    SamplerFxCompPanel (int track, juce::AudioProcessorValueTreeState& state, MasterData& data);
    ~SamplerFxCompPanel() override;

    /** "X_" + letter + "_B" + suffix of knob k; k = numKnobs gives the Makeup switch's "_h". */
    static juce::String controlId (int track, int k);

    void updateDisp();
    void timerCallback (int timerID) override;
    void resized() override;

    VxSharedLaf<VxCLAF_Base> baseLaf;
    VxSharedLaf<VxCLAF_Numbox> numboxLaf;
    VxSharedLaf<VxCLAF_FlatButton2> buttonLaf;
    std::array<juce::Label, numKnobs> captions;
    std::array<AniSlider, numKnobs> knobs;
    AniButton makeupButton;
    CompDispPanel display;

private:
    std::array<std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>, numKnobs> knobAttachments;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> makeupAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SamplerFxCompPanel)
};
