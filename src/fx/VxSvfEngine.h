#pragma once

#include "dsp/VxDryWetMixer.h"
#include "dsp/VxMorphSvf.h"
#include "dsp/VxOverDrive.h"
#include "fx/VxFxEngineBase.h"

/** Slot type 7: a state-variable filter morphing low-pass, band-pass, high-pass, then a soft
    overdrive; controls move at the start of every 64-sample chunk. Runs fully wet. */
class VxSvfEngine : public VxFxEngineBase
{
public:
    VxSvfEngine (int slotIndex, int fxId, MasterData& data);
    void prepare (const juce::dsp::ProcessSpec& newSpec) override;
    void reset() override;
    void process (const Context& context) override;
    void setDryBlk (Block& blk) override { mixer.setDryBlock (blk); }
    void updateParams (Block&, int);
    void processLoop (Block& block, int n) noexcept;

    /** Top of the cutoff range: 0.49 x rate, at most 22 kHz, always below Nyquist. */
    static float topCutoff (double sampleRate) noexcept;
    float cutoffFor (float x) const noexcept { return cutoffCurve.processSample (x); }
    static float qFor (float res) noexcept { return (float) (1.0 / std::sqrt (2.0 * (1.0 - (double) res))); }
    float resFor (float x) const noexcept { return resoCurve.processSample (vxfx::clip (x, 0.0f, 1.0f)); }

    static constexpr int chunk = 64;
    VxMorphSvf filter;

private:
    VxOverDrive drive;
    VxDryWetMixer<float> mixer;
    float cutoffTarget = 1.0f, cutoffGlide = 0.0f, glideCoeff = 1.0f;
    Ramp morph { 0.0f }, reso { 0.0f }, driveAmount { 0.0f };
    juce::dsp::LookupTableTransform<float> cutoffCurve, resoCurve;
};
