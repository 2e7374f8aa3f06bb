// Shared material files: the input is written as a material asset and loaded. Shared materials
// stay cached for the whole process, so every input gets a file name of its own.

#include "platform/render/Material.h"

#include <cstddef>
#include <cstdint>
#include <string>

#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static unsigned long long runs = 0;
    const std::string asset = "materials/fuzz_" + std::to_string(++runs);
    const velkor::fuzz::ScratchAssets& scratch = velkor::fuzz::ScratchAssets::Get();
    scratch.Write(asset + ".json", velkor::fuzz::AsText(data, size));
    std::string error;
    if (velkor::Material* m = velkor::Material::LoadShared(asset, &error))
        (void)velkor::Material::AssetPathOf(m);
    scratch.Remove(asset + ".json");
    velkor::Debug::Reset();
    return 0;
}
