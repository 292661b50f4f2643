// Screen waves: bends the picture along a growing ring (sphere wave, type
// 0) or a moving line (type 1) and brightens it there. Positions are in
// _res units divided by _res.x, so distances are the same across and down.
varying vec4 v_vColour;
varying vec2 v_vTexcoord;

uniform vec2 _res;
uniform sampler2D _tex;
uniform float _spx;
uniform float _spy;
uniform float _epx;
uniform float _epy;
uniform float _width;
uniform float _strength;
uniform float _pushSpd;
uniform float _br;
uniform float _smoothnessS;
uniform float _smoothnessE;
uniform float _ctime;
uniform float _type;

float DistToLine(vec2 a, vec2 b, vec2 q) {
    vec2 n = vec2(b.y - a.y, -(b.x - a.x));
    return abs(dot(normalize(n), a - q));
}

void main() {
    float ratio = _res.y / _res.x;
    vec2 t = v_vTexcoord;
    vec2 p = vec2(v_vTexcoord.x, v_vTexcoord.y * ratio);
    vec2 s = vec2(_spx / _res.x, _spy / _res.y * ratio);
    float alp = 1.0;
    float diffLs = 1.0;
    float diffLe = 1.0;
    float dist = 0.0;
    vec4 bright = vec4(0.0);
    vec2 e = vec2(0.0);
    bool isLine = _type == 1.0;
    if (isLine) {
        float dx = _epx - _spx;
        float dy = _epy - _spy;
        float ang = (dx == 0.0 && dy == 0.0) ? 0.0 : atan(dy, dx);
        vec2 d = vec2(cos(ang), sin(ang));
        e = vec2(_epx / _res.x, _epy / _res.y * ratio);
        diffLs = smoothstep(0.0, 1.0, dot(p - e, -_smoothnessS * d) / (_smoothnessS * _smoothnessS));
        diffLe = smoothstep(0.0, 1.0, dot(p - s, _smoothnessE * d) / (_smoothnessE * _smoothnessE));
        if (_width != 0.0) dist = DistToLine(s, e, p) / _width + _pushSpd * clamp(distance(s, p), 0.0, 1.0);
    } else if (_width != 0.0) {
        dist = distance(p, s) / _width;
    }
    if (dist <= _ctime + 0.1 && dist >= _ctime - 0.1 && _ctime > 0.001) {
        float diff = dist - _ctime;
        float scaleDiff = 1.0 - pow(abs(diff * 10.0), 0.8);
        float diffTime = diff * scaleDiff;
        vec2 direction;
        if (isLine) {
            direction = normalize(p - e);
            alp = diffLs * diffLe;
        } else {
            direction = normalize(p - s);
        }
        t = t + direction * diffTime / (_ctime * dist) * _strength * alp;
        bright = bright + (texture2D(_tex, t) * scaleDiff / (_ctime * dist)) * (_strength * 2.0) * _br * alp;
    }
    gl_FragColor = v_vColour * texture2D(_tex, t) + bright;
}
