/*
 * Setters turn cutoff, offset, resonance and drive into per-sample terms. Cutoff becomes a
 * one-pole coefficient exp(-2π f / rate) for each of two channels, resonance becomes a ramp
 * target, and drive becomes two saturation gains. updateSmoothers copies those into the values
 * processSample reads, so changes take effect from the next frame. processSample saturates the
 * input, subtracts saturated feedback from the last stage, runs four one-pole stages and mixes the
 * five signals with the weights setMode chose.
 */
#pragma once

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <cmath>
#include <vector>

/** Four-stage transistor-ladder filter with tanh saturation at the input and in the
    resonance feedback; six modes weight the input and the four stage outputs. Channel 1 can
    run at a cutoff offset in octaves. The owner calls updateSmoothers once per frame, then
    processSample per channel. Audio thread only; nothing allocates after prepare. */
template <typename SampleType>
class VxLadderFilter
{
public:
    using Mode = juce::dsp::LadderFilterMode;
    // The feedback-summed input and the four stage outputs, kept per channel.
    static constexpr size_t numStates = 5;

    // Starts at a 1000 Hz placeholder rate until prepare.
    VxLadderFilter()
    {
        // tanh is tabled over -5..5 with 128 points; LookupTableTransform::processSample clamps
        // inputs to that range.
        saturationLUT.initialise ([] (SampleType v) { return std::tanh (v); }, SampleType (-5), SampleType (5), 128);
        state.resize (2);
        setSampleRate (SampleType (1000));
        setResonance (SampleType (0));
        setDrive (SampleType (1.2));
        mode = Mode::LPF24;
        // mode is set to LPF24 first so that setMode (LPF12) does not return early and actually
        // fills A and comp.
        setMode (Mode::LPF12);
        minCutoff = SampleType (20);
    }

    void prepare (const juce::dsp::ProcessSpec& spec)
    {
        setSampleRate ((SampleType) spec.sampleRate);
        // Caps channel 1's offset cutoff at half the rate or 22 kHz: 22000 Hz at 44.1 kHz, 16000
        // Hz at 32 kHz.
        maxCutoff = juce::jmin (SampleType (0.5) * (SampleType) spec.sampleRate, SampleType (22000));
        // One state array per channel; processSample expects a channel index below this count.
        state.resize (spec.numChannels);
        // With zero-step cutoff ramps, each new cutoff target applies at once.
        cutoffTransform.reset (0);
        cutoffTransform2.reset (0);
        reset();
    }

    // Clears all filter history and ends every ramp at its target.
    void reset() noexcept
    {
        for (auto& s : state)
            s.fill (SampleType (0));
        cutoffTransform.setCurrentAndTargetValue (cutoffTransform.getTargetValue());
        cutoffTransform2.setCurrentAndTargetValue (cutoffTransform2.getTargetValue());
        scaledResonance.setCurrentAndTargetValue (scaledResonance.getTargetValue());
    }

    void setSampleRate (SampleType rate) noexcept
    {
        // Non-positive, NaN or infinite rates are ignored.
        if (! (rate > SampleType (0)) || ! std::isfinite (rate))
            return;
        cutoffTransform.setCurrentAndTargetValue (cutoffTransform.getTargetValue());
        cutoffTransform2.setCurrentAndTargetValue (cutoffTransform2.getTargetValue());
        scaledResonance.setCurrentAndTargetValue (scaledResonance.getTargetValue());
        cutoffTransform.reset (0);
        cutoffTransform2.reset (0);
        // Resonance ramps over 0.05 s, for example 2400 steps at 48 kHz.
        scaledResonance.reset ((int) std::floor (0.05 * (double) rate));
        // The pole is exp(hz * scaler). 1000 Hz at 48 kHz gives exp(-0.1309) ≈ 0.877, and 0 Hz
        // gives 1; higher cutoffs give smaller poles.
        cutoffFreqScaler = (SampleType) (-juce::MathConstants<float>::twoPi) / rate;
        sampleRate = rate;
        updateCutoffFreq();
    }

    /** Cutoff in Hz (kept below Nyquist) and channel 1's offset in octaves; non-finite
        values keep the previous ones. */
    void setCutoffFrequencyHz (SampleType hz, SampleType offsetOctaves) noexcept
    {
        if (std::isfinite (hz))
            cutoffFreqHz = hz;
        if (std::isfinite (offsetOctaves))
            stereoOffset = offsetOctaves;
        updateCutoffFreq();
    }

    void updateCutoffFreq() noexcept
    {
        // Cutoff is clamped to 0..0.499 of the rate before its pole is computed.
        const SampleType hz = juce::jlimit (SampleType (0), nyquistLimit * sampleRate, cutoffFreqHz);
        const SampleType pole0 = std::exp (hz * cutoffFreqScaler);
        cutoffTransform.setTargetValue (pole0);

        // Without an offset, channel 1 shares channel 0's pole and skips the minCutoff and
        // maxCutoff limits.
        if (stereoOffset == SampleType (0))
        {
            cutoffTransform2.setTargetValue (pole0);
            return;
        }

        // Both branches equal 2^offset, so +1 octave doubles the cutoff and -1 halves it: 1000 Hz
        // with -1 gives 500 Hz.
        const float factor = stereoOffset > 0 ? std::pow (2.0f, (float) std::abs (stereoOffset))
                                              : std::pow (0.5f, (float) std::abs (stereoOffset));
        SampleType c1 = hz * (SampleType) factor;
        // Channel 1's cutoff is kept within minCutoff..maxCutoff.
        c1 = c1 < minCutoff ? minCutoff : juce::jmin (c1, maxCutoff);
        cutoffTransform2.setTargetValue (std::exp (c1 * cutoffFreqScaler));
    }

    void setResonance (SampleType r) noexcept
    {
        if (! std::isfinite (r))
            return;
        resonance = r;
        updateResonance();
    }

    // Resonance 0..1 becomes a feedback scale of 0.1..1.0.
    void updateResonance() noexcept     { scaledResonance.setTargetValue (SampleType (0.9) * resonance + SampleType (0.1)); }

    void setDrive (SampleType d) noexcept
    {
        // Zero or negative drive would make the negative power below undefined, so such values are
        // ignored.
        if (! std::isfinite (d) || d <= SampleType (0))
            return;
        drive = d;
        // With the default drive of 1.2, 0.6103 × 1.2^-2.642 + 0.3903 ≈ 0.767 and drive2 = 0.96 +
        // 0.04 × 1.2 = 1.008, matching the field defaults.
        gain = SampleType (0.6103) * std::pow (drive, SampleType (-2.642)) + SampleType (0.3903);
        drive2 = SampleType (0.96) + SampleType (0.04) * drive;
        gain2 = SampleType (0.6103) * std::pow (drive2, SampleType (-2.642)) + SampleType (0.3903);
    }

    /** Mode values outside the six are clamped into them. */
    void setMode (Mode newMode) noexcept
    {
        // Table rows follow the juce::dsp::LadderFilterMode order LPF12, HPF12, BPF12, LPF24,
        // HPF24, BPF24; LPF24, for example, takes only the fourth stage output times outputScale.
        // comp scales the driven input taken off the feedback and is 0 for the high-passes.
        const int m = juce::jlimit (0, 5, (int) newMode);
        // Selecting the current mode again returns early, so it neither rebuilds the weights nor
        // clears state.
        if (m == (int) mode)
            return;

        static constexpr SampleType weights[6][numStates] = {
            { 0, 0, 1, 0, 0 }, { 1, -2, 1, 0, 0 }, { 0, 0, -1, 1, 0 },
            { 0, 0, 0, 0, 1 }, { 1, -4, 6, -4, 1 }, { 0, 0, 1, -2, 1 } };
        static constexpr SampleType comps[6] = { 0.5, 0, 0.5, 0.5, 0, 0.5 };

        for (size_t i = 0; i < numStates; ++i)
            A[i] = weights[m][i] * outputScale;
        comp = comps[m];
        mode = (Mode) m;
        // Each real mode change clears every channel's state.
        reset();
    }

    void updateSmoothers() noexcept
    {
        // Cutoff values are read from the targets, which equal the current values under the
        // zero-step ramps that prepare and setSampleRate set. Resonance advances one ramp step per
        // call.
        cutoffTransformValue = { cutoffTransform.getTargetValue(), cutoffTransform2.getTargetValue() };
        scaledResonanceValue = scaledResonance.getNextValue();
    }

    SampleType processSample (SampleType x, size_t channel) noexcept
    {
        auto& s = state[channel];
        // Channels above 1 use channel 1's pole.
        const SampleType a1 = cutoffTransformValue[juce::jmin (channel, (size_t) 1)];
        const SampleType G = SampleType (1) - a1;
        // b0 and b1 sum to 1 and G = 1 - a1, so each stage y = b0·G·x + b1·G·x_prev + a1·y_prev
        // has unity gain at DC.
        const SampleType b0 = stageB0 * G;
        const SampleType b1 = stageB1 * G;

        // The input is driven, saturated through the tanh table and then scaled by gain.
        const SampleType dx = gain * saturationLUT.processSample (drive * x);
        // Feedback is the saturated last stage from the previous sample, minus comp times the
        // driven input, scaled by -4 times the resonance value.
        const SampleType a = dx + scaledResonanceValue * SampleType (-4)
                                      * (gain2 * saturationLUT.processSample (drive2 * s[4]) - comp * dx);
        const SampleType b = b1 * s[0] + a1 * s[1] + b0 * a;
        const SampleType c = b1 * s[1] + a1 * s[2] + b0 * b;
        const SampleType d = b1 * s[2] + a1 * s[3] + b0 * c;
        const SampleType e = b1 * s[3] + a1 * s[4] + b0 * d;
        // This sample's five values become the history for the next call on this channel.
        s = { a, b, c, d, e };
        return A[0] * a + A[1] * b + A[2] * c + A[3] * d + A[4] * e;
    }

    void setNumChannels (size_t n)          { state.resize (n); }
    size_t getNumChannels() const noexcept  { return state.size(); }
    void setEnabled (bool on) noexcept      { enabled = on; }
    bool isEnabled() const noexcept         { return enabled; }
    Mode getMode() const noexcept           { return mode; }

    SampleType getGain() const noexcept                     { return gain; }
    SampleType getGain2() const noexcept                    { return gain2; }
    SampleType getPole (size_t ch) const noexcept           { return cutoffTransformValue[ch]; }
    SampleType getScaledResonance() const noexcept          { return scaledResonanceValue; }
    SampleType getStateValue (size_t ch, size_t i) const    { return state[ch][i]; }

    static constexpr SampleType stageB0 = std::is_same_v<SampleType, double> ? SampleType (0.76923076923) : SampleType (0.7692308f);
    static constexpr SampleType stageB1 = std::is_same_v<SampleType, double> ? SampleType (0.23076923076) : SampleType (0.23076923f);
    static constexpr SampleType outputScale = SampleType (1.2);
    // Keeps the pole value meaningful for a cutoff handed over from a setting.
    static constexpr SampleType nyquistLimit = SampleType (0.499);

private:
    SampleType drive = SampleType (1.2);
    SampleType drive2 = SampleType (1.008);
    SampleType gain = SampleType (0.76730);
    SampleType gain2 = SampleType (0.98789);
    SampleType comp = SampleType (0.5);
    SampleType maxCutoff = SampleType (500); // half the construction rate until prepare
    SampleType minCutoff = SampleType (20);
    std::vector<std::array<SampleType, numStates>> state;
    // LPF12 weights: the second stage output times outputScale.
    std::array<SampleType, numStates> A { 0, 0, SampleType (1.2), 0, 0 };
    // exp(-2π × 200 / 1000) ≈ 0.2846 is the pole of the default 200 Hz cutoff at the constructor's
    // 1000 Hz rate.
    juce::SmoothedValue<SampleType, juce::ValueSmoothingTypes::Linear> cutoffTransform { SampleType (0.28463) };
    juce::SmoothedValue<SampleType, juce::ValueSmoothingTypes::Linear> cutoffTransform2 { SampleType (0.28463) };
    juce::SmoothedValue<SampleType, juce::ValueSmoothingTypes::Linear> scaledResonance { SampleType (0.1) };
    SampleType scaledResonanceValue = SampleType (0.1);
    std::array<SampleType, 2> cutoffTransformValue { SampleType (0.28463), SampleType (0.28463) };
    juce::dsp::LookupTableTransform<SampleType> saturationLUT;
    SampleType cutoffFreqHz = SampleType (200);
    SampleType stereoOffset = SampleType (0);
    SampleType resonance = SampleType (0);
    // Matches the 1000 Hz placeholder rate until setSampleRate replaces it.
    SampleType cutoffFreqScaler = SampleType (-juce::MathConstants<double>::twoPi / 1000.0);
    SampleType sampleRate = SampleType (1000);
    Mode mode = Mode::LPF12;
    bool enabled = true;
};
