#pragma once
// Hand-made data-opcode result streams and the ESC walk of one record that
// carries them (data result action 12), shared by the result-type tests.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "phonelib/diag/DataLogFileHandler.h"
#include "phonelib/diag/DiagWireHelpers.h"
#include "phonelib/ftm/ESCSweepRecord.h"
#include "phonelib/ftm/EscSweepStream.h"

namespace data_opcode_streams {

using Bytes = std::vector<uint8_t>;
using diagwire::Put16;
using diagwire::Put32;

// One entry {uint16 type, uint16 size, data}.
inline void Entry(Bytes& b, uint16_t type, const Bytes& data)
{
    Put16(b, type);
    Put16(b, static_cast<uint16_t>(data.size()));
    b.insert(b.end(), data.begin(), data.end());
}

// One result {uint8 type, uint16 size from the type byte, uint16 items, body}.
inline Bytes Result(uint8_t type, uint16_t items, const Bytes& body)
{
    Bytes r{type};
    Put16(r, static_cast<uint16_t>(5 + body.size()));
    Put16(r, items);
    r.insert(r.end(), body.begin(), body.end());
    return r;
}

struct Log {
    DataLogFileHandler log;
    std::string path;
    Log()
    {
        // The process id keeps parallel test processes apart: the object's
        // address alone repeats from process to process.
        path = ::testing::TempDir() + "data_opcode_results_" + std::to_string(getpid()) + "_" +
               std::to_string(reinterpret_cast<uintptr_t>(this)) + ".txt";
        log.SetFileName(path);
        log.SetMask(0xFFFF);
        log.SetLoggingOn(true);
        log.Start();
    }
    ~Log() { std::remove(path.c_str()); }
    bool Has(const std::string& text)
    {
        std::ifstream f(path);
        std::stringstream s;
        s << f.rdbuf();
        return s.str().find(text) != std::string::npos;
    }
};

// The ESC walk of one record with a type-11 action-12 entry, then a type-18
// block that lands only when the list was consumed exactly.
inline bool Walk(ESCSweepRecord& r, Log& log, uint8_t version, const Bytes& counters, const Bytes& list)
{
    Bytes stream{0, 0, 2, 11, version, 0, 12};
    stream.insert(stream.end(), counters.begin(), counters.end());
    stream.insert(stream.end(), list.begin(), list.end());
    stream.push_back(18);
    for (uint32_t v : {0xB1u, 0xB2u, 0xB3u})
        Put32(stream, v);
    r.bytes[EscRec::kExpectResults] = 1;
    r.Set<uint32_t>(EscRec::kSegResult18, 0);
    uint16_t errorSegment = 0;
    const bool ok = WalkEscSweepStream(stream, &r, 1, &errorSegment, log.log);
    EXPECT_EQ(r.U32(EscRec::kSegResult18), 0xB1u) << "walk out of step";
    return ok;
}

} // namespace data_opcode_streams
