#pragma once

#include "gui/base/VxModulatableKnob.h"
#include "model/MasterData.h"

/** The send section of a grid track's effect page: Delay and Reverb, each with two modulation
    slots. A send whose step lane is on in the current grid pattern is set per step there, so
    its caption and knob are disabled here. */
class SamplerFxSendPanel : public VxGuiBase
{
public:
    static constexpr int numKnobs = 2, numSlots = 2;
    enum Knob { delay, reverb };

    struct KnobSpec
    {
        const char* caption;
        const char* suffix;
        int laneFlag; // the step lane that takes the send over
    };
    static const std::array<KnobSpec, numKnobs> knobSpecs;

    SamplerFxSendPanel (int track, juce::AudioProcessorValueTreeState& state, MasterData& data);
    ~SamplerFxSendPanel() override;

    /** "X_" + letter + "_E" + suffix of knob k. */
    static juce::String knobHead (int track, int k);

    void setValueTree (juce::ValueTree root);
    /** Enables each send exactly when its step lane is off in the current grid pattern. */
    void stepPrmStateChanged();
    void resized() override;

    const int track;
    VxSharedLaf<VxCLAF_Base> baseLaf;
    std::array<juce::Label, numKnobs> captions;
    std::array<std::unique_ptr<VxModulatableKnob>, numKnobs> knobs;

private:
    MasterData& data;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SamplerFxSendPanel)
};
