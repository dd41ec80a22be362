/*
 * Builds LFO phase ramps in 0..1 by adding a smoothed per-sample increment to a carried phase.
 * Both phasors share renderRamp: gliding increments take the per-sample path, and steady ones fill
 * four samples at a time. VxStereoPhasor then adds a smoothed phase offset to channel 0 and writes
 * channel 1 as channel 0 plus a smoothed stereo offset, wrapped. prepare sets the rate and resets
 * the glide lengths, so it comes before the setters take effect. VxTrapezoid turns such a phase
 * into a rise–hold–fall window.
 */
#include "dsp/VxStereoPhasor.h"
#include "dsp/BiPhasor.h"

#include <cmath>

namespace
{
    using Smoothed = VxStereoPhasor::Smoothed;

    // One subtraction per lane only wraps increments up to a quarter cycle.
    constexpr float maxGroupedIncrement = 0.25f;

    // Remainder of division by 1 with the sign of x, as fmod gives it; the difference is exact.
    inline float fmod1 (float x) noexcept { return x - std::trunc (x); }

    // NaN, infinite, zero and negative rates, and rates below 1 kHz, all become minSampleRate, so
    // the later division by the rate stays finite.
    float limitedRate (double specRate) noexcept
    {
        const auto rate = (float) specRate;
        return rate > VxStereoPhasor::minSampleRate && std::isfinite (rate) ? rate : VxStereoPhasor::minSampleRate;
    }

    float limitedBpm (float value) noexcept
    {
        return value > VxStereoPhasor::minBpm && std::isfinite (value) ? value : VxStereoPhasor::minBpm;
    }

    // At 0.0003 s and 48 kHz, floor(14.4) gives 14 steps. NaN, negative and huge products give 0
    // steps, which makes the smoother jump straight to each new target.
    int frequencyRampLength (float seconds, float rate) noexcept
    {
        const double steps = std::floor ((double) seconds * (double) rate);
        return steps > 0.0 && steps < 1.0e9 ? (int) steps : 0;
    }

    int offsetRampLength (float rate) noexcept
    {
        // 0.01 taken in single precision: 479 steps at 48 kHz, 440 at 44.1 kHz.
        return (int) ((double) rate * (double) VxStereoPhasor::offsetRampSeconds);
    }

    void setIncrementTarget (Smoothed& frequency, float hz, float inverseRate) noexcept
    {
        // The absolute value makes negative frequencies run forward. For example, 2 Hz at 48 kHz
        // gives 4.17e-5 cycles per sample. A non-finite result keeps the previous target.
        const float target = std::abs (hz) * inverseRate;
        if (std::isfinite (target))
            frequency.setTargetValue (target);
    }

    /** The 0..1 ramp shared by both phasors. */
    void renderRamp (float* out, int n, Smoothed& frequency, float& phase,
                     float* phaseVector, float* incrementVector) noexcept
    {
        const float inc = frequency.getCurrentValue();

        // While the increment glides, each sample gets its own increment, so the steps run one at
        // a time.
        if (frequency.isSmoothing())
        {
            for (int i = 0; i < n; ++i)
            {
                phase = fmod1 (phase + frequency.getNextValue());
                out[i] = phase;
            }
        }
        else
        {
            // Lane l holds (l+1)·inc, so one add from the last phase gives four consecutive
            // phases. With phase 0.95 and inc 0.1, the lanes become 1.05, 1.15, 1.25 and 1.35,
            // which wrap to 0.05 through 0.35.
            for (int l = 0; l < 4; ++l)
            {
                incrementVector[l] = inc * (float) (l + 1);
                phaseVector[l] = phase;
            }

            // The limit keeps phase + 4·inc at or below 2, so one subtraction wraps every lane. n
            // = 13 gives 12 grouped samples and one tail sample. Larger increments skip grouping
            // entirely.
            const int grouped = inc <= maxGroupedIncrement ? (n & ~3) : 0;

           #if VX_HAS_SSE2
            const __m128 incVec = _mm_load_ps (incrementVector);
            const __m128 one = _mm_set1_ps (1.0f);
            __m128 phaseVec = _mm_load_ps (phaseVector);

            for (int i = 0; i < grouped; i += 4)
            {
                __m128 v = _mm_add_ps (phaseVec, incVec);
                v = _mm_sub_ps (v, _mm_and_ps (_mm_cmpgt_ps (v, one), one));
                _mm_storeu_ps (out + i, v);
                // Lane 3 holds the newest phase, and broadcasting it to all lanes makes it the
                // base for the next group.
                phaseVec = _mm_shuffle_ps (v, v, _MM_SHUFFLE (3, 3, 3, 3));
            }

            _mm_store_ps (phaseVector, phaseVec);
           #else
            for (int i = 0; i < grouped; i += 4)
            {
                for (int l = 0; l < 4; ++l)
                {
                    const float v = phaseVector[l] + incrementVector[l];
                    out[i + l] = v > 1.0f ? v - 1.0f : v;
                }
                // Each lane takes the group's last phase, as the broadcast does in the vector
                // path.
                for (int l = 0; l < 4; ++l)
                    phaseVector[l] = out[i + 3];
            }
           #endif

            if (grouped > 0)
                phase = phaseVector[0];

            // The tail accumulates phase without wrapping and wraps only the output. The carried
            // phase is folded back after the loop.
            for (int i = grouped; i < n; ++i)
            {
                phase += inc;
                out[i] = fmod1 (phase);
            }
        }

        // This folds the carried phase into [0, 1), so 3.25 becomes 0.25 and exactly 1 becomes 0.
        phase = (float) ((double) phase - std::floor ((double) phase));
    }
}

//==============================================================================
void VxStereoPhasor::prepare (const juce::dsp::ProcessSpec& spec) noexcept
{
    // The glide lengths depend on the rate, so the smoothers are reset here, and each one lands on
    // its current target.
    initialized = true;
    sampleRate = limitedRate (spec.sampleRate);
    inverseSampleRate = 1.0f / sampleRate;

    frequency.reset (frequencyRampLength (frequencyRampSeconds, sampleRate));
    stereoOffset.reset (offsetRampLength (sampleRate));
    phaseOffset.reset (offsetRampLength (sampleRate));

    // At 48 kHz and 120 bpm this gives 48000 × 60 / 120 = 24000.
    samplesPerBeat = sampleRate * 60.0f / bpm;
    phase = 0.0f;
    std::fill (std::begin (phaseVector), std::end (phaseVector), 0.0f);
    std::fill (std::begin (incrementVector), std::end (incrementVector), 0.0f);
}

// The phase and vectors restart at zero, and any glide in progress ends at its target; the rate
// and glide lengths stay.
void VxStereoPhasor::reset() noexcept
{
    phase = 0.0f;
    frequency.setCurrentAndTargetValue (frequency.getTargetValue());
    stereoOffset.setCurrentAndTargetValue (stereoOffset.getTargetValue());
    phaseOffset.setCurrentAndTargetValue (phaseOffset.getTargetValue());
    std::fill (std::begin (phaseVector), std::end (phaseVector), 0.0f);
    std::fill (std::begin (incrementVector), std::end (incrementVector), 0.0f);
}

void VxStereoPhasor::setBpm (float newBpm) noexcept
{
    bpm = limitedBpm (newBpm);
    samplesPerBeat = 60.0f * sampleRate / bpm;
}

void VxStereoPhasor::setFrequency (float hz) noexcept
{
    setIncrementTarget (frequency, hz, inverseSampleRate);
}

void VxStereoPhasor::setPhaseOffset (float offset) noexcept
{
    // Repeating the stored value does nothing and NaN is ignored. An input of 1.3 is held at
    // 0.9999.
    if (offset == phaseOffsetValue || std::isnan (offset))
        return;

    phaseOffsetValue = juce::jlimit (0.0f, maxPhaseOffset, offset);
    phaseOffset.setTargetValue (phaseOffsetValue);
}

void VxStereoPhasor::setStereoOffset (float offset) noexcept
{
    if (! std::isfinite (offset))
        return;

    stereoOffset.setTargetValue (offset);
    stereoOffsetValue = offset;
}

bool VxStereoPhasor::process (juce::dsp::AudioBlock<float>& block, int numSamples) noexcept
{
    // A zero-length or channel-less block returns without moving the phase.
    const int n = juce::jmin (numSamples, (int) block.getNumSamples());
    if (n <= 0 || block.getNumChannels() == 0)
        return true;

    auto* left = block.getChannelPointer (0);
    renderRamp (left, n, frequency, phase, phaseVector, incrementVector);

    // The offset glide advances only while it is applied here. It is skipped once it rests at
    // zero.
    if (phaseOffset.isSmoothing() || phaseOffset.getTargetValue() > 0.0f)
        for (int i = 0; i < n; ++i)
            left[i] = fmod1 (left[i] + phaseOffset.getNextValue());

    if (block.getNumChannels() == 2)
    {
        auto* right = block.getChannelPointer (1);

        // With a zero target, channel 1 copies channel 0; otherwise each sample adds the next
        // value of the glide.
        if (stereoOffset.getTargetValue() == 0.0f)
            juce::FloatVectorOperations::copy (right, left, n);
        else
            for (int i = 0; i < n; ++i)
                right[i] = fmod1 (left[i] + stereoOffset.getNextValue());
    }

    // Every path returns true.
    return true;
}

//==============================================================================
void VxSmoothPhasor::prepare (const juce::dsp::ProcessSpec& spec) noexcept
{
    // This matches VxStereoPhasor::prepare, without the offset smoothers.
    initialized = true;
    sampleRate = limitedRate (spec.sampleRate);
    inverseSampleRate = 1.0f / sampleRate;
    frequency.reset (frequencyRampLength (frequencyRampSeconds, sampleRate));
    samplesPerBeat = sampleRate * 60.0f / bpm;
    phase = 0.0f;
    std::fill (std::begin (phaseVector), std::end (phaseVector), 0.0f);
    std::fill (std::begin (incrementVector), std::end (incrementVector), 0.0f);
}

void VxSmoothPhasor::reset() noexcept
{
    phase = 0.0f;
    frequency.setCurrentAndTargetValue (frequency.getTargetValue());
    std::fill (std::begin (phaseVector), std::end (phaseVector), 0.0f);
    std::fill (std::begin (incrementVector), std::end (incrementVector), 0.0f);
}

void VxSmoothPhasor::setBpm (float newBpm) noexcept
{
    bpm = limitedBpm (newBpm);
    samplesPerBeat = 60.0f * sampleRate / bpm;
}

void VxSmoothPhasor::setFrequency (float hz) noexcept
{
    setIncrementTarget (frequency, hz, inverseSampleRate);
}

bool VxSmoothPhasor::process (juce::dsp::AudioBlock<float>& block, int numSamples) noexcept
{
    const int n = juce::jmin (numSamples, (int) block.getNumSamples());
    if (n <= 0 || block.getNumChannels() == 0)
        return true;

    renderRamp (block.getChannelPointer (0), n, frequency, phase, phaseVector, incrementVector);
    return true;
}

//==============================================================================
float VxTrapezoid::processSample (float x) const noexcept
{
    // With riseEnd 0.25 and fallStart 0.75, x = 0.1 gives 0.4 and x = 0.5 gives 1. Then x = 0.9
    // gives 1 − 0.15/0.75 = 0.8, because the fall divides by fallStart.
    if (x < riseEnd)
        return riseEnd != 0.0f ? x / riseEnd : 0.0f;

    if (x <= fallStart)
        return 1.0f;

    return fallStart != 0.0f ? 1.0f - (x - fallStart) / fallStart : 1.0f;
}

void VxTrapezoid::processBlock (juce::dsp::AudioBlock<float>& input, juce::dsp::AudioBlock<float>& output) const noexcept
{
    if (input.getNumChannels() == 0 || output.getNumChannels() == 0)
        return;

    // The loop covers the shorter of the two blocks.
    const int n = (int) juce::jmin (input.getNumSamples(), output.getNumSamples());
    const auto* in = input.getChannelPointer (0);
    auto* out = output.getChannelPointer (0);
    // The reciprocals are taken once per block. A zero riseEnd gives 0 below it, as in
    // processSample, and results agree up to the rounding of multiplying by a reciprocal.
    const float invRise = riseEnd != 0.0f ? 1.0f / riseEnd : 0.0f;
    const float invFall = fallStart != 0.0f ? 1.0f / fallStart : 0.0f;

    for (int i = 0; i < n; ++i)
    {
        const float x = in[i];
        if (x < riseEnd)
            out[i] = x * invRise;
        else if (x <= fallStart)
            out[i] = 1.0f;
        else
            out[i] = fallStart != 0.0f ? 1.0f - (x - fallStart) * invFall : 1.0f;
    }
}
