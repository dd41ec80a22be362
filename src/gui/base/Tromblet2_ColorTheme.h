#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

/** The one palette of the editor, shared by every panel and widget of the process and never
    written after construction. The field order is the palette's: some panels name colours by
    their position in it. */
struct Tromblet2_ColorTheme
{
    Tromblet2_ColorTheme();

    juce::Colour bgColor;
    juce::Colour editorBgColor;
    juce::Colour slicerBgColor;
    juce::Colour cellBgColor;
    juce::Colour sectionBgColor;
    juce::Colour gridBlockColor;
    juce::Colour knobTextColor;
    juce::Colour knobThumbColor;
    juce::Colour knobOutlineColor;
    juce::Colour knobLabelColor;
    juce::Colour modSlotOutlineColor;
    juce::Colour modDispBgColor;
    juce::Colour modDispLineColor;
    juce::Colour modTrkSrcColor;
    juce::Colour modLfoColor;
    juce::Colour modTwoDLfoColor;
    juce::Colour modSahColor;
    juce::Colour modEnvColor;
    juce::Colour selOnBgColor;
    juce::Colour selOffBgColor;
    juce::Colour selOnTextColor;
    juce::Colour selOffTextColor;
    juce::Colour sel2OnBgColor;
    juce::Colour sel2OffBgColor;
    juce::Colour sel2OnTextColor;
    juce::Colour sel2OffTextColor;
    juce::Colour stepCellColor;
    juce::Colour stepTextColor;
    std::array<juce::Colour, 8> sampleSlotColors;
    std::array<juce::Colour, 4> stepFxColors;
    juce::Colour msgWndButtonColor;
    /** Rate of every widget's hover fade; timers take it truncated to whole hertz. */
    float aniTimerHz = 40.0f;
};
