"""marrowen-build writes the audio group files and the streamed sounds'
files beside the data file, or into --files DIR, and refuses a build that
has such files and nowhere to put them."""
import os
import struct
import subprocess
import sys
import tempfile

tool = sys.argv[1]
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)


with tempfile.TemporaryDirectory() as d:
    samples = struct.pack("<4h", 0, 100, -100, 0)
    wav = b"RIFF" + struct.pack("<I", 36 + len(samples)) + b"WAVEfmt " + struct.pack(
        "<IHHIIHH", 16, 1, 1, 8000, 16000, 2, 16) + b"data" + struct.pack("<I", len(samples)) + samples
    with open(os.path.join(d, "hit.wav"), "wb") as f:
        f.write(wav)
    with open(os.path.join(d, "theme.ogg"), "wb") as f:
        f.write(b"OggS-not-decoded-by-the-builder")
    with open(os.path.join(d, "game.json"), "w") as f:
        f.write("""{"options": {"flags": "0x14"}, "rooms": [{"name": "Only"}],
          "audioGroups": [{"name": "audiogroup_default"}, {"name": "music"}],
          "sounds": [{"name": "hit", "file": "hit.wav", "group": "music"},
                     {"name": "theme", "file": "theme.ogg", "kind": "streamed", "fileName": "music/theme.ogg"}]}""")
    out = os.path.join(d, "out")
    os.mkdir(out)
    run = subprocess.run([tool, "build", os.path.join(d, "game.json"), "-o", os.path.join(out, "data.win")])
    check(run.returncode == 0, "the build with -o failed")
    for name in ("data.win", "audiogroup1.dat", "music/theme.ogg"):
        check(os.path.isfile(os.path.join(out, name)), name + " was not written beside the data file")
    run = subprocess.run([tool, "verify", os.path.join(out, "audiogroup1.dat")], capture_output=True)
    check(run.returncode == 0, "the audio group file does not verify: " + run.stdout.decode())

    files = os.path.join(d, "files")
    run = subprocess.run([tool, "build", os.path.join(d, "game.json"), "--embed", os.path.join(d, "e.cpp"),
                          "--symbol", "g_Data", "--files", files])
    check(run.returncode == 0 and os.path.isfile(os.path.join(files, "music/theme.ogg")), "--files was not used")

    run = subprocess.run([tool, "build", os.path.join(d, "game.json"), "--embed", os.path.join(d, "e.cpp"),
                          "--symbol", "g_Data"], capture_output=True)
    check(run.returncode == 1 and b"--files" in run.stderr, "a build with nowhere to put its files was not refused")

for f in failures:
    print("FAIL:", f)
sys.exit(1 if failures else 0)
