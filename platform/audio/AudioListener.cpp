/*
 * Supplies the listener gain and exposes the shared volume to reflection.
 */
#include "platform/audio/AudioListener.h"

#include <algorithm>
#include <cmath>

namespace velkor {

float AudioListener::EffectiveVolume() {
    // std::clamp would pass NaN through, so non-finite values become silence.
    if (!std::isfinite(volume)) return 0.0f;
    return std::clamp(volume, 0.0f, 1.0f);
}

void AudioListener::Reflect(TypeBuilder<AudioListener>& t) {
    t.Static("volume", &AudioListener::volume);
}

}  // namespace velkor
