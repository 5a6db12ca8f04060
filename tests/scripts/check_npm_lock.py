"""The lock check against npm folders laid out by hand: it passes exactly
when the folder holds the lock's packages at the lock's versions."""
import json
import os
import subprocess
import sys
import tempfile

CHECK = sys.argv[1]

LOCK = {
    "name": "fixture", "version": "0.0.0", "lockfileVersion": 3, "requires": True,
    "packages": {
        "": {"name": "fixture", "version": "0.0.0", "dependencies": {"alpha": "1.0.0", "beta": "2.0.0"}},
        "node_modules/alpha": {"version": "1.0.0", "dependencies": {"gamma": "^3.0.0"}},
        "node_modules/beta": {"version": "2.0.0"},
        "node_modules/gamma": {"version": "3.1.0"},
    },
}


def lay_out(folder, installed):
    """package.json and the lock, and each installed name: version."""
    with open(os.path.join(folder, "package.json"), "w") as f:
        json.dump({"name": "fixture", "version": "0.0.0", "dependencies": LOCK["packages"][""]["dependencies"]}, f)
    with open(os.path.join(folder, "package-lock.json"), "w") as f:
        json.dump(LOCK, f)
    for name, version in installed.items():
        path = os.path.join(folder, "node_modules", name)
        os.makedirs(path)
        manifest = {"name": name, "version": version}
        if name == "alpha":
            manifest["dependencies"] = {"gamma": "^3.0.0"}
        with open(os.path.join(path, "package.json"), "w") as f:
            json.dump(manifest, f)


EXACT = {"alpha": "1.0.0", "beta": "2.0.0", "gamma": "3.1.0"}
CASES = [
    ("exactly the lock", EXACT, 0),
    ("a newer version of a direct package", {**EXACT, "beta": "2.1.0"}, 1),
    ("a newer version that still satisfies its range", {**EXACT, "gamma": "3.2.0"}, 1),
    ("a package missing", {"alpha": "1.0.0", "gamma": "3.1.0"}, 1),
    ("a package the lock does not name", {**EXACT, "delta": "1.0.0"}, 1),
]

failures = 0
for name, installed, expected in CASES:
    with tempfile.TemporaryDirectory() as folder:
        lay_out(folder, installed)
        run = subprocess.run(["node", CHECK, os.path.join(folder, "package-lock.json"), folder],
                             capture_output=True, text=True)
        ok = (run.returncode == 0) == (expected == 0)
        print(f"{'PASS' if ok else 'FAIL'}: {name} (exit {run.returncode})")
        if not ok:
            print(run.stdout + run.stderr)
            failures += 1
print(f"{len(CASES) - failures} passed, {failures} failed")
sys.exit(1 if failures else 0)
