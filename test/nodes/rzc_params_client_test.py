#!/usr/bin/python3
"""A JSON-RPC client runs a test tree with the RZC parameter reader node on
the server: a test-only class records the RF card, the reader node reads the
general file and the card's board file, and a test-only class looks the
parameter sets of the connected, XO and Tx linearizer sweeps up. Then the
failures: a badly formatted node, a missing general file and a board id on
the node's list.

Usage: rzc_params_client_test.py <server> <fixture folder>"""
import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "server"))
from python_client_test import Client, check  # noqa: E402


def probe_values(events, sweep_type):
    prefix = "RZC %d: " % sweep_type
    lines = [text for kind, text in events if kind == "ReceiveMessageError" and text.startswith(prefix)]
    check(len(lines) == 1, (sweep_type, events))
    return dict(item.split("=", 1) for item in lines[0][len(prefix):].strip().split(";"))


def main():
    server, fixtures = sys.argv[1], os.path.abspath(sys.argv[2])
    root = tempfile.mkdtemp(prefix="rfcal_rzc_")
    try:
        c = Client(server, root)
        tests = [
            ("Card", "DEVud_TestOnlyRecordCalDevice", [("HWID", "ABC123"), ("Board ID", "7")]),
            ("Read params", "DEVud_ReadRZCParams",
             [("RF Cal Input Params File", os.path.join(fixtures, "general.xml")),
              ("RF Cal Input Params Directory", os.path.join(fixtures, "board"))]),
        ]
        probes = [(1000, 0), (2000, 0), (1004, 0), (2004, 0), (2005, 0)]
        for sweep_type, instance in probes:
            tests.append(("Probe %d" % sweep_type, "DEVud_TestOnlyRZCSweepParams",
                          [("Sweep Type", str(sweep_type)), ("Instance", str(instance))]))
        for i, (name, cls, params) in enumerate(tests):
            result, _ = c.call("AddTest", {"testName": name, "realName": cls})
            check(result == {"testId": i}, result)
            for pname, value in params:
                c.call("AddParameter", [i, pname, value, "", "", ""])
        values = {}
        for i, (name, _, _) in enumerate(tests):
            result, events = c.call("ExecuteTestId", {"testId": i})
            check(result == {"passFail": 1}, (name, result, events))
            if i >= 2:
                values[probes[i - 2][0]] = probe_values(events, probes[i - 2][0])

        # Board values over general values, element by element.
        v = values[1000]
        check(v["band"] == "3" and v["Ref_Channel"] == "18400", v)
        check(v["Channel_List"] == "18000,18300,18600" and v["Gain_States"] == "0,1", v)
        check(v["DL_Powers"] == "-60,-70" and v["Max_LSE"] == "1200", v)
        v = values[2000]
        check(v["LNA_Gain_State"] == "4" and v["RSB_DL_Level_dBm"] == "-52", v)
        v = values[1004]
        check(v["Temperature_span"] == "9" and v["XO_Action"] == "2" and v["Max_Ft_Samples"] == "100", v)
        v = values[2004]
        check(v["Max_Ft_Samples"] == "200" and v["XO_DL_Level_dBm"] == "-40", v)
        v = values[2005]
        check(v["Max_LSE"] == "1600", v)

        # The failures, each a test of its own in the same tree.
        failures = [
            ("Read bad node", "DEVud_ReadRZCParams",
             [("RF Cal Input Params File", os.path.join(fixtures, "bad_node.xml"))]),
            ("Probe 1004 again", "DEVud_TestOnlyRZCSweepParams", [("Sweep Type", "1004")]),
            ("Probe 2000 again", "DEVud_TestOnlyRZCSweepParams", [("Sweep Type", "2000")]),
            ("Read missing file", "DEVud_ReadRZCParams",
             [("RF Cal Input Params File", os.path.join(fixtures, "no_such_file.xml"))]),
            ("Read listed board", "DEVud_ReadRZCParams",
             [("RF Cal Input Params File", os.path.join(fixtures, "general.xml")), ("Board Id's List", "3, 7")]),
        ]
        first = len(tests)
        for i, (name, cls, params) in enumerate(failures, first):
            result, _ = c.call("AddTest", {"testName": name, "realName": cls})
            check(result == {"testId": i}, result)
            for pname, value in params:
                c.call("AddParameter", [i, pname, value, "", "", ""])

        def run(i):
            result, events = c.call("ExecuteTestId", {"testId": i})
            return result["passFail"], [text for kind, text in events if kind == "ReceiveMessageError"]

        # A badly formatted node fails the reader with its key; the other nodes stay found.
        verdict, errors = run(first)
        check(verdict == 0, errors)
        check(any(" Following Nodes are badly formatted: LTE_2000_3\n" in e for e in errors), errors)
        verdict, errors = run(first + 1)
        check(verdict == 1, errors)
        verdict, errors = run(first + 2)  # 2000 instance 0 is not in that file
        check(verdict == 0, errors)
        check("No Params found for LTE_2000_0. Check Params File!!\n" in errors, errors)

        # A missing general file and a listed board id end the node with false.
        verdict, errors = run(first + 3)
        check(verdict == 0, errors)
        check(any(e.startswith("Error: File not found at specified location: ") and "no_such_file.xml" in e
                  for e in errors), errors)
        verdict, errors = run(first + 4)
        check(verdict == 0, errors)
        check("Mismatch in the RF card board ID vs xtt being used.BoardID : 7\n" in errors, errors)

        code, _ = c.close()
        check(code == 0, "exit status %r" % code)
    finally:
        shutil.rmtree(root, ignore_errors=True)
    print("RZC parameter client: ok")


if __name__ == "__main__":
    main()
