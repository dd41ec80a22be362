/*
 * Builds the pop-ups of a grid track header: a focus button that renames its track from a call-out
 * box on a right press, the call-out's rename window, the randomise/reset/nudge menu, and a panel
 * of shape buttons shown inside a popup menu. Each piece reports to the enclosing
 * GridTrkUnitPanel, either found up the parent chain or held by a pointer checked with
 * getComponent before each call. A missing strip therefore makes the call a no-op. The focus
 * button fades its colours on hover through startFade and tick.
 */
#include "gui/grid/GridTrkPopups.h"

#include "gui/base/VxButtonSetup.h"
#include "gui/base/VxWidgetHosts.h"
#include "gui/grid/GridTrkSettingPanel.h"
#include "gui/laf/VxComponentProps.h"
#include "gui/laf/VxFonts.h"

namespace
{
constexpr int calloutFillId = 0x1000af0, calloutOutlineId = 0x1000af1;
const juce::Colour renameBubbleFill (0xff101010), renameBubbleOutline (0xff909090);
const juce::Colour editorText (0xffd0d0d0), editorBg (0xff101010), editorOutline (0xff505050), captionColour (0xff909090);
constexpr float renameWidthShare = 0.15f, renameHeightShare = 0.08f;
const juce::Colour menuFace (0xff5a5b5c), menuText (0xffc0c0c0);
const char* const menuTexts[] = { "Randomize", "Reset", "<", ">" };

/** Shuts a call-out box that belongs to a closing owner; the box deletes its content later. */
void dismissBox (juce::CallOutBox* box)
{
    if (box == nullptr)
        return;
    box->setVisible (false);
    box->exitModalState (0);
}
} // namespace

//==============================================================================
TrkFocusButton::TrkFocusButton()
{
    addAndMakeVisible (button);
    // The wrapper takes the clicks: a right press must rename, not toggle.
    button.setInterceptsMouseClicks (false, false);
    button.setLookAndFeel (flatButtonLaf);
    button.setClickingTogglesState (true);
    button.getProperties().set (VxProps::fontsize, 0.55);
    button.getProperties().set (VxProps::fontface, "Medium");
    const auto& th = *colorTheme;
    button.setColour (juce::TextButton::buttonOnColourId, th.selOnBgColor);
    button.setColour (juce::TextButton::buttonColourId, th.selOffBgColor);
    button.setColour (juce::TextButton::textColourOnId, th.selOnTextColor);
    button.setColour (juce::TextButton::textColourOffId, th.selOffTextColor);
    // The setToggleState in mouseDown fires this. A press on a button that is already on sends
    // nothing, since its state does not change, so pressing the focused track again has no effect.
    button.onClick = [this]
    {
        if (button.getToggleState())
            if (auto* strip = findParentComponentOfClass<GridTrkUnitPanel>())
                strip->triggerTrkFocusChange();
    };
}

// Closes any rename box still open, so none stays on screen once the button is gone.
TrkFocusButton::~TrkFocusButton()
{
    stopTimer();
    dismissBox (renameBox.getComponent());
    button.setLookAndFeel (nullptr);
}

void TrkFocusButton::resized() { button.setBounds (getLocalBounds()); }

// When enabled, starts a fade in the given direction. When disabled, stops any running fade and
// returns the faces to their base colours at once.
void TrkFocusButton::hover (int direction)
{
    if (isEnabled())
    {
        startFade (*this, direction);
        return;
    }
    stopTimer();
    button.setColour (juce::TextButton::buttonOnColourId, onBaseColor);
    button.setColour (juce::TextButton::buttonColourId, offBaseColor);
}

void TrkFocusButton::mouseEnter (const juce::MouseEvent&) { hover (fadingIn); }
void TrkFocusButton::mouseExit (const juce::MouseEvent&) { hover (fadingOut); }

// level scales the brightening: 0 leaves the base colours, and 1 brightens by onAmount and
// offAmount. The level is stored on the wrapper as well as on the inner button.
void TrkFocusButton::applyLevel (float level)
{
    button.setColour (juce::TextButton::buttonOnColourId, onBaseColor.brighter (onAmount * level));
    button.setColour (juce::TextButton::buttonColourId, offBaseColor.brighter (offAmount * level));
    // The inner button's look-and-feel is the one that reads the level.
    button.getProperties().set (VxProps::fade, level);
    getProperties().set (VxProps::fade, level);
}

// When tick reports false during a fade-out, the inner button is put back to its normal state so
// it is not left drawn as hovered.
void TrkFocusButton::timerCallback()
{
    if (! tick (*this, [this] (float level) { applyLevel (level); }) && fadeDir == fadingOut)
        button.setState (juce::Button::buttonNormal);
}

// A right press opens the rename box; any other press turns the button on, which reaches onClick
// only if it was off.
void TrkFocusButton::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
    {
        openRenameWindow();
        return;
    }
    button.setToggleState (true, juce::sendNotification);
}

// Needs the editor that VxEditorLink finds; without one, nothing opens. The window is 15% by 8% of
// the editor height, so 90 x 48 at a height of 600. A box still open is closed first, so each
// button has at most one rename box.
void TrkFocusButton::openRenameWindow()
{
    auto* editor = VxEditorLink::findEditor (*this);
    if (editor == nullptr)
        return;
    const auto h = (float) VxEditorLink::editorHeight (*editor);
    auto window = std::make_unique<TrkRenameWndw> (*this);
    window->setSize ((int) (h * renameWidthShare), (int) (h * renameHeightShare));
    dismissBox (renameBox.getComponent());
    // The box takes ownership of the window and sits on the desktop, since it has no parent,
    // pointing at this button's screen bounds.
    auto& box = juce::CallOutBox::launchAsynchronously (std::move (window), getScreenBounds(), nullptr);
    box.setAlwaysOnTop (true);
    box.setColour (calloutFillId, renameBubbleFill);
    box.setColour (calloutOutlineId, renameBubbleOutline);
    renameBox = &box;
}

// Shows the new name and passes it on to the strip, if the button sits inside one.
void TrkFocusButton::setResultOfTextEditor (const juce::String& text)
{
    button.setButtonText (text);
    if (auto* strip = findParentComponentOfClass<GridTrkUnitPanel>())
        strip->trkNameChanged (text);
}

//==============================================================================
TrkRenameWndw::TrkRenameWndw (TrkFocusButton& o) : owner (&o)
{
    addAndMakeVisible (textEditor);
    textEditor.setMultiLine (false);
    textEditor.setColour (juce::TextEditor::textColourId, editorText);
    textEditor.setColour (juce::TextEditor::backgroundColourId, editorBg);
    textEditor.setColour (juce::TextEditor::outlineColourId, editorOutline);
    // The hint reads "TRK 1" for every track.
    textEditor.setTextToShowWhenEmpty ("TRK 1", editorText);
    textEditor.onReturnKey = [this] { returnPressed(); };
}

// Empty text keeps the current name, and a button already deleted is skipped; the box closes
// either way.
void TrkRenameWndw::returnPressed()
{
    const auto text = textEditor.getText();
    if (text.isNotEmpty())
        if (auto* button = owner.getComponent())
            button->setResultOfTextEditor (text);
    if (auto* box = findParentComponentOfClass<juce::CallOutBox>())
        box->dismiss();
}

// Draws one centred line, squeezed to as little as half width before it is cut off, in a font 85%
// of the caption area's height.
void TrkRenameWndw::paint (juce::Graphics& g)
{
    g.setColour (captionColour);
    g.setFont (juce::Font (VxFonts::forName ("Medium")).withHeight (0.85f * (float) captionArea.getHeight()).boldened());
    g.drawFittedText (caption, captionArea, juce::Justification::centred, 1, 0.5f);
}

// The top 38% of the inset area holds the caption, less its bottom fifth. The rest, less a 15% top
// gap and 9% at top and bottom, holds the editor, inset by 10% of the inner width on each side. At
// 90 x 48, inner is (2, 5, 86, 38), the caption is 86 x 12 and the editor is (10, 25, 70, 17).
void TrkRenameWndw::resized()
{
    const auto b = getLocalBounds();
    auto inner = b.reduced ((int) ((float) b.getWidth() * 0.03f), (int) ((float) b.getHeight() * 0.11f));
    const int innerW = inner.getWidth();

    const int t = juce::jmin ((int) (0.38f * (float) inner.getHeight()), inner.getHeight());
    captionArea = inner.removeFromTop (t);
    captionArea.removeFromBottom (juce::jmin ((int) (0.2f * (float) t), t));

    auto rest = inner;
    const int u = juce::jmin ((int) (0.95f * (float) rest.getHeight()), rest.getHeight());
    auto area = rest.removeFromBottom (u);
    area.removeFromTop (juce::jmin ((int) (0.15f * (float) u), u));
    area = area.reduced (0, (int) (0.09f * (float) area.getHeight()));
    editorArea = area.reduced ((int) (0.1f * (float) innerW), 0);
    textEditor.setBounds (editorArea);
}

//==============================================================================
GridTrkPopupMenuPanel::GridTrkPopupMenuPanel (int track, GridTrkUnitPanel& o) : trk (track), owner (&o)
{
    // Button i's index is passed as the operation to trigRndRstNudge, so menuTexts' order decides
    // each button's action: 0 randomise, 1 reset, 2 the "<" nudge, 3 the ">" nudge.
    for (int i = 0; i < (int) buttons.size(); ++i)
    {
        auto& b = buttons[(size_t) i];
        addAndMakeVisible (b);
        b.setButtonText (menuTexts[i]);
        b.setLookAndFeel (flatButton2Laf);
        b.getProperties().set (VxProps::fontsize, 0.78);
        b.getProperties().set (VxProps::fontface, "Medium");
        b.getProperties().set (VxProps::corner, 2);
        VxButtonFaces { menuFace, menuFace, menuText, menuText, 0.0f, 0.15f }.applyTo (b);
        b.onClick = [this, i]
        {
            if (auto* strip = owner.getComponent())
                strip->trigRndRstNudge (trk, i);
        };
    }
}

// Runs when the call-out deletes this menu; the strip hears that the box closed only if it still
// exists.
GridTrkPopupMenuPanel::~GridTrkPopupMenuPanel()
{
    for (auto& b : buttons)
        b.setLookAndFeel (nullptr);
    if (auto* strip = owner.getComponent())
        strip->calloutClosed();
}

// Lays out two full-width rows, each a third of the height, then the "<" and ">" buttons side by
// side with 1 px taken from each side of the middle. At 100 x 60, r is 92 x 52, each row is 17 px
// (13 after trimming) and the bottom pair is 45 px wide by 14 px tall.
void GridTrkPopupMenuPanel::resized()
{
    auto r = getLocalBounds().reduced (4);
    const int h = r.getHeight();
    const int rowH = juce::jmin ((int) ((float) h * 0.3333f), h);
    buttons[0].setBounds (r.removeFromTop (rowH).reduced (0, 2));
    buttons[1].setBounds (r.removeFromTop (juce::jmin (rowH, r.getHeight())).reduced (0, 2));
    r = r.reduced (0, 2);
    auto left = r.removeFromLeft (r.getWidth() / 2);
    left.removeFromRight (1);
    r.removeFromLeft (1);
    buttons[2].setBounds (left);
    buttons[3].setBounds (r);
}

//==============================================================================
SeqDirSelPanel::SeqDirSelPanel (int idealWidth, int idealHeight, juce::Colour c, GridTrkUnitPanel& o)
    : juce::PopupMenu::CustomComponent (false), idealW (idealWidth), idealH (idealHeight), colour (c), owner (&o)
{
    const auto base = juce::Colour (0xffc0c0c0);
    for (size_t i = 0; i < shapeButtons.size(); ++i)
    {
        auto& b = shapeButtons[i];
        b = std::make_unique<juce::ShapeButton> ("dir" + juce::String ((int) i), colorTheme->bgColor, colorTheme->bgColor,
                                                 colorTheme->bgColor);
        // Replaces the background colours given to the ShapeButton constructor: the normal colour
        // is the grey darkened, the over colour is slightly brightened and the down colour is the
        // grey itself.
        b->setColours (base.darker (0.7f), base.brighter (0.1f), base);
        juce::Path shape;
        if (i == 0)
        {
            // A right-pointing arrow: the left arrow mirrored.
            shape.startNewSubPath (100.0f - 70.0f, 20.0f);
            shape.lineTo (100.0f - 30.0f, 50.0f);
            shape.lineTo (100.0f - 70.0f, 80.0f);
            // The open chevron in a 100-unit box becomes a 4-unit-wide outline so the button can
            // fill it as a shape.
            juce::PathStrokeType (4.0f).createStrokedPath (shape, shape);
        }
        // The button resizes to the shape, keeping its proportions and adding no shadow; resized
        // later sets the real bounds.
        b->setShape (shape, true, true, false);
        b->onClick = [this] { triggerMenuItem(); };
        addAndMakeVisible (*b);
    }
}

// Reports the size given to the constructor, which the popup menu uses for this item.
void SeqDirSelPanel::getIdealSize (int& width, int& height)
{
    width = idealW;
    height = idealH;
}

// Lays out three rows of two buttons, each row 29% of the inset height with 5.5% gaps, centred
// vertically; the left button takes 47% of the width. At 200 x 120 the margin is 7 and rows are 30
// px tall at y 10, 45 and 80. Left buttons are 93 px wide from x 1, and right buttons are 105 px
// wide from x 94.
void SeqDirSelPanel::resized()
{
    auto r = getLocalBounds();
    const int margin = (int) ((float) r.getWidth() * 0.038f);
    r = r.reduced (1, margin);
    const int h = r.getHeight();
    const int rowH = (int) (0.29f * (float) h), gap = (int) (0.055f * (float) h);
    const int top = r.getY() + (h - (3 * rowH + 2 * gap)) / 2;
    const int leftW = juce::jmin ((int) (0.47f * (float) r.getWidth()), r.getWidth());
    for (int row = 0; row < 3; ++row)
    {
        const int y = top + row * (rowH + gap);
        shapeButtons[(size_t) (2 * row)]->setBounds (r.getX(), y, leftW, rowH);
        shapeButtons[(size_t) (2 * row + 1)]->setBounds (r.getX() + leftW, y, r.getWidth() - leftW, rowH);
    }
}
