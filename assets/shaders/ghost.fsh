// Ghosts: each texel becomes a cold tint of its brightness t (the mean of
// red, green and blue): (t, 2t, 2t), each channel at most 0.9, alpha kept,
// times the draw colour and alpha.
varying vec4 v_vColour;
varying vec2 v_vTexcoord;

void main() {
    vec4 c = texture2D(ts_BaseTexture, v_vTexcoord);
    float t = (c.r + c.g + c.b) / 3.0;
    gl_FragColor = vec4(min(vec3(t, 2.0 * t, 2.0 * t), vec3(0.9)), c.a) * v_vColour;
}
