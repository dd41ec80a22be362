#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <set>
#include <vector>

/** The plug-in menu and the preset menu of the menu bar, and the list that maps preset-menu
    ids to archives. The editor derives from it and carries out the chosen items. */
class VxMainMenuHandler
{
public:
    enum MenuIds
    {
        idSavePreset = 100000001,
        idSavePresetAs = 100000002,
        idSetPresetFolder = 100000006,
        idOpenPresetFolder = 100000007,
        idVisitVexlar = 100000008,
        idManualPage = 100000009,
        idBugReport = 100000010,
        idAbout = 100000013,
        idResetWindowSize = 100000014,
        idCopyState = 100000015,
        idPasteState = 100000016,
        idResizeFirst = 100000019,
        numResizeItems = 16
    };

    /** Sub-folders deeper than this are not listed: a preset folder is no file system. */
    static constexpr int maxFolderDepth = 8;

    VxMainMenuHandler();
    virtual ~VxMainMenuHandler() = default;

    virtual void menuItemSelected (int /*id*/) {}

    juce::PopupMenu getMyPluginPopupMenu (bool, bool, bool, bool, bool, int);
    void openMyPluginMenu (const juce::Rectangle<int>& area, juce::Button* button, bool, bool, bool, bool, bool, int,
                           juce::Component* parent);

    juce::PopupMenu getMyPresetPopupMenu (juce::String& folder, juce::String& currentPath);
    void addFilesToMenu2 (juce::PopupMenu& menu, juce::String folder, juce::String& currentPath);
    void addFilesToMenu (juce::PopupMenu& menu, juce::String folder, juce::String& currentPath);
    void openMyPresetMenu (const juce::Rectangle<int>& area, juce::Button* button, juce::String& folder,
                           juce::String& currentPath, juce::Component* parent);

    juce::File getFileForLoadingPreset (int id, juce::String& pathOut, juce::String& folder);
    int presetSelectArrow (bool next, juce::String& currentPath, juce::String& folder, juce::String presetName);

    /** The window scale of a "Resize" item (0..15): 50 % to 200 % of the default 0.6. */
    static float resizeScale (int item);

    /** Opens an existing folder with the desktop's file manager, as an argument list (no
        shell sees the path). False when the folder is missing or nothing could start. */
    using Launcher = std::function<bool (const juce::StringArray&)>;
    static bool openFolderInFileManager (const juce::File& folder, const Launcher& launcher = {});

    static juce::String aboutText();

    std::vector<juce::String> presetList;
    juce::HyperlinkButton webButton1, webButton2, webButton3;
    const juce::String presetPattern { "*.zip" }, archiveExtension { ".zip" }, stateExtension { ".tromblet2free" };
    bool currentPresetFound = false;

private:
    void addArchiveItem (juce::PopupMenu& menu, const juce::File& archive, const juce::String& currentPath);
    /** One folder into a menu: sub-folders (sub-menus) first, then archives. */
    void addFolder (juce::PopupMenu& menu, const juce::File& folder, juce::String& currentPath, bool sortArchives,
                    int depth, std::set<juce::String>& visited);
    void showMenu (juce::PopupMenu menu, juce::PopupMenu::Options options);

    std::shared_ptr<bool> alive = std::make_shared<bool> (true);
};
