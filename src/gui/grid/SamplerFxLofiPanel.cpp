/*
 * Builds the lo-fi section: four modulatable knobs (SR, Bit, Quality, Mix) bound to the track's
 * "_C" parameters, two plain tone value boxes, a type selector on "_C_b" and a display. SR and Bit
 * changes redraw the display at once, after the shared table converts the knob values into a rate
 * in Hz and a level count. A delayed call 500 ms after construction draws it again if the panel
 * still exists. The knobs start with an empty modulation tree and get the track's tree only when
 * setValueTree is called.
 */
#include "gui/grid/SamplerFxLofiPanel.h"

#include "gui/grid/SamplerFxHosts.h"
#include "gui/step/TrackFxSetup.h"

namespace
{
constexpr juce::uint32 captionColour = 0xffa0a0a0;
constexpr float captionSize = 0.95f, knobFontSize = 0.71f, nameSize = 0.99f;
using RectF = juce::Rectangle<float>;
} // namespace

const std::array<SamplerFxLofiPanel::KnobSpec, SamplerFxLofiPanel::numModKnobs> SamplerFxLofiPanel::modKnobSpecs { {
    { "SR", "_e" },
    { "Bit", "_f" },
    { "Quality", "_g" },
    { "Mix", "_h" },
} };

juce::String SamplerFxLofiPanel::knobHead (int track, int k)
{
    // k is clamped to 0..3, so any out-of-range index names a real knob: k = 7 gives Mix's id.
    return SamplerFxIds::head (track, "_C", modKnobSpecs[(size_t) juce::jlimit (0, numModKnobs - 1, k)].suffix);
}

SamplerFxLofiPanel::SamplerFxLofiPanel (int t, juce::AudioProcessorValueTreeState& state, MasterData&)
    : track (SamplerFxIds::clampTrack (t))
{
    for (size_t i = 0; i < (size_t) numModKnobs; ++i)
    {
        TrackFxSetup::setupLabel (captions[i], modKnobSpecs[i].caption, juce::Colour (captionColour), captionSize, "Medium",
                                  juce::Justification::centredLeft, *this);
        captions[i].setLookAndFeel (baseLaf);
    }
    const auto& th = *colorTheme;
    for (size_t i = 0; i < (size_t) numModKnobs; ++i)
    {
        auto& k = modKnobs[i];
        k = std::make_unique<VxModulatableKnob> (numSlots);
        TrackFxSetup::setupModKnob (*k, modKnobSpecs[i].caption,
                                    { th.knobTextColor, th.knobThumbColor, th.knobOutlineColor, th.modSlotOutlineColor, th.knobLabelColor },
                                    knobFontSize, nameSize, *this);
        // The empty tree leaves modulation unbound until setValueTree supplies the track's
        // parameter tree.
        k->setAttachments (state, {}, knobHead (track, (int) i), track);
        // Only SR and Bit change what the display draws, so only they redraw it.
        if (i == (size_t) sr || i == (size_t) bit)
            k->mainKnob.onValueChange = [this] { updateDisp(); };
    }
    for (size_t i = 0; i < (size_t) numToneKnobs; ++i)
    {
        auto& k = toneKnobs[i];
        TrackFxSetup::setupKnob (k, {}, th.knobThumbColor, th.knobOutlineColor, knobFontSize, *this);
        k.setLookAndFeel (numboxLaf);
        // The tone boxes are plain sliders with ordinary attachments and no modulation slots.
        toneAttachments[i] = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (
            state, SamplerFxIds::head (track, "_C", toneSuffixes[i]), k);
    }
    addAndMakeVisible (typeButton);
    typeButton.setAttachments (state, SamplerFxIds::head (track, "_C", "_b"));
    addAndMakeVisible (display);

    juce::Timer::callAfterDelay (startUpMs, [safe = juce::Component::SafePointer<SamplerFxLofiPanel> (this)] {
        if (safe != nullptr)
            safe->updateDisp();
    });
}

SamplerFxLofiPanel::~SamplerFxLofiPanel()
{
    root = {};
    for (auto& a : toneAttachments)
        a.reset();
    for (auto& k : toneKnobs)
        k.setLookAndFeel (nullptr);
    for (auto& c : captions)
        c.setLookAndFeel (nullptr);
}

void SamplerFxLofiPanel::setValueTree (juce::ValueTree r)
{
    // The root is kept. The parameter tree is looked up under the root's track settings without
    // creating anything, so a missing child hands the knobs an invalid tree.
    root = r;
    const auto prm = SamplerFxIds::trackSettingChild (root, SamplerFxIds::paramTreeName (track));
    for (int i = 0; i < numModKnobs; ++i)
        modKnobs[(size_t) i]->setValueTree (prm, knobHead (track, i), track);
}

LofiDispPanel::SrBit SamplerFxLofiPanel::displayValues() const
{
    // The shared table maps each knob value to a display quantity, and the results are truncated
    // to whole numbers for the display.
    const auto rate = sharedTable->lookup (SharedTable::loFiRateHz, (float) modKnobs[sr]->mainKnob.getValue());
    const auto levels = sharedTable->lookup (SharedTable::loFiBitLevels, (float) modKnobs[bit]->mainKnob.getValue());
    return { (int) rate, (int) levels };
}

void SamplerFxLofiPanel::updateDisp()
{
    display.setSrBit (displayValues());
}

void SamplerFxLofiPanel::resized()
{
    const auto b = getLocalBounds().toFloat();
    const float x = b.getX(), y = b.getY(), w = b.getWidth(), h = b.getHeight();
    const float m = juce::jmax (0.03f * h, 1.0f);
    const float D = juce::jmax (w - 2.0f * m, 0.0f), X = x + m, e = D / 4.0f;

    // The knob row takes the lower half, split into four columns of width e. With w = 400 and h =
    // 200, e = 97, and each knob gets the bottom 70 % (about 63) of its 90-pixel band, with the
    // caption above.
    const float hb = juce::jmin (0.5f * h, h), nb = juce::jmax (hb - 2.0f, 0.0f), ob = juce::jmax (0.04f * nb, 1.0f);
    const float r = y + 1.0f + h - hb + ob, R = nb - 2.0f * juce::jmin (ob, nb), K = juce::jmin (0.7f * R, R);
    const float f = juce::jmax (0.04f * e, 1.0f), c = e - 2.0f * juce::jmin (f, e);
    for (int k = 0; k < numModKnobs; ++k)
    {
        const float cx = X + (float) k * e;
        captions[(size_t) k].setBounds (RectF (cx + f + 1.0f, r + 1.0f, juce::jmax (c - 2.0f, 0.0f), juce::jmax (R - 2.0f - K, 0.0f)).toNearestInt());
        modKnobs[(size_t) k]->setBounds (RectF (cx + f + 0.03f * c, r + R - K, juce::jmax (c - 0.06f * c, 0.0f), K).toNearestInt());
    }

    const float ht = juce::jmax (h - 2.0f - hb, 0.0f), t0 = juce::jmax (0.05f * ht, 1.0f);
    const float y0 = y + 1.0f + t0, C = ht - 2.0f * juce::jmin (t0, ht);
    const float half = juce::jmin (0.5f * C, C), inset = 0.15f * half;
    const float E = juce::jmax (0.01f * D, 1.0f), W2 = D - 2.0f * juce::jmin (E, D);
    // The tone column takes the right 26.5 % of the upper area, with High Pass over Low Pass; the
    // remaining width d is shared by the selector and the display.
    const float rc = juce::jmin (0.265f * W2, W2), d = W2 - rc;
    const float toneX = X + E + 1.0f + d, toneW = juce::jmax (rc - 2.0f, 0.0f), toneH = juce::jmax (half - 2.0f * inset, 0.0f);
    toneKnobs[highPass].setBounds (RectF (toneX, y0 + inset, toneW, toneH).toNearestInt());
    toneKnobs[lowPass].setBounds (RectF (toneX, y0 + half + inset, toneW, toneH).toNearestInt());

    const float g = juce::jmax (0.06f * C, 1.0f), I = juce::jmin (0.2f * d, d);
    // The selector takes the left 20 % of d, and the display fills the rest with 5 % gaps on each
    // side.
    typeButton.setBounds (RectF (X + E, y0 + g, I, juce::jmax (C - 2.0f * g, 0.0f)).toNearestInt());
    const float j = 0.05f * (d - I), K2 = juce::jmax (0.9f * C, 0.0f);
    display.setBounds (RectF (X + E + I + j, y0 + 0.05f * C, d - I - 2.0f * j, K2 - juce::jmin (juce::jmax (0.04f * K2, 1.0f), K2)).toNearestInt());
}
