#!/usr/bin/env python3
"""Checks that includes between the source areas point down the layer order.

The order is the "Layers" list of docs/ARCHITECTURE.md: one line per layer,
bottom first, each naming the folders (below src/) that form it. A file
belongs to the folder of that list that holds it most closely. A file may
include headers of its own folder and of lower layers; it fails the check
when it includes a header of a higher layer or of another folder of its own
layer, when its folder is not in the list, or when two folders include each
other. Everything under testing/ is a test peer above all of src/ (it may
include anything there; src/ never includes it).

Exit status 0 when every include is in order, 1 with one line per offending
include otherwise.
"""
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)
SOURCE_ENDINGS = ('.h', '.hpp', '.cpp', '.cc', '.c', '.inc')


def read_layers(path):
    """The layer list: [[folder, ...], ...], bottom first."""
    text = open(path, encoding='utf-8').read()
    m = re.search(r'^## Layers\s*$(.*?)(?=^## |\Z)', text, re.M | re.S)
    if not m:
        sys.exit(f'{path}: no "## Layers" section')
    layers = []
    for line in m.group(1).splitlines():
        lm = re.match(r'^\s*\d+\.\s+(.*)$', line)
        if lm:
            folders = [f.strip().strip('`') for f in lm.group(1).split(',')]
            # text after " - " on a line describes the layer
            folders = [f.split(' - ')[0].strip().strip('`') for f in folders]
            layers.append([f for f in folders if f])
    return layers


def unit_of(rel, units):
    """The listed folder holding the path (relative to src/), longest first."""
    best = None
    for u in units:
        if rel == u or rel.startswith(u + '/'):
            if best is None or len(u) > len(best):
                best = u
    return best


def main():
    layers = read_layers(os.path.join(ROOT, 'docs', 'ARCHITECTURE.md'))
    level = {}
    for i, folders in enumerate(layers):
        for f in folders:
            level[f] = i
    units = list(level)
    src = os.path.join(ROOT, 'src')
    testing = os.path.join(ROOT, 'testing')
    problems = []
    edges = {}

    def resolve(including_dir, name):
        """(kind, path below its root) of an included project header, or None."""
        for kind, base in (('src', src), ('testing', testing)):
            if os.path.isfile(os.path.join(base, name)):
                return kind, name
        local = os.path.normpath(os.path.join(including_dir, name))
        for kind, base in (('src', src), ('testing', testing)):
            if local.startswith(base + os.sep) and os.path.isfile(local):
                return kind, os.path.relpath(local, base)
        return None

    for kind, base in (('src', src), ('testing', testing)):
        for dirpath, _, files in os.walk(base):
            for fn in sorted(files):
                if not fn.endswith(SOURCE_ENDINGS):
                    continue
                path = os.path.join(dirpath, fn)
                rel = os.path.relpath(path, base)
                shown = os.path.relpath(path, ROOT)
                if kind == 'src':
                    unit = unit_of(rel, units)
                    if unit is None:
                        problems.append(f'{shown}: its folder has no place in the layer order of docs/ARCHITECTURE.md')
                        continue
                text = open(path, encoding='utf-8', errors='replace').read()
                for m in INCLUDE.finditer(text):
                    lineno = text.count('\n', 0, m.start()) + 1
                    target = resolve(dirpath, m.group(1))
                    if target is None:
                        continue  # a system or generated header
                    tkind, trel = target
                    if kind == 'testing':
                        continue  # test peers may include anything
                    if tkind == 'testing':
                        problems.append(f'{shown}:{lineno}: includes the test peer header "{m.group(1)}"')
                        continue
                    tunit = unit_of(trel, units)
                    if tunit is None or tunit == unit:
                        continue
                    edges.setdefault((unit, tunit), f'{shown}:{lineno}')
                    if level[tunit] > level[unit]:
                        problems.append(f'{shown}:{lineno}: includes "{m.group(1)}" of {tunit} (layer {level[tunit] + 1}),'
                                        f' above {unit} (layer {level[unit] + 1})')
                    elif level[tunit] == level[unit]:
                        problems.append(f'{shown}:{lineno}: includes "{m.group(1)}" of {tunit},'
                                        f' which shares layer {level[unit] + 1} with {unit}')
    for (a, b), where in sorted(edges.items()):
        if a < b and (b, a) in edges:
            problems.append(f'{a} and {b} include each other: {where} and {edges[(b, a)]}')
    for p in problems:
        print(p)
    if problems:
        print(f'check_layers: {len(problems)} include(s) out of order')
        return 1
    print(f'check_layers: includes of {len(units)} folders follow the layer order')
    return 0


if __name__ == '__main__':
    sys.exit(main())
