#pragma once

#include "gui/base/VxGuiBase.h"
#include "gui/laf/VxCLAF_TopBarButtons.h"
#include "gui/laf/VxLafPool.h"

/** The strip along the top of the main panel: product name, version, plug-in menu, the
    current preset's name (opens the preset menu), previous and next preset, Save, Save as and
    the maker's name. Every action goes to the editor window. */
class MenuPanel : public VxGuiBase, public juce::ValueTree::Listener
{
public:
    MenuPanel();
    ~MenuPanel() override;

    void resized() override;
    void calloutBoxButtonIsClicked (int) override {}

    void resize_guiBounds();
    void setPresetNameValue (juce::Value presetName);
    void openOverWritePresetWndw();
    void openSaveAsPresetWndw();
    void getSaveAsButtonPos (juce::Rectangle<int>& area) const { area = saveAsButton.getBoundsInParent(); }
    void valueChanged (juce::Value&);
    void updateCompColor() { repaint(); }
    void OpenPresetFolderNotFoundWndw() {}

    /** Item ids of the Save and Save-as pop-ups; the editor hears them minus 1000. */
    enum PopupIds { idOverwrite = 1000, idSaveAsNew = 1001, idSaveAs = 1002, idSaveAsWithSamples = 1003 };

private:
    VxSharedLaf<VxCLAF_PresetButton> laf;

public:
    /** The strip's cells in order; a cell that came out empty keeps its place. */
    juce::Array<juce::Rectangle<int>> layoutList;
    juce::Rectangle<int> productArea, makerArea;
    /** A pressed button's caption vanishes until release. */
    const juce::Colour pressedTextColour;
    juce::Label presetNameFollower;

    juce::TextButton versionLabel, menuButton, presetButton, previousButton, nextButton, saveButton, saveAsButton,
        productLabel, makerLabel, undoButton, redoButton, browserButton;

private:
    void openSavePopup (juce::TextButton& button, int firstId, const char* first, const char* second);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MenuPanel)
};
