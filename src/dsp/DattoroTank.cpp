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

    for (int i = 0; i < n; ++i)
    {
        const auto aL = modApL.processSample (left[i] + fbL);
        const auto aR = modApR.processSample (right[i] + fbR);

        const auto dL0 = delayL.read (tapsL[0]), dL1 = delayL.read (tapsL[1]);
        const auto dL2 = delayL.read (tapsL[2]), dL3 = delayL.read (tapsL[3]);
        delayL.write (aL);
        const auto dR0 = delayR.read (tapsR[0]), dR1 = delayR.read (tapsR[1]);
        const auto dR2 = delayR.read (tapsR[2]), dR3 = delayR.read (tapsR[3]);
        delayR.write (aR);

        const auto pL = damping.step (dampStateL, dL0);
        const auto pR = damping.step (dampStateR, dR0);

        const auto bL = apL.processSample (gd * pL);
        const auto bR = apR.processSample (gd * pR);

        const auto eL0 = modDelayL.readFrac (modTapsL[0] - modDepthL[0] * mL[i]);
        const auto eL1 = modDelayL.readFrac (modTapsL[1] - modDepthL[1] * mL[i]);
        const auto eL2 = modDelayL.readFrac (modTapsL[2] - modDepthL[2] * mL[i]);
        modDelayL.write (bL);
        const auto eR0 = modDelayR.readFrac (modTapsR[0] - modDepthR[0] * mR[i]);
        const auto eR1 = modDelayR.readFrac (modTapsR[1] - modDepthR[1] * mR[i]);
        const auto eR2 = modDelayR.readFrac (modTapsR[2] - modDepthR[2] * mR[i]);
        modDelayR.write (bR);

        fbL = gd * eR0;
        fbR = gd * eL0;

        left[i] = outputGain * (dR1 + dR2 - dL3 - eL1 + eR2);
        right[i] = outputGain * (dL1 + dL2 - dR3 - eR1 + eL2);
    }

    damping.setState (0, dampStateL);
    damping.setState (1, dampStateR);
    feedbackL = std::abs (fbL) <= 1.0e-8f ? 0.0f : fbL;
    feedbackR = std::abs (fbR) <= 1.0e-8f ? 0.0f : fbR;
    damping.snapToZero();
}
