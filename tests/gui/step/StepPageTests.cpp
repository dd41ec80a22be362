/*
 * Checks that the editor's source folders keep a floor order for includes, read straight from the
 * source tree on disk, and that the step page built from real panels lays out, binds to a state
 * tree and drives the processor. The include check finds the source folder and pulls each quoted
 * include out of every header and source file. floorRule then decides whether the included path's
 * floor is at or below the file's own. Every breach goes into one list, so a single failure names
 * them all. The step-page tests use a StepRig whose tree starts empty, or a full editor fixture
 * when a snapshot or the processor is needed.
 */
#include "gui/step/CenterMainPanel.h"
#include "gui/step/StepRig.h"
#include "support/Artefacts.h"
#include "support/EditorFixture.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <functional>

using Rect = juce::Rectangle<int>;

namespace
{
/** The source tree: found from the test program's place in the build tree, or from this file. */
juce::File sourceFolder()
{
    // Walks up from the executable's folder until it reaches the filesystem root, where a folder
    // is its own parent, and takes the first folder holding src/gui/base.
    const auto exe = juce::File::getSpecialLocation (juce::File::currentExecutableFile);
    for (auto dir = exe.getParentDirectory(); dir.getParentDirectory() != dir; dir = dir.getParentDirectory())
        if (dir.getChildFile ("src/gui/base").isDirectory())
            return dir.getChildFile ("src");
    // Fallback: three levels up from this file's folder, tests/gui/step, is the folder holding
    // src.
    return juce::File (__FILE__).getParentDirectory().getChildFile ("../../../src");
}

/** The editor's floors, top down: a file includes only its own floor and those below. */
struct Floor
{
    const char* folder;
    int level;
};
// A larger level is a higher floor; folders sharing a level (step, master, grid) may include one
// another.
constexpr Floor floors[] = { { "gui/shell", 3 }, { "gui/step", 2 }, { "gui/master", 2 }, { "gui/grid", 2 },
                             { "gui/base", 1 }, { "gui/laf", 0 } };

/** The floor of an included path, or -1 for a header outside the editor. A bare name is a
    header of the including file's own folder. */
int floorOf (const juce::String& included, int ownLevel)
{
    // An include with no slash, such as "VxLafDraw.h", counts as the includer's own floor and so
    // always passes.
    if (! included.containsChar ('/'))
        return ownLevel;
    for (const auto& floor : floors)
        if (included.startsWith (juce::String (floor.folder) + "/"))
            return floor.level;
    // Paths outside the listed folders, such as "model/MasterData.h", get -1, which is below every
    // level and so allowed anywhere.
    return -1;
}

/** The quoted path of an include line, or an empty string for any other line. */
juce::String includedPath (const juce::String& line)
{
    const auto t = line.trim();
    // Angle-bracket includes, and any line that does not start with #include after trimming
    // (commented-out ones among them), give an empty string and are skipped.
    if (! t.startsWith ("#include") || ! t.containsChar ('"'))
        return {};
    return t.fromFirstOccurrenceOf ("\"", false, false).upToFirstOccurrenceOf ("\"", false, false);
}

/** "folder/file: line" for each include of `file` that breaks `allowed`. */
template <typename Allowed>
void collectOffences (const juce::File& file, Allowed allowed, juce::StringArray& offenders)
{
    juce::StringArray lines;
    lines.addLines (file.loadFileAsString());
    for (const auto& line : lines)
        if (const auto included = includedPath (line); included.isNotEmpty() && ! allowed (included))
            offenders.add (file.getParentDirectory().getFileName() + "/" + file.getFileName() + ": " + line.trim());
}

std::function<bool (const juce::String&)> floorRule (int level)
{
    // An include is allowed when its floor is at or below the includer's: from level 1,
    // "gui/step/StepHosts.h" gives 2 > 1 and is a breach.
    return [level] (const juce::String& included) { return floorOf (included, level) <= level; };
}
} // namespace

TEST (GuiLayers, TheFloorRuleTellsABreachFromAnAllowedInclude)
{
    const struct
    {
        int level;
        const char* line;
        bool allowed;
    } cases[] = {
        { 0, "#include \"gui/base/KnobPathHelper.h\"", false },
        { 0, "#include \"VxLafDraw.h\"", true },
        { 1, "#include \"gui/laf/VxLafPool.h\"", true },
        { 1, "#include \"gui/step/StepHosts.h\"", false },
        { 2, "#include \"gui/master/MasterPanel2.h\"", true },
        { 2, "#include \"gui/shell/PluginEditor.h\"", false },
        { 2, "#include \"model/MasterData.h\"", true },
        { 3, "#include \"gui/grid/GridMainPanel.h\"", true },
    };
    // Each case runs a raw line through the same includedPath and floorRule pair that the source
    // scan uses.
    for (const auto& c : cases)
        EXPECT_EQ (floorRule (c.level) (includedPath (c.line)), c.allowed) << c.level << " " << c.line;
}

TEST (GuiLayers, EveryFileIncludesOnlyItsOwnFloorAndThoseBelow)
{
    const auto src = sourceFolder();
    // Fails early and shows the path searched, instead of reporting an empty scan, when the source
    // tree was not found.
    ASSERT_TRUE (src.getChildFile ("gui/shell/PluginEditor.h").existsAsFile()) << src.getFullPathName();
    juce::StringArray offenders;
    for (const auto& floor : floors)
    {
        const auto files = src.getChildFile (floor.folder).findChildFiles (juce::File::findFiles, true, "*.h;*.cpp");
        // Guards against a folder or glob that matches nothing, which would let the rule pass with
        // nothing checked.
        EXPECT_GT (files.size(), 10) << floor.folder;
        for (const auto& file : files)
            collectOffences (file, floorRule (floor.level), offenders);
    }

    // The processor creates the editor; nothing else of it reaches the window's floor.
    const auto plugin = src.getChildFile ("plugin").findChildFiles (juce::File::findFiles, true, "*.h;*.cpp");
    EXPECT_GT (plugin.size(), 2);
    for (const auto& file : plugin)
        collectOffences (file,
                         [creator = file.getFileName() == "PluginProcessor.cpp"] (const juce::String& included)
                         { return ! included.startsWith ("gui/shell/") || (creator && included == "gui/shell/PluginEditor.h"); },
                         offenders);
    // All offenders are reported together, one per line.
    EXPECT_TRUE (offenders.isEmpty()) << offenders.joinIntoString ("\n");
}

TEST (StepPage, TheViewPlacesTheRealPanels)
{
    vxtest::StepRig rig;
    juce::OwnedArray<MyAudioThumbnail> noThumbnails;
    // The centre panel at the base size gives its whole area to the step-mode view, as the first
    // bound expects.
    CenterMainPanel centre (nullptr, noThumbnails, rig.bare.model);
    centre.setSize (1048, 613);
    auto& view = centre.stepModePanel;
    EXPECT_EQ (view.getBounds(), Rect (0, 0, 1048, 613));
    EXPECT_EQ (view.onOffLane.getBounds(), Rect (6, 110, 1036, 30));
    EXPECT_EQ (view.laneFrame.getBounds(), Rect (6, 146, 1036, 225));
    EXPECT_EQ (view.clockStrip.getBounds(), Rect (6, 375, 1036, 48));
    EXPECT_EQ (view.onOffLane.lockLane.getBounds(), Rect (0, 3, 1036, 26));
    EXPECT_EQ (view.clockStrip.powerButton.getBounds(), Rect (10, 10, 32, 24));
    // Lane rows are 15 high on a 17-pixel pitch from y 10, so row 4 starts at 10 + 4 x 17 = 78.
    EXPECT_EQ (view.laneFrame.laneList.rows[4]->getBounds(), Rect (3, 10 + 17 * 4, 96, 15));

    // The lock steps, the LEDs and the lane pages line up on one step grid.
    const auto inView = [&view] (juce::Component& c) { return view.getLocalArea (&c, c.getLocalBounds()); };
    EXPECT_EQ (inView (view.onOffLane.lockLane.row).getX(), inView (*view.ledPanel.leds[0]).getX());
    EXPECT_EQ (inView (view.laneFrame.pages).getX(), inView (*view.ledPanel.leds[0]).getX());
}

TEST (StepPage, BindingReachesEveryPanelAndTrackEditDrivesTheFrame)
{
    vxtest::StepRig rig;
    juce::OwnedArray<MyAudioThumbnail> noThumbnails;
    CenterMainPanel centre (nullptr, noThumbnails, rig.bare.model);
    auto& view = centre.stepModePanel;
    // Binding to a root whose "stepmodetree" is empty lets the test see which keys the panels add.
    centre.setValueTree (rig.root);
    for (auto key : { "B_G_a10", "B_D_a25", "Z_f", "B_C_A_Z_b", "B_C_A_K_y" })
        EXPECT_TRUE (rig.steps.hasProperty (key)) << key << " is created by the first binding";

    view.trkEditButtonClicked (2, true);
    const char* flags[] = { "B_H_A_w", "B_H_B_w", "B_H_C_w", "B_H_D_w", "B_H_E_w" };
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ ((int) rig.steps[flags[k]], k == 2 ? 1 : 0) << flags[k];
    // The effects of storing 8 appear only after the message loop runs, so the wait polls until
    // all three show: tab 9, "Z_f" at 1 and unit A's flag at 1.
    rig.steps.setProperty ("B_C_A_Z_b", 8, nullptr);
    EXPECT_TRUE (vxtest::runMessagesUntil ([&] { return view.laneFrame.pages.getCurrentTabIndex() == 9 && (int) rig.steps["Z_f"] == 1
                                                        && (int) rig.steps["B_H_A_w"] == 1; }, 5000));
    EXPECT_EQ (view.laneFrame.pages.getCurrentTabIndex(), 9) << "3000 recalls the focused lane";
    EXPECT_EQ ((int) rig.steps["Z_f"], 1) << "3001 shows the frame's unit";
    EXPECT_EQ ((int) rig.steps["B_H_A_w"], 1) << "which opens unit A's track edit";
    EXPECT_EQ ((int) rig.steps["B_H_C_w"], 0);

    rig.steps.setProperty ("B_H_C_w", 1, nullptr);
    // A negative unit without the write flag leaves "B_H_C_w" as set; the expectations that follow
    // show the lanes closing anyway.
    view.trkEditButtonClicked (-1, false);
    EXPECT_EQ ((int) rig.steps["B_H_C_w"], 1) << "not written without the flag";
    EXPECT_FALSE (view.sliceLane.unit.editButton.getToggleState()) << "the slice lane's edit toggle goes off";
    EXPECT_EQ ((int) rig.steps["B_H_A_w"], 0) << "and with it, through its binding, unit A's flag";
    // Tab 0 and the cleared "B_H_C_w" appear only after further messages, so this waits for both.
    EXPECT_TRUE (vxtest::runMessagesUntil ([&] { return (int) rig.steps["Z_f"] == 0 && (int) rig.steps["B_H_C_w"] == 0; }, 5000));
    EXPECT_EQ ((int) rig.steps["Z_f"], 0) << "closing shows tab 0";
    EXPECT_EQ ((int) rig.steps["B_H_A_w"], 0) << "whose selectors then close every track";

    // The expectation below pairs button 3 with tab index 4, the same one-step offset as value 8
    // and tab 9 above.
    view.laneFrame.tabButtonClicked (3, true);
    view.snapChanged();
    view.trigStepNudgeForStepMenus (0, 1);
    vxtest::runMessages (40); // 1000 and 1002 reach the frame and its lane pages harmlessly
    EXPECT_EQ (view.laneFrame.pages.getCurrentTabIndex(), 4);
}

class StepPageInEditor : public vxtest::EditorFixture
{
};

TEST_F (StepPageInEditor, TheWholePageAtTheDesignSize)
{
    // Attaches the editor's panels and lets 400 messages settle before the snapshot, which is also
    // saved as step-page.png.
    editor->handleCommandMessage (Tromblet2AudioProcessorEditor::cmdAttachPanels);
    vxtest::runMessages (400);
    const auto image = editor->createComponentSnapshot (editor->getLocalBounds());
    EXPECT_TRUE (vxtest::savePng (image, "step-page.png"));

    auto& view = editor->mainPanel->centrePanel.stepModePanel;
    const auto at = [this] (juce::Component& c) { return editor->getLocalArea (&c, c.getLocalBounds()); };
    const auto power = at (view.clockStrip.powerButton);
    // In editor coordinates, x is 230 + 1 + the strip's 6 + the button's 10 = 247, and y is 144 +
    // the strip's 375 + 10 = 529.
    EXPECT_EQ (power, Rect (230 + 1 + 6 + 10, 144 + 375 + 10, 32, 24));
    EXPECT_TRUE (view.clockStrip.powerButton.getToggleState()) << "the clock is on";
    const auto onLook = view.clockStrip.powerButton.createComponentSnapshot ({ 32, 24 });
    // Synchronous notification, so the next snapshot is painted from the new state.
    view.clockStrip.powerButton.setToggleState (false, juce::sendNotificationSync);
    const auto offLook = view.clockStrip.powerButton.createComponentSnapshot ({ 32, 24 });
    EXPECT_NE (onLook.getPixelAt (16, 12), offLook.getPixelAt (16, 12)) << "the power icon shows the state";
    const auto row = at (*view.laneFrame.laneList.rows[0]);
    // Page pixels are read from the snapshot taken before the power button was switched off.
    EXPECT_EQ (image.getPixelAt (row.getX() + 3, row.getCentreY()).getARGB(), 0xffaaaaaau) << "\"Main\" is selected";
    const auto box = at (view.onOffLane.lockLane);
    EXPECT_EQ (image.getPixelAt (box.getX() + 30, box.getBottom() - 3).getARGB(), 0xff2d2e2fu) << "the lock lane's background";

    // One transform scales the page with the window.
    editor->setSize (2 * 1280, 2 * 780);
    EXPECT_EQ (at (view.clockStrip.powerButton), Rect (2 * power.getX(), 2 * power.getY(), 64, 48));
    editor->setSize (1280, 780);
}

TEST_F (StepPageInEditor, ClockStripDrivesTheProcessor)
{
    auto& strip = editor->mainPanel->centrePanel.stepModePanel.clockStrip;
    // With synchronous notification the knob's listener has run before the two reads, and both the
    // model field and the "B_Z_c" parameter are expected at 6.
    strip.speedKnob.setValue (6.0, juce::sendNotificationSync);
    EXPECT_EQ (processor->masterData.stepModeData.clockSpeed, 6);
    EXPECT_EQ (processor->paramState.getRawParameterValue ("B_Z_c")->load(), 6.0f);
}
