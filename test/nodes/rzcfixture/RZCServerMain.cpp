// rfcal-server with two test-only classes that stand in for the calibration
// device attributes step and for a calibration node looking its RZC sweep
// parameters up.
#include <string>
#include <vector>

#include "server/CRavelin_ServerApp.h"

int main(int argc, char** argv) {
    std::vector<std::string> tokens(argv + 1, argv + argc);
    CRavelin_ServerApp app;
    return app.InitInstance(tokens);
}
