#pragma once

#include "gui/laf/VxCLAF_Base.h"

/** Small icon-only combo boxes: a plain outlined box, the selected token as an icon. */
class VxCLAF_SmallMenu : public VxCLAF_Base
{
public:
    void drawComboBox (juce::Graphics&, int width, int height, bool down, int, int, int, int, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    juce::Label* createComboBoxTextBox (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;
    void drawLabel (juce::Graphics&, juce::Label&) override;
};

/** Flat combo boxes: a filled box, a triangle arrow at the right, the text centred. */
class VxCLAF_FlatMenu : public VxCLAF_Base
{
public:
    void drawComboBox (juce::Graphics&, int width, int height, bool down, int, int, int, int, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;
};

/** Outlined combo boxes with a corner triangle, the text centred at the bottom. */
class VxCLAF_FlatMenu3 : public VxCLAF_Base
{
public:
    void drawComboBox (juce::Graphics&, int width, int height, bool down, int, int, int, int, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;
    void drawLabel (juce::Graphics&, juce::Label&) override;
};

/** The outlined box of variant 3 with the selected token shown as an icon. */
class VxCLAF_FlatMenu2 : public VxCLAF_Base
{
public:
    void drawComboBox (juce::Graphics&, int width, int height, bool down, int, int, int, int, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;
    void drawLabel (juce::Graphics&, juce::Label&) override;
};

/** Step menus: a rounded downward arrow; "Flat", "Up" and "Down" as arrow icons. */
class VxCLAF_StepMenu : public VxCLAF_Base
{
public:
    // The box, font and label place, shared with the play-effect shape menu.
    static void drawStepBox (juce::Graphics&, int width, int height, juce::ComboBox&);
    static juce::Font stepFont (juce::ComboBox&);
    static void placeStepLabel (juce::LookAndFeel&, juce::ComboBox&, juce::Label&);

    void drawComboBox (juce::Graphics&, int width, int height, bool down, int, int, int, int, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;
    void drawLabel (juce::Graphics&, juce::Label&) override;
};

/** Effect menus: the step menu's box with a smaller arrow, the text left after an indent. */
class VxCLAF_FxMenu : public VxCLAF_Base
{
public:
    void drawComboBox (juce::Graphics&, int width, int height, bool down, int, int, int, int, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;
};
