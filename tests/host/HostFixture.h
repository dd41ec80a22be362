#pragma once

#include "HostHarness.h"
#include <gtest/gtest.h>
#include <vector>

namespace vxtest
{

/** The timing most host tests play at: 48 kHz in blocks of 512, a 1/16 step at 120 BPM. */
namespace demoTiming
{
constexpr double rate = 48000.0;
constexpr int block = 512;
constexpr int stepFrames = 6000;
} // namespace demoTiming

inline juce::File builtBundle()
{
    // The module binary sits in <bundle>/Contents/<arch>/.
    return juce::File (VX_TEST_BUNDLE_BINARY_DIR).getParentDirectory().getParentDirectory();
}

/** One hosted instance of the built bundle, loaded the way a DAW loads it. */
struct HostedPlugin
{
    HostedPlugin (double sampleRate = 48000.0, int blockSize = 512)
    {
        juce::String error;
        instance = host.load (builtBundle(), sampleRate, blockSize, error);
        loadError = error;
        playHead.sampleRate = sampleRate;
    }

    vxhost::PluginHost host;
    std::unique_ptr<juce::AudioPluginInstance> instance;
    vxhost::ManualPlayHead playHead;
    juce::String loadError;
};

/** The parameters a host lists for automation: all but the wrapper's bypass. */
inline std::vector<juce::AudioProcessorParameter*> hostVisible (juce::AudioPluginInstance& plugin)
{
    std::vector<juce::AudioProcessorParameter*> list;
    for (auto* param : plugin.getParameters())
        if (param != plugin.getBypassParameter())
            list.push_back (param);
    return list;
}

/** A folder of its own for a test's files, removed afterwards. */
struct TempFolder
{
    TempFolder() { folder.createDirectory(); }
    ~TempFolder() { folder.deleteRecursively(); }
    juce::File folder = juce::File::createTempFile ("vxhost");
};

/** Runs an editor operation of `vxeditops` in a process of its own (the plug-in's own classes,
    its real editor) in `folder` and returns the state chunk it leaves; empty on failure.
    `args` follow the output file, files as full paths: {"--demo", "<folder>/loop.wav", "3", "5"}. */
inline juce::MemoryBlock stateAfterEditorOps (const juce::File& folder, const juce::String& operation,
                                              const juce::StringArray& args = {})
{
    const auto out = folder.getChildFile (operation + ".chunk");
    out.deleteFile();
    juce::StringArray command { juce::String (VX_EDITOR_OPS), operation, out.getFullPathName() };
    command.addArray (args);
    juce::ChildProcess process;
    if (! process.start (command))
        return {};
    process.readAllProcessOutput();
    juce::MemoryBlock chunk;
    if (process.getExitCode() != 0 || ! out.loadFileAsData (chunk))
        return {};
    return chunk;
}

} // namespace vxtest
