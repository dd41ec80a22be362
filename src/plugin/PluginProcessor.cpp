#include "plugin/PluginProcessor.h"

Tromblet2AudioProcessor::Tromblet2AudioProcessor()
    : juce::AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
}

Tromblet2AudioProcessor::~Tromblet2AudioProcessor() = default;

void Tromblet2AudioProcessor::prepareToPlay (double, int) {}

void Tromblet2AudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    juce::ScopedNoDenormals noDenormals;
    buffer.clear();
    midi.clear();
}

void Tromblet2AudioProcessor::getStateInformation (juce::MemoryBlock&) {}
void Tromblet2AudioProcessor::setStateInformation (const void*, int) {}

bool Tromblet2AudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    if (! layouts.inputBuses.isEmpty() && ! layouts.inputBuses.getReference (0).isDisabled())
        return false;
    if (layouts.outputBuses.isEmpty())
        return false;
    return layouts.getMainOutputChannelSet().size() == 2;
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new Tromblet2AudioProcessor();
}
