/*
 * A modulation slot shown on a modulatable knob. depthSlider holds the depth from -1 to 1, and
 * srcSlider's value holds the chosen source: 0 for none, otherwise 1 to 14. The source is set from
 * a right-click popup menu or by dropping a modulator badge, and each source change runs
 * updateModTargetDisp. That method recolours and captions the depth knob and passes the colour and
 * polarity to the parent VxModulatableKnob; depth changes are reported to it as well.
 * setAttachment binds both sliders to the value tree, and a retrying timer then waits for
 * visibility and an editor before listening to the editor's polarity and hovered-source values.
 */
#include "gui/base/FxModKnob.h"

#include "gui/base/VxModulatableKnob.h"
#include "gui/base/VxWidgetHosts.h"
#include "gui/laf/VxComponentProps.h"

namespace
{
const juce::Identifier popupfontsizeProp ("popupfontsize");
// Delays in ms: attach and first-display retries every 1 s, a retry 2 s after a resize, the first
// blink after 10 ms and then every 350 ms, a refresh 300 ms after connecting, and a repaint 100 ms
// after the menu closes.
constexpr int attachRetryMs = 1000, resizeRetryMs = 2000, blinkStartMs = 10, blinkMs = 350, refreshMs = 300,
              menuClosedMs = 100;
constexpr float menuWidthShare = 0.06f, menuItemHeightShare = 0.033f;

struct SourceItem
{
    const char* menuText;
    int group;
};

// Sources 1..14: menu text and modulation-page group.
const SourceItem sourceItems[] = { { "Velocity", 0 }, { "Random1 Uni", 0 }, { "Random2 Bi", 0 }, { "Alternate", 0 },
                                   { "LFO1", 1 },     { "LFO2", 1 },        { "2D LFO X1", 2 },  { "2D LFO Y1", 2 },
                                   { "2D LFO X2", 2 }, { "2D LFO Y2", 2 },  { "S&H1", 3 },       { "S&H2", 3 },
                                   { "Env1", 4 },     { "Env2", 4 } };
// Sources 1 to 4 go in the Track submenu, and the rest go in LFO/S&H/Env.
constexpr int numTrackSources = 4;
} // namespace

const juce::Colour FxModKnob::idleOutline (0xff454545), FxModKnob::dropOutline (0xffffffff);

//==============================================================================
void FxModKnob::PopupSlider::mouseDown (const juce::MouseEvent& e)
{
    // A right-click opens the enclosing slot's source menu instead of adjusting the depth.
    if (e.mods.isRightButtonDown())
    {
        if (auto* slot = findParentComponentOfClass<FxModKnob>())
            slot->openPopupMenu (e);
        return;
    }
    juce::Slider::mouseDown (e);
}

double FxModKnob::PopupSlider::snapValue (double v, DragMode mode)
{
    // Only while dragging, a value within 0.005 of 0.5 snaps to 0.5, so 0.503 becomes 0.5; values
    // set from code pass through unchanged.
    return mode != notDragging && v > 0.495 && v < 0.505 ? 0.5 : v;
}

//==============================================================================
FxModKnob::FxModKnob()
{
    addAndMakeVisible (depthSlider);
    depthSlider.setName ("Mod");
    depthSlider.setTooltip ("Modulation of this parameter. Right click to assign a modulation source. Left click to adjust amount.");
    depthSlider.setLookAndFeel (modKnobLaf);
    depthSlider.getProperties().set (popupfontsizeProp, 0.9);
    depthSlider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    depthSlider.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    depthSlider.setRotaryParameters (3.2986722f, 9.2676983f, true);
    depthSlider.setColour (juce::Slider::textBoxOutlineColourId, idleOutline);
    depthSlider.setColour (juce::Slider::textBoxBackgroundColourId, juce::Colour (0xff303030));
    depthSlider.setTextValueSuffix ({});
    // Every depth change, including changes made from code, is passed to the parent knob for this
    // slot.
    depthSlider.onValueChange = [this] { reportDepthToKnob(); };
    updateModTargetDisp();
}

FxModKnob::~FxModKnob()
{
    // Stops every timer id from blinkTimer through menuClosedTimer.
    for (int id = blinkTimer; id <= menuClosedTimer; ++id)
        stopTimer (id);
    // The menu's callback holds only a safe pointer, but an open menu of a dead slot would
    // linger on screen.
    if (menuOpen)
        juce::PopupMenu::dismissAllActiveMenus();
    srcSlider.getValueObject().removeListener (this);
    polarityValue.removeListener (this);
    indicatorValue.removeListener (this);
    depthSlider.setLookAndFeel (nullptr);
}

void FxModKnob::reportDepthToKnob()
{
    if (auto* knob = findParentComponentOfClass<VxModulatableKnob>())
        knob->setModValProp (slotIndex, depthSlider.getValue());
}

void FxModKnob::setAttachment (juce::ValueTree tree, const juce::String& sourceProperty, const juce::String& depthProperty, int track)
{
    trackIndex = track;
    // Cleared so that the first-display timer refreshes the display again for the new binding.
    isFirstDispDone = false;
    paramAttacher->attachToSlider (tree, sourceProperty, 0.0f,
                                   juce::NormalisableRange<double> (0.0, (double) (paramAttacher->numModSources - 1), 1.0), srcSlider);
    paramAttacher->attachToSlider (tree, depthProperty, 0.0f, juce::NormalisableRange<double> (-1.0, 1.0), depthSlider);
    srcSlider.getValueObject().addListener (this);
    updateModTargetDisp();
    // Both timers retry every second until the slot is visible; the connection also needs an
    // editor to be found.
    startTimer (connectTimer, attachRetryMs);
    startTimer (firstDisplayTimer, attachRetryMs);
    reportDepthToKnob();
    isAttached = true;
}

juce::Colour FxModKnob::sourceColour (int s) const
{
    if (s < 1 || s > ModSrcHandler::numSources)
        return juce::Colour (0x00000000);
    const juce::Colour groupColours[] = { colorTheme->modTrkSrcColor, colorTheme->modLfoColor, colorTheme->modTwoDLfoColor,
                                          colorTheme->modSahColor, colorTheme->modEnvColor };
    // Example: source 5, LFO1, is in group 1, so it gets modLfoColor.
    return groupColours[sourceGroup (s)];
}

int FxModKnob::sourceGroup (int s)
{
    return s >= 1 && s <= ModSrcHandler::numSources ? sourceItems[s - 1].group : 0;
}

void FxModKnob::updateModTargetDisp()
{
    const int s = (int) srcSlider.getValue();
    depthSlider.getProperties().set (VxProps::modsrc, s >= 1 && s <= ModSrcHandler::numSources ? modSrcHandler->modSrcCaptions[(size_t) s - 1] : juce::String ("-"));
    depthSlider.setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    auto c = juce::Colour (0x00000000);
    // With no source, the track and text become transparent and the depth resets to 0; through
    // onValueChange, that 0 also reaches the parent knob.
    if (s == 0)
    {
        depthSlider.setColour (juce::Slider::trackColourId, c);
        depthSlider.setColour (juce::Slider::textBoxTextColourId, c);
        depthSlider.setMouseCursor (juce::MouseCursor::NormalCursor);
        depthSlider.setValue (0.0, juce::sendNotification);
    }
    else if (s >= 1 && s <= ModSrcHandler::numSources)
    {
        c = sourceColour (s);
        depthSlider.setColour (juce::Slider::trackColourId, c);
        depthSlider.setColour (juce::Slider::textBoxTextColourId, c.brighter (0.35f));
        depthSlider.setColour (juce::Slider::textBoxBackgroundColourId, dispBgColor);
    }

    int polarity = 0;
    auto* editor = VxEditorLink::findEditor (*this);
    // Polarity is looked up with the 0-based source and this slot's track. Without an editor it
    // stays 0, and the polindex property keeps its previous value.
    if (editor != nullptr && s >= 1)
    {
        polarity = VxEditorLink::modSrcPolarity (*editor, s - 1, trackIndex);
        depthSlider.getProperties().set (VxProps::polindex, polarity);
    }

    if (auto* knob = findParentComponentOfClass<VxModulatableKnob>())
    {
        // The parent knob gets this slot's colour c, which stays transparent when no source is
        // set.
        knob->setModTrackColor (slotIndex, c, polarity);
        knob->repaint();
    }
    depthSlider.repaint();
}

void FxModKnob::setSrcVal (double v)
{
    // The display is also refreshed directly, so it updates even before this slot listens to the
    // source value.
    srcSlider.setValue (v, juce::sendNotification);
    updateModTargetDisp();
}

void FxModKnob::setValue (float v) { depthSlider.setValue ((double) v, juce::sendNotification); }

void FxModKnob::reset()
{
    depthSlider.setValue (0.0, juce::sendNotification);
    srcSlider.setValue (0.0, juce::sendNotification);
}

void FxModKnob::setDispBgColor (juce::Colour c)
{
    dispBgColor = c;
    depthSlider.setColour (juce::Slider::textBoxBackgroundColourId, c);
    depthSlider.repaint();
    repaint();
}

void FxModKnob::setOutlineColor (juce::Colour c)
{
    outlineColor = c;
    depthSlider.setColour (juce::Slider::rotarySliderOutlineColourId, c);
}

void FxModKnob::connectTo (juce::Value& polarity, juce::Value& hoveredSource)
{
    polarityValue.referTo (polarity);
    indicatorValue.referTo (hoveredSource);
    polarityValue.addListener (this);
    indicatorValue.addListener (this);
    isConnected = true;
}

void FxModKnob::setModPolAndIndctSrcValue (juce::Value& polarity, juce::Value& hoveredSource)
{
    connectTo (polarity, hoveredSource);
}

void FxModKnob::openPopupMenu (const juce::MouseEvent&)
{
    // Disabled slots, and slots not inside an editor, show no menu.
    if (! isEnabled())
        return;
    auto* editor = VxEditorLink::findEditor (*this);
    if (editor == nullptr)
        return;

    juce::PopupMenu menu, trackMenu, modMenu;
    // Item ids are 1 for Clear and s + 1 for source s, so menuResult recovers the source as result
    // - 1, and Clear maps to 0. Example: LFO1 is source 5, with id 6.
    menu.addItem (1, "Clear");
    for (int s = 1; s <= ModSrcHandler::numSources; ++s)
        (s <= numTrackSources ? trackMenu : modMenu).addItem (s + 1, sourceItems[s - 1].menuText);
    menu.addSubMenu ("Track", trackMenu);
    menu.addSubMenu ("LFO/S&H/Env", modMenu);
    // Opening the mod panel is offered only when a source is set.
    if ((int) srcSlider.getValue() != 0)
    {
        menu.addSeparator();
        menu.addItem (openModPanelId, "Open Mod Panel");
    }

    // Example: a 1000 x 600 editor gives menus at least 60 px wide with 19 px items.
    const auto options = juce::PopupMenu::Options()
                             .withMinimumWidth ((int) (menuWidthShare * (float) editor->getWidth()))
                             .withStandardItemHeight ((int) (menuItemHeightShare * (float) editor->getHeight()))
                             .withMaximumNumColumns (8)
                             .withTargetComponent (&depthSlider)
                             .withParentComponent (editor);
    // Recorded so that the destructor can dismiss a menu that is still open.
    menuOpen = true;
    // The callback holds a SafePointer, so a slot deleted while its menu is open is not called.
    menu.showMenuAsync (options, [safe = juce::Component::SafePointer<FxModKnob> (this)] (int result)
    {
        if (safe != nullptr)
            safe->menuResult (result);
    });
}

void FxModKnob::menuResult (int r)
{
    menuOpen = false;
    // Result 0 means the menu was dismissed without a choice, and then nothing changes.
    if (r == openModPanelId)
    {
        const int s = (int) srcSlider.getValue();
        // The panel opens on the current source's group, for this slot's track.
        if (auto* hub = findParentComponentOfClass<VxModPanelHost>(); hub != nullptr && s >= 1)
            hub->modPanelButtonClicked (true, trackIndex, sourceGroup (s));
    }
    else if (r != 0)
    {
        srcSlider.setValue ((double) (r - 1), juce::sendNotification);
    }
    startTimer (menuClosedTimer, menuClosedMs);
}

int FxModKnob::knownSource (const juce::var& description) const
{
    // Only string descriptions are looked up. The handler's 1-based source becomes 0-based, so a
    // negative result means the id is unknown.
    return description.isString() ? modSrcHandler->getSourceForId (description.toString()) - 1 : -1;
}

bool FxModKnob::isInterestedInDragSource (const SourceDetails& details)
{
    return isEnabled() && knownSource (details.description) >= 0;
}

void FxModKnob::itemDragEnter (const SourceDetails& details)
{
    if (knownSource (details.description) < 0)
        return;
    if (auto* source = details.sourceComponent.get())
        source->setMouseCursor (juce::MouseCursor::NoCursor);
    // While a known badge is over the slot, the cursor is hidden over both badge and slot and the
    // display gets a white outline.
    setMouseCursor (juce::MouseCursor::NoCursor);
    depthSlider.setColour (juce::Slider::textBoxOutlineColourId, dropOutline);
}

void FxModKnob::itemDragExit (const SourceDetails& details)
{
    // The badge's cursor is restored even for a drag that this slot did not highlight.
    if (knownSource (details.description) >= 0)
        depthSlider.setColour (juce::Slider::textBoxOutlineColourId, idleOutline);
    if (auto* source = details.sourceComponent.get())
        source->setMouseCursor (juce::MouseCursor::NormalCursor);
}

void FxModKnob::itemDropped (const SourceDetails& details)
{
    const int i = knownSource (details.description);
    if (i >= 0)
    {
        srcSlider.getValueObject().addListener (this);
        // Stored 1-based, because 0 means no source.
        srcSlider.setValue ((double) (i + 1), juce::sendNotification);
        updateModTargetDisp();
    }
    depthSlider.setColour (juce::Slider::textBoxOutlineColourId, idleOutline);
    if (auto* source = details.sourceComponent.get())
        source->setMouseCursor (juce::MouseCursor::NormalCursor);
}

void FxModKnob::valueChanged (juce::Value& v)
{
    // Three shared values arrive here, and each is told apart by its underlying source.
    if (v.refersToSameSourceAs (srcSlider.getValueObject()))
    {
        updateModTargetDisp();
        reportDepthToKnob();
    }
    else if (v.refersToSameSourceAs (polarityValue))
    {
        updateModTargetDisp();
    }
    else if (v.refersToSameSourceAs (indicatorValue) && isEnabled())
    {
        const int s = (int) srcSlider.getValue();
        if (s <= 0)
        {
            stopTimer (blinkTimer);
            return;
        }
        // d is the hovered badge's 0-based index, read through its string form; a negative value
        // never matches.
        const int d = indicatorValue.getValue().toString().getIntValue();
        // Example: hovering the LFO1 badge publishes 4, so the slots whose source is 5 start
        // blinking.
        if (d >= 0 && s == d + 1)
        {
            startTimer (blinkTimer, blinkStartMs);
        }
        else
        {
            stopTimer (blinkTimer);
            // The indicator is cleared only if it reads as on; a missing property counts as on and
            // is written as 0.
            if (VxProps::getInt (depthSlider, VxProps::indicator, 1) == 1)
            {
                depthSlider.getProperties().set (VxProps::indicator, 0);
                depthSlider.repaint();
            }
        }
    }
}

void FxModKnob::timerCallback (int timerID)
{
    switch (timerID)
    {
        case blinkTimer:
            // Rescheduled at 350 ms, so only the first toggle comes after the short start delay;
            // each tick flips the indicator between 0 and 1.
            startTimer (blinkTimer, blinkMs);
            depthSlider.getProperties().set (VxProps::indicator, 1 - VxProps::getInt (depthSlider, VxProps::indicator, 0));
            depthSlider.repaint();
            break;
        case connectTimer:
            // The connection is retried until the slot is visible, attached and not yet connected;
            // once connected, later ticks do nothing.
            if (isVisible() && ! isConnected && isAttached)
            {
                if (auto* editor = VxEditorLink::findEditor (*this))
                {
                    stopTimer (connectTimer);
                    auto polarity = VxEditorLink::modPolarityChanged (*editor);
                    auto hovered = VxEditorLink::hoveredModSrc (*editor);
                    connectTo (polarity, hovered);
                    updateModTargetDisp();
                    startTimer (refreshTimer, refreshMs);
                }
            }
            break;
        case firstDisplayTimer:
            // Runs the display refresh once, on the first tick that finds the slot visible.
            if (isFirstDispDone)
            {
                stopTimer (firstDisplayTimer);
            }
            else if (isVisible())
            {
                stopTimer (firstDisplayTimer);
                updateModTargetDisp();
                isFirstDispDone = true;
            }
            break;
        case refreshTimer:
            stopTimer (refreshTimer);
            updateModTargetDisp();
            break;
        case menuClosedTimer:
            stopTimer (menuClosedTimer);
            repaint();
            break;
        default:
            break;
    }
}

void FxModKnob::resized()
{
    depthSlider.setBounds (getLocalBounds());
    // A resize ends any blink, and the indicator property keeps whatever value it had.
    stopTimer (blinkTimer);
    // While the slot is showing, the connection check is retried after 2 s.
    if (isShowing())
        startTimer (connectTimer, resizeRetryMs);
}
