#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>

/** Amplitude of one frequency in a stretch of a channel (a single DFT bin with a Hann window),
    so tests can tell which sidebands a modulator produced. */
namespace toneanalysis
{
    inline double level (const juce::AudioBuffer<float>& b, int channel, int start, int length, double freq, double rate)
    {
        double re = 0.0, im = 0.0, wsum = 0.0;
        for (int i = 0; i < length; ++i)
        {
            const double w = 0.5 - 0.5 * std::cos (2.0 * juce::MathConstants<double>::pi * i / (length - 1));
            const double a = 2.0 * juce::MathConstants<double>::pi * freq * i / rate;
            const double x = b.getSample (channel, start + i) * w;
            re += x * std::cos (a);
            im -= x * std::sin (a);
            wsum += w;
        }
        return 2.0 * std::sqrt (re * re + im * im) / wsum;
    }
}
