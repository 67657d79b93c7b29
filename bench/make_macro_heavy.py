#!/usr/bin/env python3
"""Writes a macro-heavy document: 2,000 definitions (\\newcommand with arguments
and defaults, \\def with delimited parameters, \\newenvironment) and 100,000
calls of them in running text. Usage: make_macro_heavy.py OUTPUT"""
import sys

def name(i):
    s = ''
    i += 1
    while i:
        i, r = divmod(i - 1, 26)
        s = chr(97 + r) + s
    return s

out = []
for i in range(2000):
    n = name(i)
    kind = i % 4
    if kind == 0:
        out.append('\\newcommand{\\c%s}[2][x]{(#1:#2)}' % n)
    elif kind == 1:
        out.append('\\def\\d%s#1.#2;{[#2|#1]}' % n)
    elif kind == 2:
        out.append('\\newcommand{\\e%s}{word %s}' % (n, n))
    else:
        out.append('\\newenvironment{v%s}[1]{<#1 }{ >}' % n)
out.append('')
calls = []
for j in range(100000):
    n = name((j * 7919) % 2000)
    kind = ((j * 7919) % 2000) % 4
    if kind == 0:
        calls.append('\\c%s{arg%d}' % (n, j % 10) if j % 2 else '\\c%s[opt]{arg}' % n)
    elif kind == 1:
        calls.append('\\d%s one.two;' % n)
    elif kind == 2:
        calls.append('\\e%s{}' % n)
    else:
        calls.append('\\begin{v%s}{a}text\\end{v%s}' % (n, n))
for k in range(0, len(calls), 8):
    out.append(' '.join(calls[k:k + 8]) + ' and some words.')
open(sys.argv[1], 'w').write('\n'.join(out) + '\n')
