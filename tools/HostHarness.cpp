/*
 * Drives a VST3 instance offline the way a host would. PluginHost scans a bundle and instantiates
 * the first plug-in found, and prepare activates it with a stereo output. render then calls
 * processBlock block by block while a ManualPlayHead reports and advances the transport, pumping
 * the message loop between blocks. The state helpers move the plug-in's own chunk in and out of
 * the XML wrapper JUCE's VST3 hosting adds, and writeWav and allFinite save and check the result.
 */
#include "HostHarness.h"

namespace vxhost
{

juce::Optional<juce::AudioPlayHead::PositionInfo> ManualPlayHead::getPosition() const
{
    PositionInfo info;
    info.setBpm (bpm);
    info.setTimeSignature (TimeSignature { timeSigNumerator, timeSigDenominator });
    info.setTimeInSamples (timeInSamples);
    // sampleRate must be nonzero here and in getPpq.
    info.setTimeInSeconds ((double) timeInSamples / sampleRate);
    const auto ppq = getPpq();
    info.setPpqPosition (ppq);
    // Bar length in quarter notes: 4/4 gives 4 and 6/8 gives 3. At ppq 9.5 in 4/4, the last bar
    // starts at 8 and the bar count is 2.
    const auto quartersPerBar = timeSigNumerator * 4.0 / timeSigDenominator;
    info.setPpqPositionOfLastBarStart (std::floor (ppq / quartersPerBar) * quartersPerBar);
    info.setBarCount ((int64_t) std::floor (ppq / quartersPerBar));
    info.setIsPlaying (playing);
    info.setIsRecording (false);
    info.setIsLooping (looping);
    if (looping)
        info.setLoopPoints (LoopPoints { loopStartPpq, loopEndPpq });
    return info;
}

void ManualPlayHead::advance (int numSamples) noexcept
{
    // A stopped transport does not move, which lets settleAndPlay render a stopped settle period
    // and then start from zero.
    if (! playing)
        return;
    timeInSamples += numSamples;
    // Wraps carrying the overshoot: with a loop of 0 to 4 ppq, a position of 4.25 becomes 0.25. An
    // empty or inverted loop never wraps.
    if (looping && loopEndPpq > loopStartPpq && getPpq() >= loopEndPpq)
        setPpq (loopStartPpq + (getPpq() - loopEndPpq));
}

PluginHost::PluginHost()
{
    // Only VST3 is registered, so scan finds nothing in other formats.
    formats.addFormat (new juce::VST3PluginFormat());
}

juce::OwnedArray<juce::PluginDescription> PluginHost::scan (const juce::File& bundle)
{
    juce::OwnedArray<juce::PluginDescription> found;
    for (auto* format : formats.getFormats())
        format->findAllTypesForFile (found, bundle.getFullPathName());
    return found;
}

std::unique_ptr<juce::AudioPluginInstance> PluginHost::load (const juce::File& bundle, double sampleRate,
                                                             int blockSize, juce::String& error)
{
    auto found = scan (bundle);
    if (found.isEmpty())
    {
        error = "no plug-in found in " + bundle.getFullPathName();
        return nullptr;
    }
    // When a bundle holds several plug-in types, the first one found is used.
    return formats.createPluginInstance (*found.getFirst(), sampleRate, blockSize, error);
}

bool prepare (juce::AudioPluginInstance& plugin, double sampleRate, int blockSize)
{
    juce::AudioProcessor::BusesLayout layout;
    // No input buses and one stereo output; if the plug-in rejects this layout it is not prepared.
    layout.outputBuses.add (juce::AudioChannelSet::stereo());
    if (! plugin.setBusesLayout (layout))
        return false;
    plugin.setRateAndBufferSizeDetails (sampleRate, blockSize);
    plugin.prepareToPlay (sampleRate, blockSize);
    return true;
}

void pumpMessages (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

juce::AudioBuffer<float> render (juce::AudioPluginInstance& plugin, ManualPlayHead& playHead, int numSamples,
                                 int blockSize, int pumpEveryMs)
{
    plugin.setPlayHead (&playHead);
    // At least two channels, so two output channels can always be copied; a wider plug-in gets all
    // its channels, but only the first two are kept.
    const int channels = juce::jmax (2, plugin.getTotalNumOutputChannels());
    juce::AudioBuffer<float> out (2, numSamples);
    juce::AudioBuffer<float> block (channels, blockSize);
    juce::MidiBuffer midi;
    const int pumpEverySamples = pumpEveryMs > 0 ? (int) (playHead.sampleRate * pumpEveryMs / 1000.0) : 0;
    int sinceLastPump = 0;

    for (int pos = 0; pos < numSamples; pos += blockSize)
    {
        const int n = juce::jmin (blockSize, numSamples - pos);
        // The last block may be shorter: 1000 samples in 512-sample blocks gives 512 then 488.
        // Resizing avoids reallocating, and clearing matters because processBlock works in place.
        block.setSize (channels, n, false, false, true);
        block.clear();
        midi.clear();
        // The MIDI buffer stays empty, so the plug-in receives no notes.
        plugin.processBlock (block, midi);
        for (int ch = 0; ch < 2; ++ch)
            out.copyFrom (ch, pos, block, juce::jmin (ch, channels - 1), 0, n);
        // Advanced after each block, so the next call sees the position just past the audio
        // already rendered.
        playHead.advance (n);

        sinceLastPump += n;
        if (pumpEverySamples > 0 && sinceLastPump >= pumpEverySamples)
        {
            // Pumps for as long as the rendered audio lasted. With the default 10 ms at 48 kHz the
            // threshold is 480 samples, so 512-sample blocks pump after each block, for 10 ms
            // each.
            pumpMessages (juce::jmax (1, (int) (sinceLastPump * 1000.0 / playHead.sampleRate)));
            sinceLastPump = 0;
        }
    }
    return out;
}

juce::MemoryBlock saveState (juce::AudioPluginInstance& plugin)
{
    juce::MemoryBlock state;
    plugin.getStateInformation (state);
    return state;
}

void restoreState (juce::AudioPluginInstance& plugin, const juce::MemoryBlock& state)
{
    plugin.setStateInformation (state.getData(), (int) state.getSize());
}

juce::MemoryBlock componentState (const juce::MemoryBlock& hostState)
{
    juce::MemoryBlock component;
    // The result stays empty if the data is not JUCE binary XML, has no IComponent child, or its
    // text is not base64.
    if (auto head = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize()))
        if (auto* element = head->getChildByName ("IComponent"))
            component.fromBase64Encoding (element->getAllSubText());
    return component;
}

juce::MemoryBlock hostStateFromComponent (const juce::MemoryBlock& componentState)
{
    // The inverse of componentState: the chunk goes base64 into an IComponent child of a
    // VST3PluginState element, then into JUCE's binary XML form.
    juce::XmlElement head ("VST3PluginState");
    head.createNewChildElement ("IComponent")->addTextElement (componentState.toBase64Encoding());
    juce::MemoryBlock hostState;
    juce::AudioProcessor::copyXmlToBinary (head, hostState);
    return hostState;
}

bool writeWav (const juce::File& file, const juce::AudioBuffer<float>& buffer, double sampleRate)
{
    // Removes any old file so the new WAV is not appended after its bytes.
    file.deleteFile();
    auto stream = file.createOutputStream();
    if (stream == nullptr)
        return false;
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (stream.get(), sampleRate, (unsigned int) buffer.getNumChannels(), 24, {}, 0));
    if (writer == nullptr)
        return false;
    stream.release(); // the writer owns the stream now
    return writer->writeFromAudioSampleBuffer (buffer, 0, buffer.getNumSamples());
}

bool allFinite (const juce::AudioBuffer<float>& buffer)
{
    // An empty buffer passes, since there is no sample to fail.
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (! std::isfinite (buffer.getSample (ch, i)))
                return false;
    return true;
}

} // namespace vxhost
