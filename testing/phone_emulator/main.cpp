// phone-emulator: a diag-speaking phone on a pseudo-terminal or a loopback
// TCP port, for manual runs against the library.
//   phone-emulator --pty               prints the device path to open
//   phone-emulator --tcp-listen PORT   listens on 127.0.0.1:PORT (0: any)
//   phone-emulator --tcp-connect PORT  connects to a listening library
//   ... --bench FILE                   reports the FTM radio state and the
//                                      calibration sweeps' segment states into
//                                      the RF bench state file FILE and reads
//                                      its Rx measurements from there
// The phone has the NV store, file system, modes, masks and sequencer of
// PhoneModel and runs calibration sweeps (SweepEngine). Runs until standard
// input ends.
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "phone_emulator/PhoneEmulator.h"
#include "phone_emulator/PhoneModel.h"
#include "phone_emulator/SweepEngine.h"
#include "rfbench/PhoneBench.h"
#include "rfbench/RfBench.h"
#include "rfbench/SweepBench.h"

#include <memory>
#include <vector>

int main(int argc, char** argv)
{
    std::string benchFile;
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--bench") == 0 && i + 1 < argc)
            benchFile = argv[++i];
        else
            args.push_back(argv[i]);
    }
    argc = static_cast<int>(args.size());
    argv = args.data();
    if (argc < 2) {
        std::cerr << "usage: phone-emulator --pty | --tcp-listen PORT | --tcp-connect PORT" << std::endl;
        return 2;
    }
    emu::PhoneEmulator phone;
    emu::PhoneModel model(phone);
    model.Install();
    emu::SweepEngine sweeps(model);
    std::unique_ptr<rfbench::RfBench> bench;
    if (!benchFile.empty()) {
        bench = std::make_unique<rfbench::RfBench>(benchFile);
        rfbench::AttachPhone(model, *bench);
        rfbench::AttachSweep(sweeps, *bench);
        sweeps.SetRxResultSource(rfbench::RxAgcFromBench(*bench));
    }
    const std::string mode = argv[1];
    if (mode == "--pty") {
        const std::string path = phone.OpenPty();
        if (path.empty()) {
            std::cerr << "phone-emulator: no pseudo-terminal" << std::endl;
            return 1;
        }
        std::cout << path << std::endl;
    } else if ((mode == "--tcp-listen" || mode == "--tcp-connect") && argc >= 3) {
        char* end = nullptr;
        const long port = std::strtol(argv[2], &end, 10);
        if (end == argv[2] || *end != '\0' || port < 0 || port > 65535) {
            std::cerr << "phone-emulator: bad port " << argv[2] << std::endl;
            return 2;
        }
        if (mode == "--tcp-listen") {
            const uint16_t bound = phone.ListenTcp(static_cast<uint16_t>(port));
            if (bound == 0) {
                std::cerr << "phone-emulator: cannot listen on port " << port << std::endl;
                return 1;
            }
            std::cout << bound << std::endl;
        } else if (!phone.ConnectTcp(static_cast<uint16_t>(port), 10000)) {
            std::cerr << "phone-emulator: cannot connect to port " << port << std::endl;
            return 1;
        }
    } else {
        std::cerr << "phone-emulator: unknown option " << mode << std::endl;
        return 2;
    }
    std::string line;
    while (std::getline(std::cin, line)) {
    }
    phone.Stop();
    return 0;
}
