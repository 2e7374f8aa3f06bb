// The build list: the input is written as build.json and read the way start-up reads it.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/core/SceneManager.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    velkor::fuzz::ScratchAssets::Get().Write("build.json", velkor::fuzz::AsText(data, size));
    std::string error;
    if (velkor::SceneManager::LoadBuildList(&error)) {
        // Every entry can be found again by its name and index.
        for (const velkor::BuildEntry& e : velkor::SceneManager::BuildList()) {
            (void)velkor::SceneManager::FindBuildEntry(e.name);
            (void)velkor::SceneManager::FindBuildEntry(e.index);
        }
    }
    velkor::SceneManager::SetBuildList({});
    velkor::Debug::Reset();
    return 0;
}
