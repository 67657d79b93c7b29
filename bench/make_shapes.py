#!/usr/bin/env python3
"""Writes the inputs that once took exponential or quadratic time, for the
timing scripts. Usage: make_shapes.py OUTDIR

  reopen-minipage-N.tex  an environment whose begin code opens a minipage and
                         defines a macro that closes it and opens another,
                         used N times (N = 12, 200, 2000)
  reopen-center-N.tex    the same with center in place of minipage
  openers-n.tex          n distinct unclosed openers, each followed by 20
                         lines of words and an empty line (n = 400, 4000)
  one-opener.tex         one unclosed opener before 64,000 lines of words
  no-opener.tex          the same words without the opener
"""
import os
import sys


def reopening(box, n):
    head = ('\\newenvironment{e}{\\begin{%s}{1cm}\\def\\p{\\end{%s}\\begin{%s}{1cm}}}{\\end{%s}}'
            % (box, box, box, box))
    return head + '\\begin{e}x\\p y\\end{e} ' * n


def openers(n):
    words = 'Some words here.\n' * 20 + '\n'
    return ''.join('\\begin{e%d}\n%s' % (i, words) for i in range(n))


def words(copies):
    return 'Some words here.\n\n' * copies


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else '.'
    os.makedirs(out, exist_ok=True)
    files = {}
    for box in ('minipage', 'center'):
        for n in (12, 200, 2000):
            files['reopen-%s-%d.tex' % (box, n)] = reopening(box, n)
    for n in (400, 4000):
        files['openers-%d.tex' % n] = openers(n)
    files['one-opener.tex'] = '\\begin{e0}\n' + words(64000)
    files['no-opener.tex'] = words(64000)
    for name, text in files.items():
        with open(os.path.join(out, name), 'w', encoding='latin-1') as f:
            f.write(text)


if __name__ == '__main__':
    main()
