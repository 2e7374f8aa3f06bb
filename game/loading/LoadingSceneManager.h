#pragma once
// The loading screen ("Loading Scene"). Every map change comes here: Load(index) remembers the
// scene and opens this screen, which shows a random tip from the "Tips" resource, loads the scene in
// the background with its activation held back and lets it open once the bar is full.
//
// The bar never goes backwards: it creeps towards the load's progress by at most 0.1 a frame until
// 0.9 (where a held load stops), then shows 0.95, and 0.1 second later 1 as the scene opens.
// The very first pass after installation opens build index 5 (the welcome) whatever was asked.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Reflection.h"
#include "platform/core/Routine.h"

namespace velkor {
class AsyncOperation;
class Slider;
class Text;
}  // namespace velkor

class LoadingSceneManager : public velkor::Component {
   public:
    static void Reflect(velkor::TypeBuilder<LoadingSceneManager>& t);

    static constexpr int kLobbyIndex = 1;
    static constexpr int kFirstRunIndex = 5;
    static constexpr const char* kSceneName = "Loading Scene";
    static constexpr const char* kTipsResource = "Tips";

    // The build index the next pass opens; kept between loads.
    static inline int sceneToLoad = kLobbyIndex;

    velkor::Ref<velkor::Slider> slider;  // 0..1
    velkor::Ref<velkor::Text> tipText;
    std::string tipsJson;           // the text of the "Tips" resource, read when first active
    std::vector<std::string> tips;  // its tips
    std::shared_ptr<velkor::AsyncOperation> asyncOperation;

    // Remembers `sceneIndex` and opens the loading screen in place of the current scenes.
    static void Load(int sceneIndex);

    void Start() override;

   private:
    velkor::Routine LoadRoutine();
    void ShowTip();
    [[nodiscard]] float Bar() const;
    void SetBar(float value);

    float bar_ = 0.0f;  // the bar's value when the scene has no slider
};
