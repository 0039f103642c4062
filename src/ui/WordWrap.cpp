#include "ui/WordWrap.h"

#include <algorithm>

std::vector<WrapLine> WrapWords(std::string_view text, int maxWidth, const WrapMeasure& measure) {
    std::vector<WrapLine> lines;
    maxWidth = std::max(maxWidth, 1);
    const size_t n = text.size();
    size_t at = 0;
    while (at < n) {
        WrapLine line{at, at, 0};
        // The line as it stands at its last space: where it breaks for a long word.
        WrapLine atSpace{};
        size_t resume = 0;  // where the next line starts after a break at that space
        bool hasSpace = false;
        bool ended = false;
        size_t i = at;
        while (i < n) {
            if (text[i] == '\n') {
                line.end = i;
                at = i + 1;
                ended = true;
                break;
            }
            int w = 0;
            const size_t len = std::clamp<size_t>(measure(text, i, &w), 1, n - i);
            if (text[i] == ' ') {
                // A run of spaces: the line may end before it.
                if (line.end > line.start || line.width > 0) {
                    atSpace = line;
                    hasSpace = true;
                }
                size_t j = i;
                while (j < n && text[j] == ' ') ++j;
                resume = j;
                int runWidth = 0;
                for (size_t k = i; k < j; ++k) {
                    int sw = 0;
                    measure(text, k, &sw);
                    runWidth += sw;
                }
                if (line.width + runWidth > maxWidth) {
                    line.end = i;
                    at = j;
                    ended = true;
                    break;
                }
                line.width += runWidth;
                line.end = j;
                i = j;
                continue;
            }
            if (line.width + w > maxWidth && line.end > line.start) {
                if (hasSpace) {
                    line = atSpace;
                    at = resume;
                } else {
                    at = i;  // the word is wider than a line: it breaks here
                }
                ended = true;
                break;
            }
            line.width += w;
            i += len;
            line.end = i;
        }
        if (!ended) at = n;
        // Spaces at the end of a line are not part of it.
        while (line.end > line.start && text[line.end - 1] == ' ') {
            int sw = 0;
            measure(text, line.end - 1, &sw);
            line.width -= sw;
            --line.end;
        }
        lines.push_back(line);
    }
    return lines;
}
