// Finishing a state load: the deferred slot reload, and doing it at once for offline renders.
#include "plugin/PluginProcessor.h"

bool Tromblet2AudioProcessor::reloadAfterStateLoad()
{
    return slotReloadAfterLoad.runIfPending ([this]
    {
        loadAllSlicerSample();
        masterData.stepModeData.samplerData.loadAllSamplerData();
    });
}

bool Tromblet2AudioProcessor::finishDeferredWorkForOfflineRender()
{
    // Some hosts render offline from the message thread itself, so no timer could fire
    // before the export ends; others render from their own thread. Either way nothing here
    // waits for another thread.
    if (! prepared.load() || mainEngine == nullptr)
        return false;
    if (! masterData.runPendingStepRecall() || ! reloadAfterStateLoad())
        return false;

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
