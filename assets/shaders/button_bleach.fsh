// Every texel drawn takes one colour, green (106, 180, 23), with the texel's own alpha;
// the vertex colour and alpha are ignored (outlines and highlights).
varying vec4 v_vColour;
varying vec2 v_vTexcoord;

void main() {
    gl_FragColor = vec4(106.0/255.0,180.0/255.0,23.0/255.0, texture2D(ts_BaseTexture, v_vTexcoord).a);
}
