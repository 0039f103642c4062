#include "ui/ViewOrigin.h"

std::function<ViewOrigin()> g_viewOrigin;
