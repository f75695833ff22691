// rfcal-server: automation server (--embedding), registration
// (--RegServer / --UnregServer), unattended run (autorun xtt <file>) or
// operator console.
#include <string>
#include <vector>

#include "server/CRavelin_ServerApp.h"

int main(int argc, char** argv) {
    std::vector<std::string> tokens(argv + 1, argv + argc);
    CRavelin_ServerApp app;
    return app.InitInstance(tokens);
}
