/*
 * Builds the LFO page of a grid track: two LfoUnitPanel units side by side, each with a waveform
 * selector, a wave display, four option toggles, rate knobs and phase, offset, smooth and level
 * knobs. A unit's constructor creates and styles its controls and routes the edits that change the
 * drawn shape to dispParamsChanged, which asks the display for a delayed redraw. setValueTree
 * binds each control to a property of the unit's modulation tree, keyed by a letter from 'a' to
 * 'n', then reapplies the power and sync handlers. The display reads the control values back
 * through getPramStatesForDrawPath. resized places everything as fractions of the inner area.
 */
#include "gui/grid/LfoPanel.h"

#include "gui/laf/VxComponentProps.h"

using namespace GridModKit;

namespace
{
using E = juce::Button::ConnectedEdgeFlags;
// The edge flags make the eight buttons one block of two columns of four: indices 0 to 3 join on
// their right, 4 to 7 on their left, and in each column the first joins only below and the last
// only above.
const ModShapeSelector::Design lfoWaveDesign {
    { "Sin", "Tri", "ExpLog", "Up", "UpC1", "UpDown", "RectUp", "Rnd" },
    { E::ConnectedOnRight | E::ConnectedOnBottom, E::ConnectedOnRight | E::ConnectedOnTop | E::ConnectedOnBottom,
      E::ConnectedOnRight | E::ConnectedOnTop | E::ConnectedOnBottom, E::ConnectedOnRight | E::ConnectedOnTop,
      E::ConnectedOnLeft | E::ConnectedOnBottom, E::ConnectedOnLeft | E::ConnectedOnTop | E::ConnectedOnBottom,
      E::ConnectedOnLeft | E::ConnectedOnTop | E::ConnectedOnBottom, E::ConnectedOnLeft | E::ConnectedOnTop },
    0.245f, 0.1f
};

// One label per option button, read by index in the constructor, so it must have as many entries
// as optionButtons; the same order gives the bind keys 'e' to 'h' and the first four fields of
// LfoDrawState.
constexpr const char* optionTexts[] = { "Bi", "Phi", "Exp", "Sat" };
} // namespace

LFO_WaveformButton::LFO_WaveformButton() : ModShapeSelector (lfoWaveDesign)
{
    setButtonLookAndFeel (waveLaf);
}

LFO_WaveformButton::~LFO_WaveformButton()
{
    // The look-and-feel is cleared in the destructor body, which runs before the waveLaf member is
    // destroyed, so the button never points at a deleted one.
    setButtonLookAndFeel (nullptr);
}

//==============================================================================
LfoUnitPanel::LfoUnitPanel (juce::AudioProcessorValueTreeState&, MasterData& data, int t, int u)
    : ModUnitPanelBase (t, u, { 'B', 'C' }, "LFO" + juce::String (juce::jlimit (0, 1, u) + 1), &Tromblet2_ColorTheme::modLfoColor),
      display (*this, data, track, unit),
      badge ("lfo" + juce::String (unit + 1), "", colorTheme->modLfoColor)
{
    addAndMakeVisible (display);
    addAndMakeVisible (waveformButton);
    addAndMakeVisible (badge);
    setupTitleAndPower();

    // Each toggle starts from a copy of optionDesign and changes only its text; a click asks for a
    // redraw because every option changes the drawn curve.
    for (size_t k = 0; k < optionButtons.size(); ++k)
    {
        auto design = optionDesign;
        design.text = optionTexts[k];
        setupToggle (optionButtons[k], design, lfoButtonLaf, *this);
        optionButtons[k].onClick = [this] { dispParamsChanged(); };
    }

    setupRateKnobs();
    setupModKnob (phaseKnob, "Phase", flatKnobLaf, *this);
    setupModKnob (offsetKnob, "Offset", flatKnobLaf, *this);
    setupModKnob (smoothKnob, "Smooth", flatKnobLaf, *this);
    setupModKnob (levelKnob, "Level", flatKnobLaf, *this);
    // The offset's 0..1 value is shown around a midpoint: the text below turns 0.5 into 0, 0 into
    // -100 and 1 into 100.
    offsetKnob.getProperties().set (VxProps::center, 1);
    phaseKnob.textFromValueFunction = [] (double v) { return plainIntText (v, 360.0); };
    offsetKnob.textFromValueFunction = [] (double v) { return plainIntText (v, 200.0, -100.0); };
    smoothKnob.textFromValueFunction = [] (double v) { return plainIntText (v, 100.0); };
    levelKnob.textFromValueFunction = [] (double v) { return plainIntText (v, 100.0); };
    // Smooth is left out because LfoDrawState carries no smooth value, so it never changes the
    // drawn curve.
    for (auto* k : { &phaseKnob, &offsetKnob, &levelKnob })
        k->onValueChange = [this] { dispParamsChanged(); };

    setupSync (syncDesign);
    scheduleRefresh (refreshDelayMs);
}

LfoUnitPanel::~LfoUnitPanel()
{
    // Every option button and knob is detached from its look-and-feel while both still exist.
    for (auto& b : optionButtons)
        b.setLookAndFeel (nullptr);
    for (auto* k : { &phaseKnob, &offsetKnob, &smoothKnob, &levelKnob })
        k->setLookAndFeel (nullptr);
}

// The components that power covers; the power button, title and badge are not in the list.
std::vector<juce::Component*> LfoUnitPanel::powerControls()
{
    return { &optionButtons[0], &optionButtons[1], &optionButtons[2], &optionButtons[3],
             &freeRateKnob, &syncRateKnob, &phaseKnob, &offsetKnob, &smoothKnob, &levelKnob,
             &waveformButton, &syncButton, &clockTypeButton, &display };
}

void LfoUnitPanel::setValueTree (juce::ValueTree newRoot)
{
    root = newRoot;
    // With an invalid tree the controls keep their old bindings, but the power and sync handlers
    // below still run.
    if (auto tree = modTree(); tree.isValid())
    {
        bindButton (tree, 'a', powerButton);
        waveformButton.prepareParams (tree, propertyId ('b').toString());
        bindButton (tree, 'c', syncButton);
        clockTypeButton.prepareParams (tree, propertyId ('d').toString());
        // k = 0 binds 'e' (Bi) and k = 3 binds 'h' (Sat).
        for (size_t k = 0; k < optionButtons.size(); ++k)
            bindButton (tree, (char) ('e' + k), optionButtons[k]);
        bindRates (tree, 'i', 'j');
        // Defaults: phase 0, offset 0.5 (no shift), smooth 0, level 1 (full height).
        bindKnob (tree, 'k', 0.0f, { 0.0, 1.0 }, phaseKnob);
        bindKnob (tree, 'l', 0.5f, { 0.0, 1.0 }, offsetKnob);
        bindKnob (tree, 'm', 0.0f, { 0.0, 1.0 }, smoothKnob);
        bindKnob (tree, 'n', 1.0f, { 0.0, 1.0 }, levelKnob);
    }
    // Rerun after binding, so the state that follows power and sync matches the newly bound
    // values.
    pwrClicked();
    syncBtnClicked();
}

LfoDrawState LfoUnitPanel::getPramStatesForDrawPath() const
{
    // Field order must match LfoDrawState: Bi, Phi, Exp and Sat toggles, then phase, offset, level
    // and the waveform index.
    return { optionButtons[0].getToggleState(), optionButtons[1].getToggleState(),
             optionButtons[2].getToggleState(), optionButtons[3].getToggleState(),
             (float) phaseKnob.getValue(), (float) offsetKnob.getValue(), (float) levelKnob.getValue(),
             waveformButton.getCurWaveformIndex() };
}

void LfoUnitPanel::resized()
{
    const auto a = innerArea (*this);
    const float H = a.getHeight();
    // At least 1 px and at most the whole height; with H = 100 the margin is 6 and H1 is 94.
    const float topMargin = juce::jmin (juce::jmax (0.06f * H, 1.0f), H);
    const float H1 = H - topMargin, y1 = a.getY() + topMargin;
    // 4% of H1 is kept free on the right, never more than the whole width; with width 300 and H1
    // 94, W1 is 296.24.
    const float W1 = a.getWidth() - juce::jmin (0.04f * H1, a.getWidth());

    // Left column: title row, then the display and the waveform selector.
    const float L = 0.39f * W1, x0 = a.getX();
    // With H1 = 94 the title row T is 12.22, the gap below it 3.06 and the body E 78.72.
    const float T = 0.13f * H1, gapT = 0.25f * T, E = H1 - T - gapT;
    {
        const float inset = 0.02f * L, avail = juce::jmax (L - 2.0f * inset, 0.0f);
        // The power button is capped at the usable width and the gap at what remains, so r never
        // goes negative; the badge is right-aligned in 43% of r and the title takes the rest of
        // that span.
        const float p = juce::jmin (1.1f * T, avail);
        powerButton.setBounds (toPixels ({ x0 + inset, y1, p, T }));
        const float gap = juce::jmin (0.6f * p, avail - p);
        const float r = avail - p - gap;
        const float span = 0.43f * r, spanX = x0 + inset + p + gap;
        const float bw = juce::jmin (2.3f * T, span);
        badge.setBounds (toPixels ({ spanX + span - bw, y1, bw, T }));
        title.setBounds (toPixels ({ spanX, y1, span - bw, T }));
    }
    {
        const float bodyY = y1 + T + gapT;
        // The selector column takes 26% of the left column at its right edge; the display gets L
        // minus 1.19 S, leaving 0.19 S between them.
        const float S = 0.26f * L;
        const float dispW = juce::jmax (L - S - 0.19f * S, 0.0f);
        const float dTop = juce::jmin (juce::jmax (0.07f * E, 1.0f), E);
        display.setBounds (toPixels ({ x0, bodyY + dTop, dispW, E - dTop }));
        const float inset = 0.07f * E;
        waveformButton.setBounds (toPixels ({ x0 + L - S, bodyY + inset, S, juce::jmax (E - 2.0f * inset, 0.0f) }));
    }

    // Right area: control row, then the knob row.
    const float gapR = juce::jmin (juce::jmax (0.08f * H1, 1.0f), juce::jmax (W1 - L, 0.0f));
    const float rx = x0 + L + gapR, R = juce::jmax (W1 - L - gapR, 0.0f);
    // The control row is 15.5% of H1; the sync button follows a 0.35 C indent and is followed by a
    // gap of 30% of its width.
    const float C = 0.155f * H1;
    {
        float x = rx + 0.35f * C;
        const float syncW = 1.6f * C;
        syncButton.setBounds (toPixels ({ x, y1, syncW, C }));
        x += syncW + 0.3f * syncW;
        clockTypeButton.setBounds (toPixels ({ x, y1, 3.3f * C, C }));
        x += 3.3f * C;
        // Q is the space after the clock-type button; the four toggles take 0.91 of 80% of Q (4 ×
        // 0.19 + 3 × 0.05) and are centred in it.
        const float Q = juce::jmax (rx + R - x, 0.0f);
        const float span = 0.8f * Q, spanX = x + 0.2f * Q;
        const float bw = 0.19f * span, gap = 0.05f * span;
        const float groupX = spanX + 0.5f * (span - (4.0f * bw + 3.0f * gap));
        for (size_t k = 0; k < optionButtons.size(); ++k)
            optionButtons[k].setBounds (toPixels ({ groupX + (float) k * (bw + gap), y1, bw, C }));
    }
    {
        const float g = 0.16f * C;
        const float K = juce::jmax (H1 - C - g, 0.0f);
        // The knobs start 0.145 K below the control row and are 0.81 K tall, leaving 0.045 K free
        // at the bottom.
        const float pad = 0.05f * 0.9f * K;
        const float ky = y1 + C + g + 0.1f * K + pad;
        const float kh = juce::jmax (0.9f * K - 2.0f * 0.045f * K, 0.0f);
        // Five equal cells of 20% of R, each knob 80% wide and centred.
        const float cell = 0.2f * R;
        AniSlider* cells[] = { &freeRateKnob, &phaseKnob, &offsetKnob, &smoothKnob, &levelKnob };
        for (int c = 0; c < 5; ++c)
        {
            const auto r = toPixels ({ rx + (float) c * cell + 0.1f * cell, ky, 0.8f * cell, kh });
            cells[c]->setBounds (r);
            // The free and synced rate knobs get the same bounds in the first cell; this method
            // does not choose which one shows.
            if (c == 0)
                syncRateKnob.setBounds (r);
        }
    }
}

//==============================================================================
LfoPanel::LfoPanel (juce::AudioProcessorValueTreeState& state, MasterData& data, int track)
    : unit1 (state, data, track, 0), unit2 (state, data, track, 1)
{
    addAndMakeVisible (unit1);
    addAndMakeVisible (unit2);
    addAndMakeVisible (separator);
    // The separator sits over the units but takes no clicks, so the controls beneath it stay
    // usable.
    separator.setInterceptsMouseClicks (false, false);
}

void LfoPanel::setValueTree (juce::ValueTree root)
{
    // Both units get the same root; they were built with units 0 and 1.
    unit1.setValueTree (root);
    unit2.setValueTree (root);
}

void LfoPanel::resized()
{
    layoutTwoUnits (*this, unit1, unit2, separator);
}
