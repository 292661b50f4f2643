#include "assets/SoundSynth.h"

#include <vorbis/vorbisenc.h>

#include <cmath>
#include <algorithm>
#include <cstring>
#include <map>
#include <sstream>

namespace {
constexpr double TAU = 6.283185307179586;

std::map<std::string, std::string> Words(const SoundRow& s) {
    std::map<std::string, std::string> out;
    std::stringstream split(s.recipe);
    for (std::string w; split >> w;) {
        const size_t eq = w.find('=');
        if (eq == std::string::npos || eq == 0) throw AssetError("sound " + s.name + ": \"" + w + "\" is not key=value");
        out[w.substr(0, eq)] = w.substr(eq + 1);
    }
    return out;
}

struct Recipe {
    std::map<std::string, std::string> words;
    std::string sound;
    double Num(const char* key, double fallback) const {
        auto it = words.find(key);
        if (it == words.end()) return fallback;
        char* end = nullptr;
        const double v = std::strtod(it->second.c_str(), &end);
        if (*end) throw AssetError("sound " + sound + ": " + key + "=" + it->second + " is not a number");
        return v;
    }
    std::string Text(const char* key, const char* fallback) const {
        auto it = words.find(key);
        return it == words.end() ? fallback : it->second;
    }
};

// A deterministic generator (the noise and the melody's choices).
struct Lcg {
    uint32_t state;
    uint32_t Next() { return state = state * 1664525u + 1013904223u; }
    double Unit() { return (Next() >> 8) / 16777216.0; }
};

double Voice(const std::string& wave, double phase, Lcg& noise) {
    const double p = phase - std::floor(phase);
    if (wave == "sine") return std::sin(TAU * p);
    if (wave == "square") return p < 0.5 ? 0.6 : -0.6;
    if (wave == "saw") return 0.7 * (2 * p - 1);
    return noise.Unit() * 2 - 1;
}

std::vector<double> Effect(const Recipe& r, double seconds) {
    const std::string wave = r.Text("wave", "sine");
    if (wave != "sine" && wave != "square" && wave != "saw" && wave != "noise")
        throw AssetError("sound " + r.sound + ": wave=" + wave + " is not sine, square, saw or noise");
    const double f0 = r.Num("f0", 440), f1 = r.Num("f1", f0), attack = r.Num("attack", 0.005);
    const double decay = r.Num("decay", 4), tone = r.Num("tone", 0.5), gain = r.Num("gain", 0.7);
    const int steps = std::max(1, static_cast<int>(r.Num("steps", 1)));
    const size_t n = static_cast<size_t>(seconds * SOUND_RATE);
    std::vector<double> out(n);
    Lcg noise{0x5EED};
    double phase = 0, low = 0;
    for (size_t i = 0; i < n; ++i) {
        const double t = double(i) / SOUND_RATE, u = double(i) / n;
        double f;
        if (steps == 1) f = f0 * std::pow(f1 / f0, u);
        else f = f0 * std::pow(f1 / f0, std::floor(u * steps) / (steps - 1));
        phase += f / SOUND_RATE;
        double v = Voice(wave, phase, noise);
        if (wave == "noise") v = low += (v - low) * (0.02 + 0.98 * tone);
        double env = t < attack ? t / attack : std::exp(-decay * (t - attack));
        env *= std::min(1.0, (n - i) / (0.01 * SOUND_RATE));  // end at zero: no click
        out[i] = gain * env * v;
    }
    return out;
}

std::vector<double> Music(const Recipe& r, double seconds) {
    static const std::map<std::string, std::vector<int>> MODES = {
        {"major", {0, 2, 4, 5, 7, 9, 11}}, {"minor", {0, 2, 3, 5, 7, 8, 10}}, {"dorian", {0, 2, 3, 5, 7, 9, 10}}};
    auto mode = MODES.find(r.Text("mode", "minor"));
    if (mode == MODES.end()) throw AssetError("sound " + r.sound + ": mode is not major, minor or dorian");
    const double root = r.Num("root", 110), tempo = r.Num("tempo", 90);
    Lcg pick{static_cast<uint32_t>(r.Num("seed", 1))};
    const size_t n = static_cast<size_t>(seconds * SOUND_RATE);
    const size_t beat = static_cast<size_t>(SOUND_RATE * 60.0 / tempo);
    std::vector<double> out(n, 0.0);
    auto pitch = [&](int degree, int octave) {
        const auto& m = mode->second;
        const int d = ((degree % 7) + 7) % 7;
        return root * std::pow(2.0, octave + (degree - d) / 7 + m[d] / 12.0);
    };
    auto note = [&](size_t start, size_t length, double f, double level, bool soft) {
        double phase = 0;
        for (size_t i = 0; i < length && start + i < n; ++i) {
            const double t = double(i) / length;
            const double env = std::min(1.0, i / (0.01 * SOUND_RATE)) * (1 - t) * (soft ? 1 - 0.5 * t : 1);
            phase += f / SOUND_RATE;
            const double p = phase - std::floor(phase);
            const double v = soft ? std::sin(TAU * p) : (p < 0.5 ? 0.5 : -0.5) * 0.6 + std::sin(TAU * p) * 0.4;
            out[start + i] += level * env * v;
        }
    };
    const int progression[4] = {0, 5, 3, 4};
    int degree = 0;
    for (size_t b = 0, count = 0; b + beat <= n; b += beat, ++count) {
        const int chord = progression[(count / 4) % 4];
        note(b, beat, pitch(chord, 0), 0.35, true);  // bass, a note a beat
        // Two melody notes a beat, walking the mode near the chord; the last
        // beat returns to the root so the loop closes on it.
        for (int half = 0; half < 2; ++half) {
            const bool last = b + 2 * beat > n;
            const int step = static_cast<int>(pick.Next() >> 29) - 3;
            degree = last ? 0 : std::clamp(degree + step, -3, 9);
            if (pick.Unit() < 0.2 && !last) continue;  // a rest
            note(b + half * beat / 2, beat / 2, pitch(chord + degree, 2), 0.22, false);
        }
    }
    return out;
}

void Put16(std::vector<uint8_t>& v, uint16_t x) {
    v.push_back(x & 0xFF);
    v.push_back(x >> 8);
}
void Put32(std::vector<uint8_t>& v, uint32_t x) {
    Put16(v, x & 0xFFFF);
    Put16(v, x >> 16);
}

// Ogg Vorbis of mono samples (libvorbisenc), at quality 0.3 with a fixed
// stream serial number, so the same samples always give the same bytes.
std::vector<uint8_t> EncodeOgg(const std::vector<double>& samples) {
    std::vector<uint8_t> out;
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, 1, SOUND_RATE, 0.3f) != 0) {
        vorbis_info_clear(&vi);
        throw AssetError("the Vorbis encoder refuses mono at 22050 Hz");
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block vb;
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 0x4D415257);
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    ogg_page page;
    auto take = [&](ogg_page& p) {
        out.insert(out.end(), p.header, p.header + p.header_len);
        out.insert(out.end(), p.body, p.body + p.body_len);
    };
    while (ogg_stream_flush(&os, &page)) take(page);
    size_t at = 0;
    bool ended = false;
    while (!ended) {
        const size_t n = std::min<size_t>(1024, samples.size() - at);
        if (n == 0) {
            vorbis_analysis_wrote(&vd, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
            for (size_t i = 0; i < n; ++i) buffer[0][i] = static_cast<float>(samples[at + i]);
            vorbis_analysis_wrote(&vd, static_cast<int>(n));
            at += n;
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet)) {
                ogg_stream_packetin(&os, &packet);
                while (ogg_stream_pageout(&os, &page)) {
                    take(page);
                    if (ogg_page_eos(&page)) ended = true;
                }
            }
        }
        if (n == 0) ended = true;
    }
    while (ogg_stream_flush(&os, &page)) take(page);
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}
}  // namespace

std::vector<uint8_t> Sound_Synthesise(const SoundRow& sound) {
    Recipe r{Words(sound), sound.name};
    if (sound.kind == "music") return EncodeOgg(Music(r, sound.seconds));
    const std::vector<double> samples = Effect(r, sound.seconds);
    std::vector<uint8_t> wav;
    const uint32_t bytes = static_cast<uint32_t>(samples.size() * 2);
    wav.insert(wav.end(), {'R', 'I', 'F', 'F'});
    Put32(wav, 36 + bytes);
    wav.insert(wav.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put32(wav, 16);
    Put16(wav, 1);  // PCM
    Put16(wav, 1);  // mono
    Put32(wav, SOUND_RATE);
    Put32(wav, SOUND_RATE * 2);
    Put16(wav, 2);
    Put16(wav, 16);
    wav.insert(wav.end(), {'d', 'a', 't', 'a'});
    Put32(wav, bytes);
    for (double v : samples)
        Put16(wav, static_cast<uint16_t>(static_cast<int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32767))));
    return wav;
}
