"""--set writes each kind into the settings store, the dump shows each in its own JSON
kind, and the values are still there in the next run with the same --data-dir; a key the
game reads takes the game's kind, an unknown one is stored with one warning; a corrupt
settings file is set aside with one warning line on stderr."""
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
    # one warning for each key the game never reads, and nothing else
    warned = sorted(line.split("'")[1] for line in err.splitlines() if "reads no setting" in line)
    check(warned == (sorted(k for k, _, _, _ in SETS) if extra else []) and len(err.splitlines()) == len(warned),
          "%s: stderr %r" % (run_name, err))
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
# Keys the game reads take its kind: digits for a text key stay text; a name set by hand is kept.
KNOWN = [("score=500", "score", "500"), ("isSound=1", "isSound", 1), ("totalGems=300", "totalGems", 300),
         ("extraBigNumberAddition=2", "extraBigNumberAddition", 2.0), ("currentUserName=Ann", "currentUserName", "Ann"),
         ("currentUserName=s:007", "currentUserName", "007")]
for text, key, value in KNOWN:
    dump = os.path.join(out, "known.json")
    rc, _, err = run(exe, ["--headless", "--frames", "60", "--no-tutorial", "--set", text, "--dump", dump])
    check(rc == 0 and err == "", "--set %s: exit status %d, stderr %r" % (text, rc, err))
    store = load_json(dump)["store"]
    check(type(store.get(key)) is type(value) and store.get(key) == value, "--set %s stores %r" % (text, store.get(key)))
    if key == "currentUserName":
        check(store.get("isUserNameSet") == 1, "--set %s: isUserNameSet is %r" % (text, store.get("isUserNameSet")))

# A file that is not a database: set aside, the game starts from defaults, and one sentence on stderr says so.
bad = os.path.join(out, "corrupt")
os.makedirs(bad)
with open(os.path.join(bad, "settings.db"), "wb") as f:
    f.write(b"this is not a database" * 100)
rc, _, err = run(exe, ["--headless", "--frames", "2", "--data-dir", bad])
lines = err.splitlines()
check(rc == 0 and len(lines) == 1 and "settings.db.corrupt-1" in lines[0], "corrupt store: %d %r" % (rc, err))
check(lines[0][0].isupper() and lines[0].endswith("."), "the warning is not a sentence: %r" % lines[0])
check(os.path.isfile(os.path.join(bad, "settings.db.corrupt-1")), "the corrupt file was not kept")
print("ok")
