#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>

namespace vxtest
{
/** The plug-in keeps its settings file under $HOME: a test or benchmark gets a fresh home
    folder of its own for its lifetime, so it neither reads nor writes the user's. */
class ScopedHome
{
public:
    ScopedHome() : folder (juce::File::createTempFile ("vxhome")), old (juce::SystemStats::getEnvironmentVariable ("HOME", {}))
    {
        folder.createDirectory();
        setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
    }

    ~ScopedHome()
    {
        setenv ("HOME", old.toRawUTF8(), 1);
        folder.deleteRecursively();
    }

    const juce::File folder;

private:
    const juce::String old;
};
} // namespace vxtest
