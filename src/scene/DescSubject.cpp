#include "scene/DescSubject.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "net/SendLine.h"
#include "ui/MenuWindow.h"

namespace {
constexpr long kRetrySeconds = 10;
}

bool AskDescription(char* desc, size_t cap, const char* line, long now) {
    if (!desc || cap < 2 || !line) return false;
    if (desc[0] != 0 && !(desc[0] == 'X' && now - std::strtol(desc + 1, nullptr, 10) > kRetrySeconds)) return false;
    char copy[128];
    const int n = std::snprintf(copy, sizeof copy, "%s", line);
    if (n > 0) SendLine(copy, n < int(sizeof copy) ? n : int(sizeof copy) - 1);
    std::snprintf(desc, cap, "X%ld", now);
    return true;
}
