#!/usr/bin/env python3
"""Checks that the game's folders form layers: every #include "folder/..." in a folder
names that folder, engine/, or a folder below it in the order given, and no folders
include each other in a circle.

    check_layers.py ROOT core services board ... scenes

engine/ is below every game folder and includes none of them; app/ is above them all.
Prints each offending include and each circle, and exits 1 when there is one."""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([A-Za-z0-9_]+)/[^"]+"', re.MULTILINE)


def includes(root, folder):
    """(file, included folder, line) for every quoted include of a folder's sources."""
    top = os.path.join(root, folder)
    for dirpath, _, names in os.walk(top):
        for name in sorted(names):
            if not name.endswith(('.h', '.cpp')):
                continue
            path = os.path.join(dirpath, name)
            with open(path, encoding='utf-8', errors='replace') as f:
                text = f.read()
            for m in INCLUDE.finditer(text):
                yield os.path.relpath(path, root), m.group(1), m.group(0).strip()


def circles(edges):
    """Every elementary circle of the folder graph, each once, as a list of folders."""
    found = set()
    out = []

    def walk(start, node, path):
        for nxt in sorted(edges.get(node, ())):
            if nxt == start:
                key = frozenset(path)
                if key not in found:
                    found.add(key)
                    out.append(path + [start])
            elif nxt not in path and nxt > start:
                walk(start, nxt, path + [nxt])

    for start in sorted(edges):
        walk(start, start, [start])
    return out


def check(root, layers):
    order = ['engine'] + layers + ['app']
    rank = {name: i for i, name in enumerate(order)}
    problems = []
    edges = {}
    for folder in order:
        for path, other, line in includes(root, folder):
            if other not in rank or other == folder:
                continue
            edges.setdefault(folder, set()).add(other)
            if rank[other] > rank[folder]:
                problems.append(f'{path}: {line}: {other}/ is above {folder}/ '
                                f'(the layers, lowest first: {" ".join(order)})')
    for circle in circles(edges):
        problems.append('folders that include each other in a circle: ' + ' -> '.join(circle))
    return problems


def main(argv):
    if len(argv) < 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    root, layers = argv[1], argv[2:]
    missing = [l for l in layers if not os.path.isdir(os.path.join(root, l))]
    if missing:
        print('no such folder: ' + ', '.join(missing), file=sys.stderr)
        return 2
    problems = check(root, layers)
    for p in problems:
        print(p)
    if not problems:
        print('the folders form layers: engine ' + ' '.join(layers) + ' app')
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
