#!/usr/bin/env python3
"""Checks the lookup data files delivered in this folder.

For every CSV file it verifies: UTF-8 text, the header (field names without
prefix, in record order), the number of values in each row, that every text
fits its field (counted in characters) and can be stored in Windows-1252, that
numbers fit their integer type, and that the values of every unique key are
unique ignoring case. It also checks the few rows the program relies on.

Usage: python3 check_data.py [FOLDER]   (default: the folder of this script)
Exits 0 when everything is right; otherwise prints the first problem found and
exits 1.
"""
import csv
import io
import os
import sys

# Field kinds: ("text", n) fixed text of n characters; ("memo", n) memo of up
# to n characters; ("uint16",) unsigned 16-bit integer.
# Keys: (name, [fields], unique). Every key on text fields ignores case.
TABLES = [
    {
        "file": "Giro.csv", "table": "Giro",
        "fields": [("CODIGO", "text", 5), ("GIRO", "text", 100)],
        "keys": [("GIR:CLAVECODIGO", ["CODIGO"], False),
                 ("GIR:CLAVEGIRO", ["GIRO"], True)],
    },
    {
        "file": "Geografica.csv", "table": "Geografica",
        "fields": [("DEPARTAMENTO", "text", 30), ("LOCALIDAD", "text", 30)],
        "keys": [("GEO:CLAVEBICACIONLOCALIZACION", ["DEPARTAMENTO", "LOCALIDAD"], False),
                 ("GEO:CLAVEDEPARTAMENTO", ["DEPARTAMENTO"], False),
                 ("GEO:CLAVELOCALIDAD", ["LOCALIDAD"], False)],
    },
    {
        "file": "Pais.csv", "table": "Pais",
        "fields": [("PAIS", "text", 20)],
        "keys": [("PAS:CLAVEPAIS", ["PAIS"], False)],
    },
    {
        "file": "Bancos.csv", "table": "Bancos",
        "fields": [("BANCO", "text", 30)],
        "keys": [("BAN:CLAVEBANCO", ["BANCO"], False)],
    },
    {
        "file": "Complejidades.csv", "table": "Complejidades",
        "fields": [("DESCRIPCION", "text", 40), ("CODIGO", "text", 5),
                   ("CALEFACCION", "uint16"), ("ELECTRICA", "uint16"),
                   ("ACUSTICA", "uint16"), ("RESULTANTE", "text", 5)],
        "keys": [("COMP:CLAVEDESCRIPCION", ["DESCRIPCION"], False)],
    },
    {
        "file": "Version.csv", "table": "Version",
        "fields": [("VERSION", "text", 10)],
        "keys": [("VER:CLAVEVERSION", ["VERSION"], False)],
    },
    {
        "file": "Ayudas.csv", "table": "Ayudas",
        "fields": [("TIPO", "text", 20), ("AYUDA", "memo", 5000)],
        "keys": [("AYU:CLAVETIPO", ["TIPO"], False)],
    },
]

# Keys that allow duplicates in the table but whose values this data keeps
# distinct all the same (a lookup by them must find one row).
DISTINCT = {
    "Giro.csv": [["CODIGO"]],
    "Geografica.csv": [["DEPARTAMENTO", "LOCALIDAD"]],
    "Pais.csv": [["PAIS"]],
    "Bancos.csv": [["BANCO"]],
    "Complejidades.csv": [["DESCRIPCION", "CALEFACCION", "ELECTRICA", "ACUSTICA"]],
    "Version.csv": [["VERSION"]],
    "Ayudas.csv": [["TIPO"]],
}

# Rows the program relies on: (file, {field: value}), matched exactly.
REQUIRED_ROWS = [
    ("Giro.csv", {"CODIGO": "1111", "GIRO": "NO APLICA"}),
    ("Pais.csv", {"PAIS": "URUGUAY"}),
    ("Bancos.csv", {"BANCO": "BROU"}),
    ("Version.csv", {"VERSION": "3"}),
] + [("Ayudas.csv", {"TIPO": topic})
     for topic in ("General", "Cuentas", "Contable", "Antecedentes", "Ampliaciones")]


class Problem(Exception):
    pass


def memo_length(value):
    """Characters the memo takes once each line break is stored as CR LF."""
    return len(value.replace("\r\n", "\n").replace("\r", "\n").replace("\n", "\r\n"))


def check_value(where, field, value):
    name, kind = field[0], field[1]
    if kind == "uint16":
        if not value.isdigit() or not 0 <= int(value) <= 65535:
            raise Problem(f"{where}: {name} must be a whole number from 0 to 65535, got {value!r}")
        return
    try:
        value.encode("cp1252")
    except UnicodeEncodeError as exc:
        bad = value[exc.start:exc.end]
        raise Problem(f"{where}: {name} has {bad!r}, which Windows-1252 cannot store")
    if value == "":
        raise Problem(f"{where}: {name} is empty")
    if kind == "text":
        width = field[2]
        if len(value) > width:
            raise Problem(f"{where}: {name} has {len(value)} characters, more than its {width}: {value!r}")
        if value != value.strip():
            raise Problem(f"{where}: {name} has leading or trailing blanks: {value!r}")
        if any(ord(c) < 32 for c in value):
            raise Problem(f"{where}: {name} has a control character or line break: {value!r}")
    elif kind == "memo":
        limit = field[2]
        size = memo_length(value)
        if size > limit:
            raise Problem(f"{where}: {name} takes {size} characters (line breaks as CR LF), more than its {limit}")
        if any(ord(c) < 32 and c not in "\r\n\t" for c in value):
            raise Problem(f"{where}: {name} has a control character")


def fold(values):
    return tuple(v.upper() for v in values)


def check_file(folder, layout):
    path = os.path.join(folder, layout["file"])
    fname = layout["file"]
    if not os.path.isfile(path):
        raise Problem(f"{fname}: file missing (table {layout['table']})")
    with open(path, "rb") as f:
        raw = f.read()
    if raw.startswith(b"\xef\xbb\xbf"):
        raise Problem(f"{fname}: starts with a byte order mark; write plain UTF-8")
    try:
        text = raw.decode("utf-8")
    except UnicodeDecodeError as exc:
        raise Problem(f"{fname}: not valid UTF-8 at byte {exc.start}")
    try:
        rows = list(csv.reader(io.StringIO(text, newline=""), strict=True))
    except csv.Error as exc:
        raise Problem(f"{fname}: badly formed CSV: {exc}")
    if not rows:
        raise Problem(f"{fname}: empty file")
    header = [f[0] for f in layout["fields"]]
    if rows[0] != header:
        raise Problem(f"{fname}: header is {','.join(rows[0])!r}, expected {','.join(header)!r}")
    records = rows[1:]
    if not records:
        raise Problem(f"{fname}: no records")
    seen = {}
    for number, row in enumerate(records, start=2):
        where = f"{fname} record on line {number}"
        if len(row) != len(header):
            raise Problem(f"{where}: {len(row)} values, expected {len(header)}")
        for field, value in zip(layout["fields"], row):
            check_value(where, field, value)
        record = dict(zip(header, row))
        unique_keys = [(k, flds, "unique key") for k, flds, unique in layout["keys"] if unique]
        unique_keys += [("/".join(flds), flds, "values kept distinct")
                        for flds in DISTINCT.get(fname, [])]
        for key, flds, what in unique_keys:
            value = fold(record[f] for f in flds)
            first = seen.setdefault((key, value), number)
            if first != number:
                raise Problem(f"{where}: {key} ({what}, ignoring case) repeats "
                              f"{'/'.join(record[f] for f in flds)!r} of line {first}")
    return [dict(zip(header, r)) for r in records]


def main(argv):
    folder = argv[1] if len(argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    data = {}
    try:
        for layout in TABLES:
            data[layout["file"]] = check_file(folder, layout)
        for fname, wanted in REQUIRED_ROWS:
            if not any(all(r[k] == v for k, v in wanted.items()) for r in data[fname]):
                shown = ", ".join(f"{k}={v!r}" for k, v in wanted.items())
                raise Problem(f"{fname}: the program needs a record with {shown}")
        # The complexity result is the program letter and the three ratings.
        for number, r in enumerate(data["Complejidades.csv"], start=2):
            expected = r["CODIGO"] + r["CALEFACCION"] + r["ELECTRICA"] + r["ACUSTICA"]
            if any(r[f] not in ("0", "1") for f in ("CALEFACCION", "ELECTRICA", "ACUSTICA")) \
                    or r["RESULTANTE"] != expected:
                raise Problem(f"Complejidades.csv record on line {number}: ratings must be 0 or 1 "
                              f"and RESULTANTE the code followed by them ({expected!r})")
    except Problem as problem:
        print(f"check_data: {problem}", file=sys.stderr)
        return 1
    counts = ", ".join(f"{name} {len(rows)}" for name, rows in data.items())
    print(f"check_data: all lookup files are correct ({counts})")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
