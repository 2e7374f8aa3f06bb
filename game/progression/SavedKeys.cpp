/*
 * Puts the key table to work: it spells and recognises stored keys, and reads and writes them
 * through PlayerPrefs with the row's own type and default. Reads pass the row's absent value along
 * as the fallback; writes go through a type check first. Matches is the reverse of the Key
 * overloads, and Find runs it over the table to get from a stored key back to its row.
 */
#include "game/progression/SavedKeys.h"

#include <cassert>
#include <charconv>

#include "platform/core/Application.h"
#include "platform/store/PlayerPrefs.h"

namespace VelkorProject {

namespace {

using velkor::PlayerPrefs;

// The invariant decimal form the keys use: no sign unless negative, no leading zeros.
bool IsKeyNumber(std::string_view text) {
    if (text.empty()) {
        return false;
    }
    int value = 0;
    const char* end = text.data() + text.size();
    // Parsing and printing again must give the same text, so each number has one spelling. "12x"
    // stops before the end, "02" and "-0" print back differently, and a number beyond int sets ec;
    // all are refused, while "-1" passes.
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end && std::to_string(value) == text;
}

template <typename T>
T AbsentAs(const SavedKey& row) {
    const SavedValue absent = row.Absent();
    // The local variant dies on return, but the value is copied out, and a string_view points at a
    // literal, so it stays valid.
    const T* value = std::get_if<T>(&absent);
    assert(value != nullptr && "saved key row read with another type than its own");
    return value != nullptr ? *value : T{};
}

bool IsType(const SavedKey& row, SavedType type) {
    assert(row.type == type && "saved key row used with another type than its own");
    return row.type == type;
}

}  // namespace

std::string SavedKey::Key() const {
    assert(form == KeyForm::Fixed && "a key family needs a number or a name");
    return std::string(name);
}

std::string SavedKey::Key(int number) const {
    assert((form == KeyForm::NumberPrefix || form == KeyForm::NumberSuffix) &&
           "row is not a numbered family");
    return form == KeyForm::NumberSuffix ? std::string(name) + std::to_string(number)
                                         : std::to_string(number) + std::string(name);
}

std::string SavedKey::Key(std::string_view objectName) const {
    assert(form == KeyForm::NamePrefix && "row is not a named family");
    return std::string(objectName) + std::string(name);
}

SavedValue SavedKey::Absent() const {
    return velkor::Application::isDevelopmentBuild ? development : absent;
}

int SavedKey::GetInt(std::string_view key) const {
    return PlayerPrefs::GetInt(key, AbsentAs<int>(*this));
}

float SavedKey::GetFloat(std::string_view key) const {
    return PlayerPrefs::GetFloat(key, AbsentAs<float>(*this));
}

std::string SavedKey::GetString(std::string_view key) const {
    // Read as string_view because that is the alternative SavedValue holds; asking for std::string
    // would not compile.
    return PlayerPrefs::GetString(key, AbsentAs<std::string_view>(*this));
}

void SavedKey::SetInt(std::string_view key, int value) const {
    if (IsType(*this, SavedType::Int)) {
        PlayerPrefs::SetInt(key, value);
    }
}

void SavedKey::SetFloat(std::string_view key, float value) const {
    if (IsType(*this, SavedType::Float)) {
        PlayerPrefs::SetFloat(key, value);
    }
}

void SavedKey::SetString(std::string_view key, std::string_view value) const {
    if (IsType(*this, SavedType::String)) {
        PlayerPrefs::SetString(key, value);
    }
}

bool SavedKey::HasKey(std::string_view key) const {
    return PlayerPrefs::HasKey(key);
}

// The setter is picked by what the variant holds, not by the row's type. If the two differ, the
// setter's IsType check asserts, or in release writes nothing and the key stays absent.
void SavedKey::CreateIfAbsent(std::string_view key, SavedValue value) const {
    if (PlayerPrefs::HasKey(key)) {
        return;
    }
    if (const int* i = std::get_if<int>(&value)) {
        SetInt(key, *i);
    } else if (const float* f = std::get_if<float>(&value)) {
        SetFloat(key, *f);
    } else {
        SetString(key, std::get<std::string_view>(value));
    }
}

bool SavedKey::Matches(std::string_view key) const {
    switch (form) {
        case KeyForm::Fixed:
            return key == name;
        case KeyForm::NumberPrefix:
            // The size must be strictly greater, so a bare "_BP_LEVEL_KEY" is no key. For
            // "3_BP_LEVEL_KEY", 14 minus 13 characters leaves "3" to be tested as the number.
            return key.size() > name.size() && key.ends_with(name) &&
                   IsKeyNumber(key.substr(0, key.size() - name.size()));
        case KeyForm::NumberSuffix:
            return key.size() > name.size() && key.starts_with(name) && IsKeyNumber(key.substr(name.size()));
        case KeyForm::NamePrefix:
            // Any non-empty text counts as the object name; it is not checked against existing
            // objects.
            return key.size() > name.size() && key.ends_with(name);
    }
    return false;
}

namespace SavedKeys {

// Among families the first match in table order wins. The returned pointer refers to a constant of
// the table, so it stays valid and must not be freed.
const SavedKey* Find(std::string_view key) {
    for (const SavedKey* row : All) {
        if (row->form == KeyForm::Fixed && row->Matches(key)) {
            return row;
        }
    }
    for (const SavedKey* row : All) {
        if (row->form != KeyForm::Fixed && row->Matches(key)) {
            return row;
        }
    }
    return nullptr;
}

}  // namespace SavedKeys

}  // namespace VelkorProject
