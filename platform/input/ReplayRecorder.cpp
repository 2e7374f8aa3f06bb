/*
 * Collects replay lines in pending_ and sends them to a plain file descriptor a frame at a time.
 * Open flushes the header at once and hooks InputTap only if that worked, so input lines come
 * after it.
 */
#include "platform/input/ReplayRecorder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/core/Time.h"

namespace velkor {

std::unique_ptr<ReplayRecorder> ReplayRecorder::Open(const std::string& path, const ReplayHeader& header,
                                                     std::string* error) {
    std::unique_ptr<ReplayRecorder> r(new ReplayRecorder());
    r->path_ = path;
    r->fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (r->fd_ < 0) {
        if (error) *error = "cannot write the replay " + path + ": " + std::strerror(errno);
        return nullptr;
    }
    r->frameSeconds_ = header.frameSeconds;
    r->Write(ReplayFile::HeaderLine(header));
    r->EndFrame();
    if (!r->ok()) {
        if (error) *error = r->error_;
        return nullptr;
    }
    // The listener keeps a raw pointer. Returning the unique_ptr does not move the object, and
    // Finish or the destructor unhooks the tap before the pointer goes stale.
    ReplayRecorder* self = r.get();
    InputTap::SetListener(
        [self](const InputEvent& e) { self->Write(ReplayFile::EventLine(Time::frameCount, e)); });
    return r;
}

ReplayRecorder::~ReplayRecorder() {
    // After Finish the tap may already belong to another recorder, so it is left alone.
    if (!finished_) InputTap::SetListener(nullptr);
    EndFrame();
    if (fd_ >= 0) ::close(fd_);
}

void ReplayRecorder::Command(std::string_view line) {
    if (!finished_) Write(ReplayFile::CommandLine(Time::frameCount, line));
}

void ReplayRecorder::FrameTime(float seconds) {
    // Compared exactly against the header's value at first, so a run at a steady length adds no
    // lines.
    if (finished_ || seconds == frameSeconds_) return;
    frameSeconds_ = seconds;
    Write(ReplayFile::FrameTimeLine(Time::frameCount, seconds));
}

void ReplayRecorder::EndFrame() {
    // One write for the frame's lines: a kill lands between frames, never inside a line (unless the
    // disk fills, which the error reports).
    size_t done = 0;
    // A write may take only part: with 100 bytes pending and 60 taken, the next round starts at
    // byte 60.
    while (done < pending_.size() && fd_ >= 0) {
        const ssize_t n = ::write(fd_, pending_.data() + done, pending_.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (error_.empty()) error_ = "cannot write the replay " + path_ + ": " + std::strerror(errno);
            break;
        }
        done += static_cast<size_t>(n);
    }
    pending_.clear();
}

void ReplayRecorder::Finish(long long frames, const Json& summary) {
    if (finished_) return;
    // Unhooked first, so no event line can follow the end line.
    InputTap::SetListener(nullptr);
    Write(ReplayFile::EndLine(frames, summary));
    EndFrame();
    finished_ = true;
}

void ReplayRecorder::Write(const std::string& line) {
    pending_ += line;
    pending_ += '\n';
    ++lines_;
}

}  // namespace velkor
