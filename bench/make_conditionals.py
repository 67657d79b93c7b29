#!/usr/bin/env python3
"""Writes documents of unclosed conditionals: each opener is followed by a few
words and none has its "\\fi", so every conditional reads the rest of the
document before it falls back to plain text. Usage: make_conditionals.py
FOLDER [COUNT]; writes one document per opener (unclosed-iffalse.tex, ...) and
one that mixes them, each with COUNT openers (default 1,000)."""
import os
import sys

OPENERS = {
    'iffalse': '\\iffalse',
    'ifnum': '\\ifnum1<2',
    'ifx': '\\ifx\\a\\b',
    'ifcase': '\\ifcase',
    'iftrue': '\\iftrue',
}

def document(openers, count):
    pieces = []
    for i in range(count):
        pieces.append('%s Some words here, %d.\n' % (openers[i % len(openers)], i))
    return ''.join(pieces)

def main():
    folder = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 1000
    os.makedirs(folder, exist_ok=True)
    for name, opener in OPENERS.items():
        with open(os.path.join(folder, 'unclosed-%s.tex' % name), 'w') as f:
            f.write(document([opener], count))
    with open(os.path.join(folder, 'unclosed-mixed.tex'), 'w') as f:
        f.write(document(list(OPENERS.values()), count))

main()
