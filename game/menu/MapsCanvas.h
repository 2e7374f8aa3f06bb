#pragma once
// The map panel: one for the whole application. The first one created survives every scene load
// (DontDestroyOnLoad) and is `instance`; a copy that comes with a later scene removes itself at
// creation, so scenes may carry the panel (prefabs/maps_canvas) without doubling it.
//
// Choosing a map plays the click, hides the panel and goes through the loading screen, unless the
// map is the scene already open: then the panel just closes.

#include "platform/core/Reflection.h"

namespace velkor {
class GameObject;
class Image;
}  // namespace velkor

class MapInfo;

class MapsCanvas : public velkor::Component {
   public:
    static void Reflect(velkor::TypeBuilder<MapsCanvas>& t);

    static constexpr int kIntoTheDark = 2;
    static constexpr int kMayaMahal = 3;
    static constexpr int kIndraTower = 4;

    static inline MapsCanvas* instance = nullptr;

    velkor::Ref<velkor::GameObject> masterPanel;  // the whole panel; hidden until opened
    velkor::Ref<velkor::GameObject> MapsPanel;    // the map cards
    velkor::Ref<velkor::GameObject> InfoPanel;    // the page about one map
    velkor::Ref<velkor::Image> infoImage;         // its picture

    void LoadScene(int sceneIndex);
    void LoadIntoTheDark();
    void LoadMayaMahal();
    void LoadIndraTower();
    void DisplayMasterPanel(bool status);
    void DisplayInfoPanel(MapInfo* mapInfo);
    void HideInfoPanel();

    void Awake() override;
    void OnDestroy() override;

   private:
    void ClickAndHide();
};
