#include "platform/EntryPanel.h"

#include <algorithm>

#include "platform/PanelFont.h"

namespace {
constexpr int WIDTH = 380;
constexpr int MARGIN = 12;
constexpr int TITLE = 22;
constexpr int EDIT_HEIGHT = 22;
constexpr int BUTTON_WIDTH = 76, BUTTON_HEIGHT = 24;
constexpr int MAX_PROMPT_LINES = 8;

constexpr uint32_t BORDER = 0xFF303030, TITLE_BACK = 0xFF2F4F7F, TITLE_TEXT = 0xFFFFFFFF, BODY = 0xFFE8E8E8,
                   TEXT = 0xFF101010, FIELD = 0xFFFFFFFF, FIELD_EDGE = 0xFF808080, FOCUS_EDGE = 0xFF2F6FBF,
                   BUTTON = 0xFFD4D4D4, BUTTON_EDGE = 0xFF606060;

bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Cuts text to `limit` bytes without splitting a code point.
std::string CutText(const char* text, size_t limit) {
    std::string s = text ? text : "";
    if (s.size() <= limit) return s;
    size_t n = limit;
    while (n > 0 && IsContinuation(s[n])) --n;
    s.resize(n);
    return s;
}

// Greedy word wrap of one paragraph to `width` pixels, adding lines until
// there are `most`; a word wider than a line is broken between code points.
void Wrap(const std::string& paragraph, int width, size_t most, std::vector<std::string>* lines) {
    std::string line;
    int lineWidth = 0;
    const int space = PanelFont_Measure(" ");
    auto flush = [&] {
        lines->push_back(line);
        line.clear();
        lineWidth = 0;
    };
    for (size_t i = 0; i <= paragraph.size() && lines->size() < most;) {
        size_t end = paragraph.find(' ', i);
        if (end == std::string::npos) end = paragraph.size();
        const std::string word = paragraph.substr(i, end - i);
        const int wordWidth = PanelFont_Measure(word);
        if (!line.empty() && lineWidth + space + wordWidth > width) flush();
        if (wordWidth <= width) {
            if (!line.empty()) line += ' ', lineWidth += space;
            line += word;
            lineWidth += wordWidth;
        } else {
            for (size_t k = 0; k < word.size() && lines->size() < most;) {
                const size_t start = k;
                Utf8_Next(word, &k);
                const std::string piece = word.substr(start, k - start);
                const int pieceWidth = PanelFont_Measure(piece);
                if (!line.empty() && lineWidth + pieceWidth > width) flush();
                line += piece;
                lineWidth += pieceWidth;
            }
        }
        i = end + 1;
    }
    if (lines->size() < most) lines->push_back(line);
}

void Fill(PanelCanvas& c, int x, int y, int w, int h, uint32_t colour) {
    for (int row = std::max(y, 0); row < std::min(y + h, c.height); ++row)
        for (int col = std::max(x, 0); col < std::min(x + w, c.width); ++col)
            c.pixels[static_cast<size_t>(row) * c.width + col] = colour;
}

void Frame(PanelCanvas& c, int x, int y, int w, int h, uint32_t colour, int thickness) {
    Fill(c, x, y, w, thickness, colour);
    Fill(c, x, y + h - thickness, w, thickness, colour);
    Fill(c, x, y, thickness, h, colour);
    Fill(c, x + w - thickness, y, thickness, h, colour);
}

void Text(PanelCanvas& c, int x, int y, const std::string& text, uint32_t colour, int x0, int y0, int x1, int y1) {
    PanelCanvas clipped = c;
    clipped.clipX0 = x0, clipped.clipY0 = y0, clipped.clipX1 = x1, clipped.clipY1 = y1;
    PanelFont_Draw(clipped, x, y, text, colour);
}
}  // namespace

TEntryPanel::TEntryPanel(const char* caption, const char* prompt, const char* first, const char* second, bool login)
    : caption(login ? "Login" : caption ? caption : ""), login(login) {
    fields[0] = CutText(first, ENTRY_FIELD_BYTES);
    fields[1] = login ? CutText(second, ENTRY_FIELD_BYTES) : "";
    if (!login) {
        // Lines end at a carriage return or a line feed.
        std::string text = prompt ? prompt : "";
        size_t start = 0;
        for (;;) {
            const size_t end = text.find_first_of("\r\n", start);
            Wrap(text.substr(start, end == std::string::npos ? std::string::npos : end - start), WIDTH - 2 * MARGIN,
                 MAX_PROMPT_LINES, &promptLines);
            if (end == std::string::npos || promptLines.size() >= MAX_PROMPT_LINES) break;
            start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
        }
    }
    Layout();
}

void TEntryPanel::Layout() {
    width = WIDTH;
    promptTop = TITLE + 8;
    int y = promptTop;
    if (login) {
        labelWidth = std::max(PanelFont_Measure("Username"), PanelFont_Measure("Password")) + 12;
        for (int i = 0; i < 2; ++i) {
            edit[i] = {MARGIN + labelWidth, y, WIDTH - 2 * MARGIN - labelWidth, EDIT_HEIGHT};
            y += EDIT_HEIGHT + 8;
        }
    } else {
        y += static_cast<int>(promptLines.size()) * PANEL_FONT_LINE + 6;
        edit[0] = {MARGIN, y, WIDTH - 2 * MARGIN, EDIT_HEIGHT};
        edit[1] = {};
        y += EDIT_HEIGHT + 8;
    }
    y += 4;
    ok = {WIDTH - MARGIN - 2 * BUTTON_WIDTH - 8, y, BUTTON_WIDTH, BUTTON_HEIGHT};
    cancel = {WIDTH - MARGIN - BUTTON_WIDTH, y, BUTTON_WIDTH, BUTTON_HEIGHT};
    height = y + BUTTON_HEIGHT + 10;
    pixels.assign(static_cast<size_t>(width) * height, BODY);
}

void TEntryPanel::Type(const char* utf8) {
    if (state != ENTRY_OPEN || !utf8) return;
    const std::string text = utf8;
    std::string& field = fields[focus];
    for (size_t i = 0; i < text.size();) {
        const size_t start = i;
        const uint32_t cp = Utf8_Next(text, &i);
        if (cp < 0x20 || cp == 0x7F || cp == 0xFFFD) continue;
        if (field.size() + (i - start) > ENTRY_FIELD_BYTES) break;
        field.append(text, start, i - start);
        dirty = true;
    }
}

void TEntryPanel::Key(EntryPanelKey key) {
    if (state != ENTRY_OPEN) return;
    switch (key) {
        case ENTRY_KEY_BACKSPACE: {
            std::string& field = fields[focus];
            while (!field.empty() && IsContinuation(field.back())) field.pop_back();
            if (!field.empty()) field.pop_back();
            break;
        }
        case ENTRY_KEY_ENTER: state = ENTRY_OK; break;
        case ENTRY_KEY_ESCAPE: state = ENTRY_CANCELLED; break;
        case ENTRY_KEY_TAB:
            if (login) focus ^= 1;
            break;
    }
    dirty = true;
}

void TEntryPanel::Click(int x, int y) {
    if (state != ENTRY_OPEN) return;
    if (ok.Holds(x, y)) state = ENTRY_OK;
    if (cancel.Holds(x, y)) state = ENTRY_CANCELLED;
    for (int i = 0; i < (login ? 2 : 1); ++i)
        if (edit[i].Holds(x, y)) focus = i;
    dirty = true;
}

const std::vector<uint32_t>& TEntryPanel::Image() {
    if (dirty) Draw();
    dirty = false;
    return pixels;
}

void TEntryPanel::Draw() {
    PanelCanvas c{pixels.data(), width, height, 0, 0, width, height};
    Fill(c, 0, 0, width, height, BODY);
    Fill(c, 0, 0, width, TITLE, TITLE_BACK);
    Text(c, 8, 3, caption, TITLE_TEXT, 0, 0, width - 8, TITLE);
    Frame(c, 0, 0, width, height, BORDER, 1);

    int y = promptTop;
    for (const std::string& line : promptLines) {
        Text(c, MARGIN, y, line, TEXT, MARGIN, y, width - MARGIN, y + PANEL_FONT_LINE);
        y += PANEL_FONT_LINE;
    }
    for (int i = 0; i < (login ? 2 : 1); ++i) {
        const Box& b = edit[i];
        if (login) Text(c, MARGIN, b.y + 3, i == 0 ? "Username" : "Password", TEXT, 0, 0, b.x, height);
        Fill(c, b.x, b.y, b.w, b.h, FIELD);
        Frame(c, b.x, b.y, b.w, b.h, i == focus ? FOCUS_EDGE : FIELD_EDGE, i == focus ? 2 : 1);
        std::string shown = fields[i];
        if (login && i == 1) {
            size_t count = 0;
            for (size_t k = 0; k < shown.size(); ++count) Utf8_Next(shown, &k);
            shown.assign(count, '*');
        }
        // The end of a long text stays in view, where the caret is.
        const int room = b.w - 10, textWidth = PanelFont_Measure(shown);
        const int x = b.x + 5 - std::max(0, textWidth - room);
        Text(c, x, b.y + 3, shown, TEXT, b.x + 2, b.y + 2, b.x + b.w - 2, b.y + b.h - 2);
        if (i == focus) Fill(c, x + textWidth + 1, b.y + 4, 1, b.h - 8, TEXT);
    }
    const Box* buttons[2] = {&ok, &cancel};
    const char* labels[2] = {"OK", "Cancel"};
    for (int i = 0; i < 2; ++i) {
        const Box& b = *buttons[i];
        Fill(c, b.x, b.y, b.w, b.h, BUTTON);
        // OK is the default button: Enter presses it.
        Frame(c, b.x, b.y, b.w, b.h, i == 0 ? FOCUS_EDGE : BUTTON_EDGE, i == 0 ? 2 : 1);
        const int tx = b.x + (b.w - PanelFont_Measure(labels[i])) / 2;
        Text(c, tx, b.y + 4, labels[i], TEXT, b.x, b.y, b.x + b.w, b.y + b.h);
    }
}
