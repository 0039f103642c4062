// MenuLookOrg: the organisations an NPC can take the player to; hovering a
// row describes the organisation, the travel button asks to go there.
#pragma once
#include <string>

#include "engine/WTypes.h"
#include "windows/social/MenuOrgChoice.h"

class MenuLookOrg : public MenuOrgChoice {
public:
    MenuLookOrg(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuLookOrg() override;
    int OnHover(int x, int y) override;

    // The details of row `row` (counted from the list's first row), empty when
    // the row holds no organisation.
    std::string Describe(int row) const;

protected:
    bool LeaveCursorFirst() const override { return true; }
};
