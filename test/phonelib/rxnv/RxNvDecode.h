#pragma once
// Runs the independent Python decoder of Rx NV blocks over bytes; its text.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/Process.h"

inline std::string DecodeRxNvBlocks(const std::vector<uint8_t>& bytes)
{
    static int counter = 0;
    const std::string file =
        std::string(RFCAL_BINARY_DIR) + "/rxnv_" + std::to_string(getpid()) + "_" + std::to_string(counter++) + ".bin";
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    platform::ProcessOptions options;
    options.captureOutput = true;
    const platform::ProcessResult r =
        platform::RunProcess({"python3", std::string(RFCAL_SOURCE_DIR) + "/test/phonelib/rxnv/decode_rx_nv.py", file},
                             20000, options);
    std::remove(file.c_str());
    EXPECT_EQ(r.exitCode, 0) << r.output;
    return r.output;
}
