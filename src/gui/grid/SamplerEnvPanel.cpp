/*
 * Builds a track's knob section from knobDefs: each knob is attached to the parameter named by
 * samplerkit::head and its suffix, and has a caption set above it. setValueTree rebinds each knob
 * to the track's parameter tree, and stepPrmStateChanged disables the pan knob and its caption
 * while the Pan step lane is on.
 */
#include "gui/grid/SamplerEnvPanel.h"

SamplerEnvPanel::SamplerEnvPanel (int track, juce::AudioProcessorValueTreeState& state, MasterData& d)
    : trackIndex (samplerkit::clampTrack (track)), data (d)
{
    for (size_t k = 0; k < knobDefs.size(); ++k)
        samplerkit::setupCaption (captions[k], knobDefs[k].caption, *baseLaf, *this);

    for (size_t k = 0; k < knobDefs.size(); ++k)
    {
        const auto& def = knobDefs[k];
        knobs[k] = std::make_unique<VxModulatableKnob> (2);
        auto& knob = *knobs[k];
        samplerkit::setupKnob (knob, def.caption, *colorTheme, *this);
        // emptyTree is only a placeholder binding until setValueTree supplies the track's
        // parameter tree.
        knob.setAttachments (state, emptyTree, samplerkit::head (trackIndex, def.suffix), trackIndex);
        samplerkit::applyValueText (knob.mainKnob, def.text);
        if (def.bipolar)
            knob.mainKnob.getProperties().set (VxProps::biflag, 1);
    }
}

SamplerEnvPanel::~SamplerEnvPanel()
{
    // The knobs are destroyed in reverse order of creation, before the captions lose their
    // look-and-feel.
    for (auto it = knobs.rbegin(); it != knobs.rend(); ++it)
        it->reset();
    for (auto& c : captions)
        c.setLookAndFeel (nullptr);
}

void SamplerEnvPanel::setValueTree (juce::ValueTree root)
{
    const auto prm = samplerkit::paramTree (root, trackIndex);
    for (size_t k = 0; k < knobDefs.size(); ++k)
        knobs[k]->setValueTree (prm, samplerkit::head (trackIndex, knobDefs[k].suffix), trackIndex);
}

void SamplerEnvPanel::stepPrmStateChanged()
{
    const bool locked = samplerkit::stepLaneOn (data, trackIndex, gridlanes::pan);
    captions[panKnob].setEnabled (! locked);
    knobs[panKnob]->setEnabled (! locked);
}

void SamplerEnvPanel::resized()
{
    const auto b = getLocalBounds().toFloat();
    const float x = b.getX(), y = b.getY(), w = b.getWidth(), h = b.getHeight();
    const float c = juce::jmax (0.03f * h, 1.0f);
    const float D = juce::jmax (w - 2.0f * c, 0.0f);
    const float e = 0.25f * D;
    // The width is split into four equal columns and the height into two rows. With w 200 and h
    // 100, each column is 48.5 wide and each row cell about 44 high, of which the knob takes the
    // lower 31 and the caption the rest.
    const float A = x + c + (D - 4.0f * e) / 2.0f;
    const float H = juce::jmax (h, 0.0f);
    const float half = juce::jmin (0.5f * H, H);
    const float r = juce::jmax (half - 2.0f, 0.0f);
    const float o = juce::jmax (1.0f, 0.04f * r);
    const float s = juce::jmax (r - 2.0f * o, 0.0f);
    const float f = juce::jmax (0.05f * e, 1.0f);
    const float g = juce::jmax (e - 2.0f * f, 0.0f);
    const float i = 0.05f * g;
    const float k = juce::jmin (0.7f * s, s);
    // The second row starts one pixel plus the offset below the middle of the height.
    const float rowTop[2] = { y + o, y + (H - half) + 1.0f + o };

    for (size_t n = 0; n < knobDefs.size(); ++n)
    {
        const float X = A + (float) knobDefs[n].column * e, T = rowTop[knobDefs[n].row];
        samplerkit::place (*knobs[n], X + f + i, T + s - k, juce::jmax (g - 2.0f * i, 0.0f), juce::jmax (k, 0.0f));
        samplerkit::place (captions[n], X + f + 1.0f, T + 1.0f, juce::jmax (g - 2.0f, 0.0f), juce::jmax (s - 2.0f - k, 0.0f));
    }
}
