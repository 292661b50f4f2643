"""Writes the Ogg Vorbis files the audio tests stream and decode: sines of
known length made as WAV files here and encoded with oggenc (a fixed serial
number, so every build makes the same bytes)."""
import math
import os
import struct
import subprocess
import sys

out = sys.argv[1]
oggenc = sys.argv[2]
os.makedirs(out, exist_ok=True)

# name, channels, rate, frames, hz
FIXTURES = [
    ("loop_mono48k", 1, 48000, 30000, 375.0),
    ("tone_stereo44k", 2, 44100, 22050, 441.0),
    ("short_mono22k", 1, 22050, 2000, 220.5),
]

for name, channels, rate, frames, hz in FIXTURES:
    samples = bytearray()
    for i in range(frames):
        v = int(round(12000 * math.sin(2 * math.pi * hz * i / rate)))
        for c in range(channels):
            samples += struct.pack("<h", v if c == 0 else -v)
    wav = os.path.join(out, name + ".wav")
    with open(wav, "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", 36 + len(samples)) + b"WAVEfmt " +
                struct.pack("<IHHIIHH", 16, 1, channels, rate, rate * channels * 2, channels * 2, 16) +
                b"data" + struct.pack("<I", len(samples)) + samples)
    subprocess.run([oggenc, "-Q", "-s", "1", "-q", "2", "-o", os.path.join(out, name + ".ogg"), wav], check=True)
