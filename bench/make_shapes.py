#!/usr/bin/env python3
"""Writes the inputs whose cost once grew faster than their size, for the
timing scripts.

  make_shapes.py OUTDIR
      the first set of such inputs:
        reopen-minipage-N.tex  an environment whose begin code opens a minipage
                               and defines a macro that closes it and opens
                               another, used N times (N = 12, 200, 2000)
        reopen-center-N.tex    the same with center in place of minipage
        openers-n.tex          n distinct unclosed openers, each followed by 20
                               lines of words and an empty line (n = 400, 4000)
        one-opener.tex         one unclosed opener before 64,000 lines of words
        no-opener.tex          the same words without the opener
  make_shapes.py --list [--only REGEX]
      the shapes of SHAPES below: name, base size N and what the run must show
  make_shapes.py --sizes [--doublings K] [--scale F] [--only REGEX] OUTDIR
      every shape at N, 2N, ... 2^K N (K = 3 by default; N times F, at least
      1), as OUTDIR/<shape>-<n>.tex; a fixed shape once, as OUTDIR/<shape>.tex
  make_shapes.py --bodies CORPUS OUTDIR
      for every .tex file below CORPUS, its body (between \\begin{document}
      and \\end{document}, or the whole file when it has none) 8 times inside
      one document environment, after the file's preamble
      (<file>-x8-document.tex), and the 8 bodies alone as a chapter file
      (<file>-x8-chapter.tex); with --only, the files whose name matches

With --sizes and --bodies, OUTDIR/manifest.tsv lists the files written, one a
line: shape, n (0 for a fixed shape), path, the end that the run must have,
an end that it must not have, the most seconds it may take and the most
megabytes it may use (empty when there is none). The end of a run is
"converts" when its exit status is 0, else the last line of standard error
without the program's name.
"""
import os
import re
import sys
from typing import Callable, NamedTuple

RECURSION = 'Too many macro expansions. Probably a recursive definition.'
CONVERTS = 'converts'  # the end of a run with exit status 0


class Shape(NamedTuple):
    name: str
    text: Callable[[int], str]
    n: int = 0           # the base size N; 0 for an input of one size
    ends: str = ''       # the end the run must have: CONVERTS or a message
    avoids: str = ''     # an end the run must not have
    seconds: float = 0   # the most seconds the run may take
    bounded: bool = False  # the run may use at most memory_limit(its input) megabytes


def reopening(box, n):
    head = ('\\newenvironment{e}{\\begin{%s}{1cm}\\def\\p{\\end{%s}\\begin{%s}{1cm}}}{\\end{%s}}'
            % (box, box, box, box))
    return head + '\\begin{e}x\\p y\\end{e} ' * n


def openers(n):
    words = 'Some words here.\n' * 20 + '\n'
    return ''.join('\\begin{e%d}\n%s' % (i, words) for i in range(n))


def words(copies):
    return 'Some words here.\n\n' * copies


def name(prefix, i, letters=4):
    """The i-th of the names prefix + `letters` letters: maaaa, maaab, ..."""
    text = ''
    for _ in range(letters):
        i, digit = divmod(i, 26)
        text = chr(ord('a') + digit) + text
    return '\\' + prefix + text


def let_chain(n):
    """A macro, then n \\let copies, each of the one before, and a use of the last."""
    return ('\\def%s{w}\n' % name('m', 0) + ''.join('\\let%s%s\n' % (name('m', i + 1), name('m', i)) for i in range(n))
            + name('m', n) + '\n')


def let_chain_used(n):
    """n \\let copies, each of the one before, each used in running text."""
    return ''.join('\\let%s%s %s ' % (name('m', i + 1), name('m', i), name('m', i + 1)) for i in range(n))


def doubling_chain(length, calls, word):
    """`length` macros each calling the next twice (the last: `word` alone),
    and `calls` calls of the first: each call expands 2^length - 1 macros."""
    definitions = ''.join('\\def%s{%s%s%s}' % (name('m', i, 2), word, name('m', i + 1, 2), name('m', i + 1, 2))
                          for i in range(length - 1))
    return definitions + '\\def%s{%s}\n' % (name('m', length - 1, 2), word) + (name('m', 0, 2) + ' ') * calls


# The inputs of known cost, with the sizes at which they were measured.
NAMED = [
    # Colour commands nested in their first argument; in their second it is flat.
    Shape('textcolor-first-nested', lambda n: '\\textcolor{' * n + 'x' + '}' * n, 16),
    Shape('colorbox-first-nested', lambda n: '\\colorbox{' * n + 'x' + '}' * n, 16),
    Shape('definecolor-first-nested', lambda n: '\\definecolor{' * n + 'x' + '}' * n, 16),
    Shape('textcolor-second-nested', lambda n: '\\textcolor{red}{' * n + 'x' + '}' * n, 16),
    Shape('textcolor-first-nested-30', lambda n: '\\textcolor{' * 30 + 'x' + '}' * 30, ends=CONVERTS, seconds=0.1),
    # Runaway expansion: each must stop soon with the recursion message.
    Shape('runaway-verb', lambda n: '\\def\\x{\\verb|\\x\\x}\\x', ends=RECURSION, seconds=1),
    Shape('runaway-verb-else', lambda n: '\\def\\x{\\verb|\\e\\x\\e}\\x\\else', ends=RECURSION, seconds=1),
    Shape('runaway-bracket-iftrue', lambda n: '\\def\\x{[\\iftrue\\e\\x\\e}\\x\\else', ends=RECURSION, seconds=1),
    Shape('runaway-newcommand-verb', lambda n: '\\newcommand{\\x}[2]{\\verb|\\x\\a#{}}\\x{\\', ends=RECURSION,
          seconds=1),
    Shape('runaway-chain-15-empty', lambda n: doubling_chain(15, 1600, ''), ends=RECURSION, seconds=1),
    Shape('runaway-chain-15-printing', lambda n: doubling_chain(15, 300, 'w '), ends=RECURSION, seconds=1),
    Shape('runaway-chain-200-printing', lambda n: doubling_chain(200, 1, 'w '), ends=RECURSION, seconds=1),
    # A user environment whose begin code opens an environment that its end code does not close.
    Shape('center-in-environment-closed', lambda n: '\\newenvironment{e}{\\begin{center}}{}' + '\\begin{e}x\\end{e} ' * n,
          500),
    # A user environment with an optional argument, its "[" left open after every opener.
    Shape('user-optional-argument-nested-open', lambda n: '\\newenvironment{e}[2][q]{(#1#2}{)}' + '\\begin{e}[' * n,
          600),
    # Environment names that all run to one far "}".
    Shape('begin-name-far-brace', lambda n: 'word \\begin{ more ' * n + '}' * n, 600),
    # Macros that leave a look-ahead opener unclosed.
    Shape('verb-in-macro-open', lambda n: '\\def\\x{\\verb|}' + '\\x a\n' * n, 2000),
    Shape('display-in-macro-open', lambda n: '\\def\\d{\\[}' + '\\d x ' * n, 1000),
    Shape('inline-in-macro-open', lambda n: '\\def\\d{\\(}' + '\\d x ' * n, 1000),
    # Nested conditionals.
    Shape('iftrue-nested', lambda n: '\\iftrue a' * n + '\\fi' * n, 400),
    Shape('ifnum-nested', lambda n: '\\ifnum1<2 a' * n + '\\fi' * n, 4000),
    Shape('iftrue-group-nested', lambda n: '\\iftrue{' * n + '}\\fi' * n, 1600, avoids=RECURSION),
    Shape('iftrue-letter-symbol-nested', lambda n: '\\iftrue\\ss a' * n + '\\fi' * n, 100, avoids=RECURSION),
    # Optional arguments of the boxes.
    Shape('parbox-optional-nested-open', lambda n: '\\parbox[' * n, 1250),
    Shape('parbox-optional-nested', lambda n: '\\parbox[' * n + ']' * n, 450),
    Shape('makebox-optional-nested', lambda n: '\\makebox[' * n + ']' * n, 400),
    Shape('framebox-optional-nested', lambda n: '\\framebox[' * n + ']' * n, 360),
    Shape('makebox-optional-open', lambda n: '\\makebox[a ' * n, 40000),
    Shape('newenvironment-name-nested-open', lambda n: '\\newenvironment{' * n, 4999),
    # \let chains, and \let of a macro redefined in terms of its copy.
    Shape('let-chain', let_chain, 1000),
    Shape('let-redefined', lambda n: '\\let\\b\\a\\def\\a{\\b x}' * n, 4000),
    Shape('let-chain-used', let_chain_used, 1000),
    # Many definitions.
    Shape('def-delimited-repeated', lambda n: '\\def\\a#1#2.a ' * n, 40000),
    Shape('def-repeated', lambda n: '\\def\\a a ' * n, 31000),
    # A block of comment lines, each read as an element of its own: what is
    # kept for each line until the run ends must stay within the memory bound.
    Shape('comment-lines', lambda n: '%c\n' * n, 131072, ends=CONVERTS, bounded=True),
    # The first set.
    Shape('reopen-minipage', lambda n: reopening('minipage', n), 250),
    Shape('reopen-center', lambda n: reopening('center', n), 250),
    Shape('openers', openers, 400),
    Shape('one-opener', lambda n: '\\begin{e0}\n' + words(n), 8000),
    Shape('no-opener', words, 8000),
]

# Every kind of opener: a name, a head written once before the openers, the
# opener and its closer.
KINDS = [
    ('group', '', '{', '}'),
    ('bracket', '', '[', ']'),
    ('center', '', '\\begin{center}', '\\end{center}'),
    ('itemize', '', '\\begin{itemize}\\item ', '\\end{itemize}'),
    ('minipage', '', '\\begin{minipage}{1cm}', '\\end{minipage}'),
    ('user-environment', '\\newenvironment{e}{}{}', '\\begin{e}', '\\end{e}'),
    ('dollar', '', '$', '$'),
    ('dollars', '', '$$', '$$'),
    ('display', '', '\\[', '\\]'),
    ('inline', '', '\\(', '\\)'),
    ('equation', '', '\\begin{equation}', '\\end{equation}'),
    ('ensuremath', '', '\\ensuremath{', '}'),
    ('parbox-first', '', '\\parbox{', '}'),
    ('parbox-optional', '', '\\parbox[', ']'),
    ('makebox-first', '', '\\makebox{', '}'),
    ('makebox-optional', '', '\\makebox[', ']'),
    ('framebox-first', '', '\\framebox{', '}'),
    ('framebox-optional', '', '\\framebox[', ']'),
    ('raisebox-first', '', '\\raisebox{', '}'),
    ('raisebox-optional', '', '\\raisebox{1ex}[', ']'),
    ('colorbox-first', '', '\\colorbox{', '}'),
    ('colorbox-second', '', '\\colorbox{red}{', '}'),
    ('textcolor-first', '', '\\textcolor{', '}'),
    ('textcolor-second', '', '\\textcolor{red}{', '}'),
    ('textcolor-optional', '', '\\textcolor[', ']'),
    ('definecolor-first', '', '\\definecolor{', '}'),
    ('def', '', '\\def\\a{', '}'),
    ('def-parameters', '', '\\def\\a#1#2.{', '}'),
    ('newcommand', '', '\\newcommand{\\a}{', '}'),
    ('newcommand-optional', '', '\\newcommand{\\a}[1][', ']{#1}'),
    ('newenvironment-name', '', '\\newenvironment{', '}'),
    ('newenvironment-begin', '', '\\newenvironment{e}{', '}{}'),
    ('iftrue', '', '\\iftrue ', '\\fi '),
    ('iffalse', '', '\\iffalse ', '\\fi '),
    ('ifnum', '', '\\ifnum1<2 ', '\\fi '),
    ('ifx', '', '\\ifx\\a\\b ', '\\fi '),
    ('ifcase', '', '\\ifcase0 ', '\\fi '),
    ('ifthenelse', '', '\\ifthenelse{\\equal{a}{b}}{', '}{y}'),
    ('ifstar', '\\makeatletter', '\\@ifstar{', '}{y}'),
    ('ifnextchar', '\\makeatletter', '\\@ifnextchar[{', '}{y}'),
    ('verb-in-macro', '\\def\\v{\\verb|}', '\\v ', '|'),
    ('display-in-macro', '\\def\\d{\\[}', '\\d ', '\\]'),
    ('verb-in-environment', '\\newenvironment{v}{\\verb|}{}', '\\begin{v}', '|\\end{v}'),
    ('display-in-environment', '\\newenvironment{d}{\\[}{\\]}', '\\begin{d}', '\\end{d}'),
    ('footnote', '', '\\footnote{', '}'),
    ('section', '', '\\section{', '}'),
]

PROSE = ' Some words here, as in running text.\n'


def kind_shapes():
    """Four shapes of each kind of opener: openers left open among prose,
    nested and closed, nested and open, and closed one after another. N gives
    about 4 KB, and at most 400 levels of nesting."""
    shapes = []
    for kind, head, opener, closer in KINDS:
        repeated = 4096 // (len(opener) + len(PROSE)) + 1
        nested = min(4096 // (len(opener) + len(closer)), 400)
        closed = 4096 // (len(opener) + len(closer) + 2) + 1
        shapes += [
            Shape(kind + '-open', lambda n, h=head, o=opener: h + (o + PROSE) * n, repeated),
            Shape(kind + '-nested', lambda n, h=head, o=opener, c=closer: h + o * n + 'x' + c * n, nested),
            Shape(kind + '-nested-open', lambda n, h=head, o=opener: h + o * n + 'x' + PROSE, nested),
            Shape(kind + '-closed', lambda n, h=head, o=opener, c=closer: h + (o + 'x' + c + ' ') * n, closed),
        ]
    return shapes


def mixes():
    """Documentation with code examples: unclosed openers of several kinds
    among paragraphs of prose, verbatim blocks and definitions."""
    pieces = [
        'The command \\verb|\\begin{center}| opens an environment.\n\n',
        'Write \\texttt{\\{} to get a brace { and forget to close it.\n\n',
        '\\begin{verbatim}\n\\def\\x{\\begin{center}\n$a+b\n\\end{verbatim}\n',
        'A formula $a + b opened and not closed.\n\n',
        '\\newcommand{\\cmd}[1]{\\texttt{\\textbackslash #1}}Use \\cmd{parbox} as in \\parbox[t]{3cm}{text.\n\n',
        '\\begin{itemize}\\item One point \\item another [note\n\n',
        '\\iffalse hidden \\else shown\n\n',
        'See \\cite{key} and \\ref{sec} \\footnote{a note.\n\n',
        '\\def\\v{\\verb|} \\v x| and \\[ x \\] and \\( y\n\n',
        '\\begin{lstlisting}\nint main() { return 0; }\n\\end{lstlisting}\n',
        '\\textcolor{red}{warning \\colorbox{blue}{box}\n\n',
        '\\@ifnextchar[{a}{b}[x] \\makebox[2cm][l]{left\n\n',
    ]
    unit = ''.join(pieces)
    return [Shape('documentation-mix', lambda n: unit * n, 50)]


def all_shapes():
    named = {shape.name for shape in NAMED}
    return NAMED + [shape for shape in kind_shapes() + mixes() if shape.name not in named]


def chosen(pattern):
    return [shape for shape in all_shapes() if re.search(pattern or '', shape.name)]


def option(args, flag, default):
    if flag in args:
        i = args.index(flag)
        value = args[i + 1]
        del args[i:i + 2]
        return value
    return default


def memory_limit(text):
    """The memory a conversion may take, in MB: ten times its input, and 20 MB."""
    return 10 * len(text) / 1048576 + 20


def write(path, text):
    with open(path, 'wb') as f:
        f.write(text if isinstance(text, bytes) else text.encode('latin-1'))


def manifest_line(shape, n, path, ends='', avoids='', seconds=0, megabytes=0):
    return '\t'.join((shape, str(n), path, ends, avoids, '%g' % seconds if seconds else '',
                      '%g' % megabytes if megabytes else '')) + '\n'


def write_sizes(out, shapes, doublings, scale):
    lines = []
    for shape in shapes:
        if not shape.n:
            path = os.path.join(out, shape.name + '.tex')
            write(path, shape.text(0))
            lines.append(manifest_line(shape.name, 0, path, shape.ends, shape.avoids, shape.seconds))
            continue
        base = max(1, int(shape.n * scale))
        for step in range(doublings + 1):
            n = base << step
            path = os.path.join(out, '%s-%d.tex' % (shape.name, n))
            text = shape.text(n)
            write(path, text)
            lines.append(manifest_line(shape.name, n, path, shape.ends, shape.avoids, shape.seconds,
                                       memory_limit(text) if shape.bounded else 0))
    return lines


def split_document(data):
    """The preamble (with \\begin{document}) and the body of a document, or
    no preamble and the whole file when it has no document environment."""
    begin = data.find(b'\\begin{document}')
    if begin < 0:
        return b'', data
    start = begin + len(b'\\begin{document}')
    end = data.rfind(b'\\end{document}')
    return data[:start], data[start:end if end >= start else len(data)]


def write_bodies(corpus, out, pattern):
    lines = []
    for folder, _, files in sorted(os.walk(corpus)):
        for file in sorted(files):
            if not file.endswith('.tex'):
                continue
            source = os.path.join(folder, file)
            with open(source, 'rb') as f:
                preamble, body = split_document(f.read())
            label = os.path.relpath(source, corpus)[:-4].replace(os.sep, '_')
            if not re.search(pattern, label):
                continue
            texts = {
                'document': (preamble or b'\\begin{document}') + body * 8 + b'\\end{document}\n',
                'chapter': body * 8,
            }
            for form, text in texts.items():
                path = os.path.join(out, '%s-x8-%s.tex' % (label, form))
                write(path, text)
                lines.append(manifest_line('%s-x8-%s' % (label, form), 0, path, megabytes=memory_limit(text)))
    return lines


def first_set(out):
    files = {}
    for box in ('minipage', 'center'):
        for n in (12, 200, 2000):
            files['reopen-%s-%d.tex' % (box, n)] = reopening(box, n)
    for n in (400, 4000):
        files['openers-%d.tex' % n] = openers(n)
    files['one-opener.tex'] = '\\begin{e0}\n' + words(64000)
    files['no-opener.tex'] = words(64000)
    for file, text in files.items():
        write(os.path.join(out, file), text)


def main():
    args = sys.argv[1:]
    pattern = option(args, '--only', '')
    doublings = int(option(args, '--doublings', '3'))
    scale = float(option(args, '--scale', '1'))
    corpus = option(args, '--bodies', None)
    if '--list' in args:
        for shape in chosen(pattern):
            what = 'ends: %s' % shape.ends if shape.ends else ''
            if shape.avoids:
                what = 'does not end: %s' % shape.avoids
            if shape.seconds:
                what += (', ' if what else '') + 'within %g s' % shape.seconds
            print('%-36s %8s  %s' % (shape.name, shape.n or 'fixed', what))
        return
    sizes = '--sizes' in args
    args = [arg for arg in args if arg != '--sizes']
    out = args[0] if args else '.'
    os.makedirs(out, exist_ok=True)
    if not sizes and corpus is None:
        first_set(out)
        return
    lines = write_sizes(out, chosen(pattern), doublings, scale) if sizes else []
    if corpus is not None:
        lines += write_bodies(corpus, out, pattern)
    with open(os.path.join(out, 'manifest.tsv'), 'w') as f:
        f.writelines(lines)


if __name__ == '__main__':
    main()
