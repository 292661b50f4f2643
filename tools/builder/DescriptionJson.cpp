// Reading a game description from JSON (json-c). The reader is strict: an
// unknown key is an error, so a misspelt setting cannot silently fall back
// to its default. Numbers may be written as JSON numbers or as text
// ("0x04CC7A04", "-1"); resources are referred to by name or by index.
#include <json-c/json.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <set>
#include <type_traits>

#include "builder/Builder.h"
#include "spritemaps/SpriteSource.h"

namespace {
// A whole number from a JSON number, boolean or text ("0x10", "-1").
int64_t JsonInt(json_object* v, const std::string& where) {
    if (json_object_is_type(v, json_type_int)) return json_object_get_int64(v);
    if (json_object_is_type(v, json_type_boolean)) return json_object_get_boolean(v);
    if (json_object_is_type(v, json_type_double)) {
        double d = json_object_get_double(v);
        if (d != std::floor(d)) throw BuildError(where + " is not a whole number");
        if (!(d >= -0x1p63 && d < 0x1p63)) throw BuildError(where + " is out of range");
        return static_cast<int64_t>(d);
    }
    if (json_object_is_type(v, json_type_string)) {
        const char* s = json_object_get_string(v);
        char* end = nullptr;
        errno = 0;
        long long n = s[0] == '-' ? std::strtoll(s, &end, 0) : static_cast<long long>(std::strtoull(s, &end, 0));
        if (*s && end && *end == 0 && errno == 0) return n;
    }
    throw BuildError(where + " is not a number");
}

// One JSON object being read: every key must be taken by a reader.
class Fields {
public:
    Fields(json_object* o, std::string where) : obj(o), where(std::move(where)) {
        if (!json_object_is_type(o, json_type_object)) Fail("is not a JSON object");
    }
    ~Fields() noexcept(false) {
        if (std::uncaught_exceptions()) return;
        json_object_object_foreach(obj, key, value) {
            (void)value;
            if (!taken.count(key)) Fail(std::string("has an unknown key \"") + key + "\"");
        }
    }
    [[noreturn]] void Fail(const std::string& what) const { throw BuildError(where + " " + what); }

    json_object* Get(const char* key) {
        taken.insert(key);
        json_object* v = nullptr;
        return json_object_object_get_ex(obj, key, &v) ? v : nullptr;
    }

    template <typename T>
    void Int(const char* key, T& out) {
        if (json_object* v = Get(key)) out = static_cast<T>(ToInt(v, key));
    }
    // A whole number that must fit `T` (the 16-bit fields of page items and
    // glyphs, which would otherwise wrap silently).
    template <typename T>
    void Fitted(const char* key, T& out) {
        json_object* v = Get(key);
        if (!v) return;
        int64_t n = ToInt(v, key);
        if (n < std::numeric_limits<T>::min() || n > std::numeric_limits<T>::max())
            Fail(std::string("key \"") + key + "\" is out of range");
        out = static_cast<T>(n);
    }
    void Bool(const char* key, bool& out) {
        json_object* v = Get(key);
        if (!v) return;
        if (json_object_is_type(v, json_type_boolean))
            out = json_object_get_boolean(v);
        else
            out = ToInt(v, key) != 0;
    }
    void Float(const char* key, float& out) {
        json_object* v = Get(key);
        if (!v) return;
        if (!json_object_is_type(v, json_type_double) && !json_object_is_type(v, json_type_int))
            Fail(std::string("key \"") + key + "\" is not a number");
        const double d = json_object_get_double(v);
        if (!(std::fabs(d) <= std::numeric_limits<float>::max()))
            Fail(std::string("key \"") + key + "\" is out of range");
        out = static_cast<float>(d);
    }
    void Text(const char* key, std::string& out) {
        json_object* v = Get(key);
        if (!v) return;
        if (!json_object_is_type(v, json_type_string)) Fail(std::string("key \"") + key + "\" is not text");
        out.assign(json_object_get_string(v), json_object_get_string_len(v));
    }
    void Ref(const char* key, ResourceRef& out) {
        json_object* v = Get(key);
        if (!v) return;
        if (json_object_is_type(v, json_type_null))
            out = ResourceRef::Index(-1);
        else if (json_object_is_type(v, json_type_string))
            out = ResourceRef::Named(json_object_get_string(v));
        else
            out = ResourceRef::Index(static_cast<int32_t>(ToInt(v, key)));
    }
    void Bytes16(const char* key, std::array<uint8_t, 16>& out) {
        std::string hex;
        Text(key, hex);
        if (hex.empty()) return;
        auto digit = [](char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; };
        if (hex.size() != 32 || !std::all_of(hex.begin(), hex.end(), [](char c) { return std::isxdigit(c); }))
            Fail(std::string("key \"") + key + "\" needs 32 hexadecimal digits");
        for (size_t i = 0; i < 16; ++i)
            out[i] = static_cast<uint8_t>(digit(hex[2 * i]) << 4 | digit(hex[2 * i + 1]));
    }
    // Calls `each` for every element of the array under `key`.
    void Array(const char* key, const std::function<void(json_object*, const std::string&)>& each) {
        json_object* v = Get(key);
        if (!v) return;
        if (!json_object_is_type(v, json_type_array)) Fail(std::string("key \"") + key + "\" is not an array");
        for (size_t i = 0; i < json_object_array_length(v); ++i)
            each(json_object_array_get_idx(v, i), where + " " + key + "[" + std::to_string(i) + "]");
    }

    int64_t ToInt(json_object* v, const char* key) const {
        return JsonInt(v, where + " key \"" + key + "\"");
    }

private:
    json_object* obj;
    std::string where;
    std::set<std::string> taken;
};

std::string Quote(const std::string& s) { return "\"" + s + "\""; }

void ReadGeneral(Fields& f, GeneralDesc& g) {
    int64_t format = g.formatVersion, debuggerDisabled = g.debuggerDisabled;
    f.Int("formatVersion", format);
    f.Int("debuggerDisabled", debuggerDisabled);
    if (format < 0 || format > 255) f.Fail("formatVersion is not a byte");
    g.formatVersion = static_cast<uint8_t>(format);
    g.debuggerDisabled = static_cast<uint8_t>(debuggerDisabled);
    f.Text("fileName", g.fileName);
    f.Text("configName", g.configName);
    f.Int("lastInstanceId", g.lastInstanceId);
    f.Int("lastTileId", g.lastTileId);
    f.Int("gameId", g.gameId);
    f.Bytes16("guid", g.guid);
    f.Text("projectName", g.projectName);
    f.Int("majorVersion", g.majorVersion);
    f.Int("minorVersion", g.minorVersion);
    f.Int("releaseVersion", g.releaseVersion);
    f.Int("buildVersion", g.buildVersion);
    f.Int("windowWidth", g.windowWidth);
    f.Int("windowHeight", g.windowHeight);
    f.Int("infoFlags", g.infoFlags);
    f.Int("timestamp", g.timestamp);
    f.Text("displayName", g.displayName);
    f.Int("targetPlatforms", g.targetPlatforms);
    f.Int("functionClasses", g.functionClasses);
    f.Int("steamAppId", g.steamAppId);
    f.Int("debuggerPort", g.debuggerPort);
    f.Float("gameSpeed", g.gameSpeed);
    f.Int("usageReportSwitch", g.usageReportSwitch);
    f.Bytes16("usageReportId", g.usageReportId);
    if (f.Get("roomOrder")) g.roomOrderGiven = true;
    f.Array("roomOrder", [&](json_object* v, const std::string& where) {
        ResourceRef r;
        if (json_object_is_type(v, json_type_string))
            r = ResourceRef::Named(json_object_get_string(v));
        else
            r = ResourceRef::Index(static_cast<int32_t>(JsonInt(v, where)));
        g.roomOrder.push_back(r);
    });
}

void ReadOptions(Fields& f, OptionsDesc& o) {
    std::string form = "new";
    f.Text("form", form);
    if (form != "new" && form != "old") f.Fail("form must be \"new\" or \"old\"");
    o.newForm = form == "new";
    f.Int("marker", o.marker);
    f.Int("formVersion", o.formVersion);
    f.Int("flags", o.flags);
    f.Int("scale", o.scale);
    f.Int("windowColour", o.windowColour);
    f.Int("colourDepth", o.colourDepth);
    f.Int("resolution", o.resolution);
    f.Int("frequency", o.frequency);
    f.Int("vsync", o.vsync);
    f.Int("priority", o.priority);
    f.Array("constants", [&](json_object* v, const std::string& where) {
        Fields c(v, where);
        std::pair<std::string, std::string> nv;
        c.Text("name", nv.first);
        c.Text("value", nv.second);
        o.constants.push_back(nv);
    });
}

void ReadTexts(Fields& f, const char* key, std::vector<std::string>& out) {
    f.Array(key, [&](json_object* v, const std::string& where) {
        if (!json_object_is_type(v, json_type_string)) throw BuildError(where + " is not text");
        out.emplace_back(json_object_get_string(v));
    });
}

void ReadLanguages(Fields& f, LanguagesDesc& l) {
    f.Int("head", l.head);
    ReadTexts(f, "entries", l.entryIds);
    f.Array("languages", [&](json_object* v, const std::string& where) {
        Fields lf(v, where);
        LanguageDesc d;
        lf.Text("name", d.name);
        lf.Text("text", d.second);
        ReadTexts(lf, "texts", d.texts);
        l.languages.push_back(d);
    });
}

void ReadExtension(Fields& f, ExtensionDesc& e) {
    f.Text("name", e.name);
    f.Text("text1", e.text1);
    f.Text("text2", e.text2);
    f.Array("files", [&](json_object* v, const std::string& where) {
        Fields ff(v, where);
        ExtensionFileDesc file;
        ff.Text("name", file.name);
        ff.Text("final", file.finalName);
        ff.Text("init", file.initName);
        ff.Int("kind", file.kind);
        ff.Array("functions", [&](json_object* fv, const std::string& fwhere) {
            Fields fn(fv, fwhere);
            ExtensionFunctionDesc d;
            fn.Text("name", d.name);
            fn.Text("externalName", d.externalName);
            fn.Int("id", d.id);
            fn.Int("returnType", d.returnType);
            fn.Int("callKind", d.callKind);
            fn.Array("arguments", [&](json_object* a, const std::string& awhere) {
                d.argumentTypes.push_back(static_cast<uint32_t>(JsonInt(a, awhere)));
            });
            file.functions.push_back(d);
        });
        e.files.push_back(file);
    });
}

void ReadEvent(Fields& f, EventDesc& e) {
    json_object* type = f.Get("type");
    if (!type) f.Fail("has no \"type\"");
    if (json_object_is_type(type, json_type_string)) {
        e.type = Event_KindFromName(json_object_get_string(type));
        if (e.type < 0) f.Fail("has an unknown event kind " + Quote(json_object_get_string(type)));
    } else {
        e.type = static_cast<int32_t>(f.ToInt(type, "type"));
    }
    if (json_object* sub = f.Get("subtype")) {
        if (e.type == 4 && json_object_is_type(sub, json_type_string))
            e.collisionObject = ResourceRef::Named(json_object_get_string(sub));
        else
            e.subtype = static_cast<int32_t>(f.ToInt(sub, "subtype"));
    }
    f.Text("code", e.code);
}

void ReadObject(Fields& f, ObjectDesc& o) {
    f.Text("name", o.name);
    f.Ref("sprite", o.sprite);
    f.Ref("parent", o.parent);
    f.Ref("mask", o.mask);
    f.Bool("visible", o.visible);
    f.Bool("solid", o.solid);
    f.Bool("persistent", o.persistent);
    f.Int("depth", o.depth);
    if (json_object* p = f.Get("physics")) {
        Fields pf(p, "object " + o.name + " physics");
        o.usesPhysics = true;
        pf.Bool("enabled", o.usesPhysics);
        pf.Bool("sensor", o.sensor);
        pf.Int("shape", o.shape);
        pf.Int("group", o.group);
        pf.Float("density", o.density);
        pf.Float("restitution", o.restitution);
        pf.Float("linearDamping", o.linearDamping);
        pf.Float("angularDamping", o.angularDamping);
        pf.Float("friction", o.friction);
        pf.Bool("awake", o.awake);
        pf.Bool("kinematic", o.kinematic);
        pf.Array("points", [&](json_object* v, const std::string& where) {
            Fields pt(v, where);
            PhysicsPoint point;
            pt.Float("x", point.x);
            pt.Float("y", point.y);
            o.points.push_back(point);
        });
    }
    f.Array("events", [&](json_object* v, const std::string& where) {
        Fields ef(v, where);
        EventDesc e;
        ReadEvent(ef, e);
        o.events.push_back(e);
    });
}

uint32_t LayerType(Fields& f) {
    std::string type = "assets";
    f.Text("type", type);
    if (type == "background") return LAYER_BACKGROUND;
    if (type == "instances") return LAYER_INSTANCES;
    if (type == "assets") return LAYER_ASSETS;
    if (type == "tiles") return LAYER_TILES;
    f.Fail("has the layer type \"" + type + "\" (use background, instances, assets or tiles)");
}

void ReadLayer(Fields& f, LayerDesc& l) {
    f.Text("name", l.name);
    f.Int("id", l.id);
    l.type = LayerType(f);
    f.Int("depth", l.depth);
    f.Float("x", l.x);
    f.Float("y", l.y);
    f.Float("hspeed", l.hspeed);
    f.Float("vspeed", l.vspeed);
    f.Bool("visible", l.visible);
    if (json_object* v = f.Get("background")) {
        Fields b(v, "background");
        LayerBackgroundDesc& d = l.background;
        b.Bool("visible", d.visible);
        b.Bool("foreground", d.foreground);
        b.Ref("sprite", d.sprite);
        b.Bool("tileH", d.tileH);
        b.Bool("tileV", d.tileV);
        b.Bool("stretch", d.stretch);
        b.Int("colour", d.colour);
        b.Float("imageIndex", d.imageIndex);
        b.Float("imageSpeed", d.imageSpeed);
        b.Int("speedType", d.speedType);
    }
    f.Array("instances", [&](json_object* v, const std::string& where) {
        l.instances.push_back(static_cast<int32_t>(JsonInt(v, where)));
    });
    f.Array("tiles", [&](json_object* v, const std::string& where) {
        Fields t(v, where);
        LayerTileDesc d;
        t.Int("x", d.x);
        t.Int("y", d.y);
        t.Ref("sprite", d.sprite);
        t.Int("left", d.left);
        t.Int("top", d.top);
        t.Int("width", d.width);
        t.Int("height", d.height);
        t.Float("scaleX", d.scaleX);
        t.Float("scaleY", d.scaleY);
        t.Int("colour", d.colour);
        l.tiles.push_back(d);
    });
    f.Array("sprites", [&](json_object* v, const std::string& where) {
        Fields s(v, where);
        LayerSpriteDesc d;
        s.Text("name", d.name);
        s.Ref("sprite", d.sprite);
        s.Int("x", d.x);
        s.Int("y", d.y);
        s.Float("scaleX", d.scaleX);
        s.Float("scaleY", d.scaleY);
        s.Int("colour", d.colour);
        s.Float("imageSpeed", d.imageSpeed);
        s.Int("speedType", d.speedType);
        s.Float("imageIndex", d.imageIndex);
        s.Float("rotation", d.rotation);
        l.sprites.push_back(d);
    });
    f.Ref("tileSet", l.tileSet);
    f.Int("width", l.width);
    f.Int("height", l.height);
    f.Array("cells", [&](json_object* v, const std::string& where) {
        l.cells.push_back(static_cast<uint32_t>(JsonInt(v, where)));
    });
}

void ReadRoom(Fields& f, RoomDesc& r) {
    f.Text("name", r.name);
    f.Text("caption", r.caption);
    f.Int("width", r.width);
    f.Int("height", r.height);
    f.Int("speed", r.speed);
    f.Bool("persistent", r.persistent);
    f.Int("colour", r.colour);
    f.Bool("showColour", r.showColour);
    f.Text("creationCode", r.creationCode);
    f.Bool("viewsEnabled", r.viewsEnabled);
    f.Bool("clearViewBackgrounds", r.clearViewBackgrounds);
    f.Bool("clearDisplay", r.clearDisplay);
    f.Int("format", r.format);
    f.Bool("physics", r.physics);
    f.Float("gravityX", r.gravityX);
    f.Float("gravityY", r.gravityY);
    f.Float("pixelsToMetres", r.pixelsToMetres);
    f.Array("backgrounds", [&](json_object* v, const std::string& where) {
        Fields b(v, where);
        RoomBackgroundDesc d;
        b.Bool("visible", d.visible);
        b.Bool("foreground", d.foreground);
        b.Ref("background", d.background);
        b.Int("x", d.x);
        b.Int("y", d.y);
        b.Bool("tileH", d.tileH);
        b.Bool("tileV", d.tileV);
        b.Int("hspeed", d.hspeed);
        b.Int("vspeed", d.vspeed);
        b.Bool("stretch", d.stretch);
        r.backgrounds.push_back(d);
    });
    f.Array("views", [&](json_object* v, const std::string& where) {
        Fields w(v, where);
        RoomViewDesc d;
        w.Bool("visible", d.visible);
        w.Int("viewX", d.viewX);
        w.Int("viewY", d.viewY);
        w.Int("viewW", d.viewW);
        w.Int("viewH", d.viewH);
        w.Int("portX", d.portX);
        w.Int("portY", d.portY);
        w.Int("portW", d.portW);
        w.Int("portH", d.portH);
        w.Int("hborder", d.hborder);
        w.Int("vborder", d.vborder);
        w.Int("hspeed", d.hspeed);
        w.Int("vspeed", d.vspeed);
        w.Ref("follow", d.follow);
        r.views.push_back(d);
    });
    f.Array("instances", [&](json_object* v, const std::string& where) {
        Fields in(v, where);
        RoomInstanceDesc d;
        in.Int("x", d.x);
        in.Int("y", d.y);
        in.Ref("object", d.object);
        in.Int("id", d.id);
        in.Text("creationCode", d.creationCode);
        in.Text("preCreateCode", d.preCreateCode);
        in.Float("scaleX", d.scaleX);
        in.Float("scaleY", d.scaleY);
        in.Int("colour", d.colour);
        in.Float("rotation", d.rotation);
        r.instances.push_back(d);
    });
    f.Array("tiles", [&](json_object* v, const std::string& where) {
        Fields t(v, where);
        RoomTileDesc d;
        t.Int("x", d.x);
        t.Int("y", d.y);
        t.Ref("background", d.background);
        t.Int("left", d.left);
        t.Int("top", d.top);
        t.Int("width", d.width);
        t.Int("height", d.height);
        t.Int("depth", d.depth);
        t.Int("id", d.id);
        t.Float("scaleX", d.scaleX);
        t.Float("scaleY", d.scaleY);
        t.Int("colour", d.colour);
        r.tiles.push_back(d);
    });
    f.Array("layers", [&](json_object* v, const std::string& where) {
        Fields l(v, where);
        LayerDesc d;
        ReadLayer(l, d);
        r.layers.push_back(d);
    });
}
// The bytes of a file named relative to the description's folder (page
// images, sounds).
std::vector<uint8_t> ReadNamedFile(Fields& f, const std::string& file, const std::string& baseDir) {
    const std::string path = file[0] == '/' || baseDir.empty() ? file : baseDir + "/" + file;
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) f.Fail("names \"" + file + "\", which is not a file");
    std::ifstream in(path, std::ios::binary);
    if (!in) f.Fail("names \"" + file + "\", which cannot be read");
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void ReadTexturePage(Fields& f, TexturePageDesc& t, const std::string& baseDir) {
    std::string file;
    f.Text("file", file);
    f.Int("flags", t.flags);
    f.Int("extra", t.extra);
    if (file.empty()) return;  // a page without an image
    t.image = ReadNamedFile(f, file, baseDir);
    static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (t.image.size() < 8 || !std::equal(signature, signature + 8, t.image.begin()))
        f.Fail("names \"" + file + "\", which is not a PNG file");
}

void ReadPageItem(Fields& f, PageItemDesc& t) {
    f.Fitted("sourceX", t.sourceX);
    f.Fitted("sourceY", t.sourceY);
    f.Fitted("sourceWidth", t.sourceWidth);
    f.Fitted("sourceHeight", t.sourceHeight);
    f.Fitted("targetX", t.targetX);
    f.Fitted("targetY", t.targetY);
    f.Fitted("targetWidth", t.targetWidth);
    f.Fitted("targetHeight", t.targetHeight);
    f.Fitted("boundingWidth", t.boundingWidth);
    f.Fitted("boundingHeight", t.boundingHeight);
    f.Fitted("page", t.page);
}

// A mask is drawn as rows of text, "#" (or "1") solid and "." (or "0")
// clear, one string a row, as many rows as the sprite is high.
void ReadMask(json_object* v, const std::string& where, const SpriteDesc& s, std::vector<uint8_t>& out) {
    if (!json_object_is_type(v, json_type_array) ||
        json_object_array_length(v) != static_cast<size_t>(s.height))
        throw BuildError(where + " needs " + std::to_string(s.height) + " rows of text");
    for (size_t y = 0; y < json_object_array_length(v); ++y) {
        json_object* row = json_object_array_get_idx(v, y);
        const std::string at = where + " row " + std::to_string(y);
        if (!json_object_is_type(row, json_type_string) || json_object_get_string_len(row) != s.width)
            throw BuildError(at + " needs " + std::to_string(s.width) + " characters");
        for (const char* c = json_object_get_string(row); *c; ++c) {
            if (*c != '#' && *c != '1' && *c != '.' && *c != '0')
                throw BuildError(at + " holds '" + std::string(1, *c) + "' (use '#' or '.')");
            out.push_back(*c == '#' || *c == '1');
        }
    }
}

// A sprite may take its frames from a sprite source (a text map or a
// formula file, named relative to the description's folder): the source is
// converted and checked, the entry's size and origin must agree with it
// (left out, they are the source's), and the box is the union of the
// frames' visible pixels unless the entry gives one.
void ReadSpriteSource(Fields& f, SpriteDesc& s, const std::string& file, const std::string& baseDir,
                      std::vector<SpriteSource>& sources) {
    const std::string path = file[0] == '/' || baseDir.empty() ? file : baseDir + "/" + file;
    try {
        sources.push_back(SpriteSource_Load(path));
    } catch (const SpriteSourceError& e) {
        f.Fail(std::string("takes its frames from a source that does not hold: ") + e.what());
    }
    const SpriteSource& src = sources.back();
    if (src.name != s.name) f.Fail("names the source " + Quote(file) + ", which makes " + Quote(src.name));
    if (f.Get("frames")) f.Fail("takes its frames from " + Quote(file) + "; leave out \"frames\"");
    const struct {
        const char* key;
        int32_t& entry;
        int32_t source;
    } fields[] = {{"width", s.width, src.width},
                  {"height", s.height, src.height},
                  {"xOrigin", s.xOrigin, src.xOrigin},
                  {"yOrigin", s.yOrigin, src.yOrigin}};
    for (const auto& field : fields) {
        if (f.Get(field.key) && field.entry != field.source)
            f.Fail("says " + std::string(field.key) + " " + std::to_string(field.entry) + " but its source " +
                   Quote(file) + " has " + std::to_string(field.source));
        field.entry = field.source;
    }
    s.images = src.frames;
    if (f.Get("bboxLeft") || f.Get("bboxRight") || f.Get("bboxTop") || f.Get("bboxBottom")) return;
    s.bboxLeft = s.width, s.bboxTop = s.height, s.bboxRight = -1, s.bboxBottom = -1;
    for (const auto& frame : s.images)
        for (int32_t y = 0; y < s.height; ++y)
            for (int32_t x = 0; x < s.width; ++x) {
                if (!frame[(static_cast<size_t>(y) * s.width + x) * 4 + 3]) continue;
                s.bboxLeft = std::min(s.bboxLeft, x), s.bboxRight = std::max(s.bboxRight, x);
                s.bboxTop = std::min(s.bboxTop, y), s.bboxBottom = std::max(s.bboxBottom, y);
            }
    if (s.bboxRight < 0) s.bboxLeft = s.bboxTop = s.bboxRight = s.bboxBottom = 0;
}

void ReadVector(Fields& f, VectorDesc& v);

void ReadSprite(Fields& f, SpriteDesc& s, const std::string& baseDir, std::vector<SpriteSource>& sources) {
    f.Text("name", s.name);
    f.Int("width", s.width);
    f.Int("height", s.height);
    f.Int("bboxLeft", s.bboxLeft);
    f.Int("bboxRight", s.bboxRight);
    f.Int("bboxBottom", s.bboxBottom);
    f.Int("bboxTop", s.bboxTop);
    f.Bool("transparent", s.transparent);
    f.Bool("smooth", s.smooth);
    f.Bool("preload", s.preload);
    f.Int("bboxMode", s.bboxMode);
    f.Int("collisionKind", s.collisionKind);
    f.Int("xOrigin", s.xOrigin);
    f.Int("yOrigin", s.yOrigin);
    f.Bool("extended", s.extended);
    f.Int("kind", s.kind);
    f.Float("playbackSpeed", s.playbackSpeed);
    f.Int("playbackSpeedType", s.playbackSpeedType);
    if (s.width < 0 || s.height < 0) f.Fail("has a negative size");
    f.Array("frames", [&](json_object* v, const std::string& where) {
        s.frames.push_back(static_cast<int32_t>(JsonInt(v, where)));
    });
    std::string source;
    f.Text("source", source);
    if (!source.empty()) ReadSpriteSource(f, s, source, baseDir, sources);
    f.Array("masks", [&](json_object* v, const std::string& where) {
        s.masks.emplace_back();
        ReadMask(v, where, s, s.masks.back());
    });
    if (json_object* v = f.Get("vector")) {
        Fields g(v, "sprite " + s.name + " vector");
        ReadVector(g, s.vector);
    }
}

// Reads the array under `key` of `top`, one element of `out` an entry.
template <typename T, typename Reader>
void ReadList(Fields& top, const char* key, std::vector<T>& out, Reader read) {
    top.Array(key, [&](json_object* v, const std::string& where) {
        Fields f(v, where);
        out.emplace_back();
        read(f, out.back());
    });
}

// A JSON number as a float.
float JsonFloat(json_object* v, const std::string& where) {
    if (!json_object_is_type(v, json_type_double) && !json_object_is_type(v, json_type_int))
        throw BuildError(where + " is not a number");
    const double d = json_object_get_double(v);
    if (!(std::fabs(d) <= std::numeric_limits<float>::max())) throw BuildError(where + " is out of range");
    return static_cast<float>(d);
}

void ReadFloats(Fields& f, const char* key, std::vector<float>& out) {
    f.Array(key, [&](json_object* v, const std::string& where) { out.push_back(JsonFloat(v, where)); });
}

template <typename T>
void ReadWholes(Fields& f, const char* key, std::vector<T>& out) {
    f.Array(key, [&](json_object* v, const std::string& where) { out.push_back(static_cast<T>(JsonInt(v, where))); });
}

template <typename T, size_t N>
void ReadFixed(Fields& f, const char* key, std::array<T, N>& out) {
    size_t n = 0;
    f.Array(key, [&](json_object* v, const std::string& where) {
        if (n >= N) throw BuildError(where + ": more than " + std::to_string(N) + " values");
        out[n++] = std::is_floating_point_v<T> ? static_cast<T>(JsonFloat(v, where)) : static_cast<T>(JsonInt(v, where));
    });
}

void ReadVector(Fields& f, VectorDesc& v) {
    ReadWholes(f, "entries", v.entries);
    ReadFixed(f, "bounds", v.bounds);
    ReadList(f, "items", v.items, [](Fields& g, VectorItemDesc& item) {
        g.Int("type", item.type);
        g.Int("id", item.id);
        g.Int("width", item.width);
        g.Int("height", item.height);
        g.Int("entry", item.entry);
        ReadList(g, "subshapes", item.subshapes, [](Fields& h, VectorSubshapeDesc& sub) {
            ReadList(h, "fills", sub.fills, [](Fields& k, VectorFillDesc& fill) {
                k.Int("type", fill.type);
                k.Int("colour", fill.colour);
                k.Int("gradientKind", fill.gradientKind);
                k.Int("entry", fill.entry);
                ReadFixed(k, "matrix", fill.matrix);
                ReadList(k, "stops", fill.stops, [](Fields& m, std::pair<int32_t, uint32_t>& stop) {
                    m.Int("ratio", stop.first);
                    m.Int("colour", stop.second);
                });
                k.Int("bitmapKind", fill.bitmapKind);
                k.Int("bitmapId", fill.bitmapId);
            });
            ReadWholes(h, "lines", sub.lines);
            ReadList(h, "parts", sub.parts, [](Fields& k, VectorPartDesc& part) {
                k.Int("fill", part.fill);
                k.Int("line", part.line);
                ReadFloats(k, "vertices", part.vertices);
                ReadWholes(k, "triangles", part.triangles);
                ReadFloats(k, "lineVertices", part.lineVertices);
                ReadWholes(k, "lineTriangles", part.lineTriangles);
                ReadWholes(k, "aaEdges", part.aaEdges);
                ReadFloats(k, "aaOffsets", part.aaOffsets);
                ReadWholes(k, "lineAAEdges", part.lineAAEdges);
                ReadFloats(k, "lineAAOffsets", part.lineAAOffsets);
            });
        });
    });
    ReadList(f, "frames", v.frames, [](Fields& g, VectorFrameDesc& frame) {
        ReadFixed(g, "bounds", frame.bounds);
        ReadList(g, "objects", frame.objects, [](Fields& h, VectorObjectDesc& o) {
            h.Int("item", o.item);
            h.Int("depth", o.depth);
            h.Int("clipDepth", o.clipDepth);
            ReadFixed(h, "multiply", o.multiply);
            ReadFixed(h, "add", o.add);
            ReadFixed(h, "matrix", o.matrix);
            h.Bool("draws", o.draws);
        });
    });
}

void ReadPath(Fields& f, PathDesc& p) {
    f.Text("name", p.name);
    f.Int("kind", p.kind);
    f.Bool("closed", p.closed);
    f.Int("precision", p.precision);
    ReadList(f, "points", p.points, [](Fields& g, PathPointDesc& pt) {
        g.Float("x", pt.x);
        g.Float("y", pt.y);
        g.Float("speed", pt.speed);
    });
}

void ReadTimeline(Fields& f, TimelineDesc& t) {
    f.Text("name", t.name);
    ReadList(f, "moments", t.moments, [](Fields& g, MomentDesc& m) {
        g.Int("time", m.time);
        g.Bool("event", m.event);
        g.Text("code", m.code);
    });
}

void ReadBackground(Fields& f, BackgroundDesc& b) {
    f.Text("name", b.name);
    f.Bool("transparent", b.transparent);
    f.Bool("smooth", b.smooth);
    f.Bool("preload", b.preload);
    f.Int("item", b.item);
    f.Int("tileVersion", b.tileVersion);
    f.Int("tileWidth", b.tileWidth);
    f.Int("tileHeight", b.tileHeight);
    f.Int("borderX", b.borderX);
    f.Int("borderY", b.borderY);
    f.Int("columns", b.columns);
    f.Int("framesPerTile", b.framesPerTile);
    f.Int("tileFrameTime", b.tileFrameTime);
    f.Array("tileIds", [&](json_object* v, const std::string& where) {
        b.tileIds.push_back(static_cast<uint32_t>(JsonInt(v, where)));
    });
}

void ReadFont(Fields& f, FontDesc& d) {
    f.Text("name", d.name);
    f.Text("face", d.face);
    f.Int("size", d.size);
    f.Bool("bold", d.bold);
    f.Bool("italic", d.italic);
    f.Fitted("first", d.first);
    f.Fitted("charset", d.charset);
    f.Int("antialias", d.antialias);
    if (d.antialias < -1 || d.antialias > 254) f.Fail("antialias must be -1 to 254");
    f.Int("last", d.last);
    f.Int("item", d.item);
    f.Float("scaleX", d.scaleX);
    f.Float("scaleY", d.scaleY);
    f.Array("glyphs", [&](json_object* v, const std::string& where) {
        Fields gf(v, where);
        FontGlyphDesc g;
        gf.Fitted("code", g.code);
        gf.Fitted("x", g.x);
        gf.Fitted("y", g.y);
        gf.Fitted("w", g.w);
        gf.Fitted("h", g.h);
        gf.Fitted("shift", g.shift);
        gf.Fitted("offset", g.offset);
        gf.Array("kerning", [&](json_object* kv, const std::string& kwhere) {
            Fields kf(kv, kwhere);
            std::pair<uint16_t, int16_t> pair{0, 0};
            kf.Fitted("code", pair.first);
            kf.Fitted("amount", pair.second);
            g.kerning.push_back(pair);
        });
        if (g.kerning.size() > 0xFFFF) gf.Fail("has more kerning pairs than a glyph record holds");
        d.glyphs.push_back(g);
    });
}
void ReadShader(Fields& f, ShaderDesc& s) {
    f.Text("name", s.name);
    f.Text("vertex", s.sources[2]);
    f.Text("fragment", s.sources[3]);
    if (f.Get("attributes")) {
        s.attributes.clear();
        ReadTexts(f, "attributes", s.attributes);
    }
}

// A sound's kind by name, or a raw SOND kind number.
void ReadSoundKind(Fields& f, int32_t& kind) {
    json_object* v = f.Get("kind");
    if (!v) return;
    if (!json_object_is_type(v, json_type_string)) {
        kind = static_cast<int32_t>(f.ToInt(v, "kind"));
        return;
    }
    static const std::pair<const char*, int32_t> names[] = {
        {"streamed", 100}, {"uncompressed", 101}, {"compressed", 102}, {"decompressed", 103}};
    const std::string name = json_object_get_string(v);
    for (const auto& [text, value] : names)
        if (name == text) {
            kind = value;
            return;
        }
    f.Fail("has an unknown sound kind " + Quote(name) +
           " (streamed, uncompressed, compressed or decompressed)");
}

void ReadSound(Fields& f, SoundDesc& s, const std::string& baseDir) {
    f.Text("name", s.name);
    std::string file;
    f.Text("file", file);
    if (file.empty()) f.Fail("has no \"file\" (a WAV or Ogg Vorbis file)");
    s.data = ReadNamedFile(f, file, baseDir);
    ReadSoundKind(f, s.kind);
    f.Text("extension", s.extension);
    f.Text("fileName", s.fileName);
    f.Int("effects", s.effects);
    f.Float("volume", s.volume);
    f.Float("pitch", s.pitch);
    f.Ref("group", s.group);
}

// Where a byte of the text is, as an editor shows it: "line L, column C",
// both from 1, columns counted in characters.
std::string TextPlace(const std::string& text, size_t offset) {
    offset = std::min(offset, text.size());
    size_t line = 1, column = 1;
    for (size_t i = 0; i < offset; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\n') {
            ++line;
            column = 1;
        } else if ((c & 0xC0) != 0x80) {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

}  // namespace

GameDescription Description_FromJson(const std::string& text, const std::string& baseDir) {
    json_tokener* tok = json_tokener_new();
    json_object* root = json_tokener_parse_ex(tok, text.c_str(), static_cast<int>(text.size()));
    json_tokener_error err = json_tokener_get_error(tok);
    size_t offset = json_tokener_get_parse_end(tok);
    json_tokener_free(tok);
    if (!root || err != json_tokener_success) {
        if (root) json_object_put(root);
        // The tokenizer asks for more text when the description stops short.
        const std::string what =
            err == json_tokener_continue ? "the text ends early" : std::string(json_tokener_error_desc(err));
        throw BuildError("the description is not valid JSON (" + what + " at " + TextPlace(text, offset) + ")");
    }
    const size_t rest = text.find_first_not_of(" \t\r\n", offset);
    if (rest != std::string::npos) {
        json_object_put(root);
        throw BuildError("the description is not valid JSON (more text after its object at " +
                         TextPlace(text, rest) + ")");
    }
    GameDescription d;
    try {
        Fields top(root, "the description");
        if (json_object* g = top.Get("general")) {
            Fields f(g, "general");
            ReadGeneral(f, d.general);
        }
        if (json_object* o = top.Get("options")) {
            Fields f(o, "options");
            ReadOptions(f, d.options);
        }
        if (json_object* l = top.Get("languages")) {
            Fields f(l, "languages");
            ReadLanguages(f, d.languages);
        }
        ReadList(top, "extensions", d.extensions, ReadExtension);
        top.Array("scripts", [&](json_object* v, const std::string& where) {
            Fields f(v, where);
            ScriptDesc s;
            f.Text("name", s.name);
            f.Text("code", s.code);
            d.scripts.push_back(s);
        });
        ReadList(top, "paths", d.paths, ReadPath);
        ReadList(top, "timelines", d.timelines, ReadTimeline);
        ReadTexts(top, "globals", d.globals);
        ReadList(top, "objects", d.objects, ReadObject);
        ReadList(top, "rooms", d.rooms, ReadRoom);
        ReadList(top, "texturePages", d.texturePages,
                 [&](Fields& f, TexturePageDesc& t) { ReadTexturePage(f, t, baseDir); });
        ReadList(top, "pageItems", d.pageItems, ReadPageItem);
        std::vector<SpriteSource> sources;
        ReadList(top, "sprites", d.sprites,
                 [&](Fields& f, SpriteDesc& s) { ReadSprite(f, s, baseDir, sources); });
        // Rules that look at several sprites at once (a start room under its
        // overlays), once every source is in.
        std::vector<const SpriteSource*> all;
        for (const SpriteSource& src : sources) all.push_back(&src);
        try {
            SpriteSource_CheckSet(all);
        } catch (const SpriteSourceError& e) {
            throw BuildError(std::string("the sprite sources do not hold together: ") + e.what());
        }
        ReadList(top, "backgrounds", d.backgrounds, ReadBackground);
        ReadList(top, "fonts", d.fonts, ReadFont);
        ReadList(top, "shaders", d.shaders, ReadShader);
        ReadList(top, "audioGroups", d.audioGroups, [](Fields& f, AudioGroupDesc& g) { f.Text("name", g.name); });
        ReadList(top, "sounds", d.sounds, [&](Fields& f, SoundDesc& s) { ReadSound(f, s, baseDir); });
        if (json_object* b = top.Get("byteCode")) {
            // {"file": "game.asm"} relative to the description, or {"text": "..."}.
            Fields f(b, "byteCode");
            std::string file;
            f.Text("file", file);
            f.Text("text", d.byteCode);
            if (!file.empty()) {
                const std::string path = file[0] == '/' || baseDir.empty() ? file : baseDir + "/" + file;
                std::error_code error;
                if (!std::filesystem::is_regular_file(path, error)) f.Fail("names \"" + file + "\", which is not a file");
                std::ifstream in(path, std::ios::binary);
                if (!in) f.Fail("names \"" + file + "\", which cannot be read");
                d.byteCode.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            }
        }
        ReadTexts(top, "omitChunks", d.omitChunks);
    } catch (...) {
        json_object_put(root);
        throw;
    }
    json_object_put(root);
    return d;
}
