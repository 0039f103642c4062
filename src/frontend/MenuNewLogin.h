// MenuNewLogin: the character creation screen: a name box, two figure choices
// with a turning preview each, five faces, eight hair styles and two turn
// buttons. Its create action checks the name, opens a new connection to the
// chosen server and marks the screen busy; the connection's greeting then sends
// "version" and the creation line (SendCreateLine). The character list that
// answers brings the selection screen back and ends the busy state.
#pragma once
#include <cstdint>
#include <memory>

#include "engine/WTypes.h"
#include "ui/HideableWindow.h"
#include "ui/TcbImage.h"

class BanStrFilter;
class EditBox;
class MenuButton;
class Person;

class MenuNewLogin : public HideableWindow {
public:
    static constexpr int kWidth = 800, kHeight = 600;
    static constexpr int kFaces = 5, kHairs = 8;
    // The longest name, as the server counts it (12 letters or 6 Chinese characters).
    static constexpr int kMaxNameWidth = 12;
    static constexpr int kButtonCount = 8;
    static constexpr int kPreviewX = 512, kPreviewY = 268;
    // The notices of the name rules (display-text lines).
    static constexpr int kEmptyNameLine = 1935, kLongNameLine = 1936, kBlankNameLine = 1937, kBannedNameLine = 1938;
    static constexpr const char* kSymbolNameNotice = "Name Can not have Space";
    static constexpr int kSymbolRule = -1;

    MenuNewLogin(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuNewLogin() override;

    void Show(bool flag) override;
    void Draw(WCanvas* canvas) override;
    // The mouse slots return 0 when nothing of the screen was hit, so that the
    // event goes on to the next screen.
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnLButtonUp(WPARAM wParam, LPARAM lParam) override;
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;

    // Sends the creation login ("version %d" first).
    void SendCreateLine();

    // The name rules in their order: 0 when the name may be sent, else the
    // display-text line of the broken rule (kSymbolRule for a full-width symbol).
    int CheckName(const char* name) const;
    // Empties the name box and ends the creation attempt (the login form is
    // opened again after a failed or ended connection).
    void ResetForm();

    // Button actions.
    void OnCreateButton();
    void OnCreationBack();
    void OnHairPrevious();
    void OnHairNext();
    void OnFacePrevious();
    void OnFaceNext();
    void OnTurnLeft();
    void OnTurnRight();
    // Chooses the first (1) or second (2) figure: face and hair back to the first.
    void ChooseSex(int which);

    // The figure on show.
    Person& Current() { return sex == 2 ? *girl : *boy; }
    const char* Name() const;

    std::unique_ptr<EditBox> name_box;
    EditBox* edit_list[1] = {};
    int edit_count = 1;
    int sex = 1;
    std::unique_ptr<Person> boy, girl;
    uint8_t request_sent = 0;  // a creation connection is under way
    uint8_t& busy = request_sent;
    TcbImage back;
    TcbImage boy_off, boy_on, girl_off, girl_on;
    TcbImage faces_first[kFaces];
    TcbImage faces_second[kFaces];
    std::unique_ptr<MenuButton> back_button, create_button, hair_previous, hair_next, face_previous, face_next,
        turn_left, turn_right;
    MenuButton* button_list[kButtonCount] = {};
    int button_count = kButtonCount;
    int target_slot = -1;
    int face = 0, hair = 0;
    int hair_count = 0, face_count = 0;
    std::unique_ptr<BanStrFilter> ban_filter;

private:
    MenuButton* ButtonAt(int px, int py) const;
    void ApplyHair();
};

extern MenuNewLogin* g_menuNewLogin;
