#pragma once

#include "model/VxData.h"
#include "support/MessagePump.h"
#include <gtest/gtest.h>
#include <juce_events/juce_events.h>
#include <memory>

/** Stand-in for the processor: records timer starts and serves host parameter values. */
struct FakeModelHost : MasterDataHost
{
    bool isSnapSwitchHeld() const noexcept override { return held.load(); }
    void startSnapSwitchTimer() override { ++snapSwitchStarts; }
    float getHostParamValue (int index) override { return params[(size_t) index]; }

    std::atomic<bool> held { false };
    int snapSwitchStarts = 0;
    std::array<float, 95> params {};
};

/** The containers of "mastertree" that the model reads. */
inline juce::ValueTree makeMasterTree()
{
    juce::ValueTree root ("mastertree");
    juce::ValueTree grid ("gridtree");
    grid.appendChild (juce::ValueTree ("gridptrnmaintree"), nullptr);
    juce::ValueTree steps ("gridsteptree");
    juce::ValueTree settings ("gridtrksettingtree");
    for (int t = 1; t <= 16; ++t)
    {
        juce::ValueTree trk ("trktree" + juce::String (t));
        trk.setProperty ("fxorder", "TB:1 2 3 4", nullptr);
        settings.appendChild (juce::ValueTree ("prmtree" + juce::String (t)), nullptr);
        settings.appendChild (juce::ValueTree ("modtree" + juce::String (t)), nullptr);
        settings.appendChild (trk, nullptr);
        steps.appendChild (juce::ValueTree ("trktree" + juce::String (t)), nullptr);
    }
    grid.appendChild (steps, nullptr);
    grid.appendChild (settings, nullptr);
    root.appendChild (juce::ValueTree ("slicertree"), nullptr);
    root.appendChild (grid, nullptr);
    root.appendChild (juce::ValueTree ("steptree"), nullptr);
    root.appendChild (juce::ValueTree ("trigtree"), nullptr);
    root.appendChild (juce::ValueTree ("stepmodetree"), nullptr);
    return root;
}

/** Lets the message loop run for a while so that the model's timers fire; what was already
    posted is delivered first, however long that takes on a loaded machine. */
inline void pumpMessages (int ms)
{
    vxtest::runMessages (ms);
}

/** A model owned on the heap (it is large) with a fake host and, after attach(), a tree. */
struct ModelFixture : ::testing::Test
{
    void SetUp() override { md = std::make_unique<MasterData> (host, undo); }

    /** Runs messages for a while, then on until the model's one-shot timers (sample track,
        effect order, step recall) have fired: on a loaded machine they fire late. */
    void pumpMessages (int ms)
    {
        ::pumpMessages (ms);
        if (md == nullptr)
            return;
        const auto end = juce::Time::getMillisecondCounter() + 10000;
        while ((md->isTimerRunning (MasterData::sampleAssignTimer) || md->isTimerRunning (MasterData::unitFxOrderTimer)
                || md->isTimerRunning (MasterData::stepRecallTimer))
               && juce::Time::getMillisecondCounter() < end)
            ::pumpMessages (2);
    }

    void attach()
    {
        root = makeMasterTree();
        md->setValueTreeToCashedVt (root);
    }

    juce::ValueTree stepTree() { return root.getChildWithName ("stepmodetree"); }
    juce::ValueTree gridTree() { return root.getChildWithName ("gridtree"); }

    StepUnitData& unitA (int p) { return md->stepModeData.samplerData.unit (0, p); }
    StepUnitData& unitOf (int u, int p) { return md->stepModeData.samplerData.unit (u, p); }

    juce::UndoManager undo;
    FakeModelHost host;
    std::unique_ptr<MasterData> md;
    juce::ValueTree root;
};
