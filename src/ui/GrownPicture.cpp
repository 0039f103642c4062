#include "ui/GrownPicture.h"

#include <cstring>
#include <vector>

#include "engine/WCanvas.h"

bool GrownPicture::Make(const WSprite& picture, int grown, int band_top, int band_h) {
    const uint64_t sign = picture.DataSign();
    if (made_.GetW() > 0 && sign == made_sign_ && grown == made_grown_ && band_top == made_top_ && band_h == made_band_)
        return true;
    std::vector<uint16_t> pixels;
    std::vector<uint8_t> alpha;
    if (!picture.Decode(pixels, alpha)) return false;
    const int w = picture.GetW(), h = picture.GetH();
    if (!made_.Create(w, h + grown)) return false;
    // Row r of the taller picture comes from the top, a band or the moved rest.
    for (int r = 0; r < h + grown; ++r) {
        const int from = r < band_top ? r : r < band_top + grown ? band_top + (r - band_top) % band_h : r - grown;
        std::memcpy(made_.Row(r), pixels.data() + size_t(from) * size_t(w), size_t(w) * sizeof(uint16_t));
        std::memcpy(made_.ChannelLine(r), alpha.data() + size_t(from) * size_t(w), size_t(w));
    }
    made_sign_ = sign;
    made_grown_ = grown;
    made_top_ = band_top;
    made_band_ = band_h;
    return true;
}

void GrownPicture::Draw(WCanvas& canvas, const WSprite& picture, int x, int y, int grown, int band_top, int band_h,
                        int mode) {
    canvas.SetPos(x, y);
    const bool band = band_h > 0 && band_top >= 0 && band_top + band_h <= picture.GetH();
    if (grown <= 0 || !band || !Make(picture, grown, band_top, band_h)) {
        canvas.Draw(picture, mode);
        return;
    }
    // The alpha bitmap blends by its own alphas times its user data.
    made_.SetUserData(mode == 3 ? picture.GetUserData() : 255);
    canvas.Draw(made_, 0);
}
