#pragma once

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_data_structures/juce_data_structures.h>

#include <optional>

class Tromblet2AudioProcessor;

/** Preset archives: a ZIP named after the preset holding the state document
    ("<name>.tromblet2free") and, when asked for, the audio of slots 1 to 3 ("unit1" to "unit3").

    Archives come from other people, so reading treats them as hostile: entry names are checked
    but never used as paths, entry counts and sizes are capped, and the state document is
    capped in size and nesting before it is parsed. A refused archive changes nothing. Writing
    goes to a temporary file beside the target that replaces it only once complete. */
class VxPresetFiles
{
public:
    static constexpr const char* archiveExtension = ".zip";
    static constexpr const char* stateExtension = ".tromblet2free";
    static constexpr int compressionLevel = 6;
    static constexpr int numPackedSlots = 3;
    /** A preset holds its state and at most eight slot entries. */
    static constexpr int maxEntries = 9;
    static constexpr juce::int64 maxStateBytes = 16 * 1024 * 1024;
    /** The state tree nests a handful of levels; deeper is an attack on the recursive parser. */
    static constexpr int maxXmlDepth = 32;

    enum class SaveResult
    {
        nothing,          // cancelled, unwritable or failed: no file changed
        saved,
        askOverwrite      // the archive exists: the caller asks before overwriting it
    };

    explicit VxPresetFiles (Tromblet2AudioProcessor&);

    /** Where slots rendered for an archive wait until it is written; they are deleted after. */
    juce::File renderFolder = juce::File::getSpecialLocation (juce::File::tempDirectory);

    /** Overwrites the preset at `presetPath` (its ".zip" sibling), embedding the samples when
        the current state says they are embedded, or as `embedSamples` says when given. False
        when nothing was written. */
    bool saveOver (const juce::File& presetPath, std::optional<bool> embedSamples = {});

    /** The save dialog's result. An existing archive is not touched: its path is returned in
        `existingArchive` and the caller asks first. */
    SaveResult saveAsChosen (const juce::File& chosen, bool withSamples, juce::File& existingArchive);

    /** Loads a preset archive: true when a state was restored. A refused archive (hostile or
        not a preset) leaves the state and the sample container as they were. */
    bool loadPresetWithFile (const juce::File& archive);

    /** The archive a chosen name stands for: a trailing ".zip" or state extension dropped,
        ".zip" added. Empty for an empty or relative name. */
    static juce::File archiveForChosenName (const juce::File& chosen);

    /** Whether an archive may be read at all (see the class comment). */
    static bool isAcceptableArchive (juce::ZipFile&);
    static bool isSafeEntryName (const juce::String& name);
    /** True when no element of the document nests deeper than `limit`. */
    static bool xmlDepthWithin (const juce::String& text, int limit);
    /** The state document of an archive's first entry, or null. */
    static std::unique_ptr<juce::XmlElement> readStateEntry (juce::ZipFile&);

    /** The sample file of slot k (0-based) that may be packed: only an absolute path to a
        regular file that the processor's formats read as audio, in a slot holding a sample.
        A stored path naming anything else (a key file, a FIFO) is never read. */
    juce::File packableSlotFile (int slot) const;

private:
    bool writeArchive (const juce::File& archive, const juce::String& name, bool embed, const juce::File& container);
    void addSampsToZip (juce::ZipFile::Builder&, juce::ZipFile& previous, juce::OwnedArray<juce::TemporaryFile>& renders);
    bool renderSlot (int slot, juce::TemporaryFile& target);

    Tromblet2AudioProcessor& processor;
};
