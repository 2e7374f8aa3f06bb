#pragma once
// Plays a replay's entries back into the game at the point where outside input enters it: before
// the frame that follows the recorded frame count, each input event goes to the table it came
// through (the UI event system's queue, Keyboard, Mouse, Gamepad, the focus flag, the screen
// size), in the recorded order, and each script command to the caller's runner. The recorded frame
// lengths come with them: the caller steps each frame by frameSeconds().
//
// The run must take the recorded path: an entry whose frame has already passed when it comes up
// (a command that ran more frames than it did when recorded) means the replay has left the
// recording, and Feed says so instead of going on.

#include <functional>
#include <string>
#include <utility>

#include "platform/input/ReplayFile.h"

namespace velkor {

class ReplayPlayer {
   public:
    using CommandRunner = std::function<void(const std::string& line)>;

    explicit ReplayPlayer(Replay replay)
        : replay_(std::move(replay)), frameSeconds_(replay_.header.frameSeconds) {}

    // Delivers the entries recorded at `frameCount` (the runtime's count before the next frame).
    // False with a message naming the entry's line when one was due earlier. Stops after a command
    // that ran frames itself (its frames fed their own entries through the runner's step); the
    // caller then feeds again at the new count instead of stepping.
    bool Feed(long long frameCount, const CommandRunner& runCommand, std::string* error);
    // Every entry delivered and the recorded number of frames run (for a run cut short: up to the
    // frame that handles its last entry).
    [[nodiscard]] bool Done(long long frameCount) const;
    [[nodiscard]] long long lastFrame() const;
    [[nodiscard]] const Replay& replay() const { return replay_; }
    // The real time the next frame is to run for, as recorded ("dt" lines, else the header's).
    [[nodiscard]] float frameSeconds() const { return frameSeconds_; }

    // Gives one input event to its table, as the window or a script would.
    static void Apply(const InputEvent& event);

   private:
    Replay replay_;
    float frameSeconds_;
    size_t next_ = 0;
};

}  // namespace velkor
