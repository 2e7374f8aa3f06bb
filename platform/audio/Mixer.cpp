#include "platform/audio/Mixer.h"

#include "platform/audio/AudioClip.h"

namespace velkor {

namespace {
// Nobody may read the record in a windowed run; the oldest entries give way past this many.
constexpr size_t kRecordLimit = 4096;
}  // namespace

VoiceId Mixer::Start(const VoiceStart& voice) {
    const VoiceId id = next_++;
    if (next_ == kNoVoice) next_ = 1;
    if (record_.size() >= kRecordLimit) record_.erase(record_.begin(), record_.begin() + kRecordLimit / 2);
    record_.push_back(Playback{voice.clip->name(), voice.sourcePath, voice.volume * listenerVolume_,
                               voice.pitch, voice.loop, voice.oneShot, voice.frame});
    OnStart(id, voice);
    return id;
}

std::vector<Playback> Mixer::TakePlaybacks() {
    std::vector<Playback> out;
    out.swap(record_);
    return out;
}

}  // namespace velkor
