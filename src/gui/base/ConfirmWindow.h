#pragma once

#include "gui/base/AniWidgets.h"
#include "gui/laf/VxCLAF_FlatButtons.h"
#include "gui/laf/VxLafPool.h"

/** A modal yes/no dialog, "Replace current slice?" with "Cancel" (result 0) and "OK" (result 1). */
class ConfirmWindow : public juce::AlertWindow
{
public:
    ConfirmWindow();
    ~ConfirmWindow() override;

    void setDispText (const juce::String& question) { dispText = question; }

    void paint (juce::Graphics&) override;
    void resized() override;

    VxSharedLaf<VxCLAF_FlatButton2> flatButton2Laf;
    juce::DrawablePath textPath;
    juce::String dispText { "Replace current slice?" };
    AniButton cancelButton;
    AniButton okButton;

    /** The question's layout box (after resized). */
    juce::Rectangle<float> getTextBox() const noexcept { return textBox; }

private:
    juce::Rectangle<float> textBox;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ConfirmWindow)
};
