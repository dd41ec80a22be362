#include "gui/base/VxWidgetHosts.h"

#include "params/VxStateTreeSchema.h"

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
    auto* holder = dynamic_cast<HoverHolder*> (props[hoverHolderProp].getObject());
    if (holder == nullptr)
    {
        holder = new HoverHolder();
        props.set (hoverHolderProp, juce::var (holder));
    }
    return juce::Value (holder->value);
}

juce::Value modPolarityChanged (juce::Component& editor)
{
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

std::array<bool, 8> sliceSlotStates (const juce::ValueTree& masterTree)
{
    std::array<bool, 8> states {};
    const auto slicer = masterTree.getChildWithName (vx::stateTree::slicerTreeType);
    for (int i = 0; i < 8; ++i)
        states[(size_t) i] = slicer.getChildWithName (vx::stateTree::slotTreeType (i + 1))
                                 .getProperty (vx::stateTree::slotFileNameProp)
                                 .toString()
                                 .isNotEmpty();
    return states;
}
} // namespace VxEditorLink
