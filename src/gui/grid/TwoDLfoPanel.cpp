/*
 * Sets up a grid track's 2D LFO page in three layers: a selector for six figures, a unit panel
 * holding one 2D LFO's controls, and a page holding two such units. Each unit panel builds and
 * styles its controls in the constructor. setValueTree then binds them to the track's modulation
 * tree through one-letter property keys and replays the power and sync handlers. Changes to shape
 * and size only ask the figure display to redraw. The page passes one root to both units and
 * places them with the shared two-unit layout.
 */
#include "gui/grid/TwoDLfoPanel.h"

using namespace GridModKit;

namespace
{
using E = juce::Button::ConnectedEdgeFlags;
// The connected-edge flags join the six figure buttons into two columns of three. The first three
// connect on the right and the last three on the left, and neighbours within a column connect top
// to bottom.
const ModShapeSelector::Design figureDesign {
    { "2d1", "2d2", "2d3", "2d4", "2d5", "2d6" },
    { E::ConnectedOnRight | E::ConnectedOnBottom, E::ConnectedOnRight | E::ConnectedOnTop | E::ConnectedOnBottom,
      E::ConnectedOnRight | E::ConnectedOnTop, E::ConnectedOnLeft | E::ConnectedOnBottom,
      E::ConnectedOnLeft | E::ConnectedOnTop | E::ConnectedOnBottom, E::ConnectedOnLeft | E::ConnectedOnTop },
    0.31f, 0.09f
};
} // namespace

TwoDLFO_WaveformButton::TwoDLFO_WaveformButton() : ModShapeSelector (figureDesign)
{
    // The figure look-and-feel is installed on the selector's buttons here. The destructor sets it
    // back to null, so the buttons stop referring to it before the member holding it goes.
    setButtonLookAndFeel (figureLaf);
}

TwoDLFO_WaveformButton::~TwoDLFO_WaveformButton()
{
    setButtonLookAndFeel (nullptr);
}

//==============================================================================
TwoDLfoUnitPanel::TwoDLfoUnitPanel (juce::AudioProcessorValueTreeState&, MasterData& data, int t, int u)
    : ModUnitPanelBase (t, u, { 'D', 'E' }, "2D LFO " + juce::String (juce::jlimit (0, 1, u) + 1), &Tromblet2_ColorTheme::modTwoDLfoColor),
      display (*this, data, track, unit),
      badgeX ("2dlfox" + juce::String (unit + 1), "X", colorTheme->modTwoDLfoColor),
      badgeY ("2dlfoy" + juce::String (unit + 1), "Y", colorTheme->modTwoDLfoColor)
{
    addAndMakeVisible (display);
    addAndMakeVisible (figureButton);
    addAndMakeVisible (badgeX);
    addAndMakeVisible (badgeY);
    setupTitleAndPower();
    setupRateKnobs();
    setupModKnob (shapeKnob, "Shape", flatKnobLaf, *this);
    setupModKnob (sizeKnob, "Size", flatKnobLaf, *this);
    // Both knobs are bound over the range 0..1 in setValueTree. Their text is formatted through
    // plainIntText with factors of 360 and 100.
    shapeKnob.textFromValueFunction = [] (double v) { return plainIntText (v, 360.0); };
    sizeKnob.textFromValueFunction = [] (double v) { return plainIntText (v, 100.0); };
    // A change only restarts the display's short redraw timer and does not rebuild the figure at
    // once. Quick successive changes therefore end in one rebuild.
    for (auto* k : { &shapeKnob, &sizeKnob })
        k->onValueChange = [this] { dispParamsChanged(); };
    setupSync (syncDesign);
    scheduleRefresh (refreshDelayMs);
}

TwoDLfoUnitPanel::~TwoDLfoUnitPanel()
{
    // setupModKnob gave both knobs flatKnobLaf. Clearing it here stops them referring to it.
    shapeKnob.setLookAndFeel (nullptr);
    sizeKnob.setLookAndFeel (nullptr);
}

std::vector<juce::Component*> TwoDLfoUnitPanel::powerControls()
{
    // These are the controls that the power state acts on. The X and Y badges are left out; they
    // are returned through badgeItems instead.
    return { &freeRateKnob, &syncRateKnob, &shapeKnob, &sizeKnob, &figureButton, &syncButton, &clockTypeButton, &display };
}

void TwoDLfoUnitPanel::setValueTree (juce::ValueTree newRoot)
{
    // The root is stored before modTree is asked for this unit's subtree.
    root = newRoot;
    // Without a valid subtree nothing is bound, but the power and sync handlers below still run.
    if (auto tree = modTree(); tree.isValid())
    {
        bindButton (tree, 'a', powerButton);
        bindButton (tree, 'c', syncButton);
        figureButton.prepareParams (tree, propertyId ('b').toString());
        clockTypeButton.prepareParams (tree, propertyId ('d').toString());
        bindRates (tree, 'e', 'f');
        bindKnob (tree, 'g', 0.0f, { 0.0, 1.0 }, shapeKnob);
        bindKnob (tree, 'h', 1.0f, { 0.0, 1.0 }, sizeKnob);
    }
    // The click handlers are replayed so that whatever depends on the power and sync buttons
    // follows the values just bound.
    pwrClicked();
    syncBtnClicked();
}

void TwoDLfoUnitPanel::resized()
{
    // The left 40% of the width holds a header (power, title, X and Y badges) above the display
    // and figure selector. The right part holds the sync and clock-type buttons above three knob
    // columns.
    const auto a = innerArea (*this);
    const float H = a.getHeight(), x0 = a.getX();
    // The top margin is 6% of the height, at least 1 pixel and never more than the whole height.
    const float topMargin = juce::jmin (juce::jmax (0.06f * H, 1.0f), H);
    const float H1 = H - topMargin, y1 = a.getY() + topMargin;
    // The header height T is 13% of what remains, followed by a gap of a quarter T; E is the body
    // height left below. For example, H1 = 100 gives T = 13, a gap of 3.25 and E = 83.75.
    const float T = 0.13f * H1, gapT = 0.25f * T, E = juce::jmax (H1 - T - gapT, 0.0f);
    const float W1 = a.getWidth() - juce::jmin (0.04f * H1, a.getWidth());
    const float L = 0.4f * W1;
    // The gap between the left and right parts is 8% of H1 and at least 1, but never more than the
    // width the right side has.
    const float gapR = juce::jmin (juce::jmax (0.08f * H1, 1.0f), juce::jmax (W1 - L, 0.0f));
    const float rx = x0 + L + gapR, R = juce::jmax (W1 - L - gapR, 0.0f);

    {
        const float inset = 0.02f * L, avail = juce::jmax (L - 2.0f * inset, 0.0f);
        const float p = juce::jmin (1.1f * T, avail);
        powerButton.setBounds (toPixels ({ x0 + inset, y1, p, T }));
        const float gap = juce::jmin (0.6f * p, avail - p);
        const float r = juce::jmax (avail - p - gap, 0.0f);
        // Both badges and the title share 70% of the space right of the power button. With avail =
        // 100 and T = 10: p = 11, gap = 6.6, span = 57.68, the Y badge is 18 wide and ends at the
        // span's end, the X badge is 18 wide 2 units to its left, and the title gets the 19.68
        // left over.
        const float spanX = x0 + inset + p + gap, span = 0.7f * r;
        const float bw = juce::jmin (1.8f * T, span);
        const float yX = spanX + span - bw;
        badgeY.setBounds (toPixels ({ yX, y1, bw, T }));
        const float gapB = juce::jmin (0.2f * T, yX - spanX);
        const float bwX = juce::jmin (1.8f * T, juce::jmax (yX - gapB - spanX, 0.0f));
        const float xX = yX - gapB - bwX;
        badgeX.setBounds (toPixels ({ xX, y1, bwX, T }));
        title.setBounds (toPixels ({ spanX, y1, juce::jmax (xX - spanX, 0.0f), T }));
    }
    {
        const float bodyY = y1 + T + gapT;
        // The figure selector takes 27.5% of the left width at its right end. The display fills
        // the rest of the left part, less a gap of 0.21 S.
        const float S = 0.275f * L;
        const float dTop = juce::jmin (juce::jmax (0.07f * E, 1.0f), E);
        display.setBounds (toPixels ({ x0, bodyY + dTop, juce::jmax (L - S - 0.21f * S, 0.0f), E - dTop }));
        const float inset = 0.07f * E;
        figureButton.setBounds (toPixels ({ x0 + L - S, bodyY + inset, S, juce::jmax (E - 2.0f * inset, 0.0f) }));
    }
    {
        const float C = 0.155f * H1;
        const float syncX = rx + 0.1f * R, syncW = 1.6f * C;
        syncButton.setBounds (toPixels ({ syncX, y1, syncW, C }));
        clockTypeButton.setBounds (toPixels ({ syncX + syncW + 0.3f * syncW, y1, 3.3f * C, C }));

        const float g1 = 0.16f * C;
        const float b = juce::jmax (H1 - C - g1, 0.0f);
        const float p = 0.05f * 0.9f * b;
        const float ky = y1 + C + g1 + 0.1f * b + p, kh = juce::jmax (0.9f * b - 2.0f * p, 0.0f);
        // The three knob columns are each a quarter of R, centred as a group. For example, R = 200
        // gives M = 50 and knobs 40 wide at rx + 30, rx + 80 and rx + 130.
        const float M = 0.25f * R, first = rx + 0.5f * (R - 3.0f * M);
        AniSlider* columns[] = { &freeRateKnob, &shapeKnob, &sizeKnob };
        for (int c = 0; c < 3; ++c)
        {
            const auto r = toPixels ({ first + (float) c * M + 0.1f * M, ky, 0.8f * M, kh });
            columns[c]->setBounds (r);
            // The synced rate knob gets the same bounds as the free-rate knob, so the two share
            // one slot.
            if (c == 0)
                syncRateKnob.setBounds (r);
        }
    }
}

//==============================================================================
TwoDLfoPanel::TwoDLfoPanel (juce::AudioProcessorValueTreeState& state, MasterData& data, int track)
    : unit1 (state, data, track, 0), unit2 (state, data, track, 1)
{
    addAndMakeVisible (unit1);
    addAndMakeVisible (unit2);
    addAndMakeVisible (separator);
    // The separator ignores the mouse, so clicks over it reach the unit panels beneath.
    separator.setInterceptsMouseClicks (false, false);
}

void TwoDLfoPanel::setValueTree (juce::ValueTree root)
{
    // Both units receive the same root; each was built with its own unit index.
    unit1.setValueTree (root);
    unit2.setValueTree (root);
}

void TwoDLfoPanel::resized()
{
    layoutTwoUnits (*this, unit1, unit2, separator);
}
