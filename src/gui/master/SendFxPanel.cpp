/*
 * Builds the delay and reverb send-effect editors. SendFxSection holds what both share: a title, a
 * power button and knobs made from a spec table, each bound to the host parameter named by the
 * section's head plus the spec's suffix when such a parameter exists. DelayPanel adds sync,
 * ping-pong and reverse toggles and a clock-type selector, and shows either a free or a synced
 * time knob in one cell as sync changes. ReverbPanel only lays out its knobs. Both use
 * layoutKnobRows for two knob rows, and SendFxEditor sets a section beside its send-level column.
 */
#include "gui/master/SendFxPanel.h"

#include "gui/master/MasterFxSetup.h"
#include "gui/master/SendFxLayout.h"

using namespace vxfxsetup;

namespace
{
constexpr juce::uint32 titleText = 0xffc0c0c0, titleBg = 0xff606060;
constexpr juce::uint32 powerOn = 0xffe5e5e5, powerOff = 0xffd0d0d0, powerOnText = 0xffe5e5e5, powerOffText = 0xff404040,
                       powerHover = 0xff606060;
constexpr juce::uint32 knobText = 0xffd0d0d0, knobThumb = 0xff909090, knobOutline = 0xff707070;
constexpr float titleSize = 0.8f, knobFontSize = 0.8f, powerFontSize = 0.7f, powerCorner = 4.0f, powerScale = 0.99f;
constexpr float powerHoverAmount = 0.09f, toggleFontSize = 0.99f, toggleCorner = 2.0f;
constexpr float toggleOnAmount = 0.2f, toggleOffAmount = 0.09f;
constexpr float backgroundDarken = 0.3f;
constexpr int timeBoxWidth = 40, timeBoxHeight = 20;

// Layout fractions of the sections and of the editor.
constexpr float innerMargin = 0.02f, toggleColumn = 0.1f, toggleSkip = 0.1f, toggleInset = 0.04f;
constexpr float rowsTop = 0.1f, rowsHeight = 0.8f, toggleHeight = 0.17f, toggleGap = 0.099f;
constexpr float selectorRaise = 0.25f, selectorHeight = 0.8f;
constexpr float knobGap = 0.02f, columnFactor = 0.2f, topRowFactor = 0.49f, cellShrink = 0.05f;
constexpr float boxWidthFactor = 0.8f, boxHeightFactor = 0.25f, reverbSideStrip = 0.05f, editorMargin = 0.02f;

// Knobs are created in table order, so positions here are the indices the row arrays and
// DelayPanel's knob constants use. The suffix is appended to the head, as in "F_A" + "_f"; the
// last field marks knobs drawn from the centre.
constexpr SendFxKnobSpec delayKnobs[] = {
    { "Time", "_f", "Sets the delay time", false },
    { "Time", "_g", "Sets the delay time", false },
    { "L-R Ofst", "_h", "Adjusts the delay time offset between left and right", true },
    { "FB", "_i", "Sets the feedback level", false },
    { "HP", "_j", "Sets the cutoff frequency of the highpass filter", false },
    { "LP", "_k", "Sets the cutoff frequency of the lowpass filter", false },
    { "Mod Rate", "_m", "Sets the modulation speed", false },
    { "Mod Dep", "_n", "Sets the modulation depth", false },
    { "Drive", "_l", "Sets the drive amount", false },
    { "Duck Sens", "_o", "The higher this value, the ducking will occur at a low threshold level", false },
    { "Duck Rel", "_p", "Sets the time it takes the ducking signal to return to initial value", false },
};

constexpr SendFxKnobSpec reverbKnobs[] = {
    { "Pre", "_b", "Sets the pre-delay time", false },
    { "Damp", "_c", "Sets the hi damp factor, reduces the high-frequency in the reverb", false },
    { "Decay", "_d", "Sets the decay time", false },
    { "HP", "_e", "Sets the cutoff frequency of the highpass filter", false },
    { "LP", "_f", "Sets the cutoff frequency of the lowpass filter", false },
    { "Mod Rate", "_g", "Sets the modulation speed", false },
    { "Mod Dep", "_h", "Sets the modulation depth", false },
    { "Gain", "_i", "Sets the output gain", true },
    { "Duck Sens", "_j", "The higher this value, the ducking will occur at a low threshold level", false },
    { "Duck Rel", "_k", "Sets the time it takes the ducking signal to return to initial value", false },
};

struct ToggleSpec
{
    const char* caption;
    const char* suffix;
    const char* tooltip;
};
// Matched by index with syncButton, ppngButton and revButton in the DelayPanel constructor.
constexpr ToggleSpec delayToggles[] = { { "Sync", "_b", "With on, delay time sync to the host bpm" },
                                        { "Ppng", "_d", "With on, the delayed signal jumps from the left to right" },
                                        { "Rev", "_e", "" } };

// The delay top row fills only columns 1 to 4, because column 0 holds the two time knobs.
constexpr int delayTopRow[] = { DelayPanel::lrOffset, DelayPanel::feedback, DelayPanel::highpass, DelayPanel::lowpass };
constexpr int delayBottomRow[] = { DelayPanel::modRate, DelayPanel::modDepth, DelayPanel::drive, DelayPanel::duckSens, DelayPanel::duckRel };
// Reverb has no time knobs, so both rows are plain five-column runs of table positions.
constexpr int reverbTopRow[] = { 0, 1, 2, 3, 4 };
constexpr int reverbBottomRow[] = { 5, 6, 7, 8, 9 };
/** Right of the title: less a margin at each side and a unit at top and bottom. */
juce::Rectangle<float> knobArea (juce::Rectangle<float> r)
{
    // With a width of 500 the side margin is 10.
    const float e1 = innerMargin * r.getWidth();
    return { r.getX() + e1, r.getY() + 1.0f, juce::jmax (r.getWidth() - 2.0f * e1, 0.0f), juce::jmax (r.getHeight() - 2.0f, 0.0f) };
}
} // namespace

//==============================================================================
SendFxSection::SendFxSection (juce::AudioProcessorValueTreeState& p, const juce::String& h, const juce::String& titleText_,
                              const char* powerTip, const SendFxKnobSpec* knobRows, int numKnobs)
    : head (h), params (p)
{
    background.setFill (colorTheme->sectionBgColor.darker (backgroundDarken));
    addAndMakeVisible (background);

    setupLabel (title, titleText_, juce::Colour (titleText), titleSize, "Medium", juce::Justification::centred, *this);
    title.setLookAndFeel (titleLaf.get());
    title.setColour (juce::Label::backgroundColourId, juce::Colour (titleBg));

    setupTextButton (powerButton, "pwr", true, powerFontSize, powerCorner, 0,
                     { juce::Colour (powerOn), juce::Colour (powerOff), juce::Colour (powerOnText), juce::Colour (powerOffText) },
                     *this);
    setHover (powerButton, juce::Colour (powerHover), juce::Colour (powerHover), powerHoverAmount, powerHoverAmount);
    powerButton.getProperties().set ("svgname", "pwr");
    powerButton.getProperties().set ("scale", powerScale);
    powerButton.setLookAndFeel (powerLaf.get());
    powerButton.setTooltip (powerTip);
    // Bound to head + "_a"; the click handler then runs the enabling pass.
    powerAttachment = attachButton (powerButton, "_a");
    powerButton.onClick = [this] { pwrButtonChanged(); };

    for (int i = 0; i < numKnobs; ++i)
    {
        const auto& row = knobRows[i];
        auto knob = std::make_unique<AniSlider>();
        setupNamedKnob (*knob, row.caption, juce::Colour (knobText), juce::Colour (knobThumb), juce::Colour (knobOutline),
                        knobFontSize, *this);
        knob->setLookAndFeel (knobLaf.get());
        // A knob with no matching host parameter keeps its own value, so sliderAttachments is not
        // index-aligned with knobs.
        if (params.getParameter (head + row.suffix) != nullptr)
            sliderAttachments.push_back (std::make_unique<SliderAttachment> (params, head + row.suffix, *knob));
        knob->setTooltip (row.tooltip);
        if (row.centred)
            knob->getProperties().set ("center", 1);
        knobs.push_back (std::move (knob));
    }
}

SendFxSection::~SendFxSection()
{
    title.setLookAndFeel (nullptr);
    powerButton.setLookAndFeel (nullptr);
    for (auto& k : knobs)
        k->setLookAndFeel (nullptr);
}

std::unique_ptr<SendFxSection::ButtonAttachment> SendFxSection::attachButton (juce::Button& b, const juce::String& suffix)
{
    return vxfxsetup::attachButton (params, head + suffix, b);
}

void SendFxSection::pwrButtonChanged()
{
    // Enables the section and every knob whatever the button state, then lets the subclass bring
    // its own controls back in line through powerApplied.
    setEnabled (true);
    for (auto& k : knobs)
        k->setEnabled (true);
    powerApplied();
}

void SendFxSection::layoutKnobRows (float X4, float W4, float Y1, float H2, const int* topRow, const int* bottomRow,
                                    bool keepTimeBoxes)
{
    // Five columns of width k. Both rows are 49% of H2 tall, the top one at Y1 and the bottom one
    // flush with the lower edge. With H2 = 200 both rows are 98 tall and the bottom row starts at
    // Y1 + 102.
    const float k = juce::jmin (columnFactor * W4, W4);
    const float r1 = juce::jmin (topRowFactor * H2, H2), r2 = juce::jmin (H2 - r1, r1);
    const float bottomTop = Y1 + H2 - r2;

    const auto place = [&] (AniSlider& knob, int column, float top, float rowH, bool timeBox)
    {
        // Each cell shrinks by 5% of the row height on every side and by one more pixel at left
        // and right.
        const auto cell = whole (juce::Rectangle<float> (X4 + (float) column * k, top, k, rowH).reduced (cellShrink * rowH));
        knob.setBounds (cell.getX() + 1, cell.getY(), juce::jmax (0, cell.getWidth() - 2), cell.getHeight());
        // Time knobs get a fixed 40 by 20 text box; the rest scale theirs to 80% of a column by
        // 25% of the row.
        if (timeBox)
            knob.setTextBoxStyle (juce::Slider::TextBoxBelow, true, timeBoxWidth, timeBoxHeight);
        else
            knob.setTextBoxStyle (juce::Slider::TextBoxBelow, true, (int) (boxWidthFactor * k), (int) (boxHeightFactor * rowH));
    };

    const int firstTop = keepTimeBoxes ? 1 : 0;
    if (keepTimeBoxes)
    {
        // Both time knobs share column 0; syncButtonClicked keeps exactly one of them visible.
        place (*knobs[DelayPanel::freeTime], 0, Y1, r1, true);
        place (*knobs[DelayPanel::syncTime], 0, Y1, r1, true);
    }
    for (int c = firstTop; c < 5; ++c)
        place (*knobs[(size_t) topRow[c - firstTop]], c, Y1, r1, false);
    for (int c = 0; c < 5; ++c)
        place (*knobs[(size_t) bottomRow[c]], c, bottomTop, r2, false);

    // Two rounded boxes sit behind the bottom row over columns 0-1 and 3-4, leaving column 2 bare.
    // With k = 60 they span X4 to X4 + 120 and X4 + 180 to X4 + 300.
    juce::Path boxes;
    boxes.addRoundedRectangle (X4, bottomTop, 2.0f * k, r2, boxCorner);
    boxes.addRoundedRectangle (X4 + 3.0f * k, bottomTop, 2.0f * k, r2, boxCorner);
    background.setPath (boxes);
}

//==============================================================================
DelayPanel::DelayPanel (juce::AudioProcessorValueTreeState& p, MasterData&, bool isStepMode)
    : SendFxSection (p, isStepMode ? "F_C" : "F_A", "DELAY", "Delay FX on/off", delayKnobs, numKnobs)
{
    // Starts hidden; the syncButtonClicked call below sets the real state.
    knobs[syncTime]->setVisible (false);

    AniButton* toggles[] = { &syncButton, &ppngButton, &revButton };
    for (size_t i = 0; i < 3; ++i)
    {
        auto& b = *toggles[i];
        setupTextButton (b, delayToggles[i].caption, true, toggleFontSize, toggleCorner, 0,
                         { colorTheme->sel2OnBgColor, colorTheme->sel2OffBgColor, colorTheme->sel2OnTextColor,
                           colorTheme->sel2OffTextColor },
                         *this);
        setHover (b, colorTheme->sel2OnBgColor, colorTheme->sel2OffBgColor, toggleOnAmount, toggleOffAmount);
        b.getProperties().set ("svg", 1);
        b.setLookAndFeel (toggleLaf.get());
        toggleAttachments[i] = attachButton (b, delayToggles[i].suffix);
        b.setTooltip (delayToggles[i].tooltip);
    }
    // Only the sync toggle needs a handler, since it changes which controls show; the other
    // toggles act through their attachments.
    syncButton.onClick = [this] { syncButtonClicked(); };

    addAndMakeVisible (clockType);
    if (params.getParameter (head + "_c") != nullptr)
        clockType.setAttachment (params, head + "_c");
    // Sends the background boxes behind the knobs and toggles, which were added after it.
    background.toBack();
    // Runs once so that visibility and enablement match the attached parameter values before the
    // first click.
    syncButtonClicked();
    pwrButtonChanged();
}

DelayPanel::~DelayPanel()
{
    for (auto* b : { &syncButton, &ppngButton, &revButton })
        b->setLookAndFeel (nullptr);
}

void DelayPanel::syncButtonClicked()
{
    const bool sync = syncButton.getToggleState();
    // Sync on shows the clock type and the synced time knob and hides the free one; sync off does
    // the reverse.
    clockType.setVisible (sync);
    knobs[syncTime]->setVisible (sync);
    knobs[freeTime]->setVisible (! sync);
}

void DelayPanel::powerApplied()
{
    clockType.setEnabled (true);
    for (auto* b : { &syncButton, &ppngButton, &revButton })
        b->setEnabled (true);
    // Visibility is reapplied from the sync toggle after enabling.
    syncButtonClicked();
}

void DelayPanel::resized()
{
    const auto k = knobArea (SendFxLayout::placeTitle (*this, title));
    const float X2 = k.getX(), W2 = k.getWidth(), Y1 = k.getY(), H2 = k.getHeight();

    // The toggle column takes 10% of the width, with a 10% skip at its left and a 4% inset on each
    // side of what remains.
    const float c = juce::jmin (toggleColumn * W2, W2), p = juce::jmin (toggleSkip * c, c);
    const float tx = X2 + p + toggleInset * (c - p), tw = juce::jmax ((1.0f - 2.0f * toggleInset) * (c - p), 0.0f);
    // The block is sized for four button rows and three gaps (97.7% of H3) and centred in the 80%
    // band that starts 10% down. With H2 = 200: H3 = 160, bh = 27.2, g = 15.84 and y0 = Y1 +
    // 21.84.
    const float H3 = juce::jmax (rowsHeight * H2, 0.0f), bh = toggleHeight * H3, g = toggleGap * H3;
    const float y0 = Y1 + rowsTop * H2 + (H3 - (4.0f * bh + 3.0f * g)) / 2.0f;
    const auto rowTop = [&] (int row) { return y0 + (float) row * (bh + g); };
    syncButton.setBounds (whole (tx, rowTop (0), tw, bh));
    // The clock-type selector sits a quarter button height higher than its row and is 80% as tall
    // as a button.
    clockType.setBounds (whole (tx, rowTop (1) - selectorRaise * bh, tw, selectorHeight * bh));
    ppngButton.setBounds (whole (tx, rowTop (2), tw, bh));

    const float X3 = X2 + c, W3 = W2 - c;
    // A gap of 2% of the remaining width, at least one unit and never more than that width,
    // separates the knobs from the toggles.
    const float e2 = juce::jmin (juce::jmax (knobGap * W3, 1.0f), W3);
    layoutKnobRows (X3 + e2, W3 - e2, Y1, H2, delayTopRow, delayBottomRow, true);
}

//==============================================================================
ReverbPanel::ReverbPanel (juce::AudioProcessorValueTreeState& p, MasterData&, bool isStepMode)
    : SendFxSection (p, isStepMode ? "F_D" : "F_B", "REVERB", "Reverb FX  on/off", reverbKnobs, numKnobs)
{
    // Sends the background boxes behind the knobs.
    background.toBack();
}

void ReverbPanel::resized()
{
    const auto k = knobArea (SendFxLayout::placeTitle (*this, title));
    const float X2 = k.getX(), W2 = k.getWidth(), Y1 = k.getY(), H2 = k.getHeight();
    // A 5% strip stays empty at each side. With W2 = 400 the knobs start 20 in and W3 is 360.
    const float a = juce::jmin (reverbSideStrip * W2, W2);
    const float X3 = X2 + a, W3 = W2 - a - juce::jmin (a, W2 - a);
    const float e2 = juce::jmin (juce::jmax (knobGap * W3, 1.0f), W3);
    layoutKnobRows (X3 + e2, W3 - e2, Y1, H2, reverbTopRow, reverbBottomRow, false);
}

//==============================================================================
template <class Section, bool IsDelay>
void SendFxEditor<Section, IsDelay>::resized()
{
    // The section fills the left half and the column the right half, each inset by 2% of the
    // height. With W = 600 and H = 200: m = 4, and the section is 292 wide at X + 4 while the
    // column is 292 wide at X + 304.
    const auto b = halfInset (*this);
    const float X = b.getX(), Y = b.getY(), W = b.getWidth(), H = b.getHeight();
    const float m = editorMargin * H, half = juce::jmin (0.5f * W, W);
    section.setBounds (whole (X + m, Y + m, juce::jmax (half - 2.0f * m, 0.0f), juce::jmax (H - 2.0f * m, 0.0f)));
    column.setBounds (whole (X + m + half, Y + m, juce::jmax (W - 2.0f * m - half, 0.0f), juce::jmax (H - 2.0f * m, 0.0f)));
}

// The template's members are defined in this file, so only these two pairings are instantiated for
// other files to use.
template class SendFxEditor<DelayPanel, true>;
template class SendFxEditor<ReverbPanel, false>;
