// Speech bubbles: what an instance says, with a small word mark-up, wrapped
// to a width, revealed letter by letter, inside a frame of 6-pixel tiles
// whose bottom stays at the anchor while the bubble grows upward.
//
// Mark-up: "[" starts a mark wherever it stands; everything up to the next
// "]" is the effect text of the word it stands in. An effect text asks, by
// substring, for "player" (the word Player put in front), "shadow" (a soft
// black glow), "scary" (red trembling copies), "item" (link colours that
// brighten under the mouse), and by its "c_" prefix for a colour name.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/ui/TextColours.h"
#include "game/ui/UiCommon.h"

namespace {
constexpr double TILE = 6, LINE = 12, LAST_LINE_ABOVE = 18, WORD_LEFT = 4, FRAME_LEFT = 10, FRAME_BELOW = 4;
constexpr int32_t TAIL_FRAME = 9, INTERACT_KEY_E = 69;

bool Has(const std::string& effect, const char* what) {
    return effect.find(what) != std::string::npos;
}

// The text's characters (code points), each as its own string.
std::vector<std::string> Characters(const std::string& s) {
    std::vector<std::string> out;
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        const size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        out.push_back(s.substr(i, n));
        i += n;
    }
    return out;
}
size_t Length(const std::string& s) {
    return Characters(s).size();
}
std::string First(const std::string& s, double count) {
    std::string out;
    const std::vector<std::string> chars = Characters(s);
    for (size_t i = 0; i < chars.size() && double(i) < count; ++i) out += chars[i];
    return out;
}

struct Word {
    std::string letters, effect;
    double x = 0, y = 0, shown = 0;
};

void DrawWord(CInstance* self, CInstance* other, const Word& w) {
    using namespace Ui;
    const LocalValue text(w.letters.c_str());
    if (Has(w.effect, "shadow")) {
        SetAlpha(self, other, 0.1);
        for (int k = 0; k <= 8; ++k)
            TextColours_DrawSpecial(self, other, w.x + k % 3 - 1, w.y + k / 3 - 1, text, BLACK, BLACK);
        SetAlpha(self, other, 1);
    }
    if (Has(w.effect, "scary")) {
        SetAlpha(self, other, 0.5);
        for (int k = 0; k < 9; ++k) {
            const double dx = CallBuiltin(self, other, Fn::irandom, 2).Real() - 1;
            const double dy = CallBuiltin(self, other, Fn::irandom, 2).Real() - 1;
            TextColours_DrawSpecial(self, other, w.x + dx, w.y + dy, text, RED, DARK_RED);
        }
        SetAlpha(self, other, 1);
    }
    const LocalValue effect(w.effect.c_str()), link("c_link");
    double main = WHITE, sub = BLACK;
    if (w.effect.rfind("c_", 0) == 0) main = TextColours_Main(effect), sub = TextColours_Sub(effect);
    if (Has(w.effect, "item")) {
        main = TextColours_Main(link), sub = TextColours_Sub(link);
        const double mx = BuiltinReal(self, BuiltinVar::mouse_x.id),
                     my = BuiltinReal(self, BuiltinVar::mouse_y.id);
        if (w.x < mx && mx < w.x + StringWidth(self, other, w.letters) && w.y < my &&
            my < w.y + StringHeight(self, other, w.letters)) {
            main = CallBuiltin(self, other, Fn::merge_colour, main, WHITE, 0.25).Real();
            sub = CallBuiltin(self, other, Fn::merge_colour, sub, WHITE, 0.25).Real();
        }
    }
    TextColours_DrawSpecial(self, other, w.x, w.y, text, main, sub);
}

void Border(CInstance* self, CInstance* other, double x, double y, double columns, double rows,
            bool showKey) {
    using namespace GameVar;
    const double c = std::max(columns, 3.0), r = std::max(rows, 2.0);
    const double left = x - FRAME_LEFT, top = y - (r * TILE + FRAME_BELOW);
    for (double i = 0; i < c; ++i)
        for (double j = 0; j < r; ++j) {
            const double h = i == 0 ? 0 : i == c - 1 ? 2 : 1, v = j == 0 ? 0 : j == r - 1 ? 2 : 1;
            const double frame = i == 1 && j == r - 1 ? TAIL_FRAME : h + 3 * v;
            Ui::DrawSprite(self, other, GameSprite::speech_box_spr, frame, left + TILE * i, top + TILE * j);
            if (!(i == c - 1 && j == r - 1) || !showKey) continue;
            const double hx = left + TILE * i + 5, hy = top + TILE * j + 4;
            const int32_t cap = Ui::IsNumberEqual(Global(INTERACTKEY), INTERACT_KEY_E)
                                    ? GameSprite::letter_spr
                                    : GameSprite::letter_blank_spr;
            for (WithLoop scenes(self, other, GameObject::Cutscene); scenes.Next();) {
                if (!(SlotReal(self, MakeInteractAvailble) > 0.5)) continue;
                for (WithLoop huds(self, other, GameObject::HUD); huds.Next();)
                    Ui::DrawSprite(self, other, cap, SlotReal(self, Flash) >= 1 ? 1 : 0, hx, hy);
            }
        }
}
}  // namespace

// (x, y, columns, rows, showKey)
RValue* tsl_Script_DrawSpeechBubbleBorder(CInstance* self, CInstance* other, RValue* result, int32_t,
                                          RValue** args) {
    StackTraceScope trace("tsl_Script_DrawSpeechBubbleBorder", 1);
    ScriptResult_Begin(result);
    Border(self, other, Value_ToReal(args[0]), Value_ToReal(args[1]), Value_ToReal(args[2]),
           Value_ToReal(args[3]), Value_ToReal(args[4]) > 0.5);
    return result;
}

// (text, x, y, wrapWidth, defaultEffect, shown, showKey): a quarter of the
// caller's game speed. The words and their layout are left in the caller's
// Token* variables.
RValue* tsl_Script_DrawSpeechBubble(CInstance* self, CInstance* other, RValue* result, int32_t,
                                    RValue** args) {
    using namespace GameVar;
    StackTraceScope trace("tsl_Script_DrawSpeechBubble", 1);
    ScriptResult_Begin(result);
    const std::string source = Ui::StringOf(*args[0]) + " ";
    const double x = Value_ToReal(args[1]), y = Value_ToReal(args[2]), wrap = Value_ToReal(args[3]);
    const std::string defaultEffect = Ui::StringOf(*args[4]);
    const double cap = std::floor(Value_ToReal(args[5]));
    const bool showKey = Value_ToReal(args[6]) > 0.5;
    Value_SetReal(result, Ui::Speed(self, other) * 0.25);

    // Pass 1: words, their effects and where they wrap.
    trace.SetLine(2);
    std::vector<Word> words(1);
    words[0].effect = defaultEffect;
    words[0].x = x, words[0].y = y;
    double penX = x, penY = y;
    bool inMark = false;
    for (const std::string& ch : Characters(source)) {
        Word& w = words.back();
        if (ch == "[") {
            inMark = true;
            w.effect.clear();
        } else if (inMark) {
            if (ch == "]")
                inMark = false;
            else
                w.effect += ch;
        } else if (ch == " ") {
            w.x = penX, w.y = penY;
            if (Has(w.effect, "player")) w.letters = "Player" + w.letters;
            const double width = Ui::StringWidth(self, other, w.letters + " ");
            penX += width;
            if (penX > x + wrap) {
                penX = x + width;
                penY += LINE;
                w.x = x, w.y = penY;
            }
            words.emplace_back();
            words.back().effect = defaultEffect;
        } else {
            w.letters += ch;
        }
    }
    const size_t count = words.size() - 1;

    // Pass 2: the revealed letters and how far they reach.
    trace.SetLine(3);
    double letters = 0, widest = 0;
    penY = y;
    auto reveal = [&](Word& w) {
        const double length = double(Length(w.letters));
        w.shown = cap < letters + length ? cap - letters : length;
        letters += length;
        if (w.shown <= 0) return false;
        w.letters = First(w.letters, w.shown);
        return true;
    };
    for (size_t n = 0; n < count; ++n) {
        if (!reveal(words[n])) break;
        penY = words[n].y;
        widest = std::max(widest, words[n].x + Ui::StringWidth(self, other, words[n].letters) - 1);
    }
    Border(self, other, x, y, std::ceil((widest - x) / TILE) + 2, std::ceil((penY - y) / TILE) + 3, showKey);

    // Pass 3: drawn with the last revealed line 18 pixels above the anchor.
    trace.SetLine(4);
    letters = 0;
    for (size_t n = 0; n < count; ++n) {
        words[n].y -= (penY - y) + LAST_LINE_ABOVE;
        words[n].x -= WORD_LEFT;
        if (!reveal(words[n])) break;
        DrawWord(self, other, words[n]);
    }

    // The working state, as the caller holds it afterwards.
    SetSlotReal(self, Tokens, double(count));
    for (size_t n = 0; n <= count; ++n) {
        const int32_t i = static_cast<int32_t>(n);
        SetElement(Slot(self, Token), 0, i, words[n].letters.c_str());
        SetElement(Slot(self, TokenEffect), 0, i, words[n].effect.c_str());
        SetElement(Slot(self, TokenX), 0, i, words[n].x);
        SetElement(Slot(self, TokenY), 0, i, words[n].y);
        SetElement(Slot(self, TokenLength), 0, i, words[n].shown);
    }
    SetSlotReal(self, CurrentX, penX);
    SetSlotReal(self, CurrentY, penY);
    SetSlotReal(self, EffectStarted, inMark ? 1 : 0);
    SetSlotReal(self, LetterCount, letters);
    SetSlotReal(self, Widest, widest);
    return result;
}
