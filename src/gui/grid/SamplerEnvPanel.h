/*
 * Declares the AMP panel's seven knob slots as one constexpr table, giving each slot its caption,
 * parameter-id suffix, grid cell (row 0 upper or 1 lower, column 0..3) and value-text style. The
 * captions and knobs arrays follow the table's order. panKnob picks out the Pan entry, the only
 * bipolar one, and no entry uses upper column 0.
 */
#pragma once

#include "gui/base/VxGuiBase.h"
#include "gui/base/VxModulatableKnob.h"
#include "gui/grid/SamplerKit.h"
#include "gui/laf/VxLafPool.h"

/** The AMP section of a track's MAIN page: envelope and velocity knobs below, the track's
    output knobs above. The Pan knob locks while the Pan step lane is on. */
class SamplerEnvPanel : public VxGuiBase
{
public:
    struct KnobDef
    {
        const char* caption;
        const char* suffix;
        int row;    // 0 upper, 1 lower
        int column; // 0..3
        samplerkit::ValueText text;
        bool bipolar;
    };
    static constexpr int numKnobs = 7;
    static constexpr int panKnob = 5;
    // Order matters: knobs[k] and captions[k] pair with knobDefs[k], so inserting or moving an
    // entry also shifts which slot panKnob (5) refers to.
    static constexpr std::array<KnobDef, numKnobs> knobDefs { {
        { "Attack", "k", 1, 0, samplerkit::ValueText::percent, false },
        { "Hold", "l", 1, 1, samplerkit::ValueText::percent, false },
        { "Decay", "m", 1, 2, samplerkit::ValueText::percent, false },
        { "Velo Amt", "n", 1, 3, samplerkit::ValueText::percent, false },
        { "Rnd Pan", "r", 0, 1, samplerkit::ValueText::percentEven, false },
        { "Pan", "o", 0, 2, samplerkit::ValueText::own, true },
        { "Volume", "p", 0, 3, samplerkit::ValueText::own, false },
    } };

    SamplerEnvPanel (int track, juce::AudioProcessorValueTreeState& state, MasterData& data);
    ~SamplerEnvPanel() override;

    void setValueTree (juce::ValueTree root);
    void stepPrmStateChanged();
    void resized() override;

    VxSharedLaf<VxCLAF_Base> baseLaf;
    const int trackIndex;
    std::array<juce::Label, numKnobs> captions;
    std::array<std::unique_ptr<VxModulatableKnob>, numKnobs> knobs;
    juce::ValueTree emptyTree;
    MasterData& data;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SamplerEnvPanel)
};
