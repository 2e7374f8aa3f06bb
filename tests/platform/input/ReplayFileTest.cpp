// Replay files: every line kind written and read back unchanged, bad files refused with the line
// at fault, the recorder's whole-frame writes and what it leaves out, and the player delivering
// each entry at its frame.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/ContentError.h"
#include "platform/core/InputTap.h"
#include "platform/core/Time.h"
#include "platform/input/Gamepad.h"
#include "platform/input/Keyboard.h"
#include "platform/input/Mouse.h"
#include "platform/input/ReplayFile.h"
#include "platform/input/ReplayPlayer.h"
#include "platform/input/ReplayRecorder.h"

using namespace velkor;

namespace {

using K = InputEvent::Kind;

// Takes replays through their whole path: lines are written and parsed back, malformed texts are
// refused, live input is recorded to a temporary file, and parsed entries are fed frame by frame
// into the input tables. A replay is one JSON object per line: a header, then entries whose frames
// never go back, then an optional end line. Recorder and player both work on the static Keyboard,
// Gamepad and Time state, so the Tables fixture resets these around its tests. The three raw
// strings below join into a single header line.
const char* kHeader =
    R"({"velkor_replay":1,"version":"0.1.0","seed":7,"mode":"script","scene":"IntoTheDark","quality":2,)"
    R"("screen":[1280,720],"windowed":false,"dev":false,"upgrades":0,"frame_time":0.0166666675,)"
    R"("save":{"RudraCount":{"int":5}}})";

std::string WithHeader(const std::string& rest) {
    return std::string(kHeader) + "\n" + rest;
}

// One text is built with the line writers and parsed once, so writer and parser are held to each
// other and not to a fixed spelling. The header's scene is left unset and must come back unset,
// not as an empty name.
TEST(ReplayFile, EveryLineKindReadsBackAsWritten) {
    ReplayHeader h;
    h.version = "9.9.9";
    h.seed = 4294967295u;
    h.mode = "autoplay";
    h.quality = 3;
    h.screenWidth = 2560;
    h.screenHeight = 1440;
    h.windowed = true;
    h.dev = true;
    h.upgrades = 6;
    // A third has no exact binary form, so this shows that the written digits are enough to get
    // the same float back.
    h.frameSeconds = 1.0f / 30.0f;
    h.autoplaySeconds = 600.5;
    h.autoplayScene = "IntoTheDark";
    // Each saved value is wrapped in an object whose one member names its type. That keeps a float
    // apart from an int and a string from both.
    h.save = {
        {"RudraCount", {{"int", -3}}}, {"SoundVolume", {{"float", 0.25}}}, {"0_Bought", {{"string", "t"}}}};

    // The arguments after the kind are code, x, y, on and text, and each kind uses only some of
    // them. An axis carries its value in x, and a screen size carries its width in code and its
    // height in x.
    const std::vector<InputEvent> events = {
        InputEvent::Of(K::PointerDown, 406, 12.5f, 1079.25f),
        InputEvent::Of(K::PointerMove, 0, -3.0f, 0.125f),
        InputEvent::Of(K::PointerUp, 1, 1919.0f, 0.0f),
        InputEvent::Of(K::KeyDown, 0, 0, 0, false, "left shift"),
        InputEvent::Of(K::KeyUp, 0, 0, 0, false, "w"),
        InputEvent::Of(K::MouseDown, static_cast<int>(MouseButton::Right), 640.0f, 360.0f),
        InputEvent::Of(K::MouseUp, static_cast<int>(MouseButton::Middle), 1.0f, 2.0f),
        InputEvent::Of(K::MouseMove, 0, 0.1f, 0.2f),
        InputEvent::Of(K::GamepadConnected, 0, 0, 0, true),
        InputEvent::Of(K::GamepadButton, static_cast<int>(GamepadButton::DPadLeft), 0, 0, true),
        InputEvent::Of(K::GamepadAxis, static_cast<int>(GamepadAxis::RightTrigger), 0.3333333f),
        InputEvent::Of(K::Focus, 0, 0, 0, false),
        InputEvent::Of(K::ScreenSize, 800, 600.0f),
    };
    std::string text = ReplayFile::HeaderLine(h) + "\n";
    long long frame = 0;
    // The 13 events take frames 0 to 12, which leaves frame at 13 for the command and the frame
    // time; two entries may share a frame. The end line then says 17.
    for (const InputEvent& e : events) text += ReplayFile::EventLine(frame++, e) + "\n";
    text += ReplayFile::CommandLine(frame, "set /Player:Player.mana 5 # \"quoted\"") + "\n";
    text += ReplayFile::FrameTimeLine(frame, 0.0171234f) + "\n";
    text += ReplayFile::EndLine(frame + 4, {{"kills", 3}}) + "\n";

    const Replay r = ReplayFile::Parse(text, "t.replay");
    EXPECT_EQ(r.header.version, h.version);
    EXPECT_EQ(r.header.seed, h.seed);
    EXPECT_EQ(r.header.mode, h.mode);
    EXPECT_FALSE(r.header.scene.has_value());
    EXPECT_EQ(r.header.quality, 3);
    EXPECT_EQ(r.header.screenWidth, 2560);
    EXPECT_EQ(r.header.screenHeight, 1440);
    EXPECT_TRUE(r.header.windowed);
    EXPECT_TRUE(r.header.dev);
    EXPECT_EQ(r.header.upgrades, 6);
    EXPECT_EQ(r.header.frameSeconds, h.frameSeconds);  // the very same float
    EXPECT_EQ(r.header.autoplaySeconds, 600.5);
    EXPECT_EQ(r.header.autoplayScene, "IntoTheDark");
    EXPECT_EQ(r.header.save, h.save);

    // The two extra entries are the command and the frame time. The end line is no entry: it fills
    // endFrames and endSummary instead.
    ASSERT_EQ(r.entries.size(), events.size() + 2);
    for (size_t i = 0; i < events.size(); ++i) {
        const ReplayEntry& got = r.entries[i];
        SCOPED_TRACE(ReplayFile::EventLine(0, events[i]));
        EXPECT_EQ(got.type, ReplayEntry::Type::Input);
        EXPECT_EQ(got.frame, static_cast<long long>(i));
        EXPECT_EQ(got.line, static_cast<int>(i) + 2);
        EXPECT_EQ(got.event.kind, events[i].kind);
        EXPECT_EQ(got.event.code, events[i].code);
        // Compared exactly, not within a tolerance: a replay has to give the game the same float
        // that was recorded.
        EXPECT_EQ(got.event.x, events[i].x);
        EXPECT_EQ(got.event.y, events[i].y);
        EXPECT_EQ(got.event.on, events[i].on);
        EXPECT_EQ(got.event.text, events[i].text);
    }
    EXPECT_EQ(r.entries[events.size()].type, ReplayEntry::Type::Command);
    EXPECT_EQ(r.entries[events.size()].command, "set /Player:Player.mana 5 # \"quoted\"");
    EXPECT_EQ(r.entries[events.size() + 1].type, ReplayEntry::Type::FrameTime);
    EXPECT_EQ(r.entries[events.size() + 1].frameSeconds, 0.0171234f);
    ASSERT_TRUE(r.endFrames.has_value());
    EXPECT_EQ(*r.endFrames, frame + 4);
    EXPECT_EQ(r.endSummary, (Json{{"kills", 3}}));
}

// Without an end line, endFrames stays empty, which is how a reader tells a cut run from a
// finished one. The last line must still be whole: the table below has the same kind of text
// without its final newline, and that is refused.
TEST(ReplayFile, ARunCutShortHasNoEndLineAndStillReads) {
    const Replay r = ReplayFile::Parse(WithHeader(R"({"f":3,"e":"key_down","key":"w"})"
                                                  "\n"),
                                       "cut.replay");
    EXPECT_FALSE(r.endFrames.has_value());
    ASSERT_EQ(r.entries.size(), 1u);
    EXPECT_EQ(r.entries[0].event.text, "w");
}

struct BadFile {
    const char* name;
    std::string text;
    int line;
    const char* reason;  // a part of the message
};

class BadReplays : public ::testing::TestWithParam<BadFile> {};

TEST_P(BadReplays, AreRefusedNamingTheLine) {
    const BadFile& b = GetParam();
    // Parse reports a bad file by throwing. Returning normally is the failure here, and an
    // exception of another type passes the handler and fails the test as well.
    try {
        (void)ReplayFile::Parse(b.text, "bad.replay");
        FAIL() << "accepted: " << b.text;
    } catch (const ContentError& e) {
        EXPECT_EQ(e.file, "bad.replay");
        EXPECT_EQ(e.line, b.line) << e.what();
        EXPECT_NE(std::string(e.what()).find(b.reason), std::string::npos) << e.what();
        // A fault in the whole file has no line, so the "bad.replay:3:" form of the message is
        // asked for only where there is a line to name.
        if (b.line > 0) {
            EXPECT_NE(std::string(e.what()).find("bad.replay:" + std::to_string(b.line) + ":"),
                      std::string::npos)
                << e.what();
        }
    }
}

// A valid line with its newline, so a case built with it fails for where the line stands: before
// the header, after a blank line or after the end.
const std::string kKey = R"({"f":1,"e":"key_down","key":"w"})"
                         "\n";

// Most texts differ from a good replay in one point, so that one reason can apply. Each line but
// the deliberately cut ones ends in a newline, or "cut short" would be reported instead. The edits
// of the header count characters: index 17 is the format number after {"velkor_replay": and the
// saved value {"int":5} is 9 characters long. A change to kHeader's start, its saved value or its
// mode must be carried over here.
INSTANTIATE_TEST_SUITE_P(
    Table, BadReplays,
    ::testing::Values(
        BadFile{"empty", "", 0, "empty file"}, BadFile{"no_header", kKey, 1, "not a replay header"},
        BadFile{"other_format", WithHeader("").replace(17, 1, "2"), 1, "replay format 2"},
        BadFile{
            "header_member_missing",
            std::string(R"({"velkor_replay":1,"version":"x","seed":1,"mode":"game","scene":null})") + "\n", 1,
            "missing \"quality\""},
        BadFile{"unknown_kind", WithHeader("") + R"({"f":1,"e":"joystick","id":1})" + "\n", 2,
                "unknown event \"joystick\""},
        BadFile{"missing_field", WithHeader("") + R"({"f":1,"e":"pointer_down","id":1,"x":3})" + "\n", 2,
                "missing \"y\""},
        BadFile{"missing_frame", WithHeader("") + R"({"e":"key_up","key":"w"})" + "\n", 2, "missing \"f\""},
        BadFile{"extra_member", WithHeader("") + R"({"f":1,"e":"key_up","key":"w","x":1})" + "\n", 2,
                "unknown member \"x\""},
        BadFile{"frames_backwards",
                WithHeader("") + R"({"f":5,"e":"key_down","key":"w"})" + "\n" +
                    R"({"f":4,"e":"key_up","key":"w"})" + "\n",
                3, "frames never go back"},
        BadFile{"end_before_last_event",
                WithHeader("") + R"({"f":5,"e":"key_down","key":"w"})" + "\n" +
                    R"({"f":4,"e":"end","summary":{}})" + "\n",
                3, "before its event of frame 5"},
        BadFile{"truncated_last_line", WithHeader("") + kKey + R"({"f":2,"e":"key_up","ke)", 3, "cut short"},
        BadFile{"last_line_without_end", WithHeader("") + R"({"f":2,"e":"key_up","key":"w"})", 2,
                "cut short"},
        BadFile{"not_json", WithHeader("") + "f=1 key w\n", 2, "bad JSON"},
        BadFile{"not_an_object", WithHeader("") + "[1,2]\n", 2, "a JSON object"},
        BadFile{"blank_line", WithHeader("") + "\n" + kKey, 2, "empty line"},
        BadFile{"after_end", WithHeader("") + R"({"f":4,"e":"end","summary":{}})" + "\n" + kKey, 3,
                "after the end line"},
        BadFile{"second_header", WithHeader("") + kHeader + "\n", 2, "a second header"},
        BadFile{"unknown_pad_button",
                WithHeader("") + R"({"f":1,"e":"pad_button","button":"z","down":true})" + "\n", 2,
                "unknown button \"z\""},
        BadFile{"unknown_mouse_button",
                WithHeader("") + R"({"f":1,"e":"mouse_down","button":"side","x":1,"y":1})" + "\n", 2,
                "unknown mouse button"},
        BadFile{"pointer_out_of_range",
                WithHeader("") + R"({"f":1,"e":"pointer_move","id":1,"x":1e999,"y":1})" + "\n", 2,
                "number overflow"},
        BadFile{"negative_frame", WithHeader("") + R"({"f":-1,"e":"key_down","key":"w"})" + "\n", 2,
                "f: -1 is out of range"},
        BadFile{"zero_frame_time", WithHeader("") + R"({"f":1,"e":"dt","s":0})" + "\n", 2, "more than 0"},
        BadFile{"empty_command", WithHeader("") + R"({"f":1,"e":"command","line":""})" + "\n", 2,
                "one non-empty script line"},
        BadFile{"bad_saved_value",
                std::string(kHeader).replace(std::string(kHeader).find("{\"int\":5}"), 9, "{\"int\":\"5\"}") +
                    "\n",
                1, "save: \"RudraCount\""},
        BadFile{"bad_mode",
                std::string(kHeader).replace(std::string(kHeader).find("script"), 6, "movie") + "\n", 1,
                "mode"}),
    [](const ::testing::TestParamInfo<BadFile>& p) { return std::string(p.param.name); });

// Gives each test cleared tables and a file path of its own. The test's name is in the path, so
// tests of this fixture do not share a file.
class Tables : public ::testing::Test {
   protected:
    void SetUp() override {
        Keyboard::Reset();
        Gamepad::Reset();
        Time::Reset();
        path_ = (std::filesystem::temp_directory_path() /
                 ("velkor-replay-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                  "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".replay"))
                    .string();
    }
    void TearDown() override {
        // The listener goes first, so nothing the resets below do can reach a recorder.
        InputTap::SetListener(nullptr);
        Keyboard::Reset();
        Gamepad::Reset();
        Time::Reset();
        // Tests that write no file pass here too: removing a path that does not exist returns
        // false and does not throw.
        std::filesystem::remove(path_);
    }
    // Reads the file from the start on each call, also while the recorder has it open, so it shows
    // just what has been written out so far. Binary mode keeps the line ends as they are on disk.
    [[nodiscard]] std::string FileText() const {
        std::ifstream in(path_, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::string path_;
};

// The frame time keeps its default, which the recorder test passes back as the unchanged value.
ReplayHeader SomeHeader() {
    ReplayHeader h;
    h.version = "1";
    h.mode = "script";
    return h;
}

// The recorder is never handed the input: opening it makes it listen to what the tables report,
// and each entry takes its frame from Time::frameCount. Six entries are expected, four at frame 3
// (key, connection, button, frame time) and two at frame 4 (key up, command).
TEST_F(Tables, TheRecorderWritesWholeFramesAndLeavesOutTheGamesOwnInput) {
    std::string error;
    auto recorder = ReplayRecorder::Open(path_, SomeHeader(), &error);
    ASSERT_TRUE(recorder) << error;
    const std::string headerOnly = FileText();
    // The header is already on disk after Open, so a run that stops before its first frame ends
    // still leaves a file that can be read.
    EXPECT_EQ(std::count(headerOnly.begin(), headerOnly.end(), '\n'), 1);

    Time::frameCount = 3;
    // Recorded as "w", the table's own spelling, and not as it was typed here.
    Keyboard::Press("W");
    Keyboard::Press("w");  // a held key's repeat is no new press
    Gamepad::SetConnected(true);
    Gamepad::SetButton(GamepadButton::A, true);
    {
        // What the game sends while it runs is its own answer to the input above.
        const InputTap::GameScope frame;
        // Both calls still change the tables; they only stay out of the file. Recorded, they would
        // arrive twice in a replay, once from the file and once from the game. Leaving the block
        // ends this, and the release of "w" further down is recorded again.
        Keyboard::Press("j");
        Gamepad::SetAxis(GamepadAxis::LeftX, 1.0f);
    }
    recorder->FrameTime(SomeHeader().frameSeconds);  // unchanged: no line
    // Differs from the header's frame time, so it becomes the fourth entry, after the input of the
    // same frame.
    recorder->FrameTime(0.02f);
    EXPECT_EQ(FileText(), headerOnly) << "nothing of a frame reaches the file before it ends";
    recorder->EndFrame();
    Time::frameCount = 4;
    Keyboard::Release("w");
    recorder->Command("load IntoTheDark");
    // Frame 4 has had no EndFrame, so Finish has to write out its two waiting entries before the
    // end line.
    recorder->Finish(9, {{"ok", true}});
    Keyboard::Press("x");  // after the end: not recorded

    const Replay r = ReplayFile::Parse(FileText(), path_);
    ASSERT_EQ(r.entries.size(), 6u) << FileText();
    EXPECT_EQ(r.entries[0].event.kind, K::KeyDown);
    EXPECT_EQ(r.entries[0].event.text, "w");
    EXPECT_EQ(r.entries[0].frame, 3);
    EXPECT_EQ(r.entries[1].event.kind, K::GamepadConnected);
    EXPECT_EQ(r.entries[2].event.kind, K::GamepadButton);
    EXPECT_EQ(r.entries[2].event.code, static_cast<int>(GamepadButton::A));
    EXPECT_EQ(r.entries[3].type, ReplayEntry::Type::FrameTime);
    EXPECT_EQ(r.entries[3].frameSeconds, 0.02f);
    EXPECT_EQ(r.entries[4].event.kind, K::KeyUp);
    EXPECT_EQ(r.entries[4].frame, 4);
    EXPECT_EQ(r.entries[5].type, ReplayEntry::Type::Command);
    EXPECT_EQ(r.entries[5].command, "load IntoTheDark");
    EXPECT_EQ(*r.endFrames, 9);
}

// A failed Open returns nothing, says which path it could not write, and leaves no listener behind
// that would go on receiving input.
TEST_F(Tables, TheRecorderFailsClearlyWhereItCannotWrite) {
    std::string error;
    auto recorder = ReplayRecorder::Open("/nonexistent-dir/x.replay", SomeHeader(), &error);
    EXPECT_FALSE(recorder);
    EXPECT_NE(error.find("cannot write the replay /nonexistent-dir/x.replay"), std::string::npos) << error;
    EXPECT_FALSE(InputTap::Listening());
}

// Input entries go straight into the tables, commands go to the callback, and a frame time changes
// what the player reports. Feed is called once per frame in rising order and delivers just the
// entries of that frame.
TEST_F(Tables, ThePlayerGivesEachEntryToItsTableAtItsFrame) {
    const Replay replay =
        ReplayFile::Parse(WithHeader(R"({"f":0,"e":"pad_connected","on":true})"
                                     "\n"
                                     R"({"f":0,"e":"key_down","key":"w"})"
                                     "\n"
                                     R"({"f":0,"e":"command","line":"seed 3"})"
                                     "\n"
                                     R"({"f":2,"e":"pad_axis","axis":"left_trigger","value":0.75})"
                                     "\n"
                                     R"({"f":2,"e":"dt","s":0.05})"
                                     "\n"
                                     R"({"f":2,"e":"key_up","key":"w"})"
                                     "\n"
                                     R"({"f":5,"e":"end","summary":{}})"
                                     "\n"),
                          "p.replay");
    ReplayPlayer player(replay);
    std::vector<std::string> commands;
    auto run = [&](const std::string& line) { commands.push_back(line); };
    std::string error;
    // Before anything is fed, the frame time is the header's; it becomes 0.05 only when the entry
    // of frame 2 is delivered.
    EXPECT_EQ(player.frameSeconds(), replay.header.frameSeconds);
    ASSERT_TRUE(player.Feed(0, run, &error)) << error;
    EXPECT_TRUE(Gamepad::IsConnected());
    EXPECT_TRUE(Keyboard::IsHeld("w"));
    EXPECT_EQ(commands, std::vector<std::string>{"seed 3"});
    // A frame without entries is no error: Feed succeeds and leaves the tables as they were.
    ASSERT_TRUE(player.Feed(1, run, &error));
    EXPECT_TRUE(Keyboard::IsHeld("w")) << "frame 2's release came a frame early";
    EXPECT_FALSE(player.Done(1));
    ASSERT_TRUE(player.Feed(2, run, &error));
    EXPECT_FALSE(Keyboard::IsHeld("w"));
    EXPECT_FLOAT_EQ(Gamepad::Axis(GamepadAxis::LeftTrigger), 0.75f);
    EXPECT_TRUE(Gamepad::IsHeld(GamepadButton::LeftTrigger))
        << "the trigger as a button, as the window gives it";
    EXPECT_EQ(player.frameSeconds(), 0.05f);
    // The last entry was delivered at frame 2, but the end line says 5. Frames 2 to 4 had no input
    // and still belong to the run, so Done follows the end line and not the last entry.
    EXPECT_FALSE(player.Done(4)) << "the recorded run went on to frame 5";
    EXPECT_TRUE(player.Done(5));
}

TEST_F(Tables, AnEntryWhoseFrameHasPassedMeansTheReplayLeftItsRecording) {
    const Replay replay = ReplayFile::Parse(WithHeader(R"({"f":1,"e":"key_down","key":"w"})"
                                                       "\n"),
                                            "late.replay");
    ReplayPlayer player(replay);
    std::string error;
    // Feeding starts at frame 2, so the entry of frame 1 can no longer come on time. Feed refuses
    // instead of delivering it late, which would let the run drift from its recording unnoticed.
    // No callback is needed, as the replay holds no command.
    EXPECT_FALSE(player.Feed(2, nullptr, &error));
    EXPECT_NE(error.find("line 2 was recorded at frame 1"), std::string::npos) << error;
    // The late key must not have reached the table either.
    EXPECT_FALSE(Keyboard::IsHeld("w"));
}

}  // namespace
