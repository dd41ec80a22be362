#pragma once

#include "dsp/VxDryWetMixer.h"
#include "dsp/VxTptOnePole.h"
#include "fx/VxFxEngineBase.h"

/** Stereo feedback delay: a tempo-sized line read at per-sample smoothed delay times, a
    high-pass and a low-pass inside the saturated (polarity-inverting) feedback loop, optional
    ping-pong and a dry/wet mixer. The line is sized in prepare for the longest time the
    engine accepts at that tempo and never resized while processing. */
class VxDlEngineBase : public VxFxEngineBase
{
public:
    VxDlEngineBase (int slotIndex, int fxId, MasterData& data);

    void prepareGlobalStuff (const juce::dsp::ProcessSpec& newSpec);
    void resetGlobalStuff() noexcept;
    /** Follows the tempo within the prepared line. */
    void bpmChanged() noexcept;
    void updateDelayTime (const StepFxSlotData& r, int n) noexcept;
    void updateParams (const StepFxSlotData& r, int n) noexcept;
    void processDelay (const Context& context) noexcept;
    void setDryBlk (Block& blk) override { mixer.setDryBlock (blk); }

    float getDelaySec (int ch) const noexcept { return delaySec[(size_t) ch]; }
    float getMaxDelaySec() const noexcept { return maxDelaySec; }

    static constexpr float minDelaySec = 0.03f;
    static constexpr float minLineSec = 1.5f;
    static constexpr float lineBeatsFactor = 540.0f; // nine beats in seconds x bpm
    static constexpr std::array<float, 2> lpRange { 200.0f, 13000.0f }, hpRange { 20.0f, 1500.0f };

protected:
    void sizeLine();
    float tempoMaxDelaySec() const noexcept;

    bool timeJump = false;
    float maxDelaySec = 2.0f;
    float maxDelaySamples = 44100.0f;
    float lineCapacitySec = 0.0f;
    std::array<float, 2> delaySec { minDelaySec, minDelaySec };
    VxTptOnePole<float> timeSmoother, fbHighPass, fbLowPass;
    bool pingPong = false;
    VxFracDelayLine delayLine;
    Ramp fbGain { 0.0f }, hpPos { 0.0f }, lpPos { 0.0f };
    VxDryWetMixer<float> mixer;
    std::array<float, 2> fbState {};
};

/** Slot type 2: the delay inside the step gate. */
class VxSmpDlEngine : public VxDlEngineBase
{
public:
    using VxDlEngineBase::VxDlEngineBase;
    void prepare (const juce::dsp::ProcessSpec& newSpec) override;
    void reset() override;
    void process (const Context& context) override;
};
