#include "gui/shell/PluginEditor.h"
#include "gui/laf/VxFonts.h"
#include "plugin/PluginProcessor.h"
#include "support/Artefacts.h"
#include "support/MessagePump.h"
#include "support/ScopedHome.h"

#include "support/ModelKit.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
/** Each test gets its own home folder, so the settings file it reads and writes is its own. */
class EditorTest : public ::testing::Test
{
protected:
    void SetUp() override { processor = std::make_unique<Tromblet2AudioProcessor>(); }
    void TearDown() override { processor.reset(); }

    std::unique_ptr<Tromblet2AudioProcessorEditor> openEditor()
    {
        return std::unique_ptr<Tromblet2AudioProcessorEditor> (
            dynamic_cast<Tromblet2AudioProcessorEditor*> (processor->createEditor()));
    }

    vxtest::ScopedHome scopedHome;
    const juce::File& home = scopedHome.folder;
    std::unique_ptr<Tromblet2AudioProcessor> processor;
};

float scaleOf (const juce::Component& c)
{
    return c.getTransform().mat00;
}

juce::File writeWav (const juce::File& file, double seconds)
{
    juce::AudioBuffer<float> audio (1, (int) (seconds * 44100.0));
    for (int i = 0; i < audio.getNumSamples(); ++i)
        audio.setSample (0, i, 0.5f * std::sin ((float) i * 0.05f));
    file.deleteFile();
    std::unique_ptr<juce::OutputStream> out (file.createOutputStream().release());
    std::unique_ptr<juce::AudioFormatWriter> writer (juce::WavAudioFormat().createWriterFor (out.get(), 44100.0, 1, 16, {}, 0));
    if (writer != nullptr)
    {
        out.release();
        writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
    }
    return file;
}
} // namespace

TEST_F (EditorTest, HostSeesAnEditor)
{
    EXPECT_TRUE (processor->hasEditor());
    // As a host asks: the plug-in's own editor, once per instance, resizable at a fixed ratio.
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor->createEditorIfNeeded());
    ASSERT_NE (dynamic_cast<Tromblet2AudioProcessorEditor*> (editor.get()), nullptr) << "not a generic editor";
    EXPECT_EQ (processor->getActiveEditor(), editor.get());
    EXPECT_EQ (processor->createEditorIfNeeded(), editor.get()) << "asked again, the host gets the open one";
    EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 0, 768, 468)) << "the first opening's size";
    EXPECT_TRUE (editor->isResizable());
    ASSERT_NE (editor->getConstrainer(), nullptr);
    EXPECT_NEAR (editor->getConstrainer()->getFixedAspectRatio(), 1280.0 / 780.0, 1.0e-4);
    editor.reset();
    EXPECT_EQ (processor->getActiveEditor(), nullptr) << "a closed editor leaves nothing behind";
}

TEST_F (EditorTest, OpensAtTheStoredScaleKeptWithinWhatTheWindowCanBe)
{
    const struct
    {
        float stored;
        int width, height;
    } cases[] = {
        { 0.6f, 768, 468 },   { 0.1f, 320, 195 },  { 1.0f, 1280, 780 },  { 1.2f, 1536, 936 },
        { 1.0e9f, 5120, 3120 }, { -3.0f, 320, 195 }, { std::nanf (""), 768, 468 },
        { INFINITY, 768, 468 },
    };
    for (const auto& c : cases)
    {
        processor->scaleFactor = c.stored;
        auto editor = openEditor();
        EXPECT_EQ (editor->getWidth(), c.width) << c.stored;
        EXPECT_EQ (editor->getHeight(), c.height) << c.stored;
    }
}

TEST_F (EditorTest, ScaleInTheSettingsFileIsCheckedBeforeUse)
{
    // A settings file written by hand: the window must still open usable.
    processor.reset();
    auto settingsFolder = home.getChildFile (".config/Vexlar/Tromblet2 free");
    settingsFolder.createDirectory();
    settingsFolder.getChildFile ("Tromblet2free.ini")
        .replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n"
                          "  <VALUE name=\"window_scalefactor\" val=\"nan\"/>\n"
                          "  <VALUE name=\"window_width\" val=\"1000000000\"/>\n</PROPERTIES>\n");
    processor = std::make_unique<Tromblet2AudioProcessor>();
    auto editor = openEditor();
    EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 0, 768, 468));
}

TEST_F (EditorTest, KeepsItsAspectRatioAndResizeLimits)
{
    auto editor = openEditor();
    auto* limits = editor->getConstrainer();
    ASSERT_NE (limits, nullptr);
    EXPECT_NEAR (limits->getFixedAspectRatio(), 1280.0 / 780.0, 1e-6);
    EXPECT_EQ (limits->getMinimumWidth(), 320);
    EXPECT_EQ (limits->getMinimumHeight(), 195);
    EXPECT_EQ (limits->getMaximumWidth(), 5120);
    EXPECT_EQ (limits->getMaximumHeight(), 3120);
    EXPECT_TRUE (editor->isResizable());
}

TEST_F (EditorTest, OneTransformScalesTheWholeDesign)
{
    auto editor = openEditor();
    editor->setSize (2560, 1560);
    for (auto* child : { (juce::Component*) &editor->background, (juce::Component*) &editor->browser,
                         (juce::Component*) editor->mainPanel.get() })
        EXPECT_FLOAT_EQ (scaleOf (*child), 2.0f);
    EXPECT_EQ (editor->background.getBounds(), juce::Rectangle<int> (0, 0, 1280, 780));
    EXPECT_EQ (editor->browser.getBounds(), juce::Rectangle<int> (1, 1, 228, 778));
    EXPECT_EQ (editor->mainPanel->getBounds(), juce::Rectangle<int> (230, 0, 1050, 780));

    editor->setSize (300, 183);
    EXPECT_FLOAT_EQ (scaleOf (editor->browser), 2.0f) << "300 wide or less keeps the last layout";
    EXPECT_TRUE (editor->isTimerRunning (Tromblet2AudioProcessorEditor::saveSizeTimer));
}

TEST_F (EditorTest, RemembersItsSizeAndScaleAfterResizingAndOnClosing)
{
    auto editor = openEditor();
    editor->setSize (1536, 936);
    ASSERT_TRUE (editor->isTimerRunning (Tromblet2AudioProcessorEditor::saveSizeTimer));
    editor->timerCallback (Tromblet2AudioProcessorEditor::saveSizeTimer);
    EXPECT_FLOAT_EQ (processor->scaleFactor, 1.2f);
    EXPECT_EQ (processor->getLastWidthHeight(), juce::Point<int> (1536, 936));

    editor->setSize (2560, 1560);
    editor.reset(); // closed within the 500 ms
    EXPECT_FLOAT_EQ (processor->scaleFactor, 2.0f);

    // A new processor reads it back from the settings file.
    processor = std::make_unique<Tromblet2AudioProcessor>();
    EXPECT_EQ (openEditor()->getWidth(), 2560);
    openEditor()->resetWindowSize();
}

TEST_F (EditorTest, MainPanelPlacesItsChildrenInItsOwnUnits)
{
    vxtest::BareModel bare;
    juce::OwnedArray<MyAudioThumbnail> noThumbnails;
    PluginMainPanel panel (nullptr, noThumbnails, bare.model);
    panel.setBounds (0, 0, 1050, 780);
    const struct
    {
        const char* name;
        juce::Component* child;
        juce::Rectangle<int> bounds;
    } cases[] = {
        { "slot selector", &panel.slotSelector, { 2, 5, 67, 21 } },
        { "menu bar", &panel.menuBar, { 86, 3, 853, 24 } },
        { "master volume", &panel.masterVolume, { 948, 5, 97, 20 } },
        { "slicer view", &panel.slicerView, { 1, 30, 1048, 112 } },
        { "centre panel", &panel.centrePanel, { 1, 144, 1048, 613 } },
        { "tooltip line", &panel.tooltipLine, { 2, 759, 1024, 20 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (c.child->getBounds(), c.bounds) << c.name;

    const auto grip = panel.resizeGrip.getDrawableBounds();
    EXPECT_NEAR (grip.getWidth(), 16.0f, 1e-3f);
    EXPECT_NEAR (grip.getCentreX(), 1039.0f, 1e-3f);
    EXPECT_NEAR (grip.getCentreY(), 771.0f, 1e-3f);
    EXPECT_NEAR (panel.lowerBandRect.getDrawableBounds().getY(), 625.47f, 0.01f);
    EXPECT_EQ (panel.lower190Rect.getDrawableBounds(), juce::Rectangle<float> (0, 568, 1050, 190));
    EXPECT_TRUE (panel.lower190Rect.isVisible());
    EXPECT_FALSE (panel.lowerBandRect.isVisible());

    panel.setBounds (0, 0, 1050, 900);
    EXPECT_EQ (panel.slicerView.getHeight(), 135);
    EXPECT_EQ (panel.centrePanel.getHeight(), 710);

    panel.setBounds (0, 0, 10, 10);
    for (const auto& c : cases)
        EXPECT_GE (juce::jmin (c.child->getWidth(), c.child->getHeight()), 0) << c.name;
}

TEST_F (EditorTest, PaintsTheDesignAtItsDefaultSize)
{
    auto editor = openEditor();
    editor->setSize (1280, 780);
    const auto image = editor->createComponentSnapshot (editor->getLocalBounds());
    EXPECT_TRUE (vxtest::savePng (image, "editor-headless.png"));

    EXPECT_EQ (image.getPixelAt (0, 0).getARGB(), 0xff3c3e40u) << "editor background round the browser";
    EXPECT_EQ (image.getPixelAt (600, 29).getARGB(), 0xff121212u) << "main panel background";
    EXPECT_EQ (image.getPixelAt (600, 700).getARGB(), 0xff252525u) << "the lower band";
    EXPECT_EQ (juce::LookAndFeel::getDefaultLookAndFeel().getTypefaceForFont (juce::Font()).get(), getMedFont().get());
}

TEST_F (EditorTest, TwoEditorsShareTheLookButClosingOneLeavesTheOtherWorking)
{
    auto otherProcessor = std::make_unique<Tromblet2AudioProcessor>();
    auto first = openEditor();
    auto second = std::unique_ptr<Tromblet2AudioProcessorEditor> (
        dynamic_cast<Tromblet2AudioProcessorEditor*> (otherProcessor->createEditor()));
    auto* shared = second->lookAndFeel.get();
    EXPECT_EQ (first->lookAndFeel.get(), shared);
    EXPECT_TRUE (second->mainPanel->tooltipLine.tooltipLine.isTimerRunning());

    first.reset();
    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), static_cast<juce::LookAndFeel*> (shared));
    juce::SharedResourcePointer<VxLafPool> pool;
    EXPECT_EQ (pool->find<VxCLAF_Base>(), shared) << "still alive for the open editor";
    EXPECT_TRUE (second->mainPanel->tooltipLine.tooltipLine.isTimerRunning());

    second->setSize (1000, 609);
    EXPECT_TRUE (second->isTimerRunning (Tromblet2AudioProcessorEditor::saveSizeTimer));
    EXPECT_TRUE (vxtest::runMessagesUntil ([&] { return ! second->isTimerRunning (Tromblet2AudioProcessorEditor::saveSizeTimer); }, 10000));
    EXPECT_FLOAT_EQ (otherProcessor->scaleFactor, 1000.0f / 1280.0f) << "its own timers still run";
    EXPECT_EQ (juce::LookAndFeel::getDefaultLookAndFeel().getTypefaceForFont (juce::Font ("Bold", 10.0f, 0)).get(),
               getBoldFont().get());

    second.reset();
    EXPECT_EQ (pool->find<VxCLAF_Base>(), nullptr);
    EXPECT_EQ (dynamic_cast<VxCLAF_Base*> (&juce::LookAndFeel::getDefaultLookAndFeel()), nullptr)
        << "the framework's own look once the last editor is gone";
}

TEST_F (EditorTest, DroppedAudioLoadsIntoTheSelectedSlotAndAnythingElseIsIgnored)
{
    auto editor = openEditor();
    const auto wav = writeWav (home.getChildFile ("loop.wav"), 0.5);
    const auto second = writeWav (home.getChildFile ("second.wav"), 0.5);
    const auto picture = home.getChildFile ("picture.png");
    picture.replaceWithText ("not a sound");

    processor->setValueToValueTree (0, 1.0f); // slot 2
    auto slot2 = processor->masterTree.getChildWithName ("slicertree").getChildWithName ("unit2tree");
    ASSERT_TRUE (slot2.isValid());

    for (const auto& ignored : { home.getFullPathName(), picture.getFullPathName(),
                                 home.getChildFile ("missing.wav").getFullPathName() })
    {
        editor->filesDropped ({ ignored }, 0, 0);
        EXPECT_EQ (slot2["E_0_fname"].toString(), "") << ignored;
    }

    editor->filesDropped ({ wav.getFullPathName(), second.getFullPathName() }, 10, 10);
    EXPECT_EQ (slot2["E_0_fname"].toString(), wav.getFullPathName()) << "only the first file counts";
    EXPECT_TRUE (editor->isTimerRunning (Tromblet2AudioProcessorEditor::sampleLoadedTimer));
    EXPECT_GT (processor->thumbnails[1]->getTotalLength(), 0.4);
}

TEST_F (EditorTest, CommandsFromTheProcessorReachThePanels)
{
    auto editor = openEditor();
    editor->stateTree = {};
    editor->handleCommandMessage (Tromblet2AudioProcessorEditor::cmdAttachPanels);
    EXPECT_EQ (editor->stateTree, processor->masterTree);
    EXPECT_EQ (editor->mainPanel->stateTree, processor->masterTree);

    editor->handleCommandMessage (Tromblet2AudioProcessorEditor::cmdStartTimer);
    EXPECT_TRUE (editor->isTimerRunning (Tromblet2AudioProcessorEditor::commandTimer));
    editor->handleCommandMessage (12345); // unknown: nothing
}
