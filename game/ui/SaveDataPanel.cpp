/*
 * Runs the export and import buttons through SaveTransfer and reports each result with Say. A
 * successful import sets reloading_, which makes Export, Import and Close do nothing while a
 * coroutine waits and then reloads the active scene. A failed transfer leaves the panel open for
 * another try.
 */
#include "game/ui/SaveDataPanel.h"

#include <filesystem>

#include "game/progression/SaveTransfer.h"
#include "game/ui/Palette.h"
#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Text.h"

namespace VelkorProject {

using namespace velkor;

void SaveDataPanel::Reflect(TypeBuilder<SaveDataPanel>& t) {
    t.Field("message", &SaveDataPanel::message)
        .Field("reloadDelay", &SaveDataPanel::reloadDelay)
        .Method("Open", &SaveDataPanel::Open)
        .Method("Close", &SaveDataPanel::Close)
        .Method("Export", &SaveDataPanel::Export)
        .Method("Import", &SaveDataPanel::Import);
}

std::string SaveDataPanel::FilePath() {
    return (std::filesystem::path(Application::persistentDataPath) / SaveTransfer::kPanelFileName).string();
}

void SaveDataPanel::OnEnable() {
    // During a pending reload the import's message stays in place of this hint.
    if (!reloading_) Say("Export writes your progress to\n" + FilePath() + "\nImport reads it back.");
}

void SaveDataPanel::Open() {
    gameObject()->SetActive(true);
}

void SaveDataPanel::Close() {
    if (!reloading_) gameObject()->SetActive(false);
}

void SaveDataPanel::Export() {
    if (reloading_) return;
    const SaveTransferResult r = SaveTransfer::Export(PlayerPrefs::Current(), FilePath());
    Debug::Log("save data: " + r.message);
    Say(r.ok ? "Exported " + std::to_string(r.keyCount) + " saved values to\n" + FilePath()
             : "Export failed:\n" + r.message);
}

void SaveDataPanel::Import() {
    if (reloading_) return;
    const SaveTransferResult r = SaveTransfer::Import(PlayerPrefs::Current(), FilePath());
    if (!r.ok) {
        // For a message of one line, find returns npos and the substr below takes all of it.
        Debug::LogWarning("save data: " + r.message);
        // The first reason is the one the player can act on; the log has them all.
        const std::string first = r.message.substr(0, r.message.find('\n'));
        Say("Nothing was imported:\n" + first);
        return;
    }
    Debug::Log("save data: " + r.message);
    // An import can replace the saved scheme without passing through Palette::Choose, so the
    // revision is raised here to make the swatches repaint.
    Palette::Changed();
    Say("Imported " + std::to_string(r.keyCount) + " saved values." +
        (r.backupPath.empty() ? std::string()
                              : "\nThe replaced save was kept as\n" +
                                    std::filesystem::path(r.backupPath).filename().string()));
    // Blocks a second transfer and keeps the panel, with its message, open during the wait.
    reloading_ = true;
    StartCoroutine(ReloadRoutine());
}

Routine SaveDataPanel::ReloadRoutine() {
    // Real time, so a paused game does not hold the reload back.
    co_await WaitForSecondsRealtime(reloadDelay);
    if (Scene* scene = SceneManager::GetActiveScene(); scene && scene->buildIndex >= 0)
        SceneManager::LoadScene(scene->buildIndex);
}

void SaveDataPanel::Say(const std::string& text) {
    // Without a message text the transfers still work and their results still reach the log.
    if (Text* t = message.get()) t->set_text(text);
}

}  // namespace VelkorProject
