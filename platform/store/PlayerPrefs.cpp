/*
 * Forwards each static call to one current store: the installed one if set, otherwise an in-memory
 * store made on demand. Both live in process-wide state, so values carry over between callers
 * until the store is switched or reset.
 */
#include "platform/store/PlayerPrefs.h"

#include <memory>

#include "platform/store/SaveStore.h"

namespace velkor {

namespace {

// Not owned; null selects the in-memory store.
SaveStore* installed = nullptr;

std::unique_ptr<SaveStore>& MemoryStore() {
    static std::unique_ptr<SaveStore> store;
    return store;
}

}  // namespace

// The in-memory store is left alone, so its values are visible again after Install(nullptr).
void PlayerPrefs::Install(SaveStore* store) {
    installed = store;
}

SaveStore& PlayerPrefs::Current() {
    if (installed != nullptr) {
        return *installed;
    }
    std::unique_ptr<SaveStore>& memory = MemoryStore();
    if (!memory) {
        // An empty directory makes SaveStore open in memory, with its writes counted as kept.
        memory = std::make_unique<SaveStore>(std::string());
    }
    return *memory;
}

// References obtained from Current() to the in-memory store dangle after this.
void PlayerPrefs::ResetMemoryStore() {
    MemoryStore().reset();
}

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    return Current().GetInt(key, defaultValue);
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    return Current().GetFloat(key, defaultValue);
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    return Current().GetString(key, defaultValue);
}

bool PlayerPrefs::SetInt(std::string_view key, int value) {
    return Current().SetInt(key, value);
}

bool PlayerPrefs::SetFloat(std::string_view key, float value) {
    return Current().SetFloat(key, value);
}

bool PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    return Current().SetString(key, value);
}

bool PlayerPrefs::HasKey(std::string_view key) {
    return Current().HasKey(key);
}

}  // namespace velkor
