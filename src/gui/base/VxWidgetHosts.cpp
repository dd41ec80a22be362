#include "gui/base/VxWidgetHosts.h"

#include "gui/shell/PluginEditor.h"
#include "params/VxStateTreeSchema.h"
#include "plugin/PluginProcessor.h"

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
Tromblet2AudioProcessorEditor* findEditor (const juce::Component& c)
{
    return c.findParentComponentOfClass<Tromblet2AudioProcessorEditor>();
}

juce::Value hoveredModSrc (Tromblet2AudioProcessorEditor& editor)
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

juce::Value modPolarityChanged (Tromblet2AudioProcessorEditor& editor)
{
    return juce::Value (editor.processor.modRefreshToggle);
}

int modSrcPolarity (Tromblet2AudioProcessorEditor& editor, int sourceIndex, int track)
{
    return editor.processor.getModSrcPolarity (sourceIndex, track) ? 1 : 0;
}

Tromblet2AudioProcessor& processorOf (Tromblet2AudioProcessorEditor& editor) { return editor.processor; }
int editorWidth (const Tromblet2AudioProcessorEditor& editor) { return editor.getWidth(); }
int editorHeight (const Tromblet2AudioProcessorEditor& editor) { return editor.getHeight(); }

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
