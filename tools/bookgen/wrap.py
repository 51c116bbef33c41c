#!/usr/bin/env python3
"""Re-wraps the sample book's UTF-8 source into the CP949 file the reader ships with.

    python3 tools/bookgen/wrap.py            # data/sample.utf8.txt -> data/sample.txt
    python3 tools/bookgen/wrap.py --check    # also prove the result loads back as the source
    python3 tools/bookgen/wrap.py --check-book BOOK.txt   # the same proof for a tav_bookgen book

The source holds one paragraph per line and empty lines between paragraphs. The output is
hard-wrapped at 70 CP949 bytes with CR LF line ends, the way old Korean text files are. A line
breaks at a space when that leaves it at least 64 bytes long, and keeps the space at its end: the
reader joins wrapped lines without a separator, so the space must travel with the line. Otherwise
it breaks between two characters, never inside one, and a line never begins with a space. Every line of a paragraph but its last is
thereby longer than 90 % of the typical width, which is what makes the reader join them again.
A word longer than a line (the long address in chapter 5) is cut at the width.
"""

import os
import sys

WIDTH = 70          # CP949 bytes per line, line end excluded
MIN_AT_SPACE = 64   # a break at a space must leave at least this many bytes on the line

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
SOURCE = os.path.join(ROOT, "data", "sample.utf8.txt")
TARGET = os.path.join(ROOT, "data", "sample.txt")


def wrap_paragraph(par):
    """Returns the CP949 lines of one paragraph (a str without line ends)."""
    chars = [c.encode("cp949") for c in par]   # raises on anything CP949 cannot hold
    lines = []
    line = []
    width = 0
    i = 0
    while i < len(chars):
        c = chars[i]
        if c == b" ":
            # The word after this space: does it still fit on the line, space included?
            j = i + 1
            word = 0
            while j < len(chars) and chars[j] != b" ":
                word += len(chars[j])
                j += 1
            trailing = 0 if j == len(chars) else 1
            if width + 1 <= WIDTH and width + 1 + word + trailing > WIDTH and width + 1 >= MIN_AT_SPACE:
                line.append(c)
                lines.append(b"".join(line))
                line, width = [], 0
                i += 1
                continue
        if width + len(c) > WIDTH:
            carry = []
            if c == b" ":
                # The word before this space filled the line exactly. A space opening the next line
                # would look like an indent, so move the word's last syllable (and any punctuation
                # after it) down instead, or the last letter of an ASCII word.
                k = len(line)
                while k > 0 and len(line[k - 1]) == 1 and line[k - 1] != b" " and len(line) - k < 3:
                    k -= 1
                if k == 0 or len(line[k - 1]) != 2:
                    k = len(line)  # an ASCII word: move its last letter
                if k > 0 and line[k - 1] != b" " and width - sum(map(len, line[k - 1:])) >= MIN_AT_SPACE:
                    carry = line[k - 1:]
                    line = line[:k - 1]
            lines.append(b"".join(line))
            line, width = carry, sum(map(len, carry))
        line.append(c)
        width += len(c)
        i += 1
    if line:
        lines.append(b"".join(line))
    return lines


def wrap(source_text):
    out = []
    for par in source_text.split("\n"):
        if par == "":
            out.append(b"")
        else:
            out.extend(wrap_paragraph(par))
    return b"".join(l + b"\r\n" for l in out)


def load_like_reader(data):
    """The reader's book loader in miniature: normalise, hard-wrap test, typical width, joining,
    trimming. Returns the paragraphs and the figures that decided them."""
    buf = bytearray()
    lines = []
    start = 0
    for b in data:
        if b in (0, 10):
            lines.append(bytes(buf[start:]))
            buf.append(0)
            start = len(buf)
        elif b == 13:
            continue
        elif b < 32:
            buf.append(32)
        else:
            buf.append(b)
    if len(buf) > start:
        lines.append(bytes(buf[start:]))
    long3 = sum(1 for l in lines if len(l) > 3)
    long150 = sum(1 for l in lines if len(l) > 150)
    figures = {"lines": len(lines), "long3": long3, "long150": long150}
    if long3 and long150 * 100 // long3 < 10:
        lens = sorted((len(l) for l in lines), reverse=True)
        k = long3 * 20 // 100 + 1
        w = sum(lens[:k]) // k
        t = w - w * 10 // 100
        figures.update(W=w, T=t)
        pieces = []
        new_par, prev_indent = True, 0
        for i, l in enumerate(lines):
            indent = len(l) - len(l.lstrip(b" "))
            if new_par:
                pieces.append(l)
            else:
                pieces[-1] += l[min(indent, prev_indent):]
            prev_indent = indent
            if i + 1 < len(lines):
                if len(l) > t:
                    new_par = False
                if len(lines[i + 1]) == 0:
                    new_par = True
    else:
        pieces = lines
    return [p.strip(b" ") for p in pieces], figures


def split_safe(line):
    """True when no two-byte character straddles the line's end."""
    i = 0
    while i < len(line):
        i += 2 if line[i] >= 0x80 else 1
    return i == len(line)


def check(data, source_text):
    ok = True
    round_trip = data.decode("cp949").encode("cp949")
    print("CP949 round trip:", "same bytes" if round_trip == data else "DIFFERENT")
    ok &= round_trip == data
    raw_lines = data.split(b"\r\n")
    assert raw_lines[-1] == b""
    raw_lines = raw_lines[:-1]
    bare_lf = data.count(b"\n") - data.count(b"\r\n")
    print("bytes:", len(data), " lines:", len(raw_lines), " bare LF:", bare_lf)
    ok &= bare_lf == 0
    split = [n for n, l in enumerate(raw_lines, 1) if not split_safe(l)]
    print("lines ending inside a two-byte character:", len(split), split[:5])
    ok &= not split
    hangul = sum(1 for c in source_text if "\uac00" <= c <= "\ud7a3")
    ext = sorted({c for c in source_text if "\uac00" <= c <= "\ud7a3" and c.encode("cp949")[0] < 0xB0})
    hanja = sorted({c for c in source_text if "\u4e00" <= c <= "\u9fff"})
    print("Hangul syllables:", hangul, " outside KS X 1001:", " ".join(ext), " Hanja:", "".join(hanja))
    hist = {}
    for l in raw_lines:
        key = "0" if not l else "%d-%d" % ((len(l) - 1) // 10 * 10 + 1, (len(l) - 1) // 10 * 10 + 10)
        hist[key] = hist.get(key, 0) + 1
    full = [len(l) for l in raw_lines if len(l) >= MIN_AT_SPACE]
    print("line lengths:", ", ".join("%s: %d" % (k, hist[k]) for k in sorted(hist, key=lambda s: int(s.split("-")[0]))))
    print("lines of %d..%d bytes:" % (MIN_AT_SPACE, WIDTH), len(full), " longest:", max(len(l) for l in raw_lines))
    paragraphs, figures = load_like_reader(data)
    expected = [p.strip(" ").encode("cp949") for p in source_text.split("\n")]
    print("loader figures:", figures)
    print("paragraphs after joining:", len(paragraphs), " non-empty:", sum(1 for p in paragraphs if p),
          " expected:", len(expected))
    if paragraphs != expected:
        ok = False
        for n, (a, b) in enumerate(zip(paragraphs, expected)):
            if a != b:
                print("first difference at paragraph", n)
                print("  got:     ", a.decode("cp949")[:80])
                print("  expected:", b.decode("cp949")[:80])
                break
    else:
        print("joined paragraphs equal the source paragraphs")
    longest = max(paragraphs, key=lambda p: max((len(w) for w in p.split(b" ")), default=0))
    print("longest word:", max(len(w) for w in longest.split(b" ")), "bytes")
    return ok


def check_book(path):
    """Checks a book written by tav_bookgen: CP949 that round-trips, CR LF only, no split
    character, no line opening with a space, and every block between empty lines loading back
    as exactly one paragraph."""
    with open(path, "rb") as f:
        data = f.read()
    ok = data.decode("cp949").encode("cp949") == data
    print("CP949 round trip:", "same bytes" if ok else "DIFFERENT")
    raw = data.split(b"\r\n")[:-1]
    bare_lf = data.count(b"\n") - data.count(b"\r\n")
    split = sum(1 for l in raw if not split_safe(l))
    indented = sum(1 for l in raw if l.startswith(b" "))
    print("bytes:", len(data), " lines:", len(raw), " bare LF:", bare_lf, " split characters:", split,
          " lines opening with a space:", indented, " longest:", max(map(len, raw)))
    ok &= bare_lf == 0 and split == 0 and indented == 0
    blocks = []
    current = []
    for l in raw:
        if l:
            current.append(l)
        else:
            if current:
                blocks.append(b"".join(current).strip(b" "))
            blocks.append(b"")
            current = []
    if current:
        blocks.append(b"".join(current).strip(b" "))
    # Title lines stay apart from the line after them only because they are followed by an
    # empty line; a block of several lines must come back whole.
    paragraphs, figures = load_like_reader(data)
    print("loader figures:", figures)
    same = paragraphs == blocks
    print("paragraphs:", len(paragraphs), " blocks:", len(blocks), " equal:", same)
    return ok and same


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--check-book":
        sys.exit(0 if check_book(sys.argv[2]) else "wrap.py: check failed")
    with open(SOURCE, encoding="utf-8", newline="") as f:
        source_text = f.read()
    if "\r" in source_text:
        sys.exit("wrap.py: the source must use LF line ends")
    if source_text.endswith("\n"):
        source_text = source_text[:-1]
    data = wrap(source_text)
    with open(TARGET, "wb") as f:
        f.write(data)
    if "--check" in sys.argv[1:]:
        if not check(data, source_text):
            sys.exit("wrap.py: check failed")


if __name__ == "__main__":
    main()
