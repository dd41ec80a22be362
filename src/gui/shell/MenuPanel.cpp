/*
 * Builds the twelve text buttons of the top strip from one table that sets look, colours, caption,
 * ID, tooltip, click handling and joined edges. It then wires the clickable ones to the enclosing
 * editor, found at click time. resize_guiBounds splits the bounds into productArea, makerArea and
 * seven strip cells in layoutList, and resized places the strip buttons from those cells in the
 * same order. The preset button's caption follows a label whose text refers to the Value handed to
 * setPresetNameValue. The Save and Save-as buttons open a two-item async pop-up whose choice
 * reaches the editor's calloutBoxButtonIsClicked.
 */
#include "gui/shell/MenuPanel.h"

#include "gui/shell/PluginEditor.h"

namespace
{
constexpr float buttonFontSize = 0.62f, makerFontSize = 0.6f;
// Top margin is a share of height, and the side and vertical insets are shares of width and of the
// remaining height.
constexpr float topMarginFactor = 0.08f, sideFactor = 0.018f, insetFactor = 0.15f;
constexpr int maxTopMargin = 10, minSideInset = 2;
constexpr float productFactor = 0.095f, makerFactor = 0.099f;
// The version cell is a share of the width left between the two name areas; the menu, preset,
// arrow and save cells are multiples of the version cell's width.
constexpr float versionFactor = 0.12f, menuFactor = 0.7f, presetFactor = 3.1f, arrowFactor = 0.38f, saveFactor = 0.7f;
constexpr float popupItemHeightFactor = 1.5f;
constexpr juce::uint32 buttonOnColour = 0xffcccccc, textOffColour = 0xffa0a0a0;

// Every size goes through here and truncates toward zero, so 5.55 becomes 5.
int truncated (float v)
{
    return (int) v;
}
} // namespace

MenuPanel::MenuPanel()
{
    const auto face = colorTheme->selOffBgColor.brighter (0.1f);
    constexpr int both = juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight;

    struct Setup
    {
        juce::TextButton& button;
        juce::String text;
        const char* id;
        const char* tooltip;
        bool takesClicks;
        int edges;
    };
    // Entries that take no clicks act as plain labels. The preset caption stays empty until
    // setPresetNameValue fills it.
    const Setup setups[] = {
        { versionLabel, "ver 1.0.5", "", "", false, both },
        { menuButton, "Menu", "menu", "Menu", true, both },
        { presetButton, "", "preset", "Preset", true, both },
        { previousButton, "<", "preset_left", "Previous preset", true, both },
        { nextButton, ">", "preset_right", "Next preset", true, both },
        { saveButton, "Save", "save", "Overwrites the existing preset", true, both },
        { saveAsButton, "Save As", "saveas", "Saves as a new preset", true, both },
        { productLabel, "Tromblet2 free", "", "", false, juce::Button::ConnectedOnRight },
        { makerLabel, "Vexlar", "", "", false, juce::Button::ConnectedOnLeft },
        { undoButton, "Undo", "undo", "Undo", true, both },
        { redoButton, "Redo", "redo", "Redo", true, both },
        { browserButton, "Browser", "", "Opens the preset browser", true, both },
    };
    for (const auto& s : setups)
    {
        addAndMakeVisible (s.button);
        s.button.setLookAndFeel (laf.get());
        s.button.getProperties().set ("fontsize", buttonFontSize);
        s.button.setColour (juce::TextButton::buttonColourId, face);
        s.button.setColour (juce::TextButton::buttonOnColourId, juce::Colour (buttonOnColour));
        s.button.setColour (juce::TextButton::textColourOffId, juce::Colour (textOffColour));
        s.button.setColour (juce::TextButton::textColourOnId, pressedTextColour);
        s.button.setButtonText (s.text);
        s.button.setComponentID (s.id);
        s.button.setTooltip (s.tooltip);
        // Label-like entries pass clicks through to what lies beneath them.
        s.button.setInterceptsMouseClicks (s.takesClicks, s.takesClicks);
        s.button.setConnectedEdges (s.edges);
    }
    // This runs after the loop so that it overrides the shared font size for the maker label only.
    makerLabel.getProperties().set ("fontsize", makerFontSize);
    browserButton.setClickingTogglesState (true);

    // Each action runs only while the panel sits inside the editor; otherwise a click does
    // nothing.
    const auto withEditor = [this] (auto action)
    {
        if (auto* editor = findParentComponentOfClass<Tromblet2AudioProcessorEditor>())
            action (*editor);
    };
    menuButton.onClick = [this, withEditor] { withEditor ([this] (auto& e) { e.openPluginMenu (&menuButton); }); };
    presetButton.onClick = [this, withEditor]
    {
        withEditor ([this] (auto& e) { e.openPresetMenu (&presetButton); });
        // Returns the button to its normal look once the menu call has returned.
        presetButton.setState (juce::Button::buttonNormal);
    };
    // presetArrow takes 0 for previous and 1 for next.
    previousButton.onClick = [withEditor] { withEditor ([] (auto& e) { e.presetArrow (0); }); };
    nextButton.onClick = [withEditor] { withEditor ([] (auto& e) { e.presetArrow (1); }); };
    saveButton.onClick = [this] { openOverWritePresetWndw(); };
    saveAsButton.onClick = [this] { openSaveAsPresetWndw(); };
}

MenuPanel::~MenuPanel()
{
    // Every child drops the shared look before the laf member is destroyed.
    for (auto* b : getChildren())
        b->setLookAndFeel (nullptr);
}

void MenuPanel::resize_guiBounds()
{
    layoutList.clear();
    auto r = getLocalBounds();
    const int w = r.getWidth(), h = r.getHeight();
    // Takes 8% of the height, capped at 10 and kept between 1 and the height. For example, h 40
    // gives 3, h 200 gives 10, and h 5 gives 0, which is raised to 1.
    const int top = juce::jmin (juce::jmax (juce::jmin (truncated (topMarginFactor * (float) h), maxTopMargin), 1), h);
    r.removeFromTop (top);
    // For a 1000 x 40 panel the side inset is 18 and the vertical inset is int(0.15 × 37) = 5,
    // which leaves 964 x 27.
    r = r.reduced (juce::jmax (minSideInset, truncated (sideFactor * (float) w)), truncated (insetFactor * (float) r.getHeight()));
    productArea = r.removeFromLeft (truncated (productFactor * (float) w));
    makerArea = r.removeFromRight (truncated (makerFactor * (float) w));

    // Continuing the example: product takes 95 and maker takes 99, leaving m = 770. Version is 92,
    // then menu 64, preset 285, each arrow 34 and save 64. Save As gets the last 197.
    const auto m = (float) r.getWidth();
    const auto version = r.removeFromLeft (truncated (versionFactor * m));
    const auto v = (float) version.getWidth();
    layoutList.add (version);
    // removeFromLeft never takes more than remains, so on a narrow panel the later cells come out
    // empty rather than overlapping.
    layoutList.add (r.removeFromLeft (truncated (menuFactor * v)));
    layoutList.add (r.removeFromLeft (truncated (presetFactor * v)));
    const auto previous = r.removeFromLeft (truncated (arrowFactor * v));
    layoutList.add (previous);
    // The next-arrow cell copies the previous-arrow cell's width.
    layoutList.add (r.removeFromLeft (previous.getWidth()));
    layoutList.add (r.removeFromLeft (truncated (saveFactor * v)));
    layoutList.add (r);
}

void MenuPanel::resized()
{
    resize_guiBounds();
    productLabel.setBounds (productArea);
    makerLabel.setBounds (makerArea);
    // Must stay in the same order that resize_guiBounds adds cells to layoutList.
    juce::TextButton* strip[] = { &versionLabel, &menuButton, &presetButton, &previousButton, &nextButton, &saveButton, &saveAsButton };
    for (int i = 0; i < (int) std::size (strip); ++i)
        strip[i]->setBounds (i < layoutList.size() ? layoutList[i] : juce::Rectangle<int>());
    // Undo and Redo stay children but take no space in the strip.
    undoButton.setBounds ({});
    redoButton.setBounds ({});
}

void MenuPanel::setPresetNameValue (juce::Value presetName)
{
    // The label now shares the preset name Value, and each change of it renews the caption.
    presetNameFollower.getTextValue().referTo (presetName);
    presetNameFollower.onTextChange = [this] { presetButton.setButtonText (presetNameFollower.getText()); };
    // Shows the name the Value already holds.
    presetButton.setButtonText (presetNameFollower.getText());
}

void MenuPanel::valueChanged (juce::Value&)
{
    const auto text = presetNameFollower.getText();
    // An empty name leaves the last caption in place.
    if (text.isNotEmpty())
        presetButton.setButtonText (text);
}

void MenuPanel::openSavePopup (juce::TextButton& button, int firstId, const char* first, const char* second)
{
    if (auto* editor = findParentComponentOfClass<Tromblet2AudioProcessorEditor>())
    {
        juce::PopupMenu menu;
        menu.addItem (firstId, first);
        menu.addItem (firstId + 1, second);
        // The menu returns later, so the callback checks that the editor still exists.
        juce::Component::SafePointer<Tromblet2AudioProcessorEditor> safe (editor);
        menu.showMenuAsync (juce::PopupMenu::Options()
                                .withMinimumWidth (button.getWidth())
                                .withStandardItemHeight (truncated (popupItemHeightFactor * (float) button.getHeight()))
                                .withParentComponent (editor)
                                .withTargetComponent (&button),
                            [safe] (int result)
                            {
                                // A dismissed menu returns 0 and is ignored. Otherwise the item's
                                // offset goes to the editor: Overwrite 1000 becomes 0, Save as new
                                // 1001 becomes 1, Save as... 1002 becomes 2, and with samples 1003
                                // becomes 3.
                                if (safe != nullptr && result >= idOverwrite)
                                    safe->calloutBoxButtonIsClicked (result - idOverwrite);
                            });
    }
    // The menu is asynchronous, so this runs right after it opens.
    button.setState (juce::Button::buttonNormal);
}

void MenuPanel::openOverWritePresetWndw()
{
    openSavePopup (saveButton, idOverwrite, "Overwrite", "Save as new");
}

void MenuPanel::openSaveAsPresetWndw()
{
    openSavePopup (saveAsButton, idSaveAs, "Save as...", "Save as... + samples");
}
