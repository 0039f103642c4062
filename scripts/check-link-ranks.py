#!/usr/bin/env python3
"""Fails when an object of the game calls up a rank: a symbol that an object of
src/<rank>/ uses and that only an object of a higher rank defines.

The include check (check-layers.sh) sees what a file names; this sees what it
links against, so a call through a declaration that lives in a lower header
but is defined above (a member of a lower class defined in a higher folder) is
found too. It reads the objects of a plain build (not a unity build: a unity
unit mixes files), e.g. build/release. The upward edges still to be turned
around are listed, one "object-folder-file defining-file" pair per line, in
link-rank-exceptions.txt beside this script; any other edge fails, and so
does a listed edge that is gone (the list only shrinks).
Usage: check-link-ranks.py BUILD_DIR [--list]  (--list prints every edge)
Exits with 77 (skipped) when the build holds no per-file objects.
"""
import glob
import os
import subprocess
import sys

RANKS = ["platform", "engine", "core", "net", "ui", "scene", "windows", "control", "frontend", "records", "app"]
HERE = os.path.dirname(os.path.abspath(__file__))


def rank_of(path):
    top = path.split("/", 1)[0]
    return RANKS.index(top) if top in RANKS else -1


def objects(build):
    """Source path under src/ -> object file, for every object of the libraries."""
    found = {}
    base = os.path.join(build, "CMakeFiles")
    # Only the build's present targets: a library renamed or split leaves its
    # old objects behind.
    current = None
    listed = os.path.join(base, "TargetDirectories.txt")
    if os.path.exists(listed):
        current = {os.path.basename(line.strip()) for line in open(listed) if line.strip()}
    for target in sorted(os.listdir(base)):
        if not (target.startswith("vd_") and target.endswith(".dir")):
            continue
        if current is not None and target not in current:
            continue
        root = os.path.join(base, target, "src")
        for d, _, files in os.walk(root):
            for f in files:
                if f.endswith(".cpp.o"):
                    full = os.path.join(d, f)
                    src = os.path.relpath(full, root)[: -len(".o")]
                    # An object whose source has moved or gone is stale.
                    if os.path.exists(os.path.join(HERE, "..", "src", src)):
                        found[src] = full
    return found


def symbols(objs):
    """Object -> (strong definitions, undefined names), one nm run for many objects."""
    result = {o: (set(), set()) for o in objs}
    for i in range(0, len(objs), 200):
        batch = objs[i : i + 200]
        out = subprocess.run(["nm", "-P", "-A"] + batch, capture_output=True, text=True, check=True).stdout
        for line in out.splitlines():
            head, _, rest = line.partition(": ")
            parts = rest.split()
            if len(parts) < 2 or head not in result:
                continue
            name, kind = parts[0], parts[1]
            if kind == "U":
                result[head][1].add(name)
            elif kind in "TDBR":  # strong definitions only: inline and template code is everyone's
                result[head][0].add(name)
    return result


def demangle(names):
    if not names:
        return []
    out = subprocess.run(["c++filt"], input="\n".join(names), capture_output=True, text=True).stdout
    return out.splitlines()


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    build, show = sys.argv[1], "--list" in sys.argv
    objs = objects(build)
    # A unity build compiles most sources in combined units and only a few alone:
    # the few objects it has cannot show who calls whom.
    unity = bool(glob.glob(os.path.join(build, "CMakeFiles", "vd_*.dir", "Unity")))
    if not objs or unity:
        print(f"no per-file objects under {build}/CMakeFiles/vd_*.dir (a unity build, or not built): skipped")
        return 77
    definer = {}
    uses = {}
    table = symbols(sorted(objs.values()))
    for src, obj in objs.items():
        d, u = table[obj]
        for s in d:
            definer.setdefault(s, src)
        uses[src] = u
    edges = {}
    for src, u in uses.items():
        own = rank_of(src)
        if own < 0:
            continue
        for s in u:
            at = definer.get(s)
            if at and rank_of(at) > own:
                edges.setdefault((src, at), []).append(s)
    allowed = set()
    listed = os.path.join(HERE, "link-rank-exceptions.txt")
    if os.path.exists(listed):
        for line in open(listed):
            line = line.split("#", 1)[0].split()
            if len(line) == 2:
                allowed.add(tuple(line))
    bad = 0
    for (src, at), syms in sorted(edges.items()):
        if (src, at) in allowed and not show:
            continue
        if (src, at) not in allowed:
            bad = 1
        print(f"{src} calls up into {at}: " + "; ".join(sorted(demangle(sorted(syms)))[:3]) +
              (" ..." if len(syms) > 3 else ""))
    for pair in sorted(allowed - set(edges)):
        print(f"{pair[0]} {pair[1]}: listed in link-rank-exceptions.txt but no longer an upward edge; drop the line")
        bad = 1
    if bad:
        print("link rank check failed")
        return 1
    print(f"link rank check passed ({len(edges)} listed upward edges left)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
