#pragma once

#include "gui/base/VxModulatableKnob.h"
#include "gui/laf/VxCLAF_ValueBoxes.h"
#include "model/MasterData.h"

/** The ring-modulator section of a grid track's effect page: Freq, L-R Ofst, Drive and Mix in
    a two-by-two grid, each with two modulation slots and a caption above it. */
class SamplerFxRmPanel : public VxGuiBase
{
public:
    static constexpr int numKnobs = 4, numSlots = 2;
    enum Knob { freq, lrOffset, drive, mix };

    struct KnobSpec
    {
        const char* caption;
        const char* suffix;
        bool bipolar;
    };
    static const std::array<KnobSpec, numKnobs> knobSpecs;

    SamplerFxRmPanel (int track, juce::AudioProcessorValueTreeState& state, MasterData& data);
    ~SamplerFxRmPanel() override;

    /** "X_" + letter + "_D" + suffix of knob k. */
    static juce::String knobHead (int track, int k);

    /** Binds the modulation slots to root / gridtree / gridtrksettingtree / prmtree(track + 1). */
    void setValueTree (juce::ValueTree root);
    void resized() override;
    void enablementChanged() override {}

    const int track;
    VxSharedLaf<VxCLAF_Base> baseLaf;
    VxSharedLaf<VxCLAF_Numbox> numboxLaf;
    std::array<juce::Label, numKnobs> captions;
    std::array<std::unique_ptr<VxModulatableKnob>, numKnobs> knobs;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SamplerFxRmPanel)
};
