// instrument-emulator: serves one dialect table until stdin closes or a
// signal arrives.
//   instrument-emulator --dialect FILE [--tcp PORT] [--vxi11 PORTMAPPER_PORT]
//                       [--pty] [--log FILE] [--bench FILE]
// With --bench the tester (an 8960 for that dialect, else a ZSCPI tester)
// measures from the RF bench state file FILE.
// Prints "tcp <port>", "vxi11 <portmapper port> <core port>" and
// "pty <path>" lines for what it started. The portmapper uses port 111 only
// when asked for it.
#include "instrument_emulator/InstrumentEmulator.h"
#include "rfbench/Bench8960Tester.h"
#include "rfbench/RfBench.h"
#include "rfbench/ZscpiBenchTester.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <unistd.h>

int main(int argc, char** argv)
{
    std::string dialectPath;
    std::string logPath;
    std::string benchPath;
    int tcp = -1;
    int vxi = -1;
    bool pty = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::cerr << "missing value after " << a << "\n";
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--dialect")
            dialectPath = next();
        else if (a == "--tcp")
            tcp = std::atoi(next().c_str());
        else if (a == "--vxi11")
            vxi = std::atoi(next().c_str());
        else if (a == "--pty")
            pty = true;
        else if (a == "--log")
            logPath = next();
        else if (a == "--bench")
            benchPath = next();
        else {
            std::cerr << "unknown option " << a << "\n";
            return 2;
        }
    }
    if (dialectPath.empty()) {
        std::cerr << "usage: instrument-emulator --dialect FILE [--tcp PORT] [--vxi11 PORT] [--pty] [--log FILE] [--bench FILE]\n";
        return 2;
    }
    try {
        instrument_emulator::Dialect dialect = instrument_emulator::Dialect::LoadFile(dialectPath);
        const bool is8960 = dialect.Model().find("8960") != std::string::npos;
        instrument_emulator::InstrumentEmulator emu(std::move(dialect));
        if (!logPath.empty())
            emu.SetLogFile(logPath);
        rfbench::RfBench bench(benchPath);
        rfbench::ZscpiBenchTester tester(bench);
        rfbench::Bench8960Tester tester8960(bench);
        if (!benchPath.empty()) {
            if (is8960)
                tester8960.Attach(emu);
            else
                tester.Attach(emu);
        }
        if (tcp >= 0)
            std::cout << "tcp " << emu.StartTcp(tcp) << std::endl;
        if (vxi >= 0) {
            const int pm = emu.StartVxi11(vxi);
            std::cout << "vxi11 " << pm << " " << emu.Vxi11CorePort() << std::endl;
        }
        if (pty)
            std::cout << "pty " << emu.StartPty() << std::endl;
        // Runs until stdin reaches its end or a signal comes.
        char c;
        while (::read(0, &c, 1) > 0) {
        }
        emu.Stop();
    } catch (const std::exception& e) {
        std::cerr << "instrument-emulator: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
