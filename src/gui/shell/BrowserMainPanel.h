#pragma once

#include "gui/base/VxGuiBase.h"
#include "gui/laf/VxCLAF_BrowserLafs.h"
#include "gui/laf/VxLafPool.h"

#include <juce_audio_formats/juce_audio_formats.h>

/** The sample browser at the left of the editor: the audio files and folders of one folder,
    bookmarks, the root folder, previews, four lines about the clicked file and "Load into
    slot". Its list is the source of "samplefile" drags onto the slicer view. */
class BrowserMainPanel : public VxGuiBase, public juce::FileBrowserListener, public juce::MultiTimer
{
public:
    enum Timers { settingsTimer = 0, recallTimer = 1, openTimer = 2, pathTimer = 3 };
    enum MenuIds { idNone = 1, idAddBookmark = 2, idChangeRoot = 3, idLoadFirst = 4, idLoadLast = 11,
                   idJumpFirst = 1000, idDeleteFirst = 10000 };
    static constexpr double maxSampleSeconds = 300.0;

    /** A caption of the info lines and how far it may be squeezed to fit its line. */
    struct InfoCaption
    {
        const char* text;
        float minHorizontalScale;
    };
    static const std::array<InfoCaption, 4> infoCaptions;
    /** The face of the info lines' captions and values. */
    static juce::Font infoFont();

    BrowserMainPanel (juce::ValueTree bookmarks, juce::Value& browsePath, const juce::String& rootPath);
    ~BrowserMainPanel() override;

    void setValueTree (const juce::ValueTree& tree) { stateTree = tree; }
    bool canLoad (const juce::File& file);
    bool isCurSelectedItemFile() const;
    juce::File getCurSelectedItem() const;
    void previewSelectedFile();
    void updateFileInfo();
    void updateSlicerSlotStates();
    void updateBookmarkPathList();
    juce::PopupMenu getBrowserMenu();
    void openBrowserMenu();
    void handleBrowserMenu (int id);
    void recallBrowserSettings();
    void browserSettingsChanged();
    /** Shows that a file could not be loaded (a slot load that failed). */
    void showLoadFailure();

    void resized() override;
    void selectionChanged() override {}
    void fileClicked (const juce::File& file, const juce::MouseEvent& e) override;
    void fileDoubleClicked (const juce::File& file) override;
    void browserRootChanged (const juce::File&) override {}
    void timerCallback (int timerID) override;

    /** The length caption: whole minutes and seconds to a tenth, never "60.0 sec". */
    static juce::String lengthText (double seconds);
    /** The shown folder: the list's, or the parent of a file; home when nothing exists. */
    void showFolder (const juce::File& folder);
    juce::File shownFolder() const { return folderList.getDirectory(); }
    juce::StringArray infoValues() const { return values; }

private:
    VxSharedLaf<VxCLAF_FileBrowserComp> listLaf;
    VxSharedLaf<VxCLAF_BrowserButton> buttonLaf;
    VxSharedLaf<VxCLAF_VolKnob> knobLaf;
    VxSharedLaf<VxCLAF_RootButton> rootLaf;

public:
    juce::TextButton autoButton { "auto" }, playButton { "play" }, stopButton { "stop" }, readButton { "read" };
    juce::TextButton menuButton { "menu" }, upButton { "up" }, folderButton { "folder" }, refreshButton { "refresh" };
    juce::Slider volumeKnob;
    juce::Label infoLabel;
    juce::TextButton rootButton;
    juce::TimeSliceThread scanThread { "audio file preview" };
    std::unique_ptr<juce::WildcardFileFilter> filter;
    juce::DirectoryContentsList folderList;
    juce::FileTreeComponent listView;
    juce::DrawablePath framePath, captionPath, valuePath;
    std::array<juce::Rectangle<float>, 4> captionRects, valueRects;
    std::unique_ptr<juce::FileChooser> rootChooser;
    juce::File currentFile;
    bool loadFlag = false;
    juce::AudioFormatManager formats;
    juce::ValueTree stateTree;
    std::array<bool, 8> slotFlags {};
    juce::ValueTree bookmarkTree;
    juce::StringArray bookmarkPaths;
    juce::Value browsePath;

private:
    void showMenuAtMouse (juce::PopupMenu menu, juce::Component* target);
    void setValues (const juce::StringArray& texts, std::initializer_list<float> minScales);
    juce::StringArray values;
};
