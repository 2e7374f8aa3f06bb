#include "game/ui/Palette.h"

#include "game/progression/SavedKeys.h"

namespace VelkorProject {

using velkor::Color;

namespace {

int revision = 0;

}  // namespace

Palette::Scheme Palette::Current() {
    return SavedKeys::ColourPalette.GetInt() == 1 ? Scheme::ColourSafe : Scheme::Game;
}

void Palette::Choose(Scheme scheme) {
    SavedKeys::ColourPalette.SetInt(static_cast<int>(scheme));
    Changed();
}

int Palette::Revision() {
    return revision;
}

void Palette::Changed() {
    ++revision;
}

Color Palette::ColourSafe(PaletteRole role) {
    // From the Okabe-Ito set, with a brighter blue and a near white: the least distance between two
    // roles, in CIELAB after simulating each deficiency, is above 20 for all three.
    switch (role) {
        case PaletteRole::Health:
            return {0.0f, 0.62f, 0.45f};  // bluish green
        case PaletteRole::Mana:
            return {0.2f, 0.35f, 0.9f};  // blue
        case PaletteRole::Danger:
            return {0.84f, 0.37f, 0.0f};  // vermilion
        case PaletteRole::Rudra:
            return {0.94f, 0.89f, 0.26f};  // yellow
        case PaletteRole::Relic:
            return {0.95f, 0.95f, 0.95f};  // near white
    }
    return Color::white();
}

Color Palette::Resolve(PaletteRole role, Color authored) {
    if (Current() != Scheme::ColourSafe) {
        return authored;
    }
    Color c = ColourSafe(role);
    c.a = authored.a;
    return c;
}

}  // namespace VelkorProject
