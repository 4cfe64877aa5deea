#!/usr/bin/env python3
"""Line coverage of one reader, from gcov's JSON (gcov --json-format --stdout).

Usage: gcov ... | reader_coverage.py SOURCE_SUFFIX FUNCTION_REGEX
Counts the executable lines of the functions of SOURCE_SUFFIX whose demangled
names match FUNCTION_REGEX, and prints "reached total". With a third argument
"--missing", prints the numbers of the lines not reached instead.
"""
import json
import re
import sys


def documents(text):
    decoder = json.JSONDecoder()
    at = 0
    while at < len(text):
        while at < len(text) and text[at].isspace():
            at += 1
        if at >= len(text):
            break
        document, at = decoder.raw_decode(text, at)
        yield document


def main():
    suffix, pattern = sys.argv[1], re.compile(sys.argv[2])
    reached = set()
    total = set()
    for document in documents(sys.stdin.read()):
        for source in document.get("files", []):
            if not source["file"].endswith(suffix):
                continue
            chosen = {f["name"] for f in source.get("functions", [])
                      if pattern.search(f.get("demangled_name", f["name"]))}
            for line in source.get("lines", []):
                if line.get("function_name") not in chosen:
                    continue
                total.add(line["line_number"])
                if line["count"] > 0:
                    reached.add(line["line_number"])
    if len(sys.argv) > 3 and sys.argv[3] == "--missing":
        print(" ".join(str(n) for n in sorted(total - reached)))
        return
    print(len(reached), len(total))


if __name__ == "__main__":
    main()
