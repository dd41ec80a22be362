/*
 * Declares the settings holder: public fields that callers read and write directly, virtual
 * setters for the preset name and paths, and the load and save pair that maps those fields to the
 * properties file.
 */
#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <juce_gui_basics/juce_gui_basics.h>

/** The user's own settings, kept from one session to the next in
    ~/.config/Vexlar/Tromblet2 free/Tromblet2free.ini, plus the current preset's name and path. */
class PluginSettingState
{
public:
    static constexpr int defaultWidth = 1280, defaultHeight = 980;
    // Every scale read from or written to the file is clamped to minScale..maxScale.
    static constexpr float defaultScale = 0.6f, minScale = 0.25f, maxScale = 8.0f;
    // A window outside these bounds can't be shown or grabbed; the file may say anything.
    static constexpr int minWindowSize = 100, maxWindowSize = 16384;

    PluginSettingState();
    virtual ~PluginSettingState() = default;

    virtual void setPresetFolderPath (const juce::String& path);
    // Unlike setPresetFolderPath, these two setters only store their value and do not save.
    virtual void setCurPresetPath (const juce::String& path) { curPresetPath = path; }
    virtual void setPresetName (const juce::String& name) { presetName = name; }
    virtual juce::String getPresetName() { return presetName.toString(); }

    void getSettingFile();
    void updateAndSaveSettingFile();

    void setLastWidthHeight (juce::Point<int> size);
    juce::Point<int> getLastWidthHeight() const;
    void setScaleFactor (float newScale);
    void selectPresetFolderLocation();
    void setLoadedPresetModifiedFlag (bool modified) { loadedPresetModified = modified; }
    void presetIsTweaked();

    // Holds the .ini file and is the default preset folder.
    juce::File getSettingsFolder() const { return configFolder.getChildFile ("Tromblet2 free"); }

    juce::ApplicationProperties appProperties;
    juce::File configFolder;
    juce::String curPresetPath, lastSaveFolder, brwsRoot;
    // A juce::Value, so listeners can follow renames such as the "*" that presetIsTweaked adds.
    juce::Value presetName;
    bool loadedPresetModified = false;
    // Starts at the defaults; a width of zero or less means "unset" to getLastWidthHeight and
    // updateAndSaveSettingFile.
    juce::Point<int> lastWidthHeight { defaultWidth, defaultHeight };
    const juce::Point<int> defaultWidthHeight { defaultWidth, defaultHeight };
    float scaleFactor = defaultScale;
    bool resizeRightCorner = true;
    // Saved as a string; getSettingFile replaces it only with a non-empty stored path.
    juce::Value presetFolderPath;
    // Kept alive for the asynchronous dialog started by selectPresetFolderLocation.
    std::unique_ptr<juce::FileChooser> folderChooser;
    // Replaced whole by the parsed "bookmark" entry on load and written back as XML on save.
    juce::ValueTree bookmarkTree { "Bookmark" };
    // Kept in 0..1 after a load; the file preview uses it as its level.
    float brwsVol = 0.8f;
    bool brwsAutoPly = true;
};
