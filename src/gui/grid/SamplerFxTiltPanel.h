#pragma once

#include "gui/base/AniWidgets.h"
#include "gui/base/VxGuiBase.h"
#include "gui/grid/SamplerFxHosts.h"
#include "gui/grid/TiltEqDispPanel.h"
#include "gui/laf/VxCLAF_ValueBoxes.h"
#include "gui/laf/VxLafPool.h"
#include "model/MasterData.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** The tilt-EQ section of a grid track's effect page: the response display over three value
    boxes, Center, Tilt and Q, each a position 0..1 that the display reads. */
class SamplerFxTiltPanel : public VxGuiBase, public juce::MultiTimer, public SamplerFxTiltHost
{
public:
    static constexpr int numBoxes = 3, refreshTimer = 0, firstRefreshMs = 200, refreshMs = 5;
    enum Box { center, tilt, q };

    struct BoxSpec
    {
        const char* caption;
        const char* suffix;
        bool bipolar;
    };
    static const std::array<BoxSpec, numBoxes> boxSpecs;

    SamplerFxTiltPanel (int track, juce::AudioProcessorValueTreeState& state, MasterData& data);
    ~SamplerFxTiltPanel() override;

    /** The identifier box `b` is attached to: "X_" + letter + "_A" + suffix. */
    static juce::String boxId (int track, int b);

    void timerCallback (int timerID) override;
    void updateDisp();
    void setCentTilt (std::pair<float, float> centreAndTilt) override;
    void resized() override;

    VxSharedLaf<VxCLAF_Base> baseLaf;
    VxSharedLaf<VxCLAF_Numbox> numboxLaf;
    std::array<juce::Label, numBoxes> captions;
    std::array<AniSlider, numBoxes> boxes;
    TiltEqDispPanel display;

private:
    std::array<std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>, numBoxes> attachments;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SamplerFxTiltPanel)
};
