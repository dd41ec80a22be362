// Does editor operations in-process and writes the state chunk they leave, so that a host test
// can load that chunk into the real bundle and hear what the edit did:
//   vxeditops <operation> <out.chunk> [--in <state.chunk>] [--demo <loop.wav>] [args...]
// --in restores a chunk first; --demo writes a drum loop and restores the demo state (slot 1
// sliced into sixteen, step s playing slice s) before the operation.
#include "EditorOps.h"
#include "DemoKit.h"

#include <iostream>
#include <map>

namespace juce
{
// Declares JUCE's internal dispatcher so runMessages can handle one system message at a time; with
// true it returns instead of waiting when nothing is pending.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace vxeditops
{
namespace
{
std::map<juce::String, Operation>& registry()
{
    // A function-local static, so Registration objects constructed during other files' static
    // initialisation find the map ready whatever order those files initialise in.
    static std::map<juce::String, Operation> operations;
    return operations;
}

bool writeWav (const juce::AudioBuffer<float>& buffer, double rate, const juce::File& file)
{
    // JUCE file output streams append to an existing file, so an old file is removed first.
    file.deleteFile();
    std::unique_ptr<juce::OutputStream> out (file.createOutputStream());
    if (out == nullptr)
        return false;
    std::unique_ptr<juce::AudioFormatWriter> writer (juce::WavAudioFormat().createWriterFor (
        out.get(), rate, (unsigned int) buffer.getNumChannels(), 24, {}, 0));
    if (writer == nullptr)
        return false;
    // Once the writer exists it owns the stream, so the unique_ptr lets go of it.
    out.release();
    return writer->writeFromAudioSampleBuffer (buffer, 0, buffer.getNumSamples());
}
} // namespace

Registration::Registration (const char* name, Operation operation)
{
    // A second registration under the same name replaces the first.
    registry()[name] = std::move (operation);
}

void runMessages (int ms)
{
    // Dispatches messages until the millisecond counter passes the deadline, sleeping 1 ms
    // whenever the queue is empty.
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) ms;
    while (juce::Time::getMillisecondCounter() < end)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
}
} // namespace vxeditops

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));

    // Needs an operation and an output path, and the operation must be registered; otherwise it
    // prints usage with every registered name and exits 2.
    if (args.size() < 2 || vxeditops::registry().count (args[0]) == 0)
    {
        std::cerr << "usage: vxeditops <operation> <out.chunk> [--in <state.chunk>] [--demo <loop.wav>] [args...]\n"
                  << "operations:";
        for (auto& [name, op] : vxeditops::registry())
            std::cerr << ' ' << name;
        std::cerr << '\n';
        return 2;
    }
    // The name was checked above, so this finds an existing entry rather than inserting an empty
    // one.
    const auto operation = vxeditops::registry()[args[0]];
    const juce::File outFile (juce::File::getCurrentWorkingDirectory().getChildFile (args[1]));
    // Leaves the options and the operation's own words. For example, "drop-slice out.chunk --demo
    // loop.wav 3 5" leaves "--demo loop.wav 3 5", and then "3 5" once --demo is consumed.
    args.removeRange (0, 2);

    Tromblet2AudioProcessor processor;
    processor.setPlayConfigDetails (0, 2, 48000.0, 512);
    processor.prepareToPlay (48000.0, 512);

    juce::MemoryBlock chunk;
    // --in takes precedence: when both are given, only --in is consumed and --demo stays among the
    // operation's arguments.
    if (const int in = args.indexOf ("--in"); in >= 0 && in + 1 < args.size())
    {
        if (! juce::File::getCurrentWorkingDirectory().getChildFile (args[in + 1]).loadFileAsData (chunk))
            return 3;
        args.removeRange (in, 2);
    }
    else if (const int demo = args.indexOf ("--demo"); demo >= 0 && demo + 1 < args.size())
    {
        const auto wav = juce::File::getCurrentWorkingDirectory().getChildFile (args[demo + 1]);
        if (! vxeditops::writeWav (vxhost::makeDrumLoop (48000.0, 120.0), 48000.0, wav))
            return 3;
        juce::MemoryBlock defaults;
        processor.getStateInformation (defaults);
        // Empty when the defaults are not the plug-in's XML state; nothing is restored then.
        chunk = vxhost::makeDemoState (defaults, wav);
        args.removeRange (demo, 2);
    }
    if (chunk.getSize() > 0)
    {
        processor.setStateInformation (chunk.getData(), (int) chunk.getSize());
        // Restores may finish on timers or posted messages, so these run before the editor is
        // created.
        vxeditops::runMessages (400);
    }

    std::unique_ptr<Tromblet2AudioProcessorEditor> editor (
        dynamic_cast<Tromblet2AudioProcessorEditor*> (processor.createEditor()));
    if (editor == nullptr)
        return 4;
    // The editor is given its base size so its components are laid out before the operation
    // reaches into them.
    editor->setSize (Tromblet2AudioProcessorEditor::baseWidth, Tromblet2AudioProcessorEditor::baseHeight);
    vxeditops::runMessages (300);

    if (! operation (processor, *editor, args))
    {
        std::cerr << "operation failed\n";
        return 5;
    }
    // Lets anything the operation posted reach the processor before the editor is destroyed and
    // the state is read.
    vxeditops::runMessages (300);
    editor.reset();

    juce::MemoryBlock result;
    processor.getStateInformation (result);
    // Exit codes: 0 written, 2 usage, 3 input or demo loop, 4 no editor of this type, 5 operation
    // failed, 6 output not written.
    return outFile.replaceWithData (result.getData(), result.getSize()) ? 0 : 6;
}
