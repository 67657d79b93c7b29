#!/usr/bin/env python3
"""Writes a long real document: the preamble of a book from the corpus, its
body (between \\begin{document} and \\end{document}) repeated as a whole until
the document reaches the given size, and the closing \\end{document}. With
an environment name, the repeated body lies inside that one environment, as
the body of a two-column paper lies inside one multicols environment.
Usage: make_repeated_book.py BOOK OUTPUT [MEGABYTES, default 5] [ENVIRONMENT]"""
import sys

book = open(sys.argv[1], 'rb').read()
size = int(float(sys.argv[3]) * 1_000_000) if len(sys.argv) > 3 else 5_000_000
opener, closer = b'\\begin{document}', b'\\end{document}'
start = book.index(opener) + len(opener)
end = book.rindex(closer)
preamble, body, tail = book[:start], book[start:end], book[end:]
copies = max(1, -(-(size - len(preamble) - len(tail)) // len(body)))
if len(sys.argv) > 4:
    name = sys.argv[4].encode('latin-1')
    opening = b'\\begin{' + name + b'}' + (b'{2}' if name.startswith(b'multicols') else b'')
    body_text = opening + body * copies + b'\\end{' + name + b'}\n'
else:
    body_text = body * copies
open(sys.argv[2], 'wb').write(preamble + body_text + tail)
