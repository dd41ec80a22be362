#pragma once

#include <juce_core/juce_core.h>

#include <functional>

/** What each switchable step-effect type shows: four option buttons, four knobs (caption,
    initial value, centred flag, value text) and the mix knob's initial value, per type row
    0..16. Process-wide through juce::SharedResourcePointer<FxSharedData>; immutable after
    construction. */
class FxSharedData
{
public:
    FxSharedData();

    static constexpr int numTypes = 17;
    static constexpr int numControls = 4;

    using TextFunction = std::function<juce::String (double)>;

    /** Texts of the knobs, each of a 0..1 value. */
    struct Texts
    {
        static juce::String plain (double v);
        static juce::String tone (double v);
        static juce::String decibel (double v);
        static juce::String offset (double v);
        static juce::String bipolarPercent (double v);
        static juce::String chorusRate (double v);
        static juce::String flangerRate (double v);
        static juce::String morph (double v);
        static juce::String vowel (double v);
        static juce::String voice (double v);
        static juce::String bits (double v);
        static juce::String sampleRate (double v);
        static juce::String ringFrequency (double v);
        static juce::String shiftFrequency (double v);
        static juce::String shiftFine (double v);
        static juce::String speed (double v);
    };

    /** A row index clamped to 0..16 and a control clamped to 0..3, for readers that take
        them from settings. */
    static int row (int type) noexcept      { return juce::jlimit (0, numTypes - 1, type); }
    static int control (int k) noexcept     { return juce::jlimit (0, numControls - 1, k); }

    int buttonStates[numTypes][numControls];
    float knobDefaults[numTypes][numControls];
    int knobCentred[numTypes][numControls];
    float mixDefaults[numTypes];
    juce::String buttonCaptions[numTypes][numControls];
    juce::String knobCaptions[numTypes][numControls];
    TextFunction valueToText[numTypes][numControls];
};
