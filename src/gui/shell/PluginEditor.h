#pragma once

#include "gui/base/Tromblet2_ColorTheme.h"
#include "gui/base/VxWidgetHosts.h"
#include "gui/laf/VxCLAF_Base.h"
#include "gui/laf/VxLafPool.h"
#include "gui/shell/BrowserMainPanel.h"
#include "gui/shell/PluginMainPanel.h"
#include "gui/shell/VxMainMenuHandler.h"
#include "gui/shell/VxPresetFiles.h"
#include "gui/shell/VxBgComp.h"
#include "gui/step/SliceLaneHosts.h"

#include <juce_audio_processors/juce_audio_processors.h>

class Tromblet2AudioProcessor;

/** The plug-in window: one 1280 x 780 design (the sample browser at the left, the main panel
    at the right) scaled to the window by a single transform with the aspect ratio locked. It
    remembers its scale in the settings file, takes dropped files, forwards the processor's
    commands to the panels and is the drag-and-drop container for drags between them. */
class Tromblet2AudioProcessorEditor : public juce::AudioProcessorEditor,
                                      public VxMainMenuHandler,
                                      public juce::DragAndDropContainer,
                                      public juce::FileDragAndDropTarget,
                                      public juce::ChangeListener,
                                      public juce::MultiTimer,
                                      public SliceLaneEditorHost,
                                      public VxEditorHost
{
public:
    static constexpr int baseWidth = 1280, baseHeight = 780;
    static constexpr float aspectRatio = 1.6410257f;
    static constexpr float minScale = 0.25f, maxScale = 4.0f, resetScale = 0.6f;
    static constexpr int browserWidth = 230;
    static constexpr double maxSampleSeconds = 300.0;

    enum TimerIds
    {
        sampleLoadedTimer = 0,
        bindTimer = 1,
        presetLoadedTimer = 2,
        slotSelectTimer = 3,
        commandTimer = 4,
        saveSizeTimer = 5
    };

    enum Commands
    {
        cmdThumbnailsChanged = 1000,
        cmdReloadSlicePoints = 1001,
        cmdGridCopyDone = 2000,
        cmdStepPatternChanged = 3000,
        cmdAttachPanels = 4000,
        cmdNudgeDone = 5000,
        cmdStartTimer = 6000
    };

    explicit Tromblet2AudioProcessorEditor (Tromblet2AudioProcessor&);
    ~Tromblet2AudioProcessorEditor() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void handleCommandMessage (int commandId) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    bool isInterestedInFileDrag (const juce::StringArray&) override { return true; }
    void filesDropped (const juce::StringArray& files, int x, int y) override;
    void timerCallback (int timerID) override;

    void previewSlice (int slot, juce::Range<float> region) override;
    juce::Component& popupParent() override { return *this; }
    void stepModeStepNudge (int unit, int direction) override;
    void clearStepSliceLane (int unit, const std::array<bool, 16>& locks) override;
    void closeMessageWndw();
    void loadSampleFile (const juce::File& file, int slot);
    /** A "samplefile" drop: the sample browser's selected file into the selected slot. True
        when it loaded. */
    bool sampleFileDropped();
    void thumbnailChanged();
    void resetWindowSize();
    void trkSoloButtonClicked (int) {}

    // What the widgets reach through VxEditorHost.
    juce::Component& getEditorComponent() override { return *this; }
    juce::Value getModPolarityValue() override;
    bool isModSrcBipolar (int sourceIndex, int track) override;
    void patternSlotMenuAction (bool stepMode, int action, int slot) override;
    juce::AudioProcessorValueTreeState& getParameterState() override;
    void triggerGridTrack (int track) override;

    // Menus and presets (PluginEditorPresets.cpp).
    void calloutBoxButtonIsClicked (int id);
    void openPluginMenu (juce::Button*);
    void openPresetMenu (juce::Button*);
    void menuItemSelected (int id) override;
    void savePreset (int mode, bool withSamples);
    /** The save dialog's result (tests hand it in directly). */
    void presetSaveAsChosen (const juce::File& chosen, bool withSamples);
    bool loadPresetWithFile (const juce::File& archive);
    void loadMyPreset (int id);
    void presetArrow (int direction);
    void showAboutWindow();

    /** The scale a stored factor opens the window at: within what the window can be resized
        to, and the reset size for a factor that is no number. */
    static float openingScale (float storedScale);
    static juce::Point<int> sizeForScale (float scale);

    /** True for an existing audio file the processor's formats read, shorter than 300 s. */
    bool canLoadSample (const juce::File& file) const;

    VxSharedLaf<VxCLAF_Base> lookAndFeel;
    juce::SharedResourcePointer<Tromblet2_ColorTheme> colorTheme;
    VxBgComp background;
    std::unique_ptr<PluginMainPanel> mainPanel;
    BrowserMainPanel browser;
    juce::String chosenSavePath;
    std::unique_ptr<juce::Component> messageWindow;
    juce::ValueTree stateTree;
    Tromblet2AudioProcessor& processor;
    VxPresetFiles presetFiles { processor };
    std::unique_ptr<juce::FileChooser> saveChooser;
    /** Whether the save that asked about overwriting wanted the samples. */
    bool chosenSaveWithSamples = false;

private:
    void openOverwriteWindow (const juce::File& existingArchive);
    void saveWindowSize();
    bool loadDroppedSample (const juce::File& file);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Tromblet2AudioProcessorEditor)
};
