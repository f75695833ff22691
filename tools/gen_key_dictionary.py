#!/usr/bin/env python3
"""Generates the shared key dictionary sources from the key tables document.

Usage: gen_key_dictionary.py DOCUMENT.md[,DOCUMENT.md...] OUTPUT_DIR [SOURCE_ROOT]

Several documents (comma-separated) are read as one; each group's section
must occur once among them.

For every key group listed in GROUPS below, the section of the document whose
heading ends with the group's title is read: its Markdown tables (first column
"Key"/"key": one or more quoted key texts per row; optional columns Label,
Units, Attributes, Formatter, logLevel, type; "name | label | number" and
"Name | Test node" tables of test identities; "Key | Value | Use" tables of
plain entry names) and the few paragraphs that list keys in prose, which the
group's handlers below pick up by their lead words.

Each group becomes OUTPUT_DIR/<Stem>.h (declarations only) and
OUTPUT_DIR/<Stem>.cpp (definitions), in a namespace of its own; tables of one
group that carry separate key objects get nested namespaces. Key constants are
ParamKey objects (not const: the limit setters write a result code into the
key given to them), test identities are CTestID objects, plain names are
constant std::string objects. KeyDictionaryIndex.cpp lists every constant with
its group for the dictionary checks.

The shared display formatters (yes/no, band name, technology name, ...) live
with the data-set core; SOURCE_ROOT (default: the parent of OUTPUT_DIR) is
searched for the header that declares each of them. A formatter whose
declaration is not found yet is left out (the key shows the plain value) and
listed on the output.
"""
import os
import re
import sys

# title suffix, file stem, namespace, formatter mapping overrides, caption map
GROUPS = [
    ("RF path and antenna-connection record keys", "RfPathRecordKeys", "RfPathRecordKeys"),
    ("Run identity, unit and station keys", "RunIdentityKeys", "RunIdentityKeys"),
    ("Band, channel, power and integrity keys per technology", "BandChannelKeys", "BandChannelKeys"),
    ("Phone link, NV upload and crash-dump keys", "PhoneLinkKeys", "PhoneLinkKeys"),
    ("Power supply, temperature chamber and synchronisation keys", "BenchConditionKeys", "BenchConditionKeys"),
    ("Spectrum-analyzer, spur and power measurement keys", "AnalyzerKeys", "AnalyzerKeys"),
    ("Radio set-up, downlink, fading and FTM C/N keys", "RadioSetupKeys", "RadioSetupKeys"),
    ("Positioner, path-loss map and radiated calibration keys", "PositionerLossMapKeys", "PositionerLossMapKeys"),
    ("Run, station and message-filter entry names", "RunStationEntryNames", "RunStationEntryNames"),
    ("Suite global configuration and phone-handling keys", "SuiteGlobalConfigKeys", "SuiteGlobalConfigKeys"),
    ("Callback, multi-phone and common result keys", "CallbackKeys", "CallbackKeys"),
    ("Version check, firmware version and instrument clean-up test keys", "VersionCheckKeys", "VersionCheckKeys"),
    ("Register write, DVT command and diag command test keys", "RegisterWriteKeys", "RegisterWriteKeys"),
    ("Software download, current measurement, frequency and tuner keys", "DownloadCurrentKeys", "DownloadCurrentKeys"),
    ("Calibration input presence flags and the calibrated NV list", "CalInputFlagKeys", "CalInputFlagKeys"),
    ("Factory setup, station flag and phone boot keys", "FactorySetupKeys", "FactorySetupKeys"),
    ("Phone file system, file copy and NV flush keys", "FileSystemKeys", "FileSystemKeys"),
    ("Antenna positioner keys", "AntennaPositionerKeys", "AntennaPositionerKeys"),
    ("RF path information and mmW thermistor read keys", "RfPathQueryKeys", "RfPathQueryKeys"),
    ("One-call FTM command, device path, RFFE scan and chip-link test keys", "FtmCommandKeys", "FtmCommandKeys"),
    ("End-of-run logging, message watch and callback history keys", "EndOfRunKeys", "EndOfRunKeys"),
    ("Repository, environment and multiplexer key names", "RepositoryEntryNames", "RepositoryEntryNames"),
    ("Test identities of the utility nodes", "UtilityTestIdentities", "UtilityTestIdentities"),
]

# Groups whose names another group may define already: one constant per name
# is enough, so a name defined by an earlier group is left out here.
DEDUPLICATED = {"RepositoryEntryNames", "UtilityTestIdentities"}

# Formatter words of the tables -> formatter function.
FORMATTERS = {
    "band name": "FormatBand",
    "technology name": "FormatTechnology",
    "yes/no": "FormatYesNo",
    "on/off": "FormatOnOff",
    "Rx selected chain": "FormatRxSelectedChain",
    "Rx chain type": "FormatRxChain",
    "second Rx chain type": "FormatRxChainV2",
    "RF port": "FormatRFPort",
    "reset method": "FormatPhoneResetMethod",
    "callback event": "FormatCallBackEvent",
    "print out/check": "FormatPrintOrCheck",
    "trigger type": "FormatTriggerSource",
    "slope": "FormatTriggerSlope",
    "path type": "FormatPathType",
    "transceiver type": "FormatTransceiverType",
    "calibration action": "FormatCalibrationAction",
    "signal path capability": "FormatSignalPathCapability",
    "antenna type": "AntennaTypeToName",
    "polarization": "PolarizationToName",
    "antenna module type": "AntennaModuleTypeToName",
    "platform type": "PlatformTypeToName",
    "band selection": "FormatBandSelection",
    "path error description": "FormatPathErrorDescription",
    "path error description (unified variant)": "FormatUnifiedPathErrorDescription",
    "test type": "FormatCallbackTestType",
    "event": "FormatRemoveCallbackEvent",
}
# Formatters defined in this folder (keys/KeyFormatters.h declares them).
LOCAL_FORMATTERS = {
    "FormatPathType", "FormatTransceiverType", "FormatCalibrationAction", "FormatSignalPathCapability",
    "AntennaTypeToName", "PolarizationToName", "AntennaModuleTypeToName", "PlatformTypeToName",
    "FormatBandSelection", "FormatPathErrorDescription", "FormatUnifiedPathErrorDescription",
    "FormatPathQueryTechnology", "FormatUnifiedPathTechnology", "FormatCallbackTestType",
    "FormatRemoveCallbackEvent",
}

# Formatters whose meaning differs in one group.
GROUP_FORMATTERS = {
    "RfPathQueryKeys": {
        "technology name": "FormatPathQueryTechnology",
        "technology name (with NR5G_SUB6)": "FormatUnifiedPathTechnology",
    },
}

NO_ID = "CTestID::kNoId"


def die(msg):
    sys.exit("gen_key_dictionary: " + msg)


class Const:
    def __init__(self, kind, text, label=None, units="", lp=0, base=10, formatter=None, number=None,
                 sub=None, ident=None):
        self.kind = kind  # "key", "id", "text"
        self.text = text
        self.label = text if label is None else label
        self.units = units
        self.lp = lp
        self.base = base
        self.formatter = formatter
        self.number = number
        self.sub = sub
        self.ident = ident


def sections(doc):
    lines = open(doc, encoding="utf-8").read().split("\n")
    heads = [i for i, l in enumerate(lines) if l.startswith("# ")]
    out = {}
    for n, i in enumerate(heads):
        end = heads[n + 1] if n + 1 < len(heads) else len(lines)
        out[lines[i]] = lines[i:end]
    return out


def find_section(secs, title):
    found = [v for k, v in secs.items() if k.rstrip().endswith(title)]
    if len(found) != 1:
        die("section %r found %d times" % (title, len(found)))
    return found[0]


def cells(line):
    parts = line.strip().strip("|").split("|")
    return [p.strip() for p in parts]


def quoted(text):
    return re.findall(r'"((?:[^"\\]|\\.)*)"', text)


def first_quoted(text):
    q = quoted(text)
    return q[0] if q else None


def tables(lines):
    """Yields (caption, header cells, rows) for every table of the section."""
    i = 0
    while i < len(lines):
        if lines[i].startswith("|") and i + 1 < len(lines) and re.match(r"^\|[-| ]+\|$", lines[i + 1]):
            caption = ""
            j = i - 1
            while j >= 0 and not lines[j].strip():
                j -= 1
            if j >= 0:
                caption = lines[j]
            header = [h.lower() for h in cells(lines[i])]
            rows = []
            i += 2
            while i < len(lines) and lines[i].startswith("|"):
                rows.append(cells(lines[i]))
                i += 1
            yield caption, header, rows
        else:
            i += 1


def formatter_of(group, words):
    words = words.strip().rstrip(".")
    over = GROUP_FORMATTERS.get(group, {})
    for table in (over, FORMATTERS):
        if words in table:
            return table[words]
    # "antenna type (see ...)" and "test type: 0 to 7 ..." forms
    base = re.split(r"\s*[(:]", words)[0].strip()
    for table in (over, FORMATTERS):
        if base in table:
            return table[base]
    die("unknown formatter %r in %s" % (words, group))


def parse_attributes(group, text, c):
    for part in [p.strip() for p in re.split(r",(?![^(]*\))", text) if p.strip()]:
        if part in ("-", ""):
            continue
        m = re.match(r"^logLevel (\d+)$", part)
        if m:
            c.lp = int(m.group(1))
            continue
        m = re.match(r"^base (\d+)$", part)
        if m:
            c.base = int(m.group(1))
            continue
        m = re.match(r"^formatter:?\s+(.*)$", part)
        if m:
            c.formatter = formatter_of(group, m.group(1))
            continue
        m = re.match(r"^units \"(.*)\"$", part)
        if m:
            c.units = m.group(1)
            continue
        if part.startswith("`AlgorithmNameKey`"):
            c.kind = "id"
            n = re.search(r"number (0x[0-9A-Fa-f]+|\d+)", text)
            c.number = NO_ID if not n or n.group(1).upper() == "0XFEFEFEFE" else n.group(1)
            return
        if re.match(r"^(int32|uint32|uint16|uint64|int|bool|double|text|list|record|enumeration|-|not a record|"
                    r"result|in\b|none)", part):
            continue
        if re.match(r"^(flag|\(|one variant|stored|also|per )", part):
            continue
        die("unknown attribute %r in %s" % (part, group))


def parse_type(group, text, c):
    """The type column may also name a formatter or units."""
    m = re.search(r"formatter (.*?)(?:, also|$)", text)
    if m:
        c.formatter = formatter_of(group, m.group(1))
    m = re.search(r'units "(.*?)"', text)
    if m:
        c.units = m.group(1)


def key_texts(cell):
    texts = quoted(cell)
    second = "(second constant)" in cell
    return texts, second


def consts_from_table(group, caption, header, rows, sub):
    out = []
    h0 = header[0]
    if h0 in ("name",) and "number" in header:
        for r in rows:
            name = first_quoted(r[0])
            label = first_quoted(r[header.index("label")])
            num = r[header.index("number")].strip()
            number = NO_ID if num.upper() == "0XFEFEFEFE" or num.lower() == "none" else num
            out.append(Const("id", name, label=label, number=number, sub=sub))
        return out
    if h0 == "name" and "test node" in header:
        for r in rows:
            out.append(Const("id", first_quoted(r[0]), number=NO_ID, sub=sub))
        return out
    if h0 == "key text":
        # Plain names, or (with Label/Units/Level columns) descriptor keys.
        descriptor = "label" in header
        for r in rows:
            row = dict(zip(header, r))
            for text in quoted(r[0]):
                if not descriptor:
                    out.append(Const("text", text, sub=sub))
                    continue
                label = row["label"]
                c = Const("key", text, label=None if label.startswith("same") else first_quoted(label), sub=sub)
                c.units = first_quoted(row.get("units", "")) or ""
                c.lp = int(row["level"])
                out.append(c)
        return out
    if h0 != "key":
        return out
    plain_names = header[1:] == ["value", "use"]
    for r in rows:
        texts, second = key_texts(r[0])
        if not texts:
            die("row without key text in %s: %r" % (group, r))
        row = dict(zip(header, r))
        for text in texts:
            c = Const("text" if plain_names else "key", text, sub=sub)
            if "label" in row and row["label"]:
                c.label = first_quoted(row["label"])
                if c.label is None:
                    die("bad label cell %r" % row["label"])
            if "units" in row and row["units"]:
                c.units = first_quoted(row["units"])
            if "attributes" in row:
                parse_attributes(group, row["attributes"], c)
            if "formatter" in row and row["formatter"] not in ("", "-"):
                c.formatter = formatter_of(group, row["formatter"])
            if "loglevel" in row and row["loglevel"].strip():
                c.lp = int(row["loglevel"])
            if "type" in row:
                parse_type(group, row["type"], c)
            if "Plain text constant" in row.get("value and use", ""):
                c.kind = "text"
            out.append(c)
        if second:
            out[-1].second = True
    return out


# ---- prose handlers -------------------------------------------------------

def paragraph(lines, lead):
    for l in lines:
        if l.startswith(lead):
            return l
    die("no paragraph starting %r" % lead)


def prose_keys(line):
    """Keys of a prose list: quoted texts directly followed by ' (' and a type."""
    keys = []
    for m in re.finditer(r'"([^"]+)"(?: and "([^"]+)")? \((?:text|list of text|int32|bool)', line):
        keys.extend(k for k in m.groups() if k)
    return keys


def handle_band_channel(lines, consts):
    words = quoted(paragraph(lines, "Per-technology pattern"))
    techs = [w for w in words if w.isupper()]
    endings = None
    for caption, header, rows in tables(lines):
        if header[0] == "ending":
            endings = rows
    pattern = []
    for t in techs:
        for r in endings:
            c = Const("key", t + " " + first_quoted(r[0]))
            parse_attributes("BandChannelKeys", r[1], c)
            pattern.append(c)
    consts[:0] = pattern


def handle_run_station(lines, consts):
    para = paragraph(lines, "Call-processor entries.")
    order = para[para.index("Order of declaration:"):]
    order = order[:order.index('"HDRMaxNumCallProcessors"') + len('"HDRMaxNumCallProcessors"')]
    names = quoted(order)
    techs = ["CDMA2000", "HDR", "LTE", "GSM", "WCDMA", "TDSCDMA"]
    overrides = ["CallProcessorIndexGlobalOverride_" + t for t in techs]
    last = names.pop()  # "HDRMaxNumCallProcessors"
    cp = [Const("text", n) for n in names + overrides + [last]]
    idx = next(i for i, c in enumerate(consts) if c.text == "cfgID_NVDef_file") + 1
    consts[idx:idx] = cp


def handle_download_current(lines, consts):
    order = quoted(paragraph(lines, "Declaration order of all 37:"))
    lp_para = paragraph(lines, "Current and voltage measurement keys")
    lp1000 = set(quoted(lp_para[lp_para.index("applies to:"):]))
    by_text = {c.text: c for c in consts}
    current = []
    for t in order:
        c = by_text.get(t) or Const("key", t)
        if t in lp1000:
            c.lp = 1000
        current.append(c)
    rest = [c for c in consts if c.text not in set(order)]
    sw = quoted(paragraph(lines, "Software download keys"))
    download = []
    for i, t in enumerate(sw):
        if t == "VREK":
            continue
        if t == "VREKLocation":
            download.append(Const("key", t, label="VREK"))
        else:
            download.append(Const("key", t, lp=1000))
    prl = Const("key", "PRLUploadStatus")
    stats = [c for c in rest if c.units in ("mA", "V", "") and c.text[:3] in ("avg", "min", "max", "std")]
    tuner = [c for c in rest if c not in stats]
    consts[:] = current + download + stats + [prl] + tuner


def handle_rf_path_records(lines, consts):
    # "NDR State" is defined twice.
    idx = next(i for i, c in enumerate(consts) if c.text == "NDR State")
    consts.insert(idx + 1, Const("key", "NDR State"))


def handle_factory_setup(lines, consts):
    # Two distinct "SUCCESS" objects serve the set-up and the finalize node.
    idx = next(i for i, c in enumerate(consts) if c.text == "SUCCESS" and c.sub == "SetUpAndFinalize")
    consts[idx].ident = "kSuccessSetUp"
    consts.insert(idx + 1, Const("key", "SUCCESS", sub="SetUpAndFinalize", ident="kSuccessFinalize"))


def handle_file_system(lines, consts):
    extra = []
    for lead, sub in (("EFS write keys", "EfsWrite"), ("EFS read keys", "EfsRead"),
                      ("EFS delete keys", "EfsDelete")):
        para = paragraph(lines, lead)
        for t in prose_keys(para):
            extra.append(Const("key", t, sub=sub))
    extra.append(Const("text", "CopyFileTimeStamp", sub="CopyFile"))
    consts.extend(extra)


def handle_rf_path_query(lines, consts):
    consts.append(Const("text", "RFPath Information Query", sub="RfPathInformation", ident="kDataSetName"))
    consts.append(Const("text", "RFPath Information Query", sub="UnifiedCalPath", ident="kDataSetName"))
    consts.append(Const("text", "NR5G MMW Therm Read", sub="MmwThermRead", ident="kDataSetName"))


def handle_ftm_command(lines, consts):
    for c in consts:
        if c.sub in ("Records", "RffeScan") and c.text != "Version":
            c.lp = 1000
    para = paragraph(lines, "Temperature chamber key")
    consts.append(Const("key", first_quoted(para[para.index(":"):]), sub="TemperatureChamber"))
    para = paragraph(lines, "Test identities (`AlgorithmNameKey`")
    names = quoted(para[:para.index("Each is handed")])
    for n in names:
        if n in ("Common_RFFE_Scan", "RFFE Scan"):
            continue
        consts.append(Const("id", n, number=NO_ID, sub="Identities"))
    consts.append(Const("id", "Common_RFFE_Scan", label="RFFE Scan", number=NO_ID, sub="Identities"))


def handle_end_of_run(lines, consts):
    consts.append(Const("text", "XML\\", sub="DataLogging", ident="kXmlSubFolder"))
    consts.append(Const("text", "C:\\Zentrova\\KIVRA\\LogConfig\\KIVRA_Logging_Configuration.xml",
                        sub="DataLogging", ident="kDefaultLogConfigPath"))
    consts.append(Const("text", "status", sub="SelfCalibration", ident="kStatus"))
    consts.append(Const("text", "SMART_NORLEX_PA_MAXV_POUT_REFCH", sub="Unused"))
    consts.append(Const("text", "SMART_NORLEX_PA_MAXV_POUT_VALUE", sub="Unused"))
    consts.append(Const("id", "MessageWatch", number=NO_ID, sub="Unused"))


def handle_repository_entries(lines, consts):
    consts.append(Const("text", "C:\\Zentrova\\KIVRA\\Temp\\", ident="kTempFolder"))


HANDLERS = {
    "RepositoryEntryNames": handle_repository_entries,
    "BandChannelKeys": handle_band_channel,
    "RunStationEntryNames": handle_run_station,
    "DownloadCurrentKeys": handle_download_current,
    "RfPathRecordKeys": handle_rf_path_records,
    "FactorySetupKeys": handle_factory_setup,
    "FileSystemKeys": handle_file_system,
    "RfPathQueryKeys": handle_rf_path_query,
    "FtmCommandKeys": handle_ftm_command,
    "EndOfRunKeys": handle_end_of_run,
}

# Nested namespaces of the groups whose tables carry separate key objects:
# caption lead words -> namespace.
SUBS = {
    "FactorySetupKeys": [("Factory set-up and finalize keys", "SetUpAndFinalize"),
                         ("Phone boot check keys", "PhoneBootCheck"),
                         ("Application-processor utility keys", "ApUtility")],
    "FileSystemKeys": [("EFS sync keys", "EfsSync"), ("Copy file V2 keys", "CopyFileV2"),
                       ("EFS group information keys", "EfsGroupInfo"), ("RF NV reload keys", "ReloadRfNv"),
                       ("NV flush keys", "NvFlush"), ("Test identities", "Identities")],
    "AntennaPositionerKeys": [("Test identities", "Identities"), ("Antenna positioner keys", "Positioner"),
                              ("Antenna interferer keys", "Interferer")],
    "RfPathQueryKeys": [("RF path information keys", "RfPathInformation"),
                        ("Unified Tx/Rx calibration path keys", "UnifiedCalPath"),
                        ("mmW thermistor read keys", "MmwThermRead")],
    "FtmCommandKeys": [("Record keys", "Records"), ("Device path keys", "DevicePath"),
                       ("RFFE scan keys", "RffeScan"), ("Chip-link test keys", "ChipLink")],
    "EndOfRunKeys": [("End-of-run data-logging keys", "DataLogging"), ("Message watch keys", "MessageWatch"),
                     ("Callback history keys", "CallbackHistory")],
}


def sub_of(group, caption):
    for lead, ns in SUBS.get(group, []):
        if caption.startswith(lead):
            return ns
    if group in SUBS:
        die("table caption %r of %s has no namespace" % (caption[:60], group))
    return None


def identifier(text):
    tokens = re.findall(r"[A-Za-z0-9]+", text)
    name = "".join(t[0].upper() + t[1:] for t in tokens)
    return "k" + (name or "Blank")


def c_string(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def assign_identifiers(consts):
    used = {}
    for c in consts:
        base = c.ident or identifier(c.text)
        if getattr(c, "second", False) and not c.ident:
            base += "Second"
        scope = (c.sub, base)
        if scope in used:
            used[scope] += 1
            name = base + str(used[scope])
        else:
            used[scope] = 1
            name = base
        c.ident = name
    seen = set()
    for c in consts:
        if (c.sub, c.ident) in seen:
            die("identifier collision " + c.ident)
        seen.add((c.sub, c.ident))


def locate_formatters(names, root):
    """Maps each shared formatter to the header under root that declares it."""
    found = {}
    pending = set(names)
    for dirpath, _, files in os.walk(root):
        for f in sorted(files):
            if not f.endswith(".h"):
                continue
            path = os.path.join(dirpath, f)
            text = open(path, encoding="utf-8", errors="replace").read()
            for n in list(pending):
                if re.search(r"\bvoid\s+%s\s*\(" % re.escape(n), text):
                    found[n] = os.path.relpath(path, root)
                    pending.discard(n)
    return found


def emit(group, stem, ns, consts, outdir, shared):
    subs = []
    for c in consts:
        if c.sub not in subs:
            subs.append(c.sub)
    h = ["#pragma once",
         "// Generated by tools/gen_key_dictionary.py from the key tables document;",
         "// do not edit by hand.", ""]
    if any(c.kind == "key" for c in consts):
        h.append('#include "base/ParamKey.h"')
    if any(c.kind == "id" for c in consts):
        h.append('#include "base/CTestID.h"')
    if any(c.kind == "text" for c in consts):
        h.append("#include <string>")
    h += ["", "namespace %s {" % ns]
    cpp = ["// Generated by tools/gen_key_dictionary.py from the key tables document;",
           "// do not edit by hand.",
           '#include "keys/%s.h"' % stem, ""]
    for c in consts:
        if c.formatter and c.formatter not in LOCAL_FORMATTERS and c.formatter not in shared:
            c.missing = c.formatter
            c.formatter = None
    headers = sorted(set(shared[c.formatter] for c in consts if c.formatter in shared))
    if any(c.formatter in LOCAL_FORMATTERS for c in consts):
        headers.insert(0, "keys/KeyFormatters.h")
    for hdr in headers:
        cpp.append('#include "%s"' % hdr)
    cpp += ['#include "keys/KeyMaker.h"', "", "namespace %s {" % ns]
    for sub in subs:
        items = [c for c in consts if c.sub == sub]
        if sub:
            h += ["", "namespace %s {" % sub]
            cpp += ["", "namespace %s {" % sub]
        else:
            h.append("")
        for c in items:
            if c.kind == "key":
                h.append("extern ParamKey %s;  // %s" % (c.ident, c_string(c.text)))
                fmt = c.formatter or "nullptr"
                if getattr(c, "missing", None):
                    fmt = "nullptr /* %s not available yet */" % c.missing
                cpp.append("ParamKey %s = MakeKey(%s, %s, %s, %d, %d, %s);" % (
                    c.ident, c_string(c.text), c_string(c.label), c_string(c.units), c.lp, c.base, fmt))
            elif c.kind == "id":
                h.append("extern const CTestID %s;  // %s" % (c.ident, c_string(c.text)))
                cpp.append("const CTestID %s(%s, %s, %s);" % (
                    c.ident, c_string(c.text), c_string(c.label), c.number))
            else:
                h.append("extern const std::string %s;  // %s" % (c.ident, c_string(c.text)))
                cpp.append("const std::string %s = %s;" % (c.ident, c_string(c.text)))
        if sub:
            h.append("}  // namespace %s" % sub)
            cpp.append("}  // namespace %s" % sub)
    h += ["", "}  // namespace %s" % ns, ""]
    cpp += ["", "}  // namespace %s" % ns, ""]
    open(os.path.join(outdir, stem + ".h"), "w", encoding="utf-8").write("\n".join(h))
    open(os.path.join(outdir, stem + ".cpp"), "w", encoding="utf-8").write("\n".join(cpp))


def emit_index(all_groups, outdir):
    out = ["// Generated by tools/gen_key_dictionary.py from the key tables document;",
           "// do not edit by hand.",
           '#include "keys/KeyDictionaryIndex.h"', ""]
    for _, stem, _, _ in all_groups:
        out.append('#include "keys/%s.h"' % stem)
    out += ["", "const DictionaryEntry kKeyDictionary[] = {"]
    n = 0
    for _, stem, ns, consts in all_groups:
        for c in consts:
            q = ns + "::" + (c.sub + "::" if c.sub else "") + c.ident
            kind = {"key": "DictionaryEntry::kKey", "id": "DictionaryEntry::kTestId",
                    "text": "DictionaryEntry::kText"}[c.kind]
            ptr = {"key": "&%s, nullptr, nullptr", "id": "nullptr, &%s, nullptr",
                   "text": "nullptr, nullptr, &%s"}[c.kind] % q
            out.append('    {%s, %s, %s, %s},' % (c_string(ns), c_string(q), kind, ptr))
            n += 1
    out += ["};", "", "const size_t kKeyDictionarySize = %d;" % n, ""]
    open(os.path.join(outdir, "KeyDictionaryIndex.cpp"), "w", encoding="utf-8").write("\n".join(out))
    return n


def main():
    if len(sys.argv) not in (3, 4):
        die("usage: gen_key_dictionary.py DOCUMENT.md OUTPUT_DIR [SOURCE_ROOT]")
    doc, outdir = sys.argv[1], sys.argv[2]
    root = sys.argv[3] if len(sys.argv) == 4 else os.path.dirname(os.path.abspath(outdir))
    shared_names = set(FORMATTERS.values()) | set(v for g in GROUP_FORMATTERS.values() for v in g.values())
    shared = locate_formatters(shared_names - LOCAL_FORMATTERS, root)
    secs = {}
    for one in doc.split(","):
        secs.update(sections(one))
    done = []
    defined = set()
    for title, stem, ns in GROUPS:
        lines = find_section(secs, title)
        consts = []
        for caption, header, rows in tables(lines):
            if header[0] in ("ending", "formatter"):
                continue
            sub = sub_of(ns, caption) if header[0] in ("key", "name") else None
            consts.extend(consts_from_table(ns, caption, header, rows, sub))
        if ns in HANDLERS:
            HANDLERS[ns](lines, consts)
        if ns in DEDUPLICATED:
            consts = [c for c in consts if (c.kind == "id", c.text) not in defined]
        defined.update((c.kind == "id", c.text) for c in consts)
        assign_identifiers(consts)
        emit(title, stem, ns, consts, outdir, shared)
        done.append((title, stem, ns, consts))
        print("%-24s %4d constants" % (ns, len(consts)))
    print("total %d" % emit_index(done, outdir))
    missing = sorted(set(c.missing for _, _, _, cs in done for c in cs if getattr(c, "missing", None)))
    if missing:
        print("formatters not available yet (keys left without): " + ", ".join(missing))


if __name__ == "__main__":
    main()
