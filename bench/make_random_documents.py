#!/usr/bin/env python3
"""Writes small random LaTeX documents (50 bytes to a few KB), for comparing
two builds of morvane on the same inputs (bench/compare_builds.sh).

Usage: make_random_documents.py --seed S --count N [--first I] OUTDIR
       make_random_documents.py --check

Writes OUTDIR/r<S>-<i>.tex for i = I .. I+N-1 (I defaults to 0). Document i
of seed S depends on S and i alone, so that a document reported by a
comparison can be written again by itself with --first i --count 1.

The documents are drawn from a grammar of what real documents and their
mistakes contain: prose in ASCII and ISO 8859-1 letters, blanks, line ends,
blank lines and comments; groups, brackets and formulas; environments, among
them verbatim ones; definitions by \\def, \\newcommand, \\newenvironment and
\\let, and calls of what they define; registers and lengths; conditionals;
boxes and colours; sectioning, citations, references, URLs and footnotes;
text symbols; and openers left unclosed and closers without an opener, all
nested to random depths. The random numbers come from a generator of this
script (splitmix64), not from Python's, and FAMILIES below is fixed: a seed
writes the same documents with every version of Python and of this script.
Extend the grammar with new families only under a new name of its own (a new
option), never by changing FAMILIES or the order of the draws.
"""
import argparse
import hashlib
import os
import sys

MASK = (1 << 64) - 1


class Draws:
    """splitmix64: small, fast and the same everywhere."""

    def __init__(self, seed):
        self.state = seed & MASK

    def next(self):
        self.state = (self.state + 0x9E3779B97F4A7C15) & MASK
        z = self.state
        z = ((z ^ (z >> 30)) * 0xBF58476D1CE4E5B9) & MASK
        z = ((z ^ (z >> 27)) * 0x94D049BB133111EB) & MASK
        return z ^ (z >> 31)

    def below(self, n):
        return self.next() % n

    def between(self, low, high):
        return low + self.below(high - low + 1)

    def chance(self, percent):
        return self.below(100) < percent

    def pick(self, items):
        return items[self.below(len(items))]

    def weighted(self, pairs):
        total = sum(weight for weight, _ in pairs)
        point = self.below(total)
        for weight, item in pairs:
            if point < weight:
                return item
            point -= weight
        raise AssertionError('unreachable')


WORDS = ('the', 'a', 'of', 'and', 'in', 'is', 'we', 'that', 'this', 'model', 'proof', 'data', 'function',
         'value', 'result', 'section', 'shows', 'follows', 'sound', 'field', 'type', 'file', 'page', 'kernel',
         'trap', 'inode', 'frame', 'slide', 'Haskell', 'Lemma', 'Theorem', 'e.g.', 'i.e.', 'etc.', 'Fig.',
         'one', 'two', '2014', '3.5', 'x', 'it', 'be', 'not', 'with', 'from', 'by', 'on', 'as')
LATIN1_WORDS = ('Müller', 'Straße', 'Größe', 'façade', 'naïve', 'déjà', 'über', 'Ærø', 'São', 'señor',
                'Ångström', 'øre', 'garçon', 'Fußnote', 'Übung', 'veröffentlicht', 'ausführbare', 'élève',
                'Hörversuch', '½', '°C', '§3', '«Zitat»', '¿qué?', '¡sí!', 'µs', '±1', '×2', 'ÿ')
PUNCTUATION = ('.', ',', ';', ':', '!', '?', ' --', ' ---', '~', '(', ')', '``', "''", '"', "'", '-')
MACRO_NAMES = ('\\x', '\\y', '\\a', '\\b', '\\e', '\\p', '\\foo', '\\mymacro', '\\MdN', '\\code', '\\term',
               '\\emph', '\\item')
ENV_NAMES = ('e', 'myenv', 'note', 'proof', 'frame', 'center')
COLOURS = ('red', 'blue', 'black!50', 'mine', '{rgb}{1,0,0}', 'xyz')
COUNTERS = ('\\c', '\\n', '\\count1', '\\mycount')
LENGTHS = ('\\parindent', '\\parskip', '\\l', '\\mylen', '\\textwidth', '\\dimen0')
DIMENS = ('1em', '2pt', '0.5\\textwidth', '3cm', '-1ex', '1pt plus 2fil', '\\linewidth', '2\\l', '12',
          '1.5', '')
TEXT_SYMBOLS = ('\\ss', '\\o', '\\O', '\\aa', '\\AA', '\\ae', '\\AE', '\\oe', '\\l', '\\L', '\\i', '\\j',
                '\\"a', '\\"{o}', '\\"\\i', "\\'e", '\\`a', '\\^o', '\\~n', '\\c{c}', '\\c c', '\\v{s}',
                '\\H{o}', '\\S', '\\P', '\\copyright', '\\dag', '\\ldots', '\\dots', '\\LaTeX', '\\TeX',
                '\\today', '\\&', '\\%', '\\$', '\\#', '\\_', '\\{', '\\}', '\\,', '\\ ', '\\@', '\\/',
                '\\"', "\\'", '\\ss{}', '\\o{}')
MATH_ATOMS = ('x', 'y', 'n', '1', '2', '+', '-', '=', '<', '>', '\\alpha', '\\beta', '\\in', '\\to', '\\le',
              '\\infty', '\\cdot', '\\forall', '\\mathbb{N}', '\\mathrm{d}x', "f'", '\\ldots', '|', ',',
              '\\{', '\\}', '\\|', '&', '\\\\', '\\quad')
SECTIONS = ('\\chapter', '\\section', '\\section*', '\\subsection', '\\subsubsection', '\\paragraph',
            '\\caption', '\\title', '\\author', '\\frametitle')
CITING = ('\\cite', '\\citep', '\\ref', '\\eqref', '\\cref', '\\pageref', '\\label', '\\index')
FONTS = ('\\emph', '\\textbf', '\\textit', '\\texttt', '\\textsc', '\\mbox', '\\fbox', '\\enquote',
         '\\underline', '\\text')
SWITCHES = ('\\bf', '\\it', '\\tt', '\\small', '\\large', '\\centering', '\\noindent', '\\newline',
            '\\newpage', '\\hline', '\\relax', '\\makeatletter', '\\makeatother', '\\protect', '\\xspace')
OPENERS = ('{', '[', '$', '$$', '\\[', '\\(', '\\begin{center}', '\\begin{itemize}', '\\begin{minipage}{3cm}',
           '\\begin{tabular}{ll}', '\\begin{document}', '\\begin{e}', '\\textcolor{', '\\colorbox{',
           '\\definecolor{', '\\parbox[', '\\makebox[', '\\framebox[', '\\raisebox{', '\\parbox{',
           '\\def\\x{', '\\def\\x#1{', '\\newcommand{\\x}{', '\\newenvironment{', '\\iftrue', '\\iffalse',
           '\\ifnum1<2', '\\ifx\\a\\b', '\\ifcase', '\\ifthenelse{', '\\@ifstar{', '\\@ifnextchar[{',
           '\\verb|', '\\footnote{', '\\section{', '\\url{', '\\begin{verbatim}', '\\begin{lstlisting}',
           '\\begin{multicols}{2}[', '\\let', '\\setlength{', '\\advance', '\\begin', '\\end', '\\csname')
CLOSERS = ('}', ']', '$', '\\]', '\\)', '\\end{center}', '\\end{itemize}', '\\end{document}', '\\end{e}',
           '\\fi', '\\else', '\\or', '\\end{verbatim}', '\\end{minipage}', '\\item', '&', '\\\\',
           '\\endcsname', '#', '#1', '^', '_')


class Document:
    """One document being written: the draws, and the names it has defined
    so far, so that later parts call them."""

    def __init__(self, draws):
        self.d = draws
        self.out = []
        self.size = 0
        self.macros = {}  # name -> text of a call's arguments after the name, as a function
        self.envs = {}    # name -> argument text after \begin{name}
        self.max_depth = draws.between(1, 7)
        # The size from which no more elements begin (those begun still end).
        # Sizes spread about evenly on a log scale, from 50 bytes to about
        # 3 KB, in integers alone: a float function could round differently
        # on another platform.
        octave = draws.between(0, 5)
        self.limit = draws.between(50 << octave, (100 << octave) - 1)

    def put(self, text):
        self.out.append(text)
        self.size += len(text)

    def close(self, closer):
        """Mostly `closer`; now and then nothing, as in the mistakes of real
        documents."""
        if self.d.chance(92):
            self.put(closer)

    def around(self, opener, closer, depth, math, small=False):
        """`opener`, a run of elements one level deeper, and the closer."""
        self.put(opener)
        self.block(depth + 1, math, small)
        self.close(closer)

    # The families of elements, each writing one element at `depth`.

    def words(self, depth, math):
        d = self.d
        for _ in range(d.between(1, 12)):
            self.put(d.pick(WORDS) if d.chance(85) else d.pick(LATIN1_WORDS))
            if d.chance(15):
                self.put(d.pick(PUNCTUATION))
            self.put(d.weighted(((20, ' '), (2, '  '), (3, '\n'), (1, '\t'), (1, ' \n '))))

    def spacing(self, depth, math):
        self.put(self.d.weighted(((6, ' '), (5, '\n'), (4, '\n\n'), (1, '\n  \n'), (1, '\\par '),
                                  (1, '\\\\'), (1, '\\\\[2pt]'), (1, '\r\n'), (1, '\n\n\n'))))

    def comment(self, depth, math):
        d = self.d
        self.put(d.pick(('%', '% ', '%%', ' %')))
        if d.chance(60):
            self.put(d.pick(('TODO', 'old text \\begin{center}', '}', '$', 'comment { [', 'Änderung')))
        self.put(d.pick(('\n', '\n', '\n   ', '')))

    def group(self, depth, math):
        self.around('{', '}', depth, math)

    def brackets(self, depth, math):
        self.around('[', ']', depth, math)

    def formula(self, depth, math):
        d = self.d
        opener, closer = d.pick((('$', '$'), ('$', '$'), ('\\[', '\\]'), ('\\(', '\\)'), ('$$', '$$'),
                                 ('\\begin{equation}', '\\end{equation}'), ('\\begin{align*}', '\\end{align*}'),
                                 ('\\ensuremath{', '}'), ('\\begin{math}', '\\end{math}')))
        if math:
            opener, closer = d.pick((('{', '}'), ('\\text{', '}'), ('\\mbox{', '}'), ('\\left(', '\\right)')))
        self.around(opener, closer, depth, opener not in ('\\text{', '\\mbox{'))

    def math_atoms(self, depth, math):
        d = self.d
        if not math:
            self.put('$')
        for _ in range(d.between(1, 6)):
            self.put(d.pick(MATH_ATOMS))
            if d.chance(20):
                self.put(d.pick(('^', '_')))
                self.put(d.pick(('2', 'i', '{n+1}', '{', '\\prime')))
            if d.chance(10):
                self.put(d.pick(('\\frac{1}{2}', '\\sqrt{x}', '\\sum_{i=1}^n', '\\text{ if }', '\\frac{a}')))
            if d.chance(30):
                self.put(' ')
        if not math and d.chance(92):
            self.put('$')

    def environment(self, depth, math):
        d = self.d
        kind = d.pick(('itemize', 'enumerate', 'center', 'minipage', 'multicols', 'tabular', 'verbatim',
                       'lstlisting', 'document', 'quote', 'figure', 'description', 'verbatim*', 'alltt',
                       'unknown'))
        heads = {
            'minipage': ('{3cm}', '[t]{0.5\\textwidth}', '{', '[b]'),
            'multicols': ('{2}', '{2}[\\section{Head}]', '{3}[Some words]', '{2}[', '{'),
            'tabular': ('{ll}', '{|l|c|}', '{p{3cm}r}', '{@{}l@{}}', '{'),
            'figure': ('', '[htbp]', '[h'),
            'lstlisting': ('', '[language=C]', '[caption={A, b}]'),
            'description': ('',),
        }
        self.put('\\begin{%s}' % kind + (d.pick(heads[kind]) if kind in heads else ''))
        if kind in ('verbatim', 'lstlisting', 'verbatim*', 'alltt'):
            self.put(d.pick(('\n', '', ' ')))
            for _ in range(d.between(0, 4)):
                self.put(d.pick(('int main() {', '  return 0; }', '\\begin{center}', '$x', '% not a comment',
                                 '\\end{verbatim ', 'Größe = 3;', '\t{[(', '\\verb|x|')))
                self.put('\n')
        else:
            for _ in range(d.between(1, 4)):
                if kind in ('itemize', 'enumerate', 'description') and d.chance(85):
                    self.put(d.pick(('\\item ', '\\item[a] ', '\\item[', '  \\item\n')))
                self.block(depth + 1, False)
                if kind == 'tabular' and d.chance(70):
                    self.put(d.pick((' & ', ' \\\\\n', ' \\\\ \\hline\n', '&&', ' \\multicolumn{2}{c}{x} ')))
        if d.chance(88):
            self.put('\\end{%s}' % kind)

    def verb(self, depth, math):
        d = self.d
        delimiter = d.pick(('|', '+', '!', '|', '"', '{'))
        self.put(d.pick(('\\verb', '\\verb*', '\\lstinline', '\\verb ')) + delimiter)
        self.put(d.pick(('x', '\\x', '--', '\\begin{center}', '{', '$a', ' a b ', 'ä', '#1', '')))
        if d.chance(88):
            self.put('}' if delimiter == '{' else delimiter)

    def parameter_text(self):
        """A \\def parameter text, and the arguments of a call that matches it."""
        d = self.d
        return d.weighted(((6, ('', '')), (6, ('#1', '{a}')), (4, ('#1#2', '{a}{b c}')), (2, ('#1.', 'word.')),
                           (2, ('#1 and #2\\par', 'x and y\n\n')), (2, ('[#1]#2', '[o]{b}')), (1, ('#1\\end', 'a b\\end')),
                           (2, ('(#1,#2)', '(1,2)')), (1, ('#1#2.a', '{x}y.a')), (1, ('#1\\par', 'a\n\nb')),
                           (1, ('#1#2#3#4#5#6#7#8#9', '123456789')), (1, ('#1#', '{a}{b}')), (1, ('#3', '{a}'))))

    def body(self, depth, arity):
        """A definition's body: elements with references to its parameters."""
        d = self.d
        start = len(self.out)
        self.block(depth + 1, False, small=True)
        for _ in range(d.between(0, 2)):
            if arity:
                self.out.insert(d.between(start, len(self.out)), '#%d' % d.between(1, arity))
            elif d.chance(5):
                self.out.insert(d.between(start, len(self.out)), d.pick(('##1', '#1', '#')))

    def define(self, depth, math):
        d = self.d
        name = d.pick(MACRO_NAMES)
        params, call = self.parameter_text()
        self.put(d.pick(('\\def', '\\def', '\\gdef', '\\edef', '\\long\\def', '\\global\\def', '\\xdef')) + name + params)
        self.put('{')
        self.body(depth, params.count('#'))
        self.close('}')
        self.macros[name] = call

    def newcommand(self, depth, math):
        d = self.d
        name = d.pick(MACRO_NAMES)
        command = d.pick(('\\newcommand', '\\newcommand', '\\renewcommand', '\\providecommand', '\\newcommand*',
                          '\\DeclareRobustCommand'))
        self.put(command + d.pick(('{%s}' % name, name, '{%s}' % name, '{%s' % name)))
        arity = d.pick((0, 0, 1, 2, 3, 9))
        call = ''
        if arity:
            self.put('[%d]' % arity)
            if d.chance(40):
                self.put('[%s]' % d.pick(('default', '', 'x y', '\\today', '$x$')))
                if d.chance(50):
                    call += '[opt]'
                    arity -= 1
            call += ''.join('{%s}' % d.pick(('a', 'b c', '', '$x$', '\\ss')) for _ in range(arity))
        self.put('{')
        self.body(depth, arity)
        self.close('}')
        self.macros[name] = call

    def call(self, depth, math):
        d = self.d
        if not self.macros:
            self.put(d.pick(MACRO_NAMES) + ' ')
            return
        names = sorted(self.macros)
        name = d.pick(names)
        self.put(name)
        if d.chance(85):
            self.put(self.macros[name])
        elif d.chance(50):
            self.put(d.pick(('{', '[', '*', ' ', '\n\n', '{a}', '[x]{y}')))
        if d.chance(50):
            self.put(' ')

    def newenvironment(self, depth, math):
        d = self.d
        name = d.pick(ENV_NAMES)
        self.put(d.pick(('\\newenvironment', '\\renewenvironment', '\\newenvironment*')) + '{%s}' % name)
        arity = d.pick((0, 0, 1, 2))
        head = ''
        if arity:
            self.put('[%d]' % arity)
            if d.chance(40):
                self.put('[def]')
            head = '{arg}' * arity
        for part in range(2):
            self.put('{')
            self.put(d.pick(('', '\\begin{center}', '\\begin{minipage}{1cm}', '\\par', '\\[', '\\verb|',
                             '\\end{center}', '\\begin{itemize}\\item', '\\def\\p{\\end{center}\\begin{center}}',
                             '\\bf ', '$', '{', '}')))
            self.body(depth, arity if part == 0 else 0)
            self.close('}')
        self.envs[name] = head

    def use_environment(self, depth, math):
        d = self.d
        if not self.envs:
            return self.environment(depth, math)
        name = d.pick(sorted(self.envs))
        self.around('\\begin{%s}' % name + (self.envs[name] if d.chance(85) else ''), '\\end{%s}' % name, depth, False)

    def let(self, depth, math):
        d = self.d
        for _ in range(d.between(1, 3)):
            self.put(d.pick(('\\let', '\\global\\let', '\\let')) + d.pick(MACRO_NAMES))
            self.put(d.pick(('', '=', ' = ', ' ')))
            self.put(d.pick(MACRO_NAMES + ('\\relax', '\\section', '\\textbf', '\\undefined', 'a', '{', '\\begin')))
            if d.chance(40):
                self.put(' ')

    def registers(self, depth, math):
        d = self.d
        counter, length, dimen = d.pick(COUNTERS), d.pick(LENGTHS), d.pick(DIMENS)
        self.put(d.pick((
            '\\newcount%s' % counter, '\\newcount%s %s=5 ' % (counter, counter), '\\advance%s by %d ' % (counter, d.below(9)),
            '\\advance%s -1' % counter, '\\multiply%s 2 ' % counter, '\\divide%s by 3' % counter, '%s=%d ' % (counter, d.below(99)),
            '\\the%s' % counter, '\\number%s ' % counter, '\\newlength{%s}' % length, '\\setlength{%s}{%s}' % (length, dimen),
            '\\setlength%s{%s}' % (length, dimen), '\\addtolength{%s}{%s}' % (length, dimen), '\\newdimen%s' % length,
            '%s=%s ' % (length, dimen), '\\setcounter{page}{3}', '\\addtocounter{x}{-1}', '\\newcounter{x}',
            '\\stepcounter{x}', '\\value{x}', '\\setlength{%s}' % length, '\\newskip\\s \\s=1pt plus 1fil',
            '\\hspace{%s}' % dimen, '\\vspace*{%s}' % dimen, '\\hskip %s' % dimen, '\\kern%s' % dimen,
            '\\rule{%s}{%s}' % (dimen, dimen))))

    def conditional(self, depth, math):
        d = self.d
        test = d.pick(('\\iftrue', '\\iffalse', '\\ifnum1<2', '\\ifnum\\c>3 ', '\\ifnum 10=10', '\\ifx\\a\\b',
                       '\\ifx\\x\\undefined', '\\ifcase\\c ', '\\ifcase 2', '\\ifmmode', '\\ifthenelse',
                       '\\@ifstar', '\\@ifnextchar[', '\\@ifnextchar*'))
        if test in ('\\ifthenelse', '\\@ifstar') or test.startswith('\\@ifnextchar'):
            if test == '\\ifthenelse':
                self.put(test + d.pick(('{\\equal{a}{b}}', '{\\value{x}>1}', '{\\boolean{b}}', '{')))
            else:
                self.put(test)
            for _ in range(2):
                self.around('{', '}', depth, math, small=True)
            if test != '\\ifthenelse' and d.chance(50):
                self.put(d.pick(('*', '[x]', ' word')))
            return
        self.put(test + d.pick((' ', '', '\n')))
        self.block(depth + 1, math, small=True)
        if test.startswith('\\ifcase'):
            for _ in range(d.between(0, 3)):
                self.put('\\or ')
                self.block(depth + 1, math, small=True)
        if d.chance(60):
            self.put('\\else ')
            self.block(depth + 1, math, small=True)
        if d.chance(88):
            self.put('\\fi ')

    def box(self, depth, math):
        d = self.d
        command = d.pick(('\\parbox', '\\makebox', '\\framebox', '\\raisebox', '\\colorbox', '\\fcolorbox',
                          '\\textcolor', '\\definecolor', '\\color', '\\resizebox', '\\scalebox', '\\pbox',
                          '\\mbox', '\\fbox', '\\pagecolor'))
        self.put(command)
        optional = {'\\parbox': ('[t]', '[c][2cm]', '[b][1cm][s]', '['), '\\makebox': ('[2cm]', '[2cm][l]', '[', '[\\width]'),
                    '\\framebox': ('[1cm][r]', '[', '[3em]'), '\\raisebox': ('', ''), '\\textcolor': ('[rgb]', '')}
        if command in optional and d.chance(50):
            self.put(d.pick(optional[command]))
        first = {'\\parbox': '{3cm}', '\\raisebox': '{1ex}', '\\colorbox': '{%s}', '\\fcolorbox': '{%s}{blue}',
                 '\\textcolor': '{%s}', '\\definecolor': '{mine}{rgb}{0.1,0.2,0.3}', '\\color': '{%s}',
                 '\\resizebox': '{!}{1cm}', '\\scalebox': '{2}', '\\pbox': '{3cm}', '\\pagecolor': '{%s}'}
        if command in first:
            text = first[command]
            self.put(text % d.pick(COLOURS) if '%s' in text else text)
            if command == '\\raisebox' and d.chance(40):
                self.put('[0pt][0pt]')
        if command in ('\\definecolor', '\\color', '\\pagecolor'):
            return
        if d.chance(20):
            # A box nested in the box's first argument.
            self.put('{')
            self.box(depth + 1, math)
            self.close('}')
            return
        self.around('{', '}', depth, False, small=True)

    def sectioning(self, depth, math):
        d = self.d
        self.put(d.pick(SECTIONS))
        if d.chance(20):
            self.put('[short]')
        self.around('{', '}', depth, False, small=True)
        self.put(d.pick(('\n', '\n\n', ' ', '\\label{sec:a}\n')))

    def referencing(self, depth, math):
        d = self.d
        command = d.pick(CITING + ('\\url', '\\href', '\\footnote', '\\footnote', '\\url'))
        self.put(command)
        if command == '\\url':
            self.put(d.pick(('{http://example.org/a_b%c#d}', '{www.x.de/~me}', '|http://a.b/{|', '{http://a')))
        elif command == '\\href':
            self.put('{http://x.org/a%20b}{')
            self.block(depth + 1, False, small=True)
            self.put('}')
        elif command == '\\footnote':
            if d.chance(20):
                self.put('[3]')
            self.around('{', '}', depth, False, small=True)
        else:
            if d.chance(20):
                self.put(d.pick(('[p.~3]', '[see][ch. 2]', '[')))
            self.put(d.pick(('{key}', '{a,b}', '{sec:intro}', '{Müller2014}', '{', '{a}{b}')))

    def font(self, depth, math):
        d = self.d
        if d.chance(40):
            self.put(d.pick(SWITCHES) + d.pick((' ', '{}', '\n')))
            return
        self.around(d.pick(FONTS) + '{', '}', depth, math, small=True)

    def symbols(self, depth, math):
        d = self.d
        for _ in range(d.between(1, 3)):
            self.put(d.pick(TEXT_SYMBOLS))
            self.put(d.pick(('', ' ', '{}', 'x')))

    def unbalanced(self, depth, math):
        self.put(self.d.pick(OPENERS))
        if self.d.chance(50):
            self.words(depth, math)

    def stray(self, depth, math):
        self.put(self.d.pick(CLOSERS))

    def preamble_line(self, depth, math):
        d = self.d
        self.put(d.pick(('\\usepackage{xcolor}', '\\usepackage[utf8]{inputenc}', '\\usepackage{amsmath,amssymb}',
                         '\\documentclass{article}', '\\documentclass[11pt]{book}', '\\input{chapter}',
                         '\\include{x}', '\\maketitle', '\\tableofcontents', '\\makeatletter', '\\makeatother',
                         '\\bibliography{refs}', '\\newtheorem{lemma}{Lemma}', '\\includegraphics[width=3cm]{a.png}',
                         '\\csname foo\\endcsname', '\\expandafter\\def\\csname x\\endcsname{y}', '\\noexpand\\x',
                         '\\string\\x', '\\char65 ', '\\pagestyle{empty}', '\\hypersetup{colorlinks=true}',
                         '\\graphicspath{{img/}}', '\\setcounter{secnumdepth}{2}', '\\author{A. Müller}',
                         '\\date{\\today}', '\\title{On {\\LaTeX}}', '\\frontmatter', '\\appendix',
                         '\\lstset{basicstyle=\\ttfamily}', '\\newtheorem{lemma}{Lemma}[section]',
                         '\\DeclareMathOperator{\\id}{id}', '\\selectlanguage{ngerman}', '\\clearpage',
                         '\\catcode`\\@=11 ')))
        self.put(d.pick(('\n', ' ', '')))

    def block(self, depth, math, small=False):
        """A run of elements: words and spacing mostly, a construct now and
        then, fewer and shallower the deeper the run."""
        d = self.d
        if depth > self.max_depth:
            self.words(depth, math)
            return
        count = d.between(1, 3 if small else 8)
        while self.size < self.limit and (count > 0 or depth == 0):
            family = d.weighted(FAMILIES)
            family(self, depth, math)
            count -= 1


# The families and their weights. Fixed: the draws of every seed go through
# this table (see the head of the file).
FAMILIES = (
    (30, Document.words), (12, Document.spacing), (3, Document.comment), (5, Document.group),
    (2, Document.brackets), (5, Document.formula), (3, Document.math_atoms), (4, Document.environment),
    (2, Document.verb), (4, Document.define), (3, Document.newcommand), (6, Document.call),
    (2, Document.newenvironment), (3, Document.use_environment), (2, Document.let), (3, Document.registers),
    (4, Document.conditional), (4, Document.box), (2, Document.sectioning), (3, Document.referencing),
    (4, Document.font), (3, Document.symbols), (2, Document.unbalanced), (2, Document.stray),
    (1, Document.preamble_line),
)


def document(seed, index):
    draws = Draws(Draws((seed << 32) ^ index ^ 0x6D6F7276616E65).next())
    doc = Document(draws)
    skeleton = draws.chance(40)
    if skeleton:
        doc.put(draws.pick(('\\documentclass{article}\n', '\\documentclass[a4paper]{report}\n', '')))
        for _ in range(draws.between(0, 4)):
            draws.pick((doc.preamble_line, doc.define, doc.newcommand, doc.newenvironment, doc.registers))(0, False)
            doc.put('\n')
        doc.put('\\begin{document}\n')
    doc.block(0, False)
    if skeleton and draws.chance(85):
        doc.put(draws.pick(('\n\\end{document}\n', '\\end{document}', '\n\\end{document}\ntrailing words\n')))
    return ''.join(doc.out)


# The SHA-256 of documents 0 to 199 of seed 1, one after another: --check
# tells whether this script still writes what it wrote when it was made.
FINGERPRINT = '4b4aada15272478b6899d9c2700d6c279f3a88f20e86f9d112494fba5536d721'


def fingerprint():
    digest = hashlib.sha256()
    for index in range(200):
        digest.update(document(1, index).encode('latin-1'))
    return digest.hexdigest()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n\n')[0])
    parser.add_argument('--seed', type=int, default=1)
    parser.add_argument('--count', type=int, default=1000)
    parser.add_argument('--first', type=int, default=0)
    parser.add_argument('--check', action='store_true',
                        help='exit 1 when the documents of a seed are no longer those they were')
    parser.add_argument('outdir', nargs='?')
    args = parser.parse_args()
    if args.check:
        if fingerprint() != FINGERPRINT:
            sys.exit('make_random_documents: the documents of a seed have changed; '
                     'the grammar changes only under an option of its own')
        return
    if args.outdir is None:
        parser.error('OUTDIR is needed')
    os.makedirs(args.outdir, exist_ok=True)
    for index in range(args.first, args.first + args.count):
        name = os.path.join(args.outdir, 'r%d-%05d.tex' % (args.seed, index))
        with open(name, 'w', encoding='latin-1', newline='') as f:
            f.write(document(args.seed, index))


if __name__ == '__main__':
    main()
