#pragma once

#include "gui/base/DdItem.h"
#include "gui/base/VxGuiBase.h"
#include "gui/laf/VxCLAF_Base.h"
#include "gui/laf/VxLafPool.h"

#include <array>

class MasterData;
namespace juce { class AudioProcessorValueTreeState; }

/** The "TRACK" sub-page of a grid track's modulation page: the four sources that need no
    editor (step velocity, two random values, an alternating sign) as draggable badges, each
    with its caption on the left. Binds nothing; the same for every track. */
class TrkModSrcPanel : public VxGuiBase
{
public:
    struct Row
    {
        const char* caption;
        const char* dragId;
    };
    static constexpr int numRows = 4;
    static const std::array<Row, numRows> rows;

    TrkModSrcPanel (juce::AudioProcessorValueTreeState&, MasterData&, int track);
    ~TrkModSrcPanel() override;

    void resized() override;

    DdItem& badge (int row) { return *badges[(size_t) row]; }
    juce::Label& label (int row) { return labels[(size_t) row]; }

private:
    VxSharedLaf<VxCLAF_Base> baseLaf;
    std::array<juce::Label, numRows> labels;
    std::array<std::unique_ptr<DdItem>, numRows> badges;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TrkModSrcPanel)
};
