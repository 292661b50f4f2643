// Darkness: darkens dark texels towards black, blue a quarter less, and
// leaves white alone. The texel's own alpha; the vertex colour is ignored.
varying vec4 v_vColour;
varying vec2 v_vTexcoord;

uniform float darkness;

void main() {
    vec4 c = texture2D(ts_BaseTexture, v_vTexcoord);
    float l = c.r * c.g * c.b;
    if (l < 1.0) {
        c.r = c.r * (1.0 - darkness) * (1.0 - l) + c.r * l;
        c.g = c.g * (1.0 - darkness) * (1.0 - l) + c.g * l;
        c.b = c.b * (1.0 - 0.75 * darkness) * (1.0 - l) + c.b * l;
    }
    gl_FragColor = c;
}
