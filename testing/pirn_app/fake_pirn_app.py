#!/usr/bin/env python3
"""Stand-in for the PIRN box application, started as a program.

Listens on 127.0.0.1 at the port in FAKE_PIRN_PORT, takes one "\\r\\n"-ended
command per connection, appends it to the file FAKE_PIRN_LOG (when set) and
answers "no error\\r\\n" ("6.00\\r\\n" to "GetPIRNVersion()"). Ends on the
command "Exit()", after FAKE_PIRN_IDLE_S seconds without a connection
(default 10), or at once when FAKE_PIRN_EXIT is set.
"""
import os
import socket
import sys


def main():
    if os.environ.get("FAKE_PIRN_EXIT"):
        return 0
    port = int(os.environ.get("FAKE_PIRN_PORT", "6537"))
    log = os.environ.get("FAKE_PIRN_LOG")
    idle = float(os.environ.get("FAKE_PIRN_IDLE_S", "10"))
    server = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    server.bind(("127.0.0.1", port))
    server.listen(8)
    server.settimeout(idle)
    while True:
        try:
            client, _ = server.accept()
        except socket.timeout:
            return 0
        with client:
            client.settimeout(5)
            data = b""
            try:
                while b"\r\n" not in data:
                    chunk = client.recv(1024)
                    if not chunk:
                        break
                    data += chunk
            except socket.timeout:
                continue
            command = data.split(b"\r\n")[0].decode("latin-1")
            if log:
                with open(log, "a", encoding="latin-1") as f:
                    f.write(command + "\n")
            reply = "6.00" if command.startswith("GetPIRNVersion") else "no error"
            client.sendall(reply.encode() + b"\r\n")
            if command == "Exit()":
                return 0


if __name__ == "__main__":
    sys.exit(main())
