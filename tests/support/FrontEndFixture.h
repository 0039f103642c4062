// The front end's rank above the controls fixture (support/ControlFixture.h):
// the selection screen's animation starts at its first frame, the game
// object's quit dialog is the front end's (made on first use), and the
// screens before the world are made on demand into the test's own owner, as
// the client's owner makes them.
#pragma once
#include "scene/OwnedObjects.h"
#include "support/ControlFixture.h"

class EmoteIconSet;
class MenuAgreement;
class MenuLogin;
class MenuNewLogin;
class MenuSelPerson;
class MenuServer;
class MenuStaff;

// The front-end screens of a test that runs without the app (freed in reverse).
struct FrontEndScreenSet {
    FrontEndScreenSet();
    FrontEndScreenSet(const FrontEndScreenSet&) = delete;
    FrontEndScreenSet& operator=(const FrontEndScreenSet&) = delete;
    ~FrontEndScreenSet();

    Owned<EmoteIconSet> emote_icons;
    Owned<MenuServer> menu_server;
    Owned<MenuLogin> menu_login;
    Owned<MenuNewLogin> menu_new_login;
    Owned<MenuStaff> menu_staff;
    Owned<MenuSelPerson> menu_sel_person;
    Owned<MenuAgreement> menu_agreement;
};

// The test's screens (an empty set is made on first use).
FrontEndScreenSet& FrontEndScreens();

class FrontEndFixture : public ControlFixture {
protected:
    void SetUp() override;
    void TearDown() override;
    // The screens, then the objects below.
    void FreeObjects() override;
    // The owner of the test's screens; a fixture shared with the game fixture
    // (a template on its rank fixture) makes them through it.
    static FrontEndScreenSet& ScreenObjects() { return FrontEndScreens(); }
};
