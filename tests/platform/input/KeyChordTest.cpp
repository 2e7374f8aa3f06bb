// Key chords as settings spell them ("F11", "Alt+Enter") and when they count as pressed.

#include <gtest/gtest.h>

#include <string>

#include "platform/input/KeyChord.h"
#include "platform/input/Keyboard.h"

using namespace velkor;

namespace {

// Drives chord parsing from tables of text and expected result, then plays presses into the static
// keyboard table and asks parsed chords whether they fired. Bad text gives an empty result and a
// filled error string; good text gives the key's own name and a flag per modifier. PressedSince
// works on a press count the caller keeps, so a chord is found by polling. The fixture clears the
// shared table around its tests.
struct ParseCase {
    const char* text;
    KeyChord expected;
};

TEST(KeyChordParse, ReadsKeysAndModifiersInAnyCase) {
    // The flags follow the key in the order alt, ctrl, shift, gui, so "Ctrl+Shift+F" leaves alt
    // false and sets the next two.
    const ParseCase cases[] = {
        {"F11", {"f11"}},
        {"Alt+Enter", {"return", true}},
        {"alt + return", {"return", true}},
        {"Ctrl+Shift+F", {"f", false, true, true}},
        {"control+alt+Delete", {"delete", true, true}},
        {"Super+Esc", {"escape", false, false, false, true}},
        {"Keypad_Enter", {"keypad enter"}},
    };
    for (const ParseCase& c : cases) {
        std::string error;
        const auto chord = KeyChord::Parse(c.text, &error);
        ASSERT_TRUE(chord) << c.text << ": " << error;
        EXPECT_EQ(*chord, c.expected) << c.text << " read as " << chord->ToString();
    }
}

TEST(KeyChordParse, RefusesWhatNamesNoKeyAndSaysWhy) {
    // The place of a gap decides the reason: nothing after the last plus is "no key", while a gap
    // before or between parts is an "empty part".
    const std::pair<const char*, const char*> cases[] = {
        {"", "no key"},
        {"Alt+", "no key"},
        {"+F11", "empty part"},
        {"Alt++F", "empty part"},
        {"Hyper+F", "\"hyper\" is not a modifier"},
        {"Alt+Shift", "modifier alone"},
        {"Alt+alt+F", "given twice"},
    };
    for (auto [text, why] : cases) {
        std::string error;
        EXPECT_FALSE(KeyChord::Parse(text, &error)) << text;
        EXPECT_NE(error.find(why), std::string::npos) << text << ": " << error;
        EXPECT_NE(error.find(std::string("\"") + text + "\""), std::string::npos) << error;
    }
}

TEST(KeyChordParse, WritesBackWhatItReads) {
    // These texts are already spelled as ToString writes them. "Alt+Enter" would come back as
    // "Alt+Return", since both parse to the key "return".
    for (const char* text : {"F11", "Alt+Return", "Ctrl+Alt+Shift+Gui+K"}) {
        const auto chord = KeyChord::Parse(text);
        ASSERT_TRUE(chord) << text;
        EXPECT_EQ(chord->ToString(), text);
        EXPECT_EQ(KeyChord::Parse(chord->ToString()), chord);
    }
}

class KeyChordPress : public ::testing::Test {
   protected:
    void SetUp() override { Keyboard::Reset(); }
    void TearDown() override { Keyboard::Reset(); }
    // The key is up again before a chord is asked, so only the press count still shows the press.
    static void Tap(const char* key) {
        Keyboard::Press(key);
        Keyboard::Release(key);
    }
};

TEST_F(KeyChordPress, FiresOnceForEachPressWithExactlyItsModifiers) {
    const KeyChord altEnter = *KeyChord::Parse("Alt+Enter");
    // Starting from the current count keeps earlier presses out. The key is "return" here, the
    // name the taps below use.
    std::uint64_t seen = Keyboard::Presses(altEnter.key);
    Tap("return");
    EXPECT_FALSE(altEnter.PressedSince(seen)) << "Enter alone";
    Keyboard::Press("right alt");
    Tap("return");
    EXPECT_TRUE(altEnter.PressedSince(seen)) << "Alt+Enter, a press already released again";
    EXPECT_FALSE(altEnter.PressedSince(seen)) << "the same press twice";
    Keyboard::Press("left ctrl");
    Tap("return");
    EXPECT_FALSE(altEnter.PressedSince(seen)) << "Ctrl+Alt+Enter";
    Keyboard::Release("left ctrl");
    Keyboard::Press("return");
    Keyboard::Press("return");  // auto-repeat of a held key
    EXPECT_TRUE(altEnter.PressedSince(seen));
    EXPECT_FALSE(altEnter.PressedSince(seen)) << "a repeat is no new press";
}

TEST_F(KeyChordPress, APlainKeyIgnoresPressesWithModifiers) {
    const KeyChord f11 = *KeyChord::Parse("F11");
    std::uint64_t seen = 0;
    Keyboard::Press("left shift");
    Tap("f11");
    EXPECT_FALSE(f11.PressedSince(seen));
    Keyboard::Release("left shift");
    Tap("F11");
    EXPECT_TRUE(f11.PressedSince(seen));
}

}  // namespace
