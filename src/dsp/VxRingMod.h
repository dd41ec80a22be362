#pragma once

#include <juce_dsp/juce_dsp.h>

#include "dsp/BiPhasor.h"
#include "dsp/HilbertEngine.h"
#include "dsp/VxDryWetMixer.h"
#include "dsp/VxOverDrive.h"
#include "dsp/VxOwnedBlock.h"

/** Carrier frequency and stereo offset curves of the ring modulators. */
struct RingModCurves
{
    /** 1 + 10000 (7500^x - 1) / 7499 Hz: 1 Hz to 10001 Hz. */
    static float frequency (float x) noexcept;
    /** 0 inside (0.495, 0.505), else 500 (150^|2x - 1| - 1) / 149 Hz, negative below 0.5. */
    static float offset (float x) noexcept;

    static constexpr float deadZoneLow = 0.495f;
    static constexpr float deadZoneHigh = 0.505f;
    static constexpr float maxOffsetHz = 500.0f;
    static constexpr float minCarrierHz = 1.0f;
};

/** Stereo ring-modulation core: the Hilbert paths times the sine and cosine of a carrier
    (the right channel's may be offset), both sidebands at equal weight through a dry/wet
    mixer. One or two channels, at most the prepared block size; process allocates nothing. */
class RingModEngine : public juce::dsp::ProcessorBase
{
public:
    RingModEngine();
    ~RingModEngine() override = default;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;

    /** Carrier setting 0..1; the second value has no effect. Non-finite values are ignored. */
    void setFreqFactor (float factor, float second);
    void setStereoOffset (float x);
    /** Offset already in Hz (the per-voice wrapper maps it itself). */
    void setOffsetHz (float hz);

    float getCarrierHz() const noexcept         { return lastCarrierHz; }
    float getRightCarrierHz() const noexcept    { return lastRightHz; }

    static constexpr float resetFactor = 0.3f;
    static constexpr float resetOffsetHz = 0.5f;
    static constexpr float factorRampSeconds = 0.0003f;
    static constexpr float offsetRampSeconds = 0.0005f;

protected:
    /** Steps up to the carrier products: afterwards pathA and pathB hold A x sin and B x cos. */
    int modulate (juce::dsp::AudioBlock<float>& block);

    float sampleRate = 44100.0f;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> freqSmoother { 0.0f };
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> offsetSmoother { 0.0f };
    BiPhasor<float> phasorA, phasorB;
    HilbertEngine hilbert;
    VxOwnedBlock carrierBlock, hilbertOutA, hilbertOutB;
    juce::dsp::DryWetMixer<float> mixer;
    float lastCarrierHz = 0.0f, lastRightHz = 0.0f;
};

/** The same core with the sum as dry, twice the difference as wet, scaled by 0.4. */
class VxRingMod2 : public RingModEngine
{
public:
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    static constexpr float outputScale = 0.4f;
};

/** One carrier for both channels (coarse curve plus -100..+100 Hz fine), path B times the
    carrier's sine, then a ramped output gain. Silent until setGain. */
class VxRingMod3 : public juce::dsp::ProcessorBase
{
public:
    VxRingMod3();
    ~VxRingMod3() override = default;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;

    void setFreqFactor (float factor, float fine);
    /** 24x - 12 dB. */
    void setGain (float x);

    float getCarrierHz() const noexcept     { return lastCarrierHz; }
    float getCarrierPhase() const noexcept  { return phasorA.phase; }

    static constexpr float fineRangeHz = 100.0f;
    static constexpr float gainRampSeconds = 0.04f;

private:
    float sampleRate = 44100.0f;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> freqSmoother { 0.0f };
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> fineSmoother { 0.0f };
    BiPhasor<float> phasorA;
    HilbertEngine hilbert;
    juce::dsp::Gain<float> outputGain;
    VxOwnedBlock carrierBlock, hilbertOutA, hilbertOutB, sineBlock;
    float lastCarrierHz = 0.0f;
};

/** Per-voice ring modulator of the grid sampler: engine, overdrive, dry/wet mix. */
class VxRingMod : public juce::dsp::ProcessorBase
{
public:
    VxRingMod();
    ~VxRingMod() override = default;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;

    /** (frequency, offset, drive, mix), each 0..1. */
    void updateParams (const std::tuple<float, float, float, float>& v);

    bool engineOff = false;
    bool driveOff = false;

private:
    VxOverDrive drive;
    RingModEngine engine;
    VxDryWetMixer<float> mixer;
    VxOwnedBlock dryStore;
};
