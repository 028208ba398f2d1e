#!/usr/bin/env python3
"""Compiles files one at a time, each as a unit of its own, for syntax and
meaning only (no code is made).

./test.sh's builds compile libraries as unity units with a precompiled header
of standard and GoogleTest headers: a file that uses a name it never includes
still compiles there when a neighbour in its unit, or the precompiled header,
brings the name in. Alone, it fails.

  scripts/compile_alone.py BUILD_DIR [--jobs N] [--changed [REV]] [FILE...]

BUILD_DIR is a tree configured with -DCMAKE_UNITY_BUILD=OFF and without
TAL_PCH; only its compile_commands.json is read, nothing needs building.
FILEs (sources or headers) are compiled alone; with --changed, what changed
since REV instead: every changed source, every changed header, and every
source that includes (at any depth) a header that lost an #include line.
Without REV, since the last landing: the merge base of HEAD with main (or
origin/main), or HEAD's first parent when HEAD is on main. With neither, every
source of the tree.
"""
import argparse
import collections
import json
import os
import re
import shlex
import subprocess
import sys
import time
from concurrent.futures import ThreadPoolExecutor

ROOT = os.path.realpath(os.path.join(os.path.dirname(__file__), ".."))
SOURCE = re.compile(r"\.(cpp|cc|cxx|c)$")
HEADER = re.compile(r"\.(h|hpp)$")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)
# The folders whose files can include project headers.
TREES = ("src", "tests", "tools", "bench", "fuzz")


def git(*args):
    try:
        done = subprocess.run(["git", "-C", ROOT, *args], capture_output=True, text=True)
    except OSError:
        return None
    return done.stdout.strip() if done.returncode == 0 else None


def load_commands(build_dir):
    with open(os.path.join(build_dir, "compile_commands.json"), encoding="utf-8") as f:
        entries = json.load(f)
    commands = {}
    for entry in entries:
        args = shlex.split(entry["command"]) if "command" in entry else list(entry["arguments"])
        source = os.path.realpath(os.path.join(entry["directory"], entry["file"]))
        commands[source] = (entry["directory"], args, entry["file"])
    return commands


def syntax_only(args, source_arg, target, header):
    """The compile command for target, without output, dependency files or a precompiled header."""
    out = []
    skip = 0
    for arg in args:
        if skip:
            skip -= 1
        elif arg in ("-o", "-MF", "-MT", "-MQ", "-include"):
            skip = 1
        elif arg == "-Xclang":
            # CMake hands clang a precompiled header as -Xclang -include-pch -Xclang FILE.
            skip = 1
        elif arg in ("-c", "-MD", "-MMD", "-Winvalid-pch"):
            pass
        elif arg == source_arg:
            if header:
                out += ["-x", "c++-header"]
            out.append(target)
        else:
            out.append(arg)
    return out + ["-fsyntax-only"]


def project_files():
    found = []
    for tree in TREES:
        for folder, _, names in os.walk(os.path.join(ROOT, tree)):
            found += [os.path.join(folder, n) for n in names if SOURCE.search(n) or HEADER.search(n)]
    return found


def include_graph(files):
    """For each project header, the project files that include it directly."""
    by_name = collections.defaultdict(list)
    for f in files:
        if HEADER.search(f):
            by_name[os.path.basename(f)].append(f)
    includers = collections.defaultdict(set)
    for f in files:
        try:
            with open(f, encoding="utf-8", errors="replace") as text:
                names = INCLUDE.findall(text.read())
        except OSError:
            continue
        for name in names:
            places = [os.path.join(ROOT, tree, name) for tree in ("src", "tests")]
            places.append(os.path.join(os.path.dirname(f), name))
            header = next((os.path.realpath(p) for p in places if os.path.isfile(p)), None)
            if header is None and "/" not in name and len(by_name[name]) == 1:
                header = os.path.realpath(by_name[name][0])  # a tool folder's own include directory
            if header:
                includers[header].add(os.path.realpath(f))
    return includers


def last_landing():
    head = git("rev-parse", "HEAD")
    for ref in ("main", "origin/main"):
        if git("rev-parse", "-q", "--verify", ref + "^{commit}"):
            base = git("merge-base", "HEAD", ref)
            if base and base != head:
                return base
            break
    return git("rev-parse", "-q", "--verify", "HEAD^1")


def lost_an_include(base, path):
    """Whether the header stopped including a file; one only moved to another folder still counts as included."""
    diff = (git("diff", "-M", base, "--", path) or "").splitlines()

    def included(sign):
        lines = [line[1:] for line in diff if line.startswith(sign) and not line.startswith(sign * 3)]
        return {os.path.basename(m.group(1)) for m in map(INCLUDE.match, lines) if m}

    removed = {line for line in diff if re.match(r"-\s*#\s*include\s*<", line)}
    return bool(removed) or bool(included("-") - included("+"))


def changed_targets(base, commands):
    names = (git("diff", "--name-only", "--diff-filter=AMR", base, "--") or "").split()
    names += (git("ls-files", "--others", "--exclude-standard") or "").split()
    changed = sorted({os.path.realpath(os.path.join(ROOT, n)) for n in names})
    changed = [f for f in changed if os.path.isfile(f) and os.path.relpath(f, ROOT).split(os.sep)[0] in TREES]
    targets = {f for f in changed if SOURCE.search(f) or HEADER.search(f)}
    shrunk = [f for f in changed if HEADER.search(f) and lost_an_include(base, os.path.relpath(f, ROOT))]
    if shrunk:
        includers = include_graph(project_files())
        todo = list(shrunk)
        seen = set(todo)
        while todo:
            for user in includers.get(todo.pop(), ()):
                if user not in seen:
                    seen.add(user)
                    todo.append(user)
        targets |= {f for f in seen if SOURCE.search(f)}
    return sorted(t for t in targets if t in commands or HEADER.search(t))


def command_for(target, commands):
    """The compile command of target, or for a header that of the nearest source of its folder."""
    if target in commands:
        directory, args, source_arg = commands[target]
        return directory, syntax_only(args, source_arg, target, False)
    best = None
    for source in commands:
        common = len(os.path.commonpath([source, target]))
        if best is None or common > best[0]:
            best = (common, source)
    directory, args, source_arg = commands[best[1]]
    return directory, syntax_only(args, source_arg, target, True)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("build_dir")
    parser.add_argument("files", nargs="*")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 1)
    parser.add_argument("--changed", nargs="?", const="", metavar="REV")
    opts = parser.parse_intermixed_args()

    commands = load_commands(opts.build_dir)
    if opts.files:
        targets = [os.path.realpath(f) for f in opts.files]
    elif opts.changed is not None:
        base = opts.changed or last_landing()
        if not base:
            # A copy without its history (an archive, a shallow clone) has nothing to compare with.
            print("compile_alone: no earlier commit to compare with: SKIPPED, nothing was compiled alone")
            return 0
        targets = changed_targets(base, commands)
        print(f"compile_alone: changed since {git('rev-parse', '--short', base) or base}")
    else:
        targets = sorted(commands)

    def run(target):
        directory, args = command_for(target, commands)
        done = subprocess.run(args, cwd=directory, capture_output=True, text=True)
        return target, done.returncode, done.stdout + done.stderr

    start = time.monotonic()
    failed = 0
    with ThreadPoolExecutor(max_workers=max(1, opts.jobs)) as pool:
        for target, code, output in pool.map(run, targets):
            sys.stdout.write(output)
            if code != 0:
                failed += 1
                print(f"compile_alone: {os.path.relpath(target, ROOT)} does not compile alone", flush=True)
    print(f"compile_alone: {len(targets)} files, {failed} failed, {time.monotonic() - start:.0f} s")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
