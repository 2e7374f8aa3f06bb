#pragma once
// Portable saves: the whole save store written out as a versioned JSON file, and such a file read
// back in place of the store. The format is in docs/reliability.md. Which keys exist, their types and the
// values they may hold come from SavedKeys' table and nowhere else.
//
// An import checks the whole file first (its format and version, every key known, every value of
// its row's type and inside its range) and changes nothing when anything is wrong. A good file is
// written in one transaction, after a copy of the database file was kept beside it
// (`save.db.backup-YYYYMMDD-HHMMSS`, UTC), so the save it replaced can be brought back by hand.

#include <string>
#include <utility>
#include <vector>

#include "platform/store/SaveStore.h"

namespace VelkorProject {

struct SaveTransferResult {
    bool ok = false;
    // One line for the player or the terminal: what was done, or why nothing was.
    std::string message;
    // The keys written (export) or now held by the store (import).
    int keyCount = 0;
    // Stored keys that no row of the table spells; an export leaves them out and names them.
    std::vector<std::string> skipped;
    // The copy of the replaced save (import into a store on a file), empty otherwise.
    std::string backupPath;
};

class SaveTransfer {
   public:
    static constexpr const char* kFormat = "velkor-save";
    static constexpr int kVersion = 1;
    // The file the settings panel's Export and Import buttons use, in the data directory.
    static constexpr const char* kPanelFileName = "save-export.json";

    using Entries = std::vector<std::pair<std::string, velkor::StoredValue>>;

    // Writes every stored key a row knows into `file` (replacing it, through a temporary file
    // renamed over it, so a failed write leaves no half file).
    static SaveTransferResult Export(const velkor::SaveStore& store, const std::string& file);
    // Checks `file` whole, keeps a copy of the store's file beside it, then makes the store hold
    // exactly the file's keys. On any failure the store is unchanged and the message names the
    // file, the key (when one is at fault) and the reason.
    static SaveTransferResult Import(velkor::SaveStore& store, const std::string& file);

    // The checks of Import on a file's text: the entries it holds, or false with every problem
    // found in `problems` (each "key 'K': reason", or a reason about the whole file).
    static bool Parse(const std::string& text, Entries* entries, std::vector<std::string>* problems);
    // The JSON text Export writes for `entries`.
    [[nodiscard]] static std::string Format(const Entries& entries);
};

}  // namespace VelkorProject
