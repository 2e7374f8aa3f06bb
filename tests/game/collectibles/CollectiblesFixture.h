#pragma once
// The hero of a battle scene plus what the collectibles and items talk to: the shared sound player
// with a recording source, the relic counter, and the hero's refill and item effects.

#include <string>
#include <vector>

#include "game/player/SoundManager.h"
#include "game/run/RelicManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Text.h"
#include "tests/game/player/HeroFixture.h"

namespace VelkorProject::collecttest {

class Collectibles : public playertest::Hero {
   protected:
    void SetUp() override {
        Hero::SetUp();
        state.Set(GameManager::runeCollectCount, 0);
        velkor::GameObject* sound = velkor::GameObject::Create("SoundManager");
        sounds = sound->AddComponent<SoundManager>();
        sounds->audioSource = sound->AddComponent<velkor::AudioSource>();
        sounds->healAudioClip = Clip("heal");
        sounds->shieldAudioClip = Clip("shield");
        sounds->brahmastraAudioClip = Clip("brahmastra");

        velkor::GameObject* relics = velkor::GameObject::Create("RelicManager");
        relicManager = relics->AddComponent<RelicManager>();
        relicManager->relicCountText = velkor::GameObject::Create("RelicText")->AddComponent<velkor::Text>();

        player->healthParticle = Effect("HealthParticle");
        player->manaParticle = Effect("ManaParticle");
        player->healEffect = Effect("HealEffect");
        player->brahmastraEffect = Effect("BrahmastraEffect");
        Frames(1);
        (void)Played();
    }

    static velkor::AudioClip* Clip(const std::string& name) {
        return velkor::AudioClip::Create(name, std::vector<float>(441, 0.1f));
    }
    velkor::ParticleSystem* Effect(const char* name) {
        velkor::GameObject* go = velkor::GameObject::Create(name);
        go->transform()->SetParent(player->transform(), false);
        auto* ps = go->AddComponent<velkor::ParticleSystem>();
        ps->playOnAwake = false;
        ps->Stop(velkor::ParticleSystemStopBehavior::StopEmittingAndClear);  // it started at creation
        return ps;
    }
    // Names of the clips played since the last call.
    static std::vector<std::string> Played() {
        std::vector<std::string> names;
        for (const auto& p : velkor::AudioSystem::Current().TakePlaybacks()) names.push_back(p.clip);
        return names;
    }
    // The hero's own collider: what enters a collectible's trigger.
    velkor::Collider* HeroBody() {
        if (!heroBody) heroBody = player->gameObject()->AddComponent<velkor::SphereCollider>();
        return heroBody;
    }

    SoundManager* sounds = nullptr;
    RelicManager* relicManager = nullptr;
    velkor::Collider* heroBody = nullptr;
};

}  // namespace VelkorProject::collecttest
