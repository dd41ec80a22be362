/*
 * Sine waveshaping with a per-drive normaliser. setSampleRate sizes both drive ramps and reset
 * jumps them. processBlock runs each channel through its own ramp, using a four-wide sine for
 * whole groups and std::sin for the tail.
 */
#include "dsp/SinDrive.h"
#include "dsp/VxShaperSimd.h"

#include <cmath>

void SinDrive::setSampleRate (float rate) noexcept
{
    const auto steps = std::floor ((double) rate * (double) rampSeconds);
    // At 44.1 kHz this gives floor(13.23) = 13 steps. A non-positive, NaN or absurdly large
    // product gives 0, so drive changes apply at once.
    const int length = steps > 0.0 && steps < 1.0e9 ? (int) steps : 0;

    for (auto* ramp : { &leftDrive, &rightDrive })
    {
        ramp->setCurrentAndTargetValue (1.0f);
        ramp->reset (length);
    }
}

void SinDrive::reset (float d) noexcept
{
    leftDrive.setCurrentAndTargetValue (d);
    rightDrive.setCurrentAndTargetValue (d);
}

float SinDrive::normaliser (float drive) noexcept
{
    // The negated test also sends NaN and negative drives to the fixed normaliser.
    if (! (drive >= minNormalisedDrive))
        return smallDriveNormaliser;

    // Capping the angle at pi / 2 keeps the normaliser at or above 1: drive 1 gives 1 / sin(0.314)
    // ≈ 3.236, and drive 5 or more gives 1.
    const float angle = juce::jmin (driveToAngle * drive, 1.5707964f);
    return (float) (1.0 / std::sin ((double) angle));
}

float SinDrive::processSample (float x, float drive) noexcept
{
    using Approx = juce::dsp::FastMathApproximations;
    const float c = driveToAngle * drive;
    const float m = juce::jmin (c, 1.5707964f);
    const float g = drive >= minNormalisedDrive ? 1.0f / Approx::sin (m) : smallDriveNormaliser;
    return Approx::sin (c * x) * g;
}

void SinDrive::processBlock (const juce::dsp::ProcessContextReplacing<float>& context) noexcept
{
    auto& out = context.getOutputBlock();

    if (context.isBypassed)
    {
        if (context.usesSeparateInputAndOutputBlocks())
            out.copyFrom (context.getInputBlock());
        return;
    }

    const int n = (int) out.getNumSamples();
    // Whole groups of four run vectorised: n = 10 gives 8 grouped samples and a 2-sample tail.
    const int grouped = n & ~3;
    Ramp* ramps[] = { &leftDrive, &rightDrive };
    // Two channels by design; a mono block shapes its only channel.
    const auto numChannels = juce::jmin ((size_t) 2, out.getNumChannels());

    for (size_t ch = 0; ch < numChannels; ++ch)
    {
        auto& ramp = *ramps[ch];
        auto* data = out.getChannelPointer (ch);

        // A settled drive has one normaliser for the whole block.
        const bool settled = ! ramp.isSmoothing();
        const float settledDrive = ramp.getTargetValue();
        const float settledGain = settled ? normaliser (settledDrive) : 0.0f;

        for (int i = 0; i < grouped; i += 4)
        {
            // A moving ramp steps once per group of four and once per tail sample, and the
            // normaliser is recomputed at each step.
            const float d = settled ? settledDrive : ramp.getNextValue();
            const float w = driveToAngle * d;
            const float g = settled ? settledGain : normaliser (d);
            // The drives keep nearly every argument within +-pi/4, where the sine is short.
            const auto arg = _mm_mul_ps (_mm_set1_ps (w), _mm_loadu_ps (data + i));
            _mm_storeu_ps (data + i, _mm_mul_ps (vx::shaper::sinMostlyFirstOctant (arg), _mm_set1_ps (g)));
        }

        for (int i = grouped; i < n; ++i)
        {
            const float d = ramp.getNextValue();
            data[i] = std::sin (driveToAngle * d * data[i]) * normaliser (d);
        }
    }
}
