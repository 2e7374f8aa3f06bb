/*
 * Moves a save between the store and a JSON file, along two mirrored paths. Going out, stored
 * values are filtered against the SavedKeys rows, turned into text by Format and put in place by a
 * rename. Coming in, the text goes through Parse, which hands the entry of each known key to
 * CheckValue and yields either the full entry list or a list of problems; only then is the store
 * copied and replaced. No state is kept between calls, and Import and Export report a failure
 * through a result whose ok stays false.
 */
#include "game/progression/SaveTransfer.h"

#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>
#include <system_error>

#include "game/progression/SavedKeys.h"
#include "platform/core/ContentError.h"
#include "platform/core/ContentReader.h"

namespace VelkorProject {

namespace {

namespace fs = std::filesystem;
using velkor::ContentReader;
using velkor::SaveStore;
using velkor::StoredValue;
using Json = ContentReader::Json;

// These words are part of the file format: CheckValue compares a file's "type" with them, and
// Format writes the same three as literals. Changing one here alone would make exported files fail
// their own import.
const char* TypeName(SavedType type) {
    switch (type) {
        case SavedType::Int:
            return "int";
        case SavedType::Float:
            return "float";
        case SavedType::String:
            return "string";
    }
    return "?";
}

// Default stream formatting keeps six significant digits, so a limit of 6.0 prints as "6" but the
// top of kNotNegative, 2147483647, prints as "2.14748e+09". Good enough for a message, not for a
// value that must be read back.
std::string Number(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

// For kLevel this gives "1..6"; a row left with the default range would show infinite ends.
std::string RangeText(const SavedRange& r) {
    return Number(r.low) + ".." + Number(r.high);
}

// The result is 15 characters, so the buffer has room to spare for the terminator. It resolves to
// whole seconds, which is why Import still has to test whether a backup name is taken.
std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &parts);
    return buffer;
}

// The value of one key of the file, checked against its row; empty with `*why` set when refused.
std::optional<StoredValue> CheckValue(const SavedKey& row, const Json& entry, std::string* why) {
    if (!entry.is_object()) {
        *why = "expected an object with \"type\" and \"value\", got " + ContentReader::Show(entry);
        return std::nullopt;
    }
    // Extra members are refused, not ignored, so a misspelled "value" is reported by its own name
    // before the check for missing members runs.
    for (const auto& [member, ignored] : entry.items()) {
        if (member != "type" && member != "value") {
            *why = "unknown member \"" + member + "\"";
            return std::nullopt;
        }
    }
    const Json* type = ContentReader::Member(entry, "type");
    const Json* value = ContentReader::Member(entry, "value");
    if (type == nullptr || value == nullptr) {
        *why = type == nullptr ? "no \"type\"" : "no \"value\"";
        return std::nullopt;
    }
    // The declared type must agree with the row before the value is looked at. is_string comes
    // first because get<std::string> throws on any other kind of JSON value.
    if (!type->is_string() || type->get<std::string>() != TypeName(row.type)) {
        *why =
            std::string("the type must be \"") + TypeName(row.type) + "\", got " + ContentReader::Show(*type);
        return std::nullopt;
    }
    switch (row.type) {
        case SavedType::Int: {
            const long long lo = std::numeric_limits<int>::min();
            const long long hi = std::numeric_limits<int>::max();
            // The bounds are those of int, held in a wider type, so a number too large for int is
            // refused here and the narrowing cast at the end of this case loses nothing.
            std::optional<long long> i =
                value->is_number() ? ContentReader::ToInteger(*value, lo, hi) : std::nullopt;
            if (!i) {
                *why = value->is_number() ? ContentReader::IntegerProblem(*value, lo, hi)
                                          : "expected a whole number, got " + ContentReader::Show(*value);
                return std::nullopt;
            }
            // A double represents every 32-bit int exactly, so comparing as double cannot shift a
            // value across a limit. For a level row, 6 passes and 7 is refused with "7 is out of
            // range (1..6)".
            if (!row.range.Contains(static_cast<double>(*i))) {
                *why = std::to_string(*i) + " is out of range (" + RangeText(row.range) + ")";
                return std::nullopt;
            }
            return StoredValue(std::in_place_type<int>, static_cast<int>(*i));
        }
        case SavedType::Float: {
            std::optional<float> f = ContentReader::ToFloat(*value);
            if (!f) {
                *why = value->is_number() ? ContentReader::Show(*value) + " is too large for a float"
                                          : "expected a number, got " + ContentReader::Show(*value);
                return std::nullopt;
            }
            // The range is tested on the converted float, the value that would be stored, while
            // the message shows the number as the file wrote it.
            if (!row.range.Contains(static_cast<double>(*f))) {
                *why = ContentReader::Show(*value) + " is out of range (" + RangeText(row.range) + ")";
                return std::nullopt;
            }
            return StoredValue(std::in_place_type<float>, *f);
        }
        case SavedType::String: {
            if (!value->is_string()) {
                *why = "expected a string, got " + ContentReader::Show(*value);
                return std::nullopt;
            }
            const std::string& text = value->get_ref<const std::string&>();
            // size() counts bytes, not characters, so an accented letter in UTF-8 counts as two or
            // more.
            if (!row.range.Contains(static_cast<double>(text.size()))) {
                *why = "a text of " + std::to_string(text.size()) + " bytes is out of range (" +
                       RangeText(row.range) + " bytes)";
                return std::nullopt;
            }
            return StoredValue(std::in_place_type<std::string>, text);
        }
    }
    return std::nullopt;
}

// Builds the shared refusal text: one "file: problem" line per entry, then a closing line saying
// the save is unchanged. Two problems therefore give three lines. Callers must use it only while
// that last line holds, that is, before ReplaceAll has succeeded.
SaveTransferResult Refused(const std::string& file, const std::vector<std::string>& problems) {
    SaveTransferResult r;
    for (const std::string& p : problems) {
        if (!r.message.empty()) {
            r.message += "\n";
        }
        r.message.append(file).append(": ").append(p);
    }
    if (!r.message.empty()) {
        r.message += "\n";
    }
    r.message += file + ": nothing was imported; the save is unchanged";
    return r;
}

}  // namespace

// Problems come in two kinds. A fault in the document's frame (syntax, format, version, no "keys"
// object) returns at once, since nothing after it could be judged. Unknown members and bad keys
// are gathered instead, so one run reports them all. Both output arguments are cleared first, so
// their old contents never leak into the result.
bool SaveTransfer::Parse(const std::string& text, Entries* entries, std::vector<std::string>* problems) {
    entries->clear();
    problems->clear();
    std::string reason;
    std::optional<Json> doc = ContentReader::ParseValue(text, &reason);
    if (!doc) {
        // The same parse as a content file, for the line and column of the fault.
        try {
            (void)ContentReader::Parse(text, "save");
        } catch (const velkor::ContentError& e) {
            reason =
                "line " + std::to_string(e.line) + ", column " + std::to_string(e.column) + ": " + e.reason;
        }
        problems->push_back(reason.empty() ? "bad JSON" : reason);
        return false;
    }
    // "line N: " for the value at `pointer`.
    auto at = [&text](const std::string& pointer) {
        // Captures the text by reference, so it is usable only inside this call. The line is
        // looked up only when a problem is being reported.
        return "line " + std::to_string(ContentReader::Locate(text, pointer).line) + ": ";
    };
    if (!doc->is_object()) {
        problems->push_back("expected a JSON object, got " + ContentReader::Show(*doc));
        return false;
    }
    // Checked before the version, so that an unrelated JSON file is told it is no saved game
    // instead of getting a complaint about its version.
    const Json* format = ContentReader::Member(*doc, "format");
    if (format == nullptr || !format->is_string() || format->get<std::string>() != kFormat) {
        problems->push_back(std::string("not a saved game (\"format\" must be \"") + kFormat + "\")");
        return false;
    }
    const Json* version = ContentReader::Member(*doc, "version");
    // The upper bound is far above kVersion on purpose of the message: version 2 is still read as
    // a number and reaches the "made by a newer game" text below, while version 0 gets the same
    // refusal without that hint.
    std::optional<long long> v =
        version != nullptr ? ContentReader::ToInteger(*version, 0, 1LL << 40) : std::nullopt;
    if (!v) {
        problems->push_back("\"version\" must be a whole number, got " +
                            (version != nullptr ? ContentReader::Show(*version) : std::string("nothing")));
        return false;
    }
    if (*v != kVersion) {
        problems->push_back("version " + std::to_string(*v) +
                            " is not known to this game (it reads version " + std::to_string(kVersion) +
                            (*v > kVersion ? "; the file was made by a newer game)" : ")"));
        return false;
    }
    for (const auto& [member, ignored] : doc->items()) {
        if (member != "format" && member != "version" && member != "keys") {
            problems->push_back(at(ContentReader::Child("", member)) + "unknown member \"" + member + "\"");
        }
    }
    const Json* keys = ContentReader::Member(*doc, "keys");
    // An empty "keys" object passes. Parse then succeeds with no entries, and Import asks the
    // store to hold nothing at all.
    if (keys == nullptr || !keys->is_object()) {
        problems->push_back("\"keys\" must be an object");
        return false;
    }
    for (const auto& [key, entry] : keys->items()) {
        // Find also settles keys of families: "Level2" leads to the LevelOpen row, while "Level02"
        // matches no row and is reported.
        const SavedKey* row = SavedKeys::Find(key);
        if (row == nullptr) {
            problems->push_back(at(ContentReader::Child("/keys", key)) + "key '" + key +
                                "': not a key of this game");
            continue;
        }
        std::string why;
        std::optional<StoredValue> value = CheckValue(*row, entry, &why);
        if (!value) {
            problems->push_back(
                at(ContentReader::Child("/keys", key)).append("key '").append(key).append("': ").append(why));
            continue;
        }
        entries->emplace_back(key, std::move(*value));
    }
    // All or nothing: with forty good keys and one bad one the caller gets an empty list, so a
    // partial set cannot reach the store by mistake.
    if (!problems->empty()) {
        entries->clear();
        return false;
    }
    return true;
}

// The inverse of Parse: its frame and type words must stay in step with the checks there. Entries
// are assigned by key, so if a key came twice the later value would win.
std::string SaveTransfer::Format(const Entries& entries) {
    Json keys = Json::object();
    for (const auto& [key, value] : entries) {
        Json entry;
        if (const int* i = std::get_if<int>(&value)) {
            // A braced list whose items are all pairs starting with a string becomes a JSON
            // object, not an array; the added outer braces here rely on that.
            entry = {{"type", "int"}, {"value", *i}};
        } else if (const float* f = std::get_if<float>(&value)) {
            // Widened to a double exactly and written with every digit a double needs, so the
            // same float comes back.
            entry = {{"type", "float"}, {"value", static_cast<double>(*f)}};
        } else {
            entry = {{"type", "string"}, {"value", std::get<std::string>(value)}};
        }
        keys[key] = std::move(entry);
    }
    Json doc = {{"format", kFormat}, {"version", kVersion}, {"keys", std::move(keys)}};
    return doc.dump(2) + "\n";
}

SaveTransferResult SaveTransfer::Export(const SaveStore& store, const std::string& file) {
    SaveTransferResult r;
    Entries entries;
    for (const std::string& key : store.Keys()) {
        const SavedKey* row = SavedKeys::Find(key);
        std::optional<StoredValue> value = store.Get(key);
        // The tests run in this order because the block below dereferences both the row and the
        // value.
        bool fits = row != nullptr && value.has_value();
        if (fits) {
            const bool typeMatches =
                (row->type == SavedType::Int && std::holds_alternative<int>(*value)) ||
                (row->type == SavedType::Float && std::holds_alternative<float>(*value)) ||
                (row->type == SavedType::String && std::holds_alternative<std::string>(*value));
            const float* f = std::get_if<float>(&*value);
            fits = typeMatches && (f == nullptr || std::isfinite(*f));
        }
        if (!fits) {
            // Not the game's (another program's key, a value of another type than its row's, a
            // float that JSON cannot hold): an import could not take it back.
            r.skipped.push_back(key);
            continue;
        }
        entries.emplace_back(key, std::move(*value));
    }
    // Placed beside the target so that the rename stays within one file system; a rename across
    // two would fail.
    const std::string temporary = file + ".partial";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << Format(entries);
        // Closing flushes the buffer, so a full disk may show only now; testing the stream earlier
        // could miss it. A failed open is caught by the same test, as the stream stays in its
        // failed state.
        out.close();
        if (!out) {
            std::error_code ec;
            fs::remove(temporary, ec);
            r.message = file + ": cannot write the file";
            return r;
        }
    }
    std::error_code ec;
    fs::rename(temporary, file, ec);
    if (ec) {
        fs::remove(temporary, ec);
        r.message = file + ": cannot write the file (" + ec.message() + ")";
        return r;
    }
    r.ok = true;
    r.keyCount = static_cast<int>(entries.size());
    r.message = "exported " + std::to_string(r.keyCount) + " saved values to " + file;
    // Skipped keys do not make the export a failure: ok stays true and the message lists them.
    if (!r.skipped.empty()) {
        r.message += "; left out " + std::to_string(r.skipped.size()) + " that are not the game's:";
        for (const std::string& key : r.skipped) {
            r.message += " '" + key + "'";
        }
    }
    return r;
}

// The order carries the guarantee: read, parse, check that the store is writable, copy, replace.
// Each step returns on failure, so the store is not written until all the others have passed.
SaveTransferResult SaveTransfer::Import(SaveStore& store, const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return Refused(file, {"cannot read the file"});
    }
    std::ostringstream text;
    text << in.rdbuf();
    Entries entries;
    std::vector<std::string> problems;
    if (!Parse(text.str(), &entries, &problems)) {
        return Refused(file, problems);
    }
    if (!store.KeepsWrites()) {
        // Checked before the backup: a save that cannot take the import keeps no copy either.
        return Refused(file, {"the save cannot be written here (" +
                              (store.Path().empty() ? std::string("it lives in memory") : store.Path()) +
                              " is read-only or could not be opened)"});
    }
    SaveTransferResult r;
    // A store without a path lives in memory and has no file to copy; backupPath then stays empty
    // and the final message leaves the backup out.
    if (!store.Path().empty()) {
        std::string backup = store.Path() + ".backup-" + UtcStamp();
        std::error_code ec;
        // A second import within the same second finds the plain name taken and gets "-2", then
        // "-3" and so on, so an earlier backup is not overwritten. With the error code overload,
        // exists returns false on an error, which ends the loop and leaves CopyTo to report the
        // trouble.
        for (int n = 2; fs::exists(backup, ec); ++n) {
            backup = store.Path() + ".backup-" + UtcStamp() + "-" + std::to_string(n);
        }
        std::string why;
        if (!store.CopyTo(backup, &why)) {
            return Refused(file, {"cannot keep a copy of the current save: " + why});
        }
        r.backupPath = backup;
    }
    std::string why;
    // The copy is already on disk at this point, so a refusal here still passes its path on to the
    // caller.
    if (!store.ReplaceAll(entries, &why)) {
        SaveTransferResult refused = Refused(file, {why});
        refused.backupPath = r.backupPath;
        return refused;
    }
    r.ok = true;
    r.keyCount = static_cast<int>(entries.size());
    r.message = "imported " + std::to_string(r.keyCount) + " saved values from " + file;
    if (!r.backupPath.empty()) {
        r.message += "; the save it replaced was kept as " + r.backupPath;
    }
    return r;
}

}  // namespace VelkorProject
