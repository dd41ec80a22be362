#pragma once

#include "gui/base/VxGuiBase.h"
#include "gui/laf/VxCLAF_Base.h"
#include "gui/laf/VxLafPool.h"

class Tromblet2AudioProcessorEditor;

/** A framed text on an opaque black cover over the whole editor; any click closes it. */
class VxMessageWindow : public VxGuiBase
{
public:
    VxMessageWindow (const juce::String& message, const juce::String& detail, float fontFactor, juce::Colour frame,
                     juce::Colour text, juce::Colour, juce::Colour, juce::Colour, juce::Colour);

    void paint (juce::Graphics&) override;
    void resized() override { calcGuiBaseStuff(); }
    void mouseDown (const juce::MouseEvent&) override;

    void calcGuiBaseStuff();
    float getFontHeight() const { return (float) textArea.getHeight() * fontFactor; }

    juce::Rectangle<int> textArea, detailArea, frameArea;

private:
    float fontFactor;
    const float givenFontFactor;
    juce::String message, detail;
    juce::Colour frameColour, textColour;
};

/** The question asked when a preset is saved under an existing name: the quoted file name,
    " already exists.", and "Overwrite" (reports 0) or "Save as new" (reports 1). Lives in
    a call-out box, which a choice dismisses. */
class VxOverWritePresetWndw2 : public juce::Component
{
public:
    /** Reports the choice: the editor's saves, or a test. */
    using ChoiceHandler = std::function<void (int)>;

    VxOverWritePresetWndw2 (ChoiceHandler onChoice, const juce::String& fileName, juce::Colour background,
                            juce::Colour text, juce::Colour face, juce::Colour faceOn, juce::Colour buttonText,
                            juce::Colour buttonTextOn);

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override {}

    void calcGuiBaseStuff();
    void exitWndw (juce::Button*);
    juce::String questionText() const;
    float getFontHeight() const { return 0.91f * (float) textArea.getHeight(); }

private:
    // Before the buttons that draw with it, so it outlives them.
    VxSharedLaf<VxCLAF_Base> laf;

public:
    juce::Rectangle<int> textArea;
    juce::Array<juce::Rectangle<int>> buttonCells;
    juce::TextButton overwriteButton, saveAsNewButton;

private:
    juce::String fileName;
    juce::Colour backgroundColour, textColour;
    ChoiceHandler onChoice;
};
