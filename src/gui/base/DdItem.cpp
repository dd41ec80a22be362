/*
 * A draggable modulator badge. resized splits the badge into an icon half and a label half and
 * builds both as filled paths in the item colour. Mouse enter and exit publish or clear the
 * hovered source on the editor so that matching modulation slots can react. Dragging starts a drag
 * whose description is the badge's id, which the drop targets resolve to a source.
 */
#include "gui/base/DdItem.h"

#include "engine/shared/ModSrcHandler.h"
#include "gui/base/VxWidgetHosts.h"
#include "gui/laf/VxFonts.h"

namespace
{
// iconBox matches the extent of the arrow's points, and the corner rounding is in those same
// units.
constexpr float iconBox = 1180.0f, cornerRounding = 12.0f;
/** Hovering a badge whose name is none of the fourteen sources publishes this. */
constexpr int unknownSource = 14;
} // namespace

DdItem::DdItem (const juce::String& id, const juce::String& label, juce::Colour colour)
    : dragId (id), labelText (label), itemColour (colour)
{
    iconPath.setFill (itemColour);
    labelPath.setFill (itemColour);
    addAndMakeVisible (iconPath);
    addAndMakeVisible (labelPath);
    // The child paths ignore the mouse, so enter, exit and drag reach the badge itself.
    iconPath.setInterceptsMouseClicks (false, false);
    labelPath.setInterceptsMouseClicks (false, false);
    setTooltip ("Drag and drop this modulator to a crossed circle next to a parameter for assignment");
}

juce::Path DdItem::makeArrowIcon()
{
    // Clockwise from the top tip: four arrow heads on a cross of 200-unit arms.
    const float pts[][2] = { { 590, 0 },    { 875, 290 },   { 690, 290 },  { 690, 490 },   { 890, 490 },   { 890, 303 },
                             { 1180, 587.5f }, { 890, 877 }, { 890, 690 }, { 690, 690 },  { 690, 890 },   { 875, 890 },
                             { 590, 1180 }, { 300, 890 },   { 490, 890 },  { 490, 690 },   { 290, 690 },   { 290, 877 },
                             { 0, 587.5f },  { 290, 303 },  { 290, 490 },  { 490, 490 },   { 490, 290 },   { 300, 290 } };
    juce::Path p;
    p.startNewSubPath (pts[0][0], pts[0][1]);
    for (size_t i = 1; i < std::size (pts); ++i)
        p.lineTo (pts[i][0], pts[i][1]);
    p.closeSubPath();
    // The flag is set on the rounded copy as well, so the returned path fills with non-zero
    // winding.
    p.setUsingNonZeroWinding (true);
    auto rounded = p.createPathWithRoundedCorners (cornerRounding);
    rounded.setUsingNonZeroWinding (true);
    return rounded;
}

void DdItem::resized()
{
    const auto b = getLocalBounds().toFloat();
    const float bw = juce::jmax (b.getWidth() - 1.0f, 0.0f), bh = juce::jmax (b.getHeight() - 1.0f, 0.0f);
    const juce::Rectangle<float> area (b.getX() + 0.5f, b.getY() + 0.5f, bw, bh);
    // The right half holds the label and the left half the icon, inside bounds inset by half a
    // pixel. Example: an 81 x 41 badge gives an 80 x 40 area, with the label 40 px wide starting
    // at x 40.5.
    labelArea = area.withLeft (area.getRight() - 0.5f * bw);
    iconArea = area.withRight (labelArea.getX());

    auto icon = makeArrowIcon();
    // The icon is inset by 6% of the inner height and scaled from its 1180 box to fit centred; an
    // empty target leaves no icon at all.
    const auto iconTarget = iconArea.reduced (0.06f * bh);
    if (! iconTarget.isEmpty())
        icon.applyTransform (juce::RectanglePlacement (juce::RectanglePlacement::centred)
                                 .getTransformToFit ({ 0.0f, 0.0f, iconBox, iconBox }, iconTarget));
    iconPath.setPath (iconTarget.isEmpty() ? juce::Path() : icon);

    juce::GlyphArrangement glyphs;
    // Example: with a 40 px inner height, a single-letter label is 24 px high and a longer one
    // 20.4 px; the text sits on one line at the bottom left and is squeezed to no less than 80% of
    // its width.
    const auto font = juce::Font (VxFonts::forName ("SemiBold")).withHeight (labelHeight (bh)).boldened();
    glyphs.addFittedText (font, labelText, labelArea.getX(), labelArea.getY(), labelArea.getWidth(), labelArea.getHeight(),
                          juce::Justification::bottomLeft, 1, 0.8f);
    juce::Path label;
    glyphs.createPath (label);
    labelPath.setPath (label);
}

void DdItem::mouseEnter (const juce::MouseEvent&)
{
    if (auto* editor = VxEditorLink::findEditor (*this))
    {
        const juce::SharedResourcePointer<ModSrcHandler> sources;
        // The handler numbers sources from 1; subtracting one gives the 0-based index that the
        // slots compare with their own source minus one.
        const int index = sources->getSourceForId (dragId) - 1;
        VxEditorLink::hoveredModSrc (*editor) = index >= 0 ? index : unknownSource;
    }
    iconPath.setFill (itemColour.brighter (1.3f));
}

void DdItem::mouseExit (const juce::MouseEvent&)
{
    if (auto* editor = VxEditorLink::findEditor (*this))
        VxEditorLink::hoveredModSrc (*editor) = "-1";
    iconPath.setFill (itemColour);
}

void DdItem::mouseDrag (const juce::MouseEvent& e)
{
    auto* container = juce::DragAndDropContainer::findParentDragContainerFor (this);
    // No drag starts without a drag container, while the right button is held, or while another
    // drag is active.
    if (container == nullptr || e.mods.isRightButtonDown()
        || juce::ModifierKeys::getCurrentModifiersRealtime().isRightButtonDown() || container->isDragAndDropActive())
        return;
    const auto snapshot = createComponentSnapshot (getLocalBounds(), true, 1.0f);
    // The id becomes the drag description, which drop targets look up to choose the source.
    container->startDragging (dragId, this, juce::ScaledImage (snapshot), true, nullptr);
}
