#pragma once

#include "gui/base/AniWidgets.h"
#include "gui/base/VxGuiBase.h"
#include "gui/laf/VxCLAF_FlatButtons.h"
#include "gui/laf/VxCLAF_Labels.h"
#include "gui/laf/VxLafPool.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** The section frames behind a sampler hub or page: three filled paths in a buffered
    drawable (shapes, outlines, spare) and the sections' vertical captions. */
class SamplerBgPanelBase : public VxGuiBase
{
public:
    static constexpr juce::uint32 sectionColour = 0xff0c0c0c, outlineColour = 0xff909090, spareColour = 0xff313131;

    explicit SamplerBgPanelBase (std::initializer_list<const char*> captionTexts);
    ~SamplerBgPanelBase() override;

    void setPanelPath (const juce::Path& p1, juce::Colour c1, const juce::Path& p2, juce::Colour c2,
                       const juce::Path& p3, juce::Colour c3);
    void resized() override { composite.setBounds (getLocalBounds()); }

    VxSharedLaf<VxCLAF_VerticalLabel> labelLaf;
    juce::DrawableComposite composite;
    std::array<juce::DrawablePath, 3> paths;
    juce::OwnedArray<juce::Label> captions;
};

/** Behind the hub's left strip: its captions are never placed. */
class SamplerBgPanel : public SamplerBgPanelBase
{
public:
    SamplerBgPanel() : SamplerBgPanelBase ({ "PITCH / ETC", "FILTER", "AMP" }) {}
    void setLabelBounds (const std::array<juce::Rectangle<int>, 3>&) {}
};

/** Behind the MAIN page. */
class SamplerBgPanel2 : public SamplerBgPanelBase
{
public:
    SamplerBgPanel2() : SamplerBgPanelBase ({ "PITCH / ETC", "FILTER", "AMP" }) {}
    void setLabelBounds (const std::array<juce::Rectangle<int>, 3>& r);
};

/** Behind the FX page, with the power switches of tilt, compressor, lo-fi and drive. */
class SamplerBgPanel3 : public SamplerBgPanelBase
{
public:
    static constexpr int numSwitches = 4;
    static constexpr const char* switchSuffixes[numSwitches] = { "_A", "_B", "_C", "_D" };

    SamplerBgPanel3();
    ~SamplerBgPanel3() override;

    void setLabelBounds (const std::array<juce::Rectangle<int>, 6>& r);
    void setAttachment (juce::AudioProcessorValueTreeState& state, int track);

    VxSharedLaf<VxCLAF_FlatButton> flatLaf;
    std::array<AniButton, numSwitches> switches;
    std::array<std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment>, numSwitches> attachments;
};
