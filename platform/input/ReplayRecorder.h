#pragma once
// Writes a replay as the run goes: the header when it opens, then every input event the tables
// report through InputTap, every script command it is told of and every change of the frame's
// length, each with the frame count when it came. The lines of a frame reach the file in one write
// when the frame ends (EndFrame), so a killed process leaves a file of whole lines that plays up to
// its last complete frame. Finish writes the end line with the run's summary.
//
// One recorder listens at a time; it stops listening when finished or destroyed.

#include <memory>
#include <string>
#include <string_view>

#include "platform/input/ReplayFile.h"

namespace velkor {

class ReplayRecorder {
   public:
    // Creates (or empties) `path` and writes the header; nullptr with a message when it cannot.
    static std::unique_ptr<ReplayRecorder> Open(const std::string& path, const ReplayHeader& header,
                                                std::string* error);
    ~ReplayRecorder();
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    // A script line that changes the game other than by input (load, set, call...), about to run.
    void Command(std::string_view line);
    // The real time the coming frame runs for; written only when it differs from the last one.
    void FrameTime(float seconds);
    // The frame is done: what it received reaches the disk.
    void EndFrame();
    // The end line; nothing is recorded after it.
    void Finish(long long frames, const Json& summary);

    [[nodiscard]] const std::string& path() const { return path_; }
    [[nodiscard]] long long lines() const { return lines_; }
    // False once a write failed (disk full...); the message says what happened.
    [[nodiscard]] bool ok() const { return error_.empty(); }
    [[nodiscard]] const std::string& error() const { return error_; }

   private:
    ReplayRecorder() = default;
    void Write(const std::string& line);

    std::string path_;
    int fd_ = -1;
    std::string pending_;
    std::string error_;
    float frameSeconds_ = 0.0f;
    bool finished_ = false;
    long long lines_ = 0;
};

}  // namespace velkor
