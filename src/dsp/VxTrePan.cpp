/*
 * Runs one tremolo or auto-pan block. The dry signal goes to the mixer, a stereo phasor fills a
 * two-channel LFO buffer, each phase becomes a gain in [0, 1] that multiplies the signal, and the
 * result passes the output gain ramp before being mixed back as wet. prepare must run before
 * process, since it sizes the LFO buffer that caps each block.
 */
#include "dsp/VxTrePan.h"

#include <cmath>

VxTrePan::VxTrePan()
{
    // Tabulates x^0.75 over [0, 1] in 128 points: a depth of 0.5 gives a wet proportion of about
    // 0.59.
    depthCurve.initialise ([] (float x) { return std::sqrt (x) * std::sqrt (std::sqrt (x)); }, 0.0f, 1.0f, 128);
    mixer.setMixingRule (juce::dsp::DryWetMixingRule::squareRoot3dB);
    // Silent until the owner sets a level.
    outputGain.setGainLinear (0.0f);
    outputGain.setRampDurationSeconds (gainRampSeconds);
}

void VxTrePan::prepare (const juce::dsp::ProcessSpec& spec)
{
    modBuffer.allocate (2, spec.maximumBlockSize);
    sampleRate = spec.sampleRate;
    phasor.prepare (spec);
    mixer.prepare (spec);
    outputGain.prepare (spec);
    outputGain.setRampDurationSeconds (gainRampSeconds);
    reset();
}

void VxTrePan::reset()
{
    mixer.reset();
    phasor.reset();
    outputGain.reset();
    modBuffer.clear();
    // Ramp lengths are in samples: 1 ms at 48 kHz is 48 steps, and 0.1 ms floors to 4.
    rateSmoother.reset ((int) std::floor (rateRampSeconds * sampleRate));
    rateSmoother.setCurrentAndTargetValue (rateSmoother.getTargetValue());
    stereoSmoother.reset ((int) std::floor (stereoRampSeconds * sampleRate));
    stereoSmoother.setCurrentAndTargetValue (stereoSmoother.getTargetValue());
}

void VxTrePan::setRate (float hz, bool synced)
{
    phasor.setSyncedState (synced ? 1.0f : 0.0f);
    // The sync state is stored even when a non-finite rate is ignored.
    if (std::isfinite (hz))
        rateSmoother.setTargetValue (juce::jlimit (-0.49f * (float) sampleRate, 0.49f * (float) sampleRate, hz));
}

void VxTrePan::setDepth (float x)
{
    if (std::isfinite (x))
        mixer.setWetMixProportion (depthCurve.processSample (juce::jlimit (0.0f, 1.0f, x)));
}

void VxTrePan::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    if (context.isBypassed)
        return;

    auto block = context.getOutputBlock();
    const auto n = juce::jmin (block.getNumSamples(), modBuffer.block.getNumSamples());
    const auto channels = juce::jmin ((size_t) 2, block.getNumChannels());
    auto io = block.getSubsetChannelBlock (0, channels).getSubBlock (0, n);

    // Taken before the LFO gain changes io.
    mixer.pushDrySamples (io);
    // Each smoother takes one step per block.
    phasor.setFrequency (rateSmoother.getNextValue());
    phasor.setStereoOffset (stereoSmoother.getNextValue());

    auto lfo = modBuffer.view (2, n);
    phasor.process (lfo, (int) n);
    for (size_t ch = 0; ch < 2; ++ch)
    {
        auto* p = lfo.getChannelPointer (ch);
        for (size_t i = 0; i < n; ++i)
        {
            // The quarter-cycle offset makes this (cos 2πp + 1) / 2: phase 0 gives gain 1 and
            // phase 0.5 gives 0.
            const float arg = (p[i] + 0.25f) * 6.2831855f;
            p[i] = (float) ((std::sin ((double) arg) + 1.0) * 0.5);
        }
    }

    for (size_t ch = 0; ch < channels; ++ch)
        juce::FloatVectorOperations::multiply (io.getChannelPointer (ch), lfo.getChannelPointer (ch), (int) n);

    outputGain.process (juce::dsp::ProcessContextReplacing<float> (io));
    mixer.mixWetSamples (io);
}
