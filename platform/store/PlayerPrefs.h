#pragma once
// The game's door to the save store: static calls over the store the runtime installed. Game code
// never opens a store itself. With no store installed an in-memory one is created on first use, so
// unit tests of game classes need no set-up.

#include <string>
#include <string_view>

namespace velkor {

class SaveStore;

class PlayerPrefs {
   public:
    [[nodiscard]] static int GetInt(std::string_view key, int defaultValue = 0);
    [[nodiscard]] static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    [[nodiscard]] static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    // False when the store could not keep the write (SaveStore says why, once).
    static bool SetInt(std::string_view key, int value);
    static bool SetFloat(std::string_view key, float value);
    static bool SetString(std::string_view key, std::string_view value);
    [[nodiscard]] static bool HasKey(std::string_view key);

    // The runtime installs the store it opened; nullptr goes back to a private in-memory store.
    // The caller keeps ownership and must uninstall before destroying it.
    static void Install(SaveStore* store);
    [[nodiscard]] static SaveStore& Current();
    // Drops the private in-memory store so the next use starts empty (tests).
    static void ResetMemoryStore();
};

}  // namespace velkor
