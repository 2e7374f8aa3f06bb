// Scene files: the input is the text of a scene, built into a fresh runtime with every component
// type the game registers, against the shipped prefabs.

#include <cstddef>
#include <cstdint>

#include "game/GameTypes.h"
#include "platform/core/Application.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/SceneManager.h"
#include "platform/store/PlayerPrefs.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/GameContent.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = velkor::fuzz::PrepareGameContent();
    (void)ready;
    velkor::PlayerPrefs::ResetMemoryStore();
    {
        velkor::Runtime rt;
        try {
            velkor::SceneLoader::LoadTextInto(velkor::fuzz::AsText(data, size), "scenes/fuzz_input.json",
                                              rt.ActiveScene());
        } catch (const velkor::LoadError&) {
            // A broken scene is reported, and nothing of it stays behind.
        }
        velkor::SceneManager::Reset();
    }
    velkor::Application::targetFrameRate = -1;
    velkor::Debug::Reset();
    return 0;
}
