#pragma once

#include "dsp/VxDryWetMixer.h"
#include "dsp/VxPulseMod.h"
#include "dsp/VxTptOnePole.h"
#include "dsp/VxWavefolder.h"
#include "fx/VxFxEngineBase.h"

/** What the wavefolder and pulse engines share: an oversampled block, output gain, a
    high-pass and a low-pass, a dry/wet mix and a dry path delayed by the block's latency. */
class VxOversampledFxEngine : public VxFxEngineBase
{
public:
    VxOversampledFxEngine (int slotIndex, int fxId, MasterData& data);
    void setDryBlk (Block& blk) override { mixer.setDryBlock (blk); }
    int getNumLatency() override { return latency; }

    static constexpr int maxDryDelay = 64;

protected:
    void prepareCommon();
    /** The block's latency in whole samples: the dry path is delayed by as much. */
    void setLatency (float samples);
    void resetCommon();
    /** Gain from a 0..1 level knob (-12 dB to +12 dB) and wet share m^1.5 from the mix. */
    void updateLevelAndMix (float level, float mix);
    /** The whole process with `runBlock` as the oversampled stage. */
    template <typename RunBlock>
    void processWith (const Context& context, RunBlock&& runBlock)
    {
        auto& block = context.getOutputBlock();
        const int n = sampleCount (context);
        copyToDry (block);
        delayDry (dryDelay, (float) latency, n);
        gateIn (block, 1, false);
        update (n);
        mixer.pushDrySamples (block);
        runBlock (context);
        gain.process (context);
        if (highPassOn)
            runFilter (highPass, block);
        if (lowPassOn)
            runFilter (lowPass, block);
        mixer.mixWetSamples (block);
        gateOut (block);
    }
    virtual void update (int n) = 0;
    void runFilter (VxTptOnePole<float>& f, Block& block) noexcept;

    juce::dsp::Gain<float> gain;
    VxTptOnePole<float> highPass, lowPass;
    bool highPassOn = true, lowPassOn = true;
    VxDryWetMixer<float> mixer;
    VxFracDelayLine dryDelay;
    int latency = 0;
};

/** Slot type 10: the wavefolder with output level and a one-knob tone. */
class VxWavefolderEngine : public VxOversampledFxEngine
{
public:
    VxWavefolderEngine (int slotIndex, int fxId, MasterData& data);
    void prepare (const juce::dsp::ProcessSpec& newSpec) override;
    void reset() override;
    void process (const Context& context) override;
    void updateParams (Block&, int n) { update (n); }

    VxWavefolder folder;
    static constexpr std::array<float, 2> hpRange { 20.0f, 1500.0f };
    float lpRange[2] = { 100.0f, 21000.0f };

private:
    void update (int n) override;
    void applyLowPass();
    Ramp highAmount { 0.1f }, lowAmount { 0.99f };
};

/** Slot type 11: pulse-shaped amplitude modulation with output level and fixed band limits. */
class VxPulseModEngine : public VxOversampledFxEngine
{
public:
    VxPulseModEngine (int slotIndex, int fxId, MasterData& data);
    void prepare (const juce::dsp::ProcessSpec& newSpec) override;
    void reset() override;
    void process (const Context& context) override;
    void updateParams (Block&, int n) { update (n); }

    static constexpr float highPassHz = 100.0f, lowPassHz = 14000.0f;
    VxPulseMod pulse;

private:
    void update (int n) override;
};
