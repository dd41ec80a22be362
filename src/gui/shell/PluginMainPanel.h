#pragma once

#include "gui/base/AniWidgets.h"
#include "gui/base/IndexSelectors.h"
#include "gui/base/TooltipPanel.h"
#include "gui/laf/VxCLAF_MasterControls.h"
#include "gui/base/VxGuiBase.h"
#include "gui/base/VxWidgetHosts.h"
#include "gui/shell/MainModeButton.h"
#include "gui/shell/MenuPanel.h"
#include "gui/shell/SlicerMainPanel.h"
#include "gui/step/CenterMainPanel.h"
#include "gui/shell/VxBgComp.h"

/** The panel right of the sample browser, laid out in its own 1050 x 780 units: the top strip
    (slot selector, menu bar, master volume), the slicer view, the centre panel and the bottom
    strip with the tooltip line and the resize grip. */
class PluginMainPanel : public VxGuiBase, public VxSlotSelectHost
{
public:
    static constexpr int baseWidth = 1050, baseHeight = 780;

    /** Without a parameter state nothing is bound to the host parameters. */
    PluginMainPanel (juce::AudioProcessorValueTreeState* parameters, juce::OwnedArray<MyAudioThumbnail>& thumbnails,
                     MasterData& model);
    ~PluginMainPanel() override = default;

    void resized() override;

    /** Binds the mode selector, the slicer view and the centre panel to a state. It and the hooks
        below are what the editor calls on the processor's commands. */
    void setValueTree (const juce::ValueTree& tree);
    void thumbnailChanged()
    {
        slicerView.thumbnailChanged();
        centrePanel.newSampleFileLoaded();
        slotSelector.thumbnailChanged();
    }
    void newSampleFileLoaded() { centrePanel.newSampleFileLoaded(); }
    /** Either mode shows the lower 190 units' band; the other band stays hidden. */
    void mainModeChanged()
    {
        lowerBandRect.setVisible (false);
        lower190Rect.setVisible (true);
    }
    void slicerSelButtonChanged() override { slicerView.slicerSelButtonChanged (slotSelector.getCurActiveButtonIndex()); }
    juce::ValueTree getMasterTree() const override { return stateTree; }
    void gridModeCopyPasteSnapDone() { centrePanel.gridModeCopyPasteSnapDone(); }
    void stepModeStepNudge (int unit) { centrePanel.stepModePanel.stepModeStepNudge (unit); }

    /** Six squares in a staircase pointing at the bottom-right corner, in a 5 x 5 grid. */
    static juce::Path makeResizeGrip();

    VxBgComp background;
    MenuPanel menuBar;
    SlicerMainPanel slicerView;
    MainModeButton modeSelector;
    SlicerUnitSelButton slotSelector;
    AniSlider masterVolume;
    VxSharedLaf<VxCLAF_MasterVolBox> masterVolumeLaf;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> masterVolumeAttachment;
    CenterMainPanel centrePanel;
    TooltipPanel tooltipLine;
    juce::DrawablePath lowerBandRect, lower190Rect, resizeGrip;
    juce::ValueTree stateTree;
};
