#pragma once

#include "dsp/VxDualComb.h"
#include "dsp/VxTrePan.h"
#include "fx/VxFxEngineBase.h"

/** Slot type 5: two feedback combs whose delays start at the knobs' positions at every reset
    and glide afterwards. */
class VxDualCombEngine : public VxFxEngineBase
{
public:
    using VxFxEngineBase::VxFxEngineBase;
    void prepare (const juce::dsp::ProcessSpec& newSpec) override;
    void reset() override;
    void process (const Context& context) override;
    void updateParams (Block&, int);

    VxDualComb comb;
};

/** Slot type 6: tremolo and auto-pan, free in Hz or locked to the host tempo and position. */
class VxTrePanEngine : public VxFxEngineBase
{
public:
    using VxFxEngineBase::VxFxEngineBase;
    void prepare (const juce::dsp::ProcessSpec& newSpec) override;
    void reset() override;
    void process (const Context& context) override;
    void resetPhasorPos() override { trePan.phasor.reset(); }
    void updateParams (Block&, int);

    /** LFO rate in Hz of the current settings. */
    float rateFor (const StepFxSlotData& r) const noexcept;
    /** Output gain of a 0..1 setting: -12 dB to +12 dB. */
    static float gainFor (float x) noexcept;

    /** Synced rates: Hz = bpm x v, 4/1 to 1/64 triplet. */
    static constexpr std::array<float, 26> syncRates {
        0.0010416667f, 0.0015624992f, 0.0013888889f, 0.0020833334f, 0.0031249984f, 0.00625f, 0.004166667f,
        0.0027777792f, 0.0055555557f, 0.008333334f, 0.012499994f, 0.011111111f, 0.016666668f, 0.024999987f,
        0.022222223f, 0.033333335f, 0.049999975f, 0.044444446f, 0.06666667f, 0.09999995f, 0.08888889f,
        0.13333334f, 0.1999999f, 0.17777778f, 0.26666668f, 0.3999998f
    };
    static constexpr float minSyncHz = 0.001f, maxSyncHz = 20.0f;
    VxTrePan trePan;
};
