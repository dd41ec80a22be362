// Headless host: loads a VST3 bundle the way a DAW does, optionally restores a saved state,
// plays the transport at a tempo and writes what the plug-in renders to a WAV file; or opens
// the plug-in's editor at its stored size and writes a screenshot of it (needs an X display).
//
//   vxhost --bundle <path.vst3> --out <file.wav> [--state <chunk file>] [--demo <loop.wav>]
//          [--bars 2] [--bpm 120] [--rate 48000] [--block 512] [--settle-ms 1500]
//   vxhost --bundle <path.vst3> --screenshot <file.png> [--editor-ms 1500]
//
// --state takes the plug-in's own state chunk (an XML state wrapped as JUCE does).
// --demo writes a generated drum loop to <loop.wav> and restores a state that plays it from slot 1.
#include "DemoKit.h"
#include "DemoRender.h"
#include "EditorWindow.h"
#include "HostHarness.h"
#include <iostream>

namespace
{
struct Options
{
    juce::File bundle, out, state, demo, screenshot;
    double bars = 2.0, bpm = 120.0, rate = 48000.0;
    int block = 512, settleMs = 1500, editorMs = 1500;
};

bool parse (const juce::StringArray& args, Options& o)
{
    for (int i = 0; i + 1 < args.size(); i += 2)
    {
        const auto& key = args[i];
        const auto& value = args[i + 1];
        const auto path = juce::File::getCurrentWorkingDirectory().getChildFile (value);
        if (key == "--bundle") o.bundle = path;
        else if (key == "--out") o.out = path;
        else if (key == "--state") o.state = path;
        else if (key == "--demo") o.demo = path;
        else if (key == "--bars") o.bars = value.getDoubleValue();
        else if (key == "--bpm") o.bpm = value.getDoubleValue();
        else if (key == "--rate") o.rate = value.getDoubleValue();
        else if (key == "--block") o.block = value.getIntValue();
        else if (key == "--settle-ms") o.settleMs = value.getIntValue();
        else if (key == "--screenshot") o.screenshot = path;
        else if (key == "--editor-ms") o.editorMs = value.getIntValue();
        else return false;
    }
    return args.size() % 2 == 0 && o.bundle != juce::File() && (o.out != juce::File() || o.screenshot != juce::File())
        && o.bars > 0.0 && o.bpm > 0.0 && o.rate >= 8000.0 && o.block > 0;
}
int writeScreenshot (juce::AudioPluginInstance& plugin, const Options& o)
{
    vxhost::ignoreHarmlessXErrors();
    juce::Image shot;
    {
        vxhost::EditorWindow window (plugin);
        if (window.editor() == nullptr)
        {
            std::cerr << "the plug-in has no editor\n";
            return 1;
        }
        // Let both message loops open, size and paint the window.
        vxhost::pumpMessages (o.editorMs);
        shot = window.grab();
    }
    vxhost::pumpMessages (100);
    plugin.releaseResources();
    if (! vxhost::writePng (o.screenshot, shot))
    {
        std::cerr << "cannot write " << o.screenshot.getFullPathName() << "\n";
        return 1;
    }
    std::cout << "wrote " << o.screenshot.getFullPathName() << ": " << shot.getWidth() << " x " << shot.getHeight() << "\n";
    return 0;
}
} // namespace

int main (int argc, char* argv[])
{
    juce::ScopedJuceInitialiser_GUI juce;
    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (juce::CharPointer_UTF8 (argv[i]));

    Options o;
    if (! parse (args, o))
    {
        std::cerr << "usage: vxhost --bundle <path.vst3> --out <file.wav> [--state <file>] [--demo <loop.wav>] [--bars N]"
                     " [--bpm N] [--rate N] [--block N] [--settle-ms N]\n"
                     "       vxhost --bundle <path.vst3> --screenshot <file.png> [--editor-ms N]\n";
        return 2;
    }

    vxhost::PluginHost host;
    juce::String error;
    auto plugin = host.load (o.bundle, o.rate, o.block, error);
    if (plugin == nullptr)
    {
        std::cerr << "cannot load " << o.bundle.getFullPathName() << ": " << error << "\n";
        return 1;
    }
    if (! vxhost::prepare (*plugin, o.rate, o.block))
    {
        std::cerr << "the plug-in refused a stereo output\n";
        return 1;
    }

    if (o.screenshot != juce::File())
        return writeScreenshot (*plugin, o);

    vxhost::ManualPlayHead playHead;
    playHead.sampleRate = o.rate;
    playHead.bpm = o.bpm;

    if (o.state != juce::File())
    {
        juce::MemoryBlock chunk;
        if (! o.state.loadFileAsData (chunk))
        {
            std::cerr << "cannot read state " << o.state.getFullPathName() << "\n";
            return 1;
        }
        vxhost::restoreState (*plugin, vxhost::hostStateFromComponent (chunk));
    }

    if (o.demo != juce::File() && ! vxhost::restoreDemo (*plugin, o.demo, o.rate, o.bpm))
    {
        std::cerr << "cannot prepare the demo\n";
        return 1;
    }

    const auto audio = vxhost::settleAndPlay (*plugin, playHead, o.bars, o.block, o.settleMs);
    const int numSamples = audio.getNumSamples();
    plugin->releaseResources();

    if (! vxhost::writeWav (o.out, audio, o.rate))
    {
        std::cerr << "cannot write " << o.out.getFullPathName() << "\n";
        return 1;
    }
    auto peakText = [&audio] (int channel)
    { return juce::Decibels::toString (juce::Decibels::gainToDecibels (audio.getMagnitude (channel, 0, audio.getNumSamples()))); };
    std::cout << "wrote " << o.out.getFullPathName() << ": " << numSamples << " frames at " << o.rate
              << " Hz, peak left " << peakText (0) << ", right " << peakText (1) << "\n";
    return vxhost::allFinite (audio) ? 0 : 1;
}
