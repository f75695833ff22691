#!/usr/bin/env python3
"""Generates the band table source of the band helper from Markdown.

Usage: gen_band_tables.py BAND_DOCUMENT.md STANDARD_RANGES.md OUTPUT.cpp

BAND_DOCUMENT.md is the band arithmetic document: its sections are found by
their heading titles ("Band helper object and band tables", ...), and inside
them the tables by their header rows and the lists by their lead-in texts.
STANDARD_RANGES.md (tools/data/band_standard_ranges.md) holds the EARFCN and
NR-ARFCN ranges of the public standards that the document refers to by name
instead of listing them.

The output defines the constant arrays declared in
src/phonelib/band/BandTableData.h. Row counts are checked against the counts
the document states; any mismatch stops the generation.
"""
import re
import sys

# Values of the band document that contradict the public standard it cites
# and give wrong frequencies; the standard's value is used instead.
#   band type -> (field, document value, value used)
LTE_PARAMETER_MENDS = {
    20044: ("FDLLow/FULLow", 2240.0, 1447.0),  # LTE band 45 is 1447-1467 MHz
}


# Stated row counts that the document's own lists do not reach: the
# bandwidth list names 61 RF modes while the text says 63 rows. A missing row
# and a row with an empty list answer alike, so the listed rows are built.
#   table -> (stated count, rows listed)
KNOWN_COUNT_DIFFERENCES = {
    "LTEBandwidths": (63, 61),
}


def die(msg):
    sys.exit("gen_band_tables: " + msg)


# ---------------------------------------------------------------- Markdown

def read_sections(path):
    """Maps each level-1 heading title (text after the first ': ') to its body."""
    sections = {}
    title = None
    body = []
    for line in open(path, encoding="utf-8").read().split("\n"):
        if line.startswith("# "):
            if title is not None:
                sections[title] = "\n".join(body)
            head = line[2:]
            title = head.split(": ", 1)[1] if ": " in head else head
            body = []
        else:
            body.append(line)
    if title is not None:
        sections[title] = "\n".join(body)
    return sections


def section(sections, title):
    if title not in sections:
        die("no section titled %r" % title)
    return sections[title]


def split_row(line):
    cells = line.strip().strip("|").split("|")
    return [c.strip() for c in cells]


def table(text, header_start, nth=0):
    """Rows (lists of cells) of the nth table whose header row starts with header_start."""
    lines = text.split("\n")
    found = 0
    for i, line in enumerate(lines):
        if line.startswith("|") and split_row(line)[0] == header_start:
            if found == nth:
                rows = []
                j = i + 2  # skip the header and the |---| line
                while j < len(lines) and lines[j].startswith("|"):
                    rows.append(split_row(lines[j]))
                    j += 1
                return split_row(line), rows
            found += 1
    die("no table with header %r" % header_start)


def paragraph_after(text, lead):
    """The text from lead to the end of its paragraph."""
    pos = text.find(lead)
    if pos < 0:
        die("no text %r" % lead)
    end = text.find("\n\n", pos)
    return text[pos + len(lead):end if end >= 0 else len(text)]


def ints(text):
    return [int(x) for x in re.findall(r"-?\d+", text)]


def expand_keys(text):
    """'20000-20013, 20016, 1573-1583' -> list of ints."""
    keys = []
    for lo, hi in re.findall(r"(\d+)(?:-(\d+))?", text):
        lo = int(lo)
        keys.extend(range(lo, int(hi) + 1) if hi else [lo])
    return keys


def parse_ranges(text):
    """'0-124, 975-1023' or '4740-5100 and 14140000-14500000' -> [(lo, hi)]."""
    out = []
    for part in re.split(r",| and ", text):
        part = part.strip()
        if not part:
            continue
        m = re.fullmatch(r"(\d+)-(\d+)", part)
        if not m:
            die("not a channel range: %r" % part)
        out.append((int(m.group(1)), int(m.group(2))))
    return out


def parse_channel_list(text):
    """'412, 437, ..., 687 (step 25, 12 channels)' or '1007, 1012' -> [ints]."""
    m = re.fullmatch(r"(\d+), (\d+), \.\.\., (\d+) \(step (\d+), (\d+)(?: channels)?\)", text.strip())
    if m:
        first, _, last, step, count = (int(g) for g in m.groups())
        chans = list(range(first, last + 1, step))
        if len(chans) != count:
            die("channel list %r gives %d channels" % (text, len(chans)))
        return chans
    return ints(text)


def roman(text):
    values = {"I": 1, "V": 5, "X": 10}
    total = 0
    for i, ch in enumerate(text):
        v = values[ch]
        total += -v if i + 1 < len(text) and values[text[i + 1]] > v else v
    return total


def num(text):
    return float(text)


# ---------------------------------------------------------------- standard ranges

def read_standard(path):
    secs = read_sections_level2(path)
    lte = {}
    _, rows = table(secs["E-UTRA EARFCN"], "band")
    for r in rows:
        band = int(r[0])
        dl = (num(r[1]), int(r[2]), (int(r[3]), int(r[4])))
        ul = None if r[5] == "-" else (num(r[5]), int(r[6]), (int(r[7]), int(r[8])))
        lte[band] = (dl, ul)
    nr = {}
    _, rows = table(secs["NR-ARFCN"], "band")
    for r in rows:
        band = int(r[0].lstrip("n"))
        ul = None if r[1] == "-" else (int(r[1]), int(r[2]))
        dl = None if r[3] == "-" else (int(r[3]), int(r[4]))
        nr[band] = (dl, ul)
    return lte, nr


def read_sections_level2(path):
    sections = {}
    title = None
    body = []
    for line in open(path, encoding="utf-8").read().split("\n"):
        if line.startswith("## "):
            if title is not None:
                sections[title] = "\n".join(body)
            title = line[3:].split(" (")[0].strip()
            body = []
        else:
            body.append(line)
    if title is not None:
        sections[title] = "\n".join(body)
    return sections


# ---------------------------------------------------------------- channel tables

class Row:
    def __init__(self):
        self.bcr = None        # list of ranges, or None when absent
        self.ul = None         # (ranges, list) or None
        self.dl = None


def channel_tables(doc, lte_std, nr_std):
    rows = {}

    def same_everywhere(key, ranges):
        r = rows.setdefault(key, Row())
        r.bcr = list(ranges)
        r.ul = (list(ranges), [])
        r.dl = (list(ranges), [])

    # Which rows exist, by technology.
    present = paragraph_after(doc, "Rows present, by band type: ")
    present = present.split(" Exceptions:")[0]
    groups = {}
    for name, keys in re.findall(r"(GSM|WCDMA|LTE|NR5G|CDMA|TD-SCDMA) ([\d\-, ]+)", present):
        groups[name] = expand_keys(keys)
    all_keys = set(expand_keys(re.sub(r"TD-SCDMA|NR5G", "", present)))
    exceptions = paragraph_after(doc, "Exceptions: ")
    no_bcr = ints(re.search(r"`BandChannelRanges` has no row (\d+)", exceptions).group(1))
    only_bcr = ints(re.search(r"(\d+) \(GPS\) is only in `BandChannelRanges`", exceptions).group(1))

    # GSM
    _, trs = table(doc, "band type", 0)
    for r in trs:
        same_everywhere(ints(r[0])[0], parse_ranges(r[1]))

    # WCDMA
    _, trs = table(doc, "band type", 1)
    for r in trs:
        key = ints(r[0])[0]
        cells = []
        for cell in (r[1], r[2]):
            if ";" in cell:
                rng, extra = cell.split(";", 1)
                cells.append((parse_ranges(rng), parse_channel_list(extra)))
            else:
                cells.append((parse_ranges(cell), []))
        row = rows.setdefault(key, Row())
        row.dl, row.ul = cells
        row.bcr = [row.dl[0][0], row.ul[0][0]]
    spans = paragraph_after(doc, "`BandChannelRanges` holds, per WCDMA row:")
    for dlo, dhi, ulo, uhi, rom in re.findall(r"(\d+)-(\d+) and (\d+)-(\d+) \(([IVX]+)\)", spans):
        rows[99 + roman(rom)].bcr += [(int(dlo), int(dhi)), (int(ulo), int(uhi))]
    for dst, src in re.findall(r"Its row (\d+) is the same as row (\d+)", spans):
        rows[int(dst)].bcr = list(rows[int(src)].bcr)

    # LTE
    twice = paragraph_after(doc, "Some rows give the same range twice (")
    twice = twice.split(")")[0]
    twice_bands = set(ints(twice))
    for key in groups["LTE"]:
        band = key - 19999
        if key == 21037:
            band = 38  # the second band 38 variant
        if band in lte_std:
            dl, ul = lte_std[band]
            dl_range = dl[2]
            ul_range = ul[2] if ul else None
        else:
            continue  # filled from the document's own rows below
        row = rows.setdefault(key, Row())
        if ul_range is None:            # downlink only
            row.bcr = [dl_range, dl_range]
            row.dl = ([dl_range], [])
            row.ul = ([dl_range], [])
        elif ul_range == dl_range:      # time division
            row.bcr = [dl_range, dl_range] if band in twice_bands else [dl_range]
            row.dl = ([dl_range], [])
            row.ul = ([dl_range], [])
        else:
            row.bcr = [dl_range, ul_range]
            row.dl = ([dl_range], [])
            row.ul = ([ul_range], [])
    _, trs = table(doc, "band type (name)", 0)
    for r in trs:
        key = ints(r[0])[0]
        name = int(re.search(r'"(\d+)"', r[0]).group(1))
        dl = parse_ranges(r[1])[0]
        ul = dl if r[2] == "same" else parse_ranges(r[2])[0]
        row = rows.setdefault(key, Row())
        if ul == dl:
            row.bcr = [dl, dl] if name in twice_bands else [dl]
        else:
            row.bcr = [dl, ul]
        row.dl = ([dl], [])
        row.ul = ([ul], [])
    variant = re.search(r"Band type (\d+) \(the second band 38 variant\) has the band 38 range (\d+)-(\d+)", doc)
    if not variant or rows[int(variant.group(1))].bcr != [(int(variant.group(2)), int(variant.group(3)))]:
        die("band 38 variant row does not match the document")

    # NR
    n79 = re.search(r"n(\d+) \((\d+)\) starts at (\d+), not (\d+)", doc)
    for key in groups["NR5G"]:
        band = key - 1499
        if band not in nr_std:
            die("no standard NR-ARFCN range for n%d" % band)
        dl, ul = nr_std[band]
        if n79 and int(n79.group(1)) == band:
            if (dl and dl[0] != int(n79.group(4))) or (ul and ul[0] != int(n79.group(4))):
                die("n%d lower end differs from the document's note" % band)
            start = int(n79.group(3))
            dl = (start, dl[1]) if dl else None
            ul = (start, ul[1]) if ul else None
        row = rows.setdefault(key, Row())
        if dl and ul and dl != ul:
            row.bcr = [dl, ul]
        else:
            row.bcr = [dl or ul]
        row.dl = ([dl], []) if dl else None
        row.ul = ([ul], []) if ul else None

    # CDMA
    _, trs = table(doc, "band type (name)", 1)
    for r in trs:
        key = ints(r[0])[0]
        cell = r[1]
        if cell.startswith("definitions:"):
            m = re.fullmatch(r"definitions: (.*); `BandChannelRanges`: (.*)", cell)
            defs, bcr = parse_ranges(m.group(1)), parse_ranges(m.group(2))
            row = rows.setdefault(key, Row())
            row.bcr = bcr
            row.ul = (defs, [])
            row.dl = (list(defs), [])
        else:
            same_everywhere(key, parse_ranges(cell))

    # Other technologies
    other = paragraph_after(doc, "Other technologies, the same in all tables that hold them unless noted: ")
    other, tds = other.split("TD-SCDMA: ")
    for entry in re.split(r"\.\s+(?=\d)", other.strip().rstrip(".")):
        m = re.fullmatch(r"(\d+(?:-\d+)?) \([^)]*\): (.*)", entry.strip())
        if not m:
            die("cannot read %r" % entry)
        keys = expand_keys(m.group(1))
        body = m.group(2)
        if body.startswith("definitions "):
            mm = re.fullmatch(r"definitions (.*?)[,;] `BandChannelRanges` (.*)", body)
            defs, bcr = parse_ranges(mm.group(1)), parse_ranges(mm.group(2))
        else:
            mm = re.fullmatch(r"(.*?)(?: \(`BandChannelRanges`: (.*)\))?", body)
            defs = parse_ranges(mm.group(1))
            bcr = parse_ranges(mm.group(2)) if mm.group(2) else defs
        for key in keys:
            row = rows.setdefault(key, Row())
            row.bcr = list(bcr)
            row.ul = (list(defs), [])
            row.dl = (list(defs), [])
    for key, lo, hi in re.findall(r"(\d+) \(B\d+\) (\d+)-(\d+)", tds):
        same_everywhere(int(key), [(int(lo), int(hi))])

    for key in no_bcr:
        rows[key].bcr = None
    for key in only_bcr:
        rows[key].ul = rows[key].dl = None

    if set(rows) != all_keys:
        die("rows %s differ from the rows present %s" % (sorted(set(rows) ^ all_keys), ""))
    return rows


# ---------------------------------------------------------------- other tables

def raster_table(doc):
    text = paragraph_after(doc, "*Group 2: `NR5GRasterSteps` (")
    count = int(re.match(r"(\d+) rows", text).group(1))
    body = text.split("*", 1)[1].split(" The steps are")[0].strip()
    out = []
    seen = set()
    for clause in re.split(r"\.\s+", body.rstrip(".")):
        lhs, rhs = clause.rsplit(": ", 1)
        lhs = re.sub(r"\([^)]*\)", "", lhs)
        for key in ints(lhs):
            if key in seen:
                continue
            seen.add(key)
            out.append((key, ints(rhs)))
    if len(out) != count:
        die("raster table has %d rows, expected %d" % (len(out), count))
    return out


def bandwidth_table(doc):
    text = paragraph_after(doc, "*Group 3: `LTEBandwidths` (")
    count = int(re.match(r"(\d+) rows", text).group(1))
    body = text.split("*", 1)[1].split(" The lists follow")[0].strip().rstrip(".")
    out = []
    seen = set()
    for entry in body.split("; "):
        lhs, rhs = entry.split(": ", 1)
        key = int(lhs.split()[0])
        rhs = re.sub(r"\(.*\)", "", rhs)
        values = []
        for lo, hi in re.findall(r"(\d+)(?:-(\d+))?", rhs):
            values.extend(range(int(lo), int(hi) + 1) if hi else [int(lo)])
        if key not in seen:
            seen.add(key)
            out.append((key, values))
    if (count, len(out)) != KNOWN_COUNT_DIFFERENCES.get("LTEBandwidths", (count, count)):
        die("bandwidth table has %d rows, expected %d" % (len(out), count))
    return out


def rf_mode_table(doc):
    text = paragraph_after(doc, "*RF mode → band type* (`RFModeToNVMode`; ")
    count = int(re.match(r"(\d+) RF modes", text).group(1))
    pairs = [(int(a), int(b)) for a, b in re.findall(r"(\d+)>(\d+)", text)]
    if len(pairs) != count or len({a for a, _ in pairs}) != count:
        die("RF mode table has %d rows, expected %d" % (len(pairs), count))
    return pairs


def lte_ul_table(doc):
    _, rows = table(doc, "UL EARFCN")
    out = []
    for half in (0, 2):
        for r in rows:
            if r[half]:
                lo, hi = parse_ranges(r[half])[0]
                out.append((lo, hi, int(r[half + 1])))
    out.sort(key=lambda t: t[0])
    return out


def lte_parameters(doc, lte_std):
    text = paragraph_after(doc, "*LTE band parameters* (")
    m = re.search(r"For band types (.*?) they are", text)
    keys = expand_keys(m.group(1).replace(" and ", ", "))
    b12 = re.search(r"band (\d+) as ([\d.]+) MHz / (\d+) and ([\d.]+) MHz / (\d+)", text)
    out = {}
    for key in keys:
        band = key - 19999
        dl, ul = lte_std[band]
        ul = ul or dl
        f_dl, n_dl, f_ul, n_ul = dl[0], dl[1], ul[0], ul[1]
        if b12 and int(b12.group(1)) == band:
            f_dl, n_dl, f_ul, n_ul = num(b12.group(2)), int(b12.group(3)), num(b12.group(4)), int(b12.group(5))
        out[key] = (f_dl, n_dl, f_ul, n_ul)
    _, rows = table(doc, "band type", 0)
    if rows[0][0].split()[0] != "20044":
        die("unexpected LTE parameter table")
    for r in rows:
        key = ints(r[0])[0]
        out[key] = (num(r[1]), int(r[2]), num(r[3]), int(r[4]))
    for key, (field, doc_value, value) in LTE_PARAMETER_MENDS.items():
        f_dl, n_dl, f_ul, n_ul = out[key]
        if f_dl != doc_value or f_ul != doc_value:
            die("mend of band type %d no longer applies" % key)
        out[key] = (value, n_dl, value, n_ul)
    return sorted(out.items())


def cdma_ul_formulas(doc):
    _, rows = table(doc, "band type", 0)
    out = []
    for r in rows:
        keys = ints(r[0])
        if r[1] == "any":
            lo, hi = None, None
        else:
            lo, hi = (int(x) for x in r[1].split(".."))
        m = re.fullmatch(r"([\d.]+)(?: \+ ([\d.]+) (?:N|\(N - (\d+)\)))?", r[2])
        if not m:
            die("cannot read CDMA formula %r" % r[2])
        base = num(m.group(1))
        step = num(m.group(2)) if m.group(2) else 0.0
        ref = int(m.group(3)) if m.group(3) else 0
        for key in keys:
            out.append((key, lo, hi, base, step, ref))
    return out


def cdma_windows(doc):
    _, rows = table(doc, "band type")
    out = []
    for r in rows:
        lo, hi = (num(x) for x in r[2].split(".."))
        m = re.fullmatch(r"\(F - ([\d.]+)\) / ([\d.]+)(?: \+ (\d+))?", r[3])
        if not m:
            die("cannot read CDMA window %r" % r[3])
        out.append((int(r[0]), r[1] == "UL", lo, hi, num(m.group(1)), num(m.group(2)),
                    int(m.group(3) or 0)))
    return out


def centres(text):
    if text == "none":
        return []
    m = re.fullmatch(r"([\d.]+) to ([\d.]+) in steps of (\d+) \((\d+)\)", text)
    if m:
        first, last, step, count = num(m.group(1)), num(m.group(2)), int(m.group(3)), int(m.group(4))
        vals = [first + step * i for i in range(count)]
        if abs(vals[-1] - last) > 1e-9:
            die("centre list %r does not end at its last value" % text)
        return vals
    return [num(x) for x in text.split(",")]


def wcdma_frequency_rows(doc):
    _, rows = table(doc, "band type", 1)
    out = []
    for r in rows:
        keys = ints(r[0])
        ul_c, dl_c = centres(r[3]), centres(r[4])
        add_ul = num(r[5]) if r[5] else 0.0
        add_dl = num(r[6]) if r[6] else 0.0
        for key in keys:
            out.append((key, num(r[1]), num(r[2]), ul_c, dl_c, add_ul, add_dl))
    return out


def keyed_values(doc, lead, with_name=False):
    """'1500 n1 38000, 1501 n2 16000; 0 otherwise' -> [(key, value text)]."""
    text = paragraph_after(doc, lead).split("\n")[0]
    body = text.split(": ", 1)[1].split("; 0 otherwise")[0]
    pattern = r"(\d+) n\d+ (-?[\d.]+)" if with_name else r"(\d+) (-?[\d.]+)"
    pairs = [(int(k), v) for k, v in re.findall(pattern, body)]
    if len(pairs) != body.count(",") + 1:
        die("cannot read every entry after %r" % lead)
    return pairs


def ul_to_dl_offsets(doc):
    """'+45000000: 0, 1, 4. +95000000: 2, 208. 0: 1000..1010.' -> [(key, offset)]."""
    text = paragraph_after(doc, "- +45000000: ")
    text = "+45000000: " + text.split("\n")[0]
    out = []
    for offset, keys in re.findall(r"([+-]?\d+): ([\d, .]+?)\.(?:\s|$)", text):
        for part in keys.split(","):
            part = part.strip()
            lo, _, hi = part.partition("..")
            for key in range(int(lo), int(hi or lo) + 1):
                out.append((key, int(offset)))
    if len({k for k, _ in out}) != len(out):
        die("a band type has two UL-to-DL offsets")
    return sorted(out)


# ---------------------------------------------------------------- output

def cnum(v):
    text = repr(float(v))
    return text


def main():
    if len(sys.argv) != 4:
        die("usage: gen_band_tables.py BAND_DOCUMENT.md STANDARD_RANGES.md OUTPUT.cpp")
    sections = read_sections(sys.argv[1])
    lte_std, nr_std = read_standard(sys.argv[2])

    tables_doc = section(sections, "Band helper object and band tables")
    enums_doc = section(sections, "Band, mode and technology enumerations and conversions")
    consts_doc = section(sections, "Per-band frequency constants, duplex spacing and frequency-to-channel helpers")
    conv_doc = section(sections, "Band number, RF mode, technology and bandwidth conversions")
    arith_doc = section(sections, "Channel and frequency arithmetic")
    f2c_doc = section(sections, "Frequency to channel conversion")

    rows = channel_tables(tables_doc, lte_std, nr_std)
    counts = re.search(r"`BandChannelRanges` \((\d+) rows\), `ULChannelDefinitions` \((\d+) rows\), "
                       r"`DLChannelDefinitions` \((\d+) rows\)", tables_doc)
    want = tuple(int(x) for x in counts.groups())
    got = (sum(1 for r in rows.values() if r.bcr is not None),
           sum(1 for r in rows.values() if r.ul is not None),
           sum(1 for r in rows.values() if r.dl is not None))
    if got != want:
        die("channel tables have %s rows, expected %s" % (got, want))

    raster = raster_table(tables_doc)
    bandwidths = bandwidth_table(tables_doc)
    rf_modes = rf_mode_table(enums_doc)
    lte_ul = lte_ul_table(conv_doc)
    lte_params = lte_parameters(consts_doc, lte_std)
    cdma_ul = cdma_ul_formulas(arith_doc)
    cdma_win = cdma_windows(f2c_doc)
    wcdma_f2c = wcdma_frequency_rows(f2c_doc)
    lte_duplex = keyed_values(consts_doc, "`CBandHelper::LTEDuplexMHz` (bandType)")
    nr_duplex = keyed_values(consts_doc, "`CBandHelper::NR5GDuplexMHz` (bandType)")
    nr_offsets = keyed_values(consts_doc, "`CBandHelper::NR5GDLULChannelOffset` (bandType)", True)
    ul_dl_hz = ul_to_dl_offsets(arith_doc)

    out = []
    w = out.append
    w("// Generated by tools/gen_band_tables.py from the band document and")
    w("// tools/data/band_standard_ranges.md. Do not edit; regenerate instead.")
    w('#include "phonelib/band/BandTableData.h"')
    w("")
    w("namespace band_data {")
    w("namespace {")
    w("")

    types = {}

    def emit(name, typ, items):
        types[name] = typ
        w("const %s %sData[] = {" % (typ, name))
        for item in items:
            w("    {%s}," % ", ".join(item))
        w("};")
        w("")

    bcr, ulr, dlr, ull, dll = [], [], [], [], []
    for key in sorted(rows):
        r = rows[key]
        for lo, hi in r.bcr or []:
            bcr.append((str(key), str(lo), str(hi)))
        if r.ul is not None:
            for lo, hi in r.ul[0]:
                ulr.append((str(key), str(lo), str(hi)))
            for c in r.ul[1]:
                ull.append((str(key), str(c)))
        if r.dl is not None:
            for lo, hi in r.dl[0]:
                dlr.append((str(key), str(lo), str(hi)))
            for c in r.dl[1]:
                dll.append((str(key), str(c)))
    emit("kBandChannelRanges", "RangeRow", bcr)
    emit("kULChannelRanges", "RangeRow", ulr)
    emit("kULChannelLists", "ChannelRow", ull)
    emit("kDLChannelRanges", "RangeRow", dlr)
    emit("kDLChannelLists", "ChannelRow", dll)
    emit("kNR5GRasterSteps", "ValueRow",
         [(str(k), str(v)) for k, vals in raster for v in vals])
    emit("kLTEBandwidths", "ValueRow",
         [(str(k), str(v)) for k, vals in bandwidths for v in vals])
    emit("kRFModeToBandTypes", "ValueRow", [(str(a), str(b)) for a, b in sorted(rf_modes)])
    emit("kLTEULChannelRanges", "LTEULRangeRow", [(str(lo) + "u", str(hi) + "u", str(b)) for lo, hi, b in lte_ul])
    emit("kLTEBandParameters", "LTEParameterRow",
         [(str(k), cnum(fd), cnum(nd), cnum(fu), cnum(nu)) for k, (fd, nd, fu, nu) in lte_params])
    emit("kCDMAULFormulas", "CDMAFormulaRow",
         [(str(k), "true" if lo is None else "false", str(lo or 0), str(hi or 0), cnum(b), cnum(s), str(ref))
          for k, lo, hi, b, s, ref in cdma_ul])
    emit("kCDMAFrequencyWindows", "CDMAWindowRow",
         [(str(k), "true" if up else "false", cnum(lo), cnum(hi), cnum(base), cnum(step), str(add))
          for k, up, lo, hi, base, step, add in cdma_win])
    wrows = []
    for key, ulo, dlo, ulc, dlc, aul, adl in wcdma_f2c:
        def arr(vals):
            return "{" + ", ".join(cnum(v) for v in vals) + "}"
        wrows.append((str(key), cnum(ulo), cnum(dlo), cnum(aul), cnum(adl), str(len(ulc)), arr(ulc),
                      str(len(dlc)), arr(dlc)))
    emit("kWCDMAFrequencyRows", "WCDMAFrequencyRow", wrows)
    emit("kLTEDuplexMHz", "DoubleRow", [(str(k), cnum(v)) for k, v in lte_duplex])
    emit("kNR5GDuplexMHz", "ValueRow", [(str(k), v) for k, v in nr_duplex])
    emit("kNR5GDLULChannelOffsets", "ValueRow", [(str(k), v) for k, v in nr_offsets])
    emit("kULToDLOffsetHz", "Value64Row", [(str(k), str(v) + "LL") for k, v in ul_dl_hz])

    w("} // namespace")
    w("")
    for name in ("kBandChannelRanges", "kULChannelRanges", "kULChannelLists", "kDLChannelRanges",
                 "kDLChannelLists", "kNR5GRasterSteps", "kLTEBandwidths", "kRFModeToBandTypes",
                 "kLTEULChannelRanges", "kLTEBandParameters", "kCDMAULFormulas",
                 "kCDMAFrequencyWindows", "kWCDMAFrequencyRows", "kLTEDuplexMHz", "kNR5GDuplexMHz",
                 "kNR5GDLULChannelOffsets", "kULToDLOffsetHz"):
        w("const Table<%s> %s{%sData};" % (types[name], name, name))
    w("")
    w("} // namespace band_data")
    with open(sys.argv[3], "w", encoding="utf-8") as f:
        f.write("\n".join(out) + "\n")
    print("band tables: %d/%d/%d channel rows, %d raster, %d bandwidth, %d RF modes, %d LTE UL ranges"
          % (got + (len(raster), len(bandwidths), len(rf_modes), len(lte_ul))))


if __name__ == "__main__":
    main()
