#pragma once

#include "gui/shell/MyAudioThumbnail.h"
#include "gui/shell/VxPanelPlaceholder.h"

/** Stands in for the slice start/end editor frame until that frame is on this branch: same
    constructor, and like the frame it holds its opener only as a safe pointer and tells it
    1000 when it closes. The integrator replaces the alias below with SampleEditMainPanel. */
class SamplerSliceFramePlaceholder : public VxPanelPlaceholder
{
public:
    enum Commands { cmdClosed = 1000 };

    SamplerSliceFramePlaceholder (juce::Component& opener, int unitOrTrack, juce::ValueTree root,
                                  juce::OwnedArray<MyAudioThumbnail>&, bool stepMode, int step)
        : VxPanelPlaceholder ("SampleEditMainPanel"), owner (&opener), track (unitOrTrack), tree (root),
          isStepMode (stepMode), stepIndex (step)
    {
    }

    ~SamplerSliceFramePlaceholder() override
    {
        // The opener may be gone first; a late close then tells nobody.
        if (auto* o = owner.getComponent())
            o->postCommandMessage (cmdClosed);
    }

    juce::Component::SafePointer<juce::Component> owner;
    const int track;
    juce::ValueTree tree;
    const bool isStepMode;
    const int stepIndex;
};

using SamplerSliceFrame = SamplerSliceFramePlaceholder;
