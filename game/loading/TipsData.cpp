#include "game/loading/TipsData.h"

#include "platform/core/JsonLocator.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/Value.h"

using namespace velkor;

namespace {

std::string At(std::string_view text, const std::string& file, const std::string& pointer, const std::string& reason) {
    const TextPosition pos = JsonLocator::Find(text, pointer);
    return file + ":" + std::to_string(pos.line) + ":" + std::to_string(pos.column) + ": " + reason;
}

}  // namespace

std::string TipsData::ResourcePath(std::string_view name) { return "resources/" + std::string(name) + ".json"; }

bool TipsData::Parse(std::string_view text, const std::string& file, TipsData& out, std::string* error) {
    auto fail = [&](std::string message) {
        if (error) *error = std::move(message);
        return false;
    };
    Json doc;
    try {
        doc = Json::parse(text, nullptr, true, true);
    } catch (const Json::parse_error& e) {
        const TextPosition pos = JsonLocator::FromOffset(text, e.byte > 0 ? e.byte - 1 : 0);
        // nlohmann's text starts with "[json.exception.parse_error.101] parse error at line ...: "
        const std::string what = e.what();
        const size_t colon = what.find(": ", what.find("parse error"));
        return fail(file + ":" + std::to_string(pos.line) + ":" + std::to_string(pos.column) +
                    ": bad JSON: " + (colon != std::string::npos ? what.substr(colon + 2) : what));
    } catch (const Json::exception& e) {
        return fail(file + ":1:1: bad JSON: " + e.what());
    }
    if (!doc.is_object()) return fail(At(text, file, "", "expected { \"Tips\": [ \"...\", ... ] }"));
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "Tips") return fail(At(text, file, "/" + it.key(), "unknown key \"" + it.key() + "\""));
    if (!doc.contains("Tips")) return fail(At(text, file, "", "missing \"Tips\""));
    const Json& list = doc["Tips"];
    if (!list.is_array()) return fail(At(text, file, "/Tips", "\"Tips\" must be an array of strings"));
    if (list.empty()) return fail(At(text, file, "/Tips", "\"Tips\" needs at least one tip"));
    TipsData read;
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string pointer = "/Tips/" + std::to_string(i);
        if (!list[i].is_string()) return fail(At(text, file, pointer, "tip " + std::to_string(i) + " is not a string"));
        std::string tip = list[i].get<std::string>();
        if (tip.find_first_not_of(" \t\n") == std::string::npos)
            return fail(At(text, file, pointer, "tip " + std::to_string(i) + " is empty"));
        read.Tips.push_back(std::move(tip));
    }
    out = std::move(read);
    return true;
}

bool TipsData::Load(std::string_view name, TipsData& out, std::string* error) {
    const std::string path = ResourcePath(name);
    std::string text;
    std::string reason;
    if (!AssetDatabase::ReadText(path, text, &reason)) {
        if (error) *error = AssetDatabase::FileOf(path) + ":1:1: " + reason;
        return false;
    }
    return Parse(text, AssetDatabase::FileOf(path), out, error);
}
