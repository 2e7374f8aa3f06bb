#pragma once
// A button that leaves for another scene through the loading screen (the welcome's Continue, the
// lobby's How to play, a map's way back to the lobby).

#include "platform/core/Reflection.h"

class SceneButton : public velkor::Component {
   public:
    static void Reflect(velkor::TypeBuilder<SceneButton>& t);

    int sceneIndex = 1;  // build index to open

    // Plays the click and opens sceneIndex behind the loading screen.
    void Open();
};
