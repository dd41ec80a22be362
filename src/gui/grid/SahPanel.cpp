/*
 * Builds the sample-and-hold editor of one grid track: two units side by side with a separator
 * between them. Each unit's left column holds the title, power switch and badge above its display.
 * The right column holds the sync toggle, clock type and the Bi and Lin toggles, above the rate,
 * smooth and level knobs. setValueTree binds the controls to the track's mod tree under section
 * letters F and G with suffixes a to i. It then reapplies the power and sync logic.
 */
#include "gui/grid/SahPanel.h"

using namespace GridModKit;

SahUnitPanel::SahUnitPanel (juce::AudioProcessorValueTreeState&, MasterData& data, int t, int u)
    : ModUnitPanelBase (t, u, { 'F', 'G' }, "S&H" + juce::String (juce::jlimit (0, 1, u) + 1), &Tromblet2_ColorTheme::modSahColor),
      display (*this, data, track, unit),
      badge ("sah" + juce::String (unit + 1), "", colorTheme->modSahColor)
{
    addAndMakeVisible (display);
    addAndMakeVisible (badge);
    setupTitleAndPower();
    // A copy, so sahOptionDesign itself is left unchanged when the text is set.
    auto design = sahOptionDesign;
    design.text = "Bi";
    setupToggle (biButton, design, lfoButtonLaf, *this);
    design.text = "Lin";
    setupToggle (linButton, design, lfoButtonLaf, *this);
    setupRateKnobs();
    setupModKnob (smoothKnob, "Smooth", flatKnobLaf, *this);
    setupModKnob (levelKnob, "Level", flatKnobLaf, *this);
    smoothKnob.textFromValueFunction = [] (double v) { return plainIntText (v, 100.0); };
    levelKnob.textFromValueFunction = [] (double v) { return plainIntText (v, 100.0); };
    setupSync (sahSyncDesign);
    // Applies power and sync visibility once after construction, even if setValueTree is never
    // called.
    scheduleRefresh (refreshDelayMs);
}

SahUnitPanel::~SahUnitPanel()
{
    for (auto* c : std::initializer_list<juce::Component*> { &biButton, &linButton, &smoothKnob, &levelKnob })
        c->setLookAndFeel (nullptr);
}

std::vector<juce::Component*> SahUnitPanel::powerControls()
{
    // The display is disabled along with the controls while the unit is off.
    return { &biButton, &linButton, &freeRateKnob, &syncRateKnob, &smoothKnob, &levelKnob, &syncButton, &clockTypeButton, &display };
}

void SahUnitPanel::setValueTree (juce::ValueTree newRoot)
{
    root = newRoot;
    // With no tree nothing is bound, but power and sync logic still run on the current toggle
    // states.
    if (auto tree = modTree(); tree.isValid())
    {
        bindButton (tree, 'a', powerButton);
        bindButton (tree, 'b', syncButton);
        // The clock type keeps its own binding, under suffix c.
        clockTypeButton.prepareParams (tree, propertyId ('c').toString());
        bindButton (tree, 'd', biButton);
        bindButton (tree, 'e', linButton);
        // Suffix f holds the free rate and g the synced rate index.
        bindRates (tree, 'f', 'g');
        bindKnob (tree, 'h', 0.0f, { 0.0, 1.0 }, smoothKnob);
        bindKnob (tree, 'i', 1.0f, { 0.0, 1.0 }, levelKnob);
    }
    pwrClicked();
    syncBtnClicked();
}

void SahUnitPanel::resized()
{
    const auto a = innerArea (*this);
    const float H = a.getHeight(), W = a.getWidth(), x0 = a.getX();
    // Top margin of 6 % of the height, at least 1 px and at most the full height.
    const float t = juce::jmin (juce::jmax (0.06f * H, 1.0f), H);
    const float H1 = H - t, Y1 = a.getY() + t;
    const float W1 = W - juce::jmin (0.04f * H1, W);
    // The display column takes 38 % of the usable width.
    const float D = juce::jmin (0.38f * W1, W1);

    const float h0 = juce::jmin (0.13f * H1, H1);
    {
        const float I = juce::jmax (0.96f * D, 0.0f), ix = x0 + 0.02f * D;
        const float p = juce::jmin (1.1f * h0, I);
        powerButton.setBounds (toPixels ({ ix, Y1, p, h0 }));
        const float g = juce::jmin (0.6f * p, I - p);
        // The title and badge share 45 % of what remains after the power switch and gap, with the
        // badge at the right end.
        const float R = I - p - g, spanX = ix + p + g, span = 0.45f * R;
        const float bw = juce::jmin (2.3f * h0, span);
        badge.setBounds (toPixels ({ spanX + span - bw, Y1, bw, h0 }));
        title.setBounds (toPixels ({ spanX, Y1, span - bw, h0 }));
    }
    {
        const float q = juce::jmin (0.25f * h0, H1 - h0);
        const float e = H1 - h0 - q;
        // The gap above the display is 7 % of the space below the header, at least 1 px.
        const float r = juce::jmin (juce::jmax (0.07f * e, 1.0f), e);
        display.setBounds (toPixels ({ x0, Y1 + h0 + q + r, D, e - r }));
    }

    // The right column begins a gap u after the display column and takes the rest of the usable
    // width.
    const float u = juce::jmin (juce::jmax (0.08f * H1, 1.0f), W1 - D);
    const float rx = x0 + D + u, l = W1 - D - u;
    const float A = juce::jmin (0.155f * H1, H1);
    {
        const float v = juce::jmin (0.1f * l, l);
        float x = rx + v, rest = l - v;
        const float B = juce::jmin (1.6f * A, rest);
        syncButton.setBounds (toPixels ({ x, Y1, B, A }));
        x += B; rest -= B;
        const float gap = juce::jmin (0.3f * B, rest);
        x += gap; rest -= gap;
        const float selW = juce::jmin (3.3f * A, rest);
        clockTypeButton.setBounds (toPixels ({ x, Y1, selW, A }));
        x += selW; rest -= selW;
        const float skip = juce::jmin (0.2f * rest, rest);
        const float k = rest - skip, gx = x + skip;
        const float G = 0.19f * k, gapG = 0.05f * k;
        // The group is centred as if it held four buttons of width G; Bi and Lin fill the first
        // two places.
        const float groupX = gx + 0.5f * (k - (4.0f * G + 3.0f * gapG));
        biButton.setBounds (toPixels ({ groupX, Y1, G, A }));
        linButton.setBounds (toPixels ({ groupX + G + gapG, Y1, G, A }));
    }
    {
        const float g = juce::jmin (0.16f * A, H1 - A);
        const float b = H1 - A - g;
        const float skip = juce::jmin (0.1f * b, b);
        const float pad = 0.05f * (b - skip);
        const float ky = Y1 + A + g + skip + pad, kh = juce::jmax (b - skip - 2.0f * pad, 0.0f);
        // Three quarter-width slots starting an eighth in, centred in the column. Example: l = 400
        // puts the knobs at rx + 60, rx + 160 and rx + 260, each 80 wide.
        const float slot = 0.25f * l, first = rx + 0.125f * l;
        AniSlider* slots[] = { &freeRateKnob, &smoothKnob, &levelKnob };
        for (int c = 0; c < 3; ++c)
        {
            const auto r = toPixels ({ first + (float) c * slot + 0.025f * l, ky, juce::jmax (slot - 0.05f * l, 0.0f), kh });
            slots[c]->setBounds (r);
            // The synced rate knob takes the free rate's slot, since only one of the two is
            // visible.
            if (c == 0)
                syncRateKnob.setBounds (r);
        }
    }
}

//==============================================================================
SahPanel::SahPanel (juce::AudioProcessorValueTreeState& state, MasterData& data, int track)
    : unit1 (state, data, track, 0), unit2 (state, data, track, 1)
{
    addAndMakeVisible (unit1);
    addAndMakeVisible (unit2);
    addAndMakeVisible (separator);
    // The separator lets clicks through to the units below.
    separator.setInterceptsMouseClicks (false, false);
}

void SahPanel::setValueTree (juce::ValueTree root)
{
    // Each unit finds its own section's tree within the same root.
    unit1.setValueTree (root);
    unit2.setValueTree (root);
}

void SahPanel::resized()
{
    layoutTwoUnits (*this, unit1, unit2, separator);
}
