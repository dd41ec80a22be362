/*
 * Builds call-out windows for preset info and MIDI learn. Each one styles its controls with the
 * shared helpers and its own laf, and closes through vxDismissEnclosingCallOut. The save-as form
 * fills its fields from the preset-info tree and writes them back only when Save is clicked. The
 * MIDI learn windows stack their controls in rows. The second one adds a mode button that writes
 * into a bool owned by the caller, so that bool must outlive the window. Destructors reset the
 * LookAndFeel of the controls they styled.
 */
#include "gui/shell/VxPresetInfoWindows.h"

namespace
{
// A stored name equal to any of these leaves the name field empty, so Save starts disabled.
const juce::String emptyNames[] = { "", "--------", "Preset" };

void styleButton (juce::TextButton& b, juce::LookAndFeel& laf, juce::Colour face, juce::Colour faceOn, juce::Colour text,
                  juce::Colour textOn)
{
    b.setLookAndFeel (&laf);
    b.setColour (juce::TextButton::buttonColourId, face);
    b.setColour (juce::TextButton::buttonOnColourId, faceOn);
    b.setColour (juce::TextButton::textColourOffId, text);
    b.setColour (juce::TextButton::textColourOnId, textOn);
}

void styleLabel (juce::Label& l, juce::LookAndFeel& laf, juce::Colour text)
{
    l.setLookAndFeel (&laf);
    l.setColour (juce::Label::textColourId, text);
    // Labels only show text. A click never opens an editor on them.
    l.setEditable (false, false, false);
}
} // namespace

// The window may be the box's direct content or sit deeper inside it: the direct parent is checked
// first, then its ancestors. A window with no parent does nothing.
void vxDismissEnclosingCallOut (juce::Component& window)
{
    if (auto* parent = window.getParentComponent())
    {
        if (auto* box = dynamic_cast<juce::CallOutBox*> (parent))
            box->dismiss();
        else if (auto* outer = parent->findParentComponentOfClass<juce::CallOutBox>())
            outer->dismiss();
    }
}

//==============================================================================
const juce::StringArray VxSaveAsWndw::categories { "None", "Arp", "Bass", "Brass", "Drums", "Guitars", "Leads", "Mallets", "Keys/Organs",
                                                   "Pads", "Rhythmic", "SFX", "Soundscapes", "Strings", "Synths", "Vocals", "Wind" };
// Listed from high to low, so index 0 is "5" and index 5 is "0".
const juce::StringArray VxSaveAsWndw::ratings { "5", "4", "3", "2", "1", "0" };

VxSaveAsWndw::VxSaveAsWndw (juce::Component& editorWindow, juce::ValueTree presetInfo, const juce::String&, const juce::String& defaultAuthor,
                            juce::Colour background, juce::Colour text, juce::Colour face, juce::Colour faceOn, juce::Colour buttonText,
                            juce::Colour buttonTextOn)
    : editor (editorWindow), info (presetInfo), backgroundColour (background)
{
    for (auto* l : { &nameLabel, &authorLabel, &categoryLabel, &ratingLabel })
    {
        addAndMakeVisible (l);
        styleLabel (*l, *laf, text);
    }
    for (auto* e : { &nameEditor, &authorEditor })
    {
        addAndMakeVisible (e);
        e->setMultiLine (false);
        // Limits each field to maxTextLength characters.
        e->setInputRestrictions (maxTextLength);
    }
    // Item IDs start at 1, but selection here and in saveClicked uses 0-based indexes.
    categoryBox.addItemList (categories, 1);
    ratingBox.addItemList (ratings, 1);
    addAndMakeVisible (categoryBox);
    addAndMakeVisible (ratingBox);
    for (auto* b : { &cancelButton, &saveButton })
    {
        addAndMakeVisible (b);
        styleButton (*b, *laf, face, faceOn, buttonText, buttonTextOn);
    }

    const auto storedName = info["preset_name"].toString();
    if (std::find (std::begin (emptyNames), std::end (emptyNames), storedName) == std::end (emptyNames))
        nameEditor.setText (storedName, false);
    const auto storedAuthor = info["preset_author"].toString();
    authorEditor.setText (storedAuthor.isNotEmpty() ? storedAuthor : defaultAuthor, false);
    // Stored values are offset by categoryBase. A missing value gives index 0 ("None"), and
    // anything out of range is clamped to 0–16.
    const int category = info.hasProperty ("preset_cate") ? (int) info["preset_cate"] - categoryBase : 0;
    categoryBox.setSelectedItemIndex (juce::jlimit (0, categories.size() - 1, category), juce::dontSendNotification);
    const int rating = info.hasProperty ("preset_rating") ? (int) info["preset_rating"] - ratingBase : 2;
    // A missing or negative index selects 2 ("3"), and anything above 5 selects "0". For example,
    // stored ratingBase + 1 gives index 1, which is "4".
    ratingBox.setSelectedItemIndex (rating < 0 ? 2 : juce::jmin (rating, 5), juce::dontSendNotification);

    // "Save as" waits for a name.
    saveButton.setEnabled (nameEditor.getText().isNotEmpty());
    // Keeps Save disabled whenever the name is emptied after construction.
    nameEditor.onTextChange = [this] { saveButton.setEnabled (nameEditor.getText().isNotEmpty()); };
    saveButton.onClick = [this] { saveClicked(); };
    cancelButton.onClick = [this] { vxDismissEnclosingCallOut (*this); };
    setOpaque (true);
}

VxSaveAsWndw::~VxSaveAsWndw()
{
    for (auto* c : std::initializer_list<juce::Component*> { &nameLabel, &authorLabel, &categoryLabel, &ratingLabel, &cancelButton, &saveButton })
        c->setLookAndFeel (nullptr);
}

juce::String VxSaveAsWndw::cleanName (const juce::String& name)
{
    // Removes characters that are illegal in file names, so "a/b?" becomes "ab".
    return name.removeCharacters ("\\/:*?|<>\"");
}

void VxSaveAsWndw::saveClicked()
{
    // Guards against a click that arrives while the field is empty.
    if (nameEditor.getText().isEmpty())
        return;
    info.setProperty ("preset_name", cleanName (nameEditor.getText()), nullptr);
    info.setProperty ("preset_author", authorEditor.getText(), nullptr);
    // The inverse of the constructor's reading: the index plus its base, so reopening the form
    // shows the same choice.
    info.setProperty ("preset_cate", categoryBox.getSelectedItemIndex() + categoryBase, nullptr);
    info.setProperty ("preset_rating", ratingBox.getSelectedItemIndex() + ratingBase, nullptr);
    vxDismissEnclosingCallOut (*this);
}

void VxSaveAsWndw::resized()
{
    // The margin is a twentieth of the width, at least 1. The area is split into nine rows: four
    // label/field pairs and a button row. For a 300 × 450 window, the margin is 15 and each row 46
    // high.
    auto area = getLocalBounds().reduced (juce::jmax (1, getWidth() / 20));
    const int rowH = area.getHeight() / 9;
    const std::pair<juce::Label*, juce::Component*> rows[] = { { &nameLabel, &nameEditor },
                                                               { &authorLabel, &authorEditor },
                                                               { &categoryLabel, &categoryBox },
                                                               { &ratingLabel, &ratingBox } };
    for (auto [label, field] : rows)
    {
        label->setBounds (area.removeFromTop (rowH));
        field->setBounds (area.removeFromTop (rowH).reduced (0, 1));
    }
    auto buttons = area.removeFromTop (rowH).reduced (0, 2);
    // Cancel takes the left half and Save the right, each inset 4 from the sides.
    cancelButton.setBounds (buttons.removeFromLeft (buttons.getWidth() / 2).reduced (4, 0));
    saveButton.setBounds (buttons.reduced (4, 0));
}

//==============================================================================
VxMidiLearnWndw::VxMidiLearnWndw (juce::Component* targetComponent, const juce::String&, juce::Colour background, juce::Colour text,
                                  juce::Colour face, juce::Colour faceOn, juce::Colour buttonText, juce::Colour buttonTextOn)
    : target (targetComponent), backgroundColour (background)
{
    for (auto* b : { &startButton, &deleteButton })
    {
        addAndMakeVisible (b);
        styleButton (*b, *laf, face, faceOn, buttonText, buttonTextOn);
        // Both buttons only close the window.
        b->onClick = [this] { vxDismissEnclosingCallOut (*this); };
    }
    for (auto* l : { &assignedLabel, &valueLabel })
    {
        addAndMakeVisible (l);
        styleLabel (*l, *laf, text);
    }
}

VxMidiLearnWndw::~VxMidiLearnWndw()
{
    for (auto* c : std::initializer_list<juce::Component*> { &startButton, &deleteButton, &assignedLabel, &valueLabel })
        c->setLookAndFeel (nullptr);
    // The target, if there is one, is repainted once the window goes away.
    if (target != nullptr)
        target->repaint();
}

void VxMidiLearnWndw::layOutLearnRows (juce::Rectangle<int> area, int rowHeight)
{
    // Four rows from the top: start, delete, the assigned label and the value label, each inset 2.
    for (auto* c : std::initializer_list<juce::Component*> { &startButton, &deleteButton, &assignedLabel, &valueLabel })
        c->setBounds (area.removeFromTop (rowHeight).reduced (2));
}

void VxMidiLearnWndw::resized()
{
    const auto area = getLocalBounds().reduced (4);
    layOutLearnRows (area, area.getHeight() / 4);
}

//==============================================================================
VxMidiLearnWndw2::VxMidiLearnWndw2 (juce::Component* targetComponent, bool& flag, const juce::String& name, juce::Colour background,
                                    juce::Colour text, juce::Colour face, juce::Colour faceOn, juce::Colour buttonText,
                                    juce::Colour buttonTextOn)
    : VxMidiLearnWndw (targetComponent, name, background, text, face, faceOn, buttonText, buttonTextOn), modeFlag (flag)
{
    addAndMakeVisible (modeLabel);
    styleLabel (modeLabel, *laf, text);
    addAndMakeVisible (modeButton);
    styleButton (modeButton, *laf, face, faceOn, buttonText, buttonTextOn);
    modeButton.setClickingTogglesState (true);
    modeButton.setTooltip ("Selects the button mode");
    modeButton.getProperties().set ("choice1", "Momentary");
    modeButton.getProperties().set ("choice2", "Toggle");
    modeButton.getProperties().set ("fontsize", 0.57);
    // The button shows the inverse of the flag: true leaves it off.
    modeButton.setToggleState (! modeFlag, juce::dontSendNotification);
    // Writes the inverse of the button state back through the reference as soon as it is clicked.
    modeButton.onClick = [this] { modeFlag = ! modeButton.getToggleState(); };
}

VxMidiLearnWndw2::~VxMidiLearnWndw2()
{
    modeLabel.setLookAndFeel (nullptr);
    modeButton.setLookAndFeel (nullptr);
}

void VxMidiLearnWndw2::resized()
{
    auto area = getLocalBounds().reduced (4);
    // Six equal rows. The mode label and mode button take the top two, and the learn rows share
    // the rest: at 128 high, the rows are 20 each and 80 is left for the four learn rows.
    const int rowH = area.getHeight() / 6;
    modeLabel.setBounds (area.removeFromTop (rowH).reduced (2));
    modeButton.setBounds (area.removeFromTop (rowH).reduced (2));
    layOutLearnRows (area, rowH);
}
