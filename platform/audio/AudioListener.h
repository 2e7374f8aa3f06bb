#pragma once
// The ears of the scene. One listener volume scales everything that plays; position and spatial
// panning are left to the device mixer (spatialBlend is stored on sources for it).

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace velkor {

class AudioListener : public Component {
   public:
    // 0..1; values outside are clamped where they are used. Applies to voices already playing too.
    static inline float volume = 1.0f;

    [[nodiscard]] static float EffectiveVolume();

    static void Reflect(TypeBuilder<AudioListener>& t);
};

}  // namespace velkor
