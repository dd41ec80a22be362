/*
 * Drives a signal into a rational soft clipper placed between an input gain and an output gain,
 * both derived by update from the current value of the drive ramp. setDrive sets the ramp's
 * target. While the ramp moves, processBlk splits the block into chunks and advances the ramp and
 * the gains once per chunk; otherwise it shapes the whole block at fixed gains. Blocks with no
 * channels or more than two pass unchanged.
 */
#include "dsp/VxOverDrive.h"

#include "dsp/VxShaperSimd.h"
#include <cmath>

VxOverDrive::VxOverDrive()
{
    update();
}

void VxOverDrive::prepare (const juce::dsp::ProcessSpec& spec)
{
    drive.reset ((int) std::floor (rampSeconds * (float) spec.sampleRate));
}

void VxOverDrive::reset()
{
    drive.setCurrentAndTargetValue (drive.getTargetValue());
}

float VxOverDrive::softLimit (float v) noexcept
{
    // A rational curve rising to exactly 1 at v = 3: v = 1 gives 28/36 ≈ 0.778, and v = 3 gives
    // 108/108.
    return v * (v * v + 27.0f) / (9.0f * v * v + 27.0f);
}

float VxOverDrive::softClip (float v) noexcept
{
    if (v > 3.0f)
        return 1.0f;
    if (v < -3.0f)
        return -1.0f;
    return softLimit (v);
}

void VxOverDrive::setDrive (float x)
{
    const auto d = driveScale * x;

    if (d != drive.getTargetValue())
    {
        // A new target glides, the gains following per chunk in processBlk; without
        // ramp steps (before prepare) it is taken at once.
        drive.setTargetValue (d);
        if (! drive.isSmoothing())
            update();
        return;
    }

    if (! drive.isSmoothing())
        update();
}

void VxOverDrive::update()
{
    const auto d = drive.getNextValue();
    // c runs from 0.48 at drive 0 to 1 at drive 1, and gainIn = 24c⁷ − 0.5c³ + 0.5c runs from
    // about 0.326 to 24.
    const auto c = 0.52f * d + 0.48f;
    const auto c5x24 = 24.0f * c * c * c * c * c;
    gainIn = (float) (((double) c5x24 - 0.5 * (double) c) * (double) c * (double) c + 0.5 * (double) c);

    // gainOut equals 1/softClip(x + 0.33), with the branches standing in for the clip. At drive 0
    // it is about 3.16, so a full-scale input leaves near 1. At drive 1 the clip branch gives 1.
    const auto x = (gainIn - 0.33f) * c * (2.0f - c);
    if (x < -3.33f)
        gainOut = -1.0f;
    else if (x > 2.67f)
        gainOut = 1.0f;
    else
        gainOut = 1.0f / softLimit (x + 0.33f);
}

void VxOverDrive::shape (juce::dsp::AudioBlock<float>& block) noexcept
{
    const auto n = (int) block.getNumSamples();
    const auto gIn = _mm_set1_ps (gainIn), gOut = _mm_set1_ps (gainOut);
    const auto k27 = _mm_set1_ps (27.0f), k9 = _mm_set1_ps (9.0f);

    for (size_t ch = 0; ch < block.getNumChannels(); ++ch)
    {
        auto* s = block.getChannelPointer (ch);
        int i = 0;
        for (; i + 4 <= n; i += 4)
        {
            // Clamping to ±3 before the rational curve matches softClip, which holds ±1 beyond
            // that point.
            const auto v = vx::shaper::clamp (_mm_mul_ps (_mm_loadu_ps (s + i), gIn), -3.0f, 3.0f);
            const auto v2 = _mm_mul_ps (v, v);
            const auto num = _mm_mul_ps (v, _mm_add_ps (v2, k27));
            const auto den = _mm_add_ps (_mm_mul_ps (v2, k9), k27);
            _mm_storeu_ps (s + i, _mm_mul_ps (gOut, _mm_mul_ps (num, vx::shaper::rcpNewton (den))));
        }
        for (; i < n; ++i)
            s[i] = gainOut * softClip (gainIn * s[i]);
    }
}

void VxOverDrive::processBlk (juce::dsp::AudioBlock<float> block)
{
    const auto numChannels = block.getNumChannels();
    if (numChannels < 1 || numChannels > 2)
        return;

    if (! drive.isSmoothing())
    {
        shape (block);
        return;
    }

    const auto n = block.getNumSamples();
    for (size_t start = 0; start < n; start += chunkSize)
    {
        auto chunk = block.getSubBlock (start, juce::jmin ((size_t) chunkSize, n - start));
        if (drive.isSmoothing())
            update();
        shape (chunk);
    }
}

void VxOverDrive::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    if (context.isBypassed)
        return;
    processBlk (context.getOutputBlock());
}
