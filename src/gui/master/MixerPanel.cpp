/*
 * Builds mixer strips, each a MixerUnitPanel with focus, mute and solo buttons, a pan slider and a
 * volume fader bound to host parameters whose ids come from the track's letter. MixerPanel lays
 * out sixteen grid-mode strips and, when one strip claims the focus, switches the other focus
 * buttons off; MixerPanel2 holds a single step-mode strip and passes it the state tree. Both modes
 * take the focus button's text from the track's entry in the grid settings tree, while a step-mode
 * strip also binds its focus button and pan to the "stepmodetree" child and binds again when such
 * a child is added. Strips report clicks by looking up the nearest ancestor that offers the
 * matching host interface.
 */
#include "gui/master/MixerPanel.h"

#include "gui/base/VxButtonSetup.h"
#include "gui/base/VxWidgetHosts.h"
#include "gui/laf/VxComponentProps.h"

#include <cmath>

namespace
{
const juce::String stepTreeName ("stepmodetree");
constexpr juce::uint32 labelColour = 0xffd0d0d0, separatorColour = 0xff707070;

// Strip layout, cut from the bottom up: shares of what is left at each cut.
constexpr float focusShare = 0.102f, rowShare = 0.17f, faderShare = 0.85f, panShare = 0.99f;
// Fractions of each half row's width, and of the row's height, left empty on each side of the mute
// and solo buttons.
constexpr float buttonSideInset = 0.1f, buttonTopInset = 0.23f;
// width and height are shares of the strip width and fader height used in resized; firstWidth and
// firstHeight are the pixel sizes used at construction, before any layout.
struct TextBoxShare
{
    float width, height;
    int firstWidth, firstHeight;
};
constexpr TextBoxShare stepTextBox { 0.9f, 0.16f, 100, 10 }, gridTextBox { 0.8f, 0.19f, 80, 40 };

// Mixer layouts.
constexpr int gridColumns = 16, stepColumns = 5, stepStripInset = 64;
// The margin between a grid strip and its column edges is 7 % of a column, never under 1 pixel;
// separators are half a pixel wide.
constexpr float minMargin = 1.0f, marginShare = 0.07f, separatorWidth = 0.5f;

juce::Rectangle<int> whole (float x, float y, float w, float h)
{
    const auto n = [] (float v) { return (int) std::nearbyint (v); };
    return { n (x), n (y), juce::jmax (0, n (w)), juce::jmax (0, n (h)) };
}

// Track 0 gives "A" and track 15 gives "P".
juce::String unitLetter (int track) { return juce::String::charToString ((juce::juce_wchar) ('A' + track)); }
} // namespace

// Example: track 2 in grid mode gives "A_C_c", "A_C_d", "A_C_p0", "A_C_o0" and two empty strings;
// step mode fills all six from the letter.
MixerUnitPanel::Ids MixerUnitPanel::idsFor (int t, bool step)
{
    const auto u = unitLetter (t);
    if (step)
        return { "B_C_" + u + "_Q_a", "B_C_" + u + "_Q_b", "J_" + u + "_a", "B_C_" + u + "_G_h", "B_H_" + u + "_w",
                 "B_C_" + u + "_G_y" };
    return { "A_" + u + "_c", "A_" + u + "_d", "A_" + u + "_p0", "A_" + u + "_o0", {}, {} };
}

MixerUnitPanel::MixerUnitPanel (juce::AudioProcessorValueTreeState& parameters, MasterData&, int t, bool step)
    : track (t), stepMode (step), ids (idsFor (t, step))
{
    using ButtonAttachment = juce::AudioProcessorValueTreeState::ButtonAttachment;
    using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;
    const auto& theme = *colorTheme;
    const VxButtonFaces faces { theme.sel2OnBgColor, theme.sel2OffBgColor, theme.sel2OnTextColor, theme.sel2OffTextColor,
                                0.2f, 0.09f };

    // Shared by the focus, mute and solo buttons: each toggles on click and takes the button
    // look-and-feel and the theme's selector faces.
    const auto setUpButton = [this, &faces] (AniButton& b, const char* text, float fontSize, const char* tooltip)
    {
        addAndMakeVisible (b);
        b.setButtonText (text);
        b.setTooltip (tooltip);
        b.setClickingTogglesState (true);
        b.getProperties().set (VxProps::fontsize, fontSize);
        b.setLookAndFeel (buttonLaf.get());
        faces.applyTo (b);
    };
    // The focus button starts blank; bindTree writes the track name into it.
    setUpButton (focusButton, "", 0.8f, "");
    // Grid-mode handler; in step mode bindTree replaces it once the step tree is present.
    focusButton.onClick = [this] { gridFocusRequested(); };
    setUpButton (muteButton, "M", 0.9f, "Mute");
    muteAttachment = std::make_unique<ButtonAttachment> (parameters, ids.mute, muteButton);
    setUpButton (soloButton, "S", 0.9f, "Solo");
    soloAttachment = std::make_unique<ButtonAttachment> (parameters, ids.solo, soloButton);

    for (auto [label, text] : { std::pair { &panLabel, "Pan" }, std::pair { &volumeLabel, "Volume" } })
    {
        addAndMakeVisible (label);
        label->setText (text, juce::dontSendNotification);
        label->setJustificationType (juce::Justification::centredLeft);
        label->setEditable (false, false);
        label->setColour (juce::Label::textColourId, juce::Colour (labelColour));
        label->getProperties().set (VxProps::fontsize, 1.1f);
        label->getProperties().set (VxProps::fontface, "Medium");
        label->setLookAndFeel (labelLaf.get());
    }

    for (auto* s : { &panSlider, &volumeFader })
    {
        addAndMakeVisible (s);
        s->setColour (juce::Slider::thumbColourId, theme.knobThumbColor);
        s->setColour (juce::Slider::textBoxOutlineColourId, theme.knobOutlineColor.brighter (0.1f));
        // With snapping off, a click on the track does not make the thumb jump there; a drag moves
        // it relative to where it was.
        s->setSliderSnapsToMousePosition (false);
    }
    panSlider.setSliderStyle (juce::Slider::LinearHorizontal);
    panSlider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    panSlider.setPopupMenuEnabled (true);
    panSlider.setLookAndFeel (panLaf.get());
    panSlider.setTooltip ("Sets the track pan");
    // In step mode the pan is bound to the step tree in bindTree, not to a host parameter.
    if (! stepMode)
        panAttachment = std::make_unique<SliderAttachment> (parameters, ids.pan, panSlider);

    const auto& box = stepMode ? stepTextBox : gridTextBox;
    volumeFader.setSliderStyle (juce::Slider::LinearVertical);
    volumeFader.setLookAndFeel (faderLaf.get());
    volumeAttachment = std::make_unique<SliderAttachment> (parameters, ids.volume, volumeFader);
    // Fixed first sizes until resized sets proportional ones.
    volumeFader.setTextBoxStyle (juce::Slider::TextBoxBelow, true, box.firstWidth, box.firstHeight);
    volumeFader.setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    volumeFader.setTooltip ("Sets the track volume");
}

MixerUnitPanel::~MixerUnitPanel()
{
    // The strip stops listening first, and the attachments are released while the controls they
    // drive still exist.
    stateTree.removeListener (this);
    panAttachment.reset();
    volumeAttachment.reset();
    muteAttachment.reset();
    soloAttachment.reset();
    for (juce::Component* c : { (juce::Component*) &panLabel, (juce::Component*) &volumeLabel, (juce::Component*) &panSlider,
                                (juce::Component*) &volumeFader, (juce::Component*) &focusButton, (juce::Component*) &muteButton,
                                (juce::Component*) &soloButton })
        c->setLookAndFeel (nullptr);
}

void MixerUnitPanel::setValueTree (juce::ValueTree root)
{
    // Leaving the old tree first means a strip listens to one tree at a time, however often this
    // is called.
    stateTree.removeListener (this);
    stateTree = root;
    stateTree.addListener (this);
    bindTree();
}

void MixerUnitPanel::valueTreeChildAdded (juce::ValueTree& parent, juce::ValueTree& child)
{
    // Only a direct child of the root of type "stepmodetree" or "gridtree" causes a rebind, for
    // example when a loaded state adds those children.
    if (parent == stateTree && (child.hasType (stepTreeName) || child.hasType ("gridtree")))
        bindTree();
}

void MixerUnitPanel::bindTree()
{
    const auto root = stateTree;
    // Track 0 falls back to "TRK 1"; the tree lookups count from 1 in the same way.
    const auto fallback = "TRK " + juce::String (track + 1);
    // A missing level gives an invalid tree, and further lookups on it stay invalid, so any gap in
    // the chain ends at the fallback name.
    const auto trackTree = root.getChildWithName ("gridtree")
                               .getChildWithName ("gridtrksettingtree")
                               .getChildWithName ("trktree" + juce::String (track + 1));
    focusButton.setButtonText (trackTree.isValid() ? trackTree.getProperty (VxProps::trkname, fallback).toString() : fallback);
    if (! stepMode)
        return;
    auto steps = root.getChildWithName (stepTreeName);
    if (! steps.isValid())
        return;
    // Reached only in step mode with a step tree present; after this, focus clicks go to the
    // track-edit host rather than the grid hubs.
    paramAttacher->attachToButton (steps, ids.focus, false, focusButton, false);
    focusButton.onClick = [this] { focusButtonClicked(); };
    paramAttacher->attachToSlider (steps, ids.pan, 0.5f, juce::NormalisableRange<double> (0.0, 1.0), panSlider);
}

void MixerUnitPanel::panStepCtrlStateChanged()
{
    if (ids.panStepCtrl.isEmpty())
        return;
    // A missing property reads 0 and keeps the pan shown; "1" or more hides it, and text that is
    // not a number parses to 0.
    const auto flag = stateTree.getChildWithName (stepTreeName).getProperty (ids.panStepCtrl, 0);
    panSlider.setVisible (flag.toString().getIntValue() < 1);
}

void MixerUnitPanel::focusButtonClicked()
{
    // The button's own binding has written the focus flag; the view only opens or closes.
    if (auto* view = findParentComponentOfClass<VxTrackEditHost>())
        view->trkEditButtonClicked (focusButton.getToggleState() ? track : -1, false);
}

void MixerUnitPanel::gridFocusRequested()
{
    // Both ancestors are asked, and either may be absent.
    if (auto* hub = findParentComponentOfClass<VxGridTrackFocusHost>())
        hub->setTrkForus (track);
    if (auto* mixer = findParentComponentOfClass<VxMixerFocusHost>())
        mixer->focusButtonClaimed (track);
}

void MixerUnitPanel::soloButtonClicked()
{
    if (auto* mixer = findParentComponentOfClass<VxMixerSoloHost>())
        mixer->soloButtonClicked (track);
}

void MixerUnitPanel::resized()
{
    const auto X = 0.5f, Y = 0.5f;
    // The layout starts half a pixel in and spans one pixel less each way, never below 0.
    const auto W = juce::jmax ((float) getWidth() - 1.0f, 0.0f), H = juce::jmax ((float) getHeight() - 1.0f, 0.0f);

    // Cut from the bottom up. Example: H 500 gives a focus row of 51, a mute and solo row of
    // 76.33, a fader of 316.77 and a pan of 55.34 at the top.
    const auto f = juce::jmin (focusShare * H, H);
    focusButton.setBounds (whole (X, Y + H - f, W, f));

    const auto H1 = H - f;
    const auto r = juce::jmin (rowShare * H1, H1);
    const auto rowY = Y + H1 - r;
    const auto half = juce::jmin (0.5f * W, W), rest = W - half;
    // Mute takes the left half and solo the right; example: W 60 gives halves of 30 and a mute
    // button at x 3.5 that is 24 wide.
    muteButton.setBounds (whole (X + buttonSideInset * half, rowY + buttonTopInset * r, half - 2.0f * buttonSideInset * half,
                                 r - 2.0f * buttonTopInset * r));
    soloButton.setBounds (whole (X + half + buttonSideInset * rest, rowY + buttonTopInset * r,
                                 rest - 2.0f * buttonSideInset * rest, r - 2.0f * buttonTopInset * r));

    const auto H2 = H1 - r;
    const auto v = juce::jmin (faderShare * H2, H2);
    const auto& box = stepMode ? stepTextBox : gridTextBox;
    // The value box is resized with each layout: in step mode 90 % of the strip width and 16 % of
    // the fader height.
    volumeFader.setTextBoxStyle (juce::Slider::TextBoxBelow, true, (int) (box.width * W), (int) (box.height * v));
    volumeFader.setBounds (whole (X, Y + H2 - v, W, v));

    const auto H3 = H2 - v;
    panSlider.setBounds (whole (X, Y, W, juce::jmin (panShare * H3, H3)));
    panSlider.setMouseCursor (juce::MouseCursor::NormalCursor);
}

//==============================================================================
MixerPanel::MixerPanel (juce::AudioProcessorValueTreeState& parameters, MasterData& model)
{
    separators.setFill (juce::Colour (separatorColour));
    // The separator shape ignores mouse clicks, so they reach the strips beneath it.
    separators.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (separators);
    for (int k = 0; k < numStrips; ++k)
        addAndMakeVisible (strips.add (new MixerUnitPanel (parameters, model, k, false)));
}

void MixerPanel::focusButtonClaimed (int track)
{
    for (auto* strip : strips)
        if (strip->track != track)
            strip->setTrkButtonStateWithoutNotify (false);
}

void MixerPanel::resized()
{
    const auto X = 0.5f, Y = 0.5f;
    const auto W = juce::jmax ((float) getWidth() - 1.0f, 0.0f), H = juce::jmax ((float) getHeight() - 1.0f, 0.0f);
    // Example: a width of 801 gives W 800 and columns of 50; the margin is 3.5, so strip k sits at
    // 4 + 50k and is 43 wide, and 17 separators mark every column edge, including both outer ones.
    const auto e = W / (float) gridColumns;
    const auto X0 = X + (W - (float) gridColumns * e) / 2.0f;
    const auto m = juce::jmax (marginShare * e, minMargin);
    juce::Path path;
    for (int k = 0; k < gridColumns; ++k)
        strips[k]->setBounds (whole (X0 + (float) k * e + m, 1.0f, juce::jmax (e - 2.0f * m, 0.0f), juce::jmax (H - 1.0f, 0.0f)));
    for (int k = 0; k <= gridColumns; ++k)
        path.addRectangle (X0 + (float) k * e, Y, separatorWidth, H);
    separators.setPath (path);
}

//==============================================================================
MixerPanel2::MixerPanel2 (juce::AudioProcessorValueTreeState& parameters, MasterData& model)
{
    separators.setFill (juce::Colour (separatorColour));
    separators.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (separators);
    // One step-mode strip, for track 0.
    addAndMakeVisible (strips.add (new MixerUnitPanel (parameters, model, 0, true)));
}

void MixerPanel2::setValueTree (juce::ValueTree root)
{
    for (auto* strip : strips)
        strip->setValueTree (root);
}

void MixerPanel2::soloButtonClicked (int track)
{
    // The strip of `track` keeps its solo; every other strip's solo is turned off.
    for (auto* strip : strips)
        if (strip->track != track)
            strip->setSoloBtnStateWithoutNotify (false);
}

void MixerPanel2::resized()
{
    const auto X = 0.5f, Y = 0.5f;
    const auto W = juce::jmax ((float) getWidth() - 1.0f, 0.0f), H = juce::jmax ((float) getHeight() - 1.0f, 0.0f);
    // Five columns, but only the first holds the strip, inset 64 pixels on each side. Example: W
    // 800 gives columns of 160 and a strip 32 wide at x 64; at columns under 128 wide the strip's
    // width falls to 0.
    const auto e = W / (float) stepColumns;
    const auto X0 = X + (W - (float) stepColumns * e) / 2.0f;
    strips[0]->setBounds (whole (X0 + (float) stepStripInset, 1.0f, juce::jmax (e - 2.0f * (float) stepStripInset, 0.0f),
                                 juce::jmax (H - 1.0f, 0.0f)));
    juce::Path path;
    path.addRectangle (X0, Y, separatorWidth, H);
    // Two separators, at the left and right edges of the first column.
    path.addRectangle (X0 + e, Y, separatorWidth, H);
    separators.setPath (path);
}
