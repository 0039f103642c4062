#include "ui/NoticeBanner.h"

void NoticeBanner::Show(const char* t) {
    text = t ? t : "";
    shown = 1;
}

void NoticeBanner::Draw(WCanvas*) {}
