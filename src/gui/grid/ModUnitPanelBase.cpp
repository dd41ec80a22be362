/*
 * Holds what one modulator unit of a grid track shares, plus a reusable shape selector. A subclass
 * constructor calls setupTitleAndPower, setupRateKnobs and setupSync in its own build order. Once
 * root is set, the subclass binds its controls to the track's mod tree through the bind helpers.
 * pwrClicked and syncBtnClicked then derive enablement and visibility from the two toggles.
 * ModShapeSelector turns a click into a hidden slider value. Any change of that value, from a
 * click or from the tree, goes through one AsyncUpdater, which relights the buttons and asks the
 * enclosing display host to redraw.
 */
#include "gui/grid/ModUnitPanelBase.h"

#include "gui/laf/VxComponentProps.h"
#include "params/VxStateTreeSchema.h"

using namespace GridModKit;

ModUnitPanelBase::ModUnitPanelBase (int t, int u, std::array<char, 2> s, const juce::String& titleText,
                                    juce::Colour Tromblet2_ColorTheme::* colour)
    : track (juce::jlimit (0, numTracks - 1, t)), unit (juce::jlimit (0, 1, u)), sections (s)
{
    title.setText (titleText, juce::dontSendNotification);
    title.setColour (juce::Label::textColourId, (*colorTheme).*colour);
    freeRateKnob.textFromValueFunction = [] (double v) { return freeRateText (v); };
    // The clock type is read each time the caption is built, and handleCommandMessage asks for a
    // rebuild when the note value changes.
    syncRateKnob.textFromValueFunction = [this] (double v)
    {
        return sharedTable->getSyncedRateText ((int) v, VxOptionSelector::clampIndex (clockTypeButton.getCurIndex()));
    };
}

ModUnitPanelBase::~ModUnitPanelBase()
{
    // Each widget drops its look-and-feel pointer before it is destroyed.
    for (auto* c : std::initializer_list<juce::Component*> { &title, &powerButton, &syncButton, &freeRateKnob, &syncRateKnob })
        c->setLookAndFeel (nullptr);
}

void ModUnitPanelBase::setupTitleAndPower()
{
    // Restyles the title using the text and colour the constructor gave it.
    setupTitle (title, title.getText(), title.findColour (juce::Label::textColourId), baseLaf, *this);
    setupToggle (powerButton, powerDesign, flatButtonLaf, *this);
    markPowerButton (powerButton);
    powerButton.onClick = [this] { pwrClicked(); };
}

void ModUnitPanelBase::setupRateKnobs()
{
    setupModKnob (freeRateKnob, "Rate", flatKnobLaf, *this);
    setupModKnob (syncRateKnob, "Rate", flatKnobLaf, *this);
}

void ModUnitPanelBase::setupSync (const ToggleDesign& design)
{
    setupToggle (syncButton, design, connectLaf, *this);
    syncButton.getProperties().set (VxProps::svg, 1);
    syncButton.onClick = [this] { syncBtnClicked(); };
    // The clock type selector is added only here, so a unit that never calls setupSync does not
    // show it.
    addAndMakeVisible (clockTypeButton);
}

void ModUnitPanelBase::scheduleRefresh (int ms)
{
    // The SafePointer makes the delayed refresh a no-op if the panel has gone; running both
    // handlers applies whatever states the toggles hold by then.
    juce::Timer::callAfterDelay (ms, [safe = juce::Component::SafePointer<ModUnitPanelBase> (this)]
    {
        if (safe != nullptr)
        {
            safe->pwrClicked();
            safe->syncBtnClicked();
        }
    });
}

juce::ValueTree ModUnitPanelBase::modTree() const
{
    // Mod trees are numbered from 1, so track 0 uses modtree 1.
    return trackSettingChild (root, vx::stateTree::modTreeType (track + 1));
}

void ModUnitPanelBase::bindButton (juce::ValueTree tree, char suffix, juce::TextButton& b)
{
    paramAttacher->attachToButton (tree, propertyId (suffix), false, b, true);
}

void ModUnitPanelBase::bindKnob (juce::ValueTree tree, char suffix, float defaultValue, juce::NormalisableRange<double> range, juce::Slider& knob)
{
    paramAttacher->attachToSlider (tree, propertyId (suffix), defaultValue, range, knob);
}

void ModUnitPanelBase::bindRates (juce::ValueTree tree, char freeSuffix, char syncedSuffix)
{
    // The free rate is continuous over 0..1 with default 0.3; the synced rate is a whole index
    // into the shared table with default 8.
    bindKnob (tree, freeSuffix, 0.3f, { 0.0, 1.0 }, freeRateKnob);
    bindKnob (tree, syncedSuffix, 8.0f, { 0.0, (double) (SharedTable::numSyncedRates - 1), 1.0 }, syncRateKnob);
}

void ModUnitPanelBase::pwrClicked()
{
    const bool on = powerButton.getToggleState();
    title.setColour (juce::Label::textColourId, on ? titleOnColour : titleOffColour);
    // Components are enabled in the order powerControls lists them.
    for (auto* c : powerControls())
        c->setEnabled (on);
    // The display is told before the badges change visibility.
    displayPowerChanged();
    for (auto* b : badgeItems())
        b->setVisible (on);
}

void ModUnitPanelBase::syncBtnClicked()
{
    const bool sync = syncButton.getToggleState();
    // Exactly one rate knob is visible at a time, so a subclass may give both the same bounds.
    freeRateKnob.setVisible (! sync);
    syncRateKnob.setVisible (sync);
    clockTypeButton.setVisible (sync);
}

void ModUnitPanelBase::handleCommandMessage (int id)
{
    if (id == noteValueCommand)
        syncRateKnob.updateText();
}

//==============================================================================
ModShapeSelector::ModShapeSelector (const Design& d) : design (d)
{
    const auto faces = selectorFaces (d.hoverOffAmount);
    // texts and connectedEdges are indexed together, so connectedEdges needs at least as many
    // entries as texts.
    for (size_t k = 0; k < d.texts.size(); ++k)
    {
        auto b = std::make_unique<AniButton>();
        addAndMakeVisible (*b);
        b->setButtonText (d.texts[k]);
        b->setRadioGroupId (1000, juce::sendNotification);
        b->setClickingTogglesState (true);
        b->setTooltip ("Selects the waveform");
        faces.applyTo (*b);
        b->setConnectedEdges (d.connectedEdges[k]);
        // The listener fires for the button turning off as well as the one turning on.
        b->addListener (this);
        buttons.push_back (std::move (b));
    }
    indexSlider.setName ("Waveform");
    indexSlider.setSliderStyle (juce::Slider::LinearHorizontal);
    indexSlider.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    indexSlider.addListener (this);
}

ModShapeSelector::~ModShapeSelector()
{
    cancelPendingUpdate();
    indexSlider.removeListener (this);
    indexSlider.getValueObject().removeListener (this);
    for (auto& b : buttons)
        b->removeListener (this);
}

void ModShapeSelector::setButtonLookAndFeel (juce::LookAndFeel* laf)
{
    for (auto& b : buttons)
        b->setLookAndFeel (laf);
}

void ModShapeSelector::prepareParams (juce::ValueTree tree, const juce::String& id)
{
    // The range 0..numShapes-1 with step 1 makes the stored value a whole shape index.
    paramAttacher->attachToSlider (tree, id, 0.0f, { 0.0, (double) (numShapes() - 1), 1.0 }, indexSlider);
    // The Value listener also catches writes to the stored index made elsewhere, not just slider
    // moves.
    indexSlider.getValueObject().addListener (this);
    curIndex = clampIndex ((int) indexSlider.getValue());
    // No notification, so loading the stored index fires no click.
    buttons[(size_t) curIndex]->setToggleState (true, juce::dontSendNotification);
}

void ModShapeSelector::buttonClicked (juce::Button*)
{
    // Scans for the button that is on rather than trusting the argument, which may be the one that
    // turned off.
    for (int k = 0; k < numShapes(); ++k)
    {
        if (buttons[(size_t) k]->getToggleState())
        {
            // This write comes back through sliderValueChanged, whose async update relights the
            // buttons and notifies the host.
            indexSlider.setValue ((double) k, juce::sendNotification);
            curIndex = k;
            return;
        }
    }
}

void ModShapeSelector::handleAsyncUpdate()
{
    const int v = (int) indexSlider.getValue();
    if (v == -1)
        return;
    // A damaged state may store any number: show the nearest shape the table has.
    const int index = clampIndex (v);
    // Every button is set explicitly, so exactly one is left on, even without a radio group
    // notification.
    for (int k = 0; k < numShapes(); ++k)
        buttons[(size_t) k]->setToggleState (k == index, juce::dontSendNotification);
    curIndex = index;
    // Outside a display host only the buttons change.
    if (auto* host = findParentComponentOfClass<GridModDisplayHost>())
        host->dispParamsChanged();
}

void ModShapeSelector::resized()
{
    const auto a = innerArea (*this);
    // The buttons fill two columns: the first half on the left, the rest on the right. Example: 5
    // shapes give 3 rows, with 0, 1 and 2 on the left and 3 and 4 on the right.
    const int rows = (numShapes() + 1) / 2;
    const float rowH = design.rowFactor * a.getHeight();
    const float colW = 0.5f * a.getWidth();
    // The rows are centred vertically in the inner area.
    float top = a.getY() + 0.5f * (a.getHeight() - (float) rows * rowH);
    for (int r = 0; r < rows; ++r, top += rowH)
    {
        buttons[(size_t) r]->setBounds (toPixels ({ a.getX(), top, colW, rowH }));
        if (r + rows < numShapes())
            buttons[(size_t) (r + rows)]->setBounds (toPixels ({ a.getX() + colW, top, colW, rowH }));
    }
}
