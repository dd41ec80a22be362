// The quick panel and the lane editors as the lane frame's pages, on a data model that listens
// to the tree: a Step Control mirror brings its lane's page into view, and a lane drawn on its
// page reaches the model the step clock reads.
#include "gui/step/PrmLaneUnit.h"
#include "gui/step/QuickPanel.h"
#include "gui/step/StepMode_StepPrmLane.h"
#include "gui/step/StepRig.h"

#include "support/MessagePump.h"
#include "support/WidgetKit.h"

#include <gtest/gtest.h>

namespace
{
// Builds the lane frame for unit 0 on the rig's bare model inside a track-edit recorder, sizes it
// to 1036 x 225 and binds it to the rig's tree, then pumps messages so pages and tree listeners
// are settled before a test starts.
struct FramePages : vxtest::StepRig
{
    FramePages()
    {
        host.addAndMakeVisible (frame);
        frame.setBounds (0, 0, 1036, 225);
        frame.setValueTree (root);
        vxtest::runMessages (50);
    }
    vxtest::TrackEditRecorder host;
    // Declared after host, so it is destroyed before the component that holds it.
    StepMode_StepPrmLane frame { 0, bare.model };
};
} // namespace

TEST (LanePagesInFrame, AStepControlMirrorShowsItsLanesPage)
{
    FramePages rig;
    auto* quick = dynamic_cast<QuickPanel*> (rig.frame.getPage (0));
    ASSERT_NE (quick, nullptr);
    // The frame builds no page for lane 12, so this click must leave the quick panel, tab 0, in
    // front.
    rig.frame.tabButtonClicked (12, true);
    ASSERT_EQ (rig.frame.pages.getCurrentTabIndex(), 0);

    quick->stepMirrors[LaneTable::tune].triggerClick();
    // The mirror writes the tune lane's Step Control flag, and the frame turns to page 6 (lane 5
    // plus one) through the message loop, so the test waits for it.
    vxtest::runMessagesUntil ([&] { return rig.frame.pages.getCurrentTabIndex() == 6; }, 1000);
    EXPECT_EQ (rig.frame.pages.getCurrentTabIndex(), 6);
    EXPECT_EQ ((int) rig.steps["B_C_A_F_y"], 1);
    auto* tune = dynamic_cast<PrmLaneUnit*> (rig.frame.getPage (6));
    ASSERT_NE (tune, nullptr);
    vxtest::runMessagesUntil ([&] { return tune->mslider.isVisible(); }, 1000);
    EXPECT_TRUE (tune->mslider.isVisible()) << "the frame's refresh applies the lane's Step Control";
    EXPECT_TRUE (rig.bare.model.stepModeData.samplerData.unit (0, 0).lanes.F.on);
}

TEST (LanePagesInFrame, ALaneDrawnOnItsPageReachesTheModel)
{
    FramePages rig;
    rig.steps.setProperty ("B_C_A_A_y", 1, nullptr);
    rig.frame.tabButtonClicked (0, true);
    auto* level = dynamic_cast<PrmLaneUnit*> (rig.frame.getPage (1));
    ASSERT_NE (level, nullptr);
    vxtest::runMessagesUntil ([&] { return level->mslider.isVisible(); }, 1000);
    ASSERT_TRUE (level->mslider.isVisible());

    auto& bars = level->mslider;
    const float y = 0.9f * (float) bars.getHeight();
    // 3 * 58 + 29 is the middle of bar 3 on the 58-unit pitch and the drag ends in the middle of
    // bar 4, so steps 3 and 4 take the value drawn 90% of the way down the bars.
    bars.mouseDown (vxtest::mouseEventAt (bars, { 3 * 58.0f + 29.0f, y }, vxtest::leftButton));
    bars.mouseDrag (vxtest::mouseEventAt (bars, { 4 * 58.0f + 29.0f, y }, vxtest::leftButton));
    bars.mouseUp (vxtest::mouseEventAt (bars, { 4 * 58.0f + 29.0f, y }));

    const auto& lane = rig.bare.model.stepModeData.samplerData.unit (0, 0).lanes.A;
    EXPECT_TRUE (lane.on);
    EXPECT_NEAR (lane.stepValues[3], 0.1f, 0.02f);
    EXPECT_NEAR (lane.stepValues[4], 0.1f, 0.02f);
    // Step 5 was not drawn and keeps the level lane's default.
    EXPECT_NEAR (lane.stepValues[5], 0.6667f, 1e-4f);
}
