/*
 * Shows a grid track's effect order as a vertical, always-editable toolbar of four text items
 * built by the nested factory, and keeps the order in the track's settings tree. setValueTree must
 * come first: it sets the root and property id, then restores the toolbar and repairs a bad stored
 * value. A drop reports orderChanged, which arms a 50 ms write timer so a burst of moves writes
 * once. The other timers animate a highlight level and turn edit mode off after a short delay.
 */
#include "gui/grid/FxOrderPanel2.h"

#include "gui/grid/SamplerFxHosts.h"
#include "gui/laf/VxComponentProps.h"

#include <array>

namespace
{
constexpr std::array<const char*, 4> captions { "TILT", "COMP", "LOFI", "DRIVE" };
constexpr int itemPreferred = 100, itemMin = 20, itemMax = 500;
constexpr juce::uint32 transparent = 0x00000000, itemFace = 0x00e0e0e0, textOff = 0xffe0e0e0, textOn = 0xffd0d0d0,
                       outline = 0xffd0d0d0;
const juce::Identifier idProp ("id");
} // namespace

FxOrderPanel2::FxOrderPanel2 (int t) : track (SamplerFxIds::clampTrack (t))
{
    addAndMakeVisible (toolbar);
    toolbar.setColour (juce::Toolbar::backgroundColourId, juce::Colour (transparent));
    toolbar.setEditingActive (true);
    toolbar.setVertical (true);
    // Text-only style so items draw only their captions.
    toolbar.setStyle (juce::Toolbar::textOnly);
}

FxOrderPanel2::~FxOrderPanel2()
{
    // An order dragged less than 50 ms before the page closes is kept.
    if (isTimerRunning (writeTimer))
        writeOrder();
    // Stops every timer id from the write timer through the spare one.
    for (int id = writeTimer; id <= spareTimer; ++id)
        stopTimer (id);
}

juce::Identifier FxOrderPanel2::orderProperty (int t)
{
    return "X_" + SamplerFxIds::trackLetter (t) + "_Z_a";
}

juce::ValueTree FxOrderPanel2::orderTree() const
{
    return SamplerFxIds::trackSettingChild (root, SamplerFxIds::trackTreeName (track));
}

void FxOrderPanel2::setValueTree (juce::ValueTree r)
{
    root = r;
    orderId = orderProperty (track);
    auto tree = orderTree();
    // A track with no stored order reads the default text.
    const auto stored = tree.getProperty (orderId, VxDraggableToolbar::defaultOrder).toString();
    // A stored text that is no arrangement of the four effects gives way to the default, in
    // the tree too, so the track's chain and the toolbar agree.
    if (! toolbar.restoreOrder (factory, stored) && tree.isValid())
        tree.setProperty (orderId, VxDraggableToolbar::defaultOrder, nullptr);
}

void FxOrderPanel2::writeOrder()
{
    auto tree = orderTree();
    // Writes nothing before setValueTree has set a valid tree and property id.
    if (tree.isValid() && orderId.isValid())
        tree.setProperty (orderId, toolbar.orderText(), nullptr);
}

void FxOrderPanel2::setEditMode (bool shouldEdit)
{
    toolbar.setEditingActive (shouldEdit);
    // Turning editing on starts the highlight; turning it off stops it and defers the reset by 60
    // ms.
    if (shouldEdit)
        startTimer (highlightTimer, highlightMs);
    else
    {
        stopTimer (highlightTimer);
        startTimer (editOffTimer, editOffMs);
    }
}

void FxOrderPanel2::timerCallback (int timerID)
{
    switch (timerID)
    {
        case writeTimer:
            stopTimer (writeTimer);
            writeOrder();
            break;
        case highlightTimer:
            // A level swinging between 0 and 1 while editing; nothing draws it yet.
            highlightLevel += highlightStep;
            // The level steps 0.05 every 50 ms and reverses at either end; starting at 1.0 it goes
            // to 1.05, then back down through 1.0, 0.95 and so on.
            if (highlightLevel <= 0.0f || highlightLevel >= 1.0f)
                highlightStep = -highlightStep;
            break;
        case editOffTimer:
            stopTimer (editOffTimer);
            // Only true if editing was turned back on within the 60 ms; then it is stopped again
            // and editing made inactive.
            if (isTimerRunning (highlightTimer))
            {
                stopTimer (highlightTimer);
                toolbar.setEditingActive (false);
            }
            // Puts the level and step back to their starting values for the next edit session.
            highlightLevel = 1.0f;
            highlightStep = 0.05f;
            break;
        default:
            // Any other id, such as the spare timer, is stopped on its first tick.
            stopTimer (timerID);
            break;
    }
}

void FxOrderPanel2::resized()
{
    const auto b = getLocalBounds();
    // Insets 1 pixel at the sides, 2 at the top and 4 in total from the height, never below zero.
    toolbar.setBounds (b.getX() + 1, b.getY() + 2, juce::jmax (b.getWidth() - 2, 0),
                       juce::jmax (juce::jmax (b.getHeight() - 2, 0) - 2, 0));
}

//==============================================================================
void FxOrderPanel2::DemoToolbarItemFactory::getAllToolbarItemIds (juce::Array<int>& ids)
{
    // Ids 1 to 4 are the effects; the rest are the toolbar's standard separator and spacers.
    ids.add (1, 2, 3, 4, separatorBarId, spacerId, flexibleSpacerId);
}

void FxOrderPanel2::DemoToolbarItemFactory::getDefaultItemSet (juce::Array<int>& ids)
{
    ids.add (1, 2, 3, 4);
}

juce::String FxOrderPanel2::DemoToolbarItemFactory::captionFor (int itemId)
{
    return itemId >= 1 && itemId <= (int) captions.size() ? juce::String (captions[(size_t) (itemId - 1)]) : juce::String ("----");
}

juce::ToolbarItemComponent* FxOrderPanel2::DemoToolbarItemFactory::createItem (int itemId)
{
    // The panel pointer may already be null; the button checks its own safe pointer before each
    // call.
    return new CustomToolbarButton (itemId, captionFor (itemId), panel.getComponent());
}

// The third argument marks the item as used as a button, so it takes clicks.
FxOrderPanel2::CustomToolbarButton::CustomToolbarButton (int id, const juce::String& caption, FxOrderPanel2* owner)
    : juce::ToolbarItemComponent (id, caption, true), panel (owner)
{
    setLookAndFeel (laf);
    setTooltip ("FX Order button");
    getProperties().set (idProp, id);
    getProperties().set (VxProps::fontsize, 0.7);
    getProperties().set (VxProps::outlinecolor, juce::Colour (outline).toString());
    setColour (juce::TextButton::buttonOnColourId, juce::Colour (itemFace));
    setColour (juce::TextButton::buttonColourId, juce::Colour (itemFace));
    setColour (juce::TextButton::textColourOffId, juce::Colour (textOff));
    setColour (juce::TextButton::textColourOnId, juce::Colour (textOn));
    for (auto colourId : { juce::Toolbar::buttonMouseDownBackgroundColourId, juce::Toolbar::buttonMouseOverBackgroundColourId,
                           juce::Toolbar::backgroundColourId })
        setColour (colourId, juce::Colour (transparent));
    // The page hears clicks through a safe pointer: an item may outlive it (the toolbar owns it).
    onClick = [this] {
        if (panel != nullptr)
            panel->buttonClicked (this);
    };
}

FxOrderPanel2::CustomToolbarButton::~CustomToolbarButton()
{
    // Clears the look-and-feel before the button's own shared instance is destroyed.
    setLookAndFeel (nullptr);
}

bool FxOrderPanel2::CustomToolbarButton::getToolbarItemSizes (int, bool, int& preferred, int& minSize, int& maxSize)
{
    preferred = itemPreferred;
    minSize = itemMin;
    maxSize = itemMax;
    // Returning true makes the toolbar use these sizes: 100 preferred, 20 to 500.
    return true;
}

void FxOrderPanel2::CustomToolbarButton::handleCommandMessage (int)
{
    // Replaces the framework's click trigger: a triggered item is recoloured, never clicked.
    setColour (juce::TextButton::buttonColourId, juce::Colour (outline).brighter (0.2f));
    repaint();
}
