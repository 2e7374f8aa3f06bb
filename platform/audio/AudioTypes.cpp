/*
 * Registers the core types first, then the two audio components under the names reflection knows
 * them by.
 */
#include "platform/audio/AudioTypes.h"

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Reflection.h"

namespace velkor {

void RegisterAudioTypes() {
    RegisterCoreTypes();
    TypeRegistry::Register<AudioSource>("AudioSource");
    TypeRegistry::Register<AudioListener>("AudioListener");
}

}  // namespace velkor
