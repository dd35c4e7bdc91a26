// The compose timeline: the beat grid in view, tools, divisor and zoom, following the
// transport, scrubbing and the analysis track.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "editor/EditorRig.h"
#include "support/TempDataFolder.h"

namespace LevelEditor {
namespace {

using testing::EditorRig;
using Tab = LevelEditor::TabIndex;
using Tool = ComposePanel::ToolType;

struct ComposeRig : EditorRig {
    explicit ComposeRig(std::vector<LevelEditorBeatData> beats, double songSeconds = 10,
                        engine::MusicAnalysis::Result analysis = {})
        : EditorRig("", std::move(analysis)) {
        editor->GetTrackPanel().Init("song.ogg", Song(songSeconds));
        editor->CreateData();
        editor->GetData()->Beats = std::move(beats);
        editor->GetData()->UpdateMarkerTimes();
        editor->SelectTab(Tab::COMPOSE);
    }
    ComposePanel& panel() { return editor->GetComposePanel(); }
    // The grid between two times in ms, as the panel makes it for that view.
    std::vector<ComposePanel::Marker> Grid(double fromMs, double toMs) {
        const double s = panel().GetDistanceScale();
        panel().SetVisibleRange(fromMs / 1000 * s, toMs / 1000 * s);
        return panel().GetMarkers();
    }
};

// The grid's lines up to a time (the grid reaches one beat past the view's top, for the
// divisions below it).
std::vector<int32_t> Times(const std::vector<ComposePanel::Marker>& markers, bool main, int32_t upTo = 1000) {
    std::vector<int32_t> t;
    for (const auto& m : markers)
        if (m.main == main && m.time <= upTo) t.push_back(m.time);
    std::sort(t.begin(), t.end());
    return t;
}

TEST(ComposePanelTest, TheGridDividesEveryBeat) {
    struct Case {
        const char* what;
        std::vector<LevelEditorBeatData> beats;
        float divisor;
        std::vector<int32_t> main, sub;
    };
    const Case cases[] = {
        {"quarters", {{0, 120}}, 4, {0, 500, 1000}, {125, 250, 375, 625, 750, 875}},
        {"thirds truncate", {{0, 120}}, 3, {0, 500, 1000}, {166, 333, 666, 833}},
        // The first marker has nothing below it; the short beat before a tempo change is
        // divided all the same.
        {"from a late first point", {{250, 120}, {600, 60}}, 2, {250, 600}, {425}},
        {"a divisor below 1 is 1", {{0, 120}}, 0, {0, 500, 1000}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ComposeRig rig(c.beats);
        rig.panel().beatDivisorSlider = c.divisor;
        rig.panel().OnDivisorChanged();
        EXPECT_GE(rig.panel().GetBeatDivisor(), 1);
        const auto grid = rig.Grid(0, 1000);
        EXPECT_EQ(Times(grid, true), c.main);
        EXPECT_EQ(Times(grid, false), c.sub);
    }
    // No timing point: no grid.
    ComposeRig none({});
    EXPECT_TRUE(none.Grid(0, 5000).empty());
}

TEST(ComposePanelTest, OnlyTheGridInViewIsMade) {
    // A timing point typed far out at the fastest tempo: millions of beats before it.
    ComposeRig rig({{0, 10000}, {2000000000, 120}}, 5);
    const auto grid = rig.Grid(1000, 1100);
    EXPECT_LT(grid.size(), 100u);
    for (const auto& m : grid) {
        EXPECT_GE(m.time, 990);
        EXPECT_LE(m.time, 1110);
    }
    // Past the last timing point the last tempo goes on, to the song's end only.
    ComposeRig tail({{0, 120}}, 3);
    EXPECT_EQ(Times(tail.Grid(2000, 10000), true, 10000), (std::vector<int32_t>{2000, 2500}));
}

TEST(ComposePanelTest, TheScrollFollowsThePlayPosition) {
    struct Case {
        double handle, progress, scroll;
    };
    const Case cases[] = {
        {0.2, 0.05, 0},
        {0.2, 0.95, 1},
        {0.2, 0.5, 0.5},
        {0.2, 0.3, 0.25},
        // A handle the whole height long has nowhere to go.
        {1.0, 0.5, 0},
        {1.5, 0.5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.handle);
        SCOPED_TRACE(c.progress);
        ComposeRig rig({{0, 120}});
        rig.panel().scrollbar.size = c.handle;
        rig.editor->SeekMusic(c.progress);
        EXPECT_NEAR(rig.panel().GetScroll(), c.scroll, 1e-9);
        EXPECT_NEAR(rig.panel().GetTrackMarkerY(), c.progress * 10 * rig.panel().GetDistanceScale(), 1e-6);
    }
    // No song: the scroll stays a number.
    EditorRig rig;
    rig.editor->CreateData();
    rig.editor->SelectTab(Tab::COMPOSE);
    rig.editor->GetComposePanel().OnTrackTimeChanged(3.0);
    EXPECT_EQ(rig.editor->GetComposePanel().GetScroll(), 0.0);
    EXPECT_EQ(rig.editor->GetComposePanel().GetContentHeight(), 0.0);
}

TEST(ComposePanelTest, ToolsToggle) {
    ComposeRig rig({{0, 120}});
    ComposePanel& panel = rig.panel();
    EXPECT_EQ(panel.GetCurrentTool(), Tool::NONE);
    panel.GetToolButton(Tool::LINE).OnClick();
    EXPECT_EQ(panel.GetCurrentTool(), Tool::LINE);
    EXPECT_TRUE(panel.GetToolButton(Tool::LINE).IsACtive());
    panel.GetToolButton(Tool::EVENT).OnClick();
    EXPECT_EQ(panel.GetCurrentTool(), Tool::EVENT);
    EXPECT_FALSE(panel.GetToolButton(Tool::LINE).IsACtive());
    EXPECT_EQ(panel.GetToolButton(Tool::LINE).GetImageColor(), panel.GetToolButton(Tool::LINE).inactiveColor);
    panel.GetToolButton(Tool::EVENT).OnClick();
    EXPECT_EQ(panel.GetCurrentTool(), Tool::NONE);
    for (const auto& b : panel.GetToolButtons()) EXPECT_FALSE(b.IsACtive());
}

TEST(ComposePanelTest, ZoomScalesTheTimelineAndHidingLetsGoOfTheTransport) {
    ComposeRig rig({{0, 120}});
    ComposePanel& panel = rig.panel();
    EXPECT_TRUE(panel.IsFollowing());
    const double base = panel.GetDistanceScale();
    for (float zoom : {2.0f, 0.5f}) {
        panel.zoomSlider = zoom;
        panel.OnZoomChanged();
        EXPECT_DOUBLE_EQ(panel.GetDistanceScale(), base * zoom);
        EXPECT_DOUBLE_EQ(panel.GetContentHeight(), 10 * base * zoom);
    }
    EXPECT_EQ(panel.GetZoomText(), "0.5");
    // A zoom of zero or not a number keeps the timeline's scale positive.
    for (float zoom : {0.0f, -1.0f, std::nanf("")}) {
        panel.zoomSlider = zoom;
        panel.OnZoomChanged();
        EXPECT_GT(panel.GetDistanceScale(), 0);
        EXPECT_TRUE(std::isfinite(panel.GetDistanceScale()));
    }
    rig.editor->SelectTab(Tab::FILE);
    EXPECT_FALSE(panel.IsFollowing());
    panel.zoomSlider = 3;
    panel.OnZoomChanged();  // hidden: still no subscription
    EXPECT_FALSE(panel.IsFollowing());
    const double marker = panel.GetTrackMarkerY();
    rig.editor->SeekMusic(0.5);
    EXPECT_EQ(panel.GetTrackMarkerY(), marker);
}

TEST(ComposePanelTest, DraggingUpScrubsLater) {
    ComposeRig rig({{0, 120}});
    ComposePanelDragDetector& drag = rig.panel().GetDragDetector();
    using Button = ComposePanelDragDetector::Button;
    rig.editor->SeekMusic(0.5);
    drag.OnBeginDrag(Button::Left, 100.0f);
    drag.OnDrag(Button::Left, 150.0f, 500);  // up by a tenth of the area
    // Within a sample of the song.
    EXPECT_NEAR(rig.editor->GetMusicProgress(), 0.6, 1e-5);
    drag.OnDrag(Button::Left, 100.0f, 500);  // each step from the last
    EXPECT_NEAR(rig.editor->GetMusicProgress(), 0.5, 1e-5);
    drag.OnDrag(Button::Left, -5000.0f, 500);  // far below the area: the start
    EXPECT_EQ(rig.editor->GetMusicProgress(), 0.0);
    drag.OnEndDrag(Button::Left);
    drag.OnDrag(Button::Left, 400.0f, 500);  // not dragging any more
    EXPECT_EQ(rig.editor->GetMusicProgress(), 0.0);
    drag.OnBeginDrag(Button::Right, 0.0f);
    EXPECT_FALSE(drag.IsDragging());
}

TEST(ComposePanelTest, TheValueCurveAppearsOnceTheAnalysisIsDone) {
    engine::MusicAnalysis::Result analysis;
    analysis.values = {{0.0, 0.085, 0.5f}, {1.0, 0.085, 1.0f}};
    testsupport::TempFolder dir;
    ComposeRig rig({{0, 120}}, 10, analysis);
    ComposeSpectrumTrack& track = rig.panel().GetSpectrumTrack();
    track.width = 200;
    EXPECT_TRUE(track.GetLineObjects().empty());
    EditorRig::WriteSilentWav(dir.File("song.wav"), 2.0);
    ASSERT_TRUE(rig.editor->LoadMusic(dir.File("song.wav")));
    rig.Frame(1.0 / 60);
    ASSERT_EQ(track.GetLineObjects().size(), 2u);
    const double s = rig.panel().GetDistanceScale();
    EXPECT_FLOAT_EQ(track.GetLineObjects()[1].GetPosition().y, static_cast<float>(s));
    EXPECT_FLOAT_EQ(track.GetLineObjects()[0].GetSize().x, 100.0f * track.lineWidthScale);
    EXPECT_FLOAT_EQ(track.GetLineObjects()[1].GetSize().y, static_cast<float>(track.lineHeight * s));
}

}  // namespace
}  // namespace LevelEditor
