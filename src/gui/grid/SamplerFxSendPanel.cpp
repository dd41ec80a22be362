/*
 * Builds the send section: Delay and Reverb modulatable knobs with captions, attached to the state
 * by heads built from knobSpecs. setValueTree rebinds them to the track's parameter child, and
 * resized stacks them one above the other. stepPrmStateChanged reads the current grid pattern from
 * the data model and disables a send whose step lane is on. data is held by reference, so the
 * MasterData must outlive the panel.
 */
#include "gui/grid/SamplerFxSendPanel.h"

#include "gui/grid/SamplerFxHosts.h"
#include "gui/grid/SamplerFxKnobs.h"

namespace
{
constexpr float captionSize = 0.96f, knobFontSize = 0.71f, nameSize = 0.99f;
using RectF = juce::Rectangle<float>;
} // namespace

// laneFlag is the index into this track's stepLaneOn row in the current pattern; the order follows
// the Knob enum.
const std::array<SamplerFxSendPanel::KnobSpec, SamplerFxSendPanel::numKnobs> SamplerFxSendPanel::knobSpecs { {
    { "Delay", "_a", 9 },
    { "Reverb", "_b", 10 },
} };

juce::String SamplerFxSendPanel::knobHead (int t, int k)
{
    // k is clamped to 0..1, so any out-of-range index gives the Reverb or Delay head and never
    // reads past knobSpecs.
    return SamplerFxIds::head (t, "_E", knobSpecs[(size_t) juce::jlimit (0, numKnobs - 1, k)].suffix);
}

SamplerFxSendPanel::SamplerFxSendPanel (int t, juce::AudioProcessorValueTreeState& state, MasterData& d)
    : track (SamplerFxIds::clampTrack (t)), data (d)
{
    for (size_t i = 0; i < (size_t) numKnobs; ++i)
        SamplerFxKnobs::setupCaption (captions[i], knobSpecs[i].caption, captionSize, baseLaf, *this);
    const auto& th = *colorTheme;
    for (size_t i = 0; i < (size_t) numKnobs; ++i)
    {
        knobs[i] = SamplerFxKnobs::makeModKnob (knobSpecs[i].caption, numSlots, th, knobFontSize, nameSize, *this);
        knobs[i]->setAttachments (state, {}, knobHead (track, (int) i), track);
    }
}

SamplerFxSendPanel::~SamplerFxSendPanel()
{
    for (auto& c : captions)
        c.setLookAndFeel (nullptr);
}

void SamplerFxSendPanel::setValueTree (juce::ValueTree root)
{
    const auto prm = SamplerFxIds::trackSettingChild (root, SamplerFxIds::paramTreeName (track));
    for (int i = 0; i < numKnobs; ++i)
        knobs[(size_t) i]->setValueTree (prm, knobHead (track, i), track);
}

// The pattern is found from the bank as it is loaded now, so calling this again after a bank
// switch picks up the new pattern's lanes.
void SamplerFxSendPanel::stepPrmStateChanged()
{
    const auto& seq = data.gridSeqData;
    const int pattern = seq.patternIndexFor (seq.bank.load());
    const auto& laneOn = seq.patterns[(size_t) pattern].stepLaneOn[(size_t) track];
    for (size_t i = 0; i < (size_t) numKnobs; ++i)
    {
        // The caption and the knob are switched together, so a greyed caption always sits over a
        // knob that cannot be changed.
        const bool free = ! laneOn[(size_t) knobSpecs[i].laneFlag];
        captions[i].setEnabled (free);
        knobs[i]->setEnabled (free);
    }
}

// Worked example for 100 by 200 px: c = 6, D = 88, colX = 11.28, colW = 77.44, H = 198, half = 99
// and inset = 8.91. Rows start at 9.91 and 108.91, each 81.18 tall. strip = 23.54 and d = 2.12, so
// the caption is 21.42 tall and the knob fills the remaining 57.64 below it.
void SamplerFxSendPanel::resized()
{
    const auto b = getLocalBounds().toFloat();
    const float x = b.getX(), y = b.getY(), w = b.getWidth(), h = b.getHeight();
    const float c = juce::jmax (0.03f * h, 1.0f), D = juce::jmax (w - 2.0f * c, 0.0f);
    const float colX = x + c + 0.06f * D, colW = juce::jmax (0.88f * D, 0.0f);
    const float H = juce::jmax (h - 2.0f, 0.0f), half = juce::jmin (0.5f * H, H), inset = 0.09f * half;
    const float rowTop[] = { y + 1.0f + inset, y + 1.0f + half + inset };
    // rowH is indexed by knob, so there is one row per send; it has exactly numKnobs entries.
    const float rowH[] = { half - 2.0f * inset, juce::jmax (H - half - 2.0f * inset, 0.0f) };
    for (size_t k = 0; k < (size_t) numKnobs; ++k)
    {
        const float r = rowH[k], strip = juce::jmin (0.29f * r, r);
        const float d = juce::jmin (juce::jmax (0.09f * strip, 1.0f), strip);
        captions[k].setBounds (RectF (colX, rowTop[k], colW, strip - d).toNearestInt());
        knobs[k]->setBounds (RectF (colX, rowTop[k] + strip, colW, r - strip).toNearestInt());
    }
}
