/*
 * Builds a full sampler panel for track index 2 inside the editor. It fills the track settings
 * with a name, slot assignments and a lit pan lane, and sets the main page's pitch, envelope,
 * filter and button controls. It then snapshots the main and effect pages at 1.5 scale and stacks
 * them into one PNG for comparison by eye. A second test opens the pitch page's editor box and
 * checks that deleting the page hides the box and frees it on a later message-loop turn.
 */
#include "SamplerTestKit.h"
#include "gui/grid/SamplerPanel.h"
#include "support/Artefacts.h"
#include "support/EditorFixture.h"

#include <gtest/gtest.h>

using namespace samplertestkit;

namespace
{
class SamplerGallery : public vxtest::EditorFixture
{
};
} // namespace

TEST_F (SamplerGallery, MainAndFxPagesOnAFilledState)
{
    auto& proc = *processor;
    auto root = proc.masterTree;
    auto settings = root.getChildWithName ("gridtree").getChildWithName ("gridtrksettingtree");
    // Tree names count from 1, so trktree3 and prmtree3 belong to the panel built for track 2.
    settings.getChildWithName ("trktree3").setProperty ("trkname", "SNARE", nullptr);
    auto prm = settings.getChildWithName ("prmtree3");
    prm.setProperty ("A_C_e1", 5, nullptr);   // Tune, slot 1: LFO 1
    prm.setProperty ("A_C_e2", 0.6, nullptr);
    prm.setProperty ("A_C_h3", 7, nullptr);   // Cutoff, slot 2: 2D LFO X
    prm.setProperty ("A_C_h4", -0.4, nullptr);
    // Lights the pan lane; the first wait below expects the pan knob to become disabled as a
    // result.
    setLane (proc.masterData, 0, 0, 2, gridlanes::pan, true);

    auto hub = std::make_unique<SamplerPanel> (2, proc.paramState, proc.thumbnails, proc.masterData);
    // Lets the waits notice if the panel was deleted while the message loop turned.
    juce::Component::SafePointer<SamplerPanel> safe (hub.get());
    editor->addAndMakeVisible (*hub);
    hub->setBounds (0, 0, 1251, 103);
    hub->setValueTree (root);

    auto& main = hub->mainPage;
    const std::pair<int, float> pitchValues[] = { { 0, 0.4f }, { 1, 0.5f }, { 2, 0.37f }, { 4, 0.25f } };
    for (const auto& [k, v] : pitchValues)
        main.pitchPanel.knobs[(size_t) k]->setKnobVal (0, v);
    const float envValues[] = { 0.05f, 0.7f, 0.3f, 0.2f, 0.125f, 0.5f, 0.8f };
    for (size_t k = 0; k < main.envPanel.knobs.size(); ++k)
        main.envPanel.knobs[k]->setKnobVal (0, envValues[k]);
    main.pitchPanel.chokeMenu.setSelectedId (3, juce::dontSendNotification);
    main.filterPanel.typeButton.setValue (1.0f);
    main.filterPanel.setCfReso ({ 0.5f, 0.8f });
    main.filterPanel.driveButton.setToggleState (true, juce::sendNotification);
    main.filterPanel.knobs[2]->setKnobVal (0, 0.35f);
    main.buttonPanel.buttons[1].setToggleState (true, juce::dontSendNotification);
    // The model gets the same cutoff and resonance as setCfReso, and the second wait checks the
    // display's resonance.
    proc.masterData.gridSamplers[2].cutoff.value = 0.5f;
    proc.masterData.gridSamplers[2].resonance.value = 0.8f;

    // The start-up pass (lane locks, page) and the filter redraw.
    ASSERT_TRUE (waitFor ([&] { return safe != nullptr && ! main.envPanel.knobs[SamplerEnvPanel::panKnob]->isEnabled(); }));
    ASSERT_TRUE (waitFor ([&] { return main.filterPanel.disp.filterType == 1 && main.filterPanel.disp.resonance > 0.7; }));
    EXPECT_EQ (hub->nameLabel.getText(), "SNARE");

    // Both shots use scale 1.5, so each page in the gallery is 1.5 times the panel size.
    const float scale = 1.5f;
    auto mainShot = hub->createComponentSnapshot (hub->getLocalBounds(), true, scale);
    // Turns on the second effect switch and flips the selector to the effect page; shownPage
    // confirms the flip before the second shot.
    hub->fxPage.bg.switches[1].setToggleState (true, juce::sendNotification);
    hub->selButton.setValue (1.0f);
    ASSERT_EQ (hub->shownPage(), 1);
    auto fxShot = hub->createComponentSnapshot (hub->getLocalBounds(), true, scale);

    // Stacks the two shots with a 6-pixel black gap between them.
    juce::Image gallery (juce::Image::ARGB, mainShot.getWidth(), mainShot.getHeight() * 2 + 6, true);
    {
        juce::Graphics g (gallery);
        g.fillAll (juce::Colours::black);
        g.drawImageAt (mainShot, 0, 0);
        g.drawImageAt (fxShot, 0, mainShot.getHeight() + 6);
    }
    ASSERT_TRUE (vxtest::savePng (gallery, "grid-sampler-pages.png"));

    // Something was drawn: the filter curve's white and the pages' text.
    int white = 0;
    // Counts near-white pixels (brightness above 0.95) in the main shot only.
    for (int y = 0; y < mainShot.getHeight(); ++y)
        for (int x = 0; x < mainShot.getWidth(); ++x)
            white += mainShot.getPixelAt (x, y).getBrightness() > 0.95f ? 1 : 0;
    EXPECT_GT (white, 200);
    // Detaches the panel before the unique_ptr deletes it at the end of the scope.
    editor->removeChildComponent (hub.get());
}

TEST_F (SamplerGallery, ClosingThePitchPageClosesItsEditorBox)
{
    auto& proc = *processor;
    auto page = std::make_unique<SamplerPitchPanel> (1, proc.paramState, proc.thumbnails, proc.masterData);
    editor->addAndMakeVisible (*page);
    page->setBounds (100, 100, 348, 100);
    page->setValueTree (proc.masterTree);
    page->resized();

    page->editButton.setToggleState (true, juce::sendNotification);
    // SafePointer, so the test can see when the box is freed.
    juce::Component::SafePointer<juce::CallOutBox> box (page->editorBox.getComponent());
    ASSERT_NE (box.getComponent(), nullptr);
    auto* frame = dynamic_cast<SamplerSliceFrame*> (box->getChildComponent (0));
    ASSERT_NE (frame, nullptr);
    // The frame is sized from the editor: 80 % of its width and 18 % of its height, truncated to
    // int.
    EXPECT_EQ (frame->getWidth(), (int) (0.8f * (float) editor->getWidth()));
    EXPECT_EQ (frame->getHeight(), (int) (0.18f * (float) editor->getHeight()));
    EXPECT_EQ (frame->editPanel.unitOrTrack, 1);
    EXPECT_FALSE (frame->editPanel.stepMode);

    // The page goes while its box is open: the box is closed with it and freed on its next turn.
    page.reset();
    // The box may already be gone; if it is still alive, it must be hidden.
    if (auto* b = box.getComponent())
    {
        EXPECT_FALSE (b->isVisible());
    }
    EXPECT_TRUE (waitFor ([&] { return box == nullptr; }));
}
