/*
 * Builds and runs the editor of one step-effect slot: a type selector, four knobs each with a
 * toggle below, and a vertical mix slider. The shared parameter attacher binds each of these to a
 * property in the step-mode child of the root tree, named from the slot's head plus one letter.
 * setValueTree must come first, because prepareParams reads that child; it binds every widget,
 * then shows the stored type's captions, enabled states and value texts. A type the user picks
 * goes through typeSelectionChanged to fxTypeChanged, which loads that type's defaults from the
 * shared FxSharedData tables, and shownRow picks the table row for every lookup.
 */
#include "gui/step/FxUnit.h"

#include "gui/base/VxButtonSetup.h"
#include "gui/laf/VxComponentProps.h"
#include "gui/laf/VxFonts.h"
#include "gui/step/FxUnitTexts.h"
#include "gui/step/TrackFxSetup.h"
#include "params/VxStateTreeSchema.h"

namespace
{
const juce::Identifier& stepModeTreeId = vx::stateTree::stepModeTreeType;

// Indexed by slot 0..3; slotHead clamps the slot before reading it, so no index leaves the array.
constexpr char slotLetters[FxUnit::numSlots] = { 'M', 'N', 'O', 'P' };
// The data model reads the knobs from "g".."j" and the toggles from "c".."f".
constexpr char knobLetters[FxUnit::numControls] = { 'g', 'h', 'i', 'j' };
constexpr char toggleLetters[FxUnit::numControls] = { 'c', 'd', 'e', 'f' };

// Item i is added with selector id i + 1, because a ComboBox id of 0 means nothing selected;
// shownRow turns the id back into row id - 1 of the FxSharedData tables, so Bypass is row 0.
const char* const typeNames[FxUnit::numTypes] = { "Bypass", "Delay",   "Chorus",    "Flanger",   "Comb",
                                                  "Tre/Pan", "SVF",    "Formant",   "Lofi",      "Fold Dist",
                                                  "Pulse Mod", "Ring Mod", "Freq Shift", "Reverb" };

// Knob value used when the tree has no property for that knob.
constexpr float knobDefaultWhenMissing = 0.5f;
// Caption height as a share of the knob's caption strip: small enough for "Offset" in 44 units.
constexpr float knobCaptionSize = 0.42f;
constexpr double rotaryStart = 3.926991, rotaryEnd = 8.639380;

// Layout, in design units.
constexpr int contentSide = 10, contentTopBottom = 6, headerHeight = 18, headerGap = 8;
constexpr float badgeRatio = 1.3f;
constexpr int selectorInset = 10, mixColumn = 31, mixLabelHeight = 12, toggleRowHeight = 16, knobColumn = 46;
constexpr float slotNumberPoints = 12.0f, slotNumberMinScale = 0.82f;

// E.g. slot 1 and 'b' give "B_C_N_b", the type property of slot N.
juce::Identifier propertyOf (int slot, char letter)
{
    return FxUnit::slotHead (slot) + juce::String::charToString ((juce::juce_wchar) letter);
}

/** A stored value as its text reads: missing gives the default, text that is no number 0. */
double realOf (const juce::ValueTree& s, const juce::Identifier& id, double missing)
{
    return s.hasProperty (id) ? s.getProperty (id).toString().getDoubleValue() : missing;
}

int intOf (const juce::ValueTree& s, const juce::Identifier& id, int missing)
{
    // Text such as "3.7" gives 3, and text that is no number gives 0, which is no selector id.
    return s.hasProperty (id) ? s.getProperty (id).toString().getIntValue() : missing;
}

/** A stored value outside 0..1 (a damaged or hand-edited state) is stored again at its nearest
    end, so the knob, its text and the engine all read the same value. */
void storeLimited (juce::ValueTree& s, const juce::Identifier& id, double v)
{
    // A missing property stays missing, so binding adds no keys; a stored 1.3 is rewritten as 1.0
    // and a stored -0.2 as 0.
    if (s.hasProperty (id) && FxUnitTexts::limited (v) != v)
        s.setProperty (id, FxUnitTexts::limited (v), nullptr);
}

// A negative table default marks a control the type does not use (pwrButtonClicked disables it);
// this turns it into 0 before it becomes a widget's value or double-click value.
float limitedDefault (float v) { return (float) FxUnitTexts::limited ((double) v); }

/** A rotary knob with a read-only value box below it. */
void setupSlider (AniSlider& s, const juce::String& name, juce::Colour text, juce::Colour thumb, juce::Colour outline,
                  float fontSize, juce::Component& parent)
{
    s.setName (name);
    s.setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    s.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    s.getProperties().set (VxProps::fontface, "Medium");
    s.getProperties().set (VxProps::fontsize, fontSize);
    // The true flag makes the value box read-only; the knobs get a different box size in the
    // constructor.
    s.setTextBoxStyle (juce::Slider::TextBoxBelow, true, 40, 20);
    s.setRotaryParameters ((float) rotaryStart, (float) rotaryEnd, true);
    // The same 0..1 range that storeLimited and limited enforce on stored values.
    s.setRange (0.0, 1.0);
    s.setColour (juce::Slider::textBoxOutlineColourId, outline);
    s.setColour (juce::Slider::textBoxTextColourId, text);
    s.setColour (juce::Slider::thumbColourId, thumb);
    parent.addAndMakeVisible (s);
}
} // namespace

juce::String FxUnit::slotHead (int slot)
{
    // The slot is clamped to 0..3, so an out-of-range slot names the nearest of M..P.
    return "B_C_" + juce::String::charToString ((juce::juce_wchar) slotLetters[juce::jlimit (0, numSlots - 1, slot)]) + "_";
}

juce::Identifier FxUnit::typeId (int slot) { return propertyOf (slot, 'b'); }
// Knob and toggle indexes are clamped to 0..3 the same way, so these ids never read past the
// letter tables.
juce::Identifier FxUnit::knobId (int slot, int knob) { return propertyOf (slot, knobLetters[juce::jlimit (0, 3, knob)]); }
juce::Identifier FxUnit::toggleId (int slot, int toggle) { return propertyOf (slot, toggleLetters[juce::jlimit (0, 3, toggle)]); }
juce::Identifier FxUnit::mixId (int slot) { return propertyOf (slot, 'k'); }

// The slot is clamped here too, so the badge number slot + 1 stays within 1..4.
FxUnit::FxUnit (int s, juce::Colour c, MasterData& model) : slot (juce::jlimit (0, numSlots - 1, s)), masterData (model), colour (c)
{
    // These shapes are decoration: they pass mouse clicks through, and adding them first keeps
    // every widget above them.
    for (auto* shape : { &frame, &badge, &slotNumber, &slotNumberGlow })
    {
        shape->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (*shape);
    }
    frame.setFill (c.withAlpha (0.12f));
    badge.setFill (c.withAlpha (0.2f));
    slotNumber.setFill (c.brighter (0.2f));
    slotNumberGlow.setFill (c.withAlpha (0.3f));

    const auto selectorFace = c.withAlpha (0.15f);
    addAndMakeVisible (typeSelector);
    typeSelector.setTooltip ("Selects the FX type");
    typeSelector.getProperties().set (VxProps::fontsize, 0.65f);
    typeSelector.getProperties().set (VxProps::arrowsize, 0.09f);
    typeSelector.setLookAndFeel (typeMenuLaf);
    typeSelector.setColour (juce::ComboBox::backgroundColourId, selectorFace);
    typeSelector.setColour (juce::ComboBox::outlineColourId, selectorFace);
    typeSelector.setColour (juce::ComboBox::textColourId, c);
    typeSelector.setColour (juce::ComboBox::arrowColourId, c.withAlpha (0.6f));
    typeSelector.baseColor = selectorFace;
    typeSelector.amount = 0.09f;
    for (int i = 0; i < numTypes; ++i)
        typeSelector.addItem (typeNames[i], i + 1);
    // Every change of the selector, by the user or by binding, goes through typeSelectionChanged,
    // which drops echoes.
    typeSelector.onChange = [this] { typeSelectionChanged(); };

    const TrackFxSetup::ButtonLook toggleLook { 0.82f, 1.0f, c.brighter (0.1f), c.darker (1.2f), colorTheme->selOnTextColor,
                                                c.brighter (0.1f).withAlpha (0.7f) };
    const VxButtonFaces toggleFaces { c.brighter (0.1f), c.darker (1.2f), toggleLook.onText, toggleLook.offText, 0.5f, 0.09f };
    for (int j = 0; j < numControls; ++j)
    {
        auto& b = toggles[(size_t) j];
        TrackFxSetup::setupTextButton (b, "Test", true, toggleLook, *this);
        toggleFaces.applyTo (b);
        b.setTooltip ("Toggles the button states");
        b.getProperties().set (VxProps::fontface, "Medium");
        b.setLookAndFeel (toggleLaf);
        // A knob's text can depend on its toggle (see updateTextFromValFunc), so clicking toggle j
        // redraws knob j's text at once.
        b.onClick = [this, j] { refreshKnobText (j); };
    }

    for (int j = 0; j < numControls; ++j)
    {
        auto& k = knobs[(size_t) j];
        // The names "Test1".."Test4" last only until showTypeLook sets each name to the type's
        // caption.
        setupSlider (k, "Test" + juce::String (j + 1), c, c, c, knobCaptionSize, *this);
        k.setTooltip ("Controls the parameter value");
        k.setLookAndFeel (knobLaf);
        k.setColour (juce::Slider::trackColourId, c);
        k.setTextBoxStyle (juce::Slider::TextBoxBelow, true, 42, 16);
        // Holds until updateTextFromValFunc installs the type's rule; limiting first shows any
        // out-of-range value as 0 or 1.
        k.textFromValueFunction = [] (double v) { return FxSharedData::Texts::plain (FxUnitTexts::limited (v)); };
    }

    setupSlider (mixSlider, "Mix5", c, c, c, 0.65f, *this);
    mixSlider.setTooltip ("Adjusts the mix balance");
    mixSlider.setSliderStyle (juce::Slider::LinearVertical);
    mixSlider.setLookAndFeel (mixLaf);
    mixSlider.setColour (juce::Slider::trackColourId, c);
    mixSlider.setColour (juce::Slider::rotarySliderOutlineColourId, c.darker (1.7f));
    // The mix has no value box; mixLabel below it carries its caption.
    mixSlider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    mixSlider.textFromValueFunction = [] (double v) { return FxSharedData::Texts::plain (FxUnitTexts::limited (v)); };

    TrackFxSetup::setupLabel (mixLabel, "Mix", c, 0.75f, "Medium", juce::Justification::centred, *this);
    mixLabel.setLookAndFeel (labelLaf);
}

FxUnit::~FxUnit()
{
    // Cleared first, so a change reported while members are being destroyed cannot reach
    // typeSelectionChanged.
    typeSelector.onChange = nullptr;
}

void FxUnit::setValueTree (juce::ValueTree root)
{
    // The tree is kept before binding, because prepareParams looks up the step-mode child in it.
    rootTree = root;
    prepareParams();
}

int FxUnit::shownType() const noexcept
{
    const int id = typeSelector.getSelectedId();
    // A cleared selection (0) or any id outside 1..14 falls back to 1, so table lookups stay
    // within rows 0..13.
    return id >= 1 && id <= numTypes ? id : 1;
}

void FxUnit::prepareParams()
{
    // While this is set, the selector changes caused by attaching are not taken for a user's
    // choice.
    binding = true;
    auto s = rootTree.getChildWithName (stepModeTreeId);
    // Without a step-mode child nothing is bound, but the look below still follows whatever the
    // selector shows.
    if (s.isValid())
    {
        const int t = intOf (s, typeId (slot), 1);
        paramAttacher->attachToComboBox (s, typeId (slot), t, typeSelector);
        // Taken after the selector is attached, so the double-click defaults below come from the
        // stored type's row.
        const int row = shownRow();

        for (int j = 0; j < numControls; ++j)
        {
            const bool wasOn = intOf (s, toggleId (slot, j), 0) > 0;
            paramAttacher->attachToButton (s, toggleId (slot, j), wasOn, toggles[(size_t) j], false);

            auto& k = knobs[(size_t) j];
            // E.g. a missing knob reads 0.5; a stored 1.4 is rewritten and shown as 1.0, and
            // setValue sends no notification, so nothing is written back a second time.
            const double v = realOf (s, knobId (slot, j), knobDefaultWhenMissing);
            storeLimited (s, knobId (slot, j), v);
            paramAttacher->attachToSlider (s, knobId (slot, j), limitedDefault ((float) v), { 0.0, 1.0 }, k);
            k.setValue (FxUnitTexts::limited (v), juce::dontSendNotification);
            k.setDoubleClickReturnValue (true, limitedDefault (fxTable->knobDefaults[row][j]), juce::ModifierKeys::altModifier);
        }

        // A negative mix default means the type has no mix; it still serves as the missing value,
        // limited to 0 for the slider.
        const float mixDefault = fxTable->mixDefaults[row];
        const double mix = realOf (s, mixId (slot), mixDefault);
        storeLimited (s, mixId (slot), mix);
        paramAttacher->attachToSlider (s, mixId (slot), limitedDefault ((float) mix), { 0.0, 1.0 }, mixSlider);
        mixSlider.setDoubleClickReturnValue (true, limitedDefault (mixDefault), juce::ModifierKeys::altModifier);
    }
    // Records what the selector shows after binding, so typeSelectionChanged drops the selector's
    // later echo of that id.
    configuredId = typeSelector.getSelectedId();
    binding = false;

    // This refresh runs whether or not a tree was bound; texts come last because some of them read
    // the toggles just bound.
    showTypeLook (shownRow());
    pwrButtonClicked();
    updateTextFromValFunc();
}

void FxUnit::typeSelectionChanged()
{
    // The selector's own echo of a binding (it reports asynchronously) is not a choice.
    if (binding || typeSelector.getSelectedId() == configuredId)
        return;
    // A real id is a user's choice and loads that type's defaults; a cleared selection only
    // updates the look and keeps the stored values.
    if (typeSelector.getSelectedId() >= 1)
        fxTypeChanged();
    else
    {
        configuredId = typeSelector.getSelectedId();
        showTypeLook (shownRow());
        pwrButtonClicked();
        updateTextFromValFunc();
    }
}

void FxUnit::showTypeLook (int row)
{
    for (int j = 0; j < numControls; ++j)
    {
        toggles[(size_t) j].setButtonText (fxTable->buttonCaptions[row][j]);
        auto& k = knobs[(size_t) j];
        k.setName (fxTable->knobCaptions[row][j]);
        k.getProperties().set (VxProps::center, fxTable->knobCentred[row][j]);
    }
    // "-" when the type's mix default is negative, the same test pwrButtonClicked uses to disable
    // the mix.
    mixLabel.setText (fxTable->mixDefaults[row] >= 0.0f ? "Mix" : "-", juce::dontSendNotification);
}

void FxUnit::fxTypeChanged()
{
    // Set before any widget changes, so an echo of this id from the selector is ignored.
    configuredId = typeSelector.getSelectedId();
    const int row = shownRow();
    showTypeLook (row);
    for (int j = 0; j < numControls; ++j)
    {
        // Only a table state of 1 turns a toggle on; synchronous notifications give each widget's
        // listeners the new default before this method goes on.
        toggles[(size_t) j].setToggleState (fxTable->buttonStates[row][j] == 1, juce::sendNotificationSync);
        const double d = limitedDefault (fxTable->knobDefaults[row][j]);
        auto& k = knobs[(size_t) j];
        k.setValue (d, juce::sendNotificationSync);
        k.setDoubleClickReturnValue (true, d, juce::ModifierKeys::altModifier);
    }
    const double mix = limitedDefault (fxTable->mixDefaults[row]);
    mixSlider.setValue (mix, juce::sendNotificationSync);
    mixSlider.setDoubleClickReturnValue (true, mix, juce::ModifierKeys::altModifier);

    // Enabled states follow the new type, and the repaints redraw toggles and knobs with their new
    // captions.
    pwrButtonClicked();
    for (auto& b : toggles)
        b.repaint();
    for (auto& k : knobs)
        k.repaint();
    // Texts come last, because rules that read toggle 1 must see the states set above.
    updateTextFromValFunc();
}

void FxUnit::updateTextFromValFunc()
{
    // shownType rather than the raw id, so a cleared selection formats as Bypass and row stays
    // inside the tables.
    const int type = shownType();
    const int row = type - 1;
    for (int j = 0; j < numControls; ++j)
    {
        const auto rule = FxUnitTexts::ruleFor (type, j);
        auto& k = knobs[(size_t) j];
        if (rule == FxUnitTexts::Rule::shared)
        {
            // The table's function is copied into the lambda, which limits the value first, so the
            // function never sees a value outside 0..1.
            auto shared = fxTable->valueToText[row][j];
            k.textFromValueFunction = [shared] (double v) { return shared (FxUnitTexts::limited (v)); };
        }
        else
        {
            // The comb's second knob reads its own toggle; every other rule reads toggle 1.
            const int toggle = rule == FxUnitTexts::Rule::combDelay ? j : 0;
            // Reads the toggle each time a text is made, so the text follows the toggle without a
            // new function; a toggle click only has to refresh it.
            k.textFromValueFunction = [this, rule, toggle] (double v)
            { return FxUnitTexts::text (rule, v, toggles[(size_t) toggle].getToggleState()); };
        }
        // Installing a new function does not change the text already shown, so it is redrawn here.
        refreshKnobText (j);
    }
}

void FxUnit::refreshKnobText (int knob)
{
    if (knob >= 0 && knob < numControls)
        knobs[(size_t) knob].updateText();
}

void FxUnit::pwrButtonClicked()
{
    const int row = shownRow();
    // The selector stays enabled for every type, Bypass included, so a type can always be chosen.
    typeSelector.setEnabled (true);
    const bool hasMix = fxTable->mixDefaults[row] >= 0.0f;
    mixSlider.setEnabled (hasMix);
    mixLabel.setEnabled (hasMix);
    for (int j = 0; j < numControls; ++j)
    {
        // Only a negative table entry disables; a toggle state of 0 leaves the toggle enabled but
        // off.
        toggles[(size_t) j].setEnabled (fxTable->buttonStates[row][j] >= 0);
        knobs[(size_t) j].setEnabled (fxTable->knobDefaults[row][j] >= 0.0f);
    }
}

void FxUnit::resized()
{
    // The frame fills the bounds less one pixel on each side, and every other area is cut from
    // inside it.
    const auto frameArea = getLocalBounds().reduced (1);
    {
        juce::Path p;
        p.addRectangle (frameArea.toFloat());
        frame.setPath (p);
    }

    auto content = frameArea.reduced (contentSide, contentTopBottom);
    // Each cut is capped by jmin at what remains, so a unit smaller than the design sizes gets
    // empty areas, never negative ones.
    auto header = content.removeFromTop (juce::jmin (headerHeight, content.getHeight()));
    const int e = header.getHeight();
    // E.g. an 18 px header gives a badge (int)(1.3 * 18) = 23 px wide, capped at the header width.
    const auto badgeArea = header.removeFromLeft (juce::jmin ((int) (badgeRatio * (float) e), header.getWidth()));
    {
        juce::Path p;
        p.addRoundedRectangle (badgeArea.toFloat(), 1.0f);
        badge.setPath (p);
    }
    {
        juce::GlyphArrangement glyphs;
        const auto font = juce::Font (getMedFont()).withPointHeight (slotNumberPoints);
        // Fitted on one line, shrinking to 0.82 of its width at most; the number and its glow
        // share this path.
        glyphs.addFittedText (font, juce::String (slot + 1), (float) badgeArea.getX(), (float) badgeArea.getY(),
                              (float) badgeArea.getWidth(), (float) badgeArea.getHeight(), juce::Justification::centred, 1,
                              slotNumberMinScale);
        juce::Path p;
        glyphs.createPath (p);
        slotNumber.setPath (p);
        slotNumberGlow.setPath (p);
    }
    typeSelector.setBounds (header.reduced (selectorInset, 0));

    content.removeFromTop (juce::jmin (headerGap, content.getHeight()));
    // Cut from the right: a 1 px spacer, the 12 px label at the bottom, a 1 px gap, then the
    // slider.
    auto mixArea = content.removeFromRight (juce::jmin (mixColumn, content.getWidth()));
    mixArea.removeFromLeft (juce::jmin (1, mixArea.getWidth()));
    mixLabel.setBounds (mixArea.removeFromBottom (juce::jmin (mixLabelHeight, mixArea.getHeight())));
    mixArea.removeFromBottom (juce::jmin (1, mixArea.getHeight()));
    mixSlider.setBounds (mixArea);

    auto toggleRow = content.removeFromBottom (juce::jmin (toggleRowHeight, content.getHeight()));
    content.removeFromBottom (juce::jmin (1, content.getHeight()));
    for (int j = 0; j < numControls; ++j)
    {
        // Knob and toggle share width w, so each toggle sits under its knob; each is at most 46 px
        // wide and loses 1 px on each side.
        const int w = juce::jmin (knobColumn, content.getWidth());
        knobs[(size_t) j].setBounds (content.removeFromLeft (w).reduced (1, 0));
        toggles[(size_t) j].setBounds (toggleRow.removeFromLeft (juce::jmin (w, toggleRow.getWidth())).reduced (1, 0));
    }
}
