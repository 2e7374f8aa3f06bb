#pragma once
// A replay: what a run started from and every input that reached it, one JSON object a line
// (docs/replays.md). The first line is the header, then one line per input event or state-changing
// script command in the order they reached the game, each with the frame count at that moment
// ("f", handled by the frame after it), and, when the run ended normally, an end line with the
// frame count and the run's summary. A frame that ran for another length of real time than the one
// before it (a windowed run) has a "dt" line. A file without the end line is a run that was cut
// short (killed); it still plays up to its last event. Every line ends with a line feed: a last
// line without one was cut off while it was written.
//
// Reading is strict: every line must be a complete object with exactly the members of its kind,
// in range, frames never going back, nothing after the end line. Any fault is a ContentError
// naming the file, the line and the reason ("run.replay:7:1: pad_button: unknown button \"z\"").

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/InputTap.h"
#include "platform/core/Value.h"

namespace velkor {

struct ReplayHeader {
    static constexpr int kFormat = 1;

    std::string version;               // what `velkor --version` prints after "velkor "
    std::uint32_t seed = 0;            // the game's generator
    std::string mode = "game";         // "game" (windowed play), "script" or "autoplay"
    std::optional<std::string> scene;  // the scene loaded before the first frame, if any
    int quality = 0;                   // the quality level at the start
    int screenWidth = 1920;            // the UI's screen in pixels at the start
    int screenHeight = 1080;
    bool windowed = false;
    bool dev = false;
    int upgrades = 0;  // the level the bow and abilities were raised to at the start (0: none)
    float frameSeconds = 1.0f / 60.0f;  // the length of a frame until a "dt" line says otherwise
    double autoplaySeconds = 0;         // autoplay mode: the session's length and map
    std::string autoplayScene;
    // The saved values at the start: key -> {"int": n} | {"float": x} | {"string": s}.
    Json save = Json::object();
};

struct ReplayEntry {
    enum class Type { Input, Command, FrameTime };
    long long frame = 0;
    Type type = Type::Input;
    InputEvent event;           // Input
    std::string command;        // Command: a script line
    float frameSeconds = 0.0f;  // FrameTime: the real time of frame `frame + 1` and those after it
    int line = 0;               // in the file
};

struct Replay {
    ReplayHeader header;
    std::vector<ReplayEntry> entries;
    // The end line: the frames the run took and its summary; absent for a run cut short.
    std::optional<long long> endFrames;
    Json endSummary;
};

class ReplayFile {
   public:
    [[nodiscard]] static std::string HeaderLine(const ReplayHeader& header);
    [[nodiscard]] static std::string EventLine(long long frame, const InputEvent& event);
    [[nodiscard]] static std::string CommandLine(long long frame, std::string_view command);
    [[nodiscard]] static std::string FrameTimeLine(long long frame, float seconds);
    [[nodiscard]] static std::string EndLine(long long frames, const Json& summary);

    // Throw ContentError; `file` names the text in messages.
    [[nodiscard]] static Replay Parse(std::string_view text, const std::string& file);
    [[nodiscard]] static Replay Load(const std::string& path);

    // The names the file uses for mouse buttons, controller buttons and axes (nullptr beyond them).
    [[nodiscard]] static const char* MouseButtonName(int code);
    [[nodiscard]] static const char* GamepadButtonName(int code);
    [[nodiscard]] static const char* GamepadAxisName(int code);
};

}  // namespace velkor
