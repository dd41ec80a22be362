/*
 * Two toggle buttons in one radio group show and set a mode that is held as 0 or 1 in modeSlider,
 * a slider that is never added as a child. A click writes the toggled button's index into the
 * slider. prepareParams binds that slider to a tree property and listens to its value. Every
 * change of the value, from a click or from the tree, is merged into one async update that
 * re-syncs both toggles and tells the enclosing PluginMainPanel.
 */
#include "gui/shell/MainModeButton.h"

#include "gui/base/VxButtonSetup.h"
#include "gui/shell/PluginMainPanel.h"

namespace
{
constexpr int radioGroup = 1000;
constexpr float modeFontSize = 0.72f;
} // namespace

MainModeButton::MainModeButton()
{
    const char* texts[] = { "GRID", "STEP" };
    for (int i = 0; i < 2; ++i)
    {
        auto& b = buttons[(size_t) i];
        addAndMakeVisible (b);
        b.setButtonText (texts[i]);
        // The shared radio group keeps at most one button toggled, so buttonClicked finds a single
        // winner.
        b.setRadioGroupId (radioGroup);
        b.setLookAndFeel (laf.get());
        b.setClickingTogglesState (true);
        b.getProperties().set ("fontsize", modeFontSize);
        VxButtonFaces { colorTheme->selOnBgColor, colorTheme->selOffBgColor, colorTheme->selOnTextColor,
                        colorTheme->selOffTextColor, 0.2f, 0.09f }
            .applyTo (b);
        // buttonClicked ignores its argument and scans both toggle states instead.
        b.onClick = [this, &b] { buttonClicked (&b); };
    }
    buttons[0].setConnectedEdges (juce::Button::ConnectedOnRight);
    buttons[1].setConnectedEdges (juce::Button::ConnectedOnLeft);
    modeSlider.setName ("MainMode");
    modeSlider.setSliderStyle (juce::Slider::LinearHorizontal);
    modeSlider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
}

MainModeButton::~MainModeButton()
{
    // A queued update must not reach a half-destroyed object.
    cancelPendingUpdate();
    modeSlider.getValueObject().removeListener (this);
    for (auto& b : buttons)
        b.setLookAndFeel (nullptr);
}

void MainModeButton::prepareParams (juce::ValueTree tree, const juce::Identifier& property)
{
    attacher.attachToSlider (tree, property, 0.0f, { 0.0, 1.0 }, modeSlider);
    // Removing first leaves exactly one registration however often this runs.
    modeSlider.getValueObject().removeListener (this);
    modeSlider.getValueObject().addListener (this);
    // Clamps to a button index: 0.7 gives 0 and 1.0 gives 1. No notification is sent, so no
    // onClick writes it back.
    index = juce::jlimit (0, 1, (int) modeSlider.getValue());
    buttons[(size_t) index].setToggleState (true, juce::dontSendNotification);
}

void MainModeButton::buttonClicked (juce::Button*)
{
    for (int i = 0; i < 2; ++i)
        if (buttons[(size_t) i].getToggleState())
        {
            // The slider's value change reaches valueChanged, which leads to handleAsyncUpdate.
            modeSlider.setValue (i);
            index = i;
            return;
        }
}

void MainModeButton::valueChanged (juce::Value&)
{
    // Cancelling first collapses a burst of changes into one update.
    cancelPendingUpdate();
    triggerAsyncUpdate();
}

void MainModeButton::handleAsyncUpdate()
{
    const int v = (int) modeSlider.getValue();
    if (v == -1)
        return;
    // Set without notification, so no onClick runs and nothing is written back to the slider.
    buttons[0].setToggleState (v == 0, juce::dontSendNotification);
    buttons[1].setToggleState (v == 1, juce::dontSendNotification);
    index = v;
    if (auto* panel = findParentComponentOfClass<PluginMainPanel>())
        panel->mainModeChanged();
}

void MainModeButton::resized()
{
    // This keeps a 1 px margin at each side. Width 101 gives inner 99 and halves of 49 at x 1 and
    // 50.
    const int inner = juce::jmax (0, getWidth() - 2);
    const int w = inner / 2;
    buttons[0].setBounds (1, 0, w, getHeight());
    buttons[1].setBounds (1 + w, 0, w, getHeight());
}
