#!/usr/bin/env python3
"""Checks the layering of the tree on what the build really used.

- Includes: every header the compiler read for a translation unit (as ninja recorded it) lies
  in the unit's own folder or in a folder below it, never in one above it.
- Qt: no object of the plain C++ folders is compiled with Qt's headers or definitions, and no
  library or program of theirs is linked with Qt or needs it (its ELF NEEDED entries, followed
  through our own libraries, so a Qt pulled in through one of them counts too).

Usage: check-layout.py <source dir> <build dir> <ninja>
"""
import functools
import json
import os
import re
import subprocess
import sys

# Each folder and the folders above it that nothing in it may include from.
INCLUDE_BANS = {
    "platform": ["url", "sitedb", "proxy", "webfilter", "graphics", "jvws"],
    "url": ["sitedb", "proxy", "webfilter", "graphics", "jvws"],
    "sitedb": ["webfilter", "graphics", "jvws"],
    "proxy": ["webfilter", "graphics", "jvws"],
}
# Folders whose code is plain C++ and POSIX.
WITHOUT_QT = ["platform/core", "url", "sitedb", "proxy", "webfilter"]

QT_IN_FLAGS = re.compile(r"-DQT_|/qt6\b|/QtCore\b")
QT_LIBRARY = re.compile(r"libQt\d")


def folder_of(path, folders):
    """The first of the folders (source-relative) that holds the path, or None."""
    for folder in folders:
        if path == folder or path.startswith(folder + "/"):
            return folder
    return None


class Layout:
    def __init__(self, source, build, ninja):
        self.source = os.path.realpath(source)
        self.build = os.path.realpath(build)
        self.ninja = ninja
        self.faults = []
        self.checked = {}

    @functools.lru_cache(maxsize=None)
    def relative(self, path):
        """The path relative to the source folder; a file the build generated counts as part
        of the folder it was generated for; None outside both."""
        full = os.path.realpath(os.path.join(self.build, path))
        for root in (self.build, self.source):
            if full.startswith(root + "/"):
                return os.path.relpath(full, root)
        return None

    def count(self, what, folder):
        self.checked[(what, folder)] = self.checked.get((what, folder), 0) + 1

    def check_includes(self):
        listing = subprocess.run([self.ninja, "-C", self.build, "-t", "deps"], check=True,
                                 capture_output=True, text=True).stdout
        for record in listing.split("\n\n"):
            lines = [line.strip() for line in record.strip().splitlines()]
            if len(lines) < 2 or "(VALID)" not in lines[0]:
                continue
            unit = self.relative(lines[1])
            if unit is None or not os.path.exists(os.path.join(self.source, unit)):
                continue
            folder = folder_of(unit, INCLUDE_BANS)
            if folder is None:
                continue
            self.count("includes", folder)
            for header in lines[2:]:
                included = self.relative(header)
                above = included and folder_of(included, INCLUDE_BANS[folder])
                if above:
                    self.faults.append(f"{unit} includes {included} ({above}/ is above {folder}/)")

    def check_compile_flags(self):
        with open(os.path.join(self.build, "compile_commands.json")) as file:
            commands = json.load(file)
        for entry in commands:
            unit = self.relative(entry["file"])
            folder = unit and folder_of(unit, WITHOUT_QT)
            if not folder:
                continue
            self.count("compile", folder)
            if QT_IN_FLAGS.search(entry["command"]):
                self.faults.append(f"{unit} is compiled with Qt's headers or definitions")

    def link_edges(self):
        """(output, object folder, link libraries) of every link step in build.ninja."""
        with open(os.path.join(self.build, "build.ninja")) as file:
            text = file.read().replace("$\n", "")
        edge = None
        for line in text.splitlines():
            if line.startswith("build "):
                if edge:
                    yield edge
                head = line[len("build "):].split(":", 1)
                rule = head[1].split()[0] if len(head) > 1 and head[1].split() else ""
                edge = {"output": head[0].split()[0]} if "_LINKER__" in rule else None
            elif edge is not None and line.startswith("  "):
                name, _, value = line.strip().partition(" = ")
                edge[name] = value
            elif edge is not None and line.strip():
                yield edge
                edge = None
        if edge:
            yield edge

    def needed(self, binaries):
        """The NEEDED entries of each binary and of every library in the install folder, by
        file name, read by one readelf run."""
        install = os.path.join(self.build, "JVC")
        libraries = [os.path.join(install, name) for name in os.listdir(install)
                     if ".so" in name]
        listing = subprocess.run(["readelf", "-d", "-W"] + sorted(set(binaries + libraries)),
                                 capture_output=True, text=True).stdout
        needed = {}
        current = None
        for line in listing.splitlines():
            if line.startswith("File: "):
                current = needed.setdefault(os.path.basename(line[len("File: "):]), [])
            elif current is not None and "(NEEDED)" in line:
                current.append(line[line.index("[") + 1:line.rindex("]")])
        return needed

    def check_links(self):
        binaries = {}
        for edge in self.link_edges():
            objects = self.relative(edge.get("OBJECT_DIR", ""))
            folder = objects and folder_of(objects, WITHOUT_QT)
            if not folder:
                continue
            self.count("link", folder)
            output = edge["output"].replace("$:", ":")
            if QT_LIBRARY.search(edge.get("LINK_LIBRARIES", "")):
                self.faults.append(f"{output} is linked with Qt")
            path = os.path.join(self.build, output)
            if not output.endswith(".a") and os.path.exists(path):
                binaries[output] = path
        needed = self.needed(list(binaries.values()))
        for output, path in binaries.items():
            seen = set()
            waiting = [os.path.basename(path)]
            while waiting:
                for library in needed.get(waiting.pop(), []):
                    if library in seen:
                        continue
                    seen.add(library)
                    if QT_LIBRARY.search(library):
                        self.faults.append(f"{output} needs {library}")
                    else:
                        waiting.append(library)

    def check_something_was_seen(self):
        for what, folders in (("includes", INCLUDE_BANS), ("compile", WITHOUT_QT),
                              ("link", WITHOUT_QT)):
            for folder in folders:
                if not self.checked.get((what, folder)):
                    self.faults.append(f"nothing of {folder}/ was seen ({what}): build first")


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    layout = Layout(*sys.argv[1:])
    layout.check_includes()
    layout.check_compile_flags()
    layout.check_links()
    layout.check_something_was_seen()
    for fault in layout.faults:
        print(fault)
    for (what, folder), count in sorted(layout.checked.items()):
        print(f"checked {count} {what} of {folder}/")
    sys.exit(1 if layout.faults else 0)


if __name__ == "__main__":
    main()
