#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vxtest
{
/** Where tests leave pictures for a person to look at: <build>/test-artefacts. */
inline juce::File artefactFile (const juce::String& name)
{
    const juce::File folder (VX_TEST_ARTEFACT_DIR);
    folder.createDirectory();
    return folder.getChildFile (name);
}

inline bool savePng (const juce::Image& image, const juce::String& name)
{
    const auto file = artefactFile (name);
    file.deleteFile();
    juce::FileOutputStream out (file);
    return out.openedOk() && juce::PNGImageFormat().writeImageToStream (image, out);
}
} // namespace vxtest
