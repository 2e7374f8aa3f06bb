#pragma once
// Registers the tower mode's component types. The tower Arrow and Enemy are named "TowerArrow" and
// "TowerEnemy" in scene files and scripts, as "Arrow" and "Enemy" are the main mode's.

void RegisterTowerTypes();
