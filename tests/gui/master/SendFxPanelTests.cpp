/*
 * Tests the send-effect editors and the send-level column. SendFxDelayPanel and SendFxReverbPanel
 * each pair a section of effect controls bound to host parameters with a column of level knobs;
 * SendFxCtrlPanel is also tested on its own. ParamFixture supplies the parameters, setParam and
 * paramValue, and the processor's master tree. A CommandRecorder stands in for the owner each
 * editor posts a command to when it is destroyed. The editor tests cover the sync switch swapping
 * the time knobs, the power letter never disabling anything, fixed bounds, value texts and close
 * commands. The column tests cover step mode, which writes one level into the step-mode tree, and
 * grid mode, which shows sixteen named track knobs.
 */
#include "gui/master/SendFxPanel.h"
#include "gui/master/MasterFxTestKit.h"
#include "support/Artefacts.h"
#include "support/MessagePump.h"

using namespace vxfxtest;

namespace
{
struct SendFxEditors : ParamFixture
{
    // Collects the commands the editors post when they close; the closing test reads its received
    // list.
    CommandRecorder owner;
};
} // namespace

TEST_F (SendFxEditors, SyncShowsTheSyncedTimeAndNoteValueAndSwitchingItOffSwapsThemAtOnce)
{
    SendFxDelayPanel editor (params, model, owner, true);
    editor.setSize (877, 165);
    auto& d = editor.section;
    // Sync starts on, so the synced time knob and the clock type are shown and the free time knob
    // is hidden.
    ASSERT_TRUE (d.syncButton.getToggleState()) << "Sync defaults to on";
    EXPECT_TRUE (d.knobs[DelayPanel::syncTime]->isVisible());
    EXPECT_TRUE (d.clockType.isVisible());
    EXPECT_FALSE (d.knobs[DelayPanel::freeTime]->isVisible());

    // setParam moves the host parameter directly. The swap is checked with no message pump in
    // between, so the visibility follows the parameter at once.
    setParam ("F_C_b", 0.0f);
    EXPECT_FALSE (d.knobs[DelayPanel::syncTime]->isVisible());
    EXPECT_FALSE (d.clockType.isVisible());
    EXPECT_TRUE (d.knobs[DelayPanel::freeTime]->isVisible());

    // A click goes through the button's binding, so a pump runs before the parameter is read.
    d.syncButton.triggerClick();
    vxtest::runMessages (30);
    EXPECT_TRUE (d.knobs[DelayPanel::syncTime]->isVisible());
    EXPECT_GT (paramValue ("F_C_b"), 0.5f) << "the toggle moves the host parameter";
}

TEST_F (SendFxEditors, ThePowerLetterStaysBoundButNeverGreysTheControlsOut)
{
    SendFxDelayPanel delay (params, model, owner, true);
    SendFxReverbPanel reverb (params, model, owner, true);
    // The sequence is off, on, off. Returning to off checks that neither direction left any
    // control disabled.
    for (auto on : { 0.0f, 1.0f, 0.0f })
    {
        setParam ("F_C_a", on);
        setParam ("F_D_a", on);
        // The power toggle tracks its parameter in both editors, even though it greys nothing out.
        EXPECT_EQ (delay.section.powerButton.getToggleState(), on > 0.5f) << "the binding follows the parameter";
        EXPECT_EQ (reverb.section.powerButton.getToggleState(), on > 0.5f);
        for (auto* c : std::initializer_list<juce::Component*> { &delay.section, &delay.column, &reverb.section, &reverb.column,
                                                                  delay.section.knobs[3].get(), reverb.section.knobs[0].get(),
                                                                  &delay.section.clockType, &delay.section.syncButton })
            EXPECT_TRUE (c->isEnabled()) << "power " << on;
    }
    // The sync visibility is applied again whatever the power did.
    setParam ("F_C_b", 0.0f);
    // Sync goes off first, then power comes on, and the free time knob is still the one shown
    // afterwards.
    setParam ("F_C_a", 1.0f);
    EXPECT_TRUE (delay.section.knobs[DelayPanel::freeTime]->isVisible());
}

TEST_F (SendFxEditors, LayoutAtTheDesignSize)
{
    SendFxDelayPanel delay (params, model, owner, true);
    SendFxReverbPanel reverb (params, model, owner, true);
    delay.setSize (877, 165);
    reverb.setSize (877, 165);
    auto& d = delay.section;
    auto& r = reverb.section;
    // Both time knobs share one rectangle because only one of them is visible at a time. The
    // section and the column are 431 wide each: 4 + 431 leaves a gap up to 442, and 442 + 431 + 4
    // = 877.
    const struct
    {
        juce::Component* c;
        juce::Rectangle<int> expected;
    } cases[] = {
        { &delay.section, { 4, 4, 431, 157 } },
        { &delay.column, { 442, 4, 431, 157 } },
        { &reverb.section, { 4, 4, 431, 157 } },
        { &d.title, { 0, 0, 25, 156 } },
        { &d.syncButton, { 39, 18, 32, 21 } },
        { &d.clockType, { 39, 46, 32, 17 } },
        { &d.ppngButton, { 39, 85, 32, 21 } },
        { d.knobs[DelayPanel::freeTime].get(), { 84, 5, 59, 68 } },
        { d.knobs[DelayPanel::syncTime].get(), { 84, 5, 59, 68 } },
        { d.knobs[DelayPanel::feedback].get(), { 221, 5, 59, 68 } },
        { d.knobs[DelayPanel::modRate].get(), { 84, 84, 59, 68 } },
        { r.knobs[0].get(), { 65, 5, 59, 68 } },
        { &delay.column.knobs[0], { 44, 38, 69, 82 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (c.c->getBounds(), c.expected) << c.c->getName() << " " << c.c->getBounds().toString();

    // Feedback's text box is 54 × 18, unlike the time knobs checked next.
    EXPECT_EQ (d.knobs[DelayPanel::feedback]->getTextBoxWidth(), 54);
    EXPECT_EQ (d.knobs[DelayPanel::feedback]->getTextBoxHeight(), 18);
    EXPECT_EQ (d.knobs[DelayPanel::freeTime]->getTextBoxWidth(), 40) << "the time boxes stay 40 x 20";
    EXPECT_EQ (d.knobs[DelayPanel::syncTime]->getTextBoxHeight(), 20);
    // Every column knob after the first gets empty bounds in step mode.
    for (int j = 1; j < SendFxCtrlPanel::numKnobs; ++j)
        EXPECT_TRUE (isEmptyRect (delay.column.knobs[(size_t) j].getBounds())) << "only unit A's knob is placed";
}

TEST_F (SendFxEditors, PowerButtonsAndRevNeverAppearAndAZeroSizeEditorHasNoNegativeSizes)
{
    SendFxDelayPanel delay (params, model, owner, true);
    SendFxReverbPanel reverb (params, model, owner, true);
    // The sizes are the design size, double that size, a tiny size and zero.
    for (auto size : { juce::Point<int> (877, 165), juce::Point<int> (1754, 330), juce::Point<int> (3, 2), juce::Point<int> (0, 0) })
    {
        delay.setSize (size.x, size.y);
        reverb.setSize (size.x, size.y);
        // The power and reverse buttons get no area at any of these sizes.
        EXPECT_TRUE (isEmptyRect (delay.section.powerButton.getBounds()));
        EXPECT_TRUE (isEmptyRect (delay.section.revButton.getBounds()));
        EXPECT_TRUE (isEmptyRect (reverb.section.powerButton.getBounds()));
        expectNoNegativeSizes (delay);
        expectNoNegativeSizes (reverb);
    }
    // After the final zero size, every child of the delay editor is empty.
    for (auto* c : delay.getChildren())
        EXPECT_TRUE (isEmptyRect (c->getBounds())) << c->getName();
}

TEST_F (SendFxEditors, KnobsShowTheirParametersValueTexts)
{
    SendFxDelayPanel delay (params, model, owner, true);
    SendFxReverbPanel reverb (params, model, owner, true);
    auto& d = delay.section;
    auto& r = reverb.section;
    const struct
    {
        juce::Slider& knob;
        double value;
        const char* text;
    } cases[] = {
        { *d.knobs[DelayPanel::feedback], 0.5, "60" },                // floor (120 v)
        { *d.knobs[DelayPanel::syncTime], 3.0, "1/16" },
        { *d.knobs[DelayPanel::modDepth], 0.25, "25%" },
        { *d.knobs[DelayPanel::highpass], 0.0, "20 Hz" },              // e^2.9982291 = 20.05 Hz
        { *d.knobs[DelayPanel::lowpass], 1.0, "20 kHz" },              // floor (20004.9 / 10) / 100
        { *r.knobs[7], 1.0, "12 dB" },                                 // floor (2400 v - 1200) / 100
        { *r.knobs[1], 0.5, "50" },
    };
    // Each text comes from the knob's own getTextFromValue, so these cases check the formatter
    // each knob was given.
    for (const auto& c : cases)
        EXPECT_EQ (c.knob.getTextFromValue (c.value), juce::String (c.text)) << c.knob.getName() << " at " << c.value;

    // Every knob is bound to its own parameter: it shows that parameter's text.
    const std::pair<SendFxSection*, std::vector<const char*>> sections[] = {
        { &d, { "_f", "_g", "_h", "_i", "_j", "_k", "_m", "_n", "_l", "_o", "_p" } },
        { &r, { "_b", "_c", "_d", "_e", "_f", "_g", "_h", "_i", "_j", "_k" } },
    };
    for (const auto& [section, suffixes] : sections)
        for (size_t i = 0; i < suffixes.size(); ++i)
        {
            auto* p = params.getParameter (section->head + suffixes[i]);
            ASSERT_NE (p, nullptr);
            auto& knob = *section->knobs[i];
            // Both ends and one point in between are compared. proportionOfLengthToValue turns a
            // normalised position into the knob's value, so knob and parameter texts are read at
            // the same point.
            for (float v : { 0.0f, 0.3f, 1.0f })
                EXPECT_EQ (knob.getTextFromValue (knob.proportionOfLengthToValue (v)), p->getText (v, 0))
                    << section->head << suffixes[i] << " at " << v;
        }
}

TEST_F (SendFxEditors, ClosingAnEditorPostsExactlyOneCommandToALiveOwnerAndNothingToAGoneOne)
{
    auto delay = std::make_unique<SendFxDelayPanel> (params, model, owner, true);
    auto reverb = std::make_unique<SendFxReverbPanel> (params, model, owner, true);
    // Delay is destroyed before reverb, and each posts one command in that order.
    delay.reset();
    reverb.reset();
    vxtest::runMessages (50);
    // The pump before this check lets the posted commands arrive at the recorder.
    EXPECT_EQ (owner.received, (std::vector<int> { 6001, 6002 }));

    auto gone = std::make_unique<CommandRecorder>();
    auto late = std::make_unique<SendFxDelayPanel> (params, model, *gone, true);
    // The owner is destroyed first. The live recorder's count staying at 2 shows the late editor's
    // close added nothing there either.
    gone.reset();
    late.reset();   // the box outlived its owner: nothing to tell, nothing to crash on
    vxtest::runMessages (20);
    EXPECT_EQ (owner.received.size(), 2u);
}

TEST_F (SendFxEditors, PicturesOfBothEditors)
{
    SendFxDelayPanel delay (params, model, owner, true);
    SendFxReverbPanel reverb (params, model, owner, true);
    delay.setValueTree (processor.masterTree);
    reverb.setValueTree (processor.masterTree);
    // A non-zero level for the delay's step-mode property makes the picture show a turned knob.
    stepTree().setProperty ("B_C_A_J_h", 0.555, nullptr);
    for (auto* e : { (juce::Component*) &delay, (juce::Component*) &reverb })
        e->setSize (877, 165);
    vxtest::runMessages (20);
    // Both pictures are taken at scale 2 over the box background.
    EXPECT_TRUE (vxtest::savePng (snapshotOnBox (delay, 2.0f), "send-delay-editor.png"));
    EXPECT_TRUE (vxtest::savePng (snapshotOnBox (reverb, 2.0f), "send-reverb-editor.png"));
}

//==============================================================================
struct SendLevelColumn : ParamFixture
{
};

TEST_F (SendLevelColumn, StepModeBindsUnitAsSendLevelAndShowsItAsAWholeNumber)
{
    for (bool isDelay : { true, false })
    {
        // With true, the column is in step mode: only the first knob is placed, and it edits this
        // unit's send level.
        SendFxCtrlPanel column (params, isDelay, true);
        column.setSize (431, 157);
        column.setValueTree (processor.masterTree);
        auto& knob = column.knobs[0];
        EXPECT_EQ (knob.getName(), "TRK 1");
        // The tree is read straight after setValue, so the knob writes its property without a
        // message pump.
        knob.setValue (0.555);
        const char* written = isDelay ? "B_C_A_J_h" : "B_C_A_K_h";
        const char* other = isDelay ? "B_C_A_K_h" : "B_C_A_J_h";
        EXPECT_DOUBLE_EQ ((double) stepTree().getProperty (written), 0.555);
        // The other unit's property is read with a 0.0 default, in case it does not exist yet.
        EXPECT_NE ((double) stepTree().getProperty (other, 0.0), 0.555);
        // 0.555 reads "55", not "56", and the full value 1.0 reads "100".
        EXPECT_EQ (knob.getTextFromValue (knob.getValue()), "55");
        EXPECT_EQ (knob.getTextFromValue (1.0), "100");
        // The level is reset so the next iteration, which uses this property as its "other", does
        // not see 0.555.
        stepTree().setProperty (written, 0.0, nullptr);
        for (int j = 1; j < SendFxCtrlPanel::numKnobs; ++j)
            EXPECT_TRUE (isEmptyRect (column.knobs[(size_t) j].getBounds()));
    }
}

TEST_F (SendLevelColumn, AMissingPropertyIsCreatedWithZeroAndANewTreeIsBoundAgain)
{
    // The property is removed first, so binding to the tree has to create it.
    stepTree().removeProperty ("B_C_A_J_h", nullptr);
    SendFxCtrlPanel column (params, true, true);
    column.setValueTree (processor.masterTree);
    ASSERT_TRUE (stepTree().hasProperty ("B_C_A_J_h"));
    EXPECT_DOUBLE_EQ ((double) stepTree().getProperty ("B_C_A_J_h"), 0.0);
    EXPECT_EQ (column.knobs[0].getTextFromValue (column.knobs[0].getValue()), "0");

    // A load replaces "stepmodetree": after binding again an edit lands in the new node only.
    auto oldStep = stepTree();
    juce::ValueTree fresh ("mastertree");
    // The fresh tree holds only a step-mode node with no properties.
    fresh.appendChild (juce::ValueTree ("stepmodetree"), nullptr);
    column.setValueTree (fresh);
    column.knobs[0].setValue (0.25);
    EXPECT_DOUBLE_EQ ((double) fresh.getChildWithName ("stepmodetree").getProperty ("B_C_A_J_h"), 0.25);
    EXPECT_DOUBLE_EQ ((double) oldStep.getProperty ("B_C_A_J_h"), 0.0);
}

TEST_F (SendLevelColumn, GridModeShowsSixteenTrackKnobsInTwoRowsOfEight)
{
    // With false, the column is in grid mode with all sixteen knobs placed.
    SendFxCtrlPanel column (params, true, false);
    column.setSize (431, 157);
    for (int j = 0; j < SendFxCtrlPanel::numKnobs; ++j)
    {
        auto& k = column.knobs[(size_t) j];
        EXPECT_EQ (k.getName(), "TRK " + juce::String (j + 1));
        EXPECT_FALSE (isEmptyRect (k.getBounds()));
        // Knobs 0 to 7 sit in the upper row and knobs 8 to 15 below y 70.
        EXPECT_EQ (k.getY() > 70, j >= 8) << j;
        // Within each row the x position rises; the first knob of a row is skipped because it
        // starts that row.
        if (j % 8 > 0)
        {
            EXPECT_GT (k.getX(), column.knobs[(size_t) j - 1].getX());
        }
    }

    // A tree with a track name names that knob; the others keep "TRK n".
    juce::ValueTree root ("mastertree"), grid ("gridtree"), settings ("gridtrksettingtree"), trk ("trktree3");
    // The path is mastertree/gridtree/gridtrksettingtree/trktree3, and only this one track has a
    // name.
    trk.setProperty ("trkname", "Kick", nullptr);
    settings.appendChild (trk, nullptr);
    grid.appendChild (settings, nullptr);
    root.appendChild (grid, nullptr);
    column.setValueTree (root);
    // The names are refreshed by an explicit call after binding.
    column.updateTrkNameDisp();
    // trktree3 names knob index 2.
    EXPECT_EQ (column.knobs[2].getName(), "Kick");
    EXPECT_EQ (column.knobs[3].getName(), "TRK 4");
}

TEST_F (SendLevelColumn, ANarrowColumnGivesItsKnobNoNegativeWidth)
{
    SendFxCtrlPanel column (params, true, true);
    // Widths of 7, 1 and 0 all give the knob a width of 0: too narrow for a knob, but never
    // negative.
    for (int w : { 7, 1, 0 })
    {
        column.setSize (w, 40);
        EXPECT_EQ (column.knobs[0].getWidth(), 0) << w;
        EXPECT_GE (column.knobs[0].getHeight(), 0);
    }
}
