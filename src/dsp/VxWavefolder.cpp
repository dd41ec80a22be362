/*
 * Folds audio with a triangle fold at twice the sample rate. prepare builds a one-stage
 * oversampler sized for the block length and channel count. setFoldVal maps a 0..1 setting through
 * a cached power curve to fold targets for two linear ramps. process upsamples each prepared-size
 * piece in place, folds every oversampled sample with its channel's ramp, then downsamples back
 * into the output. Until prepare has run, process only copies input to output when they are
 * separate blocks.
 */
#include "dsp/VxWavefolder.h"

#include <cmath>

VxWavefolder::VxWavefolder()
{
    foldCurve.initialise ([] (float x) { return std::pow (x, 1.3f); }, 0.0f, 1.0f, 128);
}

VxWavefolder::~VxWavefolder() = default;

void VxWavefolder::prepare (const juce::dsp::ProcessSpec& spec)
{
    const auto rate = (float) spec.sampleRate;
    // A rate at or below 8 kHz, or a NaN or infinite one, falls back to minSampleRate, which keeps
    // the ramp length positive.
    sampleRate = rate > minSampleRate && std::isfinite (rate) ? rate : minSampleRate;

    preparedChannels = juce::jmax ((juce::uint32) 1, spec.numChannels);
    preparedBlockSize = juce::jmax ((juce::uint32) 1, spec.maximumBlockSize);
    // Factor index 1 means one 2x stage, sized for at most preparedChannels channels.
    oversampler = std::make_unique<juce::dsp::Oversampling<float>> (
        preparedChannels, 1, juce::dsp::Oversampling<float>::filterHalfBandPolyphaseIIR, false, false);
    oversampler->initProcessing (preparedBlockSize);

    // At 44100 Hz this is floor(0.05 × 44100) = 2205 steps; process takes one step per oversampled
    // sample.
    const int steps = (int) std::floor (rampSeconds * sampleRate);
    leftFold.reset (steps);
    rightFold.reset (steps);
    reset();
}

void VxWavefolder::reset()
{
    if (oversampler != nullptr)
        oversampler->reset();

    // Each ramp jumps to its target, so processing after a reset starts without a fold glide.
    leftFold.setCurrentAndTargetValue (leftFold.getTargetValue());
    rightFold.setCurrentAndTargetValue (rightFold.getTargetValue());
}

void VxWavefolder::setFoldVal (float v) noexcept
{
    // processSample clamps to the table's 0..1 range: v = 0.5 gives 0.5^1.3 ≈ 0.41, a fold of
    // about 4.7, and v = 1 gives 10.
    const float fold = 1.0f + 9.0f * foldCurve.processSample (std::isnan (v) ? 0.0f : v);
    leftFold.setTargetValue (fold);
    rightFold.setTargetValue (fold);
}

float VxWavefolder::foldSample (float x, float f) noexcept
{
    // Traced: x f = 0 gives e = 0.25 and output 0; x f = 1 gives e = 0.5, rounded to 1, output 1;
    // x f = 2 gives 0; x f = -1 gives -1. So |x f| up to 1 passes unchanged and larger values fold
    // back.
    const double e = ((double) (x * f) + 1.0) * 0.25;
    return (float) (4.0 * (std::abs (e - std::round (e)) - 0.25));
}

void VxWavefolder::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    auto& out = context.getOutputBlock();

    if (context.isBypassed || oversampler == nullptr)
    {
        if (context.usesSeparateInputAndOutputBlocks())
            out.copyFrom (context.getInputBlock());
        return;
    }

    // The oversampler holds at most the prepared channels and block size: wider blocks
    // fold their first channels only, longer blocks run in prepared-size pieces.
    const auto numChannels = juce::jmin (out.getNumChannels(), preparedChannels, (size_t) 2);
    const auto total = out.getNumSamples();
    if (numChannels == 0)
        return;

    Ramp* ramps[] = { &leftFold, &rightFold };

    // Long blocks are cut into pieces no longer than the oversampler was prepared for.
    for (size_t start = 0; start < total; start += preparedBlockSize)
    {
        auto piece = out.getSubsetChannelBlock (0, numChannels)
                        .getSubBlock (start, juce::jmin (preparedBlockSize, total - start));
        auto up = oversampler->processSamplesUp (piece);

        for (size_t ch = 0; ch < numChannels; ++ch)
        {
            auto& ramp = *ramps[ch];
            // Channel 0 takes leftFold and channel 1 rightFold; the loop covers the doubled sample
            // count.
            auto* data = up.getChannelPointer (ch);
            for (size_t i = 0; i < up.getNumSamples(); ++i)
                data[i] = foldSample (data[i], ramp.getNextValue());
        }

        // Downsampling writes the folded piece back into the output block in place.
        oversampler->processSamplesDown (piece);
    }
}
