#include "assets/GameGenerate.h"

#include <json-c/json.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <map>

#include "assets/AssetTables.h"
#include "assets/FontRaster.h"
#include "assets/PagePacker.h"
#include "assets/Placeholder.h"
#include "assets/SoundSynth.h"
#include "builder/GameDescription.h"

namespace {
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw AssetError("cannot read " + path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

json_object* Str(const std::string& s) { return json_object_new_string_len(s.c_str(), static_cast<int>(s.size())); }
json_object* Int(int64_t v) { return json_object_new_int64(v); }
json_object* Bool(bool v) { return json_object_new_boolean(v); }
json_object* NameOrNull(const std::string& s) { return s.empty() ? nullptr : Str(s); }

void Set(json_object* o, const char* key, json_object* v) { json_object_object_add(o, key, v); }

// A new JSON object of whole-number fields.
json_object* Ints(std::initializer_list<std::pair<const char*, int64_t>> fields) {
    json_object* o = json_object_new_object();
    for (const auto& [key, value] : fields) Set(o, key, Int(value));
    return o;
}

// Everything that goes on the texture pages, in page-item order.
struct PageWork {
    std::vector<AssetImage> images;
    int32_t Add(AssetImage image) {
        images.push_back(std::move(image));
        return static_cast<int32_t>(images.size() - 1);
    }
};

json_object* Objects(const GameTables& t) {
    json_object* list = json_object_new_array();
    for (const ObjectRow& o : t.objects) {
        json_object* j = json_object_new_object();
        Set(j, "name", Str(o.name));
        Set(j, "sprite", NameOrNull(o.sprite));
        Set(j, "parent", NameOrNull(o.parent));
        Set(j, "mask", NameOrNull(o.mask));
        Set(j, "visible", Bool(o.visible));
        Set(j, "solid", Bool(o.solid));
        Set(j, "persistent", Bool(o.persistent));
        Set(j, "depth", Int(o.depth));
        json_object* events = json_object_new_array();
        for (const std::string& e : o.events) {
            int32_t kind = 0, number = 0;
            Tables_ParseEvent(e, kind, number);
            json_object* ev = json_object_new_object();
            Set(ev, "type", Str(Event_KindName(kind)));
            Set(ev, "subtype", Int(number));
            json_object_array_add(events, ev);
        }
        Set(j, "events", events);
        json_object_array_add(list, j);
    }
    return list;
}

// The authored sprite sources under assets/sprites: "<sprite name>.txt"
// anywhere below it, by sprite name.
std::map<std::string, std::string> SpriteSources(const std::string& assetsDir) {
    std::map<std::string, std::string> out;
    std::error_code error;
    const std::filesystem::path root = std::filesystem::absolute(assetsDir + "/sprites", error);
    if (!std::filesystem::is_directory(root, error)) return out;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root, error))
        if (e.is_regular_file() && e.path().extension() == ".txt")
            out[e.path().stem().string()] = e.path().lexically_normal().string();
    return out;
}

json_object* Sprites(const GameTables& t, PageWork& pages, const std::string& assetsDir) {
    const std::map<std::string, std::string> sources = SpriteSources(assetsDir);
    const Lettering letters(t.fonts);
    json_object* list = json_object_new_array();
    for (const SpriteRow& s : t.sprites) {
        json_object* j = json_object_new_object();
        Set(j, "name", Str(s.name));
        Set(j, "width", Int(s.width));
        Set(j, "height", Int(s.height));
        auto source = sources.find(s.name);
        if (source != sources.end()) {
            // Authored pixels: the builder converts and checks the source and
            // refuses it when its size or origin is not the table's.
            Set(j, "xOrigin", Int(s.xOrigin));
            Set(j, "yOrigin", Int(s.yOrigin));
            Set(j, "source", Str(source->second));
            json_object_array_add(list, j);
            continue;
        }
        // The whole image is the collision box: placeholders fill their
        // frame, and no sprite of the game asks for a finer mask.
        Set(j, "bboxLeft", Int(0));
        Set(j, "bboxRight", Int(s.width - 1));
        Set(j, "bboxBottom", Int(s.height - 1));
        Set(j, "bboxTop", Int(0));
        Set(j, "bboxMode", Int(1));
        Set(j, "collisionKind", Int(0));
        Set(j, "xOrigin", Int(s.xOrigin));
        Set(j, "yOrigin", Int(s.yOrigin));
        json_object* frames = json_object_new_array();
        for (int32_t f = 0; f < s.frames; ++f)
            json_object_array_add(frames, Int(pages.Add(Placeholder_Frame(s, f, &letters))));
        Set(j, "frames", frames);
        json_object_array_add(list, j);
    }
    return list;
}

json_object* Fonts(const GameTables& t, PageWork& pages) {
    json_object* list = json_object_new_array();
    for (const FontRow& f : t.fonts) {
        RasterFont r = Font_Rasterise(f);
        json_object* j = json_object_new_object();
        Set(j, "name", Str(f.name));
        Set(j, "face", Str(f.face));
        Set(j, "size", Int(f.size));
        Set(j, "bold", Bool(f.bold));
        Set(j, "first", Int(f.first));
        Set(j, "last", Int(f.last));
        Set(j, "antialias", Int(1));
        Set(j, "item", Int(pages.Add(std::move(r.sheet))));
        json_object* glyphs = json_object_new_array();
        for (const RasterGlyph& g : r.glyphs)
            json_object_array_add(glyphs, Ints({{"code", g.code}, {"x", g.x}, {"y", g.y}, {"w", g.w}, {"h", g.h},
                                                {"shift", g.shift}, {"offset", g.offset}}));
        Set(j, "glyphs", glyphs);
        json_object_array_add(list, j);
    }
    return list;
}

json_object* Shaders(const GameTables& t, const std::string& assetsDir) {
    json_object* list = json_object_new_array();
    for (const ShaderRow& s : t.shaders) {
        json_object* j = json_object_new_object();
        Set(j, "name", Str(s.name));
        Set(j, "vertex", Str(ReadText(assetsDir + "/shaders/" + s.vertex)));
        Set(j, "fragment", Str(ReadText(assetsDir + "/shaders/" + s.fragment)));
        json_object_array_add(list, j);
    }
    return list;
}

// Synthesises every sound into outDir/sounds and names the files: effects
// are WAV held in memory, music is Ogg Vorbis streamed from a file of its
// own beside the data file.
json_object* Sounds(const GameTables& t, const std::string& outDir) {
    std::filesystem::create_directories(outDir + "/sounds");
    json_object* list = json_object_new_array();
    for (const SoundRow& s : t.sounds) {
        const std::vector<uint8_t> bytes = Sound_Synthesise(s);
        const std::string file = "sounds/" + s.name + (s.kind == "music" ? ".ogg" : ".wav");
        Game_WriteIfChanged(outDir + "/" + file, std::string(bytes.begin(), bytes.end()));
        json_object* j = json_object_new_object();
        Set(j, "name", Str(s.name));
        Set(j, "file", Str(file));
        if (s.kind == "music") Set(j, "kind", Str("streamed"));
        json_object_array_add(list, j);
    }
    return list;
}

json_object* Scripts(const GameTables& t) {
    json_object* list = json_object_new_array();
    for (const ScriptRow& s : t.scripts) {
        json_object* j = json_object_new_object();
        Set(j, "name", Str(s.name));
        json_object_array_add(list, j);
    }
    return list;
}

// Packs the page work, writes the pages and returns the two lists.
void Pages(PageWork& work, const std::string& outDir, json_object* root) {
    std::vector<const AssetImage*> images;
    for (const AssetImage& i : work.images) images.push_back(&i);
    PackedPages packed = Pages_Pack(images);
    std::filesystem::create_directories(outDir + "/pages");
    json_object* pages = json_object_new_array();
    for (size_t p = 0; p < packed.pages.size(); ++p) {
        const std::string file = "pages/" + std::to_string(p) + ".png";
        const std::vector<uint8_t> png = Image_EncodePng(packed.pages[p]);
        Game_WriteIfChanged(outDir + "/" + file, std::string(png.begin(), png.end()));
        json_object* j = json_object_new_object();
        Set(j, "file", Str(file));
        json_object_array_add(pages, j);
    }
    json_object* items = json_object_new_array();
    for (size_t i = 0; i < work.images.size(); ++i) {
        const PagePlacement& at = packed.placements[i];
        const AssetImage& img = work.images[i];
        json_object_array_add(items, Ints({{"sourceX", at.x},
                                           {"sourceY", at.y},
                                           {"sourceWidth", img.width},
                                           {"sourceHeight", img.height},
                                           {"targetWidth", img.width},
                                           {"targetHeight", img.height},
                                           {"boundingWidth", img.width},
                                           {"boundingHeight", img.height},
                                           {"page", at.page}}));
    }
    Set(root, "texturePages", pages);
    Set(root, "pageItems", items);
}

std::string VariableHeader(const GameTables& t) {
    std::string out =
        "// The game module's variable table (slot, name), written by marrowen-assets from\n"
        "// assets/tables/variables.tsv. Compiled game code reads and writes variables by slot.\n"
        "#pragma once\n\n#include <cstdint>\n\n#define GAME_VARIABLE_TABLE(X)";
    for (const VariableRow& v : t.variables) out += " \\\n    X(" + std::to_string(v.slot) + ", \"" + v.name + "\")";
    out += "\n\ninline constexpr int32_t GAME_VARIABLE_COUNT = " + std::to_string(t.variables.size()) + ";\n";
    // The slots by name, for game code: Slot(self, GameVar::Target).
    out += "\nnamespace GameVar {\n";
    for (const VariableRow& v : t.variables)
        out += "inline constexpr int32_t " + v.name + " = " + std::to_string(v.slot) + ";\n";
    out += "}  // namespace GameVar\n";
    return out;
}
}  // namespace

void Game_WriteIfChanged(const std::string& path, const std::string& bytes) {
    {
        std::ifstream in(path, std::ios::binary);
        if (in && std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()) == bytes) return;
    }
    const std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) throw AssetError("cannot write " + temp);
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) throw AssetError("cannot replace " + path);
}

void Game_Generate(const std::string& assetsDir, const std::string& outDir) {
    const GameTables t = Tables_Load(assetsDir + "/tables");
    const std::string baseText = ReadText(assetsDir + "/game.json");
    json_object* root = json_tokener_parse(baseText.c_str());
    if (!root || !json_object_is_type(root, json_type_object))
        throw AssetError(assetsDir + "/game.json is not a JSON object");
    for (const char* key :
         {"sounds", "audioGroups", "scripts", "objects", "sprites", "fonts", "shaders", "texturePages", "pageItems"})
        if (json_object_object_get_ex(root, key, nullptr)) {
            json_object_put(root);
            throw AssetError(assetsDir + "/game.json holds \"" + std::string(key) + "\", which the tables make");
        }
    PageWork work;
    Set(root, "sounds", Sounds(t, outDir));
    Set(root, "scripts", Scripts(t));
    Set(root, "objects", Objects(t));
    Set(root, "sprites", Sprites(t, work, assetsDir));
    Set(root, "fonts", Fonts(t, work));
    Set(root, "shaders", Shaders(t, assetsDir));
    std::filesystem::create_directories(outDir);
    Pages(work, outDir, root);
    const std::string json = json_object_to_json_string_ext(root, JSON_C_TO_STRING_PRETTY | JSON_C_TO_STRING_NOSLASHESCAPE);
    json_object_put(root);
    Game_WriteIfChanged(outDir + "/game.json", json + "\n");

    std::filesystem::create_directories(outDir + "/game");
    Game_WriteIfChanged(outDir + "/game/GameVariables.h", VariableHeader(t));
}
