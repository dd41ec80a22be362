/*
 * Builds a modulatable knob with two modulation slots for one TrackFxControl row and styles it
 * with theme colours through setupModKnob. It then copies the row's tooltip, value-text function
 * and bipolar flag onto the main knob; the caller owns the returned knob.
 */
#pragma once

#include "gui/base/Tromblet2_ColorTheme.h"
#include "gui/step/TrackFxControls.h"
#include "gui/step/TrackFxSetup.h"

namespace TrackFxSetup
{
/** A section's modulatable knob for one control row, with its tooltip and value text. */
inline std::unique_ptr<VxModulatableKnob> makeModKnob (const TrackFxControl& c, const Tromblet2_ColorTheme& t,
                                                       float fontSize, float nameSize, juce::Component& parent)
{
    constexpr int numSlots = 2;
    auto k = std::make_unique<VxModulatableKnob> (numSlots);
    setupModKnob (*k, c.caption, { t.knobTextColor, t.knobThumbColor, t.knobOutlineColor, t.modSlotOutlineColor, t.knobLabelColor },
                  fontSize, nameSize, parent);
    k->mainKnob.setTooltip (c.tooltip);
    k->mainKnob.textFromValueFunction = [fn = c.text] (double v) { return fn (v); };
    k->mainKnob.getProperties().set (VxProps::biflag, c.bipolar ? 1 : 0);
    return k;
}
} // namespace TrackFxSetup
