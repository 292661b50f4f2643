"""A game started without a display says so in one line on standard error
and ends with exit code 1, printing nothing on standard output; the window
layer's steps, the platform's reason and the frame statistics reach the
"-debugoutput" file only."""
import os
import subprocess
import sys
import tempfile

game = os.path.abspath(sys.argv[1])
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)


with tempfile.TemporaryDirectory() as d:
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER")}
    # A login session's runtime folder, without which the display libraries
    # print their own complaint.
    env.update(HOME=d, XDG_DATA_HOME=d, XDG_RUNTIME_DIR=d, SDL_AUDIODRIVER="dummy")

    plain = subprocess.run([game], env=env, cwd=d, capture_output=True, text=True, timeout=120)
    check(plain.returncode == 1, "exit code %d, not 1" % plain.returncode)
    check(plain.stdout == "", "standard output holds %r" % plain.stdout)
    check(plain.stderr == "Failed to create the main window: no display is available "
          "(run with -headless to play without one).\n", "standard error holds %r" % plain.stderr)

    log = os.path.join(d, "debug.txt")
    logged = subprocess.run([game, "-debugoutput", log], env=env, cwd=d, capture_output=True, text=True,
                            timeout=120)
    check(logged.returncode == 1, "exit code %d with -debugoutput" % logged.returncode)
    text = open(log).read() if os.path.exists(log) else ""
    for line in ("AdjustWindowRectEx\n", "RegisterClassEx\n", "CreateWindowEx\n",
                 "Cannot start the video subsystem: no display is available\n", "minFPS, maxFPS, avgFPS\n"):
        check(line in text, "the debug output file lacks %r" % line)

for f in failures:
    print(f)
sys.exit(1 if failures else 0)
