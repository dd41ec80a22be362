/*
 * Builds each grid track's strip and the column that stacks sixteen of them. A strip first binds
 * its buttons and value boxes to host parameters where those ids exist. Once setValueTree hands it
 * the state tree, it binds step count, direction, mute and solo to a per-pattern node through the
 * shared attacher, and binds again on each pattern change. Most user actions end in
 * triggerTrkFocusChange, which hands the track to the grid host, while the column's
 * trkFocusChanged lights one focus button and records the track in the tree. The track menu opens
 * in a call-out box, and calloutClosed starts a short timer that turns the menu button back off.
 */
#include "gui/grid/GridTrkSettingPanel.h"

#include "gui/base/VxButtonSetup.h"
#include "gui/base/VxWidgetHosts.h"
#include "gui/grid/GridHosts.h"
#include "gui/grid/GridStepKit.h"
#include "gui/laf/VxComponentProps.h"
#include "params/VxStateTreeSchema.h"

namespace
{
namespace st = vx::stateTree;

constexpr int calloutFillId = 0x1000af0, calloutOutlineId = 0x1000af1;
const juce::Colour menuBubbleFill (0xff404143), menuBubbleOutline (0x00757575);
// The menu is sized as shares of the editor's size: an editor of 1000 x 800 gives an 80 x 60 menu.
constexpr float menuWidthShare = 0.08f, menuHeightShare = 0.075f;
const juce::Colour boxTextColour (0xffd5d5d5), boxOutlineColour (0xff606060);

// Strip layout, as shares of the inner height H or of the width R still free.
constexpr float focusWidthShare = 1.5f, gapShare = 0.02f, slotShare = 0.33f, slotTrimShare = 0.05f,
                boxWidthShare = 1.05f, boxTrimShare = 0.18f, boxInsetShare = 0.15f, buttonShare = 0.232f,
                buttonGapShare = 0.023f, toggleInsetShare = 0.14f;

/** Layout rectangles become integers with halves going to the even neighbour. */
juce::Rectangle<int> toInt (juce::Rectangle<float> r)
{
    // Each field is rounded on its own, so the right edge is not rounded as an edge: x 0.5 and
    // width 2.5 give x 0 and width 2, though the float edge sits at 3.
    const auto e = [] (float v) { return (int) std::nearbyint (v); };
    return { e (r.getX()), e (r.getY()), e (r.getWidth()), e (r.getHeight()) };
}

// Cuts a piece of the given width off the left of r and shrinks r to match. The width is clamped
// to 0..r's width, so a negative request takes nothing and an oversize one takes all that is left,
// rather than running past r.
juce::Rectangle<float> take (juce::Rectangle<float>& r, float width)
{
    return r.removeFromLeft (juce::jlimit (0.0f, r.getWidth(), width));
}

// The inset is capped at half the height, so the result never has a negative height: a rectangle
// 10 high with dy 8 becomes 0 high at its vertical centre.
juce::Rectangle<float> insetY (juce::Rectangle<float> r, float dy)
{
    dy = juce::jmin (dy, r.getHeight() / 2.0f);
    return r.reduced (0.0f, dy);
}

// Tracks count from zero but are named from one: track 0 is "TRK 1".
juce::String defaultName (int track) { return "TRK " + juce::String (track + 1); }
} // namespace

//==============================================================================
GridTrkUnitPanel::GridTrkUnitPanel (juce::AudioProcessorValueTreeState* state, int track,
                                    juce::OwnedArray<MyAudioThumbnail>& thumbnails)
    : trk (track), samplePanel (track, thumbnails), thumbs (thumbnails)
{
    addAndMakeVisible (samplePanel);

    const auto& th = *colorTheme;
    const VxButtonFaces faces { th.selOnBgColor, th.selOffBgColor, th.selOnTextColor, th.selOffTextColor, 0.6f, 0.15f };
    const char* const texts[] = { "M", "S", "stepedit", "dice" };
    AniButton* const buttons[] = { &muteButton, &soloButton, &stepEditButton, &menuButton };
    // All four row buttons get the same theme faces and start as toggles; below, the step-edit
    // button goes back to a plain push button, and the menu button gets the off colours for both
    // states, so its toggled state while a menu is open does not change its look.
    for (size_t i = 0; i < 4; ++i)
    {
        auto& b = *buttons[i];
        addAndMakeVisible (b);
        b.setButtonText (texts[i]);
        b.setLookAndFeel (flatButtonLaf);
        b.setClickingTogglesState (true);
        b.getProperties().set (VxProps::fontsize, 0.78);
        b.getProperties().set (VxProps::fontface, "Medium");
        faces.applyTo (b);
    }
    stepEditButton.getProperties().set (VxProps::svgname, "stepedit");
    stepEditButton.getProperties().set (VxProps::scale, 0.96);
    stepEditButton.setClickingTogglesState (false);
    menuButton.getProperties().set (VxProps::svgname, "menu");
    menuButton.getProperties().set (VxProps::scale, 0.96);
    for (auto id : { juce::TextButton::buttonOnColourId, juce::TextButton::buttonColourId })
        menuButton.setColour (id, th.selOffBgColor);
    for (auto id : { juce::TextButton::textColourOnId, juce::TextButton::textColourOffId })
        menuButton.setColour (id, th.selOffTextColor);

    const auto letter = st::trackLetter (trk + 1);
    // Ids are built as A_<letter>_<tail>, and the tails c, d, a and b are bound to mute, solo,
    // step size and direction both here and in attachToVt.
    const auto idOf = [&letter] (const char* tail) { return "A_" + letter + "_" + tail; };
    // Grid identifiers name no host parameter; an attachment is made only where one exists.
    const auto hasParam = [state] (const juce::String& id) { return state != nullptr && state->getParameter (id) != nullptr; };
    using Apvts = juce::AudioProcessorValueTreeState;
    if (hasParam (idOf ("c")))
        muteAttachment = std::make_unique<Apvts::ButtonAttachment> (*state, idOf ("c"), muteButton);
    if (hasParam (idOf ("d")))
        soloAttachment = std::make_unique<Apvts::ButtonAttachment> (*state, idOf ("d"), soloButton);

    // Only switching Solo on moves the focus; switching it off leaves the focus where it is.
    soloButton.onClick = [this]
    {
        if (soloButton.getToggleState())
            triggerTrkFocusChange();
    };
    stepEditButton.onClick = [this]
    {
        // The step editor receives the strip's bounds in the host's own coordinates, which can
        // only be worked out when the host is also a component; focus moves either way.
        if (auto* host = GridHostLink::find<GridTrackHost> (*this))
            if (auto* hub = dynamic_cast<juce::Component*> (host))
                host->stepEditButtonCLicked (trk, hub->getLocalArea (this, getLocalBounds()));
        triggerTrkFocusChange();
    };
    // The click has already flipped the toggle, so the on state means a menu should open; a click
    // that turns the button off only moves the focus.
    menuButton.onClick = [this]
    {
        if (menuButton.getToggleState())
            menuButtonClicked();
        triggerTrkFocusChange();
    };

    setUpBox (sizeBox, "Step Size", "Sets the sequencer speed");
    // The box holds a zero-based value and shows it one-based: the default 15 is shown as 16.
    sizeBox.textFromValueFunction = [] (double v) { return juce::String ((int) v + 1); };
    setUpBox (dirBox, "Dir", "Sets the sequencer direction");
    if (hasParam (idOf ("a")))
        sizeAttachment = std::make_unique<Apvts::SliderAttachment> (*state, idOf ("a"), sizeBox);
    if (hasParam (idOf ("b")))
        dirAttachment = std::make_unique<Apvts::SliderAttachment> (*state, idOf ("b"), dirBox);
    // A tree-driven change reaches the box without notification, so these are the user's moves.
    sizeBox.onValueChange = [this] { triggerTrkFocusChange(); };
    dirBox.onValueChange = [this] { triggerTrkFocusChange(); };

    // calloutClosed and timerCallback act only while this is set, and the destructor clears it
    // first, so a close that arrives during teardown starts no timer.
    initialised = true;
}

GridTrkUnitPanel::~GridTrkUnitPanel()
{
    initialised = false;
    stopTimer (menuClosedTimer);
    // The menu goes with its strip; the box frees it on its next turn.
    if (auto* box = menuBox.getComponent())
    {
        box->setVisible (false);
        // The menu box is hidden and its modal state ended with result 0, as if it were dismissed;
        // the look-and-feel set in the constructor is then cleared from every button and box.
        box->exitModalState (0);
    }
    for (auto* b : { &muteButton, &soloButton, &stepEditButton, &menuButton })
        b->setLookAndFeel (nullptr);
    sizeBox.setLookAndFeel (nullptr);
    dirBox.setLookAndFeel (nullptr);
}

// Shared setup for both value boxes: a rotary slider dragged horizontally or vertically, with the
// framework's text box turned off and an up-down cursor as the hint.
void GridTrkUnitPanel::setUpBox (AniSlider& box, const juce::String& name, const juce::String& tip)
{
    addAndMakeVisible (box);
    box.setName (name);
    box.setLookAndFeel (sizeBoxLaf);
    box.setTooltip (tip);
    box.setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    box.getProperties().set (VxProps::fontsize, 0.9);
    box.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    box.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    box.setColour (juce::Slider::textBoxTextColourId, boxTextColour);
    box.setColour (juce::Slider::textBoxOutlineColourId, boxOutlineColour);
}

// Counts the host attachments made in the constructor: 0 when no state was given or none of the
// four ids exists, 4 when all of them do.
size_t GridTrkUnitPanel::numHostAttachments() const noexcept
{
    return (size_t) (sizeAttachment != nullptr) + (size_t) (dirAttachment != nullptr)
         + (size_t) (muteAttachment != nullptr) + (size_t) (soloAttachment != nullptr);
}

//==============================================================================
void GridTrkUnitPanel::setValueTree (juce::ValueTree tree)
{
    valueTree = tree;
    samplePanel.setValueTree (tree);

    // The name comes from the track's settings node when that node exists and holds one; otherwise
    // the default is used, such as "TRK 3" for track 2.
    auto name = defaultName (trk);
    const auto settings = gridkit::trackSettingChild (tree, st::trackTreeType (trk + 1));
    if (settings.isValid())
        name = settings.getProperty (st::trackNameProp, name).toString();
    focusButton.button.setButtonText (name);
    // The focus button is only added here, so it stays hidden until a tree arrives; a later call
    // applies the colours and layout again.
    addAndMakeVisible (focusButton);
    focusButton.onBaseColor = colorTheme->selOnBgColor;
    focusButton.offBaseColor = colorTheme->selOffBgColor;
    focusButton.onAmount = 0.2f;
    focusButton.offAmount = 0.09f;
    // Layout runs again so the focus button, which may have been added after the first layout,
    // gets its bounds.
    resized();

    attachToVt();
}

void GridTrkUnitPanel::attachToVt()
{
    // The pattern index is zero-based and its node is named one-based, so pattern 0 uses
    // "dirsizetree1".
    const int p = GridHostLink::currentPattern (*this);
    const juce::Identifier patternName ("dirsizetree" + juce::String (p + 1));
    // Created as one chain in the live tree; without a tree the controls work on a node of
    // their own that stores nothing.
    patternTree = GridHostLink::getOrCreateChain (valueTree, { st::gridTreeType, st::gridStepTreeType,
                                                               st::trackTreeType (trk + 1), patternName });
    if (! patternTree.isValid())
        patternTree = juce::ValueTree (patternName);

    const auto letter = st::trackLetter (trk + 1);
    // Direction ranges over 0..5 with default 0, and step size over 0..31 with default 15 (shown
    // as 16). Mute and solo default to off. Every call binds the controls to the node of the
    // current pattern.
    paramAttacher->attachToSlider (patternTree, "A_" + letter + "_b", 0.0f, { 0.0, 5.0, 1.0 }, dirBox);
    paramAttacher->attachToSlider (patternTree, "A_" + letter + "_a", 15.0f, { 0.0, 31.0, 1.0 }, sizeBox);
    paramAttacher->attachToButton (patternTree, "A_" + letter + "_c", false, muteButton, false);
    paramAttacher->attachToButton (patternTree, "A_" + letter + "_d", false, soloButton, false);
}

// Without a tree there is nothing to switch, so a pattern change before setValueTree is ignored.
void GridTrkUnitPanel::gridPatternChanged()
{
    if (valueTree.isValid())
        attachToVt();
}

void GridTrkUnitPanel::trkNameChanged (const juce::String& name)
{
    // An empty rename falls back to the default name, and that fallback, not the empty text, is
    // both stored and sent to the host.
    const auto stored = name.isEmpty() ? defaultName (trk) : name;
    auto settings = gridkit::trackSettingChild (valueTree, st::trackTreeType (trk + 1));
    if (settings.isValid())
        settings.setProperty (st::trackNameProp, stored, nullptr);
    if (auto* host = GridHostLink::find<GridTrackHost> (*this))
        host->trkLabelChanged (stored, trk);
    triggerTrkFocusChange();
}

void GridTrkUnitPanel::triggerTrkFocusChange()
{
    GridHostLink::focusTrack (*this, trk);
}

void GridTrkUnitPanel::menuButtonClicked()
{
    auto* editor = VxEditorLink::findEditor (*this);
    if (editor == nullptr)
        return;

    auto menu = std::make_unique<GridTrkPopupMenuPanel> (trk, *this);
    const auto editorSize = VxEditorLink::editorSizeIn (*this, *editor);
    // The menu size follows menuWidthShare and menuHeightShare of the editor's current size; the
    // box is anchored to the menu button.
    menu->setSize ((int) (editorSize.x * menuWidthShare), (int) (editorSize.y * menuHeightShare));
    auto& box = VxEditorLink::launchCallOut (std::move (menu), menuButton, menuButton.getLocalBounds(), *editor);
    box.setColour (calloutFillId, menuBubbleFill);
    box.setColour (calloutOutlineId, menuBubbleOutline);
    // menuBox is a safe pointer, so it reads null once the box has deleted itself, and the
    // destructor then skips it.
    menuBox = &box;
}

void GridTrkUnitPanel::calloutClosed()
{
    // The menu button is not reset at once; it waits menuClosedMs, and only a fully built strip
    // starts the timer.
    if (initialised)
        startTimer (menuClosedTimer, menuClosedMs);
}

void GridTrkUnitPanel::timerCallback (int id)
{
    // The timer stops itself, so it fires once per close. The reset sends no notification, so
    // onClick does not run and no new menu opens.
    if (id != menuClosedTimer || ! initialised)
        return;
    stopTimer (menuClosedTimer);
    menuButton.setToggleState (false, juce::dontSendNotification);
}

std::pair<float, float> GridTrkUnitPanel::getTrkDirSize() const
{
    // The pair is direction first, then size, the same order setTrkDirSize takes.
    return { (float) dirBox.getValue(), (float) sizeBox.getValue() };
}

void GridTrkUnitPanel::setTrkDirSize (std::pair<float, float> dirAndSize)
{
    // Async notification means listeners, including the focus change in onValueChange, run later
    // on the message thread, not inside this call.
    dirBox.setValue (dirAndSize.first, juce::sendNotificationAsync);
    sizeBox.setValue (dirAndSize.second, juce::sendNotificationAsync);
}

void GridTrkUnitPanel::trigRndRstNudge (int a, int b)
{
    // The arguments are passed on in a new order: b first, then the current step-size value, then
    // a.
    if (auto* host = GridHostLink::find<GridTrackHost> (*this))
        host->trigRndRst (b, (int) sizeBox.getValue(), a);
}

void GridTrkUnitPanel::newSampleFileLoaded() { samplePanel.repaint(); }

void GridTrkUnitPanel::resized()
{
    auto b = getLocalBounds().toFloat();
    auto inner = juce::Rectangle<float> (b.getX() + 1.0f, b.getY() + 1.0f, juce::jmax (b.getWidth() - 2.0f, 0.0f),
                                         juce::jmax (b.getHeight() - 2.0f, 0.0f));
    // Worked layout for a 400 x 32 strip: inner is 398 x 30, so H is 30. The focus button takes 45
    // wide and 28 high, the gap takes about 7.1, and the sample slot takes 114.2 with 5.7 trimmed
    // off. Each value box takes S = 31.5 and keeps 25.8 x 21 after the trim and the inset, which
    // leaves R about 168.8 for the row.
    const float H = inner.getHeight();
    auto r = inner;

    focusButton.setBounds (toInt (insetY (take (r, juce::jmin (focusWidthShare * H, inner.getWidth())), 1.0f)));
    take (r, juce::jmax (gapShare * r.getWidth(), 1.0f));

    auto slot = take (r, slotShare * r.getWidth());
    slot.removeFromRight (juce::jlimit (0.0f, slot.getWidth(), juce::jmax (slotTrimShare * slot.getWidth(), 1.0f)));
    samplePanel.setBounds (toInt (slot));

    const float V = juce::jmax (boxInsetShare * H, 1.0f);
    const auto placeBox = [&] (AniSlider& box, float width)
    {
        auto area = take (r, width);
        area.removeFromRight (boxTrimShare * area.getWidth());
        box.setBounds (toInt (insetY (area, V)));
        return width;
    };
    const float S = juce::jmin (boxWidthShare * H, r.getWidth());
    placeBox (sizeBox, S);
    placeBox (dirBox, S);

    // Four buttons plus three gaps use 0.997 of R, so the row nearly fills what is left: with R
    // 168.8, each button is 39.2 wide, each gap 3.9, and x0 sits 0.25 in from r's left edge.
    const float R = r.getWidth(), bw = buttonShare * R, gap = buttonGapShare * R;
    const float x0 = r.getX() + (R - (4.0f * bw + 3.0f * gap)) / 2.0f;
    const float toggleInset = juce::jmax (toggleInsetShare * H, 1.0f);
    AniButton* const row[] = { &muteButton, &soloButton, &stepEditButton, &menuButton };
    for (int i = 0; i < 4; ++i)
    {
        // Cells span the full inner height rather than the boxes' inset height; only Mute and Solo
        // (i < 2) are inset vertically by toggleInset.
        const juce::Rectangle<float> cell (x0 + (float) i * (bw + gap), inner.getY(), bw, H);
        row[i]->setBounds (toInt (i < 2 ? insetY (cell, toggleInset) : cell));
    }
}

//==============================================================================
GridTrkSettingPanel::GridTrkSettingPanel (juce::AudioProcessorValueTreeState* state,
                                          juce::OwnedArray<MyAudioThumbnail>& thumbnails)
    : thumbs (thumbnails)
{
    for (int n = 0; n < numTracks; ++n)
    {
        // Each strip gets its zero-based track index, and all strips share the one thumbnail
        // array.
        strips[(size_t) n] = std::make_unique<GridTrkUnitPanel> (state, n, thumbnails);
        addAndMakeVisible (*strips[(size_t) n]);
    }
}

void GridTrkSettingPanel::resized()
{
    const auto b = getLocalBounds().toFloat();
    // Strips share the height equally, with one pixel trimmed on every side: 480 high gives 30 per
    // track, so strip 2 sits at y 61 and is 28 high.
    const float c = b.getHeight() / (float) numTracks;
    for (int i = 0; i < numTracks; ++i)
        strips[(size_t) i]->setBounds (toInt ({ b.getX() + 1.0f, b.getY() + (float) i * c + 1.0f,
                                                juce::jmax (b.getWidth() - 2.0f, 0.0f), juce::jmax (c - 2.0f, 0.0f) }));
}

void GridTrkSettingPanel::setValueTree (juce::ValueTree tree)
{
    valueTree = tree;
    for (auto& s : strips)
        s->setValueTree (tree);
}

void GridTrkSettingPanel::gridPatternChanged()
{
    for (auto& s : strips)
        s->gridPatternChanged();
}

void GridTrkSettingPanel::trkFocusChanged (int track)
{
    if (! juce::isPositiveAndBelow (track, numTracks))
        return;
    for (int n = 0; n < numTracks; ++n)
        strips[(size_t) n]->focusButton.button.setToggleState (n == track, juce::dontSendNotification);
    auto settings = GridHostLink::findChain (valueTree, { st::gridTreeType, st::gridTrackSettingTreeType });
    // The track is written only when the grid's track-setting node is valid; otherwise only the
    // buttons change.
    if (settings.isValid())
        settings.setProperty (st::focusTrackProp, track, nullptr);
}

void GridTrkSettingPanel::newSampleFileLoaded()
{
    for (auto& s : strips)
        s->samplePanel.repaint();
}
