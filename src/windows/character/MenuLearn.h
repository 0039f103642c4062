// MenuLearn: the skill-learning window: the offered skills with their two descriptions and level texts.
// TODO(#17): its controls and drawing come with the window; the records fill
// the fields below.
#pragma once
#include <cstdint>

#include "engine/WTypes.h"
#include "net/RecordView.h"
#include "scene/GameWindow.h"
#include "ui/RecordInbox.h"

class MenuLearn : public GameWindow {
public:
    MenuLearn(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuLearn() override;

    void OnSkillMessage(RecordView record);
    void OpenForTeacher(RecordView record);
    void SetOffer(RecordView record);
    // The shown level of the offered group `group_id` (the skill records keep
    // it in step with the player's groups).
    void SetOfferLevel(int group_id, int level);

    static constexpr int kOffers = 40;
    static constexpr int kDescSize = 1100;
    static constexpr int kGroups = 64;
    static constexpr int kLevels = 14;
    static constexpr int kLevelTextSize = 255;

    struct LevelEntry {
        int32_t id = 0;
        int32_t value = 0;
        char text[kLevelTextSize] = {};
    };

    int32_t offer_ids[kOffers] = {};  // a 0 ends the list
    int32_t offer_levels[kOffers] = {};
    char first_desc[kOffers][kDescSize] = {};
    char second_desc[kOffers][kDescSize] = {};
    LevelEntry levels[kGroups][kLevels];  // row k: the levels of offered skill k

    // What the server handed over, kept until the window reads it itself.
    RecordInbox inbox;  // TODO(#17): the window reads and draws it
};
