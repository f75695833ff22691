#pragma once
// The application: decides from the command line whether the process serves
// one automation client (--embedding / --automation), registers or
// unregisters the server, runs a test tree unattended (autorun) or opens the
// operator console, and returns the process exit status.
#include <string>
#include <vector>

#include "server/CCustomCommandLineInfo.h"

class CRavelin_ServerApp {
public:
    // tokens: the command line without the program name.
    int InitInstance(const std::vector<std::string>& tokens);
};

// Unattended run of the tree named by the command line: "XTT: ..." and the
// loaded tests, "Running test id ..." per test, then "PASS", "FAIL at Test
// ID:..." or "ABORT". Exit status 0 pass, 1 fail or abort, 2 when the tree
// could not be loaded. Waits for <ENTER> only when stdin is a terminal.
int RunAutorun(const CCustomCommandLineInfo& info);
