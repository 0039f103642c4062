// MenuHairChange: the hair and face change window the server opens: the player
// picks one of five faces and one of eight hair styles on a preview figure and
// sends the choice with "sculpt 1 <face> <hair>". Numbers are 1-based within a
// set of 1000; the second set (1001..) belongs to roles of gender 2.
#pragma once
#include <cstdint>
#include <memory>

#include "engine/WTypes.h"
#include "scene/GameWindow.h"
#include "ui/TcbImage.h"

class MenuButton;
class Person;

class MenuHairChange : public GameWindow {
public:
    static constexpr int kFaces = 5, kHairs = 8;
    static constexpr int kButtonCount = 9;
    static constexpr int kSecondSet = 2;  // the gender value of the second face and hair set
    // Notices of a refused change: a figure without the new looks, nothing changed.
    static constexpr int kOldFigureLine = 1393, kUnchangedLine = 1394;

    MenuHairChange(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuHairChange() override;

    void Show(bool flag) override;
    void Draw(WCanvas* canvas) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnLButtonUp(WPARAM wParam, LPARAM lParam) override;
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int OnRButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnKeyDown(int vkey, LPARAM lParam) override;
    int Open(int arg) override;

    // The buttons' actions.
    void OnHairCancel();
    void OnHairConfirm();
    void OnFacePrev();
    void OnFaceNext();
    void OnHairPrev();
    void OnHairNext();
    void OnHairTurnLeft();
    void OnHairTurnRight();
    void OnHairClose();

    // The number sent for a 0-based index: index + 1, or + 1001 in the second set.
    int NumberOf(int index) const { return index + (gender == kSecondSet ? 1001 : 1); }

    std::unique_ptr<Person> figure;
    int face = 1;
    int hair = 1;
    int hair_count = kHairs;
    int face_count = kFaces;
    int start_face = 1;
    int start_hair = 1;
    TcbImage faces_first[kFaces];   // "GG" portraits
    TcbImage faces_second[kFaces];  // "MM" portraits
    TcbImage back;
    std::unique_ptr<MenuButton> cancel_button, confirm_button, face_left, face_right, hair_left, hair_right, turn_left,
        turn_right, close_button;
    MenuButton* buttons[kButtonCount] = {};
    int gender = 0;  // read at the last show

private:
    void ApplyHair();
};
