#pragma once

#include "gui/laf/VxCLAF_Base.h"

/** The sample browser's icon buttons; the button text names the icon. */
class VxCLAF_BrowserButton : public VxCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool highlighted, bool down) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override {}
};

/** The browser's root-folder button: its text only. */
class VxCLAF_RootButton : public VxCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool highlighted, bool down) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override {}
};

/** Rows of the browser's file tree: a folder or sound icon and the file name. */
class VxCLAF_FileBrowserComp : public VxCLAF_Base
{
public:
    VxCLAF_FileBrowserComp();

    void drawFileBrowserRow (juce::Graphics&, int width, int height, const juce::File&, const juce::String& filename,
                             juce::Image* icon, const juce::String& size, const juce::String& time, bool isDirectory,
                             bool isSelected, int itemIndex, juce::DirectoryContentsDisplayComponent&) override;
    void layoutFileBrowserComponent (juce::FileBrowserComponent&, juce::DirectoryContentsDisplayComponent*,
                                     juce::FilePreviewComponent*, juce::ComboBox* pathBox, juce::TextEditor* nameBox,
                                     juce::Button* goUpButton) override;

    juce::Rectangle<float> getIconRect() const { return iconRect; }

private:
    // Re-fitted only when a row needs another icon rectangle, so a long list paints cheaply.
    juce::Rectangle<float> iconRect { 0.0f, 0.0f, 50.0f, 50.0f };
    juce::Path folderPath;
    juce::Path soundPath;
};

/** The browser's preview-volume knob: a fixed track arc and a value arc. */
class VxCLAF_VolKnob : public VxCLAF_Base
{
public:
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float pos, float startAngle,
                           float endAngle, juce::Slider&) override;
};
