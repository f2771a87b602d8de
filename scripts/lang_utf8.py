#!/usr/bin/env python3
"""Writes the language and help files of the Unicode plug-in: each OEM file (lang/*.lng, *.hlf)
decoded from its code page and written as UTF-8 with a byte-order mark, byte for byte the same
text otherwise (line ends, .Language lines, messages and topics in their order)."""
import argparse
import os
import sys

BOM = b"\xef\xbb\xbf"


def convert(source, target, codepage):
    with open(source, "rb") as f:
        data = f.read()
    if data.startswith(BOM):
        sys.exit(f"{source}: already UTF-8; the sources are OEM files")
    text = data.decode(codepage)  # every byte of an OEM code page is a character
    out = BOM + text.encode("utf-8")
    temporary = target + ".tmp"
    with open(temporary, "wb") as f:
        f.write(out)
    os.replace(temporary, target)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--codepage", default="cp866", help="the OEM files' code page")
    parser.add_argument("--out", required=True, help="folder of the UTF-8 files")
    parser.add_argument("sources", nargs="+")
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    for source in args.sources:
        convert(source, os.path.join(args.out, os.path.basename(source)), args.codepage)


if __name__ == "__main__":
    main()
