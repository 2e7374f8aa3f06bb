/*
 * Applies the stored graphics preset at creation and ties up to three toggles to it. The handlers
 * each pass a fixed level to Apply, which stores it and hands it to the platform.
 */
#include "game/ui/QualityController.h"

#include "game/progression/SavedKeys.h"
#include "platform/render/QualitySettings.h"

using namespace velkor;
using VelkorProject::SavedKeys::QualityLevel;

void QualityController::Reflect(TypeBuilder<QualityController>& t) {
    t.Field("toggles", &QualityController::toggles)
        .Method("SetLow", &QualityController::SetLow)
        .Method("SetHigh", &QualityController::SetHigh)
        .Method("SetUltra", &QualityController::SetUltra);
}

void QualityController::Awake() {
    // Stored before it is read below, so a first start follows the same path as later ones, range
    // check included.
    if (!QualityLevel.HasKey()) QualityLevel.SetInt(QualitySettings::GetQualityLevel());
    void (QualityController::*handlers[3])(bool) = {&QualityController::SetLow, &QualityController::SetHigh,
                                                    &QualityController::SetUltra};
    // Toggles and handlers pair up by position; an empty slot is skipped without shifting the
    // later ones, and toggles past the third get no handler.
    for (size_t i = 0; i < toggles.size() && i < 3; ++i) {
        if (!toggles[i]) continue;
        auto handler = handlers[i];
        toggles[i]->onValueChanged.AddListener([this, handler](bool b) { (this->*handler)(b); }, this);
    }
    const int level = QualityLevel.GetInt();
    if (level < 0 || level > 2) return;
    // The platform takes the level even where a toggle was already on (and so calls no handler).
    QualitySettings::SetQualityLevel(level);
    // The listeners are attached by now, so a toggle that was off runs its handler here and stores
    // and applies the same level again.
    if (static_cast<size_t>(level) < toggles.size() && toggles[static_cast<size_t>(level)])
        toggles[static_cast<size_t>(level)]->set_isOn(true);
}

void QualityController::OnDestroy() {
    for (const auto& toggle : toggles)
        if (toggle) toggle->onValueChanged.RemoveListeners(this);
}

void QualityController::SetLow(bool b) {
    // A toggle going off calls its handler too, with false; ignoring that leaves the level to the
    // toggle that went on.
    if (b) Apply(0);
}

void QualityController::SetHigh(bool b) {
    if (b) Apply(1);
}

void QualityController::SetUltra(bool b) {
    if (b) Apply(2);
}

void QualityController::Apply(int level) {
    QualityLevel.SetInt(level);
    QualitySettings::SetQualityLevel(level);
    // Maps with terrain also set its detail density here (0.1, 0.3, 0.6); none of ours has any.
}
