// Synthesised sound recipes (audio/*.json): parsed from the input text; short recipes that parse
// are rendered too, since a recipe the parser accepts must also play.

#include <cstddef>
#include <cstdint>

#include "platform/audio/SynthRecipe.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

// Longer clips cost a run per second of samples without reaching any new code.
constexpr float kLongestRendered = 0.25f;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const velkor::SynthRecipe recipe =
            velkor::SynthRecipe::Parse(velkor::fuzz::AsText(data, size), "audio/fuzz_input.json");
        if (recipe.duration <= kLongestRendered) (void)recipe.Render();
    } catch (const velkor::RecipeError&) {
        // A broken recipe is reported with its line and column.
    }
    return 0;
}
