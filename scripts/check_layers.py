#!/usr/bin/env python3
"""Layers point down only: each folder of the program includes only its own headers and those of
the layers below it, and the four procedure folders never include each other. Tests, which may
bring layers together, are not checked."""
import re
import sys
from pathlib import Path

RUNTIME = {"runtime"}
FRAMEWORK = RUNTIME | {"framework"}
DICTIONARY = FRAMEWORK | {"dictionary"}
COMMON = DICTIONARY | {"common"}
PROCEDURES = ("registry", "reports", "transmission", "bim")

# Folder -> the folders of ours its files may include.
ALLOWED = {
    "runtime": RUNTIME,
    "framework": FRAMEWORK,
    "dictionary": DICTIONARY,
    "common": COMMON,
    **{folder: COMMON | {folder} for folder in PROCEDURES},
    "exportlib": RUNTIME | {"exportlib"},
    "tlswrap": {"tlswrap"},
}
OURS = set(ALLOWED) | {"shell", "tools", "testsupport", "bench", "fuzz"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"/]+)/')


def faults(root: Path):
    for folder, allowed in ALLOWED.items():
        for source in sorted((root / folder).rglob("*")):
            if source.suffix not in (".h", ".cpp") or "tests" in source.parts:
                continue
            for number, line in enumerate(source.read_text(encoding="utf-8").splitlines(), 1):
                match = INCLUDE.match(line)
                if match and match.group(1) in OURS and match.group(1) not in allowed:
                    yield f"{source.relative_to(root)}:{number}: {folder}/ includes {match.group(1)}/"


def main() -> int:
    found = list(faults(Path(sys.argv[1])))
    for fault in found:
        print(fault)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
