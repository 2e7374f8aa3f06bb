/*
 * Gives the store tests a scratch directory, whole-file byte helpers and a message collector.
 * Directory and collector undo their setup in their destructors, so tests declare them before the
 * stores that use them. The sink is set through a static call, so a new collector replaces the
 * previous one.
 */
#pragma once
// A fresh directory per test under the system temp dir, removed with everything in it at the end.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/store/SaveStore.h"

namespace velkor::testing {

class StoreTestDir {
   public:
    StoreTestDir() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name =
            std::string("velkor-store-") + (info != nullptr ? info->name() : "test") + "-XXXXXX";
        // Parameterised test names contain a slash, as in IntsRoundTrip/File, which mkdtemp would
        // take for a missing parent directory.
        for (char& c : name) {
            if (c == '/') {
                c = '_';
            }
        }
        std::string pattern = (std::filesystem::temp_directory_path() / name).string();
        // mkdtemp writes the final name over the X characters, so it needs a writable,
        // null-terminated copy.
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        const char* made = mkdtemp(buffer.data());
        EXPECT_NE(made, nullptr) << "mkdtemp failed for " << pattern;
        path_ = made != nullptr ? made : pattern;
    }
    ~StoreTestDir() {
        // The error_code overload reports failure without throwing, which a destructor must not
        // do.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    StoreTestDir(const StoreTestDir&) = delete;
    StoreTestDir& operator=(const StoreTestDir&) = delete;

    [[nodiscard]] const std::string& Path() const { return path_; }
    [[nodiscard]] std::string File(const std::string& name) const { return path_ + "/" + name; }

   private:
    std::string path_;
};

inline std::string ReadBytes(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::string& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Collects what the stores say while a test runs and restores the default sink afterwards.
class SinkCapture {
   public:
    SinkCapture() {
        // The lambda holds this, hence the deleted copies and the reset in the destructor.
        SaveStore::SetMessageSink([this](const std::string& line) { lines.push_back(line); });
    }
    ~SinkCapture() { SaveStore::SetMessageSink({}); }
    SinkCapture(const SinkCapture&) = delete;
    SinkCapture& operator=(const SinkCapture&) = delete;
    std::vector<std::string> lines;
};

}  // namespace velkor::testing
