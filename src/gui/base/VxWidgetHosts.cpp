/*
 * Implements the editor lookups the widgets use: finding the editor host among a widget's
 * ancestors, sharing per-editor values, scaling pop-up content to the editor's drawing scale, and
 * reading which slicer slots hold samples. The hovered-source value lives in a reference-counted
 * holder stored in the editor's properties. It is created on first request, so all callers for one
 * editor share it.
 */
#include "gui/base/VxWidgetHosts.h"

#include "params/VxStateTreeSchema.h"

#include <cmath>

namespace
{
const juce::Identifier hoverHolderProp ("vxHoveredModSrc");

/** Keeps the editor's hovered-source value alive as long as the editor's property set. */
struct HoverHolder : public juce::ReferenceCountedObject
{
    juce::Value value { juce::var (0) };
};
} // namespace

namespace VxEditorLink
{
VxEditorHost* findEditorHost (const juce::Component& c)
{
    return c.findParentComponentOfClass<VxEditorHost>();
}

juce::Component* findEditor (const juce::Component& c)
{
    auto* host = findEditorHost (c);
    return host != nullptr ? &host->getEditorComponent() : nullptr;
}

juce::Value hoveredModSrc (juce::Component& editor)
{
    auto& props = editor.getProperties();
    // The cast yields null when the property is missing or holds another object; a new holder then
    // takes its place.
    auto* holder = dynamic_cast<HoverHolder*> (props[hoverHolderProp].getObject());
    if (holder == nullptr)
    {
        holder = new HoverHolder();
        props.set (hoverHolderProp, juce::var (holder));
    }
    // A copied Value shares the holder's value source, so every caller sees the same value.
    return juce::Value (holder->value);
}

juce::Value modPolarityChanged (juce::Component& editor)
{
    // A window that is not an editor host gets a fresh value that nothing flips.
    if (auto* host = dynamic_cast<VxEditorHost*> (&editor))
        return host->getModPolarityValue();
    return {};
}

int modSrcPolarity (juce::Component& editor, int sourceIndex, int track)
{
    auto* host = dynamic_cast<VxEditorHost*> (&editor);
    return host != nullptr && host->isModSrcBipolar (sourceIndex, track) ? 1 : 0;
}

int editorWidth (const juce::Component& editor) { return editor.getWidth(); }
int editorHeight (const juce::Component& editor) { return editor.getHeight(); }

juce::Point<float> editorSizeIn (const juce::Component& c, const juce::Component& editor)
{
    // Maps the editor's bounds into c's coordinates. If c is drawn at twice the editor's units, a
    // 1000-wide editor measures 500 in c.
    const auto area = c.getLocalArea (&editor, editor.getLocalBounds().toFloat());
    return { area.getWidth(), area.getHeight() };
}

void drawAtEditorScale (juce::Component& content, const juce::Component& anchor, const juce::Component& editor)
{
    // The window scales its panels by one uniform factor; a unit of the anchor spans that many pixels.
    constexpr float span = 1000.0f;
    const auto a = editor.getLocalPoint (&anchor, juce::Point<float>());
    const auto b = editor.getLocalPoint (&anchor, juce::Point<float> (span, 0.0f));
    // Measures a 1000-unit span of the anchor in editor coordinates. If the anchor is drawn 1.5
    // times larger, the points land 1500 apart and the scale is 1.5.
    const auto scale = a.getDistanceFrom (b) / span;
    // A zero or non-finite scale leaves the content untransformed.
    content.setTransform (scale > 0.0f && std::isfinite (scale) ? juce::AffineTransform::scale (scale) : juce::AffineTransform());
}

juce::CallOutBox& launchCallOut (std::unique_ptr<juce::Component> content, const juce::Component& anchor,
                                 juce::Rectangle<int> area, juce::Component& editor)
{
    drawAtEditorScale (*content, anchor, editor);
    // The target area is converted from anchor to editor coordinates, because the box is placed on
    // the editor.
    return juce::CallOutBox::launchAsynchronously (std::move (content), editor.getLocalArea (&anchor, area), &editor);
}

std::array<bool, 8> sliceSlotStates (const juce::ValueTree& masterTree)
{
    std::array<bool, 8> states {};
    // A missing slicer or slot child gives an invalid tree whose property reads as empty, so that
    // slot's flag is false.
    const auto slicer = masterTree.getChildWithName (vx::stateTree::slicerTreeType);
    for (int i = 0; i < 8; ++i)
        states[(size_t) i] = slicer.getChildWithName (vx::stateTree::slotTreeType (i + 1))
                                 .getProperty (vx::stateTree::slotFileNameProp)
                                 .toString()
                                 .isNotEmpty();
    return states;
}
} // namespace VxEditorLink
