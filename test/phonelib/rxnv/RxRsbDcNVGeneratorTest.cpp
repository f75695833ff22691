// The RSB and DC-compensation Rx NV generators, their blocks checked by the
// independent decoder.
#include <gtest/gtest.h>

#include "RxNvDecode.h"

#include <cstdio>
#include <fstream>
#include <unistd.h>
#include <vector>

#include "phonelib/ftm/TRUX_CalDataManager_Exception.h"
#include "phonelib/rxnv/CRxDCCompNVGenerator.h"
#include "phonelib/rxnv/CRxRsbNVGenerator.h"
#include "../caldata/CalExceptionCapture.h"

namespace {


RxNVGenParameter Containers(uint16_t version = 1)
{
    RxNVGenParameter p;
    for (uint16_t& v : p.table)
        v = 255;
    p.table[0] = version;
    p.table[1 + 8 * 2 + 4] = 21;  // device 2, column 4
    p.table[1 + 8 * 0 + 0] = 20;  // device 0, column 0
    return p;
}

ESCSweepRecord RsbRecord(uint8_t state, uint32_t use = 256, uint16_t skip = 0, uint32_t channel = 9750)
{
    ESCSweepRecord r{};
    r.Set<uint16_t>(58146, 112);
    r.Set<uint32_t>(16278, use);
    r.Set<uint16_t>(16269, skip);
    r.Set<uint32_t>(34, channel);
    r.Set<uint8_t>(16283, 0x5A);
    r.Set<uint16_t>(16297, 0x5);  // entries 0 and 2
    r.Set<uint8_t>(16306, 9);
    r.Set<uint32_t>(16308, 123456);
    r.Set<uint8_t>(16313, state);
    r.Set<uint8_t>(16335, 1);
    r.Set<uint8_t>(16336 + 0, 0);
    r.Set<uint8_t>(16336 + 2, 2);
    r.Set<uint8_t>(1686 + 2, 4);
    for (int i : {0, 2}) {
        r.Set<uint8_t>(16401 + 120 * i, static_cast<uint8_t>(10 + i));
        for (int v = 0; v < 3; ++v)
            r.Set<uint16_t>(16402 + 120 * i + 2 * v, static_cast<uint16_t>(100 * (i + 1) + v));
    }
    return r;
}

TEST(RxRsbNVGenerator, UsedRecordsFillTheirStateEntries)
{
    const RxNVGenParameter parameter = Containers();
    std::vector<ESCSweepRecord> records = {RsbRecord(0), RsbRecord(3, 256, 0, 9800), RsbRecord(1, 255),
                                           RsbRecord(2, 256, 3), RsbRecord(129)};
    CRxRsbNVGenerator generator(100, records.data(), static_cast<uint16_t>(records.size()), &parameter);
    generator.Generate();
    std::vector<uint8_t> buffer(kRxNvOutputBufferSize, 0);
    uint32_t length = 0;
    generator.Serialize(buffer.data(), length);
    EXPECT_EQ(generator.GetBlockCount(), 2);
    buffer.resize(length);
    // The later channel is in the block, both in the channel list.
    EXPECT_EQ(DecodeRxNvBlocks(buffer), "124 20 9 ch=10750 value=123456 byte=90 0:10/100/101/102 3:10/100/101/102\n"
                                    "124 21 9 ch=10750 value=123456 byte=90 0:12/300/301/302 3:12/300/301/302\n");
    EXPECT_EQ(generator.Generated().at({20, 9}).channels, (std::vector<uint16_t>{10700, 10750}));

    // A state the block has no entry for is refused.
    std::vector<ESCSweepRecord> beyond = {RsbRecord(8)};
    CRxRsbNVGenerator refused(100, beyond.data(), 1, &parameter);
    EXPECT_TRUE(RaisesCalException([&] { refused.Generate(); }));
}

ESCSweepRecord DcRecord(uint16_t calType, std::vector<std::tuple<uint16_t, uint16_t, uint8_t, int32_t, int32_t>> devices,
                        uint8_t dcMask)
{
    ESCSweepRecord r{};
    r.Set<uint16_t>(1680, 1);
    r.Set<uint16_t>(1694, calType);
    r.Set<uint32_t>(34, 9750);
    r.Set<uint8_t>(1685, dcMask);
    uint8_t mask = 0;
    for (const auto& [d, actions, lna, dc1, dc2] : devices) {
        mask = static_cast<uint8_t>(mask | (1u << d));
        r.Set<uint16_t>(16185 + 10 * d, actions);
        r.Set<uint8_t>(16187 + 10 * d, lna);
        const uint16_t g = IRxNVGenerator::GetFirstSetBit(actions);
        r.Set<int32_t>(2211 + 128 * d + 4 * g, dc1);
        r.Set<int32_t>(3235 + 128 * d + 4 * g, dc2);
    }
    r.Set<uint8_t>(16184, mask);
    return r;
}

TEST(RxDCCompNVGenerator, DcRecordsByFlagAndLnaStateAndTheMirroredKeys)
{
    const RxNVGenParameter parameter = Containers();
    std::vector<ESCSweepRecord> records = {
        DcRecord(5015, {{0, 4, 1, -7, 8}, {1, 4, 1, -70, 80}}, 0x3),  // the later device wins the row
        DcRecord(5011, {{2, 4, 0, 5, 6}}, 0x4),
        DcRecord(5015, {{0, 1, 2, 99, 99}, {1, 8, 3, 99, 99}}, 0x3),  // no device with action bits 4: skipped
    };
    CRxDCCompNVGenerator generator(100, records.data(), static_cast<uint16_t>(records.size()), &parameter);
    generator.Generate();
    std::vector<uint8_t> stored(68, 0);
    stored[0] = 0xCB;  // 459
    stored[1] = 0x01;
    stored[2] = 0x12;  // 10002
    stored[3] = 0x27;
    stored[4] = 3;
    generator.LoadExistingBlock(stored.data(), 68);
    generator.LoadExistingBlock(stored.data(), 60);  // another length: ignored
    std::vector<uint8_t> buffer(kRxNvOutputBufferSize, 0);
    uint32_t length = 0;
    generator.Serialize(buffer.data(), length);
    EXPECT_EQ(generator.GetBlockCount(), 4);
    buffer.resize(length);
    EXPECT_EQ(DecodeRxNvBlocks(buffer), "459 0 0:5/6\n"
                                    "459 1 1:-70/80\n"
                                    "459 10001 0:3/0\n"
                                    "459 10002 0:3/0\n");

    // Another layout version: nothing written, nothing counted.
    const RxNVGenParameter v2 = Containers(2);
    CRxDCCompNVGenerator other(100, records.data(), 1, &v2);
    other.Generate();
    length = 0;
    other.Serialize(buffer.data(), length, static_cast<uint32_t>(buffer.size()));
    EXPECT_EQ(length, 0u);
    EXPECT_EQ(other.GetBlockCount(), 0);
}

} // namespace
