#include "dsp/DattoroTank.h"

#include "dsp/VxCurves.h"

#include <cmath>

namespace
{
    constexpr double decayRampSeconds = 0.0007, dampRampSeconds = 0.0004;
    constexpr double rateRampSeconds = 0.0005, depthRampSeconds = 0.005;
    constexpr float dampMinHz = 2000.0f, dampMaxHz = 14000.0f;

    int rampSteps (double rate, double seconds) { return vx::curves::rampSteps (seconds, rate); }
}

DattoroTank::DattoroTank()
{
    for (auto* ap : { &modApL, &modApR })
        ap->setGain (modAllpassGain);
    modApL.setDelayTime (688.0f / 44100.0f);
    modApR.setDelayTime (908.0f / 44100.0f);
    for (auto* ap : { &apL, &apR })
        ap->setGain (allpassGain);
    apL.setDelayTime ((float) (allpassL / referenceRate));
    apR.setDelayTime ((float) (allpassR / referenceRate));
    for (auto* ap : { &apL, &apR })
        ap->makeDelayLine();
    for (auto* ap : { &modApL, &modApR })
        ap->makeDelayLine();

    damping.setType (VxTptOnePole<float>::Type::lowpass);
    lfoShape.initialise ([] (float x) { return std::abs (std::cos (juce::MathConstants<float>::pi * x)); }, 0.0f, 1.0f, 128);

    decay.reset (rampSteps (referenceRate, rateRampSeconds));
    decay.setCurrentAndTargetValue (0.5f);
    decay.setTargetValue (0.7420864f);
    damp.reset (rampSteps (referenceRate, dampRampSeconds));
    damp.setCurrentAndTargetValue (0.5f);
    modRate.setCurrentAndTargetValue (0.5f);
    modDepth.setCurrentAndTargetValue (0.1f);
    reset();
}

float DattoroTank::dampingCutoffFor (float weight) const noexcept
{
    const auto nyquistBound = 0.49f * (float) spec.sampleRate;
    const auto top = juce::jmin (nyquistBound, dampMaxHz);
    return juce::jmin (nyquistBound, (top - dampMinHz) * weight + dampMinHz);
}

void DattoroTank::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    const auto rate = spec.sampleRate;
    const juce::dsp::ProcessSpec stereo { rate, spec.maximumBlockSize, 2 };

    lfoBuffer.setSize (2, (int) juce::jmax<juce::uint32> (1, spec.maximumBlockSize));
    lfoBuffer.clear();

    lfoL.prepare (stereo);
    lfoR.prepare (stereo);
    lfoL.setFrequency (1.08f);
    lfoR.setFrequency (0.73f);

    // Times at the reference rate: every line then holds its length scaled to this rate.
    modApL.setDelayTime ((float) (modAllpassL / referenceRate));
    modApR.setDelayTime ((float) (modAllpassR / referenceRate));
    apL.setDelayTime ((float) (allpassL / referenceRate));
    apR.setDelayTime ((float) (allpassR / referenceRate));
    for (auto* ap : { &modApL, &modApR })
    {
        ap->setGain (modAllpassGain);
        ap->prepare (stereo);
        ap->makeDelayLine();
    }
    for (auto* ap : { &apL, &apR })
    {
        ap->setGain (allpassGain);
        ap->prepare (stereo);
        ap->makeDelayLine();
    }

    for (size_t i = 0; i < 4; ++i)
    {
        tapsL[i] = scaled (delayLTaps[i], rate);
        tapsR[i] = scaled (delayRTaps[i], rate);
    }
    delayL.setLength (tapsL[0]);
    delayR.setLength (tapsR[0]);
    delayL.taps = tapsL;
    delayR.taps = tapsR;

    const auto k = (float) (rate / referenceRate);
    for (size_t i = 0; i < 3; ++i)
    {
        modTapsL[i] = (float) scaled (modDelayLTaps[i], rate);
        modTapsR[i] = (float) scaled (modDelayRTaps[i], rate);
        // Every swept read stays at least one sample back.
        modDepthL[i] = juce::jmin (modDelayLDepth * k, modTapsL[i] - 1.0f);
        modDepthR[i] = juce::jmin (modDelayRDepth * k, modTapsR[i] - 1.0f);
    }
    modDelayL.setLength ((int) modTapsL[0]);
    modDelayR.setLength ((int) modTapsR[0]);
    for (size_t i = 0; i < 3; ++i)
    {
        modDelayL.tapPositions[i] = modTapsL[i];
        modDelayR.tapPositions[i] = modTapsR[i];
        modDelayL.tapDepth[i] = modDepthL[i];
        modDelayR.tapDepth[i] = modDepthR[i];
    }
    modDelayL.tapPositions[3] = modDelayR.tapPositions[3] = 0.0f;

    damping.prepare (stereo);

    decay.reset (rampSteps (rate, decayRampSeconds));
    damp.reset (rampSteps (rate, dampRampSeconds));
    modRate.reset (rampSteps (rate, rateRampSeconds));
    modDepth.reset (rampSteps (rate, depthRampSeconds));

    // The damping follows the present setting from the first block on, not only once the
    // setting next moves.
    damping.setCutoffFrequency (dampingCutoffFor (damp.getCurrentValue()));
    reset();
}

void DattoroTank::reset()
{
    for (auto* ap : { &modApL, &modApR })
        ap->reset();
    for (auto* ap : { &apL, &apR })
        ap->reset();
    delayL.reset();
    delayR.reset();
    modDelayL.reset();
    modDelayR.reset();
    feedbackL = feedbackR = 0.0f;
    damping.reset();
}

void DattoroTank::setDecay (float x)
{
    decay.setTargetValue (0.11f + 0.88949996f * std::pow (x, 0.4f));
}

void DattoroTank::setDamp (float x)
{
    damp.setTargetValue ((vx::curves::padeExp (2.0794415f * (1.0f - x)) - 1.0f) * 0.14285715f);
}

void DattoroTank::setModRateDep (float rateHz, float depth)
{
    modRate.setTargetValue (rateHz);
    modDepth.setTargetValue (depth);
}

void DattoroTank::SweptReads::read (const VxNoFbMtapDelay& line, float tap, float depth, const float* m, int count,
                                     int base) noexcept
{
    // readFrac (tap - depth m) at frame j, whose newest slot is base + j.
    for (size_t j = 0; j < (size_t) count; ++j)
    {
        const auto q = tap - depth * m[j];
        const auto i = static_cast<int> (q);
        whole[j] = i;
        frac[j] = q - static_cast<float> (i);
    }
    const auto* d = line.data();
    const auto last = 2 * line.getLineSize() - 1;
    for (size_t j = 0; j < (size_t) count; ++j)
    {
        // The clamp only guards memory: the chunk limit keeps every read inside the line.
        const auto at = juce::jlimit (1, last, base + (int) j - whole[j]);
        first[j] = d[at];
        second[j] = d[at - 1];
    }
    for (size_t j = 0; j < (size_t) count; ++j)
        value[j] = first[j] + frac[j] * (second[j] - first[j]);
}

int DattoroTank::chunkLimit (const float* mL, const float* mR, int n) const noexcept
{
    const auto lRange = juce::FloatVectorOperations::findMinAndMax (mL, n);
    const auto rRange = juce::FloatVectorOperations::findMinAndMax (mR, n);
    if (! (lRange.getStart() >= 0.0f && rRange.getStart() >= 0.0f && lRange.getEnd() <= 1.0f && rRange.getEnd() <= 1.0f))
        return 1;

    int limit = maxChunk;
    const auto fit = [&limit] (const VxModMtapDelay& line, const std::array<float, 3>& taps, const std::array<float, 3>& depth)
    {
        // The feedback read swept furthest in must lie further back than the chunk is long;
        // an output read (never nearer than one sample back, as prepare bounds the depths)
        // must not reach slots that the chunk's later writes overwrite.
        limit = juce::jmin (limit, (int) (taps[0] - depth[0]));
        for (size_t t = 1; t < 3; ++t)
            limit = juce::jmin (limit, line.getLineSize() - 1 - (int) taps[t]);
    };
    fit (modDelayL, modTapsL, modDepthL);
    fit (modDelayR, modTapsR, modDepthR);
    return juce::jmax (1, limit);
}

void DattoroTank::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    auto& block = context.getOutputBlock();
    const auto n = (int) juce::jmin (block.getNumSamples(), (size_t) lfoBuffer.getNumSamples());
    if (block.getNumChannels() < 2 || n <= 0)
        return;

    if (damp.isSmoothing())
        damping.setCutoffFrequency (dampingCutoffFor (damp.getNextValue()));

    const auto r = modRate.getNextValue();
    lfoL.setFrequency (std::abs (r));
    lfoR.setFrequency (std::abs (rightRateFactor * r));

    juce::dsp::AudioBlock<float> lfoBlock (lfoBuffer);
    auto lfoBlockL = lfoBlock.getSingleChannelBlock (0);
    auto lfoBlockR = lfoBlock.getSingleChannelBlock (1);
    lfoL.process (lfoBlockL, n);
    lfoR.process (lfoBlockR, n);

    auto* mL = lfoBuffer.getWritePointer (0);
    auto* mR = lfoBuffer.getWritePointer (1);
    for (int i = 0; i < n; ++i)
    {
        mL[i] = lfoShape.processSampleUnchecked (mL[i]);
        mR[i] = lfoShape.processSampleUnchecked (mR[i]);
    }

    if (modDepth.isSmoothing())
    {
        for (int i = 0; i < n; ++i)
        {
            const auto d = modDepth.getNextValue();
            mL[i] *= d;
            mR[i] *= d;
        }
    }
    else
    {
        const auto d = modDepth.getTargetValue();
        juce::FloatVectorOperations::multiply (mL, d, n);
        juce::FloatVectorOperations::multiply (mR, d, n);
    }

    const auto gd = decay.getNextValue();

    auto* left = block.getChannelPointer (0);
    auto* right = block.getChannelPointer (1);
    auto fbL = feedbackL, fbR = feedbackR;
    auto dampStateL = damping.getState (0), dampStateR = damping.getState (1);

    // Chunks no longer than the shortest swept read: the feedback reads of a whole chunk
    // come from samples stored before it, and the output reads are taken once the chunk is
    // stored. Their positions and interpolations then run as vector loops; every value is
    // computed as the frame-by-frame order computes it.
    const auto chunk = chunkLimit (mL, mR, n);
    SweptReads sweptL, sweptR;
    std::array<float, maxChunk> partL, partR;
    for (int start = 0; start < n; start += chunk)
    {
        const auto c = juce::jmin (chunk, n - start);
        auto* l = left + start;
        auto* r = right + start;

        // Feedback taps, read ahead of the chunk's writes.
        sweptL.read (modDelayL, modTapsL[0], modDepthL[0], mL + start, c, modDelayL.getWritePos() + modDelayL.getLineSize());
        sweptR.read (modDelayR, modTapsR[0], modDepthR[0], mR + start, c, modDelayR.getWritePos() + modDelayR.getLineSize());

        for (int j = 0; j < c; ++j)
        {
            const auto aL = modApL.processSample (l[j] + fbL);
            const auto aR = modApR.processSample (r[j] + fbR);

            const auto dL0 = delayL.read (tapsL[0]), dL1 = delayL.read (tapsL[1]);
            const auto dL2 = delayL.read (tapsL[2]), dL3 = delayL.read (tapsL[3]);
            delayL.write (aL);
            const auto dR0 = delayR.read (tapsR[0]), dR1 = delayR.read (tapsR[1]);
            const auto dR2 = delayR.read (tapsR[2]), dR3 = delayR.read (tapsR[3]);
            delayR.write (aR);

            const auto pL = damping.step (dampStateL, dL0);
            const auto pR = damping.step (dampStateR, dR0);

            modDelayL.write (apL.processSample (gd * pL));
            modDelayR.write (apR.processSample (gd * pR));

            fbL = gd * sweptR.value[(size_t) j];
            fbR = gd * sweptL.value[(size_t) j];

            partL[(size_t) j] = dR1 + dR2 - dL3;
            partR[(size_t) j] = dL1 + dL2 - dR3;
        }

        // Output taps, read behind the chunk's writes: frame j sees the line as it was then.
        const auto baseL = modDelayL.getWritePos() + modDelayL.getLineSize() - c;
        const auto baseR = modDelayR.getWritePos() + modDelayR.getLineSize() - c;
        SweptReads eL1, eL2, eR1, eR2;
        eL1.read (modDelayL, modTapsL[1], modDepthL[1], mL + start, c, baseL);
        eL2.read (modDelayL, modTapsL[2], modDepthL[2], mL + start, c, baseL);
        eR1.read (modDelayR, modTapsR[1], modDepthR[1], mR + start, c, baseR);
        eR2.read (modDelayR, modTapsR[2], modDepthR[2], mR + start, c, baseR);
        for (size_t j = 0; j < (size_t) c; ++j)
        {
            l[j] = outputGain * (partL[j] - eL1.value[j] + eR2.value[j]);
            r[j] = outputGain * (partR[j] - eR1.value[j] + eL2.value[j]);
        }
    }

    damping.setState (0, dampStateL);
    damping.setState (1, dampStateR);
    feedbackL = std::abs (fbL) <= 1.0e-8f ? 0.0f : fbL;
    feedbackR = std::abs (fbR) <= 1.0e-8f ? 0.0f : fbR;
    damping.snapToZero();
}
