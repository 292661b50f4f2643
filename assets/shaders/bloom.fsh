// Bloom: the Darkness result plus a glow gathered from the bright texels
// within five steps of 1/640 by 1/360 of the texture around the pixel. It
// declares the same uniforms in the same order as Darkness.
varying vec4 v_vColour;
varying vec2 v_vTexcoord;

uniform float darkness;

void main() {
    vec4 c = texture2D(ts_BaseTexture, v_vTexcoord);
    float l = c.r * c.g * c.b;
    float q = (c.r < 0.8 && c.g < 0.8 && c.b < 0.8) ? 1.0 : 0.5;
    vec4 glow = vec4(0.0);
    for (int i = -4; i <= 4; ++i) {
        for (int j = -4; j <= 4; ++j) {
            if (i == 0 && j == 0) continue;
            float dist = sqrt(float(i * i + j * j));
            if (dist > 5.0) continue;
            vec4 t = texture2D(ts_BaseTexture, v_vTexcoord + vec2(float(i) / 640.0, float(j) / 360.0));
            float m = max(t.r, max(t.g, t.b));
            if (m >= 0.8) {
                glow += t * (1.0 - dist / 5.0) * 0.06 * q * (m - 0.8) * 5.0;
                if (l < 1.0) glow = glow * (1.0 - darkness) * (1.0 - l) + glow * l;
            }
        }
    }
    if (l < 1.0) {
        c.r = c.r * (1.0 - darkness) * (1.0 - l) + c.r * l;
        c.g = c.g * (1.0 - darkness) * (1.0 - l) + c.g * l;
        c.b = c.b * (1.0 - 0.75 * darkness) * (1.0 - l) + c.b * l;
    }
    gl_FragColor = clamp(glow + c, 0.0, 1.0);
}
