/*
 * Runs grid mode one block at a time and keeps the grid tracks' sample assignments in step with
 * the state tree. processBlock clears the send block, lets the sequencer fill the trigger list,
 * turns those triggers into MIDI, renders the sampler into the output and adds the send returns.
 * Track assignments are read from the cached tree, either for all tracks or for the one track the
 * data model flags, and are handed to the sampler, which copies the region.
 */
#include "engine/GridMode_Engine.h"

#include "engine/shared/SendReturns.h"
#include "model/MasterData.h"

namespace
{
constexpr int numSlots = 8;
}

GridMode_Engine::GridMode_Engine (MasterData& m, juce::dsp::AudioBlock<float>& dryBlock)
    : sampler (m, dryBlock), gridSeq (m), sendDelay (m, false), sendReverb (m, false), md (m)
{
    // Reserving here lets the per-block list hold maxTriggersPerBlock entries without
    // reallocating.
    trigList.reserve (maxTriggersPerBlock);
}

void GridMode_Engine::prepare (const juce::dsp::ProcessSpec& s)
{
    spec = s;
    gridSeq.prepare (s);
    sampler.prepare (s);
    sendDelay.prepare (s);
    sendReverb.prepare (s);
    reset();
}

void GridMode_Engine::reset()
{
    gridSeq.reset();
    noteHandler.reset();
}

void GridMode_Engine::setValueTreeToCashedVt (juce::ValueTree tree)
{
    // The tree is kept so that updateTrkSample can look up the track settings.
    cachedTree = tree;
    cachedVt.referTo (cachedTree, "mastertree", nullptr, 0.0f);
}

bool GridMode_Engine::readTrkSample (const juce::ValueTree& trk, int track, int& slot, float& start, float& end)
{
    // Track 0 reads D_A_slu, D_A_slp1 and D_A_slp2; the -1 defaults make a missing property fail
    // the checks below.
    const juce::String prefix = "D_" + juce::String::charToString ((juce::juce_wchar) ('A' + track)) + "_";
    slot = (int) trk.getProperty (prefix + "slu", -1);
    float a = (float) trk.getProperty (prefix + "slp1", -1.0f);
    float b = (float) trk.getProperty (prefix + "slp2", -1.0f);
    if (! std::isfinite (a) || ! std::isfinite (b))
        return false;
    // Ends may come in either order: 0.7 and 0.2 give start 0.2 and end 0.7.
    if (a > b)
        std::swap (a, b);
    if (a < 0.0f || b < 0.0f || slot < 0)
        return false;
    // A damaged state must not point past the eight slots or past a slot's end.
    slot = juce::jmin (slot, numSlots - 1);
    start = juce::jmin (a, 1.0f);
    end = juce::jmin (b, 1.0f);
    return true;
}

void GridMode_Engine::updateTrkSample (int track)
{
    if (track < 0 || track >= GridMode_SamplerEngine::numTracks)
        return;
    // Track 0's settings live in trktree1 under gridtree and gridtrksettingtree.
    const auto trk = cachedTree.getChildWithName ("gridtree")
                         .getChildWithName ("gridtrksettingtree")
                         .getChildWithName ("trktree" + juce::String (track + 1));
    if (! trk.isValid())
        return;
    int slot = -1;
    float start = 0.0f, end = 0.0f;
    if (readTrkSample (trk, track, slot, start, end))
        sampler.updateTrkSampleAssign (track, slot, start, end);
}

void GridMode_Engine::updateAllTrkSamples()
{
    for (int t = 0; t < GridMode_SamplerEngine::numTracks; ++t)
        updateTrkSample (t);
}

void GridMode_Engine::checkTrkSampleAssignUpdate()
{
    // exchange takes the flagged track and clears the flag in one step, so each flag is applied
    // once.
    const int t = md.sampleUpdateTrack.exchange (-1);
    if (t >= 0)
        updateTrkSample (t);
}

void GridMode_Engine::processBlock (juce::AudioBuffer<float>& output, juce::MidiBuffer& midi)
{
    // Samples beyond the prepared maximum block size are not rendered.
    const int n = juce::jmin (output.getNumSamples(), (int) spec.maximumBlockSize);
    if (n <= 0)
        return;

    // Sends run only if the send block has four channels and covers the whole block. It is cleared
    // first, so only this block's sends reach the returns.
    const bool hasSends = sendBlk.getNumChannels() >= 4 && (int) sendBlk.getNumSamples() >= n;
    if (hasSends)
        sendBlk.getSubBlock (0, (size_t) n).clear();

    trigList.clear();
    gridSeq.processBlock (md.hostIsPlaying, trigList, n);
    noteHandler.handleNoteOn (midi, trigList, n);
    noteHandler.processGate (midi, true, n);

    sampler.renderNextBlock (output, midi, 0, n);

    if (hasSends)
        processSendReturns (sendDelay, sendReverb, sendBlk, output, n);
}
