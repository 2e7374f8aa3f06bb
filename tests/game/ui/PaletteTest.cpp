// The colour-safe palette: every pair of roles stays apart, as a perceptual distance, for normal
// vision and under simulated protanopia, deuteranopia and tritanopia; the game's own colours are
// kept under its own scheme; swatches repaint and show their shape cues as soon as the scheme
// changes.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "game/ui/Palette.h"
#include "game/ui/PaletteSwatch.h"
#include "platform/core/GameObject.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/game/player/PlayerTestSupport.h"

namespace VelkorProject {
namespace {

using velkor::Color;
using Matrix = std::array<std::array<double, 3>, 3>;

double Linear(double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Encoded(double c) {
    c = std::clamp(c, 0.0, 1.0);
    return c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1.0 / 2.4) - 0.055;
}

// Machado, Oliveira and Fernandes (2009), severity 1, on linear RGB.
struct Vision {
    const char* name;
    Matrix m;
};
const std::array<Vision, 4> kVisions{{
    {"normal", {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}},
    {"protanopia",
     {{{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}}},
    {"deuteranopia",
     {{{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}}},
    {"tritanopia",
     {{{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}}},
}};

std::array<double, 3> Seen(Color c, const Matrix& m) {
    const std::array<double, 3> lin{Linear(c.r), Linear(c.g), Linear(c.b)};
    std::array<double, 3> out{};
    for (int i = 0; i < 3; ++i) out[i] = Encoded(m[i][0] * lin[0] + m[i][1] * lin[1] + m[i][2] * lin[2]);
    return out;
}

// sRGB (D65) to CIELAB.
std::array<double, 3> Lab(const std::array<double, 3>& rgb) {
    const double r = Linear(rgb[0]), g = Linear(rgb[1]), b = Linear(rgb[2]);
    const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
    const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
    auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

double Distance(Color a, Color b, const Matrix& m) {
    const auto p = Lab(Seen(a, m));
    const auto q = Lab(Seen(b, m));
    return std::sqrt((p[0] - q[0]) * (p[0] - q[0]) + (p[1] - q[1]) * (p[1] - q[1]) +
                     (p[2] - q[2]) * (p[2] - q[2]));
}

std::string Name(PaletteRole r) {
    return velkor::EnumNames<PaletteRole>::Names()[static_cast<size_t>(r)];
}

// A CIELAB distance of about 2 is just noticeable; 20 is plainly another colour at a glance.
constexpr double kApart = 20.0;

TEST(Palette, EveryPairOfRolesStaysApartUnderEachDeficiency) {
    for (const Vision& v : kVisions) {
        for (size_t i = 0; i < Palette::kRoles.size(); ++i) {
            for (size_t j = i + 1; j < Palette::kRoles.size(); ++j) {
                const PaletteRole a = Palette::kRoles[i], b = Palette::kRoles[j];
                EXPECT_GE(Distance(Palette::ColourSafe(a), Palette::ColourSafe(b), v.m), kApart)
                    << Name(a) << " and " << Name(b) << " under " << v.name;
            }
        }
    }
}

TEST(Palette, TheSameCheckFailsTheGamesOwnColours) {
    // The check above can fail: the content's own colours are all far apart for normal vision, but
    // a protanope sees the health bar's green close to the Rudra gold and a tritanope sees it close
    // to the relic teal.
    const Color health{0.22f, 0.85f, 0.3f}, mana{0.28f, 0.55f, 1.0f}, danger{0.85f, 0.15f, 0.12f};
    const Color rudra{1.0f, 0.8f, 0.25f}, relic{0.25f, 0.85f, 0.8f};
    const std::array own{health, mana, danger, rudra, relic};
    for (size_t i = 0; i < own.size(); ++i)
        for (size_t j = i + 1; j < own.size(); ++j)
            EXPECT_GE(Distance(own[i], own[j], kVisions[0].m), kApart);
    EXPECT_LT(Distance(health, rudra, kVisions[1].m), kApart) << "protanopia";
    EXPECT_LT(Distance(health, relic, kVisions[3].m), kApart) << "tritanopia";
}

class PaletteScene : public playertest::GameFixture {};

TEST_F(PaletteScene, SwatchesRepaintAtOnceAndShowTheirCuesOnlyUnderTheSafeScheme) {
    Palette::Choose(Palette::Scheme::Game);
    auto* bar = velkor::GameObject::Create("Bar");
    auto* image = bar->AddComponent<velkor::Image>();
    image->color = {0.22f, 0.85f, 0.3f, 0.6f};
    auto* cue = velkor::GameObject::Create("Cross");
    auto* swatch = bar->AddComponent<PaletteSwatch>();
    swatch->role = PaletteRole::Health;
    swatch->cue = cue;
    auto* label = velkor::GameObject::Create("Label");
    auto* text = label->AddComponent<velkor::Text>();
    text->color = {0.9f, 0.1f, 0.1f, 1.0f};
    label->AddComponent<PaletteSwatch>()->role = PaletteRole::Danger;
    auto* marker = velkor::GameObject::Create("Marker");
    auto* sprite = marker->AddComponent<velkor::SpriteRenderer>();
    sprite->color = {1.0f, 0.25f, 0.1f, 0.85f};
    marker->AddComponent<PaletteSwatch>()->role = PaletteRole::Danger;
    Frames(1);
    EXPECT_EQ(image->color, (Color{0.22f, 0.85f, 0.3f, 0.6f}))
        << "the game's scheme keeps the content's colour";
    EXPECT_FALSE(cue->activeSelf());

    Palette::Choose(Palette::Scheme::ColourSafe);
    EXPECT_EQ(velkor::PlayerPrefs::GetInt("ColourPalette"), 1) << "saved at once";
    Frames(1);
    Color safe = Palette::ColourSafe(PaletteRole::Health);
    safe.a = 0.6f;
    EXPECT_EQ(image->color, safe);
    EXPECT_TRUE(cue->activeSelf());
    Color danger = Palette::ColourSafe(PaletteRole::Danger);
    EXPECT_EQ(text->color, danger);
    danger.a = 0.85f;
    EXPECT_EQ(sprite->color, danger);

    image->color.a = 0.1f;  // a fade under way keeps its alpha through a repaint
    Palette::Choose(Palette::Scheme::Game);
    Frames(1);
    EXPECT_EQ(image->color, (Color{0.22f, 0.85f, 0.3f, 0.1f}));
    EXPECT_EQ(text->color, (Color{0.9f, 0.1f, 0.1f, 1.0f}));
    EXPECT_FALSE(cue->activeSelf());
}

TEST_F(PaletteScene, ASwatchMadeUnderTheSafeSchemeStartsInIt) {
    velkor::PlayerPrefs::SetInt("ColourPalette", 1);  // as an imported save leaves it
    auto* go = velkor::GameObject::Create("Fill");
    auto* image = go->AddComponent<velkor::Image>();
    image->color = {0.85f, 0.15f, 0.12f, 1.0f};
    go->AddComponent<PaletteSwatch>()->role = PaletteRole::Danger;
    EXPECT_EQ(image->color, Palette::ColourSafe(PaletteRole::Danger));
}

}  // namespace
}  // namespace VelkorProject
