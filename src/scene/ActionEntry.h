// ActionEntry: one queued step or action of a Person's action ring, and the
// table of the eight walking directions. Writers clear an entry before filling it.
#pragma once
#include <cstdint>

struct ActionEntry {
    int8_t code = 0;    // 0..7 step, 10..19 facing, 20..29 rush step, 30..39 rush attack, 40+ action
    int8_t mode = 0;    // attack kind, or the rush kind of a rush attack
    int8_t param2 = 0;  // attack parameters, copied to act_param2 / act_param3
    int8_t param3 = 0;
    int8_t light = 0;  // weapon light base; non-zero selects light + 1, + 2, + 3
    int32_t arg = 0;   // the writer's value, kept and not interpreted
    int32_t from_x = 0;
    int32_t to_x = 0;
    int32_t from_y = 0;
    int32_t to_y = 0;
    int32_t target_x = 0;  // ranged attacks: the target's cell when queued
    int32_t target_y = 0;
    int32_t target_slot = 0;  // 1-based g_persons index of the target, 0 = none
};

// Entry codes.
constexpr int kStepCodeEnd = 8;      // 0..7
constexpr int kFacingCode = 10;      // 10..19
constexpr int kRushStepCode = 20;    // 20..29
constexpr int kRushAttackCode = 30;  // 30..39
constexpr int kActionCode = 40;      // 40 and above: weapon + action number

// Direction d (0..7): the cell change of one step (x to the right, y up the
// screen) and the player's view-base change in pixels.
struct StepDirection {
    int dx, dy;
    int view_dx, view_dy;
};
inline constexpr StepDirection kStepDirections[8] = {
    {1, 0, 48, 0},   {1, -1, 48, 32},   {0, -1, 0, 32}, {-1, -1, -48, 32},
    {-1, 0, -48, 0}, {-1, 1, -48, -32}, {0, 1, 0, -32}, {1, 1, 48, -32},
};

// The cell change of a direction digit '1'..'8'; false for any other character.
inline bool DigitStep(char digit, int* dx, int* dy) {
    if (digit < '1' || digit > '8') return false;
    *dx = kStepDirections[digit - '1'].dx;
    *dy = kStepDirections[digit - '1'].dy;
    return true;
}
