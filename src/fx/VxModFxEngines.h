#pragma once

#include "dsp/VxChorus.h"
#include "fx/VxFxEngineBase.h"

/** Slot type 3: the stereo chorus, its rate free-running in Hz. */
class VxChorusEngine : public VxFxEngineBase
{
public:
    VxChorusEngine (int slotIndex, int fxId, MasterData& data);
    void prepare (const juce::dsp::ProcessSpec& newSpec) override;
    void reset() override;
    void process (const Context& context) override;
    void resetPhasorPos() override { chorus.resetLfo(); }
    void updateParams (int n);

    /** Rate in Hz of a 0..1 setting: (64^x - 1) / 63 x 4.9 + 0.1. */
    float rateFor (float x) const noexcept { return rateCurve.processSample (vxfx::clip (x, 0.00001f, 1.0f)); }
    VxChorus chorus;

private:
    juce::dsp::LookupTableTransform<float> rateCurve;
};

/** Slot type 4: the stereo flanger, its rate free-running in Hz. */
class VxFlangerEngine : public VxFxEngineBase
{
public:
    using VxFxEngineBase::VxFxEngineBase;
    void prepare (const juce::dsp::ProcessSpec& newSpec) override;
    void reset() override;
    void process (const Context& context) override;
    void resetPhasorPos() override { flanger.resetLfo(); }
    void updateParams (int n);

    /** Rate in Hz of a 0..1 setting: (300^x - 1) / 299 x 19.95 + 0.05. */
    static float rateFor (float x) noexcept;
    VxFlanger flanger;
};
