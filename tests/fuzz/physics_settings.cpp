// Physics settings (config/physics.json): applied from the input text to a fresh runtime's world,
// with the game's layer names known (pairs may name layers).

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/core/LayerMask.h"
#include "platform/core/Runtime.h"
#include "platform/physics/Physics.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = [] {
        velkor::fuzz::ScratchAssets::Get();
        std::string error;
        return velkor::LayerMask::LoadNames(&error);
    }();
    (void)ready;
    {
        velkor::Runtime rt;
        std::string error;
        (void)velkor::Physics::ApplySettings(std::string(velkor::fuzz::AsText(data, size)),
                                             "config/physics.json", &error);
    }
    velkor::Debug::Reset();
    return 0;
}
