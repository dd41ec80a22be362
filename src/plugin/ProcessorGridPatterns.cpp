// Grid pattern copy and paste: the grid patterns live in the state tree; a paste copies the
// source's children onto the destination's and has the data model re-read the grid.
#include "plugin/PluginProcessor.h"

namespace
{
constexpr int numGridTracks = 16;
constexpr int gridPasteDoneDelayMs = 50;

/** Makes `parent`'s child `dstName` a property-for-property copy of its child `srcName`;
    with no source the destination is removed. Children of the copied trees are not copied. */
void copyChildProperties (juce::ValueTree parent, const juce::String& srcName, const juce::String& dstName)
{
    if (! parent.isValid())
        return;
    const auto src = parent.getChildWithName (srcName);
    auto dst = parent.getChildWithName (dstName);
    if (! src.isValid())
    {
        if (dst.isValid())
            parent.removeChild (dst, nullptr);
        return;
    }
    if (! dst.isValid())
    {
        dst = juce::ValueTree (dstName);
        parent.appendChild (dst, nullptr);
    }
    dst.copyPropertiesFrom (src, nullptr);
}
} // namespace

void Tromblet2AudioProcessor::copyPasteSnapshot (int src, int dst)
{
    const auto S = juce::String (src + 1), D = juce::String (dst + 1);
    const auto grid = masterTree.getChildWithName ("gridtree");
    const auto steps = grid.getChildWithName ("gridsteptree");

    // As with the step paste, the tree's own echoes are held back from the model while the
    // children are copied: they would land in the current pattern. The recall below brings
    // the model up to date in one go.
    masterData.cashedVt.removeListener (&masterData);
    for (int t = 1; t <= numGridTracks; ++t)
        copyChildProperties (steps.getChildWithName ("trktree" + juce::String (t)), "dirsizetree" + S, "dirsizetree" + D);
    copyChildProperties (grid.getChildWithName ("gridptrnmaintree"), "gridptrn" + S, "gridptrn" + D);
    for (int t = 1; t <= numGridTracks; ++t)
        copyChildProperties (steps.getChildWithName ("trktree" + juce::String (t)), "ptrntree" + S, "ptrntree" + D);
    masterData.cashedVt.addListener (&masterData);

    masterData.gridSeqData.recallAllPatternData();
    masterData.recallSizeDirStates();
    startTimer (gridPasteDoneTimerId, gridPasteDoneDelayMs);
}

void Tromblet2AudioProcessor::clearPtrn()
{
}
