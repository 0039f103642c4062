// MenuExchange: the player-to-player trade window.
#pragma once
#include <cstdint>
#include <string>

#include "engine/WTypes.h"
#include "scene/GameWindow.h"

class MenuExchange : public GameWindow {
public:
    MenuExchange(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuExchange() override;

    void ResetOffers();
    void SetPartnerPets(const char* text);

    static constexpr int kCells = 12;  // 0..5 own, 6..11 partner
    int partner_id = 0;
    char partner_name[20] = {};
    int partner_money = 0;
    int cell_id[kCells] = {};
    int cell_flag[kCells] = {};
    char cell_name[kCells][32] = {};
    char cell_desc[kCells][1100] = {};
    int cell_value1[kCells] = {};
    int cell_value2[kCells] = {};
    uint8_t own_submitted = 0;
    uint8_t partner_submitted = 0;
    uint8_t own_confirmed = 0;
    uint8_t accept_state = 0;   // the accept button: 1 enabled, 0 disabled
    uint8_t accept_redraw = 0;  // the accept button is to be drawn again
    // The partner's pets as the server listed them.
    // TODO(#17): the pet list control takes these lines
    std::string partner_pets;
    void ClearPartnerPets() { partner_pets.clear(); }
};
