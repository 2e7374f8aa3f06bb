/*
 * Connects two switches to the stored palette and motion choices. Enabling the page copies the
 * stored values into the switches, and the setters pass changes on to Palette and MotionSettings,
 * so the page keeps no copy of either.
 */
#include "game/ui/DisplaySettings.h"

#include "game/ui/MotionSettings.h"
#include "game/ui/Palette.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Toggle.h"

namespace VelkorProject {

using namespace velkor;

void DisplaySettings::Reflect(TypeBuilder<DisplaySettings>& t) {
    t.Field("colourSafe", &DisplaySettings::colourSafe)
        .Field("reducedMotion", &DisplaySettings::reducedMotion)
        .Method("Open", &DisplaySettings::Open)
        .Method("Close", &DisplaySettings::Close)
        .Method("SetColourSafe", &DisplaySettings::SetColourSafe)
        .Method("SetReducedMotion", &DisplaySettings::SetReducedMotion);
}

void DisplaySettings::OnEnable() {
    // A notifying set would run SetColourSafe through the switch's binding and raise the palette
    // revision, repainting swatches though nothing had changed.
    if (colourSafe) colourSafe->SetIsOnWithoutNotify(Palette::Current() == Palette::Scheme::ColourSafe);
    if (reducedMotion) reducedMotion->SetIsOnWithoutNotify(MotionSettings::Reduced());
}

void DisplaySettings::Open() {
    gameObject()->SetActive(true);
}

void DisplaySettings::Close() {
    gameObject()->SetActive(false);
}

void DisplaySettings::SetColourSafe(bool on) {
    Palette::Choose(on ? Palette::Scheme::ColourSafe : Palette::Scheme::Game);
}

void DisplaySettings::SetReducedMotion(bool on) {
    MotionSettings::SetReduced(on);
}

}  // namespace VelkorProject
