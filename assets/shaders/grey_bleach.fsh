// Every texel drawn takes one colour, near black (21, 21, 21), with the texel's own alpha;
// the vertex colour and alpha are ignored (outlines and highlights).
varying vec4 v_vColour;
varying vec2 v_vTexcoord;

void main() {
    gl_FragColor = vec4(21.0/255.0,21.0/255.0,21.0/255.0, texture2D(ts_BaseTexture, v_vTexcoord).a);
}
