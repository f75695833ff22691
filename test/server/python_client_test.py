#!/usr/bin/python3
"""A client in another language: starts `rfcal-server --embedding`, fills a
test list, runs it, receives the stream events before each response, reads
the test logs and closes. Standard library only.

Usage: python_client_test.py <fixture server> <server>
The fixture server is the server with a few test-only test classes."""
import json
import os
import select
import shutil
import subprocess
import sys
import tempfile
import time


class Client:
    def __init__(self, exe, root):
        env = dict(os.environ, RFCAL_ROOT=root)
        self.proc = subprocess.Popen([exe, "--embedding"], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=subprocess.PIPE, env=env)
        self.buffer = b""
        self.next_id = 1
        self.events = []

    def _line(self, timeout=30.0):
        deadline = time.monotonic() + timeout
        while b"\n" not in self.buffer:
            left = deadline - time.monotonic()
            if left <= 0:
                raise AssertionError("no answer from the server")
            ready, _, _ = select.select([self.proc.stdout], [], [], left)
            if ready:
                chunk = os.read(self.proc.stdout.fileno(), 65536)
                if not chunk:
                    raise AssertionError("the server closed its output")
                self.buffer += chunk
        line, self.buffer = self.buffer.split(b"\n", 1)
        return json.loads(line.decode("utf-8"))

    def send(self, text):
        self.proc.stdin.write(text.encode("utf-8") + b"\n")
        self.proc.stdin.flush()

    def call(self, method, params=None):
        """Returns (result or error, events received before the response)."""
        request_id = self.next_id
        self.next_id += 1
        self.send(json.dumps({"jsonrpc": "2.0", "id": request_id, "method": method, "params": params or {}}))
        before = []
        while True:
            message = self._line()
            if "method" in message and "id" not in message:
                before.append((message["method"], message["params"]["data"]))
                continue
            assert message.get("id") == request_id, message
            self.events.extend(before)
            if "error" in message:
                return message["error"], before
            return message["result"], before

    def close(self, timeout=30):
        self.proc.stdin.close()
        code = self.proc.wait(timeout=timeout)
        rest = self.proc.stdout.read()
        self.proc.stdout.close()
        self.proc.stderr.close()
        return code, rest


def check(condition, what):
    if not condition:
        raise AssertionError(what)


def fixture_run(exe):
    root = tempfile.mkdtemp(prefix="rfcal_py_")
    try:
        databases = os.path.join(root, "drive_c", "Zentrova", "KIVRA", "Databases")
        os.makedirs(databases)
        with open(os.path.join(databases, "StationConfig.xml"), "w") as f:
            f.write('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
                    '<!DOCTYPE StationConfiguration [ <!ELEMENT ItemGroup (ConfigItem*)> '
                    '<!ATTLIST ItemGroup id ID #REQUIRED> ]>\n'
                    '<StationConfiguration><ItemGroup id="BoolItems">'
                    '<ConfigItem name="enableServerDebugLogsOutput" value="1"/>'
                    '</ItemGroup></StationConfiguration>\n')
        os.makedirs(os.path.join(root, "drive_c", "Logs"))
        with open(os.path.join(root, "drive_c", "Logs", "result.html"), "w") as f:
            f.write("<html/>")

        c = Client(exe, root)
        result, _ = c.call("ClearTestDB")
        check(result == {}, result)
        ids = []
        for name, cls in [("Open", "DEVud_TestOnlyStartLog"), ("TxPass", "DEVud_TestOnlyMeasure"),
                          ("TxFail", "DEVud_TestOnlyMeasure"), ("Close", "DEVud_TestOnlyFinalizeLog")]:
            result, _ = c.call("AddTest", {"testName": name, "realName": cls})
            ids.append(result["testId"])
        check(ids == [0, 1, 2, 3], ids)
        # Positional parameters, then named ones.
        c.call("AddParameter", [1, "Measured", "22.5", "24", "20", ""])
        c.call("AddParameter", {"testId": 1, "parameterName": "Channel", "parameterValue": "32",
                                "upperlimit": None, "lowerlimit": None, "paramMode": None})
        c.call("AddParameter", {"testId": 2, "parameterName": "Measured", "parameterValue": "19.75",
                                "upperlimit": "24", "lowerlimit": "20", "paramMode": ""})
        c.call("AddParameter", {"testId": 2, "parameterName": "Label", "parameterValue": "Puissance \u00e9mise"})
        result, _ = c.call("GetTestList", {"verbose": 0})
        check(result == {"arrTestList": ["Open\n", "TxPass\n", "TxFail\n", "Close\n"]}, result)

        # Each run's events arrive before its response.
        result, events = c.call("ExecuteTestId", {"testId": 0})
        check(result == {"passFail": 1}, result)
        check(("ReceiveMessageLog", "Result log opened\n") in events, events)
        result, events = c.call("ExecuteTestName", {"testName": "TxPass"})
        check(result == {"passFail": 1}, result)
        check(("ReceiveMessageDebug", "measuring channel 32\n") in events, events)
        check(("ReceiveMessageLog", "Power Check passed\n") in events, events)
        result, events = c.call("ExecuteTestId", [2])
        check(result == {"passFail": 0}, result)
        check(("ReceiveMessageError", "Puissance \u00e9mise: Tx Power out of limits\n") in events, events)
        result, events = c.call("ExecuteTestId", {"testId": 3})
        check(result == {"passFail": 1}, result)
        check(("ReceiveMessageHTML", "C:\\Logs\\result.html") in events, events)

        # Test logs.
        result, _ = c.call("RequestTestLogId", {"mode": 0, "testId": 1})
        check("Tx Power" in result["value"] and "22.5" in result["value"], result)
        result, _ = c.call("RequestTestLogName", {"mode": 0, "testName": "TxFail"})
        check("19.75" in result["value"], result)
        last, _ = c.call("RequestSingleTestLog", {"mode": 0})
        check(last["value"] == c.call("RequestTestLogId", {"mode": 0, "testId": 3})[0]["value"], last)
        result, _ = c.call("RequestCompleteTestLog", {"mode": 0})
        check("Puissance" in result["value"] and "19.75" in result["value"], result)
        result, _ = c.call("RequestCompleteTestLog", {"mode": 5})
        check(result == {"value": ""}, result)

        # The whole list: a failure does not stop it.
        result, events = c.call("ExecuteAll")
        check(result == {"passFail": 0}, result)
        check([e for e in events if e[0] == "ReceiveMessageHTML"], events)

        # Errors are protocol errors only for bad requests.
        error, _ = c.call("ExecuteTestId", {"testId": "0"})
        check(error["code"] == -32602, error)
        error, _ = c.call("NoSuchMethod")
        check(error["code"] == -32601, error)

        code, rest = c.close()
        check(code == 0, "exit status %r" % code)
        check(rest == b"", rest)
    finally:
        shutil.rmtree(root, ignore_errors=True)


def plain_server(exe):
    root = tempfile.mkdtemp(prefix="rfcal_py_")
    try:
        c = Client(exe, root)
        result, _ = c.call("AddTest", {"testName": "A", "realName": "DEVud_NoSuchClass"})
        check(result == {"testId": 0}, result)
        result, _ = c.call("ExecuteAll")
        check(result == {"passFail": 0}, result)
        result, _ = c.call("GetTestList", [1])
        check(result == {"arrTestList": ["A / DEVud_NoSuchClass\n"]}, result)
        code, _ = c.close()
        check(code == 0, "exit status %r" % code)
    finally:
        shutil.rmtree(root, ignore_errors=True)


def main():
    fixture_exe, server_exe = sys.argv[1], sys.argv[2]
    fixture_run(fixture_exe)
    plain_server(server_exe)
    print("python client: ok")


if __name__ == "__main__":
    main()
