/*
 * Runs three radio buttons whose chosen index lives in a hidden slider, kept in step with a host
 * parameter or a tree property. A click writes the index into the slider with notification, so the
 * binding carries it on. A change from the bound side restarts a timer, and the buttons follow
 * silently when it fires. Each bind call ends in showBoundIndex, which shows the starting value
 * and begins listening.
 */
#include "gui/base/OptionSelectors.h"

#include "gui/base/VxButtonSetup.h"
#include "gui/laf/VxComponentProps.h"

namespace
{
// Posted to the parent after each clock choice; it has nothing to do with radioGroup.
constexpr int clockChoiceCommand = 1000;

// Each selector holds its design by reference, so the designs live for the whole program.
const VxOptionSelector::Design clockDesign { { "N", "T", "D" },
                                             { "The clock becomes normal notes", "The clock becomes triplet notes",
                                               "The clock becomes dotted notes" },
                                             0.91, 1.0, true, 0.333f, 0.33f, true };
const VxOptionSelector::Design filterDesign { { "LP", "BP", "HP" }, { "Lowpass", "Bandpass", "Highpass" },
                                              0.8, 2.0, false, 0.33f, 0.33f, false };
const VxOptionSelector::Design driveDesign { { "OverDrive", "Distortion", "Saturation" },
                                             { "Overdrive", "Distortion", "Saturation" },
                                             0.7, 2.0, false, 0.32f, 0.32f, false };
} // namespace

VxOptionSelector::VxOptionSelector (const Design& d, bool stacked) : isVertical (stacked), design (d)
{
    const auto& t = *colorTheme;
    // Only clockDesign sets secondPalette, which picks the sel2 colour set.
    const auto faces = d.secondPalette ? VxButtonFaces { t.sel2OnBgColor, t.sel2OffBgColor, t.sel2OnTextColor, t.sel2OffTextColor, 0.2f, 0.09f }
                                       : VxButtonFaces { t.selOnBgColor, t.selOffBgColor, t.selOnTextColor, t.selOffTextColor, 0.2f, 0.09f };

    for (int k = 0; k < numOptions; ++k)
    {
        auto& b = optionButtons[(size_t) k];
        addAndMakeVisible (b);
        b.setButtonText (d.texts[(size_t) k]);
        b.setClickingTogglesState (true);
        b.getProperties().set (VxProps::fontsize, d.fontsize);
        b.getProperties().set (VxProps::cornerfactor, d.cornerfactor);
        b.setRadioGroupId (radioGroup);
        faces.applyTo (b);
        b.getProperties().set (VxProps::index, k);
        // The captured button reference stays valid because the buttons are members of this
        // selector.
        b.onClick = [this, &b] { buttonClicked (&b); };
        b.setTooltip (d.tooltips[(size_t) k]);
    }

    using E = juce::Button::ConnectedEdgeFlags;
    // Joined edges make the three buttons draw as one strip.
    if (isVertical)
    {
        optionButtons[0].setConnectedEdges (E::ConnectedOnBottom);
        optionButtons[1].setConnectedEdges (E::ConnectedOnTop | E::ConnectedOnBottom);
        optionButtons[2].setConnectedEdges (E::ConnectedOnTop);
    }
    else
    {
        optionButtons[0].setConnectedEdges (E::ConnectedOnRight);
        optionButtons[1].setConnectedEdges (E::ConnectedOnLeft | E::ConnectedOnRight);
        optionButtons[2].setConnectedEdges (E::ConnectedOnLeft);
    }

    indexSlider.setName ("ClockType");
    indexSlider.setSliderStyle (juce::Slider::LinearHorizontal);
    indexSlider.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
}

VxOptionSelector::~VxOptionSelector()
{
    // Stopped first so that no late callback runs on a selector that is being destroyed.
    stopTimer (followUpTimer);
    indexSlider.getValueObject().removeListener (this);
    sliderAttachment.reset();
}

void VxOptionSelector::setButtonLookAndFeel (juce::LookAndFeel* laf)
{
    for (auto& b : optionButtons)
        b.setLookAndFeel (laf);
}

void VxOptionSelector::showBoundIndex()
{
    // Shows the slider's present value before listening starts, so only later changes go through
    // the timer.
    curIndex = clampIndex (indexSlider.getValue());
    optionButtons[(size_t) curIndex].setToggleState (true, juce::dontSendNotification);
    indexSlider.getValueObject().addListener (this);
}

void VxOptionSelector::bindParameter (juce::AudioProcessorValueTreeState& parameters, const juce::String& parameterID)
{
    auto fresh = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (parameters, parameterID, indexSlider);
    sliderAttachment = std::move (fresh);
    showBoundIndex();
}

void VxOptionSelector::bindProperty (juce::ValueTree tree, const juce::Identifier& property, VxParamAttacher& attacher)
{
    attacher.attachToSlider (tree, property, 0.0f, juce::NormalisableRange<double> (0.0, 2.0, 1.0), indexSlider);
    showBoundIndex();
}

void VxOptionSelector::setValue (float v)
{
    // The notification fires onClick, so buttonClicked also moves the slider and the bound value.
    // Example: v = 2.9 picks button 2, and v = -1 picks button 0.
    optionButtons[(size_t) clampIndex ((double) v)].setToggleState (true, juce::sendNotification);
}

void VxOptionSelector::buttonClicked (juce::Button* b)
{
    // Only a button that is now on carries a choice.
    if (b == nullptr || ! b->getToggleState())
        return;
    const int i = VxProps::getInt (*b, VxProps::index, 0);
    if (i == curIndex || i < 0)
        return;
    curIndex = i;
    // The slider's Value then calls valueChanged, but the timer finds curIndex already equal and
    // changes nothing.
    indexSlider.setValue ((double) i, juce::sendNotification);
    if (design.postsCommand)
        if (auto* parent = getParentComponent())
            parent->postCommandMessage (clockChoiceCommand);
}

void VxOptionSelector::timerCallback (int timerID)
{
    if (timerID != followUpTimer)
        return;
    // A bound value beyond the three options shows as the nearest one.
    const int i = clampIndex (indexSlider.getValue());
    // Set without notification, so the slider is not written back and no command is posted.
    if (i != curIndex)
    {
        curIndex = i;
        optionButtons[(size_t) i].setToggleState (true, juce::dontSendNotification);
    }
    stopTimer (followUpTimer);
}

void VxOptionSelector::resized()
{
    const auto r = getLocalBounds();
    const int W = juce::jmax (r.getWidth() - 2, 0), H = juce::jmax (r.getHeight() - 2, 0);
    if (! isVertical)
    {
        const int b = (int) (design.sideBySideFactor * (float) W);
        // Centres the three buttons. With sideBySideFactor 0.33 and width 152, W = 150, b = 49 and
        // o = 1, so the buttons start at x + 2, x + 51 and x + 100.
        const int o = (int) (0.5 * (double) (W - 3 * b));
        for (int k = 0; k < numOptions; ++k)
            optionButtons[(size_t) k].setBounds (r.getX() + 1 + o + k * b, r.getY() + 1, b, H);
    }
    else
    {
        const int b = (int) (design.stackedFactor * (float) H);
        const int o = (int) (0.5 * (double) (H - 3 * b));
        for (int k = 0; k < numOptions; ++k)
            optionButtons[(size_t) k].setBounds (r.getX() + 1, r.getY() + 1 + o + k * b, W, b);
    }
}

//==============================================================================
ClockTypeButton::ClockTypeButton (bool vertical) : VxOptionSelector (clockDesign, vertical)
{
    // Called here rather than in the base, because dirButtonLaf is built after the base; the
    // destructor sets it back to null first.
    setButtonLookAndFeel (dirButtonLaf);
}

FilterTypeButton2::FilterTypeButton2 (bool vertical) : VxOptionSelector (filterDesign, vertical)
{
    setButtonLookAndFeel (connectButtonLaf);
}

// The flag is inverted: built with true, the selector lies side by side.
OdDistModeButton::OdDistModeButton (bool isHorizontal) : VxOptionSelector (driveDesign, ! isHorizontal)
{
    setButtonLookAndFeel (connectButtonLaf);
}
