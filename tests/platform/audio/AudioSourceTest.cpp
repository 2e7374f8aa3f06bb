/*
 * Drives audio sources through headless frames and checks what they did in two places. One is the
 * list of playbacks that the audio system records and hands over once; the other is the set of
 * live voices in the null mixer. The frame rate is fixed, so clip lengths turn into exact frame
 * counts and the timing tests can name the frame on which a sound ends. The scene tests at the end
 * write recipes to a temporary asset root, load scene text that names them, and check both the
 * resulting source and the position given in load errors.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/AudioTypes.h"
#include "platform/audio/NullMixer.h"
#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/Time.h"
#include "tests/support/ProcessStateScope.h"

using namespace velkor;
namespace fs = std::filesystem;

namespace {

// 30 frames a second, so a frame is 1/30 s of unscaled time.
class AudioFixture : public ::testing::Test {
   protected:
    // The frame rate must be set before a test steps the runtime, since the frame counts in the
    // tests are worked out from it.
    void SetUp() override {
        RegisterAudioTypes();
        Application::targetFrameRate = 30;
        state.Set(AudioListener::volume, 1.0f);
        // At 44100 samples a second, 4410 samples last 0.1 s and 8820 last 0.2 s, which is 3 and 6
        // frames at pitch 1. Changing either size changes the frame counts in the tests below.
        tenth = AudioClip::Create("tenth", std::vector<float>(4410, 0.5f));
        fifth = AudioClip::Create("fifth", std::vector<float>(8820, 0.5f));
    }

    // Turns playOnAwake off and only then gives the source its clip, so a test that counts
    // playbacks sees just the ones it starts itself.
    AudioSource* MakeSource(const char* name, AudioClip* clip) {
        GameObject* go = GameObject::Create(name);
        auto* s = go->AddComponent<AudioSource>();
        s->playOnAwake = false;
        s->clip = clip;
        return s;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) rt.StepHeadless();
    }
    // The cast is to a reference, so it throws std::bad_cast if the runtime is using another
    // mixer, instead of handing back a null to trip over later.
    NullMixer& Mixer() { return dynamic_cast<NullMixer&>(AudioSystem::Current().mixer()); }

    // First, so it outlives the runtime: log, frame rate and listener volume come back after it.
    velkor::testing::ProcessStateScope state;
    Runtime rt;
    AudioClip* tenth = nullptr;
    AudioClip* fifth = nullptr;
};

// Each record holds the final loudness: source volume times one-shot scale times listener volume,
// worked out when the sound starts. Changing the volumes between calls therefore gives each of the
// four records its own value.
TEST_F(AudioFixture, PlayAndPlayOneShotAreRecordedWithSourceScaleAndListenerVolume) {
    // Two frames go by first, so the recorded frame number is 2 and cannot be mistaken for a field
    // left at zero.
    Frames(2);
    AudioSource* s = MakeSource("Hero", tenth);
    s->volume = 0.8f;
    s->pitch = 1.25f;
    AudioListener::volume = 0.5f;
    s->Play();
    s->PlayOneShot(fifth, 0.5f);
    // Muting does not suppress the record. The muted one-shot still takes the third place in the
    // list, with volume 0.
    s->mute = true;
    s->PlayOneShot(fifth);
    AudioListener::volume = 3.0f;  // clamped to 1
    s->mute = false;
    s->loop = true;
    s->Play();

    auto played = AudioSystem::Current().TakePlaybacks();
    ASSERT_EQ(played.size(), 4u);
    EXPECT_EQ(played[0].clip, "tenth");
    EXPECT_EQ(played[0].source, "/Hero");
    // 0.8 from the source times 0.5 from the listener.
    EXPECT_FLOAT_EQ(played[0].volume, 0.4f);
    EXPECT_FLOAT_EQ(played[0].pitch, 1.25f);
    EXPECT_FALSE(played[0].oneShot);
    EXPECT_FALSE(played[0].loop);
    EXPECT_EQ(played[0].frame, 2);
    EXPECT_EQ(played[1].clip, "fifth");
    // 0.8 from the source, 0.5 from the one-shot's scale and 0.5 from the listener multiply to
    // 0.2.
    EXPECT_FLOAT_EQ(played[1].volume, 0.2f);
    EXPECT_TRUE(played[1].oneShot);
    EXPECT_FLOAT_EQ(played[2].volume, 0.0f);  // muted
    // The listener volume of 3 counts as 1, so the source's own 0.8 is left.
    EXPECT_FLOAT_EQ(played[3].volume, 0.8f);
    EXPECT_TRUE(played[3].loop);
    // Taking the playbacks empties the list, so a second call finds nothing.
    EXPECT_TRUE(AudioSystem::Current().TakePlaybacks().empty());

    // The record as the automation command prints it.
    s->PlayOneShot(tenth);
    // This drains the same list. The four earlier records were taken above, so only the new
    // one-shot is left to print.
    Json j = AudioSystem::SoundsJson();
    EXPECT_EQ(j["cmd"], "sounds");
    ASSERT_EQ(j["sounds"].size(), 1u);
    EXPECT_EQ(j["sounds"][0]["clip"], "tenth");
    EXPECT_EQ(j["sounds"][0]["source"], "/Hero");
    EXPECT_EQ(j["sounds"][0]["oneShot"], true);
    EXPECT_TRUE(AudioSystem::SoundsJson()["sounds"].empty());
}

TEST_F(AudioFixture, NothingPlaysOrIsRecordedWithoutAClip) {
    AudioSource* s = MakeSource("Mute", nullptr);
    s->Play();
    s->PlayOneShot(nullptr);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(AudioSystem::Current().TakePlaybacks().empty());
}

struct Timing {
    const char* name;
    float pitch;
    float timeScale;
    int lastPlayingFrame;  // frames after Play that still play
};

// The fixture already derives from ::testing::Test, so only the parameter interface is added here;
// TestWithParam would bring in a second Test base.
class PlaybackTiming : public AudioFixture, public ::testing::WithParamInterface<Timing> {};

// Brackets the end of the clip to a single frame. At pitch 2 the 0.1 s clip lasts 0.05 s: it still
// plays after one frame (0.033 s) and has ended after two (0.067 s). The time scale must not
// matter, so the paused and slow-motion cases expect the same frame as the normal one.
TEST_P(PlaybackTiming, IsPlayingEndsAfterLengthOverPitchOfUnscaledTime) {
    const Timing& t = GetParam();
    Frames(1);
    Time::timeScale = t.timeScale;
    AudioSource* s = MakeSource("S", tenth);
    s->pitch = t.pitch;
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    Frames(t.lastPlayingFrame);
    EXPECT_TRUE(s->isPlaying()) << "ended early";
    EXPECT_GT(s->time(), 0.0f);
    Frames(1);
    EXPECT_FALSE(s->isPlaying()) << "still playing";
    EXPECT_FLOAT_EQ(s->time(), 0.0f);
    // The mixer's voice is gone too.
    EXPECT_TRUE(Mixer().voices().empty());
}

// A 0.1 s clip at 1/30 s frames: 3 frames at pitch 1, 2 at pitch 2, 6 at pitch 0.5.
INSTANTIATE_TEST_SUITE_P(Cases, PlaybackTiming,
                         ::testing::Values(Timing{"Normal", 1.0f, 1.0f, 2}, Timing{"Fast", 2.0f, 1.0f, 1},
                                           Timing{"Slow", 0.5f, 1.0f, 5}, Timing{"GamePaused", 1.0f, 0.0f, 2},
                                           Timing{"SlowMotion", 1.0f, 0.25f, 2}),
                         [](const ::testing::TestParamInfo<Timing>& i) { return std::string(i.param.name); });

TEST_F(AudioFixture, LoopPlaysOnWrappingItsTimeUntilStopped) {
    AudioSource* s = MakeSource("Music", tenth);
    s->loop = true;
    s->Play();
    Frames(10);  // 0.333 s: three times round and 1/30 s into the fourth
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 1.0f / 30.0f, 1e-4f);
    // Going round again keeps the same voice; a new voice for each round would show up here as
    // more than one.
    EXPECT_EQ(Mixer().voices().size(), 1u);
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(Mixer().voices().empty());
}

TEST_F(AudioFixture, PauseHoldsThePositionAndUnPauseGoesOn) {
    AudioSource* s = MakeSource("S", fifth);
    s->Play();
    Frames(3);  // 0.1 of 0.2 s played
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    // A paused source keeps its voice in the mixer with a flag set, whereas a stopped one has its
    // voice removed.
    EXPECT_TRUE(Mixer().voices().begin()->second.paused);
    // One whole second, five times the clip's length, so a position that crept on during the pause
    // would have run out.
    Frames(30);
    s->UnPause();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.1f, 1e-4f);
    // Three frames before the pause and two after make 5/30 s, still short of 0.2 s; the sixth
    // frame ends the clip.
    Frames(2);
    EXPECT_TRUE(s->isPlaying());
    Frames(1);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioFixture, OneShotsOverlapTheMainVoiceAndKeepTheSourcePlaying) {
    AudioSource* s = MakeSource("S", tenth);
    s->Play();
    s->PlayOneShot(fifth);
    s->PlayOneShot(fifth);
    EXPECT_EQ(Mixer().voices().size(), 3u);
    s->Play();  // restarts the main voice only
    EXPECT_EQ(Mixer().voices().size(), 3u);
    // After 0.1 s the main voice has ended and the two 0.2 s shots remain. The source still counts
    // as playing, but its time is 0 because that follows the main voice and not the shots.
    Frames(3);
    EXPECT_TRUE(s->isPlaying());  // the shots run 0.2 s
    EXPECT_FLOAT_EQ(s->time(), 0.0f);
    EXPECT_EQ(Mixer().voices().size(), 2u);
    Frames(3);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(Mixer().voices().empty());
}

TEST_F(AudioFixture, VolumePitchAndListenerChangesReachTheMixerEachFrame) {
    AudioSource* s = MakeSource("S", fifth);
    s->Play();
    s->volume = 0.3f;
    s->pitch = 0.5f;
    AudioListener::volume = 0.25f;
    Frames(1);
    const auto& v = Mixer().voices().begin()->second;
    // The voice carries the source's volume alone, without the listener's 0.25, which the mixer
    // holds separately. Only the playback record multiplies the two.
    EXPECT_FLOAT_EQ(v.volume, 0.3f);
    EXPECT_FLOAT_EQ(v.pitch, 0.5f);
    EXPECT_FLOAT_EQ(Mixer().listenerVolume(), 0.25f);
}

TEST_F(AudioFixture, DisablingOrDestroyingTheSourceStopsItAndPlayOnAwakeRestartsIt) {
    AudioSource* s = MakeSource("S", fifth);
    s->playOnAwake = true;
    s->Play();
    s->set_enabled(false);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(Mixer().voices().empty());
    (void)AudioSystem::Current().TakePlaybacks();
    s->set_enabled(true);
    EXPECT_TRUE(s->isPlaying());
    // The record of the first Play was thrown away before enabling, so this single entry is the
    // restart.
    EXPECT_EQ(AudioSystem::Current().TakePlaybacks().size(), 1u);
    Destroy(s->gameObject());
    Frames(1);
    EXPECT_TRUE(Mixer().voices().empty());
}

TEST_F(AudioFixture, PlayClipAtPointPlaysFromATemporaryObject) {
    AudioSource::PlayClipAtPoint(tenth, {1, 2, 3}, 0.5f);
    auto played = AudioSystem::Current().TakePlaybacks();
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].source, "/One shot audio");
    EXPECT_FLOAT_EQ(played[0].volume, 0.5f);
    EXPECT_NE(GameObject::Find("One shot audio"), nullptr);
    // The 0.1 s clip takes three frames, and one more is allowed for its object to be gone.
    Frames(4);
    EXPECT_EQ(GameObject::Find("One shot audio"), nullptr);
}

// Scene files name clips by their recipe's asset path.
class AudioScenes : public AudioFixture {
   protected:
    void SetUp() override {
        AudioFixture::SetUp();
        // The process id and the test's name keep tests that run at the same time out of each
        // other's directories.
        root = fs::temp_directory_path() / ("velkor-audio-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / "audio");
        fs::create_directories(root / "scenes");
        AssetDatabase::SetRoot(root.string());
        Write("audio/blip.json",
              R"({ "duration": 0.1, "layers": [ { "wave": "sine", "frequency": 880 } ] })");
        Write("audio/bad.json",
              "{ \"duration\": 0.1,\n  \"layers\": [ { \"wave\": \"sine\", \"frequency\": \"high\" } ] }");
    }
    void TearDown() override {
        AssetDatabase::SetRoot("assets");
        fs::remove_all(root);
        AudioFixture::TearDown();
    }
    // The stream is a temporary, closed at the end of the statement, so the text is on disk before
    // a test loads it.
    void Write(const std::string& rel, const std::string& text) { std::ofstream(root / rel) << text; }

    fs::path root;
};

TEST_F(AudioScenes, AClipFieldLoadsTheRecipeAndPlayOnAwakePlaysIt) {
    SceneLoader::LoadTextInto(R"({ "objects": [ { "name": "Torch", "components": [
        { "type": "AudioSource", "clip": "audio/blip", "volume": 0.5, "loop": true } ] } ] })",
                              "scenes/t.json", rt.ActiveScene());
    auto* s = GameObject::Find("Torch")->GetComponent<AudioSource>();
    ASSERT_NE(s->clip, nullptr);
    EXPECT_EQ(s->clip->name(), "blip");
    EXPECT_NEAR(s->clip->length(), 0.1f, 1e-4f);
    // Loading the same path again gives the same pointer, so the scene and the code share one
    // clip.
    EXPECT_EQ(s->clip, AudioClip::Load("audio/blip"));
    // The scene text does not mention playOnAwake, so it is the component's default that starts
    // the sound, before any frame is stepped.
    EXPECT_TRUE(s->isPlaying());
    auto played = AudioSystem::Current().TakePlaybacks();
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].clip, "blip");
    EXPECT_EQ(played[0].source, "/Torch");
    EXPECT_TRUE(played[0].loop);
    // Instantiate shares the clip.
    GameObject* copy = Instantiate(GameObject::Find("Torch"));
    EXPECT_EQ(copy->GetComponent<AudioSource>()->clip, s->clip);
}

struct BadClip {
    const char* name;
    // Raw JSON pasted into the scene text, so a string brings its own quotes and the number 12
    // goes in bare.
    const char* value;
    const char* reason;
};

class BadClipFields : public AudioScenes, public ::testing::WithParamInterface<BadClip> {};

TEST_P(BadClipFields, FailTheSceneLoadAtTheField) {
    const std::string text =
        std::string(
            "{ \"objects\": [ { \"name\": \"X\", \"components\": [\n  { \"type\": \"AudioSource\",\n") +
        "    \"clip\": " + GetParam().value + " } ] } ] }";
    try {
        SceneLoader::LoadTextInto(text, "scenes/s.json", rt.ActiveScene());
        FAIL() << "loaded";
    } catch (const LoadError& e) {
        EXPECT_EQ(e.line, 3) << e.what();
        EXPECT_EQ(e.column, 13) << e.what();
        // A broken recipe's own file, line and column are carried inside the reason, while the
        // error itself points at the field in the scene.
        EXPECT_NE(e.reason.find(GetParam().reason), std::string::npos) << e.what();
    }
    // The failed load must not leave its object behind in the scene.
    EXPECT_EQ(GameObject::Find("X"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadClipFields,
    ::testing::Values(BadClip{"Broken", "\"audio/bad\"", "bad.json:2:46: frequency: expected a number"},
                      BadClip{"Missing", "\"audio/none\"", "no audio recipe \"audio/none\""},
                      BadClip{"NotAPath", "12", "expected an audio recipe path"}),
    [](const ::testing::TestParamInfo<BadClip>& i) { return std::string(i.param.name); });

}  // namespace
