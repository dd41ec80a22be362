// Pictures of a lane page and of the quick panel, painted inside the editor so that its fonts
// and looks are in force, left in build/test-artefacts for a person to look at.
#include "gui/step/PrmLaneUnit.h"
#include "gui/step/QuickPanel.h"

#include "support/Artefacts.h"
#include "support/EditorFixture.h"
#include "support/MessagePump.h"

namespace
{
juce::uint32 rgb (const juce::Image& image, int x, int y) { return image.getPixelAt (x, y).getARGB() & 0xffffffu; }

class LanePictures : public vxtest::EditorFixture
{
protected:
    juce::ValueTree steps() { return processor->masterTree.getChildWithName ("stepmodetree"); }

    /** Placed on the editor at the design size before it is bound, as the lane frame does. */
    void placeOnEditor (juce::Component& page)
    {
        editor->addAndMakeVisible (page);
        page.setBounds (0, 0, 928, 225);
    }

    juce::Image snapshot (juce::Component& page)
    {
        vxtest::runMessages (400);
        auto image = page.createComponentSnapshot (page.getLocalBounds(), true, 1.0f);
        editor->removeChildComponent (&page);
        return image;
    }
};
} // namespace

TEST_F (LanePictures, LevelLaneAndPlayFxLane)
{
    for (int s = 0; s < 16; ++s)
        steps().setProperty ("B_C_A_A_a" + juce::String (10 + s), (s % 4 == 0 ? 0.95 : 0.2 + 0.03 * s), nullptr);
    steps().setProperty ("B_C_A_A_y", 1, nullptr);
    steps().setProperty ("B_C_A_D_y", 1, nullptr);
    for (int s = 0; s < 16; ++s)
        steps().setProperty ("B_C_A_D_b" + juce::String (10 + s), 1 + (s * 5) % 40, nullptr);

    PrmLaneUnit level (0, LaneTable::level, processor->masterData), fx (0, LaneTable::playFx, processor->masterData);
    for (auto* lane : { &level, &fx })
    {
        placeOnEditor (*lane);
        lane->setValueTree (processor->masterTree);
        lane->handleCommandMessage (PrmLaneUnit::cmdStepControl);
    }
    level.mslider.setStepPos (4);

    const auto levelImage = snapshot (level);
    const auto fxImage = snapshot (fx);
    ASSERT_TRUE (vxtest::savePng (levelImage, "lane-level.png"));
    ASSERT_TRUE (vxtest::savePng (fxImage, "lane-playfx.png"));

    // The header band in the step-cell colour, the title drawn on it, the level bars above
    // unity in red and a bar below unity in the bar colour.
    EXPECT_EQ (rgb (levelImage, 500, 20), 0x2d2e2fu);
    bool titleInk = false;
    for (int x = 12; x < 100 && ! titleInk; ++x)
        for (int y = 10; y < 26 && ! titleInk; ++y)
            titleInk = rgb (levelImage, x, y) != 0x2d2e2fu;
    EXPECT_TRUE (titleInk) << "the title";
    EXPECT_NE (rgb (levelImage, 29, 60), rgb (levelImage, 29 + 58, 60)) << "step 0 at 0.95 reaches above step 1 at 0.23";
}

TEST_F (LanePictures, QuickPanel)
{
    steps().setProperty ("B_C_A_R_B_a", 1, nullptr);
    steps().setProperty ("B_C_A_R_C_a", 1, nullptr);
    steps().setProperty ("B_C_A_R_A_a", 1, nullptr);
    steps().setProperty ("B_C_A_C_i", 1, nullptr);
    steps().setProperty ("B_C_A_H_i", 0.6, nullptr);
    steps().setProperty ("B_C_A_H_h", 0.55, nullptr);
    steps().setProperty ("B_C_A_R_C_c", 0.3, nullptr);
    steps().setProperty ("B_C_A_R_A_c", 0.7, nullptr);

    QuickPanel quick (0, processor->masterData);
    placeOnEditor (quick);
    quick.setValueTree (processor->masterTree);
    // Off screen the envelope shape comes with its late build, 1.5 s after construction.
    vxtest::runMessagesUntil ([&] { return quick.envGraph.getBuildCount() > 0; }, 2500);
    const auto image = snapshot (quick);
    ASSERT_TRUE (vxtest::savePng (image, "quick-panel.png"));

    EXPECT_EQ (rgb (image, 10, 10), 0x909090u) << "the unit badge";
    EXPECT_EQ (rgb (image, 300, 100), 0x2d2e2fu) << "the MAIN content";
    EXPECT_TRUE (quick.knobs[QuickPanel::rvrsProb].isVisible());
    EXPECT_TRUE (quick.knobs[QuickPanel::lofiRate].isEnabled());
}
