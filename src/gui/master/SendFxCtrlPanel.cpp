/*
 * Builds the send-level knob column of a delay or reverb editor. In grid mode the constructor
 * attaches each of sixteen knobs to a host parameter when one with its identifier exists. In step
 * mode, setValueTree later binds the first five knobs to properties of the kept tree's
 * "stepmodetree" through the shared attacher. Captions come from whichever tree setValueTree last
 * kept, and resized places either one step-mode knob or a two-row grid right of the title.
 */
#include "gui/master/SendFxCtrlPanel.h"

#include "gui/master/MasterFxSetup.h"
#include "gui/master/SendFxLayout.h"

#include <cmath>

using namespace vxfxsetup;

namespace
{
constexpr juce::uint32 titleText = 0xffc0c0c0, titleBg = 0xff606060;
constexpr juce::uint32 knobText = 0xffd0d0d0, knobThumb = 0xff909090, knobOutline = 0xff707070;
constexpr float titleSize = 0.75f, knobFontSize = 0.8f;
constexpr float marginFactor = 0.018f, leftGapFactor = 0.05f, stepKnobFactor = 0.2f;
constexpr int stepInsetX = 4, stepInsetY = 36;
constexpr float gridMarginFactor = 0.08f;

// Default caption for 1-based track n: 3 gives "TRK 3".
juce::String trackName (int n)
{
    return "TRK " + juce::String (n);
}
} // namespace

SendFxCtrlPanel::SendFxCtrlPanel (juce::AudioProcessorValueTreeState& params, bool delay, bool stepMode)
    : isStepMode (stepMode), isDelay (delay)
{
    setupLabel (title, "SEND LEVELS", juce::Colour (titleText), titleSize, "Medium", juce::Justification::centred, *this);
    title.setLookAndFeel (titleLaf.get());
    title.setColour (juce::Label::backgroundColourId, juce::Colour (titleBg));

    const int shown = isStepMode ? numStepKnobs : numKnobs;
    for (int j = 0; j < shown; ++j)
    {
        auto& k = knobs[(size_t) j];
        setupNamedKnob (k, {}, juce::Colour (knobText), juce::Colour (knobThumb), juce::Colour (knobOutline), knobFontSize, *this);
        k.setLookAndFeel (knobLaf.get());
        k.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
        k.setTooltip ("Sets the track send level");
        if (! isStepMode)
        {
            // For j = 0 in a delay editor this gives "X_A_E_a0"; a reverb editor ends in "_b0"
            // instead.
            const auto id = "X_" + juce::String::charToString ((juce::juce_wchar) ('A' + j)) + "_E" + (isDelay ? "_a0" : "_b0");
            // Grid names are no host parameters: such a knob keeps its own value.
            if (params.getParameter (id) != nullptr)
                attachments[(size_t) j] = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (params, id, k);
        }
    }
    // stateTree is still empty here, so every knob starts with its default "TRK n" caption.
    updateTrkNameDisp();
}

SendFxCtrlPanel::~SendFxCtrlPanel()
{
    title.setLookAndFeel (nullptr);
    for (auto& k : knobs)
        k.setLookAndFeel (nullptr);
}

juce::String SendFxCtrlPanel::stepPropertyName (int unit) const
{
    return "B_C_" + juce::String::charToString ((juce::juce_wchar) ('A' + unit)) + "_" + (isDelay ? "J" : "K") + "_h";
}

void SendFxCtrlPanel::setValueTree (const juce::ValueTree& root)
{
    stateTree = root;
    if (! isStepMode)
        return;
    auto step = root.getChildWithName ("stepmodetree");
    if (! step.isValid())
        return;
    for (int j = 0; j < numStepKnobs; ++j)
    {
        auto& k = knobs[(size_t) j];
        paramAttacher->attachToSlider (step, stepPropertyName (j), 0.0f, { 0.0, 1.0 }, k);
        // Shows the 0..1 value as a whole percent rounded down, so 0.456 reads "45".
        k.textFromValueFunction = [] (double v) { return juce::String ((int) std::floor (100.0 * v)); };
        k.updateText();
        k.repaint();
    }
}

void SendFxCtrlPanel::updateTrkNameDisp()
{
    // An absent child yields an invalid tree, so missing grid settings leave each knob on its
    // default caption.
    const auto settings = stateTree.getChildWithName ("gridtree").getChildWithName ("gridtrksettingtree");
    for (int n = 1; n <= numKnobs; ++n)
    {
        auto name = trackName (n);
        const auto track = settings.getChildWithName ("trktree" + juce::String (n));
        if (track.isValid())
            name = track.getProperty ("trkname", name).toString();
        knobs[(size_t) n - 1].setName (name);
    }
}

void SendFxCtrlPanel::resized()
{
    const auto r = SendFxLayout::placeTitle (*this, title);
    // e is a side margin of 1.8% of the title-free width; s is a further left gap of 5% of the
    // height, capped at the margined width.
    const float W1 = r.getWidth(), X1 = r.getX(), e = marginFactor * W1;
    const float Y1 = r.getY() + 1.0f, H2 = juce::jmax (r.getHeight() - 2.0f, 0.0f);
    const float W2 = juce::jmax (W1 - 2.0f * e, 0.0f);
    const float s = juce::jmin (leftGapFactor * H2, W2);
    const float X2 = X1 + e + s, W3 = W2 - s;

    if (isStepMode)
    {
        // Only unit A's knob is placed, in a cell 20% of the width, inset 4 px at the sides and 36
        // px at top and bottom, with sizes floored at zero.
        const auto cell = whole (X2, Y1, juce::jmin (stepKnobFactor * W3, W3), H2);
        knobs[0].setBounds (cell.getX() + stepInsetX, cell.getY() + stepInsetY, juce::jmax (0, cell.getWidth() - 2 * stepInsetX),
                            juce::jmax (0, cell.getHeight() - 2 * stepInsetY));
        return;
    }
    // Eight equal columns fill W3, so x0 equals X2. Each cell is half the height tall with an 8%
    // inset on every side. With W3 = 400 a column is 50 wide and a knob 42; knob 9 lands in column
    // 1 of row 1.
    const float c = W3 / (float) gridColumns, x0 = X2 + (W3 - (float) gridColumns * c) / 2.0f;
    const float rh = juce::jmin (H2, 0.5f * H2), q = gridMarginFactor * c;
    for (int j = 0; j < numKnobs; ++j)
    {
        const int col = j % gridColumns, row = j / gridColumns;
        knobs[(size_t) j].setBounds (whole (x0 + (float) col * c + q, Y1 + (float) row * rh + q,
                                            juce::jmax (c - 2.0f * q, 0.0f), juce::jmax (rh - 2.0f * q, 0.0f)));
    }
}
