/*
 * Breaks a text into lines that fit the view and paints one row for each line, with blank rows
 * below. draw fetches the text through the virtual getText and wraps it again at every paint, so
 * no wrapped lines are kept that could go stale after a resize or a changed text.
 */
#include "platform/tui/static_text.h"

namespace tui {

TStaticText::TStaticText(const TRect& bounds, const char* aText) : TView(bounds), text(aText ? aText : "") {
    growMode |= gfGrowRel;
}

TPalette& TStaticText::getPalette() const {
    static TPalette palette = {6};
    return palette;
}

std::string TStaticText::getText() const { return text; }

std::vector<TStaticText::Line> TStaticText::wrap(const std::string& s, int width) {
    std::vector<Line> lines;
    if (width <= 0) return lines;
    size_t start = 0;
    // The test includes s.size(), so an empty text gives one empty line and a final "\n" gives an
    // empty last line.
    while (start <= s.size()) {
        size_t end = s.find('\n', start);
        if (end == std::string::npos) end = s.size();
        std::string para = s.substr(start, end - start);
        bool centred = !para.empty() && para[0] == '\x03';
        if (centred) para.erase(0, 1);
        // Break the paragraph at the last blank that fits; a word longer
        // than the line is cut.
        size_t p = 0;
        do {
            size_t left = para.size() - p;
            if (left <= static_cast<size_t>(width)) {
                lines.push_back({para.substr(p), centred});
                break;
            }
            size_t cut = p + static_cast<size_t>(width);
            // The search starts one cell past the line, so a word ending exactly at the edge stays
            // whole: "abc def" at width 3 gives "abc" and "def".
            size_t blank = para.rfind(' ', cut);
            size_t next;
            // A blank at p itself would make an empty line, so it does not count as a place to
            // break.
            if (blank != std::string::npos && blank > p) {
                next = blank + 1;
                cut = blank;
            } else {
                next = cut;
            }
            lines.push_back({para.substr(p, cut - p), centred});
            p = next;
            while (p < para.size() && para[p] == ' ') ++p;
            if (p >= para.size()) break;
        } while (true);
        if (end == s.size()) break;
        start = end + 1;
    }
    return lines;
}

void TStaticText::draw() {
    uint8_t color = static_cast<uint8_t>(getColor(1));
    std::vector<Line> lines = wrap(getText(), size.x);
    for (int y = 0; y < size.y; ++y) {
        TDrawBuffer b;
        b.moveChar(0, ' ', color, size.x);
        if (y < static_cast<int>(lines.size())) {
            const Line& line = lines[static_cast<size_t>(y)];
            int indent = line.centred ? (size.x - static_cast<int>(line.text.size())) / 2 : 0;
            b.moveStr(indent < 0 ? 0 : indent, line.text.c_str(), color, size.x);
        }
        writeLine(0, y, size.x, 1, b);
    }
}

}  // namespace tui
