#pragma once

#include "params/VxParamBase.h"
#include "support/ModelKit.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace vxtest
{
/** The plug-in's own 95 host parameters on a processor that does nothing, beside a data model
    with no processor: enough for the panels that bind parameters. */
struct ParamKit
{
    struct Params : VxParamBase
    {
        using VxParamBase::VxParamBase;
        void parameterChanged (const juce::String&, float) override {}
    };

    juce::AudioProcessorGraph graph;
    Params params { graph };
    juce::AudioProcessorValueTreeState& state = params.paramState;
    BareModel bare;
    MasterData& model = bare.model;

    float value (const char* id) { return state.getParameterRange (id).convertFrom0to1 (state.getParameter (id)->getValue()); }
    void automate (const char* id, float plain)
    {
        auto* p = state.getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (plain));
    }
};

/** Counts how often a host parameter was set. */
struct ParamCounter : juce::AudioProcessorValueTreeState::Listener
{
    ParamCounter (juce::AudioProcessorValueTreeState& s, const char* paramId) : state (s), id (paramId)
    {
        state.addParameterListener (id, this);
    }
    ~ParamCounter() override { state.removeParameterListener (id, this); }
    void parameterChanged (const juce::String&, float) override { ++count; }

    juce::AudioProcessorValueTreeState& state;
    juce::String id;
    int count = 0;
};
} // namespace vxtest
