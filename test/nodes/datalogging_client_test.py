#!/usr/bin/python3
"""A JSON-RPC client runs the example tree's four tests one by one on a fresh
installation root, then reads the saved result log with the standard XML
parser; a stylesheet list that names a missing file fails the finalize test.

Usage: datalogging_client_test.py <server>"""
import glob
import os
import shutil
import sys
import tempfile
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "server"))
from python_client_test import Client, check  # noqa: E402

TESTS = [
    ("Open log", "DEVud_KIVRA_InitializeDataLogging", []),
    ("Set tester name", "DEVud_SetConfigItem",
     [("Config Item ID", "TesterName"), ("Config Item Type", "0"), ("Config Item Value", "Bench 1")]),
    ("Settle", "DEVud_Sleep", [("Sleep Duration", "20")]),
    ("Close log", "DEVud_KIVRA_FinalizeDataLogging", []),
]


def saved_logs(root):
    return sorted(glob.glob(os.path.join(root, "drive_c", "Zentrova", "KIVRA", "Logs", "**", "XML", "*.xml"),
                            recursive=True))


def main():
    server = sys.argv[1]
    root = tempfile.mkdtemp(prefix="rfcal_dl_")
    try:
        c = Client(server, root)
        for i, (name, cls, params) in enumerate(TESTS):
            result, _ = c.call("AddTest", {"testName": name, "realName": cls})
            check(result == {"testId": i}, result)
            for pname, value in params:
                c.call("AddParameter", [i, pname, value, "", "", ""])
        for i in range(len(TESTS)):
            result, events = c.call("ExecuteTestId", {"testId": i})
            check(result == {"passFail": 1}, (TESTS[i][0], result, events))

        logs = saved_logs(root)
        check(len(logs) == 1, logs)
        collection = ET.parse(logs[0]).getroot().find("TestCollection")
        tests = [(t.findtext("NodeName"), t.findtext("PassFail/DI/V")) for t in collection.findall("Test")]
        check(tests == [("Set tester name", "PASS"), ("Settle", "PASS")], tests)
        check(collection.findtext("PassFail/DI/V") == "PASS", collection.findtext("PassFail/DI/V"))
        html = glob.glob(os.path.join(os.path.dirname(os.path.dirname(logs[0])), "HTML", "*.HTML"))
        check(len(html) == 1, html)
        listed = open(os.path.join(root, "drive_c", "Zentrova", "KIVRA", "Temp", "LogFileList.txt")).read()
        check(os.path.basename(logs[0]) in listed, listed)

        # A stylesheet list that names a missing file fails the finalize test.
        c.call("AddParameter", [3, "Stylesheet list", "HTML_Missing_Sheet.xsl", "", "", ""])
        result, _ = c.call("ExecuteTestId", {"testId": 0})
        check(result == {"passFail": 1}, result)
        result, events = c.call("ExecuteTestId", {"testId": 3})
        check(result == {"passFail": 0}, result)
        errors = [text for kind, text in events if kind == "ReceiveMessageError"]
        check(any("Stylesheet not found: " in e and "HTML_Missing_Sheet.xsl" in e for e in errors), events)

        code, _ = c.close()
        check(code == 0, "exit status %r" % code)
    finally:
        shutil.rmtree(root, ignore_errors=True)
    print("data-logging client: ok")


if __name__ == "__main__":
    main()
