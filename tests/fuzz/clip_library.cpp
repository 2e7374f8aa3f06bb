// Legacy clip libraries (the clips of an Animation component): parsed from the input text.
// Loading reports every problem in its result and never throws.

#include <cstddef>
#include <cstdint>

#include "platform/anim/AnimationLoader.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const velkor::anim::ClipLibraryLoadResult result = velkor::anim::AnimationLoader::ParseClipLibrary(
        velkor::fuzz::AsText(data, size), "animations/fuzz_input.json");
    if (!result.ok()) (void)result.Message();
    return 0;
}
