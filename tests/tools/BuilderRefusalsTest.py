"""marrowen-build refuses, with a clear message and exit code 1, what it
cannot read or write (a folder as input, as -o or to verify) and a
description the runtime would refuse to play (no rooms, an empty room
order, two resources of a kind with one name, a window outside 1 to 16384
pixels); its verify mode finds the same in a built file."""
import os
import subprocess
import sys
import tempfile

tool = sys.argv[1]
failures = []


def run(*args):
    return subprocess.run([tool] + list(args), capture_output=True, text=True)


def expect_refused(result, because, what):
    if result.returncode != 1:
        failures.append("%s: exit code %d, not 1 (%s)" % (what, result.returncode, result.stderr.strip()))
    elif because not in result.stderr + result.stdout:
        failures.append("%s: no \"%s\" in %r" % (what, because, result.stderr + result.stdout))


with tempfile.TemporaryDirectory() as d:
    folder = os.path.join(d, "a-folder")
    os.mkdir(folder)
    good = os.path.join(d, "good.json")
    with open(good, "w") as f:
        f.write('{"objects": [{"name": "O"}], "rooms": [{"name": "R", "instances": [{"object": "O"}]}]}')
    expect_refused(run("build", folder, "-o", os.path.join(d, "x.win")), "it is a folder", "a folder to build")
    expect_refused(run("build", good, "-o", folder), "it is a folder", "a folder as -o")
    expect_refused(run("verify", folder), "it is a folder", "a folder to verify")
    expect_refused(run("verify", os.path.join(d, "missing.win")), "there is no such file", "a missing file")

    unplayable = {
        "no rooms": ('{"objects": [{"name": "O"}]}', "has no rooms"),
        "empty order": ('{"general": {"roomOrder": []}, "rooms": [{"name": "R"}]}', "room order is empty"),
        "two rooms R": ('{"rooms": [{"name": "R"}, {"name": "R"}]}', 'two rooms are named "R"'),
        "two objects O": ('{"objects": [{"name": "O"}, {"name": "O"}], "rooms": [{"name": "R"}]}',
                          'two objects are named "O"'),
        "window 0": ('{"general": {"windowWidth": 0}, "rooms": [{"name": "R"}]}', "is not 1 to 16384"),
    }
    for what, (text, because) in unplayable.items():
        path = os.path.join(d, "bad.json")
        with open(path, "w") as f:
            f.write(text)
        out = os.path.join(d, "bad.win")
        if os.path.exists(out):
            os.remove(out)
        expect_refused(run("build", path, "-o", out), because, what)
        if os.path.exists(out):
            failures.append("%s: a data file was written" % what)

    built = os.path.join(d, "good.win")
    result = run("build", good, "-o", built)
    if result.returncode != 0:
        failures.append("the good description: " + result.stderr)
    else:
        with open(built, "rb") as f:
            data = bytearray(f.read())
        # The room order of the header (format 16: count at +128, entries
        # from +132): an entry naming no room, then an empty order.
        at = data.find(b"GEN8") + 8
        damaged = os.path.join(d, "damaged.win")
        data[at + 132:at + 136] = (7).to_bytes(4, "little")
        with open(damaged, "wb") as f:
            f.write(data)
        expect_refused(run("verify", damaged), "names room 7, which does not exist", "a bad room order entry")
        data[at + 128:at + 132] = (0).to_bytes(4, "little")
        with open(damaged, "wb") as f:
            f.write(data)
        expect_refused(run("verify", damaged), "the room order is empty", "an empty room order")

for f in failures:
    print("FAIL:", f)
sys.exit(1 if failures else 0)
