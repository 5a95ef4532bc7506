#!/usr/bin/env python3
# Fails when the folders of the tree include each other in a circle. A folder here is one that
# holds a CMakeLists.txt of its own (a library or a group of them); a source belongs to the
# nearest such folder above it. Tests, fuzz targets, demos, tools and benchmarks sit on top of
# what they test and may include any folder, so their includes are not edges of the graph.
#
# With --scopes <build>/scopes/layering.txt (cmake/LumenoScopes.cmake) it also fails when a
# target's include folders name the tree itself or a folder in it: every target sees the tree
# through its scope folder only, which holds what it is made of and what it links, so a header
# of a library it does not link fails to compile.
import argparse
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
LEAF_PARTS = {"tests", "fuzz", "demo", "journey"}
LEAF_ROOTS = {"tools", "bench", "build", "scripts", "docs", "cmake"}
SOURCE_ENDINGS = (".h", ".hpp", ".cpp", ".cc", ".c", ".mm", ".inc")


def is_leaf(rel):
    parts = rel.split("/")
    return parts[0] in LEAF_ROOTS or any(p in LEAF_PARTS for p in parts[:-1])


def folders_with_lists(root):
    found = set()
    for top, dirs, files in os.walk(root):
        rel = os.path.relpath(top, root)
        dirs[:] = [d for d in dirs if not d.startswith(".") and not (rel == "." and d in LEAF_ROOTS)]
        if rel != "." and "CMakeLists.txt" in files:
            found.add(rel.replace(os.sep, "/"))
    return found


def unit_of(rel, units):
    folder = os.path.dirname(rel)
    while folder:
        if folder in units:
            return folder
        folder = os.path.dirname(folder)
    return None


def graph(root):
    units = folders_with_lists(root)
    edges = {}
    for top, dirs, files in os.walk(root):
        rel_top = os.path.relpath(top, root)
        dirs[:] = [d for d in dirs if not d.startswith(".") and not (rel_top == "." and d in LEAF_ROOTS)]
        for name in files:
            if not name.endswith(SOURCE_ENDINGS):
                continue
            rel = os.path.normpath(os.path.join(rel_top, name)).replace(os.sep, "/")
            if is_leaf(rel):
                continue
            source_unit = unit_of(rel, units)
            if source_unit is None:
                continue
            with open(os.path.join(top, name), encoding="utf-8", errors="replace") as f:
                text = f.read()
            for included in INCLUDE.findall(text):
                if not os.path.isfile(os.path.join(root, included)):
                    continue  # a header next to the source, or a generated one
                target_unit = unit_of(os.path.normpath(included).replace(os.sep, "/"), units)
                if target_unit and target_unit != source_unit:
                    edges.setdefault(source_unit, {}).setdefault(target_unit, (rel, included))
    return edges


def cycles(edges):
    # Strongly connected components (Tarjan), each with more than one folder.
    index, low, on_stack, stack, found = {}, {}, set(), [], []
    counter = [0]

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on_stack.add(v)
        for w in sorted(edges.get(v, {})):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on_stack:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            component = []
            while True:
                w = stack.pop()
                on_stack.discard(w)
                component.append(w)
                if w == v:
                    break
            if len(component) > 1:
                found.append(sorted(component))

    nodes = set(edges) | {w for targets in edges.values() for w in targets}
    sys.setrecursionlimit(10000)
    for v in sorted(nodes):
        if v not in index:
            visit(v)
    return found


def open_scopes(layering, root):
    # Lines of layering.txt: target, type, own folders, borrowed folders, include folders, links.
    root = os.path.realpath(root)
    build = os.path.realpath(os.path.dirname(os.path.dirname(os.path.abspath(layering))))
    found = []
    with open(layering, encoding="utf-8") as f:
        for line in f:
            fields = line.rstrip("\n").split("\t")
            if len(fields) < 5:
                continue
            for folder in filter(None, fields[4].split(";")):
                real = os.path.realpath(folder)
                inside = real == root or real.startswith(root + os.sep)
                if inside and not (real == build or real.startswith(build + os.sep)):
                    found.append((fields[0], folder))
    return found


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("root")
    parser.add_argument("--scopes", help="layering.txt of a configured build")
    args = parser.parse_args()
    failed = False
    if args.scopes:
        opened = open_scopes(args.scopes, args.root)
        for target, folder in opened:
            print(f"{target} includes from the tree past its scope: {folder}")
        failed = bool(opened)
    edges = graph(os.path.abspath(args.root))
    bad = cycles(edges)
    for component in bad:
        print("folders that include each other: " + ", ".join(component))
        members = set(component)
        for source in component:
            for target, (rel, included) in sorted(edges.get(source, {}).items()):
                if target in members:
                    print(f"  {source} -> {target}: {rel} includes \"{included}\"")
    if bad or failed:
        return 1
    print(f"no folder cycle among {len(set(edges))} folders")
    return 0


if __name__ == "__main__":
    sys.exit(main())
