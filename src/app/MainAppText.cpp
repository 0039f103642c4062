// The application's text drawing: the renderers of the toolkit with the
// application's fixed fonts, on the current back canvas.
#include "app/MainApp.h"
#include "ui/TextDraw.h"
#include "ui/TextLayout.h"

void MainApp::DrawText(int x, int y, const char* text, uint32_t colour, int wrapWidth, int bold) {
    ::DrawText(CurrentCanvas(), bold ? font_14_bold : font_14, x, y, text, colour, wrapWidth);
}

void MainApp::DrawWrappedText(int x, int y, const char* text, uint32_t colour, int wrapWidth, int bold, int gap) {
    // Words are measured in the regular face even when drawing bold.
    ::DrawWrappedText(CurrentCanvas(), bold ? font_13_bold : font_13, font_13, x, y, text, colour, wrapWidth, gap);
}

void MainApp::DrawClippedText(int x, int y, const char* text, uint32_t colour, int width, int multiline, int bold) {
    ::DrawClippedText(CurrentCanvas(), bold ? font_13_bold : font_13, x, y, text, colour, width, multiline != 0);
}

void MainApp::DrawPlainText(int x, int y, const char* text, uint32_t colour) {
    ::DrawPlainText(CurrentCanvas(), font_16, x, y, text, colour);
}

void MainApp::DrawOutlinedText(WCanvas* canvas, const char* text, int x, int y, uint16_t pixel) {
    if (!canvas || !text || !font_13_c || !font_13_d) return;
    ::DrawOutlinedText(*canvas, *font_13_c, *font_13_d, text, x, y, pixel);
}
