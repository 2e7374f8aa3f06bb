// Animator controller files: parsed from the input text. Loading reports every problem in its
// result and never throws.

#include <cstddef>
#include <cstdint>

#include "platform/anim/AnimationLoader.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const velkor::anim::ControllerLoadResult result = velkor::anim::AnimationLoader::ParseController(
        velkor::fuzz::AsText(data, size), "animators/fuzz_input.json");
    // Building the message reads every field of the first error.
    if (!result.ok()) (void)result.Message();
    return 0;
}
