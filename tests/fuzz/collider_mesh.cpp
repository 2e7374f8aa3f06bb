// Collider mesh files (meshes/*.json): parsed from the input text.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/physics/ColliderMesh.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    (void)velkor::ColliderMesh::Parse(velkor::fuzz::AsText(data, size), "meshes/fuzz_input.json", &error);
    velkor::Debug::Reset();
    return 0;
}
