/*
 * Generates a wrapping phase ramp. process writes the offset phase to channel 0 and either a
 * width-shifted copy or plain copies to the other channels. prepare sets the rate, the 10 ms
 * frequency ramp length and the beat length and resets the phase, so it must run before
 * processing. The host-sync methods use samplesPerBeat, which prepare and setBpm keep current, and
 * they move the phase only in synced mode.
 */
#pragma once

#include <juce_dsp/juce_dsp.h>

#include <atomic>
#include <cmath>

namespace vx::vxdsp
{
/** Phase ramp in [0, 1) advancing by frequency / sample rate per sample, with a 10 ms
    frequency glide, host-position sync, a phase offset and a second channel shifted by a
    width. The width may be written from another thread; everything else belongs to the
    thread that processes. process allocates nothing. */
template <typename T>
class VxPhasor
{
public:
    VxPhasor() = default;

    void prepare (const juce::dsp::ProcessSpec& spec) noexcept
    {
        // Any pending glide ends at its target before the ramp length changes.
        frequency.setCurrentAndTargetValue (frequency.getTargetValue());
        const auto rate = (T) spec.sampleRate;
        // Rates that are not finite or not above 1000 fall back to 1000. Example: 48000 gives a
        // ramp of 480 steps and, at 120 bpm, 24000 samples per beat.
        sampleRate = rate > minSampleRate && std::isfinite (rate) ? rate : minSampleRate;
        inverseSampleRate = T (1) / sampleRate;
        frequency.reset ((int) ((double) sampleRate * 0.01));
        phase = 0;
        initialized = true;
        samplesPerBeat = sampleRate * T (60) / bpm;
    }

    void reset() noexcept                           { phase = 0; }
    void setPos (T p) noexcept                      { phase = p; }

    void setBpm (T newBpm) noexcept
    {
        // Example: 90 bpm at 48000 Hz gives 32000 samples per beat; NaN, infinity or anything not
        // above 10 becomes 10.
        bpm = newBpm > minBpm && std::isfinite (newBpm) ? newBpm : minBpm;
        samplesPerBeat = T (60) * sampleRate / bpm;
    }

    T getBpm() const noexcept                       { return bpm; }
    void updateSamplesPerBeat() noexcept            { samplesPerBeat = T (60) * sampleRate / bpm; }
    T getSamplesPerBeat() const noexcept            { return samplesPerBeat; }
    void setSyncedState (T v) noexcept              { synced = v > T (0.5); }
    bool getSyncedState() const noexcept            { return synced; }
    bool isInitialized() const noexcept             { return initialized; }

    // The magnitude is used, so a negative frequency runs the ramp forward at the same speed.
    void setFrequency (T f) noexcept
    {
        // Non-finite frequencies would leave the phase NaN for good.
        if (std::isfinite (f))
            frequency.setTargetValue (std::abs (f));
    }

    void setFrequencyWithoutSmooth (T f) noexcept
    {
        if (std::isfinite (f))
            frequency.setCurrentAndTargetValue (std::abs (f));
    }

    T getFrequency() const noexcept                 { return frequency.getTargetValue(); }
    T getPhaseIncFactor() const noexcept            { return inverseSampleRate * frequency.getTargetValue(); }

    void setPhaseOffset (T o) noexcept
    {
        // NaN and unchanged values are ignored. Other values are clamped to [0, 0.9999], so the
        // offset never reaches a full cycle.
        if (o != phaseOffset && ! std::isnan (o))
            phaseOffset = juce::jlimit (T (0), maxPhaseOffset, o);
    }

    T getPhaseOffset() const noexcept               { return phaseOffset; }
    T getCurPhasePos() const noexcept               { return phase; }

    T getNonOffsetCurPhasePos() const noexcept
    {
        // Subtracts the offset with a single wrap. Example: phase 0.1 and offset 0.3 give 0.8.
        const T p = phase - phaseOffset;
        return p < T (0) ? p + T (1) : p;
    }

    // Stores half the value, so a width of 1 shifts the second channel by half a cycle; setWidth2
    // stores the value as given.
    void setWidth (T w) noexcept                    { width.exchange (T (0.5) * w); }
    void setWidth2 (T w) noexcept                   { width.exchange (w); }
    T getWidth() const noexcept                     { return width.load(); }

    /** Synced mode only: jump to the host's phase. */
    void syncToHost (T ppq) noexcept
    {
        if (synced)
            phase = hostPhase (ppq);
    }

    /** Synced mode only: snap when within 0.01, otherwise pull 3 % toward the host's phase. */
    void syncToHost2 (T ppq) noexcept
    {
        if (! synced)
            return;

        const T target = hostPhase (ppq);
        // Example: phase 0.5 and target 0.6 are 0.1 apart, so the phase moves to 0.503.
        phase = std::abs (phase - target) < T (0.01) ? target : T (0.03) * target + T (0.97) * phase;
    }

    /** Synced mode only: snap when within 0.001, otherwise keep the phase. */
    void syncToHost3 (T ppq) noexcept
    {
        if (! synced)
            return;

        const T target = hostPhase (ppq);
        if (std::abs (phase - target) < (T) 0.001f)
            phase = target;
    }

    /** The phase before the advance, shifted by the offset. */
    T processSample (T) noexcept
    {
        // The argument is ignored, and the frequency ramp advances one step per call.
        const T f = frequency.getNextValue();
        const T out = std::fmod (phase + phaseOffset, T (1));
        phase = std::fmod (f * inverseSampleRate + phase, T (1));
        return out;
    }

    /** Fills channel 0 and derives the other channels; returns true when the ramp wrapped. */
    bool process (juce::dsp::AudioBlock<T>& block, int numSamples) noexcept
    {
        const int n = juce::jmin (numSamples, (int) block.getNumSamples());
        const auto numChannels = block.getNumChannels();
        if (n < 1 || numChannels == 0)
            return false;

        const T startPhase = phase;
        const T w = width.load();
        auto* out = block.getChannelPointer (0);
        const bool gliding = frequency.isSmoothing();

        if (gliding)
        {
            // While gliding, each sample takes the next ramp value, so the increment changes from
            // sample to sample.
            for (int i = 0; i < n; ++i)
            {
                out[i] = phaseOffset == T (0) ? phase : std::fmod (phaseOffset + phase, T (1));
                const T f = frequency.getNextValue();
                phase = std::fmod (f * inverseSampleRate + phase, T (1));
            }
        }
        else
        {
            // With a fixed increment, the stored phase is recomputed from startPhase in one step
            // instead of being taken from p. Example: start 0.9, increment 0.01 and 20 samples
            // give 0.1.
            const T inc = inverseSampleRate * frequency.getTargetValue();
            T p = phase;
            for (int i = 0; i < n; ++i)
            {
                out[i] = phaseOffset == T (0) ? p : std::fmod (phaseOffset + p, T (1));
                p = std::fmod (p + inc, T (1));
            }
            phase = std::fmod (inc * (T) n + startPhase, T (1));
        }

        // During a glide only a positive width shifts the second channel; otherwise any width that
        // is neither zero nor NaN does.
        const bool widthApplies = gliding ? w > T (0) : (w != T (0) && ! std::isnan (w));
        // The shifted copy is made only for exactly two channels; any other layout copies channel
        // 0 into the rest.
        if (numChannels == 2 && widthApplies)
        {
            auto* right = block.getChannelPointer (1);
            for (int i = 0; i < n; ++i)
                right[i] = std::fmod (out[i] + w, T (1));
        }
        else
        {
            for (size_t ch = 1; ch < numChannels; ++ch)
                juce::FloatVectorOperations::copy (block.getChannelPointer (ch), out, n);
        }

        // An end phase below the start counts as a wrap, so the example above returns true.
        return phase < startPhase;
    }

    static constexpr T minSampleRate = T (1000);
    static constexpr T minBpm = T (10);
    static constexpr T maxPhaseOffset = T (0.9999);

private:
    T hostPhase (T ppq) const noexcept
    {
        // Converts beats to elapsed samples and then to cycles at the target frequency, keeping
        // the fraction in double. Example: ppq 1.5 at 24000 samples per beat is 36000 samples,
        // which at 2 Hz and 48000 Hz is 1.5 cycles, phase 0.5.
        const T samples = ppq * samplesPerBeat;
        const T cycles = (inverseSampleRate * frequency.getTargetValue()) * samples;
        return (T) ((double) cycles - std::floor ((double) cycles));
    }

    bool synced = false;
    bool initialized = false;
    juce::SmoothedValue<T, juce::ValueSmoothingTypes::Linear> frequency { T (0.1) };
    T sampleRate = T (48000);
    T inverseSampleRate = T (1) / T (48000);
    T samplesPerBeat = T (24000);
    T bpm = T (120);
    T phase = 0;
    T phaseOffset = 0;
    std::atomic<T> width { T (0) };
};
} // namespace vx::vxdsp
