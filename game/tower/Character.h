#pragma once
// One archer of the tower mode, as MainGameData lists them (menu order; the index is the character
// number kept under "selectedCharacter").

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Value.h"

struct Character {
    velkor::Ref<velkor::GameObject> character;         // the archer, carrying PlayerArcher
    velkor::Ref<velkor::GameObject> characterRagdoll;  // what is left of it when the tower falls
    std::string characterName;
    int price = 0;  // coins
    std::string description;

    static void Reflect(velkor::RecordBuilder<Character>& r) {
        r.Field("character", &Character::character)
            .Field("characterRagdoll", &Character::characterRagdoll)
            .Field("characterName", &Character::characterName)
            .Field("price", &Character::price)
            .Field("description", &Character::description);
    }
};
