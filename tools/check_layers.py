#!/usr/bin/env python3
"""Checks that the modules depend on each other one way only.

The module graph is read from the CMake files: the list MORVANE_MODULES in
CMakeLists.txt, and for each folder src/<module>/ its morvane_module call and
the morvane:: targets it links. The check fails

- when a folder of the list is not one module of its own name;
- when the modules stand in a circle, or the list is not in dependency order
  (each module after every module it depends on);
- when a file of src/ includes a header of a module that its module does not
  depend on, directly or through its dependencies (the program's files in
  src/ itself may include what the program links);
- when a file of tests/unit/<folder>/ includes a header of a module that its
  test target does not link, directly or through its dependencies (a header
  there may include what any test target of its folder links).

Usage: tools/check_layers.py [source directory]; prints each fault as
"file: message" and exits 1 when there is one.
"""

import os
import re
import sys

CALL = r"\b{name}\s*\(([^)]*)\)"
INCLUDE = re.compile(r'^\s*#\s*include\s*"(([^"/]+)/[^"]*)"', re.MULTILINE)
SOURCE_SUFFIXES = (".cpp", ".hpp", ".h", ".inc")


def cmake_text(path):
    """The file's text without its comments."""
    with open(path, encoding="utf-8") as f:
        return re.sub(r"#[^\n]*", "", f.read())


def calls(text, name):
    """The words of each call of the CMake command `name`."""
    return [m.group(1).split() for m in re.finditer(CALL.format(name=re.escape(name)), text)]


def section(words, keyword, keywords):
    """The words after `keyword` up to the next of `keywords`."""
    out, inside = [], False
    for word in words:
        if word in keywords:
            inside = word == keyword
        elif inside:
            out.append(word)
    return out


def linked_modules(words):
    return [w[len("morvane::"):] for w in words if w.startswith("morvane::")]


def read_graph(root, faults):
    """The module list in its order, and each module's direct dependencies."""
    top = cmake_text(os.path.join(root, "CMakeLists.txt"))
    lists = [c for c in calls(top, "set") if c and c[0] == "MORVANE_MODULES"]
    if len(lists) != 1:
        faults.append(("CMakeLists.txt", "no single set(MORVANE_MODULES ...)"))
        return [], {}
    order = lists[0][1:]
    depends = {}
    for module in order:
        cmake = os.path.join("src", module, "CMakeLists.txt")
        if not os.path.isfile(os.path.join(root, cmake)):
            faults.append((cmake, f"module {module} has no CMake file"))
            depends[module] = set()
            continue
        text = cmake_text(os.path.join(root, cmake))
        defined = calls(text, "morvane_module")
        if [c[0] for c in defined if c] != [module]:
            faults.append((cmake, f"the folder must define the one module {module}"))
        links = set()
        for c in defined:
            links.update(linked_modules(section(c[1:], "DEPENDS", {"SOURCES", "DEPENDS"})))
        for c in calls(text, "target_link_libraries"):
            if c and c[0] == "morvane_" + module:
                links.update(linked_modules(c[1:]))
        for target in sorted(links - set(order)):
            faults.append((cmake, f"{module} links morvane::{target}, which is no module of the list"))
        depends[module] = (links & set(order)) - {module}
    return order, depends


def find_circle(order, depends):
    """A list of modules that stand in a circle, or None."""
    state = {}
    path = []

    def visit(module):
        state[module] = "open"
        path.append(module)
        for next_module in sorted(depends[module]):
            if state.get(next_module) == "open":
                return path[path.index(next_module):] + [next_module]
            if next_module not in state:
                circle = visit(next_module)
                if circle:
                    return circle
        path.pop()
        state[module] = "done"
        return None

    for module in order:
        if module not in state:
            circle = visit(module)
            if circle:
                return circle
    return None


def closures(order, depends):
    """Each module with every module it depends on, directly or not, itself included."""
    reach = {}
    for module in order:
        seen, todo = {module}, [module]
        while todo:
            for next_module in depends[todo.pop()]:
                if next_module not in seen:
                    seen.add(next_module)
                    todo.append(next_module)
        reach[module] = seen
    return reach


def reached(modules, reach):
    out = set()
    for module in modules:
        out |= reach.get(module, {module})
    return out


def check_includes(root, path, allowed, owner, modules, faults):
    """Faults for the module headers that the file at `path` may not include."""
    with open(os.path.join(root, path), encoding="latin-1") as f:
        text = f.read()
    for m in INCLUDE.finditer(text):
        header, folder = m.group(1), m.group(2)
        if folder in modules and folder not in allowed:
            faults.append((path, f'includes "{header}", but {owner} does not depend on {folder}'))
        elif folder not in modules and os.path.isdir(os.path.join(root, "src", folder)):
            faults.append((path, f'includes "{header}" of src/{folder}, which is no module'))


def source_files(folder):
    for directory, _, names in os.walk(folder):
        for name in sorted(names):
            if name.endswith(SOURCE_SUFFIXES):
                yield os.path.join(directory, name)


def check_sources(root, order, reach, faults):
    modules = set(order)
    src = os.path.join(root, "src")
    top = cmake_text(os.path.join(root, "CMakeLists.txt"))
    program = set()
    for c in calls(top, "target_link_libraries"):
        if c and c[0] == "morvane":
            program.update(linked_modules(c[1:]))
    for name in sorted(os.listdir(src)):
        full = os.path.join(src, name)
        if os.path.isdir(full):
            if name not in modules:
                faults.append((f"src/{name}", "folder is no module of MORVANE_MODULES"))
                continue
            for file in source_files(full):
                path = os.path.relpath(file, root)
                check_includes(root, path, reach[name], f"module {name}", modules, faults)
        elif name.endswith(SOURCE_SUFFIXES):
            check_includes(root, f"src/{name}", reached(program, reach), "the program", modules, faults)


def check_tests(root, order, reach, faults):
    modules = set(order)
    unit = os.path.join(root, "tests", "unit")
    if not os.path.isdir(unit):
        return
    for name in sorted(os.listdir(unit)):
        folder = os.path.join(unit, name)
        cmake = os.path.join(folder, "CMakeLists.txt")
        if not os.path.isfile(cmake):
            continue
        by_source = {}
        for c in calls(cmake_text(cmake), "morvane_unit_test"):
            words = c[1:]
            links = reached(linked_modules(section(words, "DEPENDS", {"SOURCES", "DEPENDS"})), reach)
            for source in section(words, "SOURCES", {"SOURCES", "DEPENDS"}):
                by_source.setdefault(os.path.normpath(os.path.join(folder, source)), set()).update(links)
        folder_links = set().union(*by_source.values()) if by_source else set()
        for file in source_files(folder):
            path = os.path.relpath(file, root)
            allowed = by_source.get(os.path.normpath(file))
            owner = "its test target"
            if allowed is None:
                allowed, owner = folder_links, f"no test target of tests/unit/{name}"
            check_includes(root, path, allowed, owner, modules, faults)


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    faults = []
    order, depends = read_graph(root, faults)
    circle = find_circle(order, depends)
    if circle:
        faults.append(("CMakeLists.txt", "modules in a circle: " + " -> ".join(circle)))
    else:
        for i, module in enumerate(order):
            for later in sorted(depends[module] & set(order[i + 1 :])):
                faults.append(("CMakeLists.txt", f"MORVANE_MODULES lists {module} before {later}, which it depends on"))
    reach = closures(order, depends)
    check_sources(root, order, reach, faults)
    check_tests(root, order, reach, faults)
    for path, message in faults:
        print(f"{path}: {message}", file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
