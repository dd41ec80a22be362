// The playheads of the step page on a real processor: while the host plays they follow the
// step clock; once a block has been processed with the host stopped, or with the clock's power
// off, no step reads as playing and the slice lane's LEDs go dark.
#include "gui/step/LaneHosts.h"
#include "gui/step/PrmLaneUnit.h"
#include "gui/step/StepPlayState.h"
#include "support/EditorFixture.h"
#include "support/MessagePump.h"
#include "support/TestPlayHead.h"

namespace
{
constexpr double rate = 48000.0;
constexpr int block = 512;

class PlayheadOnStop : public vxtest::EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        processor->setPlayHead (&head);
        processor->prepareToPlay (rate, block);
        processor->stateLoading = false;
        processor->mainEngine->getStepEngine().enableNow();
        // The level lane's page, as the lane frame shows it.
        laneFrame().tabButtonClicked (0, true);
    }

    void TearDown() override
    {
        processor->setPlayHead (nullptr);
        EditorFixture::TearDown();
    }

    StepMode_SliceLane& sliceLane() { return editor->mainPanel->centrePanel.stepModePanel.sliceLane; }
    StepMode_StepPrmLane& laneFrame() { return editor->mainPanel->centrePanel.stepModePanel.laneFrame; }
    PrmLaneUnit* levelPage() { return dynamic_cast<PrmLaneUnit*> (laneFrame().getPage (1)); }

    void processBlocks (int count)
    {
        for (int b = 0; b < count; ++b)
        {
            out.clear();
            processor->processBlock (out, midi);
            if (head.playing)
                head.samples += block;
        }
    }

    /** What the panels' 45 ms polls do, run once. */
    void pollPlayheads()
    {
        sliceLane().timerCallback (StepMode_SliceLane::pollTimer);
        if (auto* page = levelPage())
            page->timerCallback (PrmLaneUnit::playheadTimer);
    }

    std::vector<int> markedOnLevelPage()
    {
        std::vector<int> marked;
        if (auto* page = levelPage())
            for (int s = 0; s < 16; ++s)
                if (page->mslider.stepSliders[(size_t) s].isTriggered)
                    marked.push_back (s);
        return marked;
    }

    bool sliceLaneDark()
    {
        for (int s = 0; s < 16; ++s)
        {
            const auto& led = sliceLane().unit.stepPanels[s]->led;
            if (led.trigState || led.shape.getFill().colour.getAlpha() != 0)
                return false;
        }
        return true;
    }

    void setClockPower (bool on) { processor->paramState.getParameter ("B_Z_a")->setValueNotifyingHost (on ? 1.0f : 0.0f); }

    vxtest::TestPlayHead head { rate };
    juce::AudioBuffer<float> out { 2, block };
    juce::MidiBuffer midi;
};
} // namespace

TEST_F (PlayheadOnStop, TheFirstBlockAfterAStopOrClockPowerOffLeavesNoStepLit)
{
    ASSERT_NE (levelPage(), nullptr);
    const struct
    {
        const char* what;
        bool hostStops; // else the clock's power goes off
    } cases[] = { { "the host stops", true }, { "the clock's power goes off", false } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        head.playing = true;
        setClockPower (true);
        processBlocks (60); // five steps on
        const int playing = StepPlayState::playStep (processor->masterData, 0);
        ASSERT_GT (playing, 0);
        pollPlayheads();
        EXPECT_TRUE (sliceLane().unit.stepPanels[playing]->led.trigState);
        EXPECT_EQ (markedOnLevelPage(), std::vector<int> { playing });

        if (c.hostStops)
            head.playing = false;
        else
            setClockPower (false);
        processBlocks (1);
        for (int unit = 0; unit < 5; ++unit)
        {
            EXPECT_EQ (StepPlayState::playStep (processor->masterData, unit), -1) << "unit " << unit;
            EXPECT_EQ (StepPlayReadout::currentStep (processor->masterData, unit), -1) << "unit " << unit;
        }
        pollPlayheads();
        EXPECT_EQ (sliceLane().unit.lastStepPos, -1);
        EXPECT_TRUE (markedOnLevelPage().empty());
        EXPECT_TRUE (vxtest::runMessagesUntil ([this] { return sliceLaneDark(); }, 5000)) << "the last LED fades out";

        // Stopped blocks after it keep everything dark.
        processBlocks (20);
        pollPlayheads();
        EXPECT_TRUE (sliceLaneDark());
        EXPECT_TRUE (markedOnLevelPage().empty());
    }
}
