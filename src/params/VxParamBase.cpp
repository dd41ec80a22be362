/*
 * Holds the host parameter state built from Tromblet2_ParamProfile and moves values between the
 * model, the host and the undo history. The constructor builds the layout from the profile while
 * constructing paramState, so the profile must already exist at that point. preparePlugin then
 * registers this object as listener for each ID, caches each raw value pointer, and pushes every
 * default through parameterChanged. Reads go through the cached pointers, writes go through the
 * host-notifying setter, and undo and redo refresh two ready flags after each step.
 */
#include "params/VxParamBase.h"
#include "params/VxStateTreeSchema.h"

#include <cmath>

namespace
{
    const juce::Identifier paramStateType ("TROMBLET2");
    // The same version hint goes into the ParameterID of every parameter.
    constexpr int paramIdVersionHint = 1;
    constexpr double ln10 = 2.302585092994046;
}

VxParamBase::VxParamBase (juce::AudioProcessor& processor)
    : paramState (processor, &undoManager, paramStateType, createParameterLayout())
{
    // Cleared after construction, so building the state leaves no undo step behind.
    undoManager.clearUndoHistory();
}

VxParamBase::~VxParamBase() = default;

void VxParamBase::timerCallback (int) {}

juce::AudioProcessorValueTreeState::ParameterLayout VxParamBase::createParameterLayout()
{
    using Parameter = juce::AudioProcessorValueTreeState::Parameter;
    using Attributes = juce::AudioProcessorValueTreeStateParameterAttributes;

    auto group = std::make_unique<juce::AudioProcessorParameterGroup> ("global", "Global", " | ");

    for (int i = 0; i < Tromblet2_ParamProfile::numParams; ++i)
    {
        const auto attributes = Attributes()
                                    .withStringFromValueFunction (paramProfile.valueToTextFuncs[(size_t) i])
                                    .withLabel (paramProfile.getParamSuffix (i))
                                    .withAutomatable (! paramProfile.nonAutomatableIndices.contains (i))
                                    .withDiscrete (paramProfile.discreteIndices.contains (i))
                                    .withBoolean (false)
                                    .withMeta (false)
                                    .withInverted (false)
                                    .withCategory (juce::AudioProcessorParameter::genericParameter);

        // The range carries the row's interval, so rows with interval 1 snap to whole steps.
        group->addChild (std::make_unique<Parameter> (juce::ParameterID { paramProfile.getParamID (i), paramIdVersionHint },
                                                      paramProfile.getParamName (i),
                                                      paramProfile.getValRange (i),
                                                      paramProfile.getDefVal (i),
                                                      attributes));
    }

    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    layout.add (std::move (group));
    return layout;
}

void VxParamBase::preparePlugin()
{
    paramIdList.clearQuick();

    for (int i = 0; i < Tromblet2_ParamProfile::numParams; ++i)
    {
        const auto id = paramProfile.getParamID (i);
        paramState.addParameterListener (id, this);
        paramIdList.add (id);
        rawValues[(size_t) i] = paramState.getRawParameterValue (id);
        // This pushes the plain profile default, not the current state value, so the model fields
        // start at their defaults.
        parameterChanged (id, paramProfile.getDefVal (i));
    }

    masterTree = juce::ValueTree (vx::stateTree::masterTreeType);
    vx::stateTree::buildSchema (masterTree);
}

void VxParamBase::getValueFromValueTree (float& value, int index)
{
    // The cached pointer is null before preparePlugin, so this falls back to a lookup. If the ID
    // is unknown, value is left unchanged.
    if (auto* raw = rawValues[(size_t) index])
        value = raw->load();
    else if (auto* param = paramState.getRawParameterValue (paramProfile.getParamID (index)))
        value = param->load();
}

void VxParamBase::setValueToValueTree (int index, float value)
{
    if (auto* param = paramState.getParameter (paramProfile.getParamID (index)))
        param->setValueNotifyingHost (param->getNormalisableRange().convertTo0to1 (value));
}

double VxParamBase::getVersionFromString (const juce::String& text)
{
    juce::StringArray tokens;
    // Quoted sections stay in one token.
    tokens.addTokens (text, ".", "\"");

    auto scaleOf = [] (const juce::String& token)
    {
        // For "1.2.34", the last token has two digits, so the scale is 10^-3 and the result is 1 +
        // 0.2 + 0.034 = 1.234. For "1.5", it is 1 + 5 * 0.01 = 1.05. Any other token count gives
        // 1.0.
        const int k = juce::jmax (token.length(), 1) + 1;
        return std::exp (-k * ln10);
    };

    if (tokens.size() == 3)
        return (tokens[1].getDoubleValue() * 0.1 + tokens[2].getDoubleValue() * scaleOf (tokens[2]))
               + tokens[0].getDoubleValue();

    if (tokens.size() == 2)
        return tokens[0].getDoubleValue() + tokens[1].getDoubleValue() * scaleOf (tokens[1]);

    return 1.0;
}

void VxParamBase::getRawValueFromValueTree (float& value, int index)
{
    const auto id = paramProfile.getParamID (index);
    const auto range = paramProfile.getValRange (index);
    // The stored value is read back as text, parsed to a float, and then normalised to 0 to 1.
    const auto stored = paramState.getParameterAsValue (id).getValue().toString().getFloatValue();
    value = range.convertTo0to1 (stored);
}

float VxParamBase::getParamInitialValue (int index)
{
    if (auto* param = paramState.getParameter (paramProfile.getParamID (index)))
        return param->getDefaultValue();

    return 0.0f;
}

void VxParamBase::initializeAllParamValues()
{
    const juce::ScopedLock lock (paramLock);

    for (int i = 0; i < Tromblet2_ParamProfile::numParams; ++i)
        setValueToValueTree (i, paramProfile.getDefVal (i));
}

void VxParamBase::syncValueTreeNotifyListeners (const juce::ValueTree& source, juce::ValueTree& destination)
{
    for (int i = 0; i < source.getNumProperties(); ++i)
    {
        const auto name = source.getPropertyName (i);
        // Only properties the destination already has are copied, without undo. Listeners on the
        // destination hear each change.
        if (destination.hasProperty (name))
            destination.setProperty (name, source.getProperty (name), nullptr);
    }

    for (const auto& child : source)
    {
        // Children are matched by type to the first child of that type. Source children with no
        // match are skipped.
        auto match = destination.getChildWithName (child.getType());
        if (match.isValid())
            syncValueTreeNotifyListeners (child, match);
    }
}

void VxParamBase::setUiStateToValueTree (juce::String name, int value)
{
    // Written without an undo manager, so UI state changes never enter the undo history.
    paramState.state.setProperty (name, value, nullptr);
}

void VxParamBase::setNewTransaction()
{
    undoManager.beginNewTransaction();
}

bool VxParamBase::isUndoReady() { return undoManager.canUndo(); }
bool VxParamBase::isRedoReady() { return undoManager.canRedo(); }

void VxParamBase::undo()
{
    if (! undoManager.canUndo())
        return;

    undoManager.undo();
    // The flags are refreshed after the step, so they describe the history that results from it.
    updateUndoRedoValues();
}

void VxParamBase::redo()
{
    if (! undoManager.canRedo())
        return;

    undoManager.redo();
    updateUndoRedoValues();
}

void VxParamBase::updateUndoRedoValues()
{
    undoReadyValue = undoManager.canUndo();
    redoReadyValue = undoManager.canRedo();
}
