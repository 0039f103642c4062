#!/usr/bin/env python3
"""Writes cmake/UnityGroups.cmake: the unity units of the test command's builds.

Each library is cut into units of at most eight sources, each test program
into units of at most twelve (a test source is light next to the test
framework's and the game's headers that every one of them parses), such
that no two sources of a unit declare the same file-local name (a name in an
unnamed namespace or a static one at file scope), which would clash once the
sources are joined; the same alias of the same type may be said in several.
A name a namespace takes from another by a using-declaration is the other's.
A source that defines a macro, or one named in ALONE (its names clash with a
neighbour's in ways this reader does not see), is left out of every unit and
compiled alone, as is any source added after this file was written. Run it
again after adding sources or file-local names:
    python3 scripts/unity-groups.py
"""
import functools
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
UNIT = 8
TEST_UNIT = 12

# Sources compiled alone whatever the reader finds (clashes seen in a build:
# a local name against a name another source takes from a header or a using).
ALONE = set()

# name -> folders whose sources (recursive unless marked) it compiles
LIBS = [
    ("vd_platform", ["src/platform"]),
    ("vd_engine", ["src/engine/headless", "src/engine/*"]),
    ("vd_engine_sdl", ["src/engine/sdl"]),
    ("vd_core", ["src/core"]),
    ("vd_net", ["src/net"]),
    ("vd_ui", ["src/ui"]),
    ("vd_scene", ["src/scene"]),
    ("vd_windows", ["src/windows"]),
    ("vd_control", ["src/control"]),
    ("vd_frontend", ["src/frontend"]),
    ("vd_records", ["src/records"]),
    ("vd_tools", ["tools/lib"]),
    ("vd_app", ["src/app/*"]),
]


def sources(folder):
    flat = folder.endswith("/*")
    folder = folder.rstrip("/*")
    out = []
    base = os.path.join(ROOT, folder)
    for d, dirs, files in os.walk(base):
        for f in files:
            if f.endswith(".cpp"):
                out.append(os.path.relpath(os.path.join(d, f), ROOT))
        if flat:
            break
    return out


# Comments, raw strings, strings and characters in one pass, so that a "//" in
# a string ("http://") is no comment and a quote in a comment opens no string.
TOKENS = re.compile(r'//[^\n]*|/\*.*?\*/|R"(\w*)\(.*?\)\1"|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', re.S)


def strip(text):
    def blank(m):
        t = m.group(0)
        if t.startswith("/"):
            return " "
        return "''" if t.startswith("'") else '""'
    return TOKENS.sub(blank, text)


IDENT = re.compile(r"[A-Za-z_]\w*")
KEYWORDS = {"const", "constexpr", "static", "inline", "struct", "class", "enum", "union", "using",
            "typename", "template", "unsigned", "signed", "int", "char", "bool", "void", "auto",
            "long", "short", "float", "double", "operator", "noexcept", "override", "final",
            "thread_local", "volatile", "extern", "namespace", "typedef", "std", "size_t"}


def declared(stmt):
    """The names one declaration at namespace scope declares."""
    stmt = stmt.strip()
    if not stmt or stmt.startswith("#"):
        return []
    m = re.match(r"(?:typedef\b.*\b(\w+)\s*;?$)", stmt, re.S)
    if m:
        return [m.group(1)]
    m = re.match(r"using\s+(\w+)\s*=", stmt)
    if m:
        return [m.group(1)]
    if re.match(r"using\b", stmt):
        return []
    m = re.match(r"(?:template\s*<.*?>\s*)?(struct|class|union|enum(?:\s+class|\s+struct)?)\s+(\w+)?", stmt, re.S)
    if m and "(" not in stmt.split("{")[0].split("=")[0] or (m and m.group(2) and re.match(
            r"(?:template\s*<.*?>\s*)?(struct|class|union|enum(?:\s+class|\s+struct)?)\s+\w+\s*(final\s*)?[:{]", stmt, re.S)):
        names = [m.group(2)] if m.group(2) else []
        if m.group(1) == "enum" and "{" in stmt:
            body = stmt[stmt.index("{") + 1:]
            body = body[:body.index("}")] if "}" in body else body
            for item in body.split(","):
                im = IDENT.match(item.strip())
                if im:
                    names.append(im.group(0))
        return names
    # drop template heads and bracketed parts after the name
    stmt = re.sub(r"^template\s*<.*?>\s*", "", stmt, flags=re.S)
    # the name stands just before the first '(' , '=', '[', '{' at depth 0 of <>
    depth = 0
    cut = len(stmt)
    for i, c in enumerate(stmt):
        if c == "<":
            depth += 1
        elif c == ">":
            depth = max(0, depth - 1)
        elif depth == 0 and c in "(=[{;":
            cut = i
            break
    head = stmt[:cut]
    ids = IDENT.findall(head)
    ids = [x for x in ids if x not in KEYWORDS]
    if not ids:
        return []
    if "operator" in head:
        return []
    names = [ids[-1]]
    # several names in one declaration: int a = 1, b = 2;
    if cut < len(stmt) and stmt[cut] != "(":
        rest = stmt[cut:]
        d = 0
        piece = ""
        for c in rest:
            if c in "([{<":
                d += 1
            elif c in ")]}>":
                d -= 1
            elif c == "," and d == 0:
                piece = ""
                continue
            piece += c
            if d == 0 and piece.strip() and re.fullmatch(r"\s*[A-Za-z_]\w*", piece) and False:
                pass
        for extra in re.findall(r",\s*([A-Za-z_]\w*)\s*(?==|;|\[|$)", re.sub(r"\([^()]*\)|\{[^{}]*\}", "", rest)):
            names.append(extra)
    return names


def local_names(path):
    text = strip(open(os.path.join(ROOT, path), encoding="utf-8", errors="replace").read())
    names = set()
    uses = set()
    imported = set()
    aliases = {}
    inside = {}
    macros = bool(re.search(r"^\s*#\s*define\s", text, re.M))
    # walk the text, keeping a stack of scopes: ("anon"|"ns"|"other")
    stack = []
    spaces = []
    stmt = ""
    parens = 0
    i = 0
    n = len(text)
    while i < n:
        c = text[i]
        if c == "#" and (i == 0 or text[i - 1] == "\n"):
            j = text.find("\n", i)
            while j != -1 and text[j - 1] == "\\":
                j = text.find("\n", j + 1)
            i = n if j == -1 else j + 1
            continue
        in_ns = all(k in ("anon", "ns") for k in stack)
        anon = "anon" in stack
        # braces inside parentheses (a default argument "= {}", a lambda in a
        # call) open no scope
        if c in "()":
            parens = parens + 1 if c == "(" else max(0, parens - 1)
        if parens and c in "{}":
            stmt += c
            i += 1
            continue
        if c == "{":
            if in_ns:
                head = stmt.strip()
                if re.fullmatch(r"(inline\s+)?namespace", head):
                    stack.append("anon")
                    stmt = ""
                    i += 1
                    continue
                m = re.fullmatch(r"(inline\s+)?namespace\s+([\w:]+)", head)
                if m:
                    stack.append("ns")
                    spaces.append(m.group(2).split("::")[-1])
                    stmt = ""
                    i += 1
                    continue
                if re.fullmatch(r'extern\s+""', head):
                    stack.append("ns")
                    stmt = ""
                    i += 1
                    continue
                stmt += c
                stack.append("other")
                i += 1
                continue
            stack.append("other")
            stmt += c
        elif c == "}":
            kind = stack.pop() if stack else "ns"
            if kind == "ns" and len(spaces) > stack.count("ns"):
                spaces.pop()
            if kind in ("anon", "ns"):
                stmt = ""
            else:
                stmt += c
                if all(k in ("anon", "ns") for k in stack):
                    # a function body or a type's body ended at namespace scope
                    # a function's body ends its declaration; a type's body
                    # or a braced initialiser goes on to the ';'
                    body_stmt = stmt
                    head = stmt[:stmt.index("{")] if "{" in stmt else stmt
                    is_decl_end = ("(" in head and "=" not in head.split("(")[0] and not re.match(
                        r"\s*(template\s*<.*?>\s*)?(struct|class|union|enum)\b", head, re.S))
                    if is_decl_end:
                        if "anon" in stack or re.match(r"\s*static\b", body_stmt):
                            names.update(declared(body_stmt))
                        elif spaces:
                            inside.setdefault(spaces[-1], set()).update(declared(body_stmt))
                        stmt = ""
        elif c == ";" and in_ns:
            m = re.fullmatch(r"\s*using\s+namespace\s+([\w:]+)\s*", stmt)
            u = re.fullmatch(r"\s*using\s+(?:::)?([\w:]+)::(\w+)\s*", stmt)
            if m:
                uses.add(m.group(1).split("::")[-1])
            elif u:
                imported.add((u.group(1).split("::")[-1], u.group(2)))
                if spaces and not anon:
                    # namespace a { using b::f; }: a::f is b::f
                    ALIASES[(spaces[-1], u.group(2))] = (u.group(1).split("::")[-1], u.group(2))
            elif anon or re.match(r"\s*static\b", stmt):
                names.update(declared(stmt + ";"))
                a = re.fullmatch(r"\s*using\s+(\w+)\s*=(.*)", stmt, re.S)
                if a:
                    aliases[a.group(1)] = re.sub(r"\s+", "", a.group(2))
            elif spaces:
                inside.setdefault(spaces[-1], set()).update(declared(stmt + ";"))
            stmt = ""
        else:
            stmt += c
        i += 1
    names = {x for x in names if not re.fullmatch(r"[A-Z0-9_]+|static_assert", x)}
    return names, macros, uses, inside, imported, aliases


NAMESPACES = {}
ALIASES = {}


def origin(ns, name):
    """The namespace that declares what ns::name names (through using-declarations)."""
    seen = set()
    while (ns, name) in ALIASES and (ns, name) not in seen:
        seen.add((ns, name))
        ns, name = ALIASES[(ns, name)]
    return ns, name


def index_namespaces():
    for top in ("src", "tests", "tools"):
        for d, dirs, files in os.walk(os.path.join(ROOT, top)):
            for f in files:
                if f.endswith((".h", ".cpp")):
                    rel = os.path.relpath(os.path.join(d, f), ROOT)
                    for ns, names in local_names(rel)[3].items():
                        NAMESPACES.setdefault(ns, set()).update(names)


def group(target, files, out, size):
    info = {}
    alone = []
    for f in files:
        names, macros, uses, _, imported, aliases = local_names(f)
        if macros or f in ALONE:
            alone.append(f)
        else:
            # a using-directive makes its namespace's names visible to the
            # sources after it in the unit: keyed by name and namespace
            # an alias of a type: the same alias of the same type in two
            # sources is one declaration said twice, which C++ allows
            keys = {("alias", aliases[x], x) if x in aliases else ("local", x) for x in names}
            for ns in uses:
                keys |= {("ns",) + origin(ns, x) for x in NAMESPACES.get(ns, ())}
                keys |= {("ns",) + origin(ns, x) for n, x in ALIASES if n == ns}
            keys |= {("ns",) + origin(ns, x) for ns, x in imported}
            info[f] = keys
    def names(keys):
        return {k[-1] for k in keys}

    def clash(a, b):
        # two local names, a local name and a used one, or one name used
        # from two namespaces
        same = {k[-1] for k in a & b if k[0] == "alias"}
        la = {k[-1] for k in a if k[0] in ("local", "alias")}
        lb = {k[-1] for k in b if k[0] in ("local", "alias")}
        for x in la & names(b) | lb & names(a):
            if x not in same or len([k for k in a | b if k[-1] == x]) > 1:
                return True
        ua = {k for k in a if k[0] == "ns"}
        ub = {k for k in b if k[0] == "ns"}
        return bool(names(ua) & names(ub) - names(ua & ub))

    # Colour the clash graph a source at a time, the one with the fewest units
    # left open to it first (then the one clashing with most sources), into the
    # emptiest unit it fits; a new unit only when none fits. Plain first-fit
    # left the sources that clash with many others a unit each.
    fs = list(info)
    clashes = {f: {g for g in fs if g != f and clash(info[f], info[g])} for f in fs}
    units = [[[], set()] for _ in range(max(1, -(-len(fs) // size)))] if fs else []
    left = set(fs)

    def fits(f):
        return [u for u in units if len(u[0]) < size and not clashes[f] & set(u[0])]

    while left:
        f = min(left, key=lambda f: (len(fits(f)), -len(clashes[f]), f))
        open_units = fits(f)
        if not open_units:
            units.append([[], set()])
            open_units = [units[-1]]
        u = min(open_units, key=lambda u: len(u[0]))
        u[0].append(f)
        left.discard(f)
    for u in units:
        u[0].sort(key=files.index)
    for k, (members, _) in enumerate(units):
        if len(members) < 2:
            continue
        out.append("set_source_files_properties(\n  " + "\n  ".join(members) +
                   f"\n  PROPERTIES UNITY_GROUP {target}_{k})")
    return len(units), alone


# The game's ranks, lowest first, as CMakeLists.txt sorts their test files: a
# rank's files go to test_<rank>_layer, and none may build the whole client
# (the game fixture, the app) or name a header of a higher rank, directly or
# through a test header (CMakeLists.txt stops on one). The records' and the
# app's folders make one program each (test_records, test_app).
GAME_RANKS = ["scene", "windows", "control", "frontend", "records", "app"]


def lines_match(path, pattern):
    with open(os.path.join(ROOT, path), encoding="utf-8", errors="replace") as f:
        return any(re.search(pattern, line) for line in f)


def test_program(rel, path):
    top = rel.split("/")[0]
    if top in GAME_RANKS[4:]:
        return "test_" + top
    if top not in GAME_RANKS[:4]:
        return "test_" + rel.replace("/", "_")
    if lines_match(path, whole_client_pattern(top)):
        sys.exit(f"{path} builds the whole client or names a higher rank's header: give it its rank's fixture, "
                 "or move a test of the client's wiring to tests/app (records fed through the dispatcher: tests/records)")
    return "test_" + top + "_layer"


@functools.cache
def whole_client_pattern(top):
    pattern = r'support/(GlobalsFixture|InputFixture)\.h|"app/'
    pattern += '|"(' + "|".join(GAME_RANKS[GAME_RANKS.index(top) + 1:]) + ')/'
    headers = []
    for d, dirs, files in os.walk(os.path.join(ROOT, "tests")):
        headers += [os.path.relpath(os.path.join(d, f), ROOT) for f in files if f.endswith(".h")]
    seen = set()
    for _ in range(3):
        for h in sorted(headers):
            if h not in seen and lines_match(h, pattern):
                seen.add(h)
                pattern += '|["/]' + re.escape(os.path.basename(h)) + '"'
    return pattern


def main():
    out = ["# Made by scripts/unity-groups.py: each unit's sources declare no file-local",
           "# name twice. A source named nowhere here is compiled alone."]
    report = []
    index_namespaces()
    targets = list(LIBS)
    tests = os.path.join(ROOT, "tests")
    programs = {}
    for d, dirs, files in sorted(os.walk(tests)):
        rel = os.path.relpath(d, tests)
        if rel.startswith("support") or not any(f.endswith(".cpp") for f in files):
            continue
        for f in sources("tests/" + rel + "/*"):
            programs.setdefault(test_program(rel, f), []).append(f)
    targets += sorted(programs.items())
    for target, folders in targets:
        if target.startswith("test_"):
            files = sorted(folders)
        else:
            files = []
            for fo in folders:
                files += sources(fo)
            files = sorted(set(files))
        if target == "vd_app":
            files = [f for f in files if not f.endswith("/main.cpp")]
        units, alone = group(target, files, out, TEST_UNIT if target.startswith("test_") else UNIT)
        report.append(f"{target}: {len(files)} sources, {units} units, alone: {' '.join(alone) or '-'}")
    open(os.path.join(ROOT, "cmake", "UnityGroups.cmake"), "w").write("\n".join(out) + "\n")
    print("\n".join(report))


if __name__ == "__main__":
    main()
