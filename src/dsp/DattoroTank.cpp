/*
 * Runs the reverb's recirculating tank in place on a stereo block. Each half passes its signal
 * through a swept allpass, a delay, damping and decay gain, an allpass and a swept delay, and the
 * first tap of that swept delay feeds the other half one frame later. prepare scales every length
 * from 44.1 kHz to the rate, clamps the sweep depths and derives chunkLimit. process then renders
 * the LFO values into lfoBuffer and works through the block in chunks, running each stage over a
 * whole chunk before any line is written. Settings reach process only through the SmoothedValues,
 * and the carried feedback and damping state link one block to the next.
 */
#include "dsp/DattoroTank.h"

#include "dsp/VxCurves.h"

#include <cmath>

namespace
{
    // These are ramp lengths in seconds for the four SmoothedValues. process spends decay, damp
    // and modRate at one step per block, so for those three the ramp counts blocks.
    constexpr double decayRampSeconds = 0.0007, dampRampSeconds = 0.0004;
    constexpr double rateRampSeconds = 0.0005, depthRampSeconds = 0.005;
    // The damping cutoff runs from 2 kHz at weight 0 to 14 kHz at weight 1, or to less where
    // Nyquist is lower.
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
    // A lookup of |cos(pi x)| over 0..1 with 128 points, giving 1 at both ends and 0 at 0.5, so
    // each LFO value is folded into a 0..1 sweep.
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
    // At 44.1 kHz the bound is 21609 Hz and the top is 14000 Hz, so weight 0.5 gives 8000 Hz. At
    // 22.05 kHz the top is 10804.5 Hz and weight 0.5 gives 6402.25 Hz. The outer jmin also caps
    // weights above 1.
    const auto nyquistBound = 0.49f * (float) spec.sampleRate;
    const auto top = juce::jmin (nyquistBound, dampMaxHz);
    return juce::jmin (nyquistBound, (top - dampMinHz) * weight + dampMinHz);
}

void DattoroTank::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    const auto rate = spec.sampleRate;
    const juce::dsp::ProcessSpec stereo { rate, spec.maximumBlockSize, 2 };

    // The buffer has at least one frame, so a zero maximumBlockSize still gives a buffer; process
    // never renders more frames than this buffer holds.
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
        // scaled rounds and keeps at least 2 samples: 4451 at 48 kHz becomes round(4844.6) = 4845.
        tapsL[i] = scaled (delayLTaps[i], rate);
        tapsR[i] = scaled (delayRTaps[i], rate);
    }
    delayL.setLength (tapsL[0]);
    delayR.setLength (tapsR[0]);
    delayL.taps = tapsL;
    delayR.taps = tapsR;

    // At 48 kHz k is about 1.0884, so the left depth of 111.57 becomes about 121.4 samples,
    // against a tap 0 of 4048 samples.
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

    // A chunk is no longer than the nearest read of any line, the swept ones at full sweep.
    chunkLimit = maxChunk;
    for (size_t i = 0; i < 4; ++i)
        chunkLimit = juce::jmin (chunkLimit, tapsL[i], tapsR[i]);
    for (size_t i = 0; i < 3; ++i)
        chunkLimit = juce::jmin (chunkLimit, (int) (modTapsL[i] - modDepthL[i]), (int) (modTapsR[i] - modDepthR[i]));
    chunkLimit = juce::jmax (1, chunkLimit);

    damping.prepare (stereo);

    // reset(steps) also sets each current value to its target, so a new rate drops any running
    // ramp; for example, decay starts at its last target.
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
    // The feedback carries the last cross-coupled sample between blocks, so clearing it is part of
    // silencing the tank.
    feedbackL = feedbackR = 0.0f;
    damping.reset();
}

void DattoroTank::setDecay (float x)
{
    // x = 0 gives 0.11 and x = 1 gives 0.99895, so the loop gain stays below 1 for every setting
    // in 0..1.
    decay.setTargetValue (0.11f + 0.88949996f * std::pow (x, 0.4f));
}

void DattoroTank::setDamp (float x)
{
    // 2.0794415 is ln 8 and 0.14285715 is 1/7. As far as padeExp follows exp, x = 0 gives weight 1
    // (a 14 kHz cutoff at 44.1 kHz) and x = 1 gives weight 0 (a 2 kHz cutoff).
    damp.setTargetValue ((vx::curves::padeExp (2.0794415f * (1.0f - x)) - 1.0f) * 0.14285715f);
}

void DattoroTank::setModRateDep (float rateHz, float depth)
{
    modRate.setTargetValue (rateHz);
    modDepth.setTargetValue (depth);
}

void DattoroTank::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    auto& block = context.getOutputBlock();
    // Frames past the prepared maximum block size are left unprocessed, because the LFO values
    // exist only for the frames in lfoBuffer.
    const auto n = (int) juce::jmin (block.getNumSamples(), (size_t) lfoBuffer.getNumSamples());
    if (block.getNumChannels() < 2 || n <= 0)
        return;

    // damp advances one step per block, not per sample, and the cutoff is left as it is while the
    // ramp is settled.
    if (damp.isSmoothing())
        damping.setCutoffFrequency (dampingCutoffFor (damp.getNextValue()));

    const auto r = modRate.getNextValue();
    // abs keeps a negative rate from reaching the phasors; the right half runs at 0.7 times the
    // left rate.
    lfoL.setFrequency (std::abs (r));
    lfoR.setFrequency (std::abs (rightRateFactor * r));

    juce::dsp::AudioBlock<float> lfoBlock (lfoBuffer);
    auto lfoBlockL = lfoBlock.getSingleChannelBlock (0);
    auto lfoBlockR = lfoBlock.getSingleChannelBlock (1);
    lfoL.process (lfoBlockL, n);
    lfoR.process (lfoBlockR, n);

    auto* mL = lfoBuffer.getWritePointer (0);
    auto* mR = lfoBuffer.getWritePointer (1);
    lfoShape.processInPlace (mL, n);
    lfoShape.processInPlace (mR, n);

    // While the depth ramps, each frame gets its own depth; once it settles, a single vector
    // multiply applies it.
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

    // One decay gain, one ramp step, serves the whole block.
    const auto gd = decay.getNextValue();

    auto* left = block.getChannelPointer (0);
    auto* right = block.getChannelPointer (1);
    // The feedback and damping state live in locals through the loop and are written back once it
    // ends.
    auto fbL = feedbackL, fbR = feedbackR;
    auto dampStateL = damping.getState (0), dampStateR = damping.getState (1);

    // Every read of a line inside a chunk takes a sample stored before the chunk, so each stage
    // runs over the whole chunk before the next, and all writes come last; every value is
    // computed as the frame-by-frame order computes it. A swept read stays that far back only
    // while the sweep lies in 0..1.
    const auto depthInRange = juce::jmin (modDepth.getCurrentValue(), modDepth.getTargetValue()) >= 0.0f
                           && juce::jmax (modDepth.getCurrentValue(), modDepth.getTargetValue()) <= 1.0f;
    const auto chunk = depthInRange ? chunkLimit : 1;

    std::array<float, maxChunk> eL0, eR0, aL, aR, bL, bR;
    for (int start = 0; start < n; start += chunk)
    {
        const auto c = juce::jmin (chunk, n - start);
        auto* inL = left + start;
        auto* inR = right + start;
        const auto* ml = mL + start;
        const auto* mr = mR + start;

        for (int j = 0; j < c; ++j)
        {
            // Tap 0 of each swept line is that half's output. Frame j reads as if j frames had
            // already been written, which keeps the frame-by-frame timing inside a chunk.
            eL0[(size_t) j] = modDelayL.readFracAhead (modTapsL[0] - modDepthL[0] * ml[j], j);
            eR0[(size_t) j] = modDelayR.readFracAhead (modTapsR[0] - modDepthR[0] * mr[j], j);
        }

        // Frame 0 takes the feedback left by the previous chunk or block. Frame j takes the other
        // half's output from frame j - 1, and the chunk's last output becomes the next feedback.
        aL[0] = inL[0] + fbL;
        aR[0] = inR[0] + fbR;
        for (int j = 1; j < c; ++j)
        {
            aL[(size_t) j] = inL[j] + gd * eR0[(size_t) j - 1];
            aR[(size_t) j] = inR[j] + gd * eL0[(size_t) j - 1];
        }
        fbL = gd * eR0[(size_t) c - 1];
        fbR = gd * eL0[(size_t) c - 1];

        modApL.processInPlace (aL.data(), c);
        modApR.processInPlace (aR.data(), c);

        const auto* dL0 = delayL.readRun (tapsL[0]);
        const auto* dR0 = delayR.readRun (tapsR[0]);
        for (int j = 0; j < c; ++j)
        {
            // The delay's far tap passes through the damping low-pass and then the decay gain
            // before reaching the second allpass.
            bL[(size_t) j] = gd * damping.step (dampStateL, dL0[j]);
            bR[(size_t) j] = gd * damping.step (dampStateR, dR0[j]);
        }
        apL.processInPlace (bL.data(), c);
        apR.processInPlace (bR.data(), c);

        const auto* dL1 = delayL.readRun (tapsL[1]);
        const auto* dL2 = delayL.readRun (tapsL[2]);
        const auto* dL3 = delayL.readRun (tapsL[3]);
        const auto* dR1 = delayR.readRun (tapsR[1]);
        const auto* dR2 = delayR.readRun (tapsR[2]);
        const auto* dR3 = delayR.readRun (tapsR[3]);
        for (int j = 0; j < c; ++j)
        {
            const auto eL1 = modDelayL.readFracAhead (modTapsL[1] - modDepthL[1] * ml[j], j);
            const auto eL2 = modDelayL.readFracAhead (modTapsL[2] - modDepthL[2] * ml[j], j);
            const auto eR1 = modDelayR.readFracAhead (modTapsR[1] - modDepthR[1] * mr[j], j);
            const auto eR2 = modDelayR.readFracAhead (modTapsR[2] - modDepthR[2] * mr[j], j);
            // Each output mixes three fixed taps and two swept taps taken from both halves and
            // scales them by 0.6. Overwriting the input here is fine, because aL and aR already
            // hold it.
            inL[j] = outputGain * (dR1[j] + dR2[j] - dL3[j] - eL1 + eR2);
            inR[j] = outputGain * (dL1[j] + dL2[j] - dR3[j] - eR1 + eL2);
        }

        // The writes come after every read of the chunk, which is what lets the chunk be processed
        // stage by stage.
        delayL.writeRun (aL.data(), c);
        delayR.writeRun (aR.data(), c);
        modDelayL.writeRun (bL.data(), c);
        modDelayR.writeRun (bR.data(), c);
    }

    damping.setState (0, dampStateL);
    damping.setState (1, dampStateR);
    // Feedback at or below 1e-8 is stored as 0, so a fading tail reaches exact silence.
    feedbackL = std::abs (fbL) <= 1.0e-8f ? 0.0f : fbL;
    feedbackR = std::abs (fbR) <= 1.0e-8f ? 0.0f : fbR;
    damping.snapToZero();
}
