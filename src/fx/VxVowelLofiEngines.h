#pragma once

#include "dsp/LofiFx.h"
#include "dsp/VxDryWetMixer.h"
#include "dsp/VxVowelFilter.h"
#include "fx/VxFxEngineBase.h"

/** Slot type 8: three formant band-passes speak one of five vowels in one of three voices. */
class VxVowelEngine : public VxFxEngineBase
{
public:
    VxVowelEngine (int slotIndex, int fxId, MasterData& data);
    void prepare (const juce::dsp::ProcessSpec& newSpec) override;
    void reset() override;
    void process (const Context& context) override;
    void setDryBlk (Block& blk) override { mixer.setDryBlock (blk); }
    void updateParams (Block&, int);

    /** Vowel 0..4 ("A" to "U") of a 0..1 setting. */
    static int vowelFor (float x) noexcept { return juce::jlimit (0, 4, (int) (5.0f * vxfx::clip (x, 0.0f, 1.0f))); }
    /** Voice 0..2 ("Men", "Women", "Children") of a 0..1 setting, in thirds as the caption shows. */
    static int voiceFor (float x) noexcept { return juce::jlimit (0, 2, (int) (3.0f * vxfx::clip (x, 0.0f, 1.0f))); }

    static constexpr float fixedReso = 0.95f, outputBoost = 1.2f;
    static constexpr double gainRampSec = 0.05;
    VxVowelFilter2 vowel;

private:
    juce::dsp::Gain<float> gain;
    VxDryWetMixer<float> mixer;
};

/** Slot type 9: sample-rate reducer, bit crusher and one-knob tone (the lo-fi stage) with
    its own dry/wet mix. */
class VxLofiEngine : public VxFxEngineBase
{
public:
    using VxFxEngineBase::VxFxEngineBase;
    void prepare (const juce::dsp::ProcessSpec& newSpec) override;
    void reset() override;
    void process (const Context& context) override;
    void setDryBlk (Block& blk) override { lofi.setDryBlock (blk); }
    void updateParams (Block&, int);

    /** Quantiser mode of a 0..1 setting, 0..2. */
    static int modeFor (float x) noexcept { return juce::jlimit (0, 2, (int) (2.9f * vxfx::clip (x, 0.0f, 1.0f))); }
    /** The crusher's quality is not a knob of this engine: full quality, unity gains. */
    static constexpr float quality = 1.0f;
    LofiFx lofi;
};
