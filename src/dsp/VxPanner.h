#pragma once

#include <juce_dsp/juce_dsp.h>

#include <cmath>

/** Pan position to left and right gains under one of seven panning laws, each gain a
    linear ramp so that changes glide or jump. The owning voice multiplies its channels by
    the gains; nothing here runs per sample except the ramps' steps. */
template <typename SampleType>
class VxPanner
{
public:
    using Ramp = juce::SmoothedValue<SampleType, juce::ValueSmoothingTypes::Linear>;

    VxPanner()
    {
        update (false);
        reset();
    }

    void prepare (const juce::dsp::ProcessSpec& spec) noexcept
    {
        sampleRate = spec.sampleRate;
        reset();
    }

    /** Ends any glide and sets both ramp lengths to floor(smoothFactor x sampleRate). */
    void reset() noexcept
    {
        const double steps = std::floor ((double) smoothFactor * sampleRate);
        const int length = steps > 0.0 && steps < 1.0e9 ? (int) steps : 0;
        leftGain.reset (length);
        rightGain.reset (length);
    }

    void setSmoothFactor (SampleType seconds) noexcept
    {
        smoothFactor = seconds;
        reset();
    }

    /** Law changes never glide. */
    void setRule (juce::dsp::PannerRule newRule) noexcept
    {
        rule = newRule;
        update (false);
    }

    /** Position clamped to [-1, 1] (NaN counts as centre); glide or jump by the flag. */
    void setPan (SampleType newPan, bool glide) noexcept
    {
        pan = std::isnan (newPan) ? SampleType (0) : juce::jlimit (SampleType (-1), SampleType (1), newPan);
        update (glide);
    }

    void update (bool glide) noexcept
    {
        SampleType l, r;
        computeGains (rule, pan, l, r);

        if (glide)
        {
            leftGain.setTargetValue (l);
            rightGain.setTargetValue (r);
        }
        else
        {
            leftGain.setCurrentAndTargetValue (l);
            rightGain.setCurrentAndTargetValue (r);
        }
    }

    /** Gain targets of a law at a position; every law gives 1 on both sides at the centre. */
    static void computeGains (juce::dsp::PannerRule law, SampleType position,
                              SampleType& left, SampleType& right) noexcept
    {
        const SampleType n = (position + SampleType (1)) * SampleType (0.5);
        const SampleType halfPi = juce::MathConstants<SampleType>::halfPi;
        const SampleType sqrt2 = (SampleType) 1.4142135623730951;
        const SampleType twoPow075 = (SampleType) 1.6817928305074290;

        auto pow15 = [] (SampleType x) { return x * std::sqrt (x); };
        auto pow075 = [] (SampleType x) { return std::sqrt (x) * std::sqrt (std::sqrt (x)); };
        auto sine = [] (SampleType x) { return (SampleType) std::sin ((double) x); };

        SampleType l, r, boost;
        switch (law)
        {
            case juce::dsp::PannerRule::linear:
                l = SampleType (1) - n; r = n; boost = 2; break;
            case juce::dsp::PannerRule::sin3dB:
                l = sine (halfPi * (SampleType (1) - n)); r = sine (halfPi * n); boost = sqrt2; break;
            case juce::dsp::PannerRule::sin4p5dB:
                l = pow15 (sine (halfPi * (SampleType (1) - n))); r = pow15 (sine (halfPi * n)); boost = twoPow075; break;
            case juce::dsp::PannerRule::sin6dB:
            {
                const SampleType sl = sine (halfPi * (SampleType (1) - n)), sr = sine (halfPi * n);
                l = sl * sl; r = sr * sr; boost = 2; break;
            }
            case juce::dsp::PannerRule::squareRoot3dB:
                l = std::sqrt (SampleType (1) - n); r = std::sqrt (n); boost = sqrt2; break;
            case juce::dsp::PannerRule::squareRoot4p5dB:
                l = pow075 (SampleType (1) - n); r = pow075 (n); boost = twoPow075; break;
            case juce::dsp::PannerRule::balanced:
            default:
                l = juce::jmin (SampleType (0.5), SampleType (1) - n);
                r = juce::jmin (SampleType (0.5), n);
                boost = 2;
                break;
        }

        left = l * boost;
        right = r * boost;
    }

    juce::dsp::PannerRule getRule() const noexcept  { return rule; }
    SampleType getPan() const noexcept              { return pan; }
    SampleType getSmoothFactor() const noexcept     { return smoothFactor; }
    double getSampleRate() const noexcept           { return sampleRate; }

    juce::dsp::PannerRule rule = juce::dsp::PannerRule::balanced;
    SampleType pan = 0;
    SampleType smoothFactor = (SampleType) 0.03;
    Ramp leftGain { SampleType (1) };
    Ramp rightGain { SampleType (1) };
    double sampleRate = 44100.0;
};
