// Prefab files: the input is written as prefabs/fuzz_input.json among the shipped prefabs and
// loaded as a template into a fresh runtime (templates are cached per runtime).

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
    velkor::fuzz::ScratchAssets::Get().Write("prefabs/fuzz_input.json", velkor::fuzz::AsText(data, size));
    velkor::PlayerPrefs::ResetMemoryStore();
    {
        velkor::Runtime rt;
        try {
            (void)velkor::SceneLoader::LoadPrefab("prefabs/fuzz_input");
        } catch (const velkor::LoadError&) {
            // A broken prefab is reported; the runtime holds no half-built template.
        }
        velkor::SceneManager::Reset();
    }
    velkor::Application::targetFrameRate = -1;
    velkor::Debug::Reset();
    return 0;
}
