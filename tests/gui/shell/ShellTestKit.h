#pragma once

#include "support/EditorFixture.h"
#include "support/ScopedHome.h"

namespace shelltest
{
/** The first component of type T under root, depth first, or nullptr. */
template <class T>
T* findChild (juce::Component& root)
{
    for (auto* c : root.getChildren())
    {
        if (auto* t = dynamic_cast<T*> (c))
            return t;
        if (auto* t = findChild<T> (*c))
            return t;
    }
    return nullptr;
}

/** The editor with a home of its own and an empty preset folder in it. */
class ShellTest : public vxtest::EditorFixture
{
protected:
    void SetUp() override
    {
        vxtest::EditorFixture::SetUp();
        folder = home.folder.getChildFile ("presets");
        folder.createDirectory();
        processor->presetFolderPath = folder.getFullPathName();
    }

    vxtest::ScopedHome home;
    juce::File folder;
};
} // namespace shelltest
