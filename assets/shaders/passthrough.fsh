// The plain textured pixel: the texel times the vertex colour.
varying vec4 v_vColour;
varying vec2 v_vTexcoord;

void main() {
    gl_FragColor = v_vColour * texture2D(ts_BaseTexture, v_vTexcoord);
}
