#include "gui/shell/VxMessageWindow.h"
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
