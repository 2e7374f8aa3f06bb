#pragma once
// Registers the audio component types (AudioSource, AudioListener) with the type registry. Safe to
// call more than once.

namespace velkor {

void RegisterAudioTypes();

}  // namespace velkor
