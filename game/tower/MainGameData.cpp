/*
 * Publishes the tower mode's settings under string names and settles, by chance, whether a kill
 * gets the kill camera.
 */
#include "game/tower/MainGameData.h"

#include "platform/core/Random.h"

using namespace velkor;

void MainGameData::Reflect(TypeBuilder<MainGameData>& t) {
    t.Field("defaultArrow", &MainGameData::defaultArrow)
        .Field("iceColor", &MainGameData::iceColor)
        .Field("camRotationSpeed", &MainGameData::camRotationSpeed)
        .Field("sensitivity", &MainGameData::sensitivity)
        .Field("maxAimRotation", &MainGameData::maxAimRotation)
        .Field("maxPredictionLineSteps", &MainGameData::maxPredictionLineSteps)
        .Field("fadeDelay", &MainGameData::fadeDelay)
        .Field("fadeSpeed", &MainGameData::fadeSpeed)
        .Field("killCamTimescale", &MainGameData::killCamTimescale)
        .Field("killCamDuration", &MainGameData::killCamDuration)
        .Field("killCamChance", &MainGameData::killCamChance)
        .Field("characters", &MainGameData::characters)
        .Field("buttonLoadingColor", &MainGameData::buttonLoadingColor)
        .Field("buttonReadyColor", &MainGameData::buttonReadyColor)
        .Field("buttonOutlineColor", &MainGameData::buttonOutlineColor)
        .Field("selectedButtonOutlineColor", &MainGameData::selectedButtonOutlineColor)
        .Field("specialArrows", &MainGameData::specialArrows)
        .Method("KillCamDraw", &MainGameData::KillCamDraw);
}

bool MainGameData::KillCamDraw() const {
    // The test for zero has to come first: the next line would also accept zero and negative
    // values and turn "never" into "always".
    if (killCamChance <= 0) return false;
    if (killCamChance <= 2) return true;
    // The upper bound is excluded. With the default of 3 the draw gives 1 or 2, so one kill in two
    // passes; with 5 it gives 1 to 4, one in four.
    return Random::Range(1, killCamChance) == 1;
}
