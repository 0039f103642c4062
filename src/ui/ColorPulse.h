// ColorPulse: the focus effect of a text field. While it runs, each Step moves
// the red, green and blue channels of the shared TextColor by 4 (saturating),
// up for `period` steps and down for the next `period`, and so on; Stop puts
// back the colour saved by Start.
#pragma once
#include <cstdint>

#include "ui/TextColor.h"

class ColorPulse : public virtual TextColor {
public:
    ColorPulse() = default;
    ~ColorPulse() override = default;

    // When not running: saves the colour and starts rising from counter 0.
    void Start();
    // When running: restores the saved colour.
    void Stop();
    // One step (once per draw while the field has the focus; it does not test
    // `active`). The direction turns when the counter reaches the period.
    void Step();
    int GetPeriod() const { return period; }
    void SetPeriod(int p) { period = p; }
    bool IsActive() const { return active != 0; }

    uint32_t saved_color = 0;
    int counter = 0;
    int period = 16;  // steps per direction
    uint8_t rising = 1;
    uint8_t active = 0;
};
