#pragma once

#include "gui/base/AniWidgets.h"
#include "gui/base/VxGuiBase.h"
#include "gui/laf/VxCLAF_FlatButtons.h"
#include "gui/laf/VxLafPool.h"

#include <array>

class GridTrkUnitPanel;

/** A track strip's focus and name button. The wrapper takes the clicks: a left press focuses
    the track, a right press opens the rename window. */
class TrkFocusButton : public juce::Component,
                       public juce::Timer,
                       public VxHoverFade
{
public:
    TrkFocusButton();
    ~TrkFocusButton() override;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void resized() override;
    void timerCallback() override;

    /** A rename was entered: shows it and hands it to the strip. */
    void setResultOfTextEditor (const juce::String& text);
    void openRenameWindow();
    juce::CallOutBox* getRenameBox() const { return renameBox.getComponent(); }

    VxSharedLaf<VxCLAF_FlatButton> flatButtonLaf;
    juce::TextButton button;
    juce::Colour onBaseColor, offBaseColor;
    float onAmount = 0.0f, offAmount = 0.0f;

private:
    void applyLevel (float level);
    void hover (int direction);

    juce::Component::SafePointer<juce::CallOutBox> renameBox;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TrkFocusButton)
};

/** The rename window shown in a call-out box from a focus button. */
class TrkRenameWndw : public juce::Component
{
public:
    explicit TrkRenameWndw (TrkFocusButton& owner);

    void paint (juce::Graphics&) override;
    void resized() override;
    /** Return in the editor: a non-empty text renames the track; the box closes either way. */
    void returnPressed();

    juce::Rectangle<int> captionArea, editorArea;
    juce::String caption { "Track name" };
    juce::TextEditor textEditor;

private:
    juce::Component::SafePointer<TrkFocusButton> owner;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TrkRenameWndw)
};

/** The track menu: randomise, reset and nudge the track's blocks. */
class GridTrkPopupMenuPanel : public VxGuiBase
{
public:
    GridTrkPopupMenuPanel (int track, GridTrkUnitPanel& owner);
    ~GridTrkPopupMenuPanel() override;

    void resized() override;

    VxSharedLaf<VxCLAF_FlatButton2> flatButton2Laf;
    const int trk;
    std::array<AniButton, 4> buttons;

private:
    juce::Component::SafePointer<GridTrkUnitPanel> owner;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GridTrkPopupMenuPanel)
};

/** A direction picker of six shapes for a pop-up menu. Nothing opens it yet. */
class SeqDirSelPanel : public juce::PopupMenu::CustomComponent
{
public:
    SeqDirSelPanel (int idealWidth, int idealHeight, juce::Colour colour, GridTrkUnitPanel& owner);

    void resized() override;
    void getIdealSize (int& width, int& height) override;

    juce::SharedResourcePointer<Tromblet2_ColorTheme> colorTheme;
    int idealW, idealH;
    juce::Colour colour;
    std::array<std::unique_ptr<juce::ShapeButton>, 6> shapeButtons;

private:
    juce::Component::SafePointer<GridTrkUnitPanel> owner;
};
