// The slice lane inside the real editor on a real processor: the shift through the processor,
// the start/end editor reached from a cell, and a picture of the step page.
#include "gui/grid/SampleEditMainPanel.h"
#include "support/Artefacts.h"
#include "support/EditorFixture.h"
#include "support/MessagePump.h"
#include "support/SampleFiles.h"
#include "support/ScopedHome.h"

namespace
{
class SliceLaneInEditor : public vxtest::EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        // As a host opens it: the processor then knows its editor and posts it its commands.
        editor.reset();
        editor.reset (dynamic_cast<Tromblet2AudioProcessorEditor*> (processor->createEditorIfNeeded()));
        ASSERT_NE (editor, nullptr);
        editor->setSize (Tromblet2AudioProcessorEditor::baseWidth, Tromblet2AudioProcessorEditor::baseHeight);
        editor->mainPanel->setValueTree (processor->masterTree);
    }

    StepMode_SliceLane& lane() { return editor->mainPanel->centrePanel.stepModePanel.sliceLane; }
    SliceLane_StepSamplePanel& cell (int s) { return *lane().unit.stepPanels[s]; }
    juce::ValueTree steps() { return processor->masterTree.getChildWithName ("stepmodetree"); }
    StepUnitData& unitData() { return processor->masterData.stepModeData.samplerData.unit (0, processor->masterData.stepModeData.currentPattern()); }

    void putSlice (int step, int slot, double start, double end)
    {
        const auto nnn = juce::String (100 + step);
        auto t = steps();
        t.setProperty ("B_A_A_" + nnn + "_slu", slot, nullptr);
        t.setProperty ("B_A_A_" + nnn + "_slp1", start, nullptr);
        t.setProperty ("B_A_A_" + nnn + "_slp2", end, nullptr);
    }

    /** A one-bar loop of sixteen decaying tones, a different pitch and level on each step. */
    static juce::AudioBuffer<float> toneLoop (double rate)
    {
        const int stepFrames = (int) (rate * 0.125);
        juce::AudioBuffer<float> audio (2, 16 * stepFrames);
        for (int s = 0; s < 16; ++s)
            for (int i = 0; i < stepFrames; ++i)
            {
                const auto v = (0.3f + 0.04f * (float) (s % 8)) * std::sin ((float) i * (0.02f + 0.01f * (float) s))
                               * std::exp (-(float) i / (0.2f * (float) stepFrames));
                audio.setSample (0, s * stepFrames + i, v);
                audio.setSample (1, s * stepFrames + i, 0.7f * v);
            }
        return audio;
    }
};
} // namespace

TEST_F (SliceLaneInEditor, ShiftMovesSlicesLocksAndLaneRowsTogether)
{
    auto t = steps();
    ASSERT_TRUE (t.isValid());
    putSlice (0, 0, 0.0, 0.1);
    putSlice (1, 1, 0.5, 0.6);
    t.setProperty ("B_G_a11", 1, nullptr);     // step 1 locked
    t.setProperty ("B_C_A_C_b11", 1, nullptr); // step 1 reversed
    t.setProperty ("B_C_A_A_a11", 0.3, nullptr); // step 1's level
    vxtest::runMessages (120);                 // the model takes the records over
    lane().snapChanged();

    lane().unit.rndRstNudge (LanePanelBase::shiftLeftCode);
    vxtest::runMessages (200); // the processor's "nudge done" reaches the cells

    EXPECT_EQ (cell (0).slot, 1);
    EXPECT_FLOAT_EQ (cell (0).sliceStart, 0.5f);
    EXPECT_TRUE (cell (1).isEmpty());
    EXPECT_EQ (cell (15).slot, 0) << "step 15 takes what step 0 held";
    EXPECT_FLOAT_EQ (cell (15).sliceEnd, 0.1f);
    EXPECT_EQ ((int) t["B_G_a10"], 1) << "the lock moved with its step";
    EXPECT_EQ ((int) t["B_G_a11"], 0);
    EXPECT_EQ ((int) t["B_C_A_C_b10"], 1) << "and so did the lane rows";
    EXPECT_DOUBLE_EQ ((double) t["B_C_A_A_a10"], 0.3);
    vxtest::runMessages (120);
    EXPECT_EQ (unitData().slices[0].sliceUnit, 1) << "the sampler plays what the cell shows";
    EXPECT_EQ (unitData().slices[15].sliceUnit, 0);

    lane().unit.rndRstNudge (LanePanelBase::shiftRightCode);
    vxtest::runMessages (200);
    EXPECT_EQ (cell (1).slot, 1);
    EXPECT_EQ (cell (0).slot, 0);
    EXPECT_EQ ((int) t["B_G_a11"], 1);
}

TEST_F (SliceLaneInEditor, MuteAndSoloMoveTheUnitsHostParameters)
{
    for (auto [button, id] : { std::pair { &lane().unit.muteButton, "B_C_A_Q_a" }, std::pair { &lane().unit.soloButton, "B_C_A_Q_b" } })
    {
        auto* parameter = processor->paramState.getParameter (id);
        ASSERT_NE (parameter, nullptr) << id;
        EXPECT_LT (parameter->getValue(), 0.5f);
        button->triggerClick();
        vxtest::runMessages (30);
        EXPECT_GT (parameter->getValue(), 0.5f) << id;
    }
}

TEST_F (SliceLaneInEditor, StartEndEditorOfAStepWritesItsPlayRangeAndTheSamplerTakesIt)
{
    putSlice (3, 0, 0.25, 0.5);
    lane().snapChanged();

    // The menu item opens the frame in a box on the editor, sized from the editor.
    cell (3).strtEndEditButtonClicked();
    juce::Component::SafePointer<juce::CallOutBox> box (cell (3).editorBox.getComponent());
    ASSERT_NE (box, nullptr);
    auto* shown = dynamic_cast<SampleEditMainPanel*> (box->getChildComponent (0));
    ASSERT_NE (shown, nullptr);
    EXPECT_EQ (shown->getWidth(), (int) (1280 * 0.8f));
    EXPECT_EQ (shown->getHeight(), (int) (780 * 0.18f));
    if (box != nullptr)
        box->dismiss();
    vxtest::runMessages (50);

    // The frame itself, with the cell as its owner: a drag let go just before closing.
    auto frame = std::make_unique<SampleEditMainPanel> (cell (3), 0, processor->masterTree, processor->thumbnails, true, 3);
    frame->setSize (1000, 140);
    auto& marker = *frame->editPanel.markers[0];
    const juce::Point<float> head (4.0f, 4.0f);
    const auto now = juce::Time::getCurrentTime();
    auto at = [&] (juce::Point<float> p)
    {
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), p, juce::ModifierKeys::leftButtonModifier, 0.0f,
                                 0.0f, 0.0f, 0.0f, 0.0f, &marker, &marker, now, head, now, 1, false);
    };
    marker.mouseDown (at (head));
    marker.mouseDrag (at (head + juce::Point<float> (400.0f, 0.0f)));
    marker.mouseUp (at (head + juce::Point<float> (400.0f, 0.0f)));
    frame.reset();

    EXPECT_NEAR ((double) steps()["B_B_A_103_a"], 0.4, 1.0e-6);
    EXPECT_NEAR ((double) steps()["B_B_A_103_b"], 1.0, 1.0e-6);
    EXPECT_NEAR (unitData().slices[3].rangeStart, 0.4f, 1.0e-6f) << "the sampler's record at once";
    vxtest::runMessages (100); // the cell reloads on the frame's 1001
    EXPECT_NEAR (cell (3).playStart, 0.4f, 1.0e-6f);
    EXPECT_NEAR (cell (3).playRegion().getStart(), 0.35f, 1.0e-6f);
}

TEST_F (SliceLaneInEditor, PictureOfTheStepPageWithASlicedLoop)
{
    vxtest::ScopedHome home;
    const auto wav = vxtest::writeWavFile (home.folder.getChildFile ("loop.wav"), toneLoop (48000.0), 48000.0, 24);
    processor->setValueToValueTree (0, 0.0f); // slot 1
    editor->filesDropped ({ wav.getFullPathName() }, 0, 0);
    vxtest::runMessages (300);
    ASSERT_GT (processor->thumbnails[0]->getTotalLength(), 1.9);

    for (int s = 0; s < 16; ++s)
        if (s != 6 && s != 11)
            putSlice ((s * 5) % 16, 0, s / 16.0, (s + 1) / 16.0);
    steps().setProperty ("B_C_A_S_a13", 0, nullptr); // step 3 off: drawn grey
    steps().setProperty ("B_C_A_Q_c", 13, nullptr);  // fourteen steps: the last two dimmed
    editor->mainPanel->setValueTree (processor->masterTree);
    vxtest::runMessages (100);

    // The step page as the editor paints it, on its own background.
    auto& page = editor->mainPanel->centrePanel.stepModePanel;
    const auto pageArea = editor->getLocalArea (&page, page.getLocalBounds());
    const auto image = editor->createComponentSnapshot (pageArea, true, 1.0f);
    EXPECT_TRUE (vxtest::savePng (image, "step-page-slices.png"));

    // Filled cells show the slot's waveform in its colour, switched-off ones in grey.
    auto countColour = [&] (int step, juce::Colour colour)
    {
        const auto area = page.getLocalArea (&cell (step), cell (step).getLocalBounds());
        int n = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                n += image.getPixelAt (x, y) == colour ? 1 : 0;
        return n;
    };
    const auto slotColour = juce::SharedResourcePointer<Tromblet2_ColorTheme>()->sampleSlotColors[0].brighter (0.3f);
    EXPECT_GT (countColour (0, slotColour), 20);
    EXPECT_EQ (countColour (3, slotColour), 0) << "step 3 is off";
    EXPECT_GT (countColour (3, juce::Colour (0xff404040)), 20);
    EXPECT_EQ (countColour (14, slotColour), 0) << "past the step size";
    EXPECT_TRUE (cell (14).isEmpty() || ! cell (14).isEnabled());
}
