#!/usr/bin/python3
# SPDX-License-Identifier: Zlib
# SPDX-FileCopyrightText: 2026 The Quorvel developers
"""The docs name only what exists: every path of the repository they name is
there, every link between them reaches a file and a heading of it, every
option they give a command of tools/ (or the installed quorvel command) is
one that command has, every preset they give cmake or ctest is one of
CMakePresets.json, every CTest label they name is one a test has, and every
QUORVEL_* setting they name is read somewhere in the tree.

The docs: README.md, HACKING.md, docs/*.md, tools/*/README.md and the man
page (packaging/quorvel.6.in, for its options and settings).

What counts as a path: a word whose first part is an entry at the top of
the repository (src/..., tests/..., .ci/run), or any word with a folder and
a source file's ending (windows/platform.cpp). Build folders (build*/) and
absolute paths are not the repository's. A part in capitals or <angle
brackets> that is not there stands for any name (tests/AREA/); {a,b} names
each of a and b; * must match something. debian/ is left out of the source
release, so where it is missing the paths below it are not checked.

    doc_references.py CASE       runs one case (CTest runs each as a test of its own)
    doc_references.py --list     names every case
"""

import glob
import json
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

DOC_PATTERNS = ("README.md", "HACKING.md", "docs/*.md", "tools/*/README.md")
MAN_PAGE = "packaging/quorvel.6.in"
# The files an option of the installed command may be found in.
LAUNCHER = ("packaging/quorvel.sh", "packaging/start.sh")
# Where a QUORVEL_* setting may be read: everything but the docs.
NAME_FILE_SKIP = re.compile(r"\.(md|png|wav|ttf|gz|ico)$")
SOURCE_ENDINGS = ("cpp", "h", "js", "mjs", "py", "sh", "cmake", "md", "css", "html", "json",
                  "txt", "in", "rc", "webmanifest")

FENCE = re.compile(r"^```[^\n]*\n(.*?)^```[ \t]*$", re.M | re.S)
SPAN = re.compile(r"`([^`\n]+(?:\n[^`\n]+)*)`")
LINK = re.compile(r"!?\[(?:[^\[\]]|\[[^\]]*\])*\]\(([^()\s]+)\)")
URL = re.compile(r"\b[a-z]+://[^\s)>`]+")
PATH_CHARS = r"[A-Za-z0-9_.,{}*<>+-]"
PATH = re.compile(r"(?<![\w./$~%{@-])(\.?" + PATH_CHARS + r"*(?:/" + PATH_CHARS + r"*)+)")
TOOL = re.compile(r"(?<![\w/.$-])(?:\./)?(tools/[\w.-]+)|(?<![\w/.$-])(quorvel)(?=[ \t]+-)")
PRESET = re.compile(r"(?<![\w/.-])(cmake|ctest)\b[^|;&#`]*?[ \t]--preset[ \t=]+([\w.-]+)")
CMAKE_LABELS = re.compile(r"\bLABELS\s+(?:\"([^\"]*)\"|([\w-]+))")
DOC_LABEL = re.compile(r"\blabel(?:led|s)?\s+`([\w<>-]+)`|\bctest\b[^`\n]*?\s-LE?\s+'?\^?\(?([\w<>|-]+)")
LEAVE_OUT = re.compile(r"QUORVEL_TEST_LEAVE_OUT=([\w|-]+)")
END_OF_COMMAND = {"--", "|", "||", "&&", ";", ">", "<", "2>&1", "&"}
LONE_OPTION = re.compile(r"^(--[a-z][\w-]*)(?:[ =][A-Z][A-Z0-9_.]*)?$")
SETTING = re.compile(r"\bQUORVEL_[A-Z0-9_]*[A-Z0-9]\b")
HEADING = re.compile(r"^(#{1,6})[ \t]+(.+?)[ \t]*#*[ \t]*$", re.M)


def line_of(text, offset):
    return text.count("\n", 0, offset) + 1


def blank(text, match, group=0):
    """text with the group of match replaced by spaces (its lines kept)."""
    start, end = match.span(group)
    return text[:start] + re.sub(r"[^\n]", " ", text[start:end]) + text[end:]


def docs(root):
    found = []
    for pattern in DOC_PATTERNS:
        found += sorted(glob.glob(os.path.join(root, pattern)))
    return [os.path.relpath(p, root) for p in found]


def read(root, rel):
    with open(os.path.join(root, rel), encoding="utf-8") as f:
        return f.read()


def slug(heading):
    """The anchor a Markdown heading gets (as GitHub makes it)."""
    text = re.sub(r"!?\[([^\]]*)\]\([^)]*\)", r"\1", heading)
    text = text.replace("`", "").strip().lower()
    text = re.sub(r"[^\w\- ]", "", text)
    return text.replace(" ", "-")


def anchors(text):
    """Every anchor of a Markdown text's headings, outside its code."""
    for fence in list(FENCE.finditer(text))[::-1]:
        text = blank(text, fence)
    seen = {}
    result = set()
    for m in HEADING.finditer(text):
        base = slug(m.group(2))
        n = seen.get(base, 0)
        result.add(base if n == 0 else "%s-%d" % (base, n))
        seen[base] = n + 1
    return result


def expand_braces(word):
    m = re.search(r"\{([^{}]*)\}", word)
    if not m:
        return [word]
    out = []
    for choice in m.group(1).split(","):
        out += expand_braces(word[:m.start()] + choice + word[m.end():])
    return out


def placeholder_glob(path):
    """path with each part in capitals or <angle brackets> as a wildcard."""
    parts = []
    for part in path.split("/"):
        part = re.sub(r"<[^<>/]*>", "*", part)
        part = re.sub(r"(?<![A-Za-z0-9])[A-Z][A-Z0-9_]*(?![A-Za-z0-9])", "*", part)
        parts.append(part)
    return "/".join(parts)


def path_problem(root, path):
    """Why path names nothing in root, or None."""
    for one in expand_braces(path):
        want_dir = one.endswith("/")
        one = one.rstrip("/")
        full = os.path.join(root, one)
        if "*" not in one and (os.path.isdir(full) if want_dir else os.path.exists(full)):
            continue
        matches = glob.glob(os.path.join(root, placeholder_glob(one)))
        if want_dir:
            matches = [m for m in matches if os.path.isdir(m)]
        if not matches:
            return "no such %s in the repository: %s" % ("folder" if want_dir else "path", one)
    return None


def is_repository_path(root, word, tops):
    first = word.split("/", 1)[0]
    if first in ("", ".", "..") or first.startswith("build"):
        return False
    if first in tops:
        return True
    return re.search(r"\.(%s)$" % "|".join(SOURCE_ENDINGS), word.rstrip("/")) is not None


def top_entries(root):
    return {e for e in os.listdir(root) if e != ".git" and not e.startswith("build")}


def check_paths(root, rel, text, problems):
    """Every path of the repository the doc names exists."""
    for link in list(LINK.finditer(text))[::-1]:
        text = blank(text, link, 1)
    for url in list(URL.finditer(text))[::-1]:
        text = blank(text, url)
    tops = top_entries(root)
    has_debian = os.path.isdir(os.path.join(root, "debian"))
    count = 0
    for m in PATH.finditer(text):
        word = m.group(1).rstrip(".,:;")
        word = word[2:] if word.startswith("./") else word
        if not is_repository_path(root, word, tops):
            continue
        if word.startswith("debian/") and not has_debian:
            continue
        count += 1
        why = path_problem(root, word)
        if why:
            problems.append("%s:%d: %s" % (rel, line_of(text, m.start(1)), why))
    if count and any(p.startswith(rel + ":") and "no such" in p for p in problems):
        print("%s: a build's own file is named below its build folder (build/..., "
              "build-web/...), an installed one from its root (/usr/...)" % rel)
    return count


def check_links(root, rel, text, problems):
    """Every link to a file of the repository reaches it, and its heading."""
    here = os.path.dirname(rel)
    count = 0
    for m in LINK.finditer(text):
        target = m.group(1)
        if re.match(r"[a-z]+:", target):
            continue
        count += 1
        where = "%s:%d" % (rel, line_of(text, m.start(1)))
        name, _, anchor = target.partition("#")
        dest = os.path.normpath(os.path.join(here, name)) if name else rel
        if not os.path.exists(os.path.join(root, dest)):
            problems.append("%s: the link %s leads to no file (%s)" % (where, target, dest))
            continue
        if anchor:
            if not dest.endswith(".md"):
                problems.append("%s: the link %s has an anchor on a file that is not Markdown"
                                % (where, target))
            elif anchor not in anchors(read(root, dest)):
                problems.append("%s: the link %s: %s has no heading whose anchor is #%s "
                                "(its anchors: %s)" % (where, target, dest, anchor,
                                                       ", ".join(sorted(anchors(read(root, dest))))))
    return count


def has_option(root, files, option):
    pattern = re.compile(r"(?<![\w-])" + re.escape(option) + r"(?![\w-])")
    for rel in files:
        full = os.path.join(root, rel)
        if os.path.isfile(full) and pattern.search(read(root, rel)):
            return True
    return False


def command_lines(text):
    """(offset, line) of each line of code: fenced blocks' lines and spans."""
    for fence in FENCE.finditer(text):
        offset = fence.start(1)
        for line in fence.group(1).split("\n"):
            yield offset, line
            offset += len(line) + 1
    outside = text
    for fence in list(FENCE.finditer(text))[::-1]:
        outside = blank(outside, fence)
    for span in SPAN.finditer(outside):
        yield span.start(1), span.group(1).replace("\n", " ")


def preset_names(root, kind):
    """The names of CMakePresets.json's presets of one kind."""
    path = os.path.join(root, "CMakePresets.json")
    if not os.path.isfile(path):
        return []
    with open(path, encoding="utf-8") as f:
        return [p["name"] for p in json.load(f).get(kind, [])]


def check_options(root, rel, text, problems):
    """Every option given to a command of tools/ or to quorvel is one it has."""
    tool_files = sorted(os.path.relpath(p, root) for p in glob.glob(os.path.join(root, "tools", "*"))
                        if os.path.isfile(p))
    count = 0
    for offset, line in command_lines(text):
        lone = LONE_OPTION.match(line.strip())
        if lone:
            count += 1
            if not has_option(root, tool_files + list(LAUNCHER), lone.group(1)):
                problems.append("%s:%d: no command of tools/ nor quorvel has the option %s "
                                "(another program's option is named with its program)"
                                % (rel, line_of(text, offset), lone.group(1)))
            continue
        for m in PRESET.finditer(line):
            program, name = m.group(1), m.group(2)
            if re.fullmatch(r"[A-Z][A-Z0-9_]*", name):
                continue  # a placeholder: NAME
            count += 1
            kind = "configurePresets" if program == "cmake" else "testPresets"
            names = preset_names(root, kind)
            if name not in names:
                problems.append("%s:%d: %s --preset %s: CMakePresets.json has no such %s "
                                "(its %s: %s)" % (rel, line_of(text, offset), program, name,
                                                  kind, kind, ", ".join(names)))
        for m in TOOL.finditer(line):
            command = m.group(1) or m.group(2)
            files = [command] if m.group(1) else list(LAUNCHER)
            if m.group(1) and not os.path.isfile(os.path.join(root, command)):
                continue  # a folder (tools/assetgen) or a missing one: the paths' check
            for word in line[m.end():].split():
                if word in END_OF_COMMAND or word.startswith("#") or "tools/" in word:
                    break
                if not re.match(r"-[A-Za-z-]", word) or word == "--":
                    continue
                option = word.split("=", 1)[0].rstrip(".,;:)")
                count += 1
                if not has_option(root, files, option):
                    problems.append("%s:%d: %s has no option %s" % (
                        rel, line_of(text, offset), command, option))
    return count


def code_files(root):
    for folder, dirs, files in os.walk(root):
        dirs[:] = [d for d in dirs if d != ".git" and not d.startswith("build")
                   and d != "node_modules"]
        for name in files:
            path = os.path.join(folder, name)
            if not NAME_FILE_SKIP.search(name) and os.path.relpath(path, root) != MAN_PAGE:
                yield path


def check_settings(root, texts, problems):
    """Every QUORVEL_* setting the docs name is read somewhere in the tree."""
    named = {}
    for rel, text in texts:
        for m in SETTING.finditer(text):
            named.setdefault(m.group(0), "%s:%d" % (rel, line_of(text, m.start())))
    unseen = set(named)
    for path in code_files(root):
        if not unseen:
            break
        try:
            with open(path, encoding="utf-8") as f:
                content = f.read()
        except (UnicodeDecodeError, OSError):
            continue
        unseen = {n for n in unseen if not re.search(r"\b%s\b" % n, content)}
    if not os.path.isdir(os.path.join(root, "debian")):
        print("debian/ is not in this tree: %d settings not found elsewhere are not judged: %s"
              % (len(unseen), " ".join(sorted(unseen))))
        return len(named) - len(unseen)
    for name in sorted(unseen):
        problems.append("%s: %s is read nowhere in the tree" % (named[name], name))
    return len(named)


def ctest_labels(root, build=None):
    """Every CTest label the build's CMake files give a test by name, and
    every label the tests of a configured build folder have (ctest
    --print-labels: labels made up in CMake's variables too)."""
    labels = set()
    if build:
        if not os.path.isdir(build):
            raise SystemExit("FAILED: the build folder %s is not there" % build)
        listed = subprocess.run(["ctest", "--print-labels"], cwd=build, capture_output=True,
                                text=True, check=False)
        if listed.returncode != 0 or "All Labels:" not in listed.stdout:
            raise SystemExit("FAILED: ctest --print-labels in %s: status %d, %s%s"
                             % (build, listed.returncode, listed.stdout, listed.stderr))
        after = listed.stdout.split("All Labels:", 1)[1]
        labels.update(line.strip() for line in after.splitlines() if line.strip())
    for folder, dirs, files in os.walk(root):
        dirs[:] = [d for d in dirs if d != ".git" and not d.startswith("build")]
        for name in files:
            if name == "CMakeLists.txt" or name.endswith(".cmake"):
                text = read(root, os.path.relpath(os.path.join(folder, name), root))
                for m in CMAKE_LABELS.finditer(text):
                    labels.update(x for x in (m.group(1) or m.group(2)).split(";") if x)
    return labels


def check_labels(root, rel, text, labels, problems):
    """Every CTest label the doc names (label `x`, ctest -L x, an area of a
    table of areas, QUORVEL_TEST_LEAVE_OUT=x|y) is one a test has."""
    named = []
    for m in DOC_LABEL.finditer(text):
        group = 1 if m.group(1) else 2
        offset = m.start(group)
        for label in m.group(group).split("|"):
            named.append((offset, label))
            offset += len(label) + 1
    for m in LEAVE_OUT.finditer(text):
        offset = m.start(1)
        for label in m.group(1).split("|"):
            named.append((offset, label))
            offset += len(label) + 1
    in_areas = False
    for m in re.finditer(r"^.*$", text, re.M):
        line = m.group(0)
        if re.match(r"\|\s*Area\s*\|", line):
            in_areas = True
        elif not line.startswith("|"):
            in_areas = False
        elif in_areas:
            cell = re.match(r"\|\s*`([\w-]+)`\s*\|", line)
            if cell:
                named.append((m.start() + cell.start(1), cell.group(1)))
    for offset, label in named:
        if re.fullmatch(r"<[^>]*>|[A-Z][A-Z0-9_]*", label):
            continue  # a placeholder: <area>, LABEL
        if label not in labels:
            problems.append("%s:%d: no test has the CTest label %s (the labels: %s)"
                            % (rel, line_of(text, offset), label, ", ".join(sorted(labels))))
    return len(named)


def man_text(root):
    """The man page with roff's escaped hyphens as hyphens."""
    return read(root, MAN_PAGE).replace("\\-", "-")


def check(root, kinds, build=None):
    """The problems of every doc in root, for the kinds of check named."""
    problems = []
    counts = dict.fromkeys(kinds, 0)
    texts = [(rel, read(root, rel)) for rel in docs(root)]
    labels = ctest_labels(root, build) if "labels" in kinds else set()
    for rel, text in texts:
        if "paths" in kinds:
            counts["paths"] += check_paths(root, rel, text, problems)
        if "links" in kinds:
            counts["links"] += check_links(root, rel, text, problems)
        if "options" in kinds:
            counts["options"] += check_options(root, rel, text, problems)
        if "labels" in kinds:
            counts["labels"] += check_labels(root, rel, text, labels, problems)
    has_man = os.path.isfile(os.path.join(root, MAN_PAGE))
    if "options" in kinds and has_man:
        text = man_text(root)
        for m in re.finditer(r"(?<![\w-])--[a-z][\w-]*", text):
            counts["options"] += 1
            if not has_option(root, LAUNCHER, m.group(0)):
                problems.append("%s:%d: quorvel has no option %s"
                                % (MAN_PAGE, line_of(text, m.start()), m.group(0)))
    if "settings" in kinds:
        if has_man:
            texts.append((MAN_PAGE, man_text(root)))
        counts["settings"] += check_settings(root, texts, problems)
    return problems, counts, len(texts)


def run(kind):
    problems, counts, ndocs = check(ROOT, [kind], os.environ.get("QUORVEL_DOCS_BUILD"))
    if not docs(ROOT):
        raise SystemExit("FAILED: no docs found below %s" % ROOT)
    if counts[kind] == 0:
        raise SystemExit("FAILED: the docs name no %s at all: the check found nothing to check"
                         % kind)
    for p in problems:
        print(p)
    if problems:
        raise SystemExit("FAILED: %d of the %d %s the docs name do not exist (above)"
                         % (len(problems), counts[kind], kind))
    print("%d %s in %d docs, each there" % (counts[kind], kind, ndocs))


# The checker itself, on a small tree of its own with one of each fault
# planted beside the same thing named rightly.
PLANTED_README = """# Title

## Quick start

`src/game.cpp`, `tests/AREA/`, `icons/{48,128}/a.png`, `build/x.cpp` and
`/usr/lib/x.h` are fine; `src/gone.cpp` and `windows/platform.cpp` are not.
`share/games/quorvel/img/` is below the prefix; `debian/control` is there, `./tools/gone` is not.

```sh
./tools/web --port 8080 --out DIR   # fine
./tools/web --frobnicate            # no such option
./tools/test-in trixie -- ./tools/web --test
quorvel --from-desktop
```

`tools/web --build`, `--fresh`, `--nothing`; `quorvel --from-menu`.
QUORVEL_SCALE is read, QUORVEL_NEVER_READ is not.

See [start](#quick-start), [gone](#quick-stat), [page](docs/page.md#on-the-web),
[page](docs/page.md#elsewhere), [no page](docs/none.md) and <http://example.org/a/b.cpp>.
`cmake -S . --preset classic`, `ctest --preset gone`, `cmake --preset NAME`, `cmake --list-presets`.
The label `cpu`, the label `gpu`, `ctest -L unit`, `ctest -L <area>`, `ctest -LE nothing`,
QUORVEL_TEST_LEAVE_OUT=cpu|gpus.

| Area | What |
|---|---|
| `unit` | a label |
| `units` | none |
"""
PLANTED_PAGE = """# A page

## On the web

![shot](screenshots/a.png) and ![no shot](screenshots/b.png);
[back](../README.md#quick-start).
"""
PLANTED_FILES = {
    "README.md": PLANTED_README,
    "docs/page.md": PLANTED_PAGE,
    "docs/screenshots/a.png": "",
    "src/game.cpp": "int main() {}\n",
    "tests/unit/CMakeLists.txt": 'set_tests_properties(a PROPERTIES LABELS "unit;cpu")\n',
    "icons/48/a.png": "", "icons/128/a.png": "",
    "tools/web": "case $1 in --port) ;; --out) ;; --test) ;; --build) ;; esac\n",
    "tools/test-in": "case $1 in --fresh) ;; esac\n",
    "packaging/quorvel.sh": 'case $1 in --from-desktop) ;; esac\n'
                            'scale=${QUORVEL_SCALE:-}\n',
    "packaging/quorvel.6.in": ".SH OPTIONS\n.B \\-\\-from\\-desktop\n.B \\-\\-from\\-man\n",
    "debian/control": "",
    "CMakePresets.json": '{"configurePresets": [{"name": "classic"}], '
                         '"testPresets": [{"name": "classic"}]}\n',
}
PLANTED_PROBLEMS = {
    "README.md:6: no such path in the repository: src/gone.cpp",
    "README.md:6: no such path in the repository: windows/platform.cpp",
    "README.md:7: no such path in the repository: tools/gone",
    "README.md:11: tools/web has no option --frobnicate",
    "README.md:16: no command of tools/ nor quorvel has the option --nothing "
    "(another program's option is named with its program)",
    "README.md:16: quorvel has no option --from-menu",
    "README.md:17: QUORVEL_NEVER_READ is read nowhere in the tree",
    "README.md:19: the link #quick-stat: README.md has no heading whose anchor is #quick-stat "
    "(its anchors: quick-start, title)",
    "README.md:20: the link docs/page.md#elsewhere: docs/page.md has no heading whose anchor "
    "is #elsewhere (its anchors: a-page, on-the-web)",
    "README.md:20: the link docs/none.md leads to no file (docs/none.md)",
    "docs/page.md:5: the link screenshots/b.png leads to no file (docs/screenshots/b.png)",
    "README.md:21: ctest --preset gone: CMakePresets.json has no such testPresets "
    "(its testPresets: classic)",
    "README.md:22: no test has the CTest label gpu (the labels: cpu, unit)",
    "README.md:22: no test has the CTest label nothing (the labels: cpu, unit)",
    "README.md:23: no test has the CTest label gpus (the labels: cpu, unit)",
    "README.md:23: QUORVEL_TEST_LEAVE_OUT is read nowhere in the tree",
    "README.md:28: no test has the CTest label units (the labels: cpu, unit)",
    "packaging/quorvel.6.in:3: quorvel has no option --from-man",
}


def planted():
    tree = tempfile.mkdtemp(prefix="doc-references-")
    try:
        for rel, content in PLANTED_FILES.items():
            os.makedirs(os.path.dirname(os.path.join(tree, rel)), exist_ok=True)
            with open(os.path.join(tree, rel), "w", encoding="utf-8") as f:
                f.write(content)
        found, counts, _ = check(tree, ["paths", "links", "options", "settings", "labels"])
        missed = PLANTED_PROBLEMS - set(found)
        extra = set(found) - PLANTED_PROBLEMS
        for p in sorted(missed):
            print("not found, though planted: " + p)
        for p in sorted(extra):
            print("found, though not planted: " + p)
        if missed or extra:
            raise SystemExit("FAILED: the checker found %d of the %d planted faults and %d "
                             "others (counts %s)" % (len(PLANTED_PROBLEMS) - len(missed),
                                                     len(PLANTED_PROBLEMS), len(extra), counts))
        # debian/ left out, as in the source release: its paths are not judged.
        shutil.rmtree(os.path.join(tree, "debian"))
        found, _, _ = check(tree, ["paths"])
        if any("debian/" in p for p in found):
            raise SystemExit("FAILED: without debian/ its paths were judged: %s" % found)
    finally:
        shutil.rmtree(tree)


CASES = {
    "paths": lambda: run("paths"),
    "links": lambda: run("links"),
    "options": lambda: run("options"),
    "settings": lambda: run("settings"),
    "labels": lambda: run("labels"),
    "planted": planted,
}

if __name__ == "__main__":
    sys.exit(case_script.main(sys.argv, __doc__, CASES))
