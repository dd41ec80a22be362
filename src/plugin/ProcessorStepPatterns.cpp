// Step-pattern operations: switching the live pattern, clearing, copy and paste, nudging
// steps and clearing the slice lane. The stored patterns live in "stepmodetree".
#include "plugin/PluginProcessor.h"

#include "plugin/ProcessorCommon.h"
#include "plugin/StepPatternSet.h"

using namespace vxprocessor;

namespace
{
// Type of the child of masterTree that holds the live pattern's values; stored copies of the other
// patterns are appended beneath it by stepPatternTree.
const juce::Identifier stepModeTreeId ("stepmodetree");
} // namespace

juce::ValueTree Tromblet2AudioProcessor::stepModeTree()
{
    // Gives an invalid tree when masterTree has no such child; each caller here checks isValid
    // before writing to the result.
    return masterTree.getChildWithName (stepModeTreeId);
}

juce::ValueTree Tromblet2AudioProcessor::stepPatternTree (int pattern, int current, bool create)
{
    // The current pattern's values sit in the live tree itself, so asking for `current` returns
    // that tree. Any other pattern maps to the live tree's child "ptrn<pattern>", appended empty
    // when `create` is set and otherwise returned invalid if missing. Passing -1 as `current`
    // therefore always yields a stored copy.
    auto live = stepModeTree();
    if (pattern == current || ! live.isValid())
        return live;
    auto copy = live.getChildWithName (StepPatternSet::copyType (pattern));
    if (! copy.isValid() && create)
    {
        copy = juce::ValueTree (StepPatternSet::copyType (pattern));
        live.appendChild (copy, nullptr);
    }
    return copy;
}

namespace
{
// Bundles the processor's getHostParamValue and setValueToValueTree for StepPatternSet; the
// lambdas hold a reference to `p`, so the bundle must not outlive the processor.
StepPatternSet::ParamAccess paramAccessOf (Tromblet2AudioProcessor& p)
{
    return { [&p] (int i) { return p.getHostParamValue (i); },
             [&p] (int i, float v) { p.setValueToValueTree (i, v); } };
}
} // namespace

void Tromblet2AudioProcessor::stepModeSnapChanged (int newIndex, int)
{
    // The live tree holds `liveSnapshot`, whatever intermediate changes the model saw.
    const int current = juce::jlimit (0, StepPatternSet::numPatterns - 1, newIndex);
    const int previous = liveSnapshot;
    auto live = stepModeTree();
    if (current != previous && live.isValid())
    {
        auto source = stepPatternTree (current, -1, true);
        auto target = stepPatternTree (previous, -1, true);
        const auto params = paramAccessOf (*this);
        // Saving must come before loading, because the load overwrites the live values. Switching
        // from 2 to 5 writes the live tree into ptrn2, loads ptrn5 into the live tree and sets
        // liveSnapshot to 5.
        StepPatternSet::saveLive (live, target, params);
        // When the effect-order property is loaded, its text goes to the fx of unit 0 in the new
        // pattern, and that fx's timer is started.
        StepPatternSet::loadIntoLive (source, live, params, [this, current] (const juce::String& order)
        {
            auto& fx = masterData.stepModeData.samplerData.unit (0, current).fx;
            fx.setFxOrderText (order);
            fx.startTimer (0, 5);
        });
        liveSnapshot = current;
    }
    // Posted even when the index did not change or no live tree exists.
    postToEditor (cmdStepPatternChanged);
}

void Tromblet2AudioProcessor::clearSTMPtrn (int pattern)
{
    // Out-of-range indices are ignored outright rather than clamped.
    if (pattern < 0 || pattern >= StepPatternSet::numPatterns)
        return;
    auto& sm = masterData.stepModeData;
    const int current = sm.currentPattern();
    auto live = stepModeTree();
    if (live.isValid())
        live.removeChild (live.getChildWithName (StepPatternSet::copyType (pattern)), nullptr);

    // The live pattern has no stored copy, since stepPatternTree returns the live tree for it. Its
    // values and its riding host parameters are therefore reset to the defaults instead.
    if (pattern == current && live.isValid())
    {
        StepPatternSet::writeDefaults (live, paramAccessOf (*this));
        postToEditor (cmdStepPatternChanged);
    }
    // The model's sampler and step-fx records for the pattern are reset in every case, even
    // without a live tree.
    sm.samplerData.stepModePtrnInit (pattern);
    sm.stepFxData.stepModePtrnInit (pattern);
}

void Tromblet2AudioProcessor::stepCopyPasteSnapshot (int src, int dst)
{
    if (src < 0 || dst < 0 || src >= StepPatternSet::numPatterns || dst >= StepPatternSet::numPatterns)
        return;
    auto& sm = masterData.stepModeData;
    const int current = sm.currentPattern();

    // The copy's own tree edits must not reach the model one by one (the record copies below
    // bring it up to date); host automation meanwhile still must.
    masterData.cashedVt.removeListener (&masterData);
    // Each tree is the live one when its index is current, so the flags passed to copyPattern
    // match. With src equal to dst the tree copy is skipped, but the model copies below still run.
    if (src != dst && stepModeTree().isValid())
    {
        auto dstTree = stepPatternTree (dst, current, true);
        auto srcTree = stepPatternTree (src, current, true);
        StepPatternSet::copyPattern (srcTree, src == current, dstTree, dst == current, paramAccessOf (*this));
        if (dst == current)
            postToEditor (cmdStepPatternChanged);
    }
    sm.samplerData.stepModePtrnCopyPaste (src, dst);
    sm.stepFxData.stepModePtrnCopyPaste (src, dst);
    // No return sits between the removal and this line, so the listener is always put back.
    masterData.cashedVt.addListener (&masterData);
}

void Tromblet2AudioProcessor::stepModeStepNudge (int unit, int direction)
{
    // Clamped to units 0 to 4, whereas clearStepSliceLane rejects an out-of-range unit.
    unit = juce::jlimit (0, 4, unit);
    nudgeUnit = unit;
    auto live = stepModeTree();
    if (live.isValid())
        StepPatternSet::nudgeSteps (live, unit, direction);
    // The model's nudge runs even when there is no live tree, and it is given the current pattern
    // index.
    masterData.stepModeData.samplerData.stepModeStepNudged (unit, direction, masterData.stepModeData.currentPattern());
    postToEditor (cmdNudgeDone);
}

void Tromblet2AudioProcessor::clearStepSliceLane (int unit, const std::array<bool, 16>& locks)
{
    if (unit < 0 || unit > 4)
        return;
    masterData.stepModeData.samplerData.clearStepSliceLane (unit, locks, masterData.stepModeData.currentPattern());
}
