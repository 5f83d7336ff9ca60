#!/usr/bin/env python3
"""Helper of apply-naming.sh: lists our translation units, filters the fixes
clang-tidy exported, and moves our namespaces under aerolane::.

clang-tidy reports a naming violation at the declaration and attaches the
replacements for every use it saw in that translation unit. We keep a
diagnostic when its declaration lies in our sources (not build/, not system
headers) and, with --only, below one of the given folders, so one folder's
names can be renamed (everywhere they are used) in a commit of their own.
"""
import argparse
import json
import os
import re
import sys

import yaml

CHECK = "readability-identifier-naming"

# Old top-level namespace -> its place in the scheme, and the folder owning it.
NAMESPACE_MOVES = [
    ("nexus", "aerolane::nexus", "nexus"),
    ("simhost", "aerolane::simhost", "simhost"),
    ("tidyup", "aerolane::tidyup", "tidyup"),
    # The probe module is a test helper of the stand-in host.
    ("probe", "aerolane::simhost::testing", "simhost"),
]

SOURCE_EXT = (".cpp", ".h", ".hpp", ".cc", ".inl")


def own_file(root, path):
    path = os.path.realpath(path)
    return (path.startswith(root + os.sep)
            and not path.startswith(os.path.join(root, "build") + os.sep)
            and path.endswith(SOURCE_EXT))


def under(root, path, folders):
    if not folders:
        return True
    rel = os.path.relpath(os.path.realpath(path), root)
    return any(rel == f or rel.startswith(f.rstrip("/") + "/") for f in folders)


def cmd_units(args):
    """Prints 'preset<TAB>file' for every own TU; the fuzz presets only add what
    the presets before them lack."""
    root = os.path.realpath(args.root)
    covered = set()
    for preset in args.presets:
        db = os.path.join(root, "build", preset, "compile_commands.json")
        if not os.path.exists(db):
            sys.exit(f"missing {db}: configure the {preset} preset first")
        for entry in json.load(open(db)):
            f = os.path.realpath(os.path.join(entry["directory"], entry["file"]))
            if not own_file(root, f):
                continue
            if preset.startswith("fuzz") and f in covered:
                continue
            covered.add(f)
            print(f"{preset}\t{f}")
    # Sources no preset compiles are invisible to clang-tidy: say so.
    for dirpath, dirnames, filenames in os.walk(root):
        dirnames[:] = [d for d in dirnames if d not in ("build", ".git")]
        for name in filenames:
            f = os.path.join(dirpath, name)
            if name.endswith((".cpp", ".cc")) and f not in covered:
                print(f"warning: {os.path.relpath(f, root)} is in no compile database;"
                      " its uses of renamed names are not fixed", file=sys.stderr)


def load_diagnostics(fixes_dir):
    for name in sorted(os.listdir(fixes_dir)):
        if not name.endswith(".yaml"):
            continue
        with open(os.path.join(fixes_dir, name)) as f:
            doc = yaml.safe_load(f)
        for diag in (doc or {}).get("Diagnostics") or []:
            if diag.get("DiagnosticName") == CHECK:
                yield name, diag


def line_col(path, offset, cache={}):
    if path not in cache:
        with open(path, "rb") as f:
            cache[path] = f.read()
    data = cache[path][:offset]
    line = data.count(b"\n") + 1
    col = offset - (data.rfind(b"\n") + 1) + 1
    return line, col


OLD_NAME = re.compile(r"invalid case style for [\w ]+ '([^']+)'")


def original_text(rep, cache={}):
    path = os.path.realpath(rep["FilePath"])
    if path not in cache:
        with open(path, "rb") as f:
            cache[path] = f.read()
    return cache[path][rep["Offset"]:rep["Offset"] + rep["Length"]].decode("utf-8", "replace")


def cmd_offsetof(args):
    """offsetof's member designator is not a use clang-tidy sees: rename it too."""
    root = os.path.realpath(args.root)
    with open(args.members) as f:
        members = json.load(f)
    if not members:
        return 0
    pattern = re.compile(r"(offsetof\s*\(\s*[\w:<>]+\s*,\s*)(\w+)\b")
    for path in own_sources(root):
        with open(path) as f:
            text = f.read()
        new = pattern.sub(lambda m: m.group(1) + members.get(m.group(2), m.group(2)), text)
        if new != text:
            with open(path, "w") as f:
                f.write(new)
    return 0


def cmd_comments(args):
    """Renames names quoted in // comments of our sources (not strings, not docs)."""
    root = os.path.realpath(args.root)
    with open(args.quoted) as f:
        quoted = json.load(f)
    if not quoted:
        return 0
    token = re.compile("|".join(re.escape(q) for q in sorted(quoted, key=len, reverse=True)))
    comment = re.compile(r"//[^\n]*")
    for path in own_sources(root):
        with open(path) as f:
            text = f.read()
        new = comment.sub(lambda m: token.sub(lambda t: quoted[t.group(0)], m.group(0)), text)
        if new != text:
            with open(path, "w") as f:
                f.write(new)
    return 0


def own_sources(root):
    for dirpath, dirnames, filenames in os.walk(root):
        dirnames[:] = [d for d in dirnames if d not in ("build", ".git")]
        for name in filenames:
            if name.endswith(SOURCE_EXT):
                yield os.path.join(dirpath, name)


NS_OPEN = re.compile(r"^\s*namespace\s+([\w:]*)\s*\{")
NS_CLOSE = re.compile(r"^\s*\}\s*//\s*namespace\b")


def stray_namespaces(root):
    """Top-level named namespaces outside aerolane (anonymous ones and aliases
    are fine). Relies on the closing '// namespace' comments clang-format keeps."""
    found = []
    for path in own_sources(root):
        depth = 0
        with open(path) as f:
            for number, line in enumerate(f, 1):
                m = NS_OPEN.match(line)
                if m:
                    name = m.group(1)
                    if depth == 0 and name and name != "aerolane" and not name.startswith("aerolane::"):
                        found.append((os.path.relpath(path, root), number, name))
                    # namespace x { ... } on one line closes itself
                    if "}" not in line[m.end():]:
                        depth += 1
                elif NS_CLOSE.match(line):
                    depth = max(depth - 1, 0)
    return found


def cmd_check(args):
    root = os.path.realpath(args.root)
    found = {}
    for _, diag in load_diagnostics(args.fixes):
        msg = diag["DiagnosticMessage"]
        path = msg.get("FilePath") or ""
        if not path or not own_file(root, path) or not under(root, path, args.only):
            continue
        key = (os.path.realpath(path), msg["FileOffset"])
        found[key] = msg["Message"]
    for (path, offset), message in sorted(found.items()):
        line, col = line_col(path, offset)
        print(f"{os.path.relpath(path, root)}:{line}:{col}: {message}")
    stray = [s for s in stray_namespaces(root) if under(root, os.path.join(root, s[0]), args.only)]
    for rel, number, name in stray:
        print(f"{rel}:{number}:1: namespace '{name}' is outside aerolane::")
    print(f"{len(found) + len(stray)} naming violation(s)", file=sys.stderr)
    return 1 if found or stray else 0


def cmd_select(args):
    """Writes the kept diagnostics, one YAML per TU, for clang-apply-replacements."""
    root = os.path.realpath(args.root)
    os.makedirs(args.out, exist_ok=True)
    kept = 0
    unfixable = {}
    edits = {}
    members = {}
    renames = {}
    for name, diag in load_diagnostics(args.fixes):
        msg = diag["DiagnosticMessage"]
        path = msg.get("FilePath") or ""
        if not path or not own_file(root, path) or not under(root, path, args.only):
            continue
        m = OLD_NAME.search(msg["Message"])
        old_name = m.group(1) if m else None
        reps = [r for r in msg.get("Replacements") or [] if own_file(root, r["FilePath"])]
        # clang-tidy 14 also "renames" a lambda's capture-default ([&] becomes
        # [name]) when a captured variable is renamed: only an edit of the old
        # name itself is a rename.
        reps = [r for r in reps if original_text(r) == old_name]
        if reps and "member" in msg["Message"]:
            members[old_name] = reps[0]["ReplacementText"]
        if reps:
            kind = "call" if re.search(r"for (method|function) ", msg["Message"]) else "name"
            renames.setdefault((kind, old_name), set()).add(reps[0]["ReplacementText"])
        if not reps:
            unfixable[(os.path.realpath(path), msg["FileOffset"])] = msg["Message"]
            continue
        msg["Replacements"] = reps
        edits.setdefault(name, []).append(diag)
        kept += 1
    with open(os.path.join(args.out, "members.json"), "w") as f:
        json.dump(members, f)
    # Names quoted in comments: `old_name` (only snake_case ones, which are
    # unambiguous) and `old()` of functions and methods.
    quoted = {}
    for (kind, old_name), news in renames.items():
        if len(news) != 1:
            continue
        new_name = next(iter(news))
        if kind == "call":
            quoted[f"`{old_name}()`"] = f"`{new_name}()`"
        if "_" in old_name.strip("_"):
            quoted[f"`{old_name}`"] = f"`{new_name}`"
    with open(os.path.join(args.out, "quoted.json"), "w") as f:
        json.dump(quoted, f)
    for name, diags in edits.items():
        with open(os.path.join(args.out, name), "w") as f:
            yaml.safe_dump({"MainSourceFile": "", "Diagnostics": diags}, f, sort_keys=False)
    for (path, offset), message in sorted(unfixable.items()):
        line, col = line_col(path, offset)
        print(f"not fixed (no fix offered): {os.path.relpath(path, root)}:{line}:{col}: {message}",
              file=sys.stderr)
    print(f"{kept} fix(es) selected from {len(edits)} unit(s)", file=sys.stderr)
    return 0


def namespace_rules(old, new):
    q = re.escape(old)
    return [
        # namespace nexus {   namespace nexus::host {
        (re.compile(rf"^(\s*)namespace {q}(?=\s*\{{|::)", re.M), rf"\1namespace {new}"),
        # }  // namespace nexus   }  // namespace nexus::host
        (re.compile(rf"(//\s*namespace ){q}\b(?!\s*=)"), rf"\1{new}"),
        # nexus::Foo, but not aerolane::nexus::Foo, ::nexus::Foo or xnexus::Foo
        (re.compile(rf"(?<![\w:]){q}::"), f"{new}::"),
        # ::nexus::Foo
        (re.compile(rf"(?<![\w:])::{q}::"), f"::{new}::"),
    ]


# A namespace alias in a header leaks into every includer; inside aerolane::
# the aliased namespace is found without it.
HEADER_ALIAS = re.compile(r"^namespace \w+ = aerolane::[\w:]+;\n", re.M)


def cmd_namespaces(args):
    root = os.path.realpath(args.root)
    moves = [(o, n) for o, n, owner in NAMESPACE_MOVES if not args.only or owner in
             [f.split("/")[0] for f in args.only]]
    if not moves:
        return 0
    rules = [r for o, n in moves for r in namespace_rules(o, n)]
    owners = {owner for o, n, owner in NAMESPACE_MOVES if (o, n) in moves}
    changed = []
    for dirpath, dirnames, filenames in os.walk(root):
        dirnames[:] = [d for d in dirnames if d not in ("build", ".git")]
        for name in filenames:
            if not name.endswith(SOURCE_EXT):
                continue
            path = os.path.join(dirpath, name)
            with open(path) as f:
                text = f.read()
            new = text
            for pattern, repl in rules:
                new = pattern.sub(repl, new)
            rel = os.path.relpath(path, root)
            if name.endswith((".h", ".hpp")) and rel.split("/")[0] in owners:
                new = HEADER_ALIAS.sub("", new)
            if new != text:
                with open(path, "w") as f:
                    f.write(new)
                changed.append(rel)
    for rel in changed:
        print(rel)
    return 0


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--root", default=".")
    sub = p.add_subparsers(dest="cmd", required=True)
    u = sub.add_parser("units")
    u.add_argument("presets", nargs="+")
    for name in ("check", "select"):
        s = sub.add_parser(name)
        s.add_argument("--fixes", required=True)
        s.add_argument("--only", nargs="*", default=[])
        if name == "select":
            s.add_argument("--out", required=True)
    o = sub.add_parser("offsetof")
    o.add_argument("--members", required=True)
    c = sub.add_parser("comments")
    c.add_argument("--quoted", required=True)
    n = sub.add_parser("namespaces")
    n.add_argument("--only", nargs="*", default=[])
    args = p.parse_args()
    return {"units": cmd_units, "check": cmd_check, "select": cmd_select,
            "namespaces": cmd_namespaces, "offsetof": cmd_offsetof,
            "comments": cmd_comments}[args.cmd](args) or 0


if __name__ == "__main__":
    sys.exit(main())
