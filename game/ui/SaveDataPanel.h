#pragma once
// The settings panel's "Save data" page: Export writes the whole save to `save-export.json` in the
// data directory, Import reads that file back in place of the save (SaveTransfer: checked whole
// first, the replaced save kept beside it as a backup). `message` tells what happened, or why
// nothing did. After an import the current scene is loaded again `reloadDelay` seconds (real time)
// later, so every screen shows the imported progress.

#include <string>

#include "platform/core/Reflection.h"
#include "platform/core/Routine.h"

namespace velkor {
class Text;
}

namespace VelkorProject {

class SaveDataPanel : public velkor::Component {
   public:
    static void Reflect(velkor::TypeBuilder<SaveDataPanel>& t);

    velkor::Ref<velkor::Text> message;
    float reloadDelay = 2.0f;

    void Open();
    void Close();
    void Export();
    void Import();

    // The file both buttons use.
    [[nodiscard]] static std::string FilePath();

    void OnEnable() override;

   private:
    void Say(const std::string& text);
    velkor::Routine ReloadRoutine();

    bool reloading_ = false;
};

}  // namespace VelkorProject
