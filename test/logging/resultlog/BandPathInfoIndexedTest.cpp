#include "base/CApplicationException.h"
#include "base/CGenericData.h"
#include "keys/RfPathRecordKeys.h"
#include "keys/rfpath/HierarchicalRFConfigRepository.h"
#include "logging/BandPathInfoIndexed.h"

#include <gtest/gtest.h>

using namespace RfPathRecordKeys;

namespace {

struct Path {
    uint32_t signal;
    uint16_t device;
    uint16_t antenna;
    uint8_t action;
    uint8_t type;  // 0 PRx, 1 DRx, 2 Tx
    uint32_t rxSignal = 0;
    uint16_t rxDevice = 0;
    uint16_t rxAntenna = 0;
    uint32_t config = 0;
    uint8_t rsb = 0;
    uint16_t ip2 = 0;
    uint32_t txSignal = 0;
    uint16_t txDevice = 0;
    uint16_t txAntenna = 0;
};

template <class T>
void Put(BandPathRecord& r, const ParamKey& key, T value)
{
    r.items[key] = CParameter(new CGenericData<T>(value));
}

BandPathRecord Record(const Path& p)
{
    BandPathRecord r;
    Put(r, kSignalPath, p.signal);
    Put(r, kRFMDevice, p.device);
    Put(r, kAntennaPath, p.antenna);
    Put(r, kTxRxCalibrationAction, p.action);
    Put(r, kPathType, p.type);
    Put(r, kAssociatedRxSignalPath, p.rxSignal);
    Put(r, kAssociatedRxRFMDevice, p.rxDevice);
    Put(r, kAssociatedRxAntennaPath, p.rxAntenna);
    Put(r, kAntennaConfigType, p.config);
    Put(r, kRxRSBCalAction, p.rsb);
    Put(r, kRxIP2CalConfigBitMask, p.ip2);
    Put(r, kAssociatedTxSignalPath, p.txSignal);
    Put(r, kAssociatedTxRFMDevice, p.txDevice);
    Put(r, kAssociatedTxAntennaPath, p.txAntenna);
    return r;
}

void Add(BandPathInfoIndexed& band, const Path& p, uint16_t version)
{
    BandPathRecord r = Record(p);
    band.AddPath(r, version);
}

} // namespace

TEST(BandPathInfoIndexed, PathKeys)
{
    BandPathInfoIndexed band;
    Path p{3, 2, 1, 1, 0};
    p.config = 0x15;
    BandPathRecord r = Record(p);
    band.AddPath(r, 0);
    EXPECT_EQ(r.pathKey, 16843522u);  // 0x01010302
    band.AddPath(r, 1);
    EXPECT_EQ(r.pathKey, 0x01510302u);
    EXPECT_EQ(band.GetPaths().size(), 2u);
    EXPECT_EQ(band.GetPaths()[1].pathKey, 0x01510302u);
}

TEST(BandPathInfoIndexed, IndexesAndAssociations)
{
    BandPathInfoIndexed band;
    // 0: PRx, FULL_CAL; 1: DRx only with OFFSET_CAL; 2: Tx whose Rx is path 1;
    // 3: Tx whose Rx is not in the band; 4: a PRx with the same key as 0.
    Add(band, {10, 1, 0, 1, 0}, 0);
    Add(band, {11, 1, 1, 2, 1}, 0);
    Path tx{20, 2, 0, 1, 2};
    tx.rxSignal = 11;
    tx.rxDevice = 1;
    tx.rxAntenna = 1;
    Add(band, tx, 0);
    Path lost{21, 2, 0, 1, 2};
    lost.rxSignal = 99;
    Add(band, lost, 0);
    Add(band, {10, 1, 0, 1, 0}, 0);
    band.BuildIndex(0);

    auto& paths = band.GetPaths();
    EXPECT_EQ(paths[2].associatedRxIndex, 1);  // found at the third try (action 2)
    EXPECT_EQ(paths[3].associatedRxIndex, 0);  // a Tx path falls back to the first PRx
    EXPECT_EQ(paths[2].associatedTxIndex, -1); // version 0: no Tx associations
    EXPECT_EQ(band.GetPathIndex(paths[0].pathKey), 4);  // the later record with the key
    EXPECT_EQ(band.GetPathIndex(12345), 0);

    std::vector<int32_t> out;
    band.SelectByCalAction({}, {}, out);
    EXPECT_EQ(out, (std::vector<int32_t>{0, 1, 2, 3, 4}));
    out.clear();
    band.SelectByCalAction({0}, {1}, out);
    EXPECT_EQ(out, (std::vector<int32_t>{0, 4}));
    band.SelectByCalAction({2}, {}, out);  // appended, not replaced
    EXPECT_EQ(out, (std::vector<int32_t>{0, 4, 2, 3}));
    out.clear();
    band.SelectByCalAction({}, {2, 2}, out);
    EXPECT_EQ(out, (std::vector<int32_t>{1}));
    out.clear();
    band.SelectByRsbAction({}, {0}, out);  // version 0 builds no RSB index
    EXPECT_TRUE(out.empty());

    EXPECT_EQ(band.FindPath(11, 1, 1), &paths[1]);
    EXPECT_EQ(band.FindPath(77, 7, 7), &paths.back());
    EXPECT_EQ(band.GetPath(9), nullptr);
    EXPECT_EQ(band.GetPath(-1), nullptr);

    // A Tx path in a band without PRx paths keeps -1.
    BandPathInfoIndexed noPrx;
    Add(noPrx, lost, 0);
    noPrx.BuildIndex(0);
    EXPECT_EQ(noPrx.GetPaths()[0].associatedRxIndex, -1);
}

TEST(BandPathInfoIndexed, VersionOneIndexes)
{
    BandPathInfoIndexed band;
    Path prx{10, 1, 0, 1, 0};
    prx.config = 3;
    prx.rsb = 1;
    prx.ip2 = 0xA005;  // group 5, bits 0 and 2
    Path tx{20, 2, 0, 1, 2};
    tx.config = 3;
    tx.rxSignal = 10;
    tx.rxDevice = 1;
    tx.rxAntenna = 0;
    tx.txSignal = 20;
    tx.txDevice = 2;
    Add(band, prx, 1);
    Add(band, tx, 1);
    band.BuildIndex(1);
    auto& paths = band.GetPaths();
    EXPECT_EQ(paths[1].associatedRxIndex, 0);  // by the version-1 key with the record's own config type
    EXPECT_EQ(paths[1].associatedTxIndex, -1); // Tx keys are plain keys, and path 1's key carries its config type
    EXPECT_EQ(paths[0].associatedTxIndex, -1);

    std::vector<int32_t> out;
    std::vector<std::vector<int32_t>> bits;
    band.SelectByIp2Group({}, {5}, out, bits);
    EXPECT_EQ(out, (std::vector<int32_t>{0}));
    ASSERT_EQ(bits.size(), 1u);
    EXPECT_EQ(bits[0], (std::vector<int32_t>{0, 2}));
    out.clear();
    bits.clear();
    band.SelectByIp2Group({2}, {}, out, bits);
    EXPECT_EQ(out, (std::vector<int32_t>{1}));
    EXPECT_EQ(bits, (std::vector<std::vector<int32_t>>{{}}));
    out.clear();
    band.SelectByRsbAction({0, 2}, {1}, out);
    EXPECT_EQ(out, (std::vector<int32_t>{0}));

    int32_t one = 1;
    EXPECT_TRUE(band.HasAssociatedRxIp2Group(&one));
    uint8_t group = 0;
    std::vector<int32_t> decoded = {9};
    uint16_t mask = 0xA005;
    band.DecodeIp2Mask(&mask, group, decoded);
    EXPECT_EQ(group, 5);
    EXPECT_EQ(decoded, (std::vector<int32_t>{0, 2}));
}

TEST(BandPathInfoIndexed, ValuesClearAndMissingItems)
{
    BandPathInfoIndexed band;
    band.SetValue(3, 0xFFFF);
    EXPECT_EQ(band.GetValue(3), 65535);  // zero-extended
    EXPECT_EQ(band.GetValue(4), 0);
    Add(band, {1, 1, 1, 0, 0}, 0);
    band.Clear();
    EXPECT_TRUE(band.GetPaths().empty());
    EXPECT_EQ(band.GetValue(3), 0);

    BandPathRecord incomplete;
    Put(incomplete, kSignalPath, 1u);
    try {
        band.AddPath(incomplete, 0);
        FAIL() << "no error";
    } catch (const CApplicationException& e) {
        EXPECT_EQ(e.GetMessageText(), "RFM Device");
    }
    EXPECT_TRUE(band.GetPaths().empty());

    // The process-wide store holds these collections.
    BandPathInfo* info = GetHierarchicalRFConfigRepository()->GetBandPathInfo(10, 3, 0);
    ASSERT_NE(dynamic_cast<BandPathInfoIndexed*>(info), nullptr);
    EXPECT_EQ(GetHierarchicalRFConfigRepository()->GetBandPathInfo(10, 3, 0), info);
}
