// The fixed texts of the browser's info lines, the quick panel and the mixer strip are shown
// whole at the design size: squeezed no further than their minimum horizontal scale, never
// cut short with "...".
#include "gui/step/QuickPanel.h"
#include "support/EditorFixture.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
/** A software renderer that also notes the characters of the glyphs it draws. */
class TextRecorder : public juce::LowLevelGraphicsSoftwareRenderer
{
public:
    explicit TextRecorder (const juce::Image& image) : juce::LowLevelGraphicsSoftwareRenderer (image) {}

    void drawGlyph (int glyph, const juce::AffineTransform& t) override
    {
        text << characterOf (glyph);
        juce::LowLevelGraphicsSoftwareRenderer::drawGlyph (glyph, t);
    }

    juce::String text;

private:
    juce::juce_wchar characterOf (int glyph)
    {
        auto face = getFont().getTypefacePtr();
        if (face == nullptr)
            return '?';
        auto& map = glyphMaps[face.get()];
        if (map.empty())
        {
            juce::String printable;
            for (juce::juce_wchar c = 33; c < 127; ++c)
                printable << juce::String::charToString (c);
            juce::Array<int> glyphs;
            juce::Array<float> offsets;
            face->getGlyphPositions (printable, glyphs, offsets);
            for (int i = 0; i < printable.length() && i < glyphs.size(); ++i)
                map.emplace (glyphs[i], printable[i]);
        }
        const auto found = map.find (glyph);
        return found != map.end() ? found->second : '?';
    }

    std::map<juce::Typeface*, std::map<int, juce::juce_wchar>> glyphMaps;
};

/** The visible characters a component paints, in drawing order. */
juce::String paintedText (juce::Component& c)
{
    juce::Image image (juce::Image::ARGB, juce::jmax (1, c.getWidth()), juce::jmax (1, c.getHeight()), true);
    TextRecorder recorder (image);
    {
        juce::Graphics g (recorder);
        c.paintEntireComponent (g, false);
    }
    return recorder.text;
}

juce::String withoutSpaces (const juce::String& s) { return s.removeCharacters (" \t\r\n"); }

struct FixedText
{
    juce::String name;
    juce::String text;    // as it should read
    juce::String painted; // as it reads, spaces left out
};
} // namespace

class LabelFit : public vxtest::EditorFixture
{
};

TEST_F (LabelFit, FixedTextsOfTheBrowserQuickPanelAndMixerAreShownWholeAtTheDesignSize)
{
    editor->handleCommandMessage (Tromblet2AudioProcessorEditor::cmdAttachPanels);
    std::vector<FixedText> texts;

    // The browser's captions are glyph outlines laid into their rectangles when it is laid out.
    auto& browser = editor->browser;
    ASSERT_EQ (browser.getWidth(), Tromblet2AudioProcessorEditor::browserWidth - 2);
    for (size_t i = 0; i < BrowserMainPanel::infoCaptions.size(); ++i)
    {
        const auto& caption = BrowserMainPanel::infoCaptions[i];
        const auto r = browser.captionRects[i];
        juce::GlyphArrangement glyphs;
        glyphs.addFittedText (BrowserMainPanel::infoFont(), caption.text, r.getX(), r.getY(), r.getWidth(), r.getHeight(),
                              juce::Justification::centredLeft, 1, caption.minHorizontalScale);
        juce::String laid;
        for (int g = 0; g < glyphs.getNumGlyphs(); ++g)
            laid << juce::String::charToString (glyphs.getGlyph (g).getCharacter());
        texts.push_back ({ juce::String ("browser caption ") + caption.text, caption.text, withoutSpaces (laid) });
    }

    auto& surface = editor->mainPanel->centrePanel.stepModePanel;
    auto* quick = dynamic_cast<QuickPanel*> (surface.laneFrame.getPage (0));
    ASSERT_NE (quick, nullptr);
    ASSERT_GT (quick->getWidth(), 900) << "the quick panel at its design size";
    auto add = [&texts] (const juce::String& name, juce::Component& c, const juce::String& text)
    {
        // A widget that is given no room is never seen.
        if (! c.getBounds().isEmpty())
            texts.push_back ({ name, text, withoutSpaces (paintedText (c)) });
    };
    // Every effect switched on: a selector of a switched-off effect shows no text at all. (The two
    // half titles stand on end as outlines, fitted down to a hundredth of their width: never cut.)
    for (auto& power : quick->powerButtons)
        if (! power.getToggleState())
            power.triggerClick();
    vxtest::drainMessages();
    for (auto& l : quick->sectionTitles)
        add ("quick panel section " + l.getText(), l, l.getText());
    for (auto& l : quick->captions)
        add ("quick panel caption " + l.getText(), l, l.getText());
    for (auto* b : { &quick->reverseButton, &quick->makeupButton })
        add ("quick panel toggle " + b->getButtonText(), *b, b->getButtonText());
    for (VxOptionSelector* s : { (VxOptionSelector*) &quick->filterTypeButton, (VxOptionSelector*) &quick->lofiTypeButton,
                                 (VxOptionSelector*) &quick->driveModeButton })
        for (auto& b : s->optionButtons)
            add ("quick panel option " + b.getButtonText(), b, b.getButtonText());

    auto& strip = *surface.masterPanel.mixer->strips[0];
    for (auto* b : { &strip.muteButton, &strip.soloButton, &strip.focusButton })
        add ("mixer strip button " + b->getButtonText(), *b, b->getButtonText());

    ASSERT_GE (texts.size(), 4u + 7u + 30u + 2u + 9u + 3u);
    for (const auto& t : texts)
        EXPECT_EQ (t.painted, withoutSpaces (t.text)) << t.name << " is cut short";
}
