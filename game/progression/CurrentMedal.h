#pragma once
// The best medal earned so far: its image shows the picture of child "CurrentMedalIndex" of the
// medal list (medals in rising order). While enabled it follows Achievement::medalEarned and moves
// up to a higher medal only; a lower or equal one changes nothing.

#include "platform/core/Event.h"
#include "platform/core/Reflection.h"
#include "platform/ui/Image.h"

namespace VelkorProject {

class CurrentMedal : public velkor::Component {
   public:
    static void Reflect(velkor::TypeBuilder<CurrentMedal>& t);

    velkor::Ref<velkor::GameObject> medalList;
    velkor::Ref<velkor::Image> image;  // its own image when left empty

    void OnMedalEarned(int i);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

   private:
    void Show(int index);

    velkor::Event<int>::Token token_ = 0;
};

}  // namespace VelkorProject
