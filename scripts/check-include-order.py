#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Fails when a source includes a header of a folder that comes later in the
dependency order, or of another folder of its own layer.

The order, one layer a line; a folder may include its own headers and those of
every earlier layer:

  1. engine
  2. fileops  results  desktop  store  pictures
  3. session  batch
  4. window
  5. app  scan

tests/ and bench/ may include anything. Inside the window, only the main
window's own source and the programs include its header: the command groups
see the window through window/window_state.h. Run from anywhere: the folders
are found beside this script's folder.
"""
import pathlib
import re
import sys

LAYERS = [
    ['engine'],
    # Folders that need only the engine; pictures/ has its place here
    # before it exists.
    ['fileops', 'results', 'desktop', 'store', 'pictures'],
    ['session', 'batch'],
    ['window'],
    ['app', 'scan'],
]
FREE = {'tests', 'bench'}
INCLUDE = re.compile(r'^\s*#\s*include\s*"(([^"/]+)/[^"]*)"', re.M)
# Headers that only these sources (besides tests and benchmarks) may include.
PRIVATE_HEADERS = {
    'window/main_window.h': {'window/main_window.cpp', 'app/main.cpp'},
}


def main():
    root = pathlib.Path(__file__).resolve().parent.parent
    layer_of = {folder: n for n, layer in enumerate(LAYERS) for folder in layer}
    faults = []
    top = [d for d in root.iterdir()
           if d.is_dir() and d.name not in FREE and not d.name.startswith(('.', 'build'))]
    sources = [p for d in top for p in d.rglob('*') if p.suffix in ('.cpp', '.h', '.inc')]
    if not sources:
        print(f'check-include-order: no sources found under {root}', file=sys.stderr)
        return 2
    for path in sorted(sources):
        rel = path.relative_to(root)
        folder = rel.parts[0]
        if folder not in layer_of:
            faults.append(f'{rel}: its folder {folder}/ has no place in the order')
            continue
        text = path.read_text(encoding='utf-8', errors='replace')
        for match in INCLUDE.finditer(text):
            header, used = match.group(1), match.group(2)
            line = text.count('\n', 0, match.start()) + 1
            if header in PRIVATE_HEADERS and rel.as_posix() not in PRIVATE_HEADERS[header]:
                faults.append(f'{rel}:{line}: only {", ".join(sorted(PRIVATE_HEADERS[header]))} '
                              f'may include {header}')
            if used == folder:
                continue
            if used not in layer_of:
                faults.append(f'{rel}:{line}: includes from {used}/, which has no place in the order')
            elif layer_of[used] >= layer_of[folder]:
                faults.append(f'{rel}:{line}: {folder}/ may not include from {used}/')
    for fault in faults:
        print(fault, file=sys.stderr)
    if faults:
        print('The include order is: ' + '; then '.join(', '.join(l) for l in LAYERS),
              file=sys.stderr)
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
