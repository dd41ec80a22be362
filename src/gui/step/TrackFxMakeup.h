#pragma once

#include "gui/base/Tromblet2_ColorTheme.h"
#include "gui/step/TrackFxSetup.h"

namespace TrackFxSetup
{
/** The compressor's "Makeup" toggle, as step units and grid tracks show it; only the font size
    differs between the two. */
inline void setupMakeupButton (AniButton& b, const Tromblet2_ColorTheme& t, float fontSize, juce::Component& parent)
{
    setupTextButton (b, "Makeup", true, { fontSize, 1.0f, t.selOnBgColor, t.selOffBgColor, t.selOnTextColor, t.selOffTextColor },
                     parent);
    b.onBaseColor = t.selOnBgColor;
    b.offBaseColor = t.selOffBgColor;
    b.onAmount = 0.2f;
    b.offAmount = 0.09f;
}
} // namespace TrackFxSetup
