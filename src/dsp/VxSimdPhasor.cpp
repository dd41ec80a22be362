#include "dsp/VxSimdPhasor.h"

#include "dsp/VxCurves.h"
#include "dsp/BiPhasor.h"

#include <cmath>

namespace
{
    // Remainder of division by 1 with the sign of x, as fmod gives it; the difference is exact.
    inline float fmod1 (float x) noexcept { return x - std::trunc (x); }
    inline float wrap1 (float x) noexcept   { return x > 1.0f ? x - 1.0f : x; }
}

void VxSimdPhasor::prepare (const juce::dsp::ProcessSpec& spec) noexcept
{
    const auto rate = (float) spec.sampleRate;
    sampleRate = rate > minSampleRate && std::isfinite (rate) ? rate : minSampleRate;
    invSampleRate = 1.0f / sampleRate;
    samplesPerBeat = sampleRate * 60.0f / bpm;
    phaseInc.reset (vx::curves::rampSteps (incrementRampSeconds, (double) sampleRate));
    phase = 0.0f;
    std::fill (std::begin (phaseIncVec), std::end (phaseIncVec), 0.0f);
}

void VxSimdPhasor::reset() noexcept
{
    phase = 0.0f;
    phaseInc.setCurrentAndTargetValue (phaseInc.getTargetValue());
    std::fill (std::begin (phaseIncVec), std::end (phaseIncVec), 0.0f);
}

void VxSimdPhasor::setBpm (float newBpm) noexcept
{
    bpm = newBpm > minBpm ? newBpm : minBpm;
    if (! std::isfinite (bpm))
        bpm = minBpm;
    samplesPerBeat = 60.0f * sampleRate / bpm;
}

void VxSimdPhasor::setPhaseOffset (float offset) noexcept
{
    if (offset != phaseOffset && ! std::isnan (offset))
        phaseOffset = juce::jmax (0.0f, juce::jmin (offset, maxPhaseOffset));
}

void VxSimdPhasor::setFrequency (float hz) noexcept
{
    // A non-finite increment would leave the phase NaN for good.
    const float target = std::abs (hz) * invSampleRate;
    if (! std::isfinite (target))
        return;

    phaseInc.setTargetValue (target);
    const float t = phaseInc.getTargetValue();
    for (int i = 0; i < 4; ++i)
        phaseIncVec[i] = t * (float) (i + 1);
}

void VxSimdPhasor::setPos (float newPhase) noexcept
{
    if (std::isfinite (newPhase))
        phase = newPhase;
}

bool VxSimdPhasor::process (juce::dsp::AudioBlock<float>& block, int numSamples) noexcept
{
    const int n = juce::jmin (numSamples, (int) block.getNumSamples());
    if (n <= 0 || block.getNumChannels() == 0)
        return true;

    auto* out = block.getChannelPointer (0);

    if (phaseInc.isSmoothing())
    {
        if (phaseOffset == 0.0f)
        {
            for (int i = 0; i < n; ++i)
            {
                phase = fmod1 (phase + phaseInc.getNextValue());
                out[i] = phase;
            }
        }
        else
        {
            for (int i = 0; i < n; ++i)
            {
                phase += phaseInc.getNextValue();
                out[i] = fmod1 (phase + phaseOffset);
            }
        }
    }
    else
    {
        const float inc = phaseInc.getTargetValue();
        for (int l = 0; l < 4; ++l)
            phaseIncVec[l] = inc * (float) (l + 1);

        // One subtraction per lane only wraps increments up to a quarter cycle; faster ramps
        // take the fmod path so that the output stays within [0, 1].
        const int grouped = inc <= maxGroupedIncrement ? (n & ~3) : 0;

       #if VX_HAS_SSE2
        const __m128 incVec = _mm_load_ps (phaseIncVec);
        const __m128 one = _mm_set1_ps (1.0f);
        const __m128 offsetVec = _mm_set1_ps (phaseOffset);

        // The running phase stays in a register: the output may alias the member. Lane 3
        // is carried as a scalar with a (rarely taken) branch, so the vector work of one
        // group does not wait for the wrap test of the one before.
        const float groupInc = phaseIncVec[3];
        const bool offset = phaseOffset != 0.0f;
        float last = phase;
        for (int i = 0; i < grouped; i += 4)
        {
            __m128 v = _mm_add_ps (_mm_set1_ps (last), incVec);
            v = _mm_sub_ps (v, _mm_and_ps (_mm_cmpgt_ps (v, one), one));
            last += groupInc;
            if (last > 1.0f)
                last -= 1.0f;

            if (offset)
            {
                v = _mm_add_ps (v, offsetVec);
                v = _mm_sub_ps (v, _mm_and_ps (_mm_cmpgt_ps (v, one), one));
            }

            _mm_storeu_ps (out + i, v);
        }
        phase = last;
       #else
        for (int i = 0; i < grouped; i += 4)
        {
            float w[4];
            for (int l = 0; l < 4; ++l)
                w[l] = wrap1 (phase + phaseIncVec[l]);
            phase = w[3];
            for (int l = 0; l < 4; ++l)
                out[i + l] = phaseOffset == 0.0f ? w[l] : wrap1 (w[l] + phaseOffset);
        }
       #endif

        for (int i = grouped; i < n; ++i)
        {
            phase += inc;
            out[i] = fmod1 (phase + phaseOffset);
        }
    }

    phase = (float) ((double) phase - std::floor ((double) phase));
    return true;
}

void VxSimdPhasor::advance (int numSamples) noexcept
{
    // The phase arithmetic of process, step for step, without the output: a phasor whose
    // ramp nobody reads keeps exactly the phase it would have had.
    const int n = numSamples;
    if (n <= 0)
        return;

    if (phaseInc.isSmoothing())
    {
        if (phaseOffset == 0.0f)
            for (int i = 0; i < n; ++i)
                phase = fmod1 (phase + phaseInc.getNextValue());
        else
            for (int i = 0; i < n; ++i)
                phase += phaseInc.getNextValue();
    }
    else
    {
        const float inc = phaseInc.getTargetValue();
        for (int l = 0; l < 4; ++l)
            phaseIncVec[l] = inc * (float) (l + 1);

        const int grouped = inc <= maxGroupedIncrement ? (n & ~3) : 0;
        const float groupInc = phaseIncVec[3];
        for (int i = 0; i < grouped; i += 4)
            phase = wrap1 (phase + groupInc);

        for (int i = grouped; i < n; ++i)
            phase += inc;
    }

    phase = (float) ((double) phase - std::floor ((double) phase));
}
