#pragma once
// Lets an animator slide a UI element. Animator tracks write the Transform, and a UI box ignores its
// Transform's position (it is placed by its RectTransform), so this turns the animated local
// position into the box's offset: after the animation step, anchoredPosition = restPosition + the
// local position's x and y. The element's own anchoredPosition when it first starts is its rest.

#include "platform/core/Reflection.h"
#include "platform/math/Vector2.h"

namespace VelkorProject {

class PanelSlide : public velkor::Component {
   public:
    static void Reflect(velkor::TypeBuilder<PanelSlide>& t);

    velkor::Vector2 restPosition;  // anchoredPosition with no offset, taken at the first-active step

    void Start() override;
    void LateUpdate() override;

   private:
    bool rested_ = false;
};

}  // namespace VelkorProject
