#pragma once

#include "gui/base/AniWidgets.h"
#include "gui/base/VxGuiBase.h"
#include "gui/laf/VxCLAF_FlatButtons.h"
#include "gui/laf/VxLafPool.h"
#include "model/MasterData.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** The narrow column of a track's MAIN page: the reverse and polarity switches. The reverse
    switch hides while the track's Reverse step lane is on in the current pattern. */
class SamplerButtonPanel : public VxGuiBase
{
public:
    struct ButtonDef
    {
        const char* text;
        const char* suffix;
    };
    static constexpr std::array<ButtonDef, 2> buttonDefs { { { "rev", "t" }, { "phi", "u" } } };
    enum { rev = 0, phi = 1 };

    SamplerButtonPanel (int track, juce::AudioProcessorValueTreeState& state, MasterData& data);
    ~SamplerButtonPanel() override;

    void setValueTree (juce::ValueTree) {}
    void stepPrmStateChanged();
    void resized() override;

    VxSharedLaf<VxCLAF_FlatButton> flatLaf;
    const int trackIndex;
    std::array<AniButton, 2> buttons;
    std::array<std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment>, 2> attachments;
    MasterData& data;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SamplerButtonPanel)
};
