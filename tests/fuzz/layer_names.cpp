// Layer names: the input is written as config/layers.json and read the way start-up reads it.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/core/LayerMask.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    velkor::fuzz::ScratchAssets::Get().Write("config/layers.json", velkor::fuzz::AsText(data, size));
    velkor::LayerMask::ResetNames();
    std::string error;
    if (velkor::LayerMask::LoadNames(&error)) {
        for (int layer = 0; layer < 32; ++layer)
            (void)velkor::LayerMask::NameToLayer(velkor::LayerMask::LayerToName(layer));
    }
    velkor::LayerMask::ResetNames();
    velkor::Debug::Reset();
    return 0;
}
