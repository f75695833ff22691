#!/usr/bin/env python3
"""Generates the result-code table source from the group list of the result-code
document.

Usage: gen_result_codes.py DOCUMENT.md OUTPUT.cpp [--section TITLE]

The document holds a section whose heading ends with TITLE (default
"Result-code table"). Inside it, after the line "*The rows.*", every bullet
line is one group:

  - "XY", FIRST to LAST, `NAME_PREFIX__`[, group notes]: `ITEM` (notes), `ITEM`, ...

Item notes (in parentheses) may hold a four-character code where the row leaves
the count, a quoted description, the words "described by the item text" and
"severity N". Group notes may say "described by its item text" and "of severity
N" for every row of the group.

Codes: first character the family digit, second the group, the last two count
the items of the group from "00" in the 34-symbol alphabet (digits, then A-Z
without I and O); an explicit code restarts the count from itself.

Rows of the exception groups (second code character "Z", and family 8) take
their descriptions from the exception error-name constants, so the output
refers to those constants instead of repeating the texts.
"""
import argparse
import re
import sys

ALPHABET = "0123456789ABCDEFGHJKLMNPQRSTUVWXYZ"
EXPECTED_ROWS = 624


def die(msg):
    sys.exit("gen_result_codes: " + msg)


def section_lines(path, title):
    lines = open(path, encoding="utf-8").read().split("\n")
    start = None
    for i, line in enumerate(lines):
        if line.startswith("# ") and line.rstrip().endswith(title):
            start = i
            break
    if start is None:
        die("no section titled %r" % title)
    end = len(lines)
    for j in range(start + 1, len(lines)):
        if lines[j].startswith("# "):
            end = j
            break
    return lines[start:end]


def group_lines(lines):
    try:
        first = next(i for i, l in enumerate(lines) if l.startswith("*The rows.*"))
    except StopIteration:
        die("no '*The rows.*' paragraph")
    out = []
    for line in lines[first + 1:]:
        if line.startswith("- "):
            out.append(line[2:])
        elif out and not line.strip():
            break
    return out


def split_top(text):
    """Splits at commas outside parentheses and quotes."""
    parts, depth, quote, cur = [], 0, False, ""
    for ch in text:
        if ch == '"':
            quote = not quote
        elif not quote and ch == "(":
            depth += 1
        elif not quote and ch == ")":
            depth -= 1
        if ch == "," and depth == 0 and not quote:
            parts.append(cur.strip())
            cur = ""
        else:
            cur += ch
    if cur.strip():
        parts.append(cur.strip())
    return parts


def code_value(code):
    return ALPHABET.index(code[2]) * len(ALPHABET) + ALPHABET.index(code[3])


def code_text(prefix, value):
    if value >= len(ALPHABET) ** 2:
        die("item count overflow in group " + prefix)
    return prefix + ALPHABET[value // len(ALPHABET)] + ALPHABET[value % len(ALPHABET)]


CODE_RE = re.compile(r"^[0-9][%s]{3}$" % ALPHABET)


def parse_group(line):
    m = re.match(r'^"([0-9A-Z]{2})", (\d+)(?: to (\d+))?, `([^`]+)`(.*?):\s(.*)$', line)
    if not m:
        die("bad group line: " + line)
    prefix, first, last, name_prefix, notes, items_text = m.groups()
    first = int(first)
    last = int(last) if last else first
    group_described = "described by its item text" in notes
    sev = re.search(r"of severity (\d+)", notes)
    group_severity = int(sev.group(1)) if sev else 3
    items_text = items_text.rstrip()
    if items_text.endswith("."):
        items_text = items_text[:-1]
    rows = []
    counter = 0
    for part in split_top(items_text):
        im = re.match(r"^`([^`]+)`(?:\s*\((.*)\))?$", part)
        if not im:
            die("bad item %r in group %s" % (part, prefix))
        item, note = im.group(1), im.group(2)
        name = name_prefix + item
        description = item if group_described else name
        severity = group_severity
        if note:
            for n in split_top(note):
                q = re.match(r'^"(.*)"$', n)
                if q and CODE_RE.match(q.group(1)) and q.group(1)[:2] == prefix:
                    counter = code_value(q.group(1))
                elif q:
                    description = q.group(1)
                elif n == "described by the item text":
                    description = item
                elif re.match(r"^severity \d+$", n):
                    severity = int(n.split()[1])
                else:
                    die("unknown item note %r in group %s" % (n, prefix))
        rows.append({
            "name": name,
            "severity": severity,
            "description": description,
            "code": code_text(prefix, counter),
            "exception": prefix[1] == "Z" or prefix[0] == "8",
        })
        counter += 1
    if len(rows) != last - first + 1:
        die("group %s has %d items, numbers say %d" % (prefix, len(rows), last - first + 1))
    return first, rows


def c_string(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def ident(text):
    return re.sub(r"[^A-Za-z0-9_]", "_", text)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("document")
    ap.add_argument("output")
    ap.add_argument("--section", default="Result-code table")
    args = ap.parse_args()

    rows = []
    for line in group_lines(section_lines(args.document, args.section)):
        first, group = parse_group(line)
        if first != len(rows):
            die("group starting at %d follows row %d" % (first, len(rows) - 1))
        rows.extend(group)

    if len(rows) != EXPECTED_ROWS:
        die("%d rows, expected %d" % (len(rows), EXPECTED_ROWS))
    names = [r["name"] for r in rows]
    if len(set(names)) != len(names):
        die("duplicate names")
    n_desc = len(set(r["description"] for r in rows))
    n_code = len(set(r["code"] for r in rows))
    if n_desc != 580 or n_code != 621:
        die("%d distinct descriptions and %d distinct codes, expected 580 and 621" % (n_desc, n_code))

    out = []
    out.append("// Generated by tools/gen_result_codes.py from the result-code group list;")
    out.append("// do not edit by hand.")
    out.append('#include "repository/resultcodes/ErrorCodeTable.h"')
    out.append("")
    out.append('#include "base/ExceptionNames.h"')
    out.append("")
    out.append("// Rows 0 to %d, then the terminator." % (len(rows) - 1))
    out.append("constexpr ErrorCodeTableRow ErrorCodeTable[kErrorCodeTableSize] = {")
    for i, r in enumerate(rows):
        if r["exception"]:
            desc = "ExceptionNames::" + ident(r["description"])
        else:
            desc = c_string(r["description"])
        out.append("    {%d, %s, %d, %s, %s, \"\"}," % (
            i, c_string(r["name"]), r["severity"], desc, c_string(r["code"])))
    out.append('    {0, "", 0, "", "", ""},')
    out.append("};")
    out.append("")
    open(args.output, "w", encoding="utf-8").write("\n".join(out))
    print("gen_result_codes: %d rows, %d descriptions, %d codes" % (len(rows), n_desc, n_code))


if __name__ == "__main__":
    main()
