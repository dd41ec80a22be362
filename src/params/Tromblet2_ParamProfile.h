#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include <functional>
#include <vector>

// The one table of the host parameters: ID, name, range, default, discreteness and
// value text of every row, in the order the host sees them.
class Tromblet2_ParamProfile
{
public:
    static constexpr int numParams = 95;
    static constexpr int compCurvePoints = 128;

    // Value-to-text rules; rows of one family share one rule.
    enum class TextFamily
    {
        onOff,
        ordinal,
        wholeNumber,
        hundredScale,
        percent,
        mixPercent,
        feedbackScale,
        gainTrim,
        eqGain,
        timeOffset,
        threshold,
        syncDivision,
        clockSpeed,
        clockType,
        bank,
        bankPattern,
        pulseInterval,
        chainPattern,
        repeatCount,
        masterGain,
        trackGain,
        eqFreq,
        eqLowFreq,
        delayHighPassFreq,
        reverbHighPassFreq,
        delayLowPassFreq,
        reverbLowPassFreq,
        delayModRate,
        reverbModRate,
        compRatio,
        compAttack,
        compRelease,
        delayTime,
        preDelayTime,
        duckRelease,
        numFamilies
    };

    using ValueToTextFunction = std::function<juce::String (float, int)>;

    Tromblet2_ParamProfile();

    void makeMyParamProfiles();

    juce::String getParamID (int index) const         { return paramIDs[index]; }
    juce::String getParamName (int index) const       { return paramNames[index]; }
    juce::String getParamSuffix (int index) const     { return paramSuffixes[index]; }
    juce::String getParamLabel (int index) const      { return paramNames[index]; }
    juce::NormalisableRange<float> getValRange (int index) const { return valRanges[(size_t) index]; }
    float getDefVal (int index) const                 { return defVals[(size_t) index]; }
    float getMinVal (int index) const                 { return valRanges[(size_t) index].start; }
    float getMaxVal (int index) const                 { return valRanges[(size_t) index].end; }
    TextFamily getTextFamily (int index) const        { return textFamilies[(size_t) index]; }

    // Whole-string, case-sensitive match; -1 when no ID equals the text.
    int getParamIndexFromString (const juce::String& paramID) const;

    // The text of one family for a plain value; the compressor families read compCurve.
    juce::String valueToText (TextFamily family, float value) const;

    juce::StringArray paramIDs;
    juce::StringArray paramNames;
    juce::StringArray paramSuffixes;
    std::vector<juce::NormalisableRange<float>> valRanges;
    std::vector<float> defVals;
    std::vector<ValueToTextFunction> valueToTextFuncs;
    juce::Array<int> nonAutomatableIndices;
    juce::Array<int> discreteIndices;
    juce::dsp::LookupTableTransform<double> compCurve;

private:
    std::vector<TextFamily> textFamilies;

    // The text functions capture this table, so it must stay where it was built.
    JUCE_DECLARE_NON_COPYABLE (Tromblet2_ParamProfile)
};
