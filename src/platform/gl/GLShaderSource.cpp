#include "platform/gl/GLShaderSource.h"

#include <cstring>

namespace {

const char* const kCommon = R"(#define texture2D texture
#define texture2DLod textureLod
#define texture2DProj textureProj
#define textureCube texture
#define MATRIX_VIEW 0
#define MATRIX_PROJECTION 1
#define MATRIX_WORLD 2
#define MATRIX_WORLD_VIEW 3
#define MATRIX_WORLD_VIEW_PROJECTION 4
#define MATRICES_MAX 5
#define MAX_VS_LIGHTS 8
uniform mat4 ts_Matrices[MATRICES_MAX];
uniform bool ts_LightingEnabled;
uniform vec4 ts_AmbientColour;
uniform vec4 ts_Lights_Direction[MAX_VS_LIGHTS];
uniform vec4 ts_Lights_PosRange[MAX_VS_LIGHTS];
uniform vec4 ts_Lights_Colour[MAX_VS_LIGHTS];
)";

// The game's text with its own #version line blanked (the line count stays,
// so the compiler's line numbers are the game's).
std::string WithoutVersion(const char* source) {
    std::string s = source ? source : "";
    size_t at = 0;
    while (at < s.size()) {
        size_t end = s.find('\n', at);
        if (end == std::string::npos) end = s.size();
        size_t first = s.find_first_not_of(" \t\r", at);
        if (first != std::string::npos && first < end && s.compare(first, 8, "#version") == 0) {
            s.replace(first, end - first, std::string(end - first, ' '));
            break;
        }
        at = end + 1;
    }
    return s;
}

}  // namespace

std::string GLShader_WrapVertex(const char* source, bool flipY) {
    std::string out = "#version 330 core\n#define attribute in\n#define varying out\n";
    out += kCommon;
    out += "#define main _mw_main\n#line 1\n";
    out += WithoutVersion(source);
    out += "\n#undef main\nvoid main() {\n    _mw_main();\n";
    if (flipY) out += "    gl_Position.y = -gl_Position.y;\n    gl_Position.z = 2.0 * gl_Position.z - gl_Position.w;\n";
    out += "}\n";
    return out;
}

std::string GLShader_WrapPixel(const char* source) {
    std::string out = "#version 330 core\n#define varying in\n";
    out += kCommon;
    out += R"(uniform sampler2D ts_BaseTexture;
uniform int _mw_AlphaFunc;
uniform float _mw_AlphaRef;
out vec4 _mw_FragColor;
#define gl_FragColor _mw_FragColor
)";
    // The window's rows count from the bottom; the game's shaders see rows
    // from the top on every target (y' = scale * y + offset).
    if (source && std::strstr(source, "gl_FragCoord"))
        out += "uniform vec2 _mw_FragFlip;\n#define gl_FragCoord vec4(gl_FragCoord.x, _mw_FragFlip.x * gl_FragCoord.y + "
               "_mw_FragFlip.y, gl_FragCoord.zw)\n";
    out += "#define main _mw_main\n#line 1\n";
    out += WithoutVersion(source);
    out += R"(
#undef main
void main() {
    _mw_main();
    if (_mw_AlphaFunc != 0) {
        float a = floor(_mw_FragColor.a * 255.0 + 0.5);
        bool pass = true;
        if (_mw_AlphaFunc == 1) pass = false;
        else if (_mw_AlphaFunc == 2) pass = a < _mw_AlphaRef;
        else if (_mw_AlphaFunc == 3) pass = a == _mw_AlphaRef;
        else if (_mw_AlphaFunc == 4) pass = a <= _mw_AlphaRef;
        else if (_mw_AlphaFunc == 5) pass = a > _mw_AlphaRef;
        else if (_mw_AlphaFunc == 6) pass = a != _mw_AlphaRef;
        else if (_mw_AlphaFunc == 7) pass = a >= _mw_AlphaRef;
        if (!pass) discard;
    }
}
)";
    return out;
}
