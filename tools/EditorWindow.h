#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace vxhost
{

/** Under Xvfb there is no window manager, and a plug-in brings its own copy of JUCE; the two
    copies swap Xlib's error handler as they start and stop, so a harmless error (a BadAtom on
    a window property) could reach Xlib's default handler, which ends the process. This installs
    a handler that ignores such errors; call it again after a copy may have swapped it. */
void ignoreHarmlessXErrors();

/** A plug-in's editor in a top-level window of its own, as a DAW shows it. */
class EditorWindow
{
public:
    explicit EditorWindow (juce::AudioPluginInstance&);
    ~EditorWindow();

    /** The host-side editor (it embeds the plug-in's own window); null when there is none. */
    juce::AudioProcessorEditor* editor() const noexcept { return hostEditor.get(); }

    /** What the screen shows where the window is, the plug-in's embedded window included. */
    juce::Image grab() const;

private:
    std::unique_ptr<juce::AudioProcessorEditor> hostEditor;
};

bool writePng (const juce::File&, const juce::Image&);

} // namespace vxhost
