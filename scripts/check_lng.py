#!/usr/bin/env python3
"""Checks the structure of an interface language file (data/velbrook.lng).

Usage: check_lng.py [FILE] [--source EN] [--target RU]

The file is Windows-1251 text. After a "[Languages]" section come
dictionary blocks separated by empty lines; a block holds "EN:>text" and
"RU:>translation"; lines beginning with "//" are comments. The checker
reports, with the file name and line number:
  - bytes that are not Windows-1251;
  - blocks without a source or target line, or with an empty text, or with
    a language line given twice, or with lines that belong to no language;
  - a last block that no empty line ends (the program would drop it);
  - source texts that appear twice (compared without regard to case and to
    blanks at their ends, as the program looks them up);
  - translations whose printf directives (%s, %d, %5.2f, ...), numbered
    arguments (%1, %2) or encoded control characters (%0D%0A) differ from
    the source's, or whose count of "&" accelerator marks differs;
  - a "Default" key in [Languages] (the shipped file leaves the choice to
    the user and the locale).
Exit status 0 when the file is sound, 1 otherwise.
"""

import argparse
import re
import sys

# printf directives with flags, width and precision, then %1-style arguments,
# then encoded characters below 32 ("%0D"). "%%" is a literal percent sign.
PLACEHOLDER = re.compile(r"%%|%[0-1][0-9A-F]|%-?\d*(?:\.\d+)?[sdux]|%\d+")


def placeholders(text):
    found = []
    for match in PLACEHOLDER.finditer(text):
        token = match.group(0)
        if token == "%%":
            continue
        found.append(token)
    return found


def accelerators(text):
    # "&&" shows a literal ampersand; it is not an accelerator.
    return text.replace("&&", "").count("&")


class Checker:
    def __init__(self, path, source, target):
        self.path = path
        self.source = source + ":>"
        self.target = target + ":>"
        self.errors = []
        self.entries = 0

    def error(self, line_no, message):
        self.errors.append(f"{self.path}:{line_no}: {message}")

    def run(self):
        try:
            with open(self.path, "rb") as f:
                raw = f.read()
        except OSError as e:
            self.errors.append(f"{self.path}: cannot be read: {e.strerror}")
            return
        pieces = raw.split(b"\n")
        if pieces and pieces[-1] == b"":
            pieces.pop()  # the newline that ends the last line starts no line
        lines = []
        for number, raw_line in enumerate(pieces, start=1):
            try:
                lines.append((number, raw_line.decode("cp1251").strip()))
            except UnicodeDecodeError as e:
                self.error(number, f"not Windows-1251 text (byte {e.start + 1})")
                lines.append((number, ""))
        self.check_header(lines)
        self.check_blocks(lines)

    def check_header(self, lines):
        if not lines or lines[0][1] != "[Languages]":
            self.error(1, 'the file does not begin with "[Languages]"')
        for number, text in lines:
            if text == "":
                break
            key = text.split("=", 1)[0].strip()
            if key.lower() == "default":
                self.error(number, '"Default" is set; the shipped file leaves the language open')

    def check_blocks(self, lines):
        seen = {}
        block = []
        in_header = True
        for number, text in lines:
            if text.startswith("//"):
                continue
            if text:
                block.append((number, text))
                continue
            if block and not in_header:
                self.check_block(block, seen)
            if block:
                in_header = False
            block = []
        if block:
            self.error(block[-1][0], "the last block has no empty line after it")

    def check_block(self, block, seen):
        first = block[0][0]
        sources = [(n, t[len(self.source):]) for n, t in block if t.startswith(self.source)]
        targets = [(n, t[len(self.target):]) for n, t in block if t.startswith(self.target)]
        for n, t in block:
            if not (t.startswith(self.source) or t.startswith(self.target)):
                self.error(n, f"line belongs to no language: {t!r}")
        if len(sources) != 1 or len(targets) != 1:
            self.error(first, f"block needs one {self.source} and one {self.target} line")
            return
        (src_no, src), (tgt_no, tgt) = sources[0], targets[0]
        if not src.strip():
            self.error(src_no, "empty source text")
            return
        if not tgt.strip():
            self.error(tgt_no, f"no translation for {src!r}")
            return
        self.entries += 1
        key = src.strip().lower()
        if key in seen:
            self.error(src_no, f"{src!r} is already translated at line {seen[key]}")
        else:
            seen[key] = src_no
        if placeholders(src) != placeholders(tgt):
            self.error(tgt_no, f"placeholders differ: {placeholders(src)} against {placeholders(tgt)}")
        if accelerators(src) != accelerators(tgt):
            self.error(tgt_no, f'"&" marks differ: {accelerators(src)} against {accelerators(tgt)}')


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("file", nargs="?", default="data/velbrook.lng")
    parser.add_argument("--source", default="EN")
    parser.add_argument("--target", default="RU")
    args = parser.parse_args(argv)
    checker = Checker(args.file, args.source, args.target)
    checker.run()
    for message in checker.errors:
        print(message, file=sys.stderr)
    if checker.errors:
        print(f"{args.file}: {len(checker.errors)} problem(s)", file=sys.stderr)
        return 1
    print(f"{args.file}: {checker.entries} entries, no problems")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
