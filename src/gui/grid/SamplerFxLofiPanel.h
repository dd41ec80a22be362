#pragma once

#include "engine/shared/VxSharedData.h"
#include "gui/base/AniWidgets.h"
#include "gui/base/VxModulatableKnob.h"
#include "gui/grid/LofiDispPanel.h"
#include "gui/grid/LofiTypeButton.h"
#include "gui/laf/VxCLAF_ValueBoxes.h"
#include "model/MasterData.h"

/** The lo-fi section of a grid track's effect page: SR, Bit, Quality and Mix (each with two
    modulation slots), the high-pass and low-pass tone knobs, the type selector and the display,
    which follows SR and Bit. */
class SamplerFxLofiPanel : public VxGuiBase
{
public:
    static constexpr int numModKnobs = 4, numToneKnobs = 2, numSlots = 2, startUpMs = 500;
    enum ModKnob { sr, bit, quality, mix };
    enum ToneKnob { highPass, lowPass };

    struct KnobSpec
    {
        const char* caption;
        const char* suffix;
    };
    static const std::array<KnobSpec, numModKnobs> modKnobSpecs;
    static constexpr std::array<const char*, numToneKnobs> toneSuffixes { "_c0", "_d0" };

    SamplerFxLofiPanel (int track, juce::AudioProcessorValueTreeState& state, MasterData& data);
    ~SamplerFxLofiPanel() override;

    /** "X_" + letter + "_C" + suffix of modulatable knob k, without the trailing digit. */
    static juce::String knobHead (int track, int k);

    /** Binds the modulation slots to root / gridtree / gridtrksettingtree / prmtree(track + 1). */
    void setValueTree (juce::ValueTree root);
    /** Hands the display the rate and level count that SR and Bit stand for. */
    void updateDisp();
    LofiDispPanel::SrBit displayValues() const;

    void resized() override;

    const int track;
    VxSharedLaf<VxCLAF_Base> baseLaf;
    VxSharedLaf<VxCLAF_Numbox> numboxLaf;
    juce::SharedResourcePointer<SharedTable> sharedTable;
    std::array<juce::Label, numModKnobs> captions;
    std::array<std::unique_ptr<VxModulatableKnob>, numModKnobs> modKnobs;
    std::array<AniSlider, numToneKnobs> toneKnobs;
    LofiTypeButton typeButton;
    LofiDispPanel display;

private:
    std::array<std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>, numToneKnobs> toneAttachments;
    juce::ValueTree root;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SamplerFxLofiPanel)
};
