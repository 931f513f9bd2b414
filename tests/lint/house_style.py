#!/usr/bin/python3
# SPDX-License-Identifier: Zlib
# SPDX-FileCopyrightText: 2026 The Quorvel developers
"""The house style, held by the suite: every C++ file as .clang-format
formats it (clang-format 14), its constants spelt in lower camel case, every
shell script clean under shellcheck,
and every text file as .editorconfig has it (UTF-8, LF line ends, a final
newline, no trailing white space, indented with spaces where it says so).
The checker's own case plants one fault of each kind in a tree of its own.

The files are the source tree's (a checkout or the source release), but
for build folders (build*/), git's and quilt's, and the web tests' npm
packages. The formatter and shellcheck are the ones CMake found:
QUORVEL_CLANG_FORMAT and QUORVEL_SHELLCHECK.

    house_style.py CASE       runs one case (CTest runs each as a test of its own)
    house_style.py --list     names every case
"""

import fnmatch
import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "common"))
import case_script  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))

# Folders that hold no file of the tree's own, at any depth.
SKIP_DIRS = {".git", ".pc", "node_modules", "__pycache__"}
# Files that are no text: judged by nothing here.
BINARY = re.compile(r"\.(png|wav|ttf|ico|gz|xz|bmp|wasm|data)$")
CPP = re.compile(r"\.(cpp|h)$")
SHEBANG = re.compile(rb"^#![ \t]*(/usr)?/bin/(env[ \t]+)?(sh|bash|dash)\b")


def tree_files(root):
    """Every file of the tree, as a path relative to it, sorted."""
    found = []
    for folder, dirs, files in os.walk(root):
        rel = os.path.relpath(folder, root)
        dirs[:] = [d for d in dirs
                   if d not in SKIP_DIRS and not (rel == "." and d.startswith("build"))]
        for name in files:
            path = os.path.normpath(os.path.join(rel, name))
            if not os.path.islink(os.path.join(root, path)):
                found.append(path)
    return sorted(found)


def head(root, rel, size=128):
    with open(os.path.join(root, rel), "rb") as f:
        return f.read(size)


def shell_scripts(root, files):
    return [f for f in files if not BINARY.search(f)
            and (f.endswith(".sh") or SHEBANG.match(head(root, f)))]


def tool(name):
    path = os.environ.get(name, "")
    if not path or not os.access(path, os.X_OK):
        raise SystemExit("FAILED: %s names no program (%r): the lint tests run the tool CMake "
                         "found" % (name, path))
    return path


def clang_format_problems(root, files):
    sources = [f for f in files if CPP.search(f)]
    if not sources:
        return ["no C++ file found below " + root]
    r = subprocess.run([tool("QUORVEL_CLANG_FORMAT"), "--dry-run", "--Werror",
                        "--style=file:" + os.path.join(root, ".clang-format")] + sources,
                       cwd=root, capture_output=True, text=True)
    if r.returncode == 0:
        return []
    badly = sorted({line.split(":", 1)[0] for line in r.stderr.splitlines()
                    if re.match(r"^[^ :]+:\d+:\d+: (error|warning):", line)})
    return ["%s: not as .clang-format formats it (clang-format -i %s)" % (f, f)
            for f in badly] or ["clang-format ended with status %d: %s"
                                % (r.returncode, r.stderr.strip())]


def shellcheck_problems(root, files):
    scripts = shell_scripts(root, files)
    if not scripts:
        return ["no shell script found below " + root]
    r = subprocess.run([tool("QUORVEL_SHELLCHECK"), "-f", "gcc", "-x"] + scripts,
                       cwd=root, capture_output=True, text=True)
    found = [line for line in r.stdout.splitlines() if line.strip()]
    if r.returncode != 0 and not found:
        found = ["shellcheck ended with status %d: %s" % (r.returncode, r.stderr.strip())]
    return found


def editorconfig_sections(root):
    """[(glob, {property: value})] of .editorconfig, in order."""
    sections = []
    with open(os.path.join(root, ".editorconfig"), encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if not line or line.startswith(("#", ";")):
                continue
            if line.startswith("[") and line.endswith("]"):
                sections.append((line[1:-1], {}))
            elif "=" in line and sections:
                key, value = (part.strip() for part in line.split("=", 1))
                sections[-1][1][key.lower()] = value.lower()
    return sections


def glob_matches(pattern, rel):
    """An .editorconfig glob against a path: {a,b} is either, a glob without
    a / matches the name in any folder."""
    braces = re.match(r"^(.*)\{([^{}]*)\}(.*)$", pattern)
    if braces:
        return any(glob_matches(braces.group(1) + alt + braces.group(3), rel)
                   for alt in braces.group(2).split(","))
    if "/" not in pattern:
        return fnmatch.fnmatchcase(os.path.basename(rel), pattern)
    return fnmatch.fnmatchcase(rel, pattern.lstrip("/"))


def properties(sections, rel):
    props = {}
    for pattern, values in sections:
        if glob_matches(pattern, rel):
            props.update(values)
    return props


def editorconfig_problems(root, files):
    sections = editorconfig_sections(root)
    problems = []
    checked = 0
    for rel in files:
        if BINARY.search(rel):
            continue
        with open(os.path.join(root, rel), "rb") as f:
            data = f.read()
        if b"\0" in data:
            continue
        checked += 1
        props = properties(sections, rel)
        if props.get("charset") == "utf-8":
            try:
                data.decode("utf-8")
            except UnicodeDecodeError as e:
                problems.append("%s: not UTF-8 (byte %d)" % (rel, e.start))
                continue
        lines = data.split(b"\n")
        if props.get("end_of_line") == "lf" and b"\r" in data:
            problems.append("%s:%d: a CR in the line end" % (
                rel, data[:data.index(b"\r")].count(b"\n") + 1))
        if props.get("insert_final_newline") == "true" and data and not data.endswith(b"\n"):
            problems.append("%s:%d: no newline at the end" % (rel, len(lines)))
        for n, line in enumerate(lines, 1):
            if props.get("trim_trailing_whitespace") == "true" and line.rstrip(b"\r") != \
                    line.rstrip(b"\r").rstrip(b" \t"):
                problems.append("%s:%d: white space at the line's end" % (rel, n))
                break
        if props.get("indent_style") == "space":
            for n, line in enumerate(lines, 1):
                if line.startswith(b"\t"):
                    problems.append("%s:%d: indented with a tab" % (rel, n))
                    break
    if checked == 0:
        problems.append("no text file found below " + root)
    return problems


# A constant of namespace scope (at the start of its line, as .clang-format
# leaves it) and its name: lower camel case is the C++'s spelling, not kName
# nor NAME. The program's lines and the menu's failures keep their k names:
# scripts read those by name.
CONSTANT = re.compile(r"^(?:(?:static|inline|extern)\s+)*(?:constexpr|const)\b[^;(){}=]*?"
                      r"\b([A-Za-z_]\w*)\s*(?:=|\[|\{)")
OTHER_SPELLING = re.compile(r"^(k[A-Z]\w*|[A-Z][A-Z0-9_]+)$")
READ_BY_NAME = {"src/lines.h", "tests/common/menu_failures.h"}


def constant_name_problems(root, files):
    problems = []
    sources = [f for f in files if CPP.search(f) and f not in READ_BY_NAME]
    for rel in sources:
        with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as f:
            for n, line in enumerate(f, 1):
                m = CONSTANT.match(line)
                if m and OTHER_SPELLING.match(m.group(1)):
                    problems.append("%s:%d: the constant %s is not in lower camel case"
                                    % (rel, n, m.group(1)))
    if not sources:
        problems.append("no C++ file found below " + root)
    return problems


CHECKS = {
    "clang-format": clang_format_problems,
    "constant-names": constant_name_problems,
    "shellcheck": shellcheck_problems,
    "editorconfig": editorconfig_problems,
}


def run(name):
    problems = CHECKS[name](ROOT, tree_files(ROOT))
    for p in problems:
        print(p)
    if problems:
        raise SystemExit("FAILED: %d problems of the house style (%s), above" % (
            len(problems), name))


# One fault of each kind, each in a file of its own, beside files that are
# clean; every fault must be found, and nothing else.
PLANTED_FILES = {
    ".clang-format": open(os.path.join(ROOT, ".clang-format"), encoding="utf-8").read(),
    ".editorconfig": open(os.path.join(ROOT, ".editorconfig"), encoding="utf-8").read(),
    "src/clean.cpp": "int clean()\n{\n    return 0;\n}\n",
    "src/crowded.cpp": "int crowded(){return 0;}\n",
    "src/named.h": "inline constexpr int goodName = 1;\nconstexpr int kBadName = 2;\n"
                   "const char* const BAD_NAME[] = {};\nvoid f()\n{\n    const int W = 3;\n}\n",
    "src/lines.h": "inline constexpr char kReadByName[] = \"x\";\n",
    "tools/clean": "#!/bin/sh\necho \"$1\"\n",
    "tools/unquoted": "#!/bin/sh\necho $1\n",
    "tools/step.sh": "cd \"$1\"\nls\n",
    "docs/fine.md": "A line with two spaces at its end  \n",
    "web/fine.js": "const fine = 1;\n",
    "web/crlf.js": "const a = 1;\r\n",
    "web/unended.js": "const a = 1;",
    "web/trailing.css": "a {}  \n",
    "CMakeLists.txt": "project(x)\n\tset(a b)\n",
    "debian/rules": "%:\n\tdh $@\n",
    "web/latin1.html": b"caf\xe9\n",
    "build/ignored.cpp": "int   ignored ;",
}
PLANTED_PROBLEMS = {
    "clang-format": ["src/crowded.cpp: not as .clang-format formats it "
                     "(clang-format -i src/crowded.cpp)"],
    "constant-names": ["src/named.h:2: the constant kBadName is not in lower camel case",
                       "src/named.h:3: the constant BAD_NAME is not in lower camel case"],
    "shellcheck": [r"^tools/step\.sh:1:1: error: .*\[SC2148\]$",
                   r"^tools/step\.sh:1:1: warning: Use 'cd \.\.\. \|\| exit'.*\[SC2164\]$",
                   r"^tools/unquoted:2:6: note: Double quote .*\[SC2086\]$"],
    "editorconfig": ["CMakeLists.txt:2: indented with a tab",
                     "web/crlf.js:1: a CR in the line end",
                     "web/latin1.html: not UTF-8 (byte 3)",
                     "web/trailing.css:1: white space at the line's end",
                     "web/unended.js:1: no newline at the end"],
}


def planted():
    tree = tempfile.mkdtemp(prefix="house-style-")
    try:
        for rel, content in PLANTED_FILES.items():
            path = os.path.join(tree, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as f:
                f.write(content if isinstance(content, bytes) else content.encode("utf-8"))
            if rel.startswith("tools/"):
                os.chmod(path, 0o755)
        files = tree_files(tree)
        if "build/ignored.cpp" in files:
            raise SystemExit("FAILED: the build folder's file was judged: %s" % files)
        failed = []
        for name, check in CHECKS.items():
            found = check(tree, files)
            want = PLANTED_PROBLEMS[name]
            if name == "shellcheck":
                missed = [w for w in want if not any(re.match(w, f) for f in found)]
                extra = [f for f in found if not any(re.match(w, f) for w in want)]
            else:
                missed = [w for w in want if w not in found]
                extra = [f for f in found if f not in want]
            for p in missed:
                failed.append("%s: not found, though planted: %s" % (name, p))
            for p in extra:
                failed.append("%s: found, though not planted: %s" % (name, p))
        for line in failed:
            print(line)
        if failed:
            raise SystemExit("FAILED: the checks missed planted faults or found others (above)")
    finally:
        shutil.rmtree(tree)


CASES = {name: (lambda name=name: run(name)) for name in CHECKS}
CASES["planted"] = planted

if __name__ == "__main__":
    sys.exit(case_script.main(sys.argv, __doc__, CASES))
