/*
 * Plays clips on a game object by joining a clip player to the component's library, the animation
 * system and the object's transforms. Playback calls reach the player through Player(), which
 * first makes sure it matches the current library. While enabled, the component is registered with
 * the AnimationSystem; StepAnimation advances the player, lets EventForwarder send the crossed
 * events, and then applies the sampled pose.
 */
#include "platform/anim/Animation.h"

#include "platform/anim/KeyframeEvents.h"
#include "platform/core/Debug.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"

namespace velkor {

namespace {
class EventForwarder final : public anim::AnimationListener {
   public:
    explicit EventForwarder(Animation& a) : self_(&a) {}
    void OnEvent(std::string_view method, const anim::EventArgument& argument) override {
        // The reference is looked up afresh for every event, so once one event has destroyed the
        // component, the later ones of that update are dropped.
        if (Animation* a = self_.get()) SendKeyframeEvent(*a->gameObject(), method, argument, "Animation");
    }

   private:
    Ref<Animation> self_;
};
}  // namespace

anim::LegacyClipPlayer& Animation::Player() const {
    // Without a library the player is still built, just with no clips, so callers can use the
    // reference without a null test. A rebuild does not carry over what the old player was
    // playing.
    const anim::ClipLibrary* lib = clips.library.get();
    if (!player_ || lib != playerLibrary_) {
        player_ = std::make_shared<anim::LegacyClipPlayer>();
        playerLibrary_ = lib;
        if (lib)
            for (const anim::AnimationClip& c : lib->clips) player_->AddClip(c);
    }
    return *player_;
}

std::string Animation::DefaultClip() const {
    if (!clip.empty()) return clip;
    return clips.library ? clips.library->defaultClip : std::string();
}

bool Animation::Play() {
    const std::string name = DefaultClip();
    if (name.empty()) {
        Debug::LogOnce(LogLevel::Warning,
                       "Animation on \"" + gameObject()->name() + "\" has no default clip");
        return false;
    }
    return Play(name);
}

bool Animation::Play(const std::string& name) {
    if (Player().Play(name)) return true;
    Debug::LogOnce(LogLevel::Warning, "Animation on \"" + gameObject()->name() + "\": no clip \"" + name +
                                          "\"" + (clips.path.empty() ? std::string() : " in " + clips.path));
    return false;
}

void Animation::Stop() {
    Player().Stop();
}

void Animation::Stop(const std::string& name) {
    Player().Stop(name);
}

bool Animation::IsPlaying(const std::string& name) const {
    return Player().IsPlaying(name);
}

bool Animation::isPlaying() const {
    return Player().IsPlaying();
}

std::string Animation::currentClip() const {
    return std::string(Player().CurrentClip());
}

bool Animation::HasClip(const std::string& name) const {
    return Player().HasClip(name);
}

void Animation::Start() {
    // The test keeps a component with no default clip from logging Play()'s warning when it
    // starts.
    if (playAutomatically && !DefaultClip().empty()) Play();
}

void Animation::OnEnable() {
    AnimationSystem::Of(Runtime::Current()).Add(*this, *this);
}

void Animation::OnDisable() {
    if (AnimationSystem* s = AnimationSystem::Find()) s->Remove(*this);
}

void Animation::StepAnimation(float scaled, float /*unscaled*/) {
    // Called for its effect of bringing player_ up to date before the pointer is copied.
    Player();
    std::shared_ptr<anim::LegacyClipPlayer> player = player_;
    if (!player->IsPlaying()) return;
    Ref<Animation> self(this);
    player->speed = speed;
    EventForwarder forwarder(*this);
    player->Update(scaled, forwarder);
    // An event may have destroyed the component, swapped its library or disabled it, and the pose
    // is then dropped. `self` is tested first, because player_ cannot be read once the component
    // is gone.
    if (!self || player_ != player || !isActiveAndEnabled()) return;
    // Also in the step a one-shot clip ends in, so it shows its last frame.
    bindings_.Apply(*transform(), player->Pose());
}

void Animation::Reflect(TypeBuilder<Animation>& t) {
    t.Field("clips", &Animation::clips)
        .Field("clip", &Animation::clip)
        .Field("playAutomatically", &Animation::playAutomatically)
        .Field("speed", &Animation::speed)
        .Property("isPlaying", &Animation::isPlaying)
        .Property("currentClip", &Animation::currentClip)
        .Method("IsPlaying", &Animation::IsPlaying)
        .Method("HasClip", &Animation::HasClip);
    // Play and Stop take an optional clip name; they are added by RegisterAnimTypes().
}

}  // namespace velkor
