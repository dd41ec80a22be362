#pragma once

#include "gui/step/TrackFxTexts.h"

/** One knob of a track-effect section: its caption, the suffix of its property after the
    section's prefix, its default, whether its value box is bipolar, its text and tooltip. */
struct TrackFxControl
{
    const char* caption;
    const char* suffix;
    float defaultValue;
    bool bipolar;
    TrackFxTexts::TextFn text;
    const char* tooltip;
};

namespace TrackFxControls
{
inline const juce::NormalisableRange<double> unitRange { 0.0, 1.0 };
}
