#!/usr/bin/env python3
"""Fails when an object of the game calls up a rank: a symbol that an object of
src/<rank>/ uses and that only an object of a higher rank defines.

The include check (check-layers.sh) sees what a file names; this sees what it
links against, so a call through a declaration that lives in a lower header
but is defined above (a member of a lower class defined in a higher folder) is
found too. It reads the objects of a build's libraries (the members of each
library's archive): in a plain build one object per source file; in a build
that groups its sources (CMake's unity units, as the test command's builds do)
one object per unit, whose sources it reads from the unit's generated file. A
unit holds the sources of one library, so of one rank: a call up a rank shows
just the same, named by the unit's sources that name the symbol.

The upward edges still to be turned around are listed, one "object-folder-file
defining-file" pair per line, in scripts/link-rank-exceptions.txt of the
build's source folder; any other edge fails, and so does a listed edge that is
gone (the list only shrinks). In a grouped build a listed pair covers the
edges between the units that hold its two files.
Usage: check-link-ranks.py BUILD_DIR [--list]  (--list prints every edge)
Fails too when the build holds no objects of the game's libraries.
"""
import os
import re
import subprocess
import sys

RANKS = ["platform", "engine", "core", "net", "ui", "scene", "windows", "control", "frontend", "records", "app"]
HERE = os.path.dirname(os.path.abspath(__file__))


def rank_of(path):
    top = path.split("/", 1)[0]
    return RANKS.index(top) if top in RANKS else -1


def source_dir(build):
    """The source folder the build was configured from (its cache says), else this script's."""
    cache = os.path.join(build, "CMakeCache.txt")
    if os.path.exists(cache):
        for line in open(cache, errors="replace"):
            if line.startswith("CMAKE_HOME_DIRECTORY:"):
                return line.split("=", 1)[1].strip()
    return os.path.join(HERE, "..")


def archive_members(path):
    out = subprocess.run(["ar", "t", path], capture_output=True, text=True)
    return set(out.stdout.split()) if out.returncode == 0 else None


def unit_sources(unit, src_root):
    """The sources (paths under src/) a unity unit's generated file includes."""
    found = []
    for line in open(unit, errors="replace"):
        m = re.match(r'\s*#\s*include\s+"([^"]+)"', line)
        if not m:
            continue
        rel = os.path.relpath(os.path.normpath(m.group(1)), src_root)
        if not rel.startswith("..") and os.path.exists(os.path.join(src_root, rel)):
            found.append(rel)
    return found


def objects(build, src_root):
    """Object file -> the sources under src/ it was compiled from, for every
    object of the libraries' archives (a stale object left by a renamed unit
    or source is in no archive)."""
    found = {}
    base = os.path.join(build, "CMakeFiles")
    if not os.path.isdir(base):
        return found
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
        members = None
        archive = os.path.join(build, "lib" + target[: -len(".dir")] + ".a")
        if os.path.exists(archive):
            members = archive_members(archive)
        elif current is not None:
            continue  # not a library (the syntax pass's marks, object sets of the tests)
        tdir = os.path.join(base, target)
        for d, _, files in os.walk(tdir):
            for f in files:
                full = os.path.join(d, f)
                if not f.endswith(".o") or os.path.getsize(full) == 0:
                    continue
                if members is not None and f not in members:
                    continue
                rel = os.path.relpath(full, tdir)
                if rel.startswith("Unity" + os.sep) and f.endswith(".cxx.o"):
                    unit = full[: -len(".o")]
                    srcs = unit_sources(unit, src_root) if os.path.exists(unit) else []
                elif rel.startswith("src" + os.sep) and f.endswith(".cpp.o"):
                    src = rel[len("src" + os.sep) : -len(".o")]
                    # An object whose source has moved or gone is stale.
                    srcs = [src] if os.path.exists(os.path.join(src_root, src)) else []
                else:
                    srcs = []
                if srcs:
                    found[full] = srcs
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


def base_name(readable):
    """The last name of a demangled symbol: "ns::Cls::Go(int) const" -> "Go"."""
    head = readable.split("(", 1)[0]
    head = re.sub(r"<[^<>]*>", "", head)
    return re.split(r"::|\s", head.strip())[-1] if head.strip() else readable


def naming(srcs, names, src_root):
    """Of a unit's sources, those whose text names one of `names` (all of them
    when none does, or when the object has one source)."""
    if len(srcs) == 1:
        return srcs
    hit = []
    for s in srcs:
        text = open(os.path.join(src_root, s), errors="replace").read()
        if any(re.search(r"\b" + re.escape(n) + r"\b", text) for n in names):
            hit.append(s)
    return hit or srcs


def label(srcs):
    return srcs[0] if len(srcs) == 1 else "one of " + ", ".join(srcs)


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    build, show = sys.argv[1], "--list" in sys.argv
    root = source_dir(build)
    src_root = os.path.join(root, "src")
    objs = objects(build, src_root)
    if not objs:
        print(f"no objects of the game's libraries under {build}/CMakeFiles/vd_*.dir (not built?)")
        return 1
    bad = 0
    for obj, srcs in sorted(objs.items()):
        if len({rank_of(s) for s in srcs}) > 1:
            print(f"{obj} holds sources of more than one rank ({', '.join(srcs)}): its calls cannot be judged")
            bad = 1
    definer = {}
    table = symbols(sorted(objs))
    for obj in sorted(objs):
        for s in table[obj][0]:
            definer.setdefault(s, obj)
    edges = {}
    for obj, srcs in objs.items():
        own = rank_of(srcs[0])
        if own < 0:
            continue
        for s in table[obj][1]:
            at = definer.get(s)
            if at and rank_of(objs[at][0]) > own:
                edges.setdefault((obj, at), []).append(s)
    allowed = set()
    listed = os.path.join(root, "scripts", "link-rank-exceptions.txt")
    if os.path.exists(listed):
        for line in open(listed):
            line = line.split("#", 1)[0].split()
            if len(line) == 2:
                allowed.add(tuple(line))

    def covers(pair, edge):
        return pair[0] in objs[edge[0]] and pair[1] in objs[edge[1]]

    used = set()
    for edge, syms in sorted(edges.items()):
        cover = {p for p in allowed if covers(p, edge)}
        used |= cover
        if cover and not show:
            continue
        if not cover:
            bad = 1
        readable = sorted(demangle(sorted(syms)))
        names = {base_name(r) for r in readable}
        caller = naming(objs[edge[0]], names, src_root)
        callee = naming(objs[edge[1]], names, src_root)
        print(f"{label(caller)} calls up into {label(callee)}: " + "; ".join(readable[:3]) +
              (" ..." if len(syms) > 3 else ""))
    for pair in sorted(allowed - used):
        print(f"{pair[0]} {pair[1]}: listed in link-rank-exceptions.txt but no longer an upward edge; drop the line")
        bad = 1
    if bad:
        print("link rank check failed")
        return 1
    units = sum(1 for s in objs.values() if len(s) > 1)
    print(f"link rank check passed: {len(objs)} objects ({units} grouped units) of "
          f"{sum(len(s) for s in objs.values())} sources, {len(used)} listed upward edges left")
    return 0


if __name__ == "__main__":
    sys.exit(main())
