#include "platform/input/ReplayRecorder.h"

#include "platform/core/Time.h"

namespace velkor {

std::unique_ptr<ReplayRecorder> ReplayRecorder::Open(const std::string& path, const ReplayHeader& header,
                                                     std::string* error) {
    std::unique_ptr<ReplayRecorder> r(new ReplayRecorder());
    r->path_ = path;
    r->out_.open(path, std::ios::binary | std::ios::trunc);
    if (!r->out_) {
        if (error) *error = "cannot write the replay " + path;
        return nullptr;
    }
    r->Write(ReplayFile::HeaderLine(header));
    r->EndFrame();
    ReplayRecorder* self = r.get();
    InputTap::SetListener([self](const InputEvent& e) { self->Write(ReplayFile::EventLine(Time::frameCount, e)); });
    return r;
}

ReplayRecorder::~ReplayRecorder() {
    if (!finished_) {
        InputTap::SetListener(nullptr);
        EndFrame();
    }
}

void ReplayRecorder::Command(std::string_view line) {
    if (!finished_) Write(ReplayFile::CommandLine(Time::frameCount, line));
}

void ReplayRecorder::EndFrame() {
    if (!dirty_) return;
    out_.flush();
    dirty_ = false;
}

void ReplayRecorder::Finish(long long frames, const Json& summary) {
    if (finished_) return;
    InputTap::SetListener(nullptr);
    Write(ReplayFile::EndLine(frames, summary));
    EndFrame();
    finished_ = true;
}

void ReplayRecorder::Write(const std::string& line) {
    out_ << line << '\n';
    dirty_ = true;
    ++lines_;
}

}  // namespace velkor
