/*
 * Sets the plug-in up to play the demo, then renders it as a host would after opening a project.
 * restoreDemo unwraps the plug-in's saved chunk and builds the demo chunk from it. It writes the
 * loop file and restores the wrapped chunk. settleAndPlay renders first with the transport
 * stopped, then from sample zero while playing.
 */
#include "DemoRender.h"
#include "DemoKit.h"

namespace vxhost
{

bool restoreDemo (juce::AudioPluginInstance& plugin, const juce::File& loopFile, double sampleRate, double bpm)
{
    loopFile.getParentDirectory().createDirectory();
    // The demo chunk is derived from the plug-in's own current state, so that state must be read
    // before anything is restored.
    const auto demoState = makeDemoState (componentState (saveState (plugin)), loopFile);
    if (! writeWav (loopFile, makeDrumLoop (sampleRate, bpm), sampleRate) || demoState.isEmpty())
        return false;
    restoreState (plugin, hostStateFromComponent (demoState));
    return true;
}

juce::AudioBuffer<float> settleAndPlay (juce::AudioPluginInstance& plugin, ManualPlayHead& playHead, double bars,
                                        int blockSize, int settleMs)
{
    const int settleSamples = (int) (playHead.sampleRate * settleMs / 1000.0);
    playHead.playing = false;
    if (settleSamples > 0)
        render (plugin, playHead, settleSamples, blockSize);

    playHead.playing = true;
    playHead.timeInSamples = 0;
    const auto beats = bars * playHead.timeSigNumerator;
    // Worked example: 2 bars of 4/4 at 120 bpm and 48 kHz is 8 beats of 0.5 s, which is 192000
    // samples.
    const int numSamples = (int) std::ceil (beats * 60.0 / playHead.bpm * playHead.sampleRate);
    return render (plugin, playHead, numSamples, blockSize);
}

} // namespace vxhost
