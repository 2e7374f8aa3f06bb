#pragma once
// Every key of the saved progress, both game modes, as data: one row per key or key family with its
// value type, the value read while the key was never written, and the value read instead in a
// development build. Gameplay reaches the keys through the typed accessors (AchievementData,
// BowDataController, AbilityDataController, the item counts, Chest.Coin) or through these rows;
// nobody spells a key string elsewhere.
//
// Key names are the players' saved data: never rename a row once a build has shipped.

#include <array>
#include <limits>
#include <string>
#include <string_view>
#include <variant>

namespace VelkorProject {

enum class SavedType { Int, Float, String };

// How a row's stored key is spelled from its name.
enum class KeyForm {
    Fixed,         // the name itself: "RudraCount"
    NumberPrefix,  // a decimal number, then the name: bow 3 -> "3_BP_LEVEL_KEY"
    NumberSuffix,  // the name, then a decimal number: "Level" + 2 -> "Level2"
    NamePrefix,    // an object's name, then the name: "KillMaster" -> "KillMaster_collected"
};

enum class SaveMode { Main, Tower };

// A value as the table writes it; strings are literals.
using SavedValue = std::variant<int, float, std::string_view>;

// The values a row may hold, both ends included: the number itself for ints and floats, the length
// in bytes for strings. The default is anything the type can hold. A saved file brought in from
// elsewhere (--import-save) is refused when a value lies outside; the game's own writes are not
// checked against it.
struct SavedRange {
    double low = -std::numeric_limits<double>::infinity();
    double high = std::numeric_limits<double>::infinity();

    [[nodiscard]] constexpr bool Contains(double v) const { return v >= low && v <= high; }
};

// Counts, balances and indices.
inline constexpr SavedRange kNotNegative{0.0, static_cast<double>(std::numeric_limits<int>::max())};
// A switch: 0 off, 1 on.
inline constexpr SavedRange kSwitch{0.0, 1.0};
// A level track of the shops (BowDataController, AbilityDataController).
inline constexpr SavedRange kLevel{1.0, 6.0};

struct SavedKey {
    std::string_view name;
    SavedType type;
    SavedValue absent;
    // Read instead of `absent` in a development build; equal to it for most rows.
    SavedValue development;
    KeyForm form = KeyForm::Fixed;
    SaveMode mode = SaveMode::Main;
    SavedRange range{};

    // The stored key of a fixed row.
    [[nodiscard]] std::string Key() const;
    // The stored key of a number row (negative numbers keep their sign: "-1_Bought").
    [[nodiscard]] std::string Key(int number) const;
    // The stored key of a name row.
    [[nodiscard]] std::string Key(std::string_view objectName) const;

    // The value an absent key reads as under the current build flag.
    [[nodiscard]] SavedValue Absent() const;

    // Typed access through velkor::PlayerPrefs, an absent key reading as Absent(). The overloads
    // without a key are for fixed rows. Using a row with another type than its own is a programmer
    // error (asserted; in release it reads the type's zero and writes nothing).
    [[nodiscard]] int GetInt() const { return GetInt(name); }
    [[nodiscard]] int GetInt(std::string_view key) const;
    [[nodiscard]] float GetFloat() const { return GetFloat(name); }
    [[nodiscard]] float GetFloat(std::string_view key) const;
    [[nodiscard]] std::string GetString() const { return GetString(name); }
    [[nodiscard]] std::string GetString(std::string_view key) const;
    void SetInt(int value) const { SetInt(name, value); }
    void SetInt(std::string_view key, int value) const;
    void SetFloat(float value) const { SetFloat(name, value); }
    void SetFloat(std::string_view key, float value) const;
    void SetString(std::string_view value) const { SetString(name, value); }
    void SetString(std::string_view key, std::string_view value) const;
    [[nodiscard]] bool HasKey() const { return HasKey(name); }
    [[nodiscard]] bool HasKey(std::string_view key) const;

    // Writes `value` (or Absent()) when the key was never written; the eager creations at start-up
    // ("RudraCount" by the home screen, "SoundVolume" = 1.0 by a volume control, ...).
    void CreateIfAbsent() const { CreateIfAbsent(name, Absent()); }
    void CreateIfAbsent(SavedValue value) const { CreateIfAbsent(name, value); }
    void CreateIfAbsent(std::string_view key, SavedValue value) const;

    // Whether `key` is spelled by this row (any number or object name for the families).
    [[nodiscard]] bool Matches(std::string_view key) const;
};

namespace SavedKeys {

// Main mode.
inline constexpr SavedKey RudraCount{"RudraCount",   SavedType::Int, 0,           100,
                                     KeyForm::Fixed, SaveMode::Main, kNotNegative};
inline constexpr SavedKey RelicCount{"RelicCount",   SavedType::Int, 0,           100,
                                     KeyForm::Fixed, SaveMode::Main, kNotNegative};
inline constexpr SavedKey HighScore{"HighScore",    SavedType::Int, 0,           0,
                                    KeyForm::Fixed, SaveMode::Main, kNotNegative};
inline constexpr SavedKey BowID{"BowID", SavedType::Int, 0, 0, KeyForm::Fixed, SaveMode::Main, kNotNegative};
// "t" once bought; any value but "f" counts as owned.
inline constexpr SavedKey BowBought{"_Bought", SavedType::String, "f", "f", KeyForm::NumberPrefix};
inline constexpr SavedKey BowPowerLevel{"_BP_LEVEL_KEY",       SavedType::Int, 1,     1,
                                        KeyForm::NumberPrefix, SaveMode::Main, kLevel};
inline constexpr SavedKey BowAttackSpeedLevel{"_BAS_LEVEL_KEY",      SavedType::Int, 1,     1,
                                              KeyForm::NumberPrefix, SaveMode::Main, kLevel};
inline constexpr SavedKey SpeedBoostLevel{"SB_LEVEL_KEY", SavedType::Int, 1,     1,
                                          KeyForm::Fixed, SaveMode::Main, kLevel};
inline constexpr SavedKey TripleShotLevel{"TS_LEVEL_KEY", SavedType::Int, 1,     1,
                                          KeyForm::Fixed, SaveMode::Main, kLevel};
inline constexpr SavedKey PowerShotLevel{"PS_LEVEL_KEY", SavedType::Int, 1,     1,
                                         KeyForm::Fixed, SaveMode::Main, kLevel};
inline constexpr SavedKey AchievementKillCount{"AchievementKillCount", SavedType::Int, 0,           0,
                                               KeyForm::Fixed,         SaveMode::Main, kNotNegative};
inline constexpr SavedKey AchievementHighestKillCount{
    "AchievementHighestKillCount", SavedType::Int, 0, 0, KeyForm::Fixed, SaveMode::Main, kNotNegative};
inline constexpr SavedKey AchievementBossKillCount{
    "AchievementBossKillCount", SavedType::Int, 0, 0, KeyForm::Fixed, SaveMode::Main, kNotNegative};
inline constexpr SavedKey AchievementHighestBossKillCount{
    "AchievementHighestBossKillCount", SavedType::Int, 0, 0, KeyForm::Fixed, SaveMode::Main, kNotNegative};
inline constexpr SavedKey AchievementRuneCount{"AchievementRuneCount", SavedType::Int, 0,           0,
                                               KeyForm::Fixed,         SaveMode::Main, kNotNegative};
inline constexpr SavedKey AchievementHighestRuneCount{
    "AchievementHighestRuneCount", SavedType::Int, 0, 0, KeyForm::Fixed, SaveMode::Main, kNotNegative};
inline constexpr SavedKey AchievementCompleteCount{
    "AchievementCompleteCount", SavedType::Int, 0, 0, KeyForm::Fixed, SaveMode::Main, kNotNegative};
// Whole seconds over all runs.
inline constexpr SavedKey AchievementPlayTime{"AchievementPlayTime", SavedType::Int, 0,           0,
                                              KeyForm::Fixed,        SaveMode::Main, kNotNegative};
// Any non-zero value counts as set.
inline constexpr SavedKey AchievementGarudaKill{"AchievementGarudaKill", SavedType::Int, 0,           0,
                                                KeyForm::Fixed,          SaveMode::Main, kNotNegative};
// Only the value 1 counts as collected.
inline constexpr SavedKey AchievementCollected{"_collected",        SavedType::Int, 0,      0,
                                               KeyForm::NamePrefix, SaveMode::Main, kSwitch};
inline constexpr SavedKey CurrentMedalIndex{"CurrentMedalIndex", SavedType::Int, 0,           0,
                                            KeyForm::Fixed,      SaveMode::Main, kNotNegative};
// Stars; closed chests available = value / the chest's requiredCoins.
inline constexpr SavedKey ChestCoin{"ChestCoin",    SavedType::Int, 0,           250,
                                    KeyForm::Fixed, SaveMode::Main, kNotNegative};
inline constexpr SavedKey HealthItem{"HealthItem",   SavedType::Int, 0,           100,
                                     KeyForm::Fixed, SaveMode::Main, kNotNegative};
inline constexpr SavedKey ShieldItem{"ShieldItem",   SavedType::Int, 0,           100,
                                     KeyForm::Fixed, SaveMode::Main, kNotNegative};
inline constexpr SavedKey BrahmastraItem{"BrahmastraItem", SavedType::Int, 0,           100,
                                         KeyForm::Fixed,   SaveMode::Main, kNotNegative};
// Shared by the music and the overall sound control; created with 1.0 by the first of them.
inline constexpr SavedKey SoundVolume{"SoundVolume",  SavedType::Float,    0.0f, 0.0f, KeyForm::Fixed,
                                      SaveMode::Main, SavedRange{0.0, 1.0}};
// 0 low, 1 high, 2 ultra; created with the platform's current preset.
inline constexpr SavedKey QualityLevel{"QualityLevel", SavedType::Int,      0, 0, KeyForm::Fixed,
                                       SaveMode::Main, SavedRange{0.0, 2.0}};
// The rating prompt may appear only while this reads "false".
inline constexpr SavedKey Rated{"Rated", SavedType::String, "false", "false"};
// Anything but "false" means the first pass through the loading screen is done.
inline constexpr SavedKey FirstRun{"FirstRun", SavedType::String, "false", "false"};
// Control bindings, one row per slot, spelled after the action's id ("Dive_Key1", "Pause_Pad2"):
// a key by its lower-case name, a controller button by ControlBindings' name for it; "" is an
// empty slot. Absent, the slot keeps its default (ControlBindings::Defaults).
inline constexpr SavedKey BindingKey1{"_Key1", SavedType::String, "", "", KeyForm::NamePrefix};
inline constexpr SavedKey BindingKey2{"_Key2", SavedType::String, "", "", KeyForm::NamePrefix};
inline constexpr SavedKey BindingPad1{"_Pad1", SavedType::String, "", "", KeyForm::NamePrefix};
inline constexpr SavedKey BindingPad2{"_Pad2", SavedType::String, "", "", KeyForm::NamePrefix};
// The on-screen sticks and buttons: size in percent (70..100) and 1 for the left-handed layout.
inline constexpr SavedKey ControlSize{"ControlSize", SavedType::Int, 100, 100};
inline constexpr SavedKey LeftHanded{"LeftHanded", SavedType::Int, 0, 0};
// Every canvas's scale in percent (75..150).
inline constexpr SavedKey UiScale{"UiScale", SavedType::Int, 100, 100};

// Tower mode.
inline constexpr SavedKey Coins{"Coins", SavedType::Int, 0, 0, KeyForm::Fixed, SaveMode::Tower, kNotNegative};
inline constexpr SavedKey SelectedCharacter{"selectedCharacter", SavedType::Int,  0,           0,
                                            KeyForm::Fixed,      SaveMode::Tower, kNotNegative};
// 1 = that character owned; character 0 is always available.
inline constexpr SavedKey CharacterOwned{"Character",           SavedType::Int,  0,      0,
                                         KeyForm::NumberSuffix, SaveMode::Tower, kSwitch};
// Non-zero opens the level button with that index; button 0 is always open.
inline constexpr SavedKey LevelOpen{"Level",         SavedType::Int, 0, 0, KeyForm::NumberSuffix,
                                    SaveMode::Tower, kSwitch};
// The tower menu's sound switch, 0 or 1; absent, the menu starts silent.
inline constexpr SavedKey Audio{"audio", SavedType::Int, 0, 0, KeyForm::Fixed, SaveMode::Tower, kSwitch};

// Display and desktop settings.
// 0 the game's own colours, 1 the palette kept apart under colour blindness (Palette).
inline constexpr SavedKey ColourPalette{"ColourPalette", SavedType::Int, 0,      0,
                                        KeyForm::Fixed,  SaveMode::Main, kSwitch};
// 1: no camera moves for effect, no full-screen flashes (MotionSettings).
inline constexpr SavedKey ReducedMotion{"ReducedMotion", SavedType::Int, 0,      0,
                                        KeyForm::Fixed,  SaveMode::Main, kSwitch};
// The desktop window (WindowPrefs): the windowed size and place in window points, and the mode.
inline constexpr SavedKey WindowWidth{"Window.Width", SavedType::Int, 0, 0};
inline constexpr SavedKey WindowHeight{"Window.Height", SavedType::Int, 0, 0};
inline constexpr SavedKey WindowX{"Window.X", SavedType::Int, 0, 0};
inline constexpr SavedKey WindowY{"Window.Y", SavedType::Int, 0, 0};
inline constexpr SavedKey WindowFullscreen{"Window.Fullscreen", SavedType::Int, 0,      0,
                                           KeyForm::Fixed,      SaveMode::Main, kSwitch};

// Every row, in the order of the tables above.
inline constexpr std::array All{
    &RudraCount,
    &RelicCount,
    &HighScore,
    &BowID,
    &BowBought,
    &BowPowerLevel,
    &BowAttackSpeedLevel,
    &SpeedBoostLevel,
    &TripleShotLevel,
    &PowerShotLevel,
    &AchievementKillCount,
    &AchievementHighestKillCount,
    &AchievementBossKillCount,
    &AchievementHighestBossKillCount,
    &AchievementRuneCount,
    &AchievementHighestRuneCount,
    &AchievementCompleteCount,
    &AchievementPlayTime,
    &AchievementGarudaKill,
    &AchievementCollected,
    &CurrentMedalIndex,
    &ChestCoin,
    &HealthItem,
    &ShieldItem,
    &BrahmastraItem,
    &SoundVolume,
    &QualityLevel,
    &Rated,
    &FirstRun,
    &BindingKey1,
    &BindingKey2,
    &BindingPad1,
    &BindingPad2,
    &ControlSize,
    &LeftHanded,
    &UiScale,
    &Coins,
    &SelectedCharacter,
    &CharacterOwned,
    &LevelOpen,
    &Audio,
    &ColourPalette,
    &ReducedMotion,
    &WindowWidth,
    &WindowHeight,
    &WindowX,
    &WindowY,
    &WindowFullscreen,
};

// The row that spells `key`, or nullptr. Fixed rows win over families ("Level" alone is no level
// key; "Coins" is not "Character" + a number).
[[nodiscard]] const SavedKey* Find(std::string_view key);

}  // namespace SavedKeys

}  // namespace VelkorProject
