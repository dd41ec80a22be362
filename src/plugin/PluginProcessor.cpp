#include "plugin/PluginProcessor.h"

#include <cmath>

Tromblet2AudioProcessor::Tromblet2AudioProcessor()
    : juce::AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      VxParamBase (static_cast<juce::AudioProcessor&> (*this))
{
    preparePlugin();
    masterData.setValueTreeToCashedVt (masterTree);
    startTimer (snapHoldReleaseTimerId, 2000);
}

Tromblet2AudioProcessor::~Tromblet2AudioProcessor() = default;

void Tromblet2AudioProcessor::prepareToPlay (double, int) {}

void Tromblet2AudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    juce::ScopedNoDenormals noDenormals;
    buffer.clear();
    midi.clear();
}

void Tromblet2AudioProcessor::parameterChanged (const juce::String& parameterID, float newValue)
{
    masterData.setParamVal (parameterID, newValue);
}

float Tromblet2AudioProcessor::getHostParamValue (int index)
{
    float value = 0.0f;
    getValueFromValueTree (value, index);
    return value;
}

void Tromblet2AudioProcessor::stepModeSnapChanged (int, int) {}

void Tromblet2AudioProcessor::timerCallback (int timerID)
{
    if (timerID == snapSwitchTimerId)
    {
        stopTimer (timerID);
        const auto& sm = masterData.stepModeData;
        stepModeSnapChanged (sm.bank * 8 + sm.pattern, sm.previousPattern);
    }
    else if (timerID == snapHoldReleaseTimerId)
    {
        stopTimer (timerID);
        snapSwitchHold = false;
    }
}

void Tromblet2AudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    juce::XmlElement state (stateRootTag);
    state.setAttribute ("pluginVersion", getVersionFromString (pluginVersionText));

    for (int i = 0; i < paramIdList.size(); ++i)
    {
        float value = 0.0f;
        getValueFromValueTree (value, i);
        state.setAttribute (paramIdList[i], (double) value);
    }

    if (masterTree.isValid())
        if (auto treeXml = masterTree.createXml())
            state.addChildElement (treeXml.release());

    copyXmlToBinary (state, destData);
}

void Tromblet2AudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const auto state = getXmlFromBinary (data, sizeInBytes);

    // A foreign or empty element leaves the current state untouched.
    if (state == nullptr || ! state->hasTagName (stateRootTag) || state->getFirstChildElement() == nullptr)
        return;

    snapSwitchHold = true;

    for (int i = 0; i < paramIdList.size(); ++i)
    {
        const auto& id = paramIdList[i];
        const double value = state->hasAttribute (id) ? state->getDoubleAttribute (id)
                                                      : (double) paramProfile.getDefVal (i);

        // A damaged number must not reach the engines.
        if (std::isfinite (value))
            setValueToValueTree (i, (float) value);
    }

    if (auto* treeXml = state->getChildByName (masterTree.getType()))
    {
        const auto saved = juce::ValueTree::fromXml (*treeXml);
        if (saved.isValid())
            masterTree.copyPropertiesAndChildrenFrom (saved, nullptr);
    }

    masterData.gridSeqData.startTimer (0, 100);
    masterData.gridSeqData.startTimer (1, 200);
    masterData.recallVariousSettingStates();
    masterData.startTimer (MasterData::stepRecallTimer, 10);
    startTimer (snapHoldReleaseTimerId, 100);
}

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
