/*
 * Checks that DebugView::RenderLog turns a console's log into rich text, with each item on its own
 * line inside a colour tag chosen by its LogKind.
 */
#include <gtest/gtest.h>

#include "engine/console/CommandConsole.h"
#include "screens/debug/DebugView.h"

namespace {

TEST(DebugViewTest, TheLogRendersOneColouredLinePerItem) {
    // The five colours differ, so a kind drawn with another kind's colour fails the comparison.
    // Error and Exception share errorColor.
    engine::CommandConsole console;
    console.warningColor = engine::Color::FromRGB24(0xFFC83D);
    // Channels are scaled to bytes: 0.3019608 * 255 = 77 = 4D and 0.3686275 * 255 = 94 = 5E,
    // giving #FF4D5E.
    console.errorColor = engine::Color(1, 0.3019608f, 0.3686275f, 0.5f);  // alpha is dropped
    console.foregroundColor = engine::Color::FromRGB24(0x0A0B0C);
    console.inputColor = engine::Color::FromRGB24(0x123456);
    console.shellColor = engine::Color::FromRGB24(0xABCDEF);
    EXPECT_EQ(DebugView::RenderLog(console), "");

    console.Log().Add(engine::LogKind::Warning, "careful");
    console.Log().Add(engine::LogKind::Error, "broken");
    console.Log().Add(engine::LogKind::Exception, "thrown");
    console.Log().Add(engine::LogKind::Message, "plain");
    console.Log().Add(engine::LogKind::Input, "> next");
    console.Log().Add(engine::LogKind::ShellMessage, "demo_song_1");
    EXPECT_EQ(DebugView::RenderLog(console),
              "<color=#FFC83D>careful</color>\n"
              "<color=#FF4D5E>broken</color>\n"
              "<color=#FF4D5E>thrown</color>\n"
              "<color=#0A0B0C>plain</color>\n"
              "<color=#123456>> next</color>\n"
              "<color=#ABCDEF>demo_song_1</color>\n");
}

}  // namespace
