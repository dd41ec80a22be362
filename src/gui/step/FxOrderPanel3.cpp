/*
 * Shows a step unit's effect order as a vertical editable toolbar and stores it per unit in the
 * value tree. The nested factory builds one styled tag per item id and makes the panel each tag's
 * listener. Drags reach orderChanged, which restarts a 50 ms write timer, so timerCallback stores
 * the order once the drags settle; the destructor writes any order still pending. setValueTree
 * must come first: until then the tree is empty, so nothing is stored.
 */
#include "gui/step/FxOrderPanel3.h"

#include "gui/laf/VxComponentProps.h"

#include <array>

namespace
{
const juce::Identifier stepModeTree ("stepmodetree");
constexpr std::array<const char*, FxOrderPanel3::numItems> captions { "TILT", "COMP", "LOFI", "DRIVE" };
constexpr int itemPreferred = 100, itemMin = 20, itemMax = 500;
constexpr juce::uint32 transparent = 0x00000000, itemFace = 0x00e0e0e0, textOff = 0xffe0e0e0, textOn = 0xffd0d0d0,
                       outline = 0xffd0d0d0;
} // namespace

FxOrderPanel3::FxOrderPanel3 (int u) : unit (u)
{
    addAndMakeVisible (toolbar);
    toolbar.setColour (juce::Toolbar::backgroundColourId, juce::Colour (transparent));
    toolbar.setEditingActive (true);
    toolbar.setVertical (true);
    toolbar.setStyle (juce::Toolbar::textOnly);
}

FxOrderPanel3::~FxOrderPanel3()
{
    if (isTimerRunning (writeTimer))
        writeOrder();
    for (int id = writeTimer; id <= spareTimer; ++id)
        stopTimer (id);
}

juce::Identifier FxOrderPanel3::orderProperty (int u)
{
    // jlimit clamps the unit to 0..15, so the letter runs A to P; unit 20 still gives 'P'.
    const auto letter = juce::String::charToString ((juce::juce_wchar) ('A' + juce::jlimit (0, 15, u)));
    return "B_C_" + letter + "_R_Z_a";
}

void FxOrderPanel3::setValueTree (juce::ValueTree root)
{
    tree = root;
    loadStateFromVt();
}

void FxOrderPanel3::loadStateFromVt()
{
    auto S = tree.getChildWithName (stepModeTree);
    const auto name = orderProperty (unit);
    // A missing property falls back to the default order; a rejected text is overwritten with the
    // default only when the step-mode child exists.
    const bool valid = toolbar.restoreOrder (factory, S.getProperty (name, VxDraggableToolbar::defaultOrder).toString());
    if (! valid && S.isValid())
        S.setProperty (name, VxDraggableToolbar::defaultOrder, nullptr);
}

void FxOrderPanel3::setEditMode (bool shouldEdit)
{
    if (shouldEdit)
    {
        toolbar.setEditingActive (true);
        // While editing, the blink timer flips blinkLevel between 0 and 1 every 50 ms.
        startTimer (blinkTimer, 50);
    }
    else
    {
        stopTimer (blinkTimer);
        startTimer (editOffTimer, 60);
    }
}

void FxOrderPanel3::writeOrder()
{
    auto S = tree.getChildWithName (stepModeTree);
    // Without the step-mode child the order stays only on screen.
    if (! S.isValid())
        return;
    S.setProperty (orderProperty (unit), toolbar.orderText(), nullptr);
}

void FxOrderPanel3::timerCallback (int timerID)
{
    switch (timerID)
    {
        case writeTimer:
            // Stopping first makes the write one-shot: a burst of orderChanged calls keeps
            // restarting the countdown and ends in one write.
            stopTimer (writeTimer);
            writeOrder();
            break;
        case blinkTimer:
            blinkLevel = blinkLevel > 0.5f ? 0.0f : 1.0f;
            break;
        case editOffTimer:
            stopTimer (editOffTimer);
            break;
        default:
            stopTimer (timerID);
            break;
    }
}

void FxOrderPanel3::resized()
{
    const auto b = getLocalBounds();
    // Insets 1 px at each side and 2 px at top and bottom: a 100 px tall panel gets a 96 px
    // toolbar.
    toolbar.setBounds (b.getX() + 1, b.getY() + 2, juce::jmax (b.getWidth() - 2, 0),
                       juce::jmax (juce::jmax (b.getHeight() - 2, 0) - 2, 0));
}

//==============================================================================
void FxOrderPanel3::DemoToolbarItemFactory::getAllToolbarItemIds (juce::Array<int>& ids)
{
    ids.add (1, 2, 3, 4, separatorBarId, spacerId, flexibleSpacerId);
}

void FxOrderPanel3::DemoToolbarItemFactory::getDefaultItemSet (juce::Array<int>& ids)
{
    ids.add (1, 2, 3, 4);
}

juce::String FxOrderPanel3::DemoToolbarItemFactory::captionFor (int itemId)
{
    // Ids outside 1..4, such as separators and spacers, get "----".
    return itemId >= 1 && itemId <= numItems ? juce::String (captions[(size_t) (itemId - 1)]) : juce::String ("----");
}

juce::ToolbarItemComponent* FxOrderPanel3::DemoToolbarItemFactory::createItem (int itemId)
{
    // Every id, spacers included, becomes a tag; the toolbar takes ownership of the returned item.
    auto* item = new CustomToolbarButton (itemId, captionFor (itemId));
    item->addListener (&panel);
    return item;
}

FxOrderPanel3::DemoToolbarItemFactory::CustomToolbarButton::CustomToolbarButton (int id, const juce::String& caption)
    : juce::ToolbarItemComponent (id, caption, true)
{
    setLookAndFeel (tagLaf);
    setTooltip ("FX Order button");
    setTooltip ("You can change the FX order by dragging");
    getProperties().set ("id", id);
    getProperties().set (VxProps::fontsize, 0.9);
    getProperties().set (VxProps::outlinecolor, juce::Colour (outline).toString());
    setColour (juce::TextButton::buttonColourId, juce::Colour (itemFace));
    setColour (juce::TextButton::buttonOnColourId, juce::Colour (itemFace));
    setColour (juce::TextButton::textColourOffId, juce::Colour (textOff));
    setColour (juce::TextButton::textColourOnId, juce::Colour (textOn));
    // Toolbar background colours go transparent so only the tag look-and-feel paints the item.
    for (auto colourId : { juce::Toolbar::backgroundColourId, juce::Toolbar::buttonMouseOverBackgroundColourId,
                     juce::Toolbar::buttonMouseDownBackgroundColourId })
        setColour (colourId, juce::Colour (transparent));
}

FxOrderPanel3::DemoToolbarItemFactory::CustomToolbarButton::~CustomToolbarButton()
{
    // Detaching here keeps the component from pointing at tagLaf after that member is destroyed
    // but before the base class is.
    setLookAndFeel (nullptr);
}

bool FxOrderPanel3::DemoToolbarItemFactory::CustomToolbarButton::getToolbarItemSizes (int, bool, int& preferred,
                                                                                       int& minSize, int& maxSize)
{
    // The same sizes whatever the toolbar's thickness or direction.
    preferred = itemPreferred;
    minSize = itemMin;
    maxSize = itemMax;
    return true;
}

void FxOrderPanel3::DemoToolbarItemFactory::CustomToolbarButton::handleCommandMessage (int)
{
    // Any command message lightens the face and repaints.
    setColour (juce::TextButton::buttonColourId, juce::Colour (outline).brighter (0.2f));
    repaint();
}
