#include "ui/ChatBox.h"

#include <cstring>

void ChatBox::AddMessage(const char* text, int value) {
    if (!text) return;
    size_t n = std::strlen(text);
    if (line_bytes > 0 && n > size_t(line_bytes)) n = size_t(line_bytes);
    lines.push_back(Line{std::string(text, n), value});
    while (capacity > 0 && int(lines.size()) > capacity) lines.pop_front();
    changed = 1;
}

void ChatBox::Clear() {
    lines.clear();
    changed = 1;
}

void ChatBox::SetCapacity(int maxLines, int lineBytes) {
    capacity = maxLines;
    line_bytes = lineBytes;
    while (capacity > 0 && int(lines.size()) > capacity) lines.pop_front();
}

void ChatBox::Draw(WCanvas*, int, int) {}
