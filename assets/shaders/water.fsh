// Water: shifts the sampled row up or down by column bands that move with
// "wave", by "ripple" / 16; the texel is output unchanged (the draw colour
// is ignored).
varying vec4 v_vColour;
varying vec2 v_vTexcoord;

uniform float ripple;
uniform float wave;

void main() {
    float offset = ripple / 16.0;
    float m = mod(v_vTexcoord.x * 16.0 + wave, 4.0);
    vec2 t = v_vTexcoord;
    if (m <= 1.0) t.y += offset;
    else if (m > 2.0 && m <= 3.0) t.y -= offset;
    gl_FragColor = texture2D(ts_BaseTexture, t);
}
