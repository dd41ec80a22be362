/*
 * Builds the ring-modulator section from four modulatable knobs, each with a caption. Every knob
 * is attached to the state under a name head built from knobSpecs and the clamped track.
 * setValueTree later rebinds the modulation slots to the track's parameter child, and resized lays
 * the knobs out two by two. The constructor attaches every knob before it marks the bipolar one.
 * The destructor clears the captions' look-and-feel so no label keeps a pointer to it.
 */
#include "gui/grid/SamplerFxRmPanel.h"

#include "gui/grid/SamplerFxHosts.h"
#include "gui/grid/SamplerFxKnobs.h"

namespace
{
constexpr float captionSize = 0.95f, knobFontSize = 0.71f, nameSize = 0.99f;
using RectF = juce::Rectangle<float>;
} // namespace

// The order follows the Knob enum (freq, lrOffset, drive, mix), because knobHead and the loops
// index this table with enum values; only L-R Ofst is bipolar.
const std::array<SamplerFxRmPanel::KnobSpec, SamplerFxRmPanel::numKnobs> SamplerFxRmPanel::knobSpecs { {
    { "Freq", "_b", false },
    { "L-R Ofst", "_c", true },
    { "Drive", "_d", false },
    { "Mix", "_e", false },
} };

juce::String SamplerFxRmPanel::knobHead (int t, int k)
{
    // k is clamped to 0..3, so an index past the table, say 7, yields the Mix head instead of
    // reading beyond knobSpecs.
    return SamplerFxIds::head (t, "_D", knobSpecs[(size_t) juce::jlimit (0, numKnobs - 1, k)].suffix);
}

SamplerFxRmPanel::SamplerFxRmPanel (int t, juce::AudioProcessorValueTreeState& state, MasterData&)
    : track (SamplerFxIds::clampTrack (t))
{
    const auto& th = *colorTheme;
    for (size_t i = 0; i < (size_t) numKnobs; ++i)
    {
        SamplerFxKnobs::setupCaption (captions[i], knobSpecs[i].caption, captionSize, baseLaf, *this);
        knobs[i] = SamplerFxKnobs::makeModKnob (knobSpecs[i].caption, numSlots, th, knobFontSize, nameSize, *this);
        // The head is built from the clamped member track, not from the raw argument t.
        knobs[i]->setAttachments (state, {}, knobHead (track, (int) i), track);
    }
    // The bipolar flag is set in a second pass, after all four knobs have their attachments, and
    // only on the main knob.
    for (size_t i = 0; i < (size_t) numKnobs; ++i)
        if (knobSpecs[i].bipolar)
            knobs[i]->mainKnob.getProperties().set (VxProps::biflag, 1);
}

SamplerFxRmPanel::~SamplerFxRmPanel()
{
    for (auto& c : captions)
        c.setLookAndFeel (nullptr);
}

void SamplerFxRmPanel::setValueTree (juce::ValueTree root)
{
    // Every knob is rebound to the same per-track parameter child; each knob's own head picks its
    // entries inside it.
    const auto prm = SamplerFxIds::trackSettingChild (root, SamplerFxIds::paramTreeName (track));
    for (int i = 0; i < numKnobs; ++i)
        knobs[(size_t) i]->setValueTree (prm, knobHead (track, i), track);
}

// Worked example for 200 by 100 px: c = 3, D = 194, e = 95.06, col0 = 4.94, both rows start at 1
// and 51 and are 48 tall. Then f = 3.80, g = 87.46, tInset = 1.92 and s = 44.16, so each knob is
// 30.9 px tall at the bottom of its cell, with its caption in the strip above.
void SamplerFxRmPanel::resized()
{
    const auto b = getLocalBounds().toFloat();
    const float x = b.getX(), y = b.getY(), w = b.getWidth(), h = b.getHeight();
    const float c = juce::jmax (0.03f * h, 1.0f), D = juce::jmax (w - 2.0f * c, 0.0f);
    const float e = 0.49f * D, col0 = x + c + (D - 2.0f * e) / 2.0f;
    const float lower = juce::jmin (0.5f * h, h);
    const float rowTop[] = { y + 1.0f, y + (h - lower) + 1.0f };
    const float rowH[] = { juce::jmax (h - 2.0f - lower, 0.0f), juce::jmax (lower - 2.0f, 0.0f) };
    const float f = juce::jmax (0.04f * e, 1.0f), g = juce::jmax (e - 2.0f * f, 0.0f);
    for (int k = 0; k < numKnobs; ++k)
    {
        // Knobs 0 and 1 fill the top row and knobs 2 and 3 the bottom row, in the enum order.
        const int row = k / 2, column = k % 2;
        const float r = rowH[row], tInset = juce::jmax (0.04f * r, 1.0f), s = juce::jmax (r - 2.0f * tInset, 0.0f);
        const float cx = col0 + (float) column * e + f, cy = rowTop[row] + tInset;
        knobs[(size_t) k]->setBounds (RectF (cx + 0.03f * g, cy + s - 0.7f * s, juce::jmax (g - 0.06f * g, 0.0f), 0.7f * s).toNearestInt());
        captions[(size_t) k].setBounds (RectF (cx + 1.0f, cy + 1.0f, juce::jmax (g - 2.0f, 0.0f), juce::jmax (s - 2.0f - 0.7f * s, 0.0f)).toNearestInt());
    }
}
