// The transport against the virtual audio device: scheduled starts, the track time read from
// the audio clock, pausing, seeking, the song's end, and the bar and strip that seek.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "editor/EditorRig.h"
#include "editor/track/TrackPanel.h"

namespace LevelEditor {
namespace {

using testing::EditorRig;
using Button = TrackPanel::Button;

constexpr double BUFFER = 1024.0 / 48000.0;
constexpr double FRAME = 1.0 / 48000.0;

TEST(TrackPanelTest, WithoutASongNothingPlaysOrSeeks) {
    EditorRig rig;
    TrackPanel& track = rig.editor->GetTrackPanel();
    std::vector<double> told;
    track.OnTrackTimeChanged.Add([&](double t) { told.push_back(t); });
    track.OnPlayClick();
    EXPECT_FALSE(track.IsPlaying());
    track.SeekMusic(0.5);
    track.OnPointerDown(Button::Left, 10.0f, 100.0f);
    rig.Frame(0.5);
    EXPECT_EQ(track.GetMusicProgress(), 0.0);
    EXPECT_EQ(track.GetTrackTime(), 0.0);
    EXPECT_TRUE(told.empty());
}

TEST(TrackPanelTest, PlayStartsOnTheAudioClockAndTheTrackTimeFollowsIt) {
    EditorRig rig;
    TrackPanel& track = rig.editor->GetTrackPanel();
    rig.Frame(2.0);  // the clock is not at 0 when the song is opened
    track.Init("song.ogg", EditorRig::Song(10));
    EXPECT_NEAR(track.GetBufferDelay(), 0.0213, 0.0001);
    EXPECT_EQ(track.GetTimeText(), "00:00.000");
    EXPECT_TRUE(track.IsPlayButtonShown());

    const double clicked = track.GetDSPNow();
    track.OnPlayClick();
    EXPECT_TRUE(track.IsPauseButtonShown());
    EXPECT_FALSE(track.IsPlayButtonShown());
    // The scheduled start is where the play offset sounds.
    EXPECT_DOUBLE_EQ(track.GetDSPTime(0.0), clicked + TrackPanel::PLAY_TIME_OFFSET);
    // Before the sound the track time already counts, from the offset's lead less the buffer.
    EXPECT_NEAR(track.GetTrackTime(), -TrackPanel::PLAY_TIME_OFFSET + BUFFER, 1e-9);

    rig.Frame(1.0);
    const double trackTime = track.GetTrackTime();
    EXPECT_NEAR(trackTime, 1.0 - TrackPanel::PLAY_TIME_OFFSET + BUFFER, 1e-9);
    // The source has played from the scheduled start, and the track time runs one buffer
    // ahead of it, give or take the buffer the mixer works in.
    track.OnPauseClick();
    const double played = track.GetTrackTime();
    EXPECT_NEAR(played, 0.9, BUFFER + FRAME);
    EXPECT_NEAR(trackTime - played, BUFFER, BUFFER + FRAME);
}

TEST(TrackPanelTest, PauseKeepsThePlacePlayResumesFromIt) {
    EditorRig rig;
    TrackPanel& track = rig.editor->GetTrackPanel();
    track.Init("song.ogg", EditorRig::Song(10));
    track.OnPlayClick();
    rig.Frame(1.1);
    track.OnPauseClick();
    EXPECT_FALSE(track.IsPlaying());
    const double paused = track.GetTrackTime();
    EXPECT_NEAR(paused, 1.0, BUFFER + FRAME);
    rig.Frame(1.0);
    EXPECT_DOUBLE_EQ(track.GetTrackTime(), paused);
    track.OnPauseClick();  // ignored while stopped
    EXPECT_DOUBLE_EQ(track.GetTrackTime(), paused);

    track.OnPlayClick();
    rig.Frame(0.6);
    track.OnPauseClick();
    EXPECT_NEAR(track.GetTrackTime(), paused + 0.5, BUFFER + FRAME);
}

TEST(TrackPanelTest, SeekingWhilePlayingStopsAtTheNewPlaceAndPlayResumesFromIt) {
    EditorRig rig;
    TrackPanel& track = rig.editor->GetTrackPanel();
    track.Init("song.ogg", EditorRig::Song(10));
    std::vector<double> told;
    track.OnTrackTimeChanged.Add([&](double t) { told.push_back(t); });
    track.OnPlayClick();
    rig.Frame(1.0);
    told.clear();
    track.SeekMusic(0.5);
    EXPECT_FALSE(track.IsPlaying());
    EXPECT_EQ(told, std::vector<double>{5.0});
    EXPECT_DOUBLE_EQ(track.GetTrackTime(), 5.0);
    EXPECT_DOUBLE_EQ(track.GetMarkerProgress(), 0.5);
    EXPECT_EQ(track.GetTimeText(), "00:05.000");
    rig.Frame(0.5);
    EXPECT_DOUBLE_EQ(track.GetTrackTime(), 5.0);

    track.OnPlayClick();
    rig.Frame(0.6);  // 0.1 s lead, then half a second of song
    track.OnPauseClick();
    EXPECT_NEAR(track.GetTrackTime(), 5.5, BUFFER + FRAME);
}

TEST(TrackPanelTest, TheSongsEndStopsAndRewinds) {
    EditorRig rig;
    TrackPanel& track = rig.editor->GetTrackPanel();
    track.Init("song.ogg", EditorRig::Song(1));
    std::vector<double> told;
    track.OnTrackTimeChanged.Add([&](double t) { told.push_back(t); });
    track.OnPlayClick();
    rig.Frame(0.6);
    ASSERT_TRUE(track.IsPlaying());
    EXPECT_NEAR(told.back(), 0.5, BUFFER + FRAME);
    rig.Frame(0.6);
    rig.Frame(0.1);
    EXPECT_FALSE(track.IsPlaying());
    EXPECT_EQ(track.GetTrackTime(), 0.0);
    EXPECT_TRUE(track.IsPlayButtonShown());
}

TEST(TrackPanelTest, TheBarSeeksWithThePrimaryButtonWithinItsEnds) {
    struct Case {
        const char* what;
        Button button;
        std::optional<float> distance;
        float width;
        std::optional<double> progress;  // nothing: no seek
    };
    const Case cases[] = {
        {"a quarter in", Button::Left, 50.0f, 200.0f, 0.25},
        {"beyond the left end", Button::Left, -30.0f, 200.0f, 0.0},
        {"beyond the right end", Button::Left, 500.0f, 200.0f, 1.0},
        {"right button", Button::Right, 50.0f, 200.0f, std::nullopt},
        {"middle button", Button::Middle, 50.0f, 200.0f, std::nullopt},
        {"off the bar's plane", Button::Left, std::nullopt, 200.0f, std::nullopt},
        {"a bar of no width", Button::Left, 0.0f, 0.0f, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (bool drag : {false, true}) {
            EditorRig rig;
            TrackPanel& track = rig.editor->GetTrackPanel();
            track.Init("song.ogg", EditorRig::Song(8));
            track.SeekMusic(0.5);
            if (drag)
                track.OnDrag(c.button, c.distance, c.width);
            else
                track.OnPointerDown(c.button, c.distance, c.width);
            EXPECT_DOUBLE_EQ(track.GetMusicProgress(), c.progress.value_or(0.5));
        }
    }
}

TEST(TrackPanelTest, TheStripScrubsLikeATape) {
    struct Case {
        const char* what;
        float start, end;
        double progress;
    };
    // The strip is 400 wide; the drag starts with the song at 0.5.
    const Case cases[] = {
        {"right by a quarter goes back", 100, 200, 0.25},
        {"left by a quarter goes on", 200, 100, 0.75},
        {"ends beyond the left edge", 200, -600, 1.0},
        {"ends beyond the right edge", 100, 900, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EditorRig rig;
        rig.editor->GetTrackPanel().Init("song.ogg", EditorRig::Song(8));
        rig.editor->SeekMusic(0.5);
        TrackBar& bar = rig.editor->GetTrackBar();
        bar.OnBeginDrag(Button::Left, c.start);
        EXPECT_TRUE(bar.IsDragging());
        bar.OnDrag(Button::Left, (c.start + c.end) / 2, 400);
        bar.OnDrag(Button::Left, c.end, 400);
        bar.OnEndDrag(Button::Left);
        EXPECT_FALSE(bar.IsDragging());
        EXPECT_DOUBLE_EQ(rig.editor->GetMusicProgress(), c.progress);
    }
    // Other buttons neither begin a drag nor move the song.
    EditorRig rig;
    rig.editor->GetTrackPanel().Init("song.ogg", EditorRig::Song(8));
    rig.editor->SeekMusic(0.5);
    TrackBar& bar = rig.editor->GetTrackBar();
    bar.OnBeginDrag(Button::Right, 100.0f);
    bar.OnDrag(Button::Right, 300.0f, 400);
    EXPECT_FALSE(bar.IsDragging());
    EXPECT_DOUBLE_EQ(rig.editor->GetMusicProgress(), 0.5);
}

TEST(TrackPanelTest, AudioClockTimesKeepTheirMillisecondsHoursIn) {
    EditorRig rig;
    rig.device->Advance(int64_t{48000} * 3 * 3600);  // three hours of audio clock
    rig.audio->Update();
    TrackPanel& track = rig.editor->GetTrackPanel();
    track.Init("song.ogg", EditorRig::Song(10));
    track.OnPlayClick();
    // Half a millisecond of track time is half a millisecond of audio clock; a float near
    // 10800 s cannot tell the two apart.
    EXPECT_NEAR(track.GetDSPTime(0.0005) - track.GetDSPTime(0.0), 0.0005, 1e-9);
    EXPECT_NEAR(track.GetDSPTime(0.0), 3 * 3600 + TrackPanel::PLAY_TIME_OFFSET, 1e-9);
}

}  // namespace
}  // namespace LevelEditor
