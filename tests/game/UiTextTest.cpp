// The interface's text helpers in the running game: key names, number and
// word formatting, the colour names of the mark-up, two-colour text, the
// speech bubble's words and layout (measured against the font's own widths)
// and an item's stat line.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "StatScene.h"
#include "UiCalls.h"

namespace {
using namespace UiCalls;
using Results = std::map<std::string, std::string>;

double Width(CInstance* self, const std::string& s) {
    return CallBuiltin(self, self, Fn::string_width, s.c_str()).Real();
}

void KeyCases(CInstance* self, Results& r) {
    for (double code : {-2.0,  -3.0,  -1.0,  -4.0,  8.0,   9.0,   13.0,  13.7,  16.0,  17.0,  18.0,  19.0,
                        20.0,  27.0,  32.0,  33.0,  34.0,  35.0,  36.0,  37.0,  38.0,  39.0,  40.0,  44.0,
                        45.0,  46.0,  48.0,  65.0,  90.0,  91.0,  96.0,  101.0, 105.0, 106.0, 107.0, 108.0,
                        109.0, 110.0, 111.0, 112.0, 117.0, 123.0, 144.0, 160.0, 161.0, 162.0, 163.0, 164.0,
                        165.0, 186.0, 187.0, 188.0, 189.0, 190.0, 191.0, 192.0, 219.0, 220.0, 221.0, 222.0}) {
        r["key " + Text(code)] = Text(Run(tsl_Script_key_to_string, self, {code})) + " " +
                                 Text(Run(tsl_Script_key_to_string_short, self, {code}));
    }
    for (double code : {-1.0, -4.0}) {
        const std::string c = Text(CallBuiltin(self, self, Fn::chr, code));
        r["chr " + Text(code)] = c + " " + c;
    }
}

void FormatCases(CInstance* self, Results& r) {
    for (const char* s : {"sword", "iron sword", "a", "", "1st", "-x"})
        r["capital " + std::string(s)] = Text(Run(tsl_Script_CapitalFirstLetter, self, {s}));
    for (double d : {1.5, 0.25, 3.0, 0.0, 10.1, 2.001})
        r["clean " + Text(d)] = Text(Run(tsl_Script_CleanString, self, {d}));
    for (double d : {0.5, 1.5, 0.0, 0.125})
        r["percent " + Text(d)] = Text(Run(tsl_Script_Percent, self, {d}));
    r["translate"] = Text(
        Run(tsl_Script_TranslateString, self, {"peddler", "default_quip", "I have nothing left to say"}));
    r["translate number"] = Text(Run(tsl_Script_TranslateString, self, {"a", "b", 7.0}));
}

void ColourCases(CInstance* self, Results& r) {
    for (LocalValue name : {LocalValue("c_default"), LocalValue("c_red"), LocalValue("c_green"),
                            LocalValue("c_blue"), LocalValue("c_link"), LocalValue("C_RED"),
                            LocalValue("c_red "), LocalValue("red"), LocalValue(255.0)}) {
        r["colour " + Text(name)] = Text(Run(tsl_Script_StringToMainColour, self, {name})) + " " +
                                    Text(Run(tsl_Script_StringToSubColour, self, {name}));
    }
    CallBuiltin(self, self, Fn::draw_set_alpha, 1.0);
    Run(tsl_Script_DrawSpecialText, self, {10.0, 10.0, "hi", 255.0, 128.0});
    r["special text leaves"] = Text(CallBuiltin(self, self, Fn::draw_get_colour)) + " alpha " +
                               Text(CallBuiltin(self, self, Fn::draw_get_alpha));
    CallBuiltin(self, self, Fn::draw_set_alpha, 1.0);
}

// The words of a speech bubble as the caller holds them after the call:
// letters, effect, drawing position relative to the anchor.
std::string Words(CInstance* self, double x, double y) {
    using namespace GameVar;
    std::string out;
    for (int32_t n = 0; n < SlotInt(self, Tokens); ++n) {
        if (n) out += " | ";
        out += Text(Element(Slot(self, Token), 0, n)) + " " + Text(Element(Slot(self, TokenEffect), 0, n)) +
               " " + Text(ElementReal(Slot(self, TokenX), 0, n) - x) + "," +
               Text(ElementReal(Slot(self, TokenY), 0, n) - y);
    }
    return out;
}

void SpeechCases(CInstance* self, Results& r) {
    using namespace GameVar;
    CallBuiltin(self, self, Fn::draw_set_font, 1);
    struct Case {
        const char* name;
        const char* text;
        double wrap;
        const char* effect;
        double shown;
    };
    const Case cases[] = {
        {"plain", "Hello there", 200, "c_default", 99},
        {"reveal", "ab cdefg", 200, "c_default", 5},
        {"mark before", "[c_red]big bad", 200, "c_default", 99},
        {"mark inside", "b[c_red]ig bad", 200, "c_default", 99},
        {"player", "[player]'s turn", 200, "c_default", 99},
        {"blank in mark", "[c blue]x y", 200, "c_default", 99},
        {"bracket letter", "a]b [x[c_green]y", 200, "c_default", 99},
        {"empty mark", "[]a b", 200, "shadow", 99},
        {"two blanks", "a  b", 200, "c_default", 99},
        {"unclosed", "a [c_red b", 200, "c_default", 99},
        {"scary", "[scary]SURPRISE [scary]BEAM", 200, "c_default", 99},
        {"not a string", nullptr, 200, "c_default", 99},
        {"shown 0", "hi", 200, "c_default", 0},
    };
    for (const Case& c : cases) {
        const LocalValue text = c.text ? LocalValue(c.text) : LocalValue(12.0);
        const LocalValue speed =
            Run(tsl_Script_DrawSpeechBubble, self, {text, 100.0, 200.0, c.wrap, c.effect, c.shown, 0.0});
        r[std::string("speech ") + c.name] = Words(self, 100, 200) + " / shown " +
                                             Text(SlotReal(self, Widest)) + "," +
                                             Text(SlotReal(self, CurrentY) - 200);
        if (std::string(c.name) == "plain") r["speech result"] = Text(speed);
    }
    const double hello = Width(self, "Hello "), there = Width(self, "there");
    r["speech plain expected"] = "\"Hello\" \"c_default\" -4,-18 | \"there\" \"c_default\" " +
                                 Text(hello - 4) + ",-18 / shown " + Text(100 + hello + there - 1) + ",0";
    // Wrapping at 60 pixels, worked out from the words' own widths.
    const std::vector<std::string> words = {"the", "quick", "brown", "fox", "jumps", "over", "it"};
    std::string text, expected;
    double pen = 100, line = 0;
    for (size_t n = 0; n < words.size(); ++n) {
        text += (n ? " " : "") + words[n];
        const double w = Width(self, words[n] + " ");
        double at = pen;
        pen += w;
        if (pen > 160) pen = 100 + w, line += 12, at = 100;
        expected += (n ? " " : "") + Text(at - 4 - 100) + "," + Text(line);
    }
    Run(tsl_Script_DrawSpeechBubble, self, {text.c_str(), 100.0, 200.0, 60.0, "c_default", 99.0, 0.0});
    std::string laid;
    for (size_t n = 0; n < words.size(); ++n)
        laid += (n ? " " : "") + Text(ElementReal(Slot(self, TokenX), 0, int32_t(n)) - 100) + "," +
                Text(ElementReal(Slot(self, TokenY), 0, int32_t(n)) - 200 + line + 18);
    r["wrap laid"] = laid;
    r["wrap expected"] = expected;
    // A first word wider than the wrap width leaves the first line empty.
    Run(tsl_Script_DrawSpeechBubble, self,
        {"extraordinarily ok", 100.0, 200.0, 30.0, "c_default", 99.0, 0.0});
    r["wide first word"] = Words(self, 100, 200);
    r["widths"] = Text(Width(self, "extraordinarily ")) + " " + Text(Width(self, "ok "));
}

void StatLineCases(StatScene& s, Results& r) {
    using namespace GameVar;
    CInstance* self = s.host;
    const int32_t itemId = 1, shown = 300, hidden = 301, times = 302, column = 20;
    s.ItemFieldSet(itemId, column, 3);
    RValue& prefixes = Global(Prefix_Data);
    for (auto [prefix, value, colour, secret] :
         {std::tuple{shown, 2.0, 255.0, 0.0}, {hidden, 1.0, 65280.0, 1.0}, {times, -3.0, 16711680.0, 0.0}}) {
        SetElement(prefixes, column, prefix, value);
        SetElement(prefixes, 13, prefix, colour);
        SetElement(prefixes, 26, prefix, secret);
    }
    CInstance* item = s.Make(GameObject::ItemObject, 0, 0);
    SetSlotReal(item, ItemID, itemId);
    SetSlotReal(item, Prefixes, 3);
    for (int32_t i : {0, 1, 2})
        SetElement(Slot(item, Prefix), 0, i, double(i == 0 ? shown : i == 1 ? hidden : times));
    SetSlotReal(self, ItemTooltipX, 10);
    SetSlotReal(self, ItemTooltipY, 20);
    CallBuiltin(self, self, Fn::draw_set_font, 1);
    CallBuiltin(self, self, Fn::draw_set_colour, 12345.0);
    auto line = [&](const char* sign) {
        Run(tsl_Script_DrawStatString, self,
            {double(item->id), double(column), "Knockback: 3", sign, " = 6", 0.0});
        return Text(SlotReal(self, PX)) + " colour " + Text(CallBuiltin(self, self, Fn::draw_get_colour));
    };
    SetSlotReal(item, Identified, 0);
    r["stat line unidentified"] = line("+");
    r["stat line unidentified expected"] =
        Text((Width(self, "Knockback: 3") + Width(self, "+2") + Width(self, "-3")) * 0.5) + " colour 12345";
    SetSlotReal(item, Identified, 1);
    r["stat line identified"] = line("+");
    r["stat line identified expected"] =
        Text((Width(self, "Knockback: 3") + Width(self, "+2") + Width(self, "+1") + Width(self, "-3")) *
             0.5) +
        " colour 12345";
    r["stat line times"] = line("x");
    r["stat line times expected"] =
        Text((Width(self, "Knockback: 3") + Width(self, "x2") + Width(self, "x-3")) * 0.5) + " colour 12345";
}

const Results& Played() {
    static const Results results = [] {
        Results r;
        EXPECT_TRUE(StatScene::Play([&r](StatScene& s) {
            KeyCases(s.host, r);
            FormatCases(s.host, r);
            ColourCases(s.host, r);
            SpeechCases(s.host, r);
            StatLineCases(s, r);
        }));
        return r;
    }();
    return results;
}

std::string At(const std::string& key) {
    auto it = Played().find(key);
    return it == Played().end() ? "<missing>" : it->second;
}

TEST(UiText, KeyNamesFullAndShort) {
    const std::pair<const char*, const char*> expected[] = {
        {"-2", "\"Mouse Left\" \"Mb Lft\""},
        {"-3", "\"Mouse Right\" \"Mb Rht\""},
        {"8", "\"Backspace\" \"Bcksp\""},
        {"9", "\"Tab\" \"Tab\""},
        {"13", "\"Enter\" \"Entr\""},
        {"13.7", "\"Enter\" \"Entr\""},
        {"16", "\"Shift\" \"Shft\""},
        {"17", "\"Control\" \"Ctrl\""},
        {"18", "\"Alt\" \"Alt\""},
        {"19", "\"Pause\" \"Paus\""},
        {"20", "\"Caps Lock\" \"Caps\""},
        {"27", "\"Escape\" \"Esc\""},
        {"32", "\"Space\" \"Spc\""},
        {"33", "\"Page Up\" \"Pg Up\""},
        {"34", "\"Page Down\" \"Pg Dn\""},
        {"35", "\"End\" \"End\""},
        {"36", "\"Home\" \"Home\""},
        {"37", "\"Left\" \"Lft\""},
        {"38", "\"Up\" \"Up\""},
        {"39", "\"Right\" \"Rht\""},
        {"40", "\"Down\" \"Dwn\""},
        {"44", "\"Printscreen\" \"Prtscr\""},
        {"45", "\"Insert\" \"Ins\""},
        {"46", "\"Delete\" \"Del\""},
        {"48", "\"0\" \"0\""},
        {"65", "\"A\" \"A\""},
        {"90", "\"Z\" \"Z\""},
        {"91", "\"Win\" \"Win\""},
        {"96", "\"Numpad 0\" \"Nmp0\""},
        {"101", "\"Numpad 5\" \"Nmp5\""},
        {"105", "\"Numpad 9\" \"Nmp9\""},
        {"106", "\"Numpad *\" \"Nmp*\""},
        {"107", "\"Numpad +\" \"Nmp+\""},
        {"108", "\"l\" \"l\""},
        {"109", "\"Numpad -\" \"Nmp-\""},
        {"110", "\"Numpad .\" \"Nmp.\""},
        {"111", "\"Numpad /\" \"Nmp/\""},
        {"112", "\"F1\" \"F1\""},
        {"117", "\"F6\" \"F6\""},
        {"123", "\"F12\" \"F12\""},
        {"144", "\"Num Lock\" \"NmLk\""},
        {"160", "\"Left Shift\" \"Shft\""},
        {"161", "\"Right Shift\" \"Shft\""},
        {"162", "\"Left Control\" \"Ctrl\""},
        {"163", "\"Right Control\" \"Ctrl\""},
        {"164", "\"Left Alt\" \"Alt\""},
        {"165", "\"Right Alt\" \"Alt\""},
        {"186", "\";\" \";\""},
        {"187", "\"+\" \"+=\""},
        {"188", "\",\" \",\""},
        {"189", "\"-\" \"-\""},
        {"190", "\".\" \".\""},
        {"191", "\"/\" \"/\""},
        {"192", "\"`\" \"`\""},
        {"219", "\"[\" \"[\""},
        {"220", "\"\\\" \"\\\""},
        {"221", "\"]\" \"]\""},
        {"222", "\"'\" \"'\""},
    };
    for (const auto& [code, names] : expected) EXPECT_EQ(At(std::string("key ") + code), names) << code;
    // Codes without a row are the character of the code, as chr gives it.
    EXPECT_EQ(At("key -1"), At("chr -1"));
    EXPECT_EQ(At("key -4"), At("chr -4"));
}

TEST(UiText, CapitalsCleanNumbersPercentagesAndLookup) {
    const std::pair<const char*, const char*> expected[] = {
        {"capital sword", "\"Sword\""},
        {"capital iron sword", "\"Iron sword\""},
        {"capital a", "\"A\""},
        {"capital ", "\"\""},
        {"capital 1st", "\"1st\""},
        {"capital -x", "\"-x\""},
        {"clean 1.5", "\"1.5\""},
        {"clean 0.25", "\"0.25\""},
        {"clean 3", "\"3\""},
        {"clean 0", "\"0\""},
        {"clean 10.1", "\"10.1\""},
        {"clean 2.001", "\"2.\""},
        {"percent 0.5", "\"50%\""},
        {"percent 1.5", "\"150%\""},
        {"percent 0", "\"0%\""},
        {"percent 0.125", "\"12%\""},
        {"translate", "\"I have nothing left to say\""},
        {"translate number", "7"},
    };
    for (const auto& [key, value] : expected) EXPECT_EQ(At(key), value) << key;
}

TEST(UiText, ColourNamesAndTwoColourText) {
    const std::pair<const char*, const char*> expected[] = {
        {"colour \"c_default\"", "16777215 0"},
        {"colour \"c_red\"", "255 128"},
        {"colour \"c_green\"", "65280 32768"},
        {"colour \"c_blue\"", "16776960 16711680"},
        {"colour \"c_link\"", "16711680 16711680"},
        {"colour \"C_RED\"", "16777215 0"},
        {"colour \"c_red \"", "16777215 0"},
        {"colour \"red\"", "16777215 0"},
        {"colour 255", "16777215 0"},
    };
    for (const auto& [key, value] : expected) EXPECT_EQ(At(key), value) << key;
    EXPECT_EQ(At("special text leaves"), "255 alpha 1");
}

TEST(UiText, SpeechBubbleWordsMarksAndReveal) {
    EXPECT_EQ(At("speech result"), "0.25");
    EXPECT_EQ(At("speech plain"), At("speech plain expected"));
    EXPECT_NE(At("speech reveal").find("\"cde\" \"c_default\""), std::string::npos) << At("speech reveal");
    EXPECT_NE(At("speech mark before").find("\"big\" \"c_red\""), std::string::npos);
    EXPECT_NE(At("speech mark before").find("\"bad\" \"c_default\""), std::string::npos);
    EXPECT_NE(At("speech mark inside").find("\"big\" \"c_red\""), std::string::npos);
    EXPECT_NE(At("speech player").find("\"Player's\" \"player\""), std::string::npos) << At("speech player");
    EXPECT_NE(At("speech blank in mark").find("\"x\" \"c blue\""), std::string::npos);
    EXPECT_NE(At("speech bracket letter").find("\"a]b\" \"c_default\""), std::string::npos);
    EXPECT_NE(At("speech bracket letter").find("\"y\" \"c_green\""), std::string::npos);
    EXPECT_NE(At("speech empty mark").find("\"a\" \"\""), std::string::npos);
    EXPECT_NE(At("speech empty mark").find("\"b\" \"shadow\""), std::string::npos);
    // An empty word ends the reveal: nothing after it is measured.
    const std::string blanks = At("speech two blanks");
    EXPECT_NE(blanks.find("\"\" \"c_default\""), std::string::npos) << blanks;
    // An unclosed mark swallows the rest: only the first word is whole.
    EXPECT_EQ(At("speech unclosed").substr(0, At("speech unclosed").find(" / ")),
              "\"a\" \"c_default\" -4,-18");
    EXPECT_NE(At("speech scary").find("\"SURPRISE\" \"scary\""), std::string::npos);
    EXPECT_EQ(At("speech not a string"), "\"\" \"c_default\" -4,-18 / shown 0,0");
    EXPECT_EQ(At("speech shown 0"), "\"hi\" \"c_default\" -4,-18 / shown 0,0");
}

TEST(UiText, SpeechBubbleWrapsAtTheFontsWidths) {
    EXPECT_EQ(At("wrap laid"), At("wrap expected"));
    // "extraordinarily " is wider than 30: it goes to the second line, and
    // "ok" wraps again to the third.
    EXPECT_NE(At("wide first word").find("\"extraordinarily\" \"c_default\" -4,-30"), std::string::npos)
        << At("wide first word") << " " << At("widths");
    EXPECT_NE(At("wide first word").find("\"ok\" \"c_default\" -4,-18"), std::string::npos)
        << At("wide first word");
}

TEST(UiText, StatLineAddsEachShownPrefix) {
    EXPECT_EQ(At("stat line unidentified"), At("stat line unidentified expected"));
    EXPECT_EQ(At("stat line identified"), At("stat line identified expected"));
    EXPECT_EQ(At("stat line times"), At("stat line times expected"));
}
}  // namespace
