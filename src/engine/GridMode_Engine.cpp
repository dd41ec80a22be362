#include "engine/GridMode_Engine.h"

#include "model/MasterData.h"

GridMode_Engine::GridMode_Engine (MasterData& m, juce::dsp::AudioBlock<float>& dryBlock)
    : sampler (m, dryBlock), md (m)
{
}

void GridMode_Engine::prepare (const juce::dsp::ProcessSpec& s)
{
    spec = s;
    sampler.prepare (s);
    reset();
}

void GridMode_Engine::reset()
{
    noteHandler.reset();
}

void GridMode_Engine::setValueTreeToCashedVt (juce::ValueTree tree)
{
    cachedTree = tree;
    cachedVt.referTo (cachedTree, "mastertree", nullptr, 0.0f);
}

void GridMode_Engine::updateTrkSample (int track)
{
    if (track < 0 || track >= GridMode_SamplerEngine::numTracks)
        return;
    const auto trk = cachedTree.getChildWithName ("gridtree")
                         .getChildWithName ("gridtrksettingtree")
                         .getChildWithName ("trktree" + juce::String (track + 1));
    if (! trk.isValid())
        return;
    const juce::String prefix = "D_" + juce::String::charToString ((juce::juce_wchar) ('A' + track)) + "_";
    const int slot = (int) trk.getProperty (prefix + "slu", -1);
    float a = (float) trk.getProperty (prefix + "slp1", -1.0f);
    float b = (float) trk.getProperty (prefix + "slp2", -1.0f);
    if (a > b)
        std::swap (a, b);
    if (a >= 0.0f && b >= 0.0f && slot >= 0)
        sampler.updateTrkSampleAssign (track, slot, juce::jmin (a, 1.0f), juce::jmin (b, 1.0f));
}

void GridMode_Engine::updateAllTrkSamples()
{
    for (int t = 0; t < GridMode_SamplerEngine::numTracks; ++t)
        updateTrkSample (t);
}

void GridMode_Engine::checkTrkSampleAssignUpdate()
{
    const int t = md.sampleUpdateTrack.exchange (-1);
    if (t >= 0)
        updateTrkSample (t);
}
