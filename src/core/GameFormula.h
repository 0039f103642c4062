// Game formulas: animation numbers from action and appearance codes, the costs
// and level requirements of skills, and the point-in-shape test of the hit tests.
// Integer arithmetic truncates toward zero; results that would leave the int
// range are held at its ends.
#pragma once

// Animation index of an action for an actor kind.
int ActionAnimIndex(int action, int kind);
// Animation set of a weapon code (a letter) worn with a cloth code.
int WeaponAnimSet(int weaponCode, int clothCode);

// Potential a skill level costs: 2L² + 1.
int SkillPotentialCost(int level);
// Money a skill level costs.
int SkillMoneyCost(int level);
// Experience a skill level costs; OrgSkillExpCost is the organisation's page.
int SkillExpCost(int level);
int OrgSkillExpCost(int level);
// Role level a skill level needs; `flagged` for the organisation's marked skills.
int SkillLevelRequired(int level, bool flagged);

// Shape 0: the rectangle with corners (x1, y1), (x2, y2), edges included;
// shape 1: the diamond inscribed in it; any other shape holds no point.
bool PointInArea(int px, int py, int shape, int x1, int y1, int x2, int y2);
