#pragma once
// What the fuzz targets share: the input as text, and a scratch copy of the shipped content for
// the loaders that only read files through AssetDatabase.
//
// Every target runs headless: no window, no sound device (the audio layer keeps its null mixer),
// an in-memory save store. A target treats the loader's documented error for bad content as a
// normal outcome; anything else that escapes (a library exception, a sanitizer report) is a crash.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/core/Debug.h"
#include "platform/core/SceneLoader.h"

namespace velkor::fuzz {

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// A per-process copy of assets/ under the temporary directory (fuzz.sh points TMPDIR into its
// build directory). AssetDatabase reads from it; targets write the input over one of its files.
class ScratchAssets {
   public:
    static ScratchAssets& Get() {
        static ScratchAssets scratch;
        return scratch;
    }

    [[nodiscard]] const std::filesystem::path& Root() const { return root_; }

    // Writes `text` as the asset file `relative` ("prefabs/fuzz_input.json").
    void Write(const std::string& relative, std::string_view text) const {
        const std::filesystem::path file = root_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
    }

    void Remove(const std::string& relative) const {
        std::error_code ec;
        std::filesystem::remove(root_ / relative, ec);
    }

    ScratchAssets(const ScratchAssets&) = delete;
    ScratchAssets& operator=(const ScratchAssets&) = delete;

   private:
    ScratchAssets() {
        root_ = std::filesystem::temp_directory_path() / ("velkor-fuzz-" + std::to_string(::getpid()));
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
        std::filesystem::copy(std::filesystem::path(VELKOR_SOURCE_DIR) / "assets", root_,
                              std::filesystem::copy_options::recursive);
        AssetDatabase::SetRoot(root_.string());
        // Thousands of runs a second would otherwise flood stderr with the loaders' warnings.
        Debug::SetEcho(false);
    }
    ~ScratchAssets() {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }

    std::filesystem::path root_;
};

}  // namespace velkor::fuzz
