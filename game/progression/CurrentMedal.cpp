/*
 * Keeps one saved medal index and copies that medal's picture from the list into a single image.
 * Awake shows the saved medal, and medalEarned then drives later changes while the component is
 * enabled.
 */
#include "game/progression/CurrentMedal.h"

#include "game/progression/Achievement.h"
#include "game/progression/SavedKeys.h"
#include "platform/core/Transform.h"

namespace VelkorProject {

using namespace velkor;

void CurrentMedal::Reflect(TypeBuilder<CurrentMedal>& t) {
    t.Field("medalList", &CurrentMedal::medalList)
        .Field("image", &CurrentMedal::image)
        .Method("OnMedalEarned", &CurrentMedal::OnMedalEarned);
}

void CurrentMedal::Awake() {
    if (!image) image = GetComponent<Image>();
    // A new save starts at medal 0, so the first medal's picture is shown before any is earned.
    SavedKeys::CurrentMedalIndex.CreateIfAbsent(0);
    Show(SavedKeys::CurrentMedalIndex.GetInt());
}

void CurrentMedal::OnEnable() {
    token_ = Achievement::medalEarned.Add([this](int i) { OnMedalEarned(i); }, this);
}

void CurrentMedal::OnDisable() {
    Achievement::medalEarned.Remove(token_);
    token_ = 0;
}

void CurrentMedal::OnMedalEarned(int i) {
    // With 4 saved, medal 2 or 4 is ignored, while 6 is saved and shown.
    if (SavedKeys::CurrentMedalIndex.GetInt() >= i) return;
    SavedKeys::CurrentMedalIndex.SetInt(i);
    Show(i);
}

void CurrentMedal::Show(int index) {
    // An index outside the list keeps the current picture.
    if (!image || !medalList || index < 0 || index >= medalList->transform()->childCount()) return;
    if (const Image* picture = medalList->transform()->GetChild(index)->gameObject()->GetComponent<Image>()) {
        image->sprite = picture->sprite;
        image->color = picture->color;
    }
}

}  // namespace VelkorProject
