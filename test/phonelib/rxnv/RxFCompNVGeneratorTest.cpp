// The frequency-compensation Rx NV generator: items from ESC records, the
// generated blocks (decoded by an independent reader), the 10001/10002
// mirroring, stored blocks, and the limits of the block and its buffer.
#include <gtest/gtest.h>

#include "RxNvDecode.h"

#include <cstdio>
#include <fstream>
#include <memory>
#include <unistd.h>
#include <vector>

#include "phonelib/ftm/TRUX_CalDataManager_Exception.h"
#include "phonelib/rxnv/CRxFCompNVGenerator.h"
#include "../caldata/CalExceptionCapture.h"

namespace {

struct DeviceResult {
    uint16_t device;
    uint16_t actions;
    uint8_t lna;
    uint8_t column;
    int16_t gain;  // at the result index of the actions
};

ESCSweepRecord Record(uint16_t calType, uint16_t selection, uint32_t channel, std::vector<DeviceResult> devices,
                      uint16_t kind = 0)
{
    ESCSweepRecord r{};
    r.Set<uint32_t>(34, channel);
    r.Set<uint16_t>(1680, selection);
    r.Set<uint16_t>(1694, calType);
    r.Set<uint16_t>(58146, kind);
    r.Set<uint8_t>(26, 0xFF);
    r.Set<uint8_t>(27, 0xFF);
    uint8_t mask = 0;
    for (const DeviceResult& d : devices) {
        mask = static_cast<uint8_t>(mask | (1u << d.device));
        r.Set<uint16_t>(16185 + 10 * d.device, d.actions);
        r.Set<uint8_t>(16187 + 10 * d.device, d.lna);
        r.Set<uint8_t>(1686 + d.device, d.column);
        const uint16_t index = IRxNVGenerator::GetFirstSetBit(d.actions);
        if (index < 32)
            r.Set<int16_t>(1699 + 64 * d.device + 2 * index, d.gain);
    }
    r.Set<uint8_t>(16184, mask);
    return r;
}

RxNVGenParameter Parameter(uint16_t version = 1)
{
    RxNVGenParameter p;
    for (uint16_t& v : p.table)
        v = 255;
    p.table[0] = version;
    p.table[1 + 8 * 0 + 1] = 7;  // device 0, column 1
    p.table[1 + 8 * 1 + 0] = 9;  // device 1, column 0
    return p;
}


std::string Message(const TRUX_CalDataManager_Exception& e)
{
    return e.what();
}

TEST(RxFCompNVGenerator, BlocksDecodeIndependentlyToTheSweepResults)
{
    const RxNVGenParameter parameter = Parameter();
    // WCDMA band 1 (band type 100): uplink 9750 / 9800 pair with downlink 10700 / 10750.
    std::vector<ESCSweepRecord> records = {
        Record(5011, 1, 9750, {{0, 0x2, 2, 1, -123}, {1, 0x1, 3, 0, 456}, {2, 0x4, 1, 0, 99}}),
        Record(5011, 1, 9800, {{0, 0x2, 2, 1, -124}, {0, 0x2, 2, 1, -124}}),
        Record(5011, 3, 9800, {{1, 0x1, 4, 0, 777}}),  // two selection bits: nothing
        Record(5011, 1, 9750, {{0, 0x1, 5, 1, 11}}, 112),  // an RSB record: skipped
    };
    CRxFCompNVGenerator generator(100, records.data(), static_cast<uint16_t>(records.size()), &parameter);
    generator.Generate();

    // A stored block of another container and type 10002, and one of the wrong length.
    std::vector<uint8_t> stored(294, 0);
    stored[0] = 118;
    stored[2] = 3;
    stored[4] = 0x12;  // 10002
    stored[5] = 0x27;
    stored[6] = 0x10;  // channel 16
    stored[38] = 0x05;
    generator.LoadExistingBlock(stored.data(), 294);
    std::vector<uint8_t> wrongLength(200, 0);
    wrongLength[0] = 118;
    generator.LoadExistingBlock(wrongLength.data(), 200);

    std::vector<uint8_t> buffer(kRxNvOutputBufferSize, 0);
    uint32_t length = 0;
    generator.Serialize(buffer.data(), length);
    EXPECT_EQ(generator.GetBlockCount(), 4);
    ASSERT_EQ(length, 4u * 294u);
    buffer.resize(length);
    EXPECT_EQ(DecodeRxNvBlocks(buffer), "118 3 10001 ch=16 v=0/0=5\n"
                              "118 3 10002 ch=16 v=0/0=5\n"
                              "118 7 5011 ch=10700,10750 v=2/0=-123,2/1=-124\n"
                              "118 9 5011 ch=10700 v=3/0=456\n");
}

TEST(RxFCompNVGenerator, TheChannelAndLnaListsAreBounded)
{
    const RxNVGenParameter parameter = Parameter();
    CRxFCompNVGenerator generator(100, nullptr, 0, &parameter);
    CRxFCompNVGenerator::Item item;
    item.nvContainer = 7;
    item.rxCalType = 1;
    for (uint16_t ch = 1; ch <= 16; ++ch) {
        item.nvChannel = ch;
        generator.InsertItem(item);
    }
    item.nvChannel = 17;
    try {
        generator.InsertItem(item);
        ADD_FAILURE();
    } catch (TRUX_CalDataManager_Exception* raised) {
        const std::unique_ptr<TRUX_CalDataManager_Exception> owned(raised);
        const TRUX_CalDataManager_Exception& e = *owned;
        EXPECT_EQ(Message(e).rfind("CRxNVGenImpl: Trying to Insert 17th channel", 0), 0u);
    }
    item.nvChannel = 1;
    for (uint16_t lna = 1; lna < 8; ++lna) {
        item.lnaState = lna;
        generator.InsertItem(item);
    }
    item.lnaState = 9;
    try {
        generator.InsertItem(item);
        ADD_FAILURE();
    } catch (TRUX_CalDataManager_Exception* raised) {
        const std::unique_ptr<TRUX_CalDataManager_Exception> owned(raised);
        const TRUX_CalDataManager_Exception& e = *owned;
        EXPECT_EQ(Message(e), "CRxNVGenImpl: Trying to Insert too many LNA states in the NV LNA list. Only 8 states "
                              "are supported.");
    }
    // A state beyond the block's rows is refused rather than written past it.
    CRxFCompNVGenerator other(100, nullptr, 0, &parameter);
    item.lnaState = 8;
    EXPECT_TRUE(RaisesCalException([&] { other.InsertItem(item); }));
}

TEST(RxFCompNVGenerator, ContainersLayoutVersionAndTheOutputLimit)
{
    RxNVGenParameter parameter = Parameter();
    std::vector<ESCSweepRecord> records = {Record(5011, 1, 9750, {{3, 0x1, 0, 0, 1}})};  // device 3: container 255
    CRxFCompNVGenerator unpopulated(100, records.data(), 1, &parameter);
    try {
        unpopulated.Generate();
        ADD_FAILURE();
    } catch (TRUX_CalDataManager_Exception* raised) {
        const std::unique_ptr<TRUX_CalDataManager_Exception> owned(raised);
        const TRUX_CalDataManager_Exception& e = *owned;
        EXPECT_EQ(Message(e).rfind(" NV container value can not be 255.", 0), 0u);
    }
    EXPECT_TRUE(RaisesCalException([&] { IRxNVGenerator::GetNVContainer(parameter, 8, 0); }));
    EXPECT_EQ(IRxNVGenerator::GetFirstSetBit(0), 0xFFFF);
    EXPECT_EQ(IRxNVGenerator::GetFirstSetBit(0x28), 3);

    // Another layout version: blocks are neither written nor counted.
    records = {Record(5011, 1, 9750, {{0, 0x2, 2, 1, -123}, {1, 0x1, 3, 0, 456}})};
    parameter.table[0] = 2;
    CRxFCompNVGenerator version2(100, records.data(), 1, &parameter);
    version2.Generate();
    std::vector<uint8_t> buffer(1000, 0);
    uint32_t length = 0;
    version2.Serialize(buffer.data(), length, 1000);
    EXPECT_EQ(length, 0u);
    EXPECT_EQ(version2.GetBlockCount(), 0);

    // Two blocks into room for one: the second is refused, nothing beyond the room is touched.
    parameter.table[0] = 1;
    CRxFCompNVGenerator full(100, records.data(), 1, &parameter);
    full.Generate();
    std::vector<uint8_t> room(300, 0xEE);
    length = 0;
    EXPECT_TRUE(RaisesCalException([&] { full.Serialize(room.data(), length, 294); }));
    EXPECT_EQ(length, 294u);
    EXPECT_EQ(room[294], 0xEE);
    EXPECT_TRUE(RaisesCalException([&] { full.GetDataTypeSize(124); }));
    std::vector<uint8_t> foreign(294, 0);
    foreign[0] = 124;
    try {
        full.LoadExistingBlock(foreign.data(), 294);
        ADD_FAILURE();
    } catch (TRUX_CalDataManager_Exception* raised) {
        const std::unique_ptr<TRUX_CalDataManager_Exception> owned(raised);
        const TRUX_CalDataManager_Exception& e = *owned;
        EXPECT_EQ(Message(e), "Unsupported datatype header received.");
    }
}

} // namespace
