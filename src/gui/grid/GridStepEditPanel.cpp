/*
 * Builds the step-parameter editor of one grid track: a lane picker with radio buttons and power
 * switches bound to the pattern subtree, a control column, and a tab container holding one
 * StepPanel per lane with no visible tab bar. A lane click stores the choice through a hidden
 * slider and asks the editor, as GridStepLaneHost, to show that lane's tab. A power click makes
 * the editor re-apply every switch to the panels' visibility and tell the hub, as
 * GridStepEditHost. A pattern change re-binds the switches and makes each lane panel recall its
 * values from the new node.
 */
#include "gui/grid/GridStepEditPanel.h"

#include "gui/grid/GridStepKit.h"
#include "gui/grid/GridStepLanes.h"
#include "gui/laf/VxComponentProps.h"
#include "params/VxStateTreeSchema.h"

namespace
{
// On and off colours for a button's face and text, as setUpTextButton applies them.
struct Faces
{
    juce::Colour onFace, offFace, onText, offText;
};

// Adds b to parent and styles it. A radioGroup of 0 keeps the button out of any group, so in this
// file only the lane buttons untoggle each other.
void setUpTextButton (juce::Component& parent, juce::TextButton& b, const juce::String& text, bool toggles, float fontSize,
                      float corner, int radioGroup, const Faces& f)
{
    parent.addAndMakeVisible (b);
    b.setButtonText (text);
    b.setClickingTogglesState (toggles);
    b.getProperties().set (VxProps::fontsize, fontSize);
    b.getProperties().set (VxProps::cornerfactor, corner);
    if (radioGroup != 0)
        b.setRadioGroupId (radioGroup, juce::sendNotification);
    b.setColour (juce::TextButton::buttonOnColourId, f.onFace);
    b.setColour (juce::TextButton::buttonColourId, f.offFace);
    b.setColour (juce::TextButton::textColourOnId, f.onText);
    b.setColour (juce::TextButton::textColourOffId, f.offText);
}

constexpr float buttonCorner = 4.0f;
const Faces laneFaces { juce::Colour (0xffd0d0d0), juce::Colour (0xff28292a), juce::Colour (0xff121212), juce::Colour (0xff909090) };
constexpr float laneFontSize = 0.85f, laneOnHover = 0.2f, laneOffHover = 0.09f;
const juce::Colour laneOutline (0xff404040);
const Faces powerFaces { juce::Colour (0xff606060), juce::Colour (0xff606060), juce::Colour (0xffe5e5e5), juce::Colour (0xff353535) };
const juce::Colour powerHoverBase (0xff686868);
constexpr float powerFontSize = 0.7f, powerIconScale = 0.9f, powerHover = 0.09f;
const Faces controlFaces { juce::Colour (0xff101010), juce::Colour (0xffd0d0d0), juce::Colour (0xff383838), juce::Colour (0xff909090) };
constexpr float controlFontSize = 0.7f;
const Faces closeFaces { juce::Colour (0xffd0d0d0), juce::Colour (0xff282828), juce::Colour (0xff202020), juce::Colour (0xff959595) };
constexpr float closeFontSize = 0.68f;

const juce::Colour editorBackground (0xff515254), labelColour (0xffc0c0c0);
constexpr float labelFontSize = 0.86f, backgroundCorner = 4.0f;

// Editor layout: the left column's inset, its top strip (close button and name) and the
// share of the control column; the lane container keeps a gap on its right.
constexpr int editorInset = 4, selectorGap = 6, selectorSideTrim = 2, selectorLeftTrim = 4, containerGap = 6;
constexpr float topStripShare = 0.08f, controlColumnShare = 0.18f, controlLeftShare = 0.15f, controlTrimShare = 0.05f,
                labelShare = 0.8f;

// A control button: name serves both as its text and as its svgname icon property, and iconScale
// goes into the scale property.
struct ControlDef
{
    const char* name;
    float iconScale;
};
// Entry i styles buttons[i] of StepCtrlButtonPanel.
constexpr ControlDef controlDefs[] = { { "dice", 0.99f }, { "erase", 0.99f }, { ">", 0.85f }, { "<", 0.85f } };
} // namespace

//==============================================================================
StepParamSelButton::StepParamSelButton()
{
    // The slider is never added as a child here; it only carries the lane choice to and from the
    // tree through the attacher.
    laneSlider.setSliderStyle (juce::Slider::LinearHorizontal);
    laneSlider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);

    for (int i = 0; i < numLanes; ++i)
    {
        // Lane button i stores i in its index property, which buttonClicked reads back. All lanes
        // share laneRadioGroup, so lighting one turns the others off.
        auto& lane = laneButtons[(size_t) i];
        setUpTextButton (*this, lane, gridlanes::lanes[(size_t) i].buttonText, true, laneFontSize, buttonCorner, laneRadioGroup,
                         laneFaces);
        lane.getProperties().set (VxProps::index, i);
        VxProps::setColour (lane, VxProps::outlinecolor, laneOutline);
        lane.setConnectedEdges (juce::Button::ConnectedOnTop | juce::Button::ConnectedOnBottom);
        lane.onBaseColor = laneFaces.onFace;
        lane.offBaseColor = laneFaces.offFace;
        lane.onAmount = laneOnHover;
        lane.offAmount = laneOffHover;
        lane.setLookAndFeel (laneLaf.get());
        lane.addListener (this);

        // The power switch toggles itself on click and then calls powerClicked. It is in no radio
        // group, so any number of lanes can be powered.
        auto& power = powerButtons[(size_t) i];
        setUpTextButton (*this, power, "pwr", true, powerFontSize, buttonCorner, 0, powerFaces);
        power.getProperties().set (VxProps::svgname, "pwr");
        power.getProperties().set (VxProps::scale, powerIconScale);
        power.onBaseColor = power.offBaseColor = powerHoverBase;
        power.onAmount = power.offAmount = powerHover;
        power.setLookAndFeel (powerLaf.get());
        power.onClick = [this, i] { powerClicked (i); };
    }
}

// The timer and listeners are removed first so no callback arrives during teardown. The
// look-and-feel members are declared after the buttons and so are destroyed before them, which is
// why the buttons drop them here.
StepParamSelButton::~StepParamSelButton()
{
    stopTimer (0);
    laneSlider.getValueObject().removeListener (this);
    for (auto& b : laneButtons)
    {
        b.removeListener (this);
        b.setLookAndFeel (nullptr);
    }
    for (auto& b : powerButtons)
        b.setLookAndFeel (nullptr);
}

// Binds the hidden slider to laneKey in patternTree (default 0, range 0..10 in steps of 1), then
// lights the stored lane and binds the power switches. With an invalid tree nothing is bound and
// currentLane keeps its value.
void StepParamSelButton::prepareParams (juce::ValueTree patternTree, const juce::String& laneKey, int track)
{
    if (! patternTree.isValid())
        return;
    attacher->attachToSlider (patternTree, laneKey, 0.0f, { 0.0, (double) (numLanes - 1), 0.0, 1.0 }, laneSlider);
    // Removing before adding leaves exactly one registration when this is called again.
    laneSlider.getValueObject().removeListener (this);
    laneSlider.getValueObject().addListener (this);
    // Whatever the tree held, the lane used is one of the eleven.
    currentLane = gridkit::clampLane ((int) laneSlider.getValue());
    // This is a silent toggle: the radio group turns the other lanes off, but buttonClicked is not
    // called, so the host's tab is not changed from here. A stored 14 lights lane 10, and a stored
    // -3 lights lane 0.
    laneButtons[(size_t) currentLane].setToggleState (true, juce::dontSendNotification);
    updateFromVt (patternTree, track);
}

// Binds power switch i to stepKey (powerHead, track, i) with a default of off; for track 2, switch
// 3 this is "Y_Z_C_13". The lane choice stays bound where prepareParams put it.
void StepParamSelButton::updateFromVt (juce::ValueTree patternTree, int track)
{
    if (! patternTree.isValid())
        return;
    for (int i = 0; i < numLanes; ++i)
        attacher->attachToButton (patternTree, gridlanes::stepKey (gridlanes::powerHead, track, i), false, powerButtons[(size_t) i], true);
}

// Passes through the radio group with notification, so buttonClicked stores the lane and tells the
// host unless the lane is already current. A value of 12.7 lights lane 10.
void StepParamSelButton::setValue (float lane)
{
    laneButtons[(size_t) gridkit::clampLane ((int) lane)].setToggleState (true, juce::sendNotification);
}

// The switch has already toggled itself when this runs. The host first re-applies every switch to
// the lane panels. triggerClick then asks for a click on this lane's button, which JUCE delivers
// asynchronously, so the shown lane changes afterwards.
void StepParamSelButton::powerClicked (int lane)
{
    if (auto* host = findParentComponentOfClass<GridStepLaneHost>())
        host->prmPwrButtonClicked();
    laneButtons[(size_t) lane].triggerClick();
}

// Reacts only to a lane button turning on. The radio group's turn-offs, repeat clicks on the
// current lane and any index outside 0..10 are ignored.
void StepParamSelButton::buttonClicked (juce::Button* b)
{
    if (b == nullptr || ! b->getToggleState())
        return;
    const int idx = VxProps::getInt (*b, VxProps::index, 0);
    if (idx == currentLane || idx < 0 || idx >= numLanes)
        return;
    currentLane = idx;
    // This is synchronous, so the bound tree holds the new lane before the host changes tab. The
    // timer that the value listener starts later finds the slider equal to currentLane and does
    // nothing.
    laneSlider.setValue ((double) idx, juce::sendNotificationSync);
    if (auto* host = findParentComponentOfClass<GridStepLaneHost>())
        host->setPrmIndex (idx);
}

// Any change of the slider's value object, including one made outside this class, restarts the
// single 100 ms timer. A burst of changes is therefore handled once, 100 ms after the last one.
void StepParamSelButton::valueChanged (juce::Value&)
{
    startTimer (0, laneFollowMs);
}

// Applies the same 100 ms debounce to slider notifications.
void StepParamSelButton::sliderValueChanged (juce::Slider*)
{
    startTimer (0, laneFollowMs);
}

// This timer is one-shot. It lights the lane the slider now holds without notification, so only
// the button row follows an outside change and the shown tab stays as it was. Negative values are
// skipped, and values above 10 light lane 10.
void StepParamSelButton::timerCallback (int id)
{
    if (id != 0)
        return;
    stopTimer (0);
    const int b = (int) laneSlider.getValue();
    if (b == currentLane || b < 0)
        return;
    currentLane = gridkit::clampLane (b);
    laneButtons[(size_t) currentLane].setToggleState (true, juce::dontSendNotification);
}

// Lays out eleven rows, 17 px apart and 16 px tall, starting 1 px down. The power switch takes x
// 0..18, and the lane button runs from x 22 to one pixel short of the right edge. At width 200,
// lane 10 sits at y 171 and its lane button is 177 px wide.
void StepParamSelButton::resized()
{
    const auto area = getLocalBounds();
    for (int i = 0; i < numLanes; ++i)
    {
        const int row = area.getY() + 1 + rowPitch * i;
        powerButtons[(size_t) i].setBounds (area.getX(), row, powerWidth, rowHeight);
        laneButtons[(size_t) i].setBounds (area.getX() + laneButtonX, row, juce::jmax (0, area.getWidth() - 1 - laneButtonX), rowHeight);
    }
}

//==============================================================================
StepCtrlButtonPanel::StepCtrlButtonPanel()
{
    // Each button shows its name as text and, through svgname and scale, as an icon; none of them
    // toggles.
    for (size_t i = 0; i < buttons.size(); ++i)
    {
        auto& b = buttons[i];
        setUpTextButton (*this, b, controlDefs[i].name, false, controlFontSize, buttonCorner, 0, controlFaces);
        b.getProperties().set (VxProps::svgname, controlDefs[i].name);
        b.getProperties().set (VxProps::scale, controlDefs[i].iconScale);
        b.setLookAndFeel (flatLaf.get());
    }
}

// The buttons drop the shared look-and-feel before flatLaf, which is declared after them, is
// destroyed.
StepCtrlButtonPanel::~StepCtrlButtonPanel()
{
    for (auto& b : buttons)
        b.setLookAndFeel (nullptr);
}

// Insets the area by 5% of the height top and bottom and by 3.5% of it (at least 1 px) on each
// side, then drops the bottom 30%. The rest is halved for dice and erase, and each half loses 15%
// at top and bottom. At 50 x 100, a becomes (3, 5, 44, 90) and 27 px are dropped. Dice gets 31 px
// less 4 at each end, and erase gets 32 px less 4.
void StepCtrlButtonPanel::resized()
{
    auto area = getLocalBounds();
    const int h = area.getHeight();
    const int dy = (int) (0.05f * (float) h);
    const int dx = juce::jmax (1, (int) (0.035f * (float) h));
    juce::Rectangle<int> a (area.getX() + dx, area.getY() + dy, juce::jmax (0, area.getWidth() - 2 * dx), juce::jmax (0, h - 2 * dy));
    a.removeFromBottom ((int) (0.3f * (float) a.getHeight()));
    auto dice = a.removeFromTop ((int) (0.5f * (float) a.getHeight()));
    auto erase = a;
    dice.reduce (0, (int) (0.15f * (float) dice.getHeight()));
    erase.reduce (0, (int) (0.15f * (float) erase.getHeight()));
    buttons[0].setBounds (dice);
    buttons[1].setBounds (erase);
}

//==============================================================================
GridStepEditPanel::GridStepEditPanel (int t, int p, juce::ValueTree r)
    : track (gridkit::clampTrack (t)), pattern (gridkit::clampPattern (p)), root (std::move (r))
{
    // The editor owns the lane panels; the tab container only borrows them, since addTab is told
    // not to delete them.
    for (int i = 0; i < StepParamSelButton::numLanes; ++i)
        lanes[(size_t) i] = std::make_unique<StepPanel> (track, i, pattern, root);

    background.setFill (editorBackground);
    addAndMakeVisible (background);
    addAndMakeVisible (selector);
    addAndMakeVisible (controls);

    // patternTree creates any missing track and pattern nodes, so opening the editor adds them to
    // the live state.
    selector.prepareParams (gridkit::patternTree (root, track, pattern), gridlanes::laneChoiceKey, track);

    // With no outline and a tab-bar depth of 0, the container shows only the current lane panel
    // and no tabs of its own; lanes are switched through setCurrentTabIndex.
    tabs.setOutline (0);
    tabs.setTabBarDepth (0);
    for (int i = 0; i < StepParamSelButton::numLanes; ++i)
        tabs.addTab (gridlanes::lanes[(size_t) i].tabName, juce::Colour (0x00000000), lanes[(size_t) i].get(), false);
    addAndMakeVisible (tabs);
    // All panels start hidden. The container makes the panel it shows visible, and the deferred
    // power pass below decides which panels stay shown.
    for (auto& lane : lanes)
        lane->setVisible (false);
    tabs.setCurrentTabIndex (selector.getCurrentLane(), true);

    setUpTextButton (*this, closeButton, {}, false, closeFontSize, buttonCorner, 0, closeFaces);
    closeButton.setLookAndFeel (closeLaf.get());
    // Without a GridStepEditHost ancestor, the click does nothing.
    closeButton.onClick = [this]
    {
        if (auto* host = findParentComponentOfClass<GridStepEditHost>())
            host->closeStepEditPanel();
    };

    addAndMakeVisible (trackLabel);
    // The label defaults to "TRK " + (track + 1), so track 0 reads "TRK 1". A name in the track's
    // settings node replaces it, and a node without the name property keeps the default.
    juce::String name = "TRK " + juce::String (track + 1);
    const auto settings = gridkit::trackSettingChild (root, vx::stateTree::trackTreeType (track + 1));
    if (settings.isValid())
        name = settings.getProperty (vx::stateTree::trackNameProp, name).toString();
    trackLabel.setText (name, juce::dontSendNotification);
    trackLabel.setJustificationType (juce::Justification::centred);
    trackLabel.setEditable (false, false);
    trackLabel.setColour (juce::Label::textColourId, labelColour);
    trackLabel.getProperties().set (VxProps::fontsize, labelFontSize);
    trackLabel.getProperties().set (VxProps::fontface, "Medium");
    trackLabel.setLookAndFeel (baseLaf.get());

    // The first power pass runs 300 ms after construction: it hides unpowered lane panels and
    // tells the hub. The SafePointer makes it do nothing if the editor has been deleted by then.
    juce::Component::SafePointer<GridStepEditPanel> safe (this);
    juce::Timer::callAfterDelay (firstPowerMs, [safe]
                                 {
                                     if (safe != nullptr)
                                         safe->prmPwrButtonClicked();
                                 });
}

GridStepEditPanel::~GridStepEditPanel()
{
    // The lane panels are not the container's to delete, and die before it.
    tabs.clearTabs();
    // closeLaf and baseLaf are declared after these members and so are destroyed first; the button
    // and label let go of them here.
    closeButton.setLookAndFeel (nullptr);
    trackLabel.setLookAndFeel (nullptr);
}

void GridStepEditPanel::applyPowerTo (int i)
{
    lanes[(size_t) i]->setVisible (selector.powerButtons[(size_t) i].getToggleState());
}

// Switching tabs makes the newly shown panel visible whatever its switch says, so the switch is
// applied again straight after. Lane 14 clamps to 10.
void GridStepEditPanel::setPrmIndex (int laneIndex)
{
    const int i = gridkit::clampLane (laneIndex);
    tabs.setCurrentTabIndex (i, true);
    applyPowerTo (i);
}

// Applies all eleven switches, then tells the nearest GridStepEditHost which track changed;
// without such a host, no one is told.
void GridStepEditPanel::prmPwrButtonClicked()
{
    for (int i = 0; i < StepParamSelButton::numLanes; ++i)
        applyPowerTo (i);
    if (auto* host = findParentComponentOfClass<GridStepEditHost>())
        host->stepPrmStateChanged (track);
}

// Pattern 40 clamps to 31. Each panel and its bars take the new pattern before recalling, bars
// first. Visibility is then re-applied from switches now bound to the new node, while the lane
// choice keeps the binding prepareParams made in the constructor.
void GridStepEditPanel::setCurPtrnIndex (int p)
{
    pattern = gridkit::clampPattern (p);
    auto node = gridkit::patternTree (root, track, pattern);
    selector.updateFromVt (node, track);
    for (int i = 0; i < StepParamSelButton::numLanes; ++i)
    {
        auto& lane = *lanes[(size_t) i];
        lane.pattern = pattern;
        lane.bars.pattern = pattern;
        lane.bars.recallSteplValues();
        lane.recallSteplValues();
        applyPowerTo (i);
    }
}

void GridStepEditPanel::resized()
{
    const int x = 0, y = 0, w = getWidth(), h = getHeight();
    juce::Path bg;
    bg.addRoundedRectangle (getLocalBounds().toFloat(), backgroundCorner);
    background.setPath (bg);

    // The left column is at most 210 px wide, less a 4 px inset on each side and 2 px at the
    // bottom. Its top 8% becomes a strip whose height sizes the square close button. At 800 x 300,
    // inner is (4, 4, 202, 290) and the strip is 23 px, giving a close button at (4, 4, 23, 23).
    const int lw = juce::jmin (w, leftColumnWidth);
    juce::Rectangle<int> inner (x + editorInset, y + editorInset, juce::jmax (0, lw - 2 * editorInset),
                                juce::jmax (0, h - 2 * editorInset));
    inner.removeFromBottom (2);
    const auto topStrip = inner.removeFromTop ((int) (topStripShare * (float) inner.getHeight()));
    const int s = topStrip.getHeight();
    closeButton.setBounds (x + editorInset, y + editorInset, s, s);

    // After a 6 px gap and side trims, the right 18% goes to the control column and the rest to
    // the selector. At 800 x 300 the selector is (10, 33, 160, 261), and the controls, trimmed 15%
    // on the left and 5% top and bottom, are (175, 45, 29, 235).
    inner.removeFromTop (selectorGap);
    inner.reduce (selectorSideTrim, 0);
    inner.removeFromLeft (selectorLeftTrim);
    auto a = inner;
    auto column = a.removeFromRight ((int) (controlColumnShare * (float) a.getWidth()));
    const int cw = column.getWidth();
    column.removeFromBottom (2);
    column.removeFromLeft ((int) (controlLeftShare * (float) cw));
    column.reduce (0, (int) (controlTrimShare * (float) column.getHeight()));
    controls.setBounds (column);
    selector.setBounds (a);

    // The label takes the right 80% of the strip but ends s px left of the selector's right edge.
    // Its left edge is pulled back when needed so it never starts past that end; at 800 x 300 it
    // is (45, 4, 102, 23).
    const int labelWidth = juce::jmin (topStrip.getWidth(), (int) (labelShare * (float) (lw - 2 * editorInset)));
    auto label = topStrip.withTrimmedLeft (topStrip.getWidth() - labelWidth);
    const int right = selector.getRight() - s;
    label = label.withLeft (juce::jmin (label.getX(), right)).withRight (right);
    trackLabel.setBounds (label.withY (y + editorInset).withHeight (s));

    tabs.setTabBarDepth (0);
    // The lane container fills the space right of the left column, less a 6 px gap on the right
    // (or all of it when narrower). At 800 x 300 it is (210, 0, 584, 292).
    tabs.setBounds (x + lw, y, juce::jmax (0, (w - lw) - juce::jmin (w - lw, containerGap)), juce::jmax (0, h - 2 * editorInset));
}
