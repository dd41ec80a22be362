// The parameter lanes' costs on the message thread: a drag across the sixteen bars of a lane
// (the mouse event and the repaint of the bar that took the value), and switching the shown
// lane page (hide, show, the refresh command and the first paint of the page).
#include <benchmark/benchmark.h>

#include "gui/step/PrmLaneUnit.h"
#include "support/ModelKit.h"

namespace
{
struct JuceGui
{
    juce::ScopedJuceInitialiser_GUI init;
};

// Four drag events per bar, so a drag across all the bars sends four times as many events as there
// are bars.
constexpr int laneWidth = 928, laneHeight = 225, eventsPerBar = 4;

// Builds a master tree whose step-mode child sets each lane's "_y" property for sampler 0 to 1 or
// 0.
juce::ValueTree freshRoot (bool stepControlOn)
{
    juce::ValueTree root ("mastertree");
    juce::ValueTree steps ("stepmodetree");
    for (int lane = 0; lane < LaneTable::numLanes; ++lane)
        steps.setProperty (LaneTable::head (0, lane) + "_y", stepControlOn ? 1 : 0, nullptr);
    root.appendChild (steps, nullptr);
    return root;
}

// A mouse event at pos with c as both event and originating component; the left button is held
// only when down is true, and the click count is 1.
juce::MouseEvent mouseAt (juce::Component& c, juce::Point<float> pos, bool down)
{
    const auto now = juce::Time::getCurrentTime();
    const juce::ModifierKeys mods (down ? juce::ModifierKeys::leftButtonModifier : 0);
    return { juce::Desktop::getInstance().getMainMouseSource(), pos, mods, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, now, pos, now, 1, false };
}
} // namespace

static void BM_LaneDragAcrossBars (benchmark::State& state)
{
    JuceGui gui;
    auto model = std::make_unique<vxtest::BareModel>();
    auto root = freshRoot (true);
    PrmLaneUnit lane (0, LaneTable::level, model->model);
    lane.setBounds (0, 0, laneWidth, laneHeight);
    lane.setValueTree (root);
    // Runs after setValueTree so the command sees the tree built with step control on.
    lane.handleCommandMessage (PrmLaneUnit::cmdStepControl);
    auto& bars = lane.mslider;
    juce::Image canvas (juce::Image::ARGB, laneWidth, laneHeight, true);
    juce::Graphics g (canvas);

    const float pitch = (float) VxStepCells::pitch;
    int64_t events = 0;
    // Drags start at 20% of the bars' height.
    float y = 0.2f * (float) bars.getHeight();
    for (auto _ : state)
    {
        // Each drag at another height, so every bar it crosses takes a new value.
        y = y > 0.8f * (float) bars.getHeight() ? 0.2f * (float) bars.getHeight() : y + 7.0f;
        bars.mouseDown (mouseAt (bars, { 0.5f * pitch, y }, true));
        for (int s = 0; s < VxStepCells::numSteps; ++s)
            for (int e = 0; e < eventsPerBar; ++e)
            {
                // Four points per bar, at 5, 17, 29 and 41 pixels past the bar's left edge.
                bars.mouseDrag (mouseAt (bars, { s * pitch + 5.0f + 12.0f * (float) e, y }, true));
                // What the event leaves to repaint: the bar under the pointer.
                const auto area = bars.stepSliders[(size_t) s].getBounds() + bars.getPosition();
                juce::Graphics::ScopedSaveState save (g);
                g.reduceClipRegion (area);
                lane.paintEntireComponent (g, false);
                ++events;
            }
        // Releases near the lane's right end at the drag's height.
        bars.mouseUp (mouseAt (bars, { laneWidth - 10.0f, y }, false));
    }
    state.SetItemsProcessed (events);
    // kIsRate with kInvert turns the event count into seconds per event.
    state.counters["us_per_mouse_event"] = benchmark::Counter ((double) events, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK (BM_LaneDragAcrossBars)->Unit (benchmark::kMillisecond);

static void BM_LaneSwitch (benchmark::State& state)
{
    JuceGui gui;
    auto model = std::make_unique<vxtest::BareModel>();
    auto root = freshRoot (true);
    juce::Component frame;
    frame.setBounds (0, 0, laneWidth, laneHeight);
    std::vector<std::unique_ptr<PrmLaneUnit>> pages;
    for (int l = 0; l < LaneTable::numLanes; ++l)
    {
        // Every page shares one model and one tree and starts as a hidden child of the frame.
        pages.push_back (std::make_unique<PrmLaneUnit> (0, l, model->model));
        frame.addChildComponent (*pages.back());
        pages.back()->setBounds (frame.getLocalBounds());
        pages.back()->setValueTree (root);
    }
    juce::Image canvas (juce::Image::ARGB, laneWidth, laneHeight, true);
    int shown = 0;
    pages[0]->setVisible (true);
    for (auto _ : state)
    {
        pages[(size_t) shown]->setVisible (false);
        // Round robin through all lanes, wrapping from the last back to 0.
        shown = (shown + 1) % LaneTable::numLanes;
        auto& page = *pages[(size_t) shown];
        page.setVisible (true);
        page.handleCommandMessage (PrmLaneUnit::cmdRefresh);
        juce::Graphics g (canvas);
        // Painting the frame draws only the page that is visible.
        frame.paintEntireComponent (g, false);
    }
    // One item per switch, so the rate is page switches per second.
    state.SetItemsProcessed (state.iterations());
}
BENCHMARK (BM_LaneSwitch)->Unit (benchmark::kMicrosecond);
