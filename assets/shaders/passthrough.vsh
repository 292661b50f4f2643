// The vertex stage every game shader shares: the position, with w = 1,
// through the world-view-projection matrix; colour and texture coordinate
// passed on unchanged.
attribute vec3 in_Position;
attribute vec4 in_Colour;
attribute vec2 in_TextureCoord;

varying vec4 v_vColour;
varying vec2 v_vTexcoord;

void main() {
    gl_Position = ts_Matrices[MATRIX_WORLD_VIEW_PROJECTION] * vec4(in_Position, 1.0);
    v_vColour = in_Colour;
    v_vTexcoord = in_TextureCoord;
}
