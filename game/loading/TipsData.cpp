/*
 * Reads the loading screen's tips and checks them strictly. Load fetches the text and hands it to
 * Parse, which reports each fault through doc.Fail; the resulting ContentError is caught at the
 * end and becomes a false return with a message.
 */
#include "game/loading/TipsData.h"

#include "platform/core/ContentReader.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/Value.h"

using namespace velkor;

std::string TipsData::ResourcePath(std::string_view name) {
    return "resources/" + std::string(name) + ".json";
}

bool TipsData::Parse(std::string_view text, const std::string& file, TipsData& out, std::string* error) {
    try {
        const ContentReader doc = ContentReader::Parse(text, file);
        const Json& root = doc.root();
        // The checks rely on Fail throwing: the lines after them use the value as if the check had
        // passed.
        if (!root.is_object()) doc.Fail("", "expected { \"Tips\": [ \"...\", ... ] }");
        for (auto it = root.begin(); it != root.end(); ++it)
            if (it.key() != "Tips")
                doc.Fail(ContentReader::Child("", it.key()), "unknown key \"" + it.key() + "\"");
        const Json* list = ContentReader::Member(root, "Tips");
        if (!list) doc.Fail("", "missing \"Tips\"");
        if (!list->is_array()) doc.Fail("/Tips", "\"Tips\" must be an array of strings");
        if (list->empty()) doc.Fail("/Tips", "\"Tips\" needs at least one tip");
        // Tips gather in a local object, so a fault in the third tip leaves out untouched even
        // though two were already read.
        TipsData read;
        for (size_t i = 0; i < list->size(); ++i) {
            const std::string pointer = ContentReader::Child("/Tips", i);
            const Json& tip = (*list)[i];
            if (!tip.is_string()) doc.Fail(pointer, "tip " + std::to_string(i) + " is not a string");
            const std::string& said = tip.get_ref<const std::string&>();
            // A tip made of spaces, tabs and newlines counts as empty; other tips are stored
            // untrimmed. Messages number tips from 0.
            if (said.find_first_not_of(" \t\n") == std::string::npos)
                doc.Fail(pointer, "tip " + std::to_string(i) + " is empty");
            read.Tips.push_back(said);
        }
        out = std::move(read);
        return true;
    } catch (const ContentError& e) {
        if (error) *error = e.what();
        return false;
    }
}

bool TipsData::Load(std::string_view name, TipsData& out, std::string* error) {
    const std::string path = ResourcePath(name);
    std::string text;
    std::string reason;
    if (!AssetDatabase::ReadText(path, text, &reason)) {
        // No position exists in a file that could not be read, so the message points at its start.
        if (error) *error = AssetDatabase::FileOf(path) + ":1:1: " + reason;
        return false;
    }
    return Parse(text, AssetDatabase::FileOf(path), out, error);
}
