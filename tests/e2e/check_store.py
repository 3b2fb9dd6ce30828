"""--set writes each kind into the settings store, the dump shows each in its own JSON
kind, and the values are still there in the next run with the same --data-dir."""
import os

from e2e import args, check, load_json, run

exe, out = args()
data = os.path.join(out, "data")

SETS = [
    ("count", "3", 3, int),
    ("debt", "-7", -7, int),
    ("ratio", "0.5", 0.5, float),
    ("tiny", "-.25", -0.25, float),
    ("code", "s:42", "42", str),
    ("word", "hello", "hello", str),
    ("version", "1.2.3", "1.2.3", str),
    ("empty", "", "", str),
]
sets = []
for key, text, _, _ in SETS:
    sets += ["--set", "%s=%s" % (key, text)]

for run_name, extra in (("set", sets), ("again", [])):
    dump = os.path.join(out, run_name + ".json")
    rc, _, err = run(exe, ["--headless", "--frames", "1", "--data-dir", data, "--dump", dump] + extra)
    check(rc == 0, "%s: exit status %d, stderr %r" % (run_name, rc, err))
    store = load_json(dump)["store"]
    for key, text, value, kind in SETS:
        check(key in store, "%s: %s=%s is not in the store %s" % (run_name, key, text, store))
        got = store[key]
        check(type(got) is kind and got == value, "%s: %s=%s reads %r" % (run_name, key, text, got))
check(os.path.isfile(os.path.join(data, "settings.db")), "no settings.db in the data folder")

# Without --data-dir a headless run keeps its settings in memory: nothing is left for the next.
for name, extra, present in (("memory", ["--set", "only=1"], True), ("memory-again", [], False)):
    dump = os.path.join(out, name + ".json")
    rc, _, err = run(exe, ["--headless", "--frames", "1", "--dump", dump] + extra)
    check(rc == 0, "%s: exit status %d, stderr %r" % (name, rc, err))
    store = load_json(dump)["store"]
    check(("only" in store) == present and store.get("only", 1) == 1, "%s: store %s" % (name, store))
print("ok")
