#pragma once

#include <juce_dsp/juce_dsp.h>
#include <tuple>

#include "dsp/VxDryWetMixer.h"
#include "dsp/CompMeter.h"

/** Feed-forward peak compressor: one stereo-linked detector (the larger magnitude of the
    two channels), instant-attack envelope with its own release, hard knee, and separate
    attack/release ballistics on the gain. Settings are 0..1 values, once per block. */
class VxCompressor : public juce::dsp::ProcessorBase
{
public:
    VxCompressor();
    ~VxCompressor() override = default;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;

    /** Once per block before process: each setting ramps one step per call (1 ms of steps). */
    void setParams (float newThreshold, float newRatio, float newAttack, float newRelease);

    void calcAtkCoef (float attackValue);
    void calcRelCoef (float releaseValue);
    void calcRatioCoef (float ratioValue);

    void processLoop (juce::dsp::AudioBlock<float>& io, juce::dsp::AudioBlock<float>& detector,
                      juce::dsp::AudioBlock<float>& gains, int numSamples);

    /** The shared 0..1 curve (20^x - 1) / 19 of ratio, attack and release. */
    float curve (float x) const noexcept { return timeCurve.processSample (x); }

    static float thresholdToGain (float t) noexcept;
    static float ratioFromValue (float curveValue) noexcept { return 1.0f + 9.0f * curveValue; }
    static float attackMs (float curveValue) noexcept { return 1.0f + 499.0f * curveValue; }
    static float releaseMs (float curveValue) noexcept { return 8.5f + 1191.5f * curveValue; }

    float getInputPeak() const noexcept { return inputPeak; }
    float getBlockGain() const noexcept { return blockGain; }
    float getThresholdGain() const noexcept { return thresholdGain; }
    float getRatio() const noexcept { return ratioValue; }
    float getGainExponent() const noexcept { return gainExponent; }
    float getGainScale() const noexcept { return gainScale; }
    float getAttackCoef() const noexcept { return attackCoef; }
    float getReleaseCoef() const noexcept { return releaseCoef; }
    float getEnvReleaseCoef() const noexcept { return envReleaseCoef; }
    float getEnvelope() const noexcept { return envelope; }
    float getGainState() const noexcept { return gainState; }
    float getSampleRate() const noexcept { return sampleRate; }
    float getLastThresholdGain() const noexcept { return lastThresholdGain; }
    float getLastRatio() const noexcept { return lastRatio; }
    int getRampSteps() const noexcept { return rampSteps; }

    static constexpr float minSampleRate = 8000.0f;
    static constexpr float rampSeconds = 0.001f;
    /** ln 0.367: after one time constant 36.7 % of a step remains. */
    static constexpr float timeConstLog = -1.00239348f;
    static constexpr float snapLevel = 1.0e-8f;

private:
    using Ramp = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

    /** Sets a new target and advances one step; true when the value moved in this call. */
    static bool advance (Ramp& ramp, float newValue) noexcept;
    void recomputeRatioTerms (float ratioSetting) noexcept;
    void processChunk (juce::dsp::AudioBlock<float> block);

    float sampleRate = 44100.0f;
    Ramp threshold { 1.0f }, attack, release, ratio;
    bool forceUpdate = false;
    float thresholdGain = 1.0f;
    float ratioValue = 3.0f;
    float invRatio = 1.0f;
    float attackCoef = 0.0f;
    float releaseCoef = 0.0f;
    float envelope = 0.0f;
    float envReleaseCoef = 0.0f;
    float gainExponent = 0.0f;
    float gainScale = 0.0f;
    float gainState = 1.0f;
    float inputPeak = 0.0f;
    float blockGain = 0.0f;
    juce::dsp::LookupTableTransform<float> timeCurve;
    juce::HeapBlock<char> scratchMemory;
    juce::dsp::AudioBlock<float> scratch;
    float lastThresholdGain = 0.0f;
    float lastRatio = 0.0f;
    int rampSteps = 0;
};

/** Compressor stage with makeup gain, automatic makeup, dry/wet mix and meter hand-off.
    Base of the unit/track compressor and the master compressor, which differ only in the
    makeup ramp time. The owner supplies the meter and the dry-sample memory. */
class VxCompressorFxBase : public juce::dsp::ProcessorBase
{
public:
    /** threshold, ratio, attack, release, makeup gain, mix (0..1), automatic makeup on. */
    using Params = std::tuple<float, float, float, float, float, float, bool>;

    VxCompressorFxBase (CompMeter& meterToFeed, double makeupRampSeconds);
    ~VxCompressorFxBase() override = default;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;

    /** Once per block before process, while the stage is switched on. */
    void updateParams (const Params& params);
    void updateParams (float thresholdValue, float ratioValue, float attackValue, float releaseValue,
                       float makeupValue, float mixValue, bool autoMakeup);

    /** The dry-sample memory of the mixer (owned by the chain). */
    void setDryBlock (const juce::dsp::AudioBlock<float>& block) { mixer.setDryBlock (block); }
    VxDryWetMixer<float>& getMixer() noexcept { return mixer; }

    VxCompressor& getCompressor() noexcept { return compressor; }
    const VxCompressor& getCompressor() const noexcept { return compressor; }
    float getMakeupTarget() const noexcept { return makeup.getGainLinear(); }
    CompMeter& getMeter() noexcept { return meter; }

    /** Automatic makeup factor from the core's current threshold and ratio: 1 unless the
        reduction at full scale calls for at least 2, then half of it, at most 20. */
    static float autoMakeupFactor (float ratio, float thresholdGain) noexcept;

    static constexpr int meterInterval = 1024;
    static constexpr float meterLevelScale = 0.65f;

protected:
    juce::dsp::ProcessSpec spec { 44100.0, 0, 0 };
    VxCompressor compressor;
    juce::dsp::Gain<float> makeup;
    VxDryWetMixer<float> mixer;
    int meterCountdown = 0;
    CompMeter& meter;
    const double makeupSeconds;
};

/** Compressor of a step unit's effect chain (and of a grid track's voice). */
class CompressorFx : public VxCompressorFxBase
{
public:
    static constexpr double makeupRampSeconds = 0.005;
    explicit CompressorFx (CompMeter& meterToFeed) : VxCompressorFxBase (meterToFeed, makeupRampSeconds) {}
};

/** Compressor of the master effect chain. */
class MasterCompFx : public VxCompressorFxBase
{
public:
    static constexpr double makeupRampSeconds = 0.008;
    explicit MasterCompFx (CompMeter& meterToFeed) : VxCompressorFxBase (meterToFeed, makeupRampSeconds) {}
};
