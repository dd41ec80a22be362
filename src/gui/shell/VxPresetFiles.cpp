/*
 * Reads and writes preset archives on behalf of the processor. Loading checks the file and every
 * entry's name and size, reads the first entry under a byte cap, checks its XML nesting, parses
 * it, and only then touches the processor. Saving asks the processor for the state XML and adds it
 * to a ZipFile::Builder. When embedding, it also adds one entry per packed slot, taken from the
 * slot's sample file, from the same entry of the current sample container, or from a WAV rendering
 * of the slot's buffer. The builder writes to a temporary file, which then replaces the target.
 */
#include "gui/shell/VxPresetFiles.h"

#include "plugin/PluginProcessor.h"
#include "plugin/SampleDecoding.h"

namespace
{
constexpr int wavBits = 24;
constexpr int writeBufferBytes = 16384;
/** Every entry together: the state plus eight of the largest samples a slot takes. */
constexpr juce::int64 maxTotalBytes = VxPresetFiles::maxStateBytes + 8 * SampleDecoding::maxEntryBytes;

// Relative or empty paths yield the default File, which callers compare against to mean "none".
juce::File absoluteFile (const juce::String& path)
{
    return juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File();
}

// Slot 0 maps to "unit1tree". A missing child gives an invalid tree, whose getProperty returns the
// supplied default.
juce::ValueTree slotTree (const juce::ValueTree& root, int slot)
{
    return root.getChildWithName ("slicertree").getChildWithName ("unit" + juce::String (slot + 1) + "tree");
}

// Slot 2 becomes "unit3", numbered the same way as slotTree.
juce::String unitEntryName (int slot)
{
    return "unit" + juce::String (slot + 1);
}
} // namespace

VxPresetFiles::VxPresetFiles (Tromblet2AudioProcessor& p) : processor (p) {}

//==============================================================================
// Reading

bool VxPresetFiles::isSafeEntryName (const juce::String& name)
{
    // "unit1" passes. "../x", "a/b", "C:x" and any name over 255 characters fail.
    return name.isNotEmpty() && ! name.containsAnyOf ("/\\:") && ! name.contains ("..")
           && name.length() <= 255;
}

bool VxPresetFiles::isAcceptableArchive (juce::ZipFile& zip)
{
    const int n = zip.getNumEntries();
    // An empty archive, or one with more than maxEntries (9) entries, is refused before any entry
    // is looked at.
    if (n < 1 || n > maxEntries)
        return false;
    juce::int64 total = 0;
    for (int i = 0; i < n; ++i)
    {
        const auto* entry = zip.getEntry (i);
        if (entry == nullptr || ! isSafeEntryName (entry->filename) || entry->uncompressedSize < 0)
            return false;
        // Entry 0 is the state, the same entry readStateEntry reads, so it gets the state cap.
        // Every later entry gets the per-sample cap.
        const auto cap = i == 0 ? maxStateBytes : SampleDecoding::maxEntryBytes;
        if (entry->uncompressedSize > cap)
            return false;
        // At most nine entries, each under its cap, are summed in 64 bits, so the total cannot
        // overflow.
        total += entry->uncompressedSize;
    }
    return total <= maxTotalBytes;
}

bool VxPresetFiles::xmlDepthWithin (const juce::String& text, int limit)
{
    const std::string xml (text.toRawUTF8());
    int depth = 0;
    size_t i = 0;
    const auto startsWith = [&xml] (size_t at, const char* prefix) { return xml.compare (at, strlen (prefix), prefix) == 0; };
    // Every '<' starts a markup item. Text between items is skipped by find.
    while ((i = xml.find ('<', i)) != std::string::npos)
    {
        ++i;
        // A bare "!" also covers DOCTYPE and other declarations, which end at the next '>'.
        if (startsWith (i, "!--") || startsWith (i, "![CDATA[") || startsWith (i, "!") || startsWith (i, "?"))
        {
            // Comments, CDATA and declarations don't nest elements: skip to their end.
            const char* end = startsWith (i, "!--") ? "-->" : startsWith (i, "![CDATA[") ? "]]>" : ">";
            i = xml.find (end, i);
            // An unterminated comment or CDATA hides everything after it, so no further element
            // can be counted.
            if (i == std::string::npos)
                return true;
            continue;
        }
        if (startsWith (i, "/"))
        {
            // A closing tag lowers the depth. The scan then goes on from after its '/'.
            --depth;
            continue;
        }
        // An opening tag: find its end outside quoted attribute values.
        char quote = 0, previous = 0;
        // A '>' inside a quoted value does not end the tag, so <a t=">"> ends at its last '>'.
        for (; i < xml.size(); ++i)
        {
            const char ch = xml[i];
            if (quote != 0)
            {
                if (ch == quote)
                    quote = 0;
            }
            else if (ch == '"' || ch == '\'')
                quote = ch;
            else if (ch == '>')
                break;
            previous = ch;
        }
        // A tag ending in "/>" opens no level. In <a><b><c/></b></a>, a and b reach depth 2 and c
        // adds nothing, so a limit of 2 passes and a limit of 1 fails at b.
        if (previous != '/' && ++depth > limit)
            return false;
    }
    return true;
}

std::unique_ptr<juce::XmlElement> VxPresetFiles::readStateEntry (juce::ZipFile& zip)
{
    const auto* entry = zip.getEntry (0);
    if (entry == nullptr)
        return {};
    std::unique_ptr<juce::InputStream> stream (zip.createStreamForEntry (0));
    if (stream == nullptr)
        return {};
    // The recorded size can lie: read one byte past the cap and refuse what fills it.
    juce::MemoryBlock data;
    // The stream is read to at most cap + 1 bytes. Any entry that yields more than 16 MiB fills
    // the block and is refused, whatever size its header recorded.
    stream->readIntoMemoryBlock (data, maxStateBytes + 1);
    if ((juce::int64) data.getSize() > maxStateBytes)
        return {};
    const auto text = data.toString();
    if (! xmlDepthWithin (text, maxXmlDepth))
        return {};
    // Parsing happens only after the size and depth checks have passed.
    return juce::XmlDocument (text).getDocumentElement();
}

bool VxPresetFiles::loadPresetWithFile (const juce::File& archive)
{
    if (! SampleDecoding::isRegularFile (archive))
        return false;
    juce::ZipFile zip (archive);
    if (! isAcceptableArchive (zip))
        return false;

    // Anything but a state document changes nothing, the sample container included: a
    // container that is no preset would be packed into the next save.
    auto state = readStateEntry (zip);
    // The root must be TROMBLET2FREE with at least one child element. Until here nothing on the
    // processor has been assigned, so a refusal leaves it as it was.
    if (state == nullptr || ! state->hasTagName ("TROMBLET2FREE") || state->getFirstChildElement() == nullptr)
        return false;

    // Only an archive with entries beyond its state carries samples.
    processor.samplesInPreset = zip.getNumEntries() > 1;
    if (processor.samplesInPreset)
        processor.sampContainerFile = archive;
    // The paths are set before the state is loaded. The master volume stays as it is.
    processor.setCurPresetPath (archive.getFullPathName());
    processor.lastSaveFolder = archive.getParentDirectory().getFullPathName();
    processor.loadStateFromXML (state.get(), false, archive.getFileNameWithoutExtension(),
                                Tromblet2AudioProcessor::MasterVolumeOnLoad::keepCurrent);
    return true;
}

//==============================================================================
// Writing

juce::File VxPresetFiles::archiveForChosenName (const juce::File& chosen)
{
    auto path = chosen.getFullPathName();
    // This test is case-sensitive and drops the four characters of ".zip". The state extension
    // below is matched in any case. For example, /p/My.tromblet2free.zip becomes /p/My, then
    // /p/My.zip.
    if (path.endsWith (archiveExtension))
        path = path.dropLastCharacters (4);
    path = juce::File::createLegalPathName (path);
    if (path.endsWithIgnoreCase (stateExtension))
        path = path.dropLastCharacters ((int) strlen (stateExtension));
    if (! juce::File::isAbsolutePath (path))
        return {};
    const juce::File base (path);
    // A chosen name that leaves no file name gives an empty result rather than an archive called
    // just ".zip".
    if (base.getFileName().isEmpty())
        return {};
    return juce::File (path + archiveExtension);
}

bool VxPresetFiles::saveOver (const juce::File& presetPath, std::optional<bool> embedSamples)
{
    if (presetPath == juce::File())
        return false;
    // The extension is replaced, so /p/My.tromblet2free is saved as /p/My.zip.
    const auto archive = presetPath.withFileExtension (archiveExtension);
    if (! archive.getParentDirectory().hasWriteAccess())
        return false;
    const auto& tree = processor.masterTree;
    // An explicit choice wins. Otherwise the tree's "V_a" decides, and a missing property counts
    // as 0 (no samples).
    const bool embed = embedSamples.value_or ((int) tree.getProperty ("V_a", 0) > 0);
    // With an explicit choice, the archive itself is named as the container. Otherwise the
    // container is the absolute path stored in "V_b", or none.
    const auto container = embedSamples.has_value() ? archive : absoluteFile (tree.getProperty ("V_b", juce::String()).toString());
    return writeArchive (archive, archive.getFileNameWithoutExtension(), embed, container);
}

VxPresetFiles::SaveResult VxPresetFiles::saveAsChosen (const juce::File& chosen, bool withSamples, juce::File& existingArchive)
{
    const auto archive = archiveForChosenName (chosen);
    if (archive == juce::File())
        return SaveResult::nothing;
    auto folder = archive.getParentDirectory();
    if (! folder.hasWriteAccess())
        return SaveResult::nothing;
    // An existing archive is reported back without being written. The caller then decides and uses
    // saveOver.
    if (archive.exists())
    {
        existingArchive = archive;
        return SaveResult::askOverwrite;
    }
    // createDirectory also succeeds when the folder already exists.
    if (! folder.createDirectory())
        return SaveResult::nothing;
    if (! writeArchive (archive, archive.getFileNameWithoutExtension(), withSamples, archive))
        return SaveResult::nothing;
    // The processor's folder and preset path change only after a successful write.
    processor.lastSaveFolder = folder.getFullPathName();
    processor.setCurPresetPath (archive.getFullPathName());
    return SaveResult::saved;
}

bool VxPresetFiles::writeArchive (const juce::File& archive, const juce::String& name, bool embed, const juce::File& container)
{
    // The name is set before the state is built, so the state document carries it.
    processor.setPresetName (name);
    const auto state = processor.getXmlStateForSaveingPreset (name, embed, container, true);
    juce::MemoryOutputStream text;
    state.writeTo (text);

    // The samples may come from the archive being replaced: it stays open and in place
    // until the new one is complete.
    std::unique_ptr<juce::InputStream> previousStream;
    if (SampleDecoding::isRegularFile (processor.sampContainerFile))
        previousStream = processor.sampContainerFile.createInputStream();
    // With no readable container, a ZipFile over this empty stream has no entries, so every lookup
    // in addSampsToZip misses.
    juce::MemoryInputStream none (nullptr, 0, false);
    // The ZipFile reads from the stream it is given, so previousStream and none are declared
    // before it and outlive it.
    juce::ZipFile previous (previousStream != nullptr ? *previousStream : static_cast<juce::InputStream&> (none));
    // Declared before the builder, so the rendered files are deleted only after the builder has
    // let go of their streams.
    juce::OwnedArray<juce::TemporaryFile> renders;

    // Declared after what its entry streams read from, so it lets go of them first.
    juce::ZipFile::Builder builder;
    // The state goes in from memory: no stray state file appears beside the archive.
    builder.addEntry (new juce::MemoryInputStream (text.getMemoryBlock(), true), compressionLevel,
                      name + stateExtension, juce::Time::getCurrentTime());
    if (embed)
        addSampsToZip (builder, previous, renders);

    // The temporary file sits beside the target. Every early return deletes it along with its
    // partial content.
    juce::TemporaryFile temp (archive);
    {
        juce::FileOutputStream out (temp.getFile(), writeBufferBytes);
        if (! out.openedOk() || ! builder.writeToStream (out, nullptr))
            return false;
        // Flushing first means buffered write errors show up in the status check.
        out.flush();
        if (out.getStatus().failed())
            return false;
    }
    // Renamed over the target in one step; the rendered slot files go with `renders`.
    return temp.overwriteTargetFileWithTemporary();
}

juce::File VxPresetFiles::packableSlotFile (int slot) const
{
    const auto path = slotTree (processor.masterTree, slot).getProperty ("E_0_fname", juce::String()).toString();
    const auto file = absoluteFile (path);
    if (file == juce::File() || ! SampleDecoding::isRegularFile (file))
        return {};
    auto* thumb = processor.thumbnails[slot];
    // A slot whose thumbnail has no channels is treated as holding no sample.
    if (thumb == nullptr || thumb->getNumChannels() == 0)
        return {};
    std::unique_ptr<juce::AudioFormatReader> reader (processor.formatManager.createReaderFor (file));
    // The length check is in seconds: 480000 samples at 48000 Hz is 10 s, which is compared with
    // maxSampSeconds.
    if (reader == nullptr || reader->sampleRate <= 0.0 || reader->lengthInSamples <= 0
        || (double) reader->lengthInSamples / reader->sampleRate > SampleDecoding::maxSampSeconds)
        return {};
    return file;
}

void VxPresetFiles::addSampsToZip (juce::ZipFile::Builder& builder, juce::ZipFile& previous,
                                   juce::OwnedArray<juce::TemporaryFile>& renders)
{
    const auto now = juce::Time::getCurrentTime();
    // Each slot takes the first source that works: its own sample file, then the same entry in the
    // previous container, then a rendering. A slot with no stored file name gets no entry.
    for (int slot = 0; slot < numPackedSlots; ++slot)
    {
        const auto entryName = unitEntryName (slot);
        const auto file = packableSlotFile (slot);
        if (file != juce::File())
        {
            // A file that cannot be opened falls through to the fallbacks.
            if (auto stream = file.createInputStream())
            {
                builder.addEntry (stream.release(), compressionLevel, entryName, now);
                continue;
            }
        }
        const auto name = slotTree (processor.masterTree, slot).getProperty ("E_0_fname", juce::String()).toString();
        if (name.isEmpty())
            continue;

        if (const auto* entry = previous.getEntry (entryName, false))
        {
            // An entry is reused only within the sample cap. When one is found, the slot never
            // falls back to rendering, even if nothing was added.
            if (entry->uncompressedSize >= 0 && entry->uncompressedSize <= SampleDecoding::maxEntryBytes)
                if (auto* stream = previous.createStreamForEntry (*entry))
                {
                    // The builder owns only streams that were added to it, so an empty stream is
                    // deleted here.
                    if (stream->isExhausted())
                        delete stream;
                    else
                        builder.addEntry (stream, compressionLevel, entryName, now);
                }
            continue;
        }

        // The TemporaryFile picks a unique name from "slot.Temp" in renderFolder. renders keeps it
        // alive until the archive is written.
        auto* render = renders.add (new juce::TemporaryFile (renderFolder.getChildFile ("slot.Temp")));
        if (renderSlot (slot, *render))
            if (auto stream = render->getFile().createInputStream())
                builder.addEntry (stream.release(), compressionLevel, entryName, now);
    }
}

bool VxPresetFiles::renderSlot (int slot, juce::TemporaryFile& target)
{
    juce::AudioBuffer<float> audio;
    double rate = 0.0;
    // No buffer, or an empty one, means there is nothing to render.
    if (! processor.copySourceBuffer (slot, audio, rate) || audio.getNumSamples() == 0)
        return false;
    // An unknown rate falls back to SampleDecoding::unpreparedRate.
    if (rate <= 0.0)
        rate = SampleDecoding::unpreparedRate;
    auto out = target.getFile().createOutputStream();
    if (out == nullptr)
        return false;
    std::unique_ptr<juce::AudioFormatWriter> writer (
        juce::WavAudioFormat().createWriterFor (out.get(), rate, (unsigned int) audio.getNumChannels(), wavBits, {}, 0));
    if (writer == nullptr)
        return false;
    // The writer takes the stream only once it exists. Before that, out still owns it and deletes
    // it on the return above.
    out.release();
    // The writer is closed here, before the archive reads the file.
    return writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
}
