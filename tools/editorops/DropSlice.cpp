// Takes slice <slice> of slot 1 out of the slicer view and drops it on step <step> of the
// slice lane:   vxeditops drop-slice <out.chunk> --demo <loop.wav> <slice> <step>
#include "EditorOps.h"

#include "gui/shell/SlicerDispPanel.h"

namespace
{
juce::MouseEvent dragEvent (juce::Component& c, juce::Point<float> from, juce::Point<float> to)
{
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(), to, juce::ModifierKeys::leftButtonModifier, 0.0f, 0.0f, 0.0f, 0.0f,
             0.0f, &c, &c, now, from, now, 1, false };
}

bool dropSlice (Tromblet2AudioProcessor&, Tromblet2AudioProcessorEditor& editor, const juce::StringArray& args)
{
    if (args.size() < 2 || editor.mainPanel == nullptr)
        return false;
    const int slice = args[0].getIntValue(), step = args[1].getIntValue();
    auto& page = editor.mainPanel->slicerView.getPage (0);
    if (page.wavePanel == nullptr || step < 0 || step > 15)
        return false;

    // The slicer's own drag start puts the slice on its component, as when a producer drags it
    // out below the marker band.
    auto& points = page.wavePanel->pointsPanel;
    // What the processor's "attach the panels" command does for an editor a host opened: the
    // panels bind to the restored state.
    if (points.markers.isEmpty())
        editor.handleCommandMessage (Tromblet2AudioProcessorEditor::cmdAttachPanels);
    const auto marks = SlicerPointsPanel::readPoints (points.slicePointsTree());
    if (slice < 0 || slice >= (int) marks.size() || points.getWidth() <= 0)
        return false;
    const auto end = slice + 1 < (int) marks.size() ? marks[(size_t) slice + 1] : 1.0f;
    const juce::Point<float> press (0.5f * (marks[(size_t) slice] + end) * (float) points.getWidth(), 0.6f * (float) points.getHeight());
    points.mouseDrag (dragEvent (points, press, press + juce::Point<float> (4.0f, 0.0f)));

    // Released over the step's cell.
    auto& cell = *editor.mainPanel->centrePanel.stepModePanel.sliceLane.unit.stepPanels[step];
    const juce::DragAndDropTarget::SourceDetails details ("slice", &points, {});
    if (! cell.isInterestedInDragSource (details))
        return false;
    cell.itemDropped (details);
    return cell.hasSlice() && std::abs (cell.sliceStart - marks[(size_t) slice]) < 1.0e-6f;
}
} // namespace

static vxeditops::Registration dropSliceOp ("drop-slice", dropSlice);
