#include "dsp/ModWaveformGenerator.h"

#include "dsp/BiPhasor.h"

#include <cmath>

namespace
{
    using Gen = ModWaveformGenerator;

    float stepShape (int type, float x) noexcept
    {
        switch (type)
        {
            case Gen::triangle:  return x <= 0.5f ? 2.0f * x : 2.0f - 2.0f * x;
            case Gen::rampUp:    return x;
            case Gen::upDown:    return x < Gen::upDownLow ? Gen::upDownSlope * x
                                      : (x < Gen::upDownHigh ? 1.0f - x : Gen::upDownSlope * x - Gen::upDownOffset);
            case Gen::rectangle: return x < 0.5f ? 0.0f : 1.0f;
            case Gen::twoStep:   return x <= Gen::third ? 0.0f : (x <= Gen::twoThirds ? 0.5f : 1.0f);
            case Gen::threeStep: return x <= 0.25f ? 0.0f : (x <= 0.5f ? Gen::third : (x <= 0.75f ? Gen::twoThirds : 1.0f));
            default:             return x;
        }
    }

    /** Grouped form: four lanes at a time in single precision (vector sine, clamped
        exponential); the remaining samples take the scalar double-precision form. */
    void run (juce::dsp::AudioBlock<float>& block, int type, bool invert) noexcept
    {
        if (block.getNumChannels() == 0 || type < 0 || type >= Gen::numWaveforms)
            return;

        auto* x = block.getChannelPointer (0);
        const int n = (int) block.getNumSamples();
        const int grouped = n & ~3;

        for (int i = 0; i < grouped; i += 4)
        {
            float lane[4];
            if (type == Gen::sine)
            {
                float arg[4];
                for (int l = 0; l < 4; ++l)
                    arg[l] = vxsimd::twoPi * (x[i + l] + 0.75f);
                vxsimd::sin_ps (arg, lane);
                for (int l = 0; l < 4; ++l)
                    lane[l] = (1.0f + lane[l]) * 0.5f;
            }
            else if (type == Gen::curvedRampUp)
            {
                for (int l = 0; l < 4; ++l)
                {
                    const float a = juce::jlimit (-Gen::expLimit, Gen::expLimit, Gen::curveShift - Gen::curveSlope * x[i + l]);
                    lane[l] = x[i + l] / (std::exp (a) + x[i + l]);
                }
            }
            else
            {
                for (int l = 0; l < 4; ++l)
                    lane[l] = stepShape (type, x[i + l]);
            }

            for (int l = 0; l < 4; ++l)
                x[i + l] = invert ? 1.0f - lane[l] : lane[l];
        }

        for (int i = grouped; i < n; ++i)
        {
            const float w = Gen::shape (type, x[i]);
            x[i] = invert ? 1.0f - w : w;
        }
    }
}

float ModWaveformGenerator::shape (int type, float x) noexcept
{
    if (type == sine)
        return (float) ((1.0 + std::sin (2.0 * juce::MathConstants<double>::pi * ((double) x + 0.75))) * 0.5);
    if (type == curvedRampUp)
        return (float) ((double) x / (std::exp ((double) curveShift - (double) curveSlope * x) + (double) x));
    return stepShape (type, x);
}

void ModWaveformGenerator::processLfoWaveform (juce::dsp::AudioBlock<float>& block, int type, bool invert) const noexcept
{
    run (block, type, invert);
}

void ModWaveformGenerator::generateSin (juce::dsp::AudioBlock<float>& b, bool inv) const noexcept      { run (b, sine, inv); }
void ModWaveformGenerator::generateTri (juce::dsp::AudioBlock<float>& b, bool inv) const noexcept      { run (b, triangle, inv); }
void ModWaveformGenerator::generateUp (juce::dsp::AudioBlock<float>& b, bool inv) const noexcept       { run (b, rampUp, inv); }
void ModWaveformGenerator::generateUpCurve (juce::dsp::AudioBlock<float>& b, bool inv) const noexcept  { run (b, curvedRampUp, inv); }
void ModWaveformGenerator::generateUpDown (juce::dsp::AudioBlock<float>& b, bool inv) const noexcept   { run (b, upDown, inv); }
void ModWaveformGenerator::generateRect (juce::dsp::AudioBlock<float>& b, bool inv) const noexcept     { run (b, rectangle, inv); }
void ModWaveformGenerator::generate2step (juce::dsp::AudioBlock<float>& b, bool inv) const noexcept    { run (b, twoStep, inv); }
void ModWaveformGenerator::generate3step (juce::dsp::AudioBlock<float>& b, bool inv) const noexcept    { run (b, threeStep, inv); }
