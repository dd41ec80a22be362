#include "gui/shell/VxMessageWindow.h"
#include "gui/shell/VxPresetInfoWindows.h"
#include "support/EditorFixture.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

namespace
{
VxMessageWindow makeMessage (const juce::String& detail)
{
    return VxMessageWindow ("Hello", detail, 0.12f, juce::Colour (0xff505050), juce::Colour (0xffdddddd), juce::Colours::black,
                            juce::Colours::black, juce::Colours::black, juce::Colours::black);
}
} // namespace

TEST (MessageWindow, LayoutAtTheEditorSizeWithAndWithoutDetail)
{
    auto plain = makeMessage ({});
    plain.setSize (1280, 780);
    EXPECT_EQ (plain.frameArea, juce::Rectangle<int> (273, 273, 734, 234));
    EXPECT_EQ (plain.textArea, juce::Rectangle<int> (308, 308, 664, 148));
    EXPECT_NEAR (plain.getFontHeight(), 17.76f, 1.0e-3f);

    auto detailed = makeMessage ("more");
    detailed.setSize (1280, 780);
    EXPECT_EQ (detailed.textArea, juce::Rectangle<int> (308, 308, 664, 74));
    EXPECT_EQ (detailed.detailArea, juce::Rectangle<int> (308, 382, 664, 74));
    EXPECT_NEAR (detailed.getFontHeight(), 24.42f, 1.0e-3f);

    auto tiny = makeMessage ({});
    tiny.setSize (40, 2);
    EXPECT_EQ (tiny.frameArea, tiny.getLocalBounds());
    juce::Image image (juce::Image::ARGB, 40, 2, true);
    juce::Graphics g (image);
    tiny.paintEntireComponent (g, false);
}

TEST (OverwriteWindow, LayoutAndQuestion)
{
    VxOverWritePresetWndw2 window ({}, "abc", juce::Colour (0xff141414), juce::Colour (0xffdddddd), juce::Colour (0xff141414),
                                   juce::Colour (0xffdddddd), juce::Colour (0xffdddddd), juce::Colour (0xff141414));
    window.setSize (243, 108);
    EXPECT_EQ (window.textArea, juce::Rectangle<int> (16, 22, 211, 16));
    EXPECT_NEAR (window.getFontHeight(), 14.56f, 1.0e-3f);
    EXPECT_EQ (window.overwriteButton.getBounds(), juce::Rectangle<int> (24, 59, 84, 31));
    EXPECT_EQ (window.saveAsNewButton.getBounds(), juce::Rectangle<int> (135, 59, 84, 31));
    EXPECT_EQ (window.questionText(), "\"abc\"  already exists.");
    EXPECT_EQ (window.overwriteButton.getButtonText(), "Overwrite");
    EXPECT_EQ (window.saveAsNewButton.getButtonText(), "Save as new");
}

TEST (OverwriteWindow, EachButtonReportsItsChoiceOnceAndClosesTheBox)
{
    for (int which = 0; which < 2; ++which)
    {
        std::vector<int> choices;
        juce::Component host;
        host.setSize (800, 600);
        auto window = std::make_unique<VxOverWritePresetWndw2> ([&choices] (int c) { choices.push_back (c); }, "abc",
                                                                juce::Colours::black, juce::Colours::white, juce::Colours::black,
                                                                juce::Colours::white, juce::Colours::white, juce::Colours::black);
        window->setSize (243, 108);
        auto* raw = window.get();
        juce::CallOutBox box (*raw, { 100, 100, 10, 0 }, &host);
        (which == 0 ? raw->overwriteButton : raw->saveAsNewButton).triggerClick();
        vxtest::runMessages (50);
        EXPECT_EQ (choices, std::vector<int> { which });
        EXPECT_FALSE (box.isVisible()) << "dismissed";
        box.removeChildComponent (raw);
    }
}

class MessageWindowInEditor : public vxtest::EditorFixture
{
};

TEST_F (MessageWindowInEditor, AClickClosesIt)
{
    editor->messageWindow = std::make_unique<VxMessageWindow> ("About", juce::String(), 0.12f, juce::Colour (0xff505050),
                                                                juce::Colour (0xffdddddd), juce::Colours::black, juce::Colours::black,
                                                                juce::Colours::black, juce::Colours::black);
    editor->addAndMakeVisible (*editor->messageWindow);
    editor->messageWindow->setBounds (editor->getLocalBounds());
    auto* window = editor->messageWindow.get();
    const juce::MouseEvent press (juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                  window, window, juce::Time::getCurrentTime(), {}, juce::Time::getCurrentTime(), 1, false);
    window->mouseDown (press);
    EXPECT_EQ (editor->messageWindow, nullptr);
    EXPECT_EQ (editor->getIndexOfChildComponent (window), -1);
}

namespace
{
const juce::Colour bg (0xff141414), text (0xffdddddd);

/** Shows a window in a call-out box over a stand-in editor; true once the box has gone. */
struct BoxedWindow
{
    explicit BoxedWindow (juce::Component& window) : box (window, { 10, 10, 10, 10 }, &editor)
    {
        editor.setSize (800, 600);
        box.setVisible (true);
    }
    bool dismissed()
    {
        vxtest::runMessages (40);
        return ! box.isVisible();
    }
    juce::Component editor;
    juce::CallOutBox box;
};
} // namespace

TEST (SaveAsWindow, ReadsAndWritesThePresetInformation)
{
    juce::Component editor;
    const struct
    {
        juce::var name, author, category, rating;
        const char* shownName;
        const char* shownAuthor;
        int categoryIndex, ratingIndex;
    } cases[] = {
        { "Kick Loop", "Ann", 100005, 400003, "Kick Loop", "Ann", 5, 2 },
        { "Preset", "", 99990, 400000, "", "Me", 0, 2 },      // a default name shows empty, a low rating 3
        { "--------", {}, 100040, 400020, "", "Me", 16, 5 },  // out of range: clamped
        { {}, {}, {}, {}, "", "Me", 0, 2 },                   // nothing stored
    };
    for (const auto& c : cases)
    {
        juce::ValueTree info ("presetinfo");
        for (auto [key, v] : { std::pair<const char*, juce::var> { "preset_name", c.name }, { "preset_author", c.author },
                               { "preset_cate", c.category }, { "preset_rating", c.rating } })
            if (! v.isVoid())
                info.setProperty (key, v, nullptr);
        VxSaveAsWndw form (editor, info, {}, "Me", bg, text, bg, text, text, bg);
        EXPECT_EQ (form.nameEditor.getText(), c.shownName);
        EXPECT_EQ (form.authorEditor.getText(), c.shownAuthor);
        EXPECT_EQ (form.categoryBox.getSelectedItemIndex(), c.categoryIndex);
        EXPECT_EQ (form.ratingBox.getSelectedItemIndex(), c.ratingIndex);
        EXPECT_EQ (form.saveButton.isEnabled(), juce::String (c.shownName).isNotEmpty()) << "\"Save as\" waits for a name";
    }

    juce::ValueTree info ("presetinfo");
    auto form = std::make_unique<VxSaveAsWndw> (editor, info, juce::String(), "Me", bg, text, bg, text, text, bg);
    form->setSize (240, 300);
    EXPECT_EQ (form->categoryBox.getItemText (8), "Keys/Organs");
    EXPECT_EQ (form->ratingBox.getItemText (0), "5");
    form->nameEditor.setText ("a/b:c*d?\"e|<f>\\g", true);
    EXPECT_TRUE (form->saveButton.isEnabled());
    form->categoryBox.setSelectedItemIndex (4);
    form->ratingBox.setSelectedItemIndex (0);
    juce::Component::SafePointer<VxSaveAsWndw> safe (form.get());
    BoxedWindow shown (*form);
    safe->saveButton.triggerClick();
    EXPECT_TRUE (shown.dismissed());
    EXPECT_EQ (info["preset_name"].toString(), "abcdefg");
    EXPECT_EQ (info["preset_author"].toString(), "Me");
    EXPECT_EQ ((int) info["preset_cate"], 100004);
    EXPECT_EQ ((int) info["preset_rating"], 400001);
    EXPECT_EQ (VxSaveAsWndw::cleanName ("a\\b"), "ab");

    juce::ValueTree untouched ("presetinfo");
    VxSaveAsWndw cancelled (editor, untouched, {}, "Me", bg, text, bg, text, text, bg);
    cancelled.nameEditor.setText ("x", true);
    BoxedWindow shown2 (cancelled);
    cancelled.cancelButton.triggerClick();
    EXPECT_TRUE (shown2.dismissed());
    EXPECT_EQ (untouched.getNumProperties(), 0) << "\"Cancel\" writes nothing";
}

TEST (MidiLearnWindows, ButtonsCloseTheBoxAndTheModeFlagFollowsTheToggle)
{
    juce::Component target;
    for (auto* which : { "start", "delete" })
    {
        VxMidiLearnWndw learn (&target, "knob", bg, text, bg, text, text, bg);
        learn.setSize (160, 120);
        EXPECT_EQ (learn.valueLabel.getText(), "test");
        EXPECT_EQ (learn.assignedLabel.getText(), "Assigned CC");
        EXPECT_FALSE (learn.startButton.getBounds().isEmpty());
        BoxedWindow shown (learn);
        (juce::String (which) == "start" ? learn.startButton : learn.deleteButton).triggerClick();
        EXPECT_TRUE (shown.dismissed()) << which;
    }

    bool momentary = true;
    {
        VxMidiLearnWndw2 learn (&target, momentary, "button", bg, text, bg, text, text, bg);
        learn.setSize (160, 180);
        EXPECT_FALSE (learn.modeButton.getToggleState()) << "starts as the inverse of the flag";
        EXPECT_EQ (learn.modeButton.getTooltip(), "Selects the button mode");
        EXPECT_EQ (learn.modeButton.getProperties()["choice2"].toString(), "Toggle");
        EXPECT_LT (learn.modeButton.getBottom(), learn.startButton.getY() + 1) << "the mode rows come first";
        learn.modeButton.triggerClick();
        vxtest::runMessages (30);
        EXPECT_FALSE (momentary);
        learn.modeButton.triggerClick();
        vxtest::runMessages (30);
        EXPECT_TRUE (momentary);
    }
    // A window whose target has gone closes without touching it.
    auto gone = std::make_unique<juce::Component>();
    auto learn = std::make_unique<VxMidiLearnWndw> (gone.get(), "x", bg, text, bg, text, text, bg);
    gone.reset();
    learn.reset();
}
