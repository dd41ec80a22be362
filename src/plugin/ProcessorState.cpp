// Host state save and load, and finishing a load: the deferred slot reload, and doing it at
// once for offline renders.
#include "plugin/PluginProcessor.h"

#include "plugin/ProcessorCommon.h"
#include "plugin/StateChunkWriter.h"

#include <cmath>

using namespace vxprocessor;

namespace
{
constexpr int masterVolumeParam = 2;   // "Z_d"

const juce::Identifier samplesInPresetId ("V_a"), sampleContainerId ("V_b");
} // namespace

// Writes the attributes without sample paths, then the master tree, through StateChunkWriter.
void Tromblet2AudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    juce::XmlElement head (stateRootTag);
    writeStateAttributes (head, false, {}, false);
    StateChunkWriter::write (head, masterTree, destData);
}

void Tromblet2AudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    // Null, empty and oversized data are rejected before any parsing.
    if (data == nullptr || sizeInBytes <= 0 || sizeInBytes > maxStateBytes)
        return;
    if (const auto state = getXmlFromBinary (data, sizeInBytes))
        loadStateFromXML (state.get(), false, {});
}

juce::XmlElement Tromblet2AudioProcessor::getXmlStateForSaveingPreset (const juce::String& ignored, bool samplesEmbedded,
                                                                       const juce::File& sampleFile, bool forPreset)
{
    juce::XmlElement state (stateRootTag);
    saveStateToXML (state, ignored, samplesEmbedded, sampleFile, forPreset);
    return state;
}

// The second argument is not used; the attributes come first, then the master tree as one child
// element.
void Tromblet2AudioProcessor::saveStateToXML (juce::XmlElement& element, const juce::String&, bool samplesEmbedded,
                                              const juce::File& sampleFile, bool forPreset)
{
    writeStateAttributes (element, samplesEmbedded, sampleFile, forPreset);
    if (masterTree.isValid())
        if (auto treeXml = masterTree.createXml())
            element.addChildElement (treeXml.release());
}

void Tromblet2AudioProcessor::writeStateAttributes (juce::XmlElement& element, bool samplesEmbedded,
                                                    const juce::File& sampleFile, bool forPreset)
{
    element.setAttribute ("pluginVersion", getVersionFromString (pluginVersionText));
    element.setAttribute ("presetName", getPresetName());
    element.setAttribute ("lastBrwsPath", lastBrwsPath.toString());

    // Only preset saves record the embedding flag and container path in the tree, and these stay
    // in the tree for later host saves.
    if (masterTree.isValid() && forPreset)
    {
        masterTree.setProperty (samplesInPresetId, samplesEmbedded ? 1 : 0, nullptr);
        masterTree.setProperty (sampleContainerId, samplesEmbedded ? sampleFile.getFullPathName() : juce::String(), nullptr);
    }
    // sampPath is written only when the last loaded state embedded samples and the given file
    // exists.
    if (samplesInPreset && sampleFile.existsAsFile())
        element.setAttribute ("sampPath", sampleFile.getFullPathName());

    for (int i = 0; i < paramIdList.size(); ++i)
        element.setAttribute (paramIdList[i], (double) getHostParamValue (i));
}

void Tromblet2AudioProcessor::loadStateFromXML (const juce::XmlElement* element, bool, const juce::String& name,
                                                MasterVolumeOnLoad volume)
{
    stopTimer (relinkWhenIdleTimerId);
    fadeInRequested = true;

    // A state that is not valid skips the restore, but the tail below still runs and requests the
    // slot reload.
    const bool valid = element != nullptr && element->hasTagName (stateRootTag) && element->getFirstChildElement() != nullptr;
    if (valid)
    {
        stateLoading = true;

        const juce::String noName ("--------");
        // The first load takes the name from the state; later loads use the caller's name, or
        // dashes when it is empty.
        setPresetName (isFirstStateLoad ? element->getStringAttribute ("presetName", noName)
                                        : (name.isEmpty() ? noName : name));

        const auto browsePath = element->getStringAttribute ("lastBrwsPath", defaultBrwsPath);
        const auto browseFile = fileFromStatePath (browsePath);
        // A stored browse path that is not absolute or no longer exists falls back to the default.
        lastBrwsPath = (browseFile != juce::File() && browseFile.exists()) ? browsePath : defaultBrwsPath;

        // Read before the parameters are overwritten so the current volume can be restored below.
        const auto keptVolume = getHostParamValue (masterVolumeParam);

        // Bank and pattern first, straight into the model, in range whatever the state says.
        auto wholeAttribute = [element] (const char* id, int lo, int hi)
        {
            const auto v = element->getDoubleAttribute (id, 0.0);
            // "W_l" of 9.7 gives 7, -2 gives 0 and NaN gives 0.
            return std::isfinite (v) ? juce::jlimit (lo, hi, (int) juce::jlimit ((double) lo, (double) hi, v)) : 0;
        };
        auto& sm = masterData.stepModeData;
        sm.bank = wholeAttribute ("W_k", 0, 3);
        sm.pattern = wholeAttribute ("W_l", 0, 7);

        for (int i = 0; i < paramIdList.size(); ++i)
        {
            const auto& id = paramIdList[i];
            // A parameter missing from the state takes its profile default.
            const double value = element->hasAttribute (id) ? element->getDoubleAttribute (id) : (double) paramProfile.getDefVal (i);
            // A damaged number keeps the current value; an out-of-range one is clamped.
            if (std::isfinite (value))
                setValueToValueTree (i, (float) value);
        }
        liveSnapshot = sm.currentPattern();

        if (auto* treeXml = element->getChildByName (masterTree.getType()))
        {
            const auto saved = juce::ValueTree::fromXml (*treeXml);
            if (saved.isValid())
            {
                // The saved tree's properties and children replace those of the live tree.
                masterTree.copyPropertiesAndChildrenFrom (saved, nullptr);
                masterData.gridSeqData.startTimer (0, 100);
                masterData.gridSeqData.startTimer (1, 200);
                masterData.recallVariousSettingStates();

                samplesInPreset = (int) masterTree.getProperty (samplesInPresetId, 0) > 0;
                if (samplesInPreset)
                {
                    // When the recorded container is gone, the current preset file is tried as the
                    // container.
                    auto container = fileFromStatePath (masterTree.getProperty (sampleContainerId, juce::String()).toString());
                    if (container == juce::File() || ! container.existsAsFile())
                        container = fileFromStatePath (curPresetPath);
                    if (container != juce::File() && container.existsAsFile())
                    {
                        sampContainerFile = container;
                        masterTree.setProperty (sampleContainerId, container.getFullPathName(), nullptr);
                    }
                }
            }
        }

        masterData.requestStepRecall();
        // Later loads can keep the volume the user had; the first load always takes it from the
        // state.
        if (volume == MasterVolumeOnLoad::keepCurrent && ! isFirstStateLoad)
            setValueToValueTree (masterVolumeParam, keptVolume);
    }

    isFirstStateLoad = false;
    // The slot reload is only requested here; the timer or an offline render runs it.
    slotReloadAfterLoad.request();
    startTimer (slotReloadTimerId, 200);
    startTimer (loadingDoneTimerId, 100);
    if (mainEngine != nullptr)
        mainEngine->getStepEngine().forceNoteOffReq = true;
    stateLoadedWaitingSlots = true;
}

bool Tromblet2AudioProcessor::reloadAfterStateLoad (int maxWaitMs)
{
    // Runs the pending reload here, or waits up to maxWaitMs for a run already in progress; the
    // result reports whether it finished.
    return slotReloadAfterLoad.runIfPendingOrAwait ([this]
    {
        loadAllSlicerSample();
        masterData.stepModeData.samplerData.loadAllSamplerData();
    }, maxWaitMs);
}

bool Tromblet2AudioProcessor::finishDeferredWorkForOfflineRender()
{
    // Some hosts render offline from the message thread itself, so no timer could fire
    // before the export ends; others render from their own thread while the message thread
    // may be in the middle of the same work: that is waited for, within a bound.
    if (! prepared.load() || mainEngine == nullptr)
        return false;
    // After one timeout, later calls don't wait at all until a call succeeds again.
    const int maxWaitMs = offlineWaitRanOut ? 0 : offlineWaitLimitMs;
    if (! masterData.runPendingStepRecall (maxWaitMs) || ! reloadAfterStateLoad (maxWaitMs))
    {
        offlineWaitRanOut = true;
        return false;
    }
    offlineWaitRanOut = false;

    // Relinks at once instead of waiting for the idle timers.
    if (slotsReplacing.load())
    {
        stopTimer (relinkTimerId);
        stopTimer (relinkWhenIdleTimerId);
        setSrcBlockToEngine();
    }

    // The start-up hold and the fade-ins hide start-up in real time; an export doesn't run in
    // wall-clock time, and they would swallow its first beats, or all of it.
    auto& steps = mainEngine->getStepEngine();
    if (! steps.getIsEnabled())
        steps.enableNow();
    mainEngine->skipStartRamp();
    fadeInRequested = false;
    outputFade.setCurrentAndTargetValue (1.0f);
    return true;
}
