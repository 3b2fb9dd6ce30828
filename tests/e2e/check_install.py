"""`cmake --install` gives a tree that runs from its bin/ folder with the fonts it carries,
and the program says its version; a value after '=' works as one after a space."""
import os
import shutil
import subprocess
import sys

from e2e import args, check, headless_env, load_json, run

exe, out = args()
build, version = sys.argv[3], sys.argv[4]

prefix = os.path.join(out, "prefix")
done = subprocess.run(["cmake", "--install", build, "--prefix", prefix], capture_output=True, text=True)
check(done.returncode == 0, "cmake --install: %s" % done.stderr[-2000:])

installed = os.path.join(prefix, "bin", "chainmerge")
share = os.path.join(prefix, "share")
for path in (installed, os.path.join(share, "applications", "chainmerge.desktop"),
             os.path.join(share, "icons", "hicolor", "512x512", "apps", "chainmerge.png"),
             os.path.join(share, "chainmerge", "fonts", "DejaVuSans.ttf")):
    check(os.path.isfile(path), "the installed tree lacks %s" % os.path.relpath(path, prefix))
with open(os.path.join(share, "applications", "chainmerge.desktop")) as f:
    entry = f.read()
for line in ("Type=Application", "Exec=chainmerge", "Icon=chainmerge", "Categories=Game;LogicGame;"):
    check(line in entry.splitlines(), "the .desktop file lacks %r" % line)

for program in (exe, installed):
    rc, text, err = run(program, ["--version"])
    check(rc == 0 and text.strip() == "chainmerge " + version and not err, "%s --version: %d %r %r" % (program, rc, text, err))

# The installed program plays from any folder, '=' and space options alike.
dump = os.path.join(out, "installed.json")
done = subprocess.run([installed, "--headless", "--frames=30", "--seed", "5", "--dump=" + dump,
                       "--screenshot", os.path.join(out, "installed.png")],
                      cwd="/", env=headless_env(), capture_output=True, text=True, timeout=120)
check(done.returncode == 0, "the installed program: %d %s" % (done.returncode, done.stderr[-2000:]))
check("font" not in done.stderr.lower(), "the installed program misses a font: %s" % done.stderr)
check(load_json(dump)["frame"] == 30, "--frames=30 ran %s frames" % load_json(dump)["frame"])

# The fonts it opens are its own copies, not the ones the build found (where strace is at hand).
if shutil.which("strace"):
    done = subprocess.run(["strace", "-f", "-e", "trace=openat", installed, "--headless", "--frames", "5"],
                          cwd="/", env=headless_env(), capture_output=True, text=True, timeout=120)
    opened = [l for l in done.stderr.splitlines() if ".ttf" in l or ".ttc" in l]
    check(opened and all(os.path.realpath(prefix) in os.path.realpath(l.split('"')[1]) for l in opened),
          "the installed program reads fonts outside its tree: %s" % opened)
