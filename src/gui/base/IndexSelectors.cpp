/*
 * Implements index selectors: a row of radio buttons mirrored by a hidden slider, which is bound
 * to a host parameter or a state-tree property. A click writes the first lit button's index into
 * the slider. The slider's value listener then schedules an async update, in which the derived
 * class re-shows the clamped index; for the centre tabs it also opens the matching track view. The
 * centre tabs and the slicer slot buttons differ in how they bind the slider, style their buttons
 * and lay them out.
 */
#include "gui/base/IndexSelectors.h"

#include "gui/base/VxButtonSetup.h"
#include "gui/base/VxWidgetHosts.h"
#include "gui/laf/VxComponentProps.h"
#include "params/VxStateTreeSchema.h"

namespace
{
const juce::Identifier centreTabProp ("Z_f");
constexpr int tab0Width = 18, tabWidth = 17;
const juce::Colour slotOffColour (0xff28292a);

// Only the addresses are taken here; the base constructor touches none of the buttons, which are
// built after it as members of the derived class.
template <size_t N>
std::vector<AniButton*> pointersTo (std::array<AniButton, N>& a)
{
    std::vector<AniButton*> v;
    for (auto& b : a)
        v.push_back (&b);
    return v;
}
} // namespace

VxIndexSelector::VxIndexSelector (std::vector<AniButton*> b) : buttons (std::move (b))
{
    indexSlider.setSliderStyle (juce::Slider::LinearHorizontal);
    indexSlider.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
}

VxIndexSelector::~VxIndexSelector()
{
    // Cancelling first keeps a queued handleAsyncUpdate from running on a selector that is being
    // destroyed.
    cancelPendingUpdate();
    indexSlider.getValueObject().removeListener (this);
    sliderAttachment.reset();
}

void VxIndexSelector::valueChanged (juce::Value&)
{
    // A burst of changes before the next turn of the message loop yields a single update.
    cancelPendingUpdate();
    triggerAsyncUpdate();
}

void VxIndexSelector::setAttachment (juce::AudioProcessorValueTreeState& parameters, const juce::String& parameterID)
{
    // The new attachment is built before the old one is released and sets the slider from the
    // parameter, so followSlider then shows the stored index.
    auto fresh = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (parameters, parameterID, indexSlider);
    sliderAttachment = std::move (fresh);
    followSlider();
}

void VxIndexSelector::followSlider()
{
    indexSlider.getValueObject().addListener (this);
    // The listener only reports later changes, so the current value is shown at once.
    showIndex (clampIndex (indexSlider.getValue()));
}

void VxIndexSelector::showIndex (int index)
{
    curIndex = index;
    // Without notification, neither onClick nor the radio group writes back to the store; an index
    // of 2 lights button 2 alone.
    for (size_t j = 0; j < buttons.size(); ++j)
        buttons[j]->setToggleState ((int) j == index, juce::dontSendNotification);
}

bool VxIndexSelector::storeFirstOnButton()
{
    for (size_t j = 0; j < buttons.size(); ++j)
    {
        if (buttons[j]->getToggleState())
        {
            // Notifying lets the attachment and the listener see the new index; curIndex follows
            // at once, while the buttons are re-shown on the async update.
            indexSlider.setValue ((double) j, juce::sendNotification);
            curIndex = (int) j;
            return true;
        }
    }
    return false;
}

void VxIndexSelector::setUpButton (AniButton& b, const juce::String& text, juce::LookAndFeel* laf, const VxButtonFaces& faces)
{
    b.setButtonText (text);
    addAndMakeVisible (b);
    // The shared radio group turns the other buttons off when one is clicked on.
    b.setRadioGroupId (radioGroup);
    b.setLookAndFeel (laf);
    b.setClickingTogglesState (true);
    faces.applyTo (b);
}

void VxIndexSelector::setButtonLookAndFeel (juce::LookAndFeel* laf)
{
    for (auto* b : buttons)
        b->setLookAndFeel (laf);
}

//==============================================================================
CenterTabButton::CenterTabButton() : VxIndexSelector (pointersTo (tabButtons))
{
    const auto& t = *colorTheme;
    for (int j = 0; j < numTabs; ++j)
    {
        auto& b = tabButtons[(size_t) j];
        setUpButton (b, juce::String (j), tabSelLaf, { t.selOnBgColor, t.selOffBgColor, t.selOnTextColor, t.selOffTextColor, 0.2f, 0.09f });
        b.getProperties().set (VxProps::fontsize, 0.9);
        b.onClick = [this, &b] { buttonClicked (&b); };
        // These are JUCE edge flags: the first tab joins on its right and bottom, the last on its
        // left and bottom, and the middle tabs on both sides and bottom.
        b.setConnectedEdges (j == 0 ? 10 : j == numTabs - 1 ? 9 : 11);
        b.setTooltip (j == 0 ? juce::String ("Step FX panel") : "Edits parameters of sampler Track " + juce::String (j));
    }
    indexSlider.setName ("Bank");
}

CenterTabButton::~CenterTabButton() { setButtonLookAndFeel (nullptr); }

void CenterTabButton::setValueTree (juce::ValueTree root)
{
    auto stepMode = root.getChildWithName (vx::stateTree::stepModeTreeType);
    // Without a step-mode child the slider stays unbound, but it is still followed.
    if (stepMode.isValid())
        paramAttacher->attachToSlider (stepMode, centreTabProp, 0.0f, juce::NormalisableRange<double> (0.0, 5.0), indexSlider);
    followSlider();
}

void CenterTabButton::setValue (int index, bool notify)
{
    // The buttons are set at once; with notify, the listener also queues the update that opens the
    // track view.
    indexSlider.setValue ((double) index, notify ? juce::sendNotification : juce::dontSendNotification);
    showIndex (clampIndex (indexSlider.getValue()));
}

void CenterTabButton::buttonClicked (juce::Button*) { storeFirstOnButton(); }

void CenterTabButton::handleAsyncUpdate()
{
    // The stored tab is clamped before it picks a tab and a track.
    const int v = clampIndex (indexSlider.getValue());
    showIndex (v);
    // Tab j reports j - 1, so tab 0 gives -1 and tab 3 gives 2; outside a track-edit host only the
    // buttons change.
    if (auto* view = findParentComponentOfClass<VxTrackEditHost>())
        view->trkEditButtonClicked (v - 1, true);
}

void CenterTabButton::resized()
{
    // Each tab spans the height less one pixel above and below, and the row is always 18 + 5 × 17
    // = 103 pixels wide, whatever the component's width.
    const int h = juce::jmax (0, getHeight() - 2);
    int x = 0;
    for (int j = 0; j < numTabs; ++j)
    {
        const int w = j == 0 ? tab0Width : tabWidth;
        tabButtons[(size_t) j].setBounds (x, 1, w, h);
        x += w;
    }
}

//==============================================================================
SlicerUnitSelButton::SlicerUnitSelButton() : VxIndexSelector (pointersTo (unitButtons)), bgColour (colorTheme->slicerBgColor)
{
    for (int j = 0; j < numButtons; ++j)
    {
        auto& b = unitButtons[(size_t) j];
        const auto slotColour = colorTheme->sampleSlotColors[(size_t) j];
        setUpButton (b, "0", unitSelLaf, { slotColour.brighter (0.1f), slotOffColour, slotColour, slotColour, 0.2f, 0.09f });
        b.setTooltip ("Selects the slicer unit");
        b.getProperties().set (VxProps::fontsize, 0.72);
        b.onClick = [this, &b] { buttonClicked (&b); };
    }
    indexSlider.setName ("Waveform");
}

SlicerUnitSelButton::~SlicerUnitSelButton() { setButtonLookAndFeel (nullptr); }

void SlicerUnitSelButton::thumbnailChanged()
{
    auto* panel = findParentComponentOfClass<VxSlotSelectHost>();
    // Outside a slot-select host the labels stay as they are.
    if (panel == nullptr)
        return;
    const auto states = VxEditorLink::sliceSlotStates (panel->getMasterTree());
    for (int j = 0; j < numButtons; ++j)
        unitButtons[(size_t) j].setButtonText (states[(size_t) j] ? "1" : "0");
}

void SlicerUnitSelButton::setBgColor (juce::Colour c)
{
    bgColour = c;
    for (auto& b : unitButtons)
        b.setColour (juce::TextButton::buttonColourId, c);
    repaint();
}

// Only the unlit colour follows c; the text, lit and outline colours are fixed.
void SlicerUnitSelButton::setButtonBgClor (juce::Colour c)
{
    for (auto& b : unitButtons)
    {
        b.setColour (juce::TextButton::textColourOnId, juce::Colour (0xff101010));
        b.setColour (juce::TextButton::buttonColourId, c);
        b.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xffcccccc));
        VxProps::setColour (b, VxProps::outlinecolor, juce::Colour (0xff060606));
    }
}

void SlicerUnitSelButton::setNormPanelFlag()
{
    // Falls back to the theme background and uses a smaller font.
    bgColour = colorTheme->bgColor;
    for (auto& b : unitButtons)
    {
        b.setColour (juce::TextButton::buttonColourId, bgColour);
        VxProps::setColour (b, VxProps::outlinecolor, juce::Colour (0xff909090));
        b.getProperties().set (VxProps::fontsize, 0.6);
    }
}

void SlicerUnitSelButton::buttonClicked (juce::Button*)
{
    // With no button on, nothing is stored and the panel is not told.
    if (! storeFirstOnButton())
        return;
    if (auto* panel = findParentComponentOfClass<VxSlotSelectHost>())
        panel->slicerSelButtonChanged();
}

void SlicerUnitSelButton::handleAsyncUpdate()
{
    // "Z_a" ranges over eight slots; only the first three have buttons.
    showIndex (clampIndex (indexSlider.getValue()));
}

void SlicerUnitSelButton::resized()
{
    // The width is split into three equal cells, and each button is inset a tenth of its cell on
    // each side: at width 120 the cells are 40 wide and the buttons 32 wide, at x 4, 44 and 84.
    const float w = (float) getWidth();
    const float third = w * 0.333333f;
    const float cell = juce::jmax (third, 0.0f);
    const float margin = 0.1f * cell;
    const float bw = juce::jmax (cell - 2.0f * margin, 0.0f);
    const float start = 0.5f * (w - 3.0f * third);
    const int h = juce::jmax (getHeight() - 2, 0);
    for (int j = 0; j < numButtons; ++j)
        unitButtons[(size_t) j].setBounds (juce::roundToInt (start + (float) j * cell + margin), 1, juce::roundToInt (bw), h);
}
