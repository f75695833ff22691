// A host-side data-exchange set-up copied into an ESC record's data section.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "logging/streams/MessageCallback.h"
#include "phonelib/ftm/EscDataExchangeSection.h"
#include "sweep/EscDataExchangeCopy.h"

namespace {

namespace dx = EscRec::DataEx;

class ErrorLines {
public:
    ErrorLines() { ErrorStreamHook.Bind(&lines, &Append); }
    ~ErrorLines() { ErrorStreamHook.Bind(nullptr, nullptr); }
    std::vector<std::string> lines;

private:
    static void Append(void* context, const std::string& text)
    {
        static_cast<std::vector<std::string>*>(context)->push_back(text);
    }
};

ESCSweepRecord FreshRecord()
{
    ESCSweepRecord r;
    ESC_ResetSweepRecord(&r);
    return r;
}

TEST(DataExchangeCopy, ClearedSetupStillMarksADataSegment)
{
    CalSeqDataExchangeSetup s;
    s.Device = 2;
    s.Tech = 11;
    s.Channel = 18300;
    s.SwitchBlock1.Enable = 1;
    s.SwitchBlock1.Count = 3;
    s.SwitchBlock1.Values = {1, 2, 3};
    s.FlagBlock.Enable = 1;
    CalSeqDataExchangeSetup_Clear(s);
    EXPECT_EQ(s.SwitchBlock1.Enable, 0);
    EXPECT_EQ(s.FlagBlock.Enable, 0);
    EXPECT_EQ(s.SwitchBlock1.Count, 3);  // contents stay
    EXPECT_EQ(s.SwitchBlock1.Values.size(), 3u);

    ESCSweepRecord r = FreshRecord();
    r.Set<uint8_t>(EscRec::kResultsValid, 1);
    ESC_CopyParamsToSweepRecord(r, s);
    EXPECT_EQ(r.U8(dx::kEnable), 1);
    EXPECT_EQ(r.U8(EscRec::kExpectResults), 1);
    EXPECT_EQ(r.U8(EscRec::kResultsValid), 0);
    EXPECT_EQ(r.U8(dx::kTech), 4);
    EXPECT_EQ(s.Tech, 4);  // rewritten in the set-up too
    EXPECT_EQ(r.U32(dx::kChannel), 18300u);
    EXPECT_EQ(r.U8(dx::kDevice), 2);
    EXPECT_EQ(r.U8(dx::kSwitch1Count), 0);  // a block that is off copies nothing
    EXPECT_EQ(r.U32(EscRec::kDataRequestMarker), 0xFFFFFFFFu);
}

TEST(DataExchangeCopy, TechnologyCodes)
{
    for (auto [in, out] : std::vector<std::pair<int32_t, int32_t>>{{10, 3}, {11, 4}, {1, 1}, {3, 3}, {0x104, 0x104}}) {
        CalSeqDataExchangeSetup s;
        s.Tech = in;
        ESCSweepRecord r = FreshRecord();
        ESC_CopyParamsToSweepRecord(r, s);
        EXPECT_EQ(s.Tech, out) << in;
        EXPECT_EQ(r.U8(dx::kTech), uint8_t(out)) << in;
    }
}

TEST(DataExchangeCopy, BlocksAndTheirConversions)
{
    CalSeqDataExchangeSetup s;
    s.TableBlock = {1, 7, 2, 1, 3, {10, 20, 99}, {30}, {40, 50, 60}};
    s.SwitchBlock1.Enable = 1;
    s.SwitchBlock1.Count = 2;
    s.SwitchBlock1.Values = {0x1FF, 4};
    s.SwitchBlock1.Powers = {-3.47, 12.99};
    s.SwitchBlock2.Enable = 3;
    s.SwitchBlock2.Count = 1;
    s.SwitchBlock2.Extra1 = 8;
    s.SwitchBlock2.Extra2 = 9;
    s.SwitchBlock2.Values = {6};
    s.SwitchBlock2.Powers = {-0.05};
    s.MLineBlock.Enable = 1;
    s.MLineBlock.LinearRegionPercent = 80;
    s.MLineBlock.EptCompressionPoint = -1;
    s.MLineBlock.EtCompressionPoint = 70000;
    s.MLineBlock.EptPaState = 2;
    s.MLineBlock.EtPaState = 3;
    s.MLineBlock.EptVdMax = 3400;
    s.MLineBlock.EtMeasPowers = {20.5, -1.239};
    s.ChannelOffsetBlock = {1, 20000, 1, 2, 3};
    s.PinCalBlock = {1, 5, 18900, 2, 1};
    s.EntryListBlock.Enable = 1;
    s.EntryListBlock.Value = 200;
    s.EntryListBlock.EntryCount = 1;
    s.EntryListBlock.Entries = {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}};
    s.MLineCalcBlock = {1, 2, {23.456}, {-7.0, 1.0}};
    s.XptBlock = {1, 4, 5, 12.349, -0.019, 327.67, {1.5}, {}};
    s.MLineResultBlock.Enable = 6;
    s.MLineResultBlock.Flags1 = 4;
    s.MLineResultBlock.Flags2 = 0x12;
    s.MLineResultBlock.CountC = 2;
    s.MLineResultBlock.ListCKeys = {0x105, 7};
    s.MLineResultBlock.ListCValues = {12.9, -3.9};
    s.MLineResultBlock.CountD = 1;
    s.MLineResultBlock.ListD = {1.234};
    s.MLineResultBlock.Option = 9;
    s.MLineResultBlock.CountA = 5;  // flag bit 2 of Flags1 off: not copied
    s.MLineResultBlock.ListA = {1, 2, 3, 4, 5};
    s.CharBlock = {1, 0xABCDEF01u, 17};
    s.QuadListBlock = {1, 2, {0x101, 2}, {3, 4}, {500, 600}, {700, 65535}};
    s.AlignmentBlock.Enable = 5;
    s.AlignmentBlock.Entries = {{1, 2, 3, 4, 5}, {6, 7, 8, 9, 10}, {11, 12, 13, 14, 15}};
    s.FlagBlock.Enable = 2;

    ESCSweepRecord r = FreshRecord();
    ESC_CopyParamsToSweepRecord(r, s);

    EXPECT_EQ(r.U8(dx::kTable), 1);
    EXPECT_EQ(r.U8(dx::kTableKind), 7);
    EXPECT_EQ(r.U8(dx::kTableCount1), 2);
    EXPECT_EQ(r.U16(dx::kTableList1 + 2), 20);
    EXPECT_EQ(r.U16(dx::kTableList1 + 4), 0);  // only Count1 values
    EXPECT_EQ(r.U8(dx::kTableCount2), 1);
    EXPECT_EQ(r.U16(dx::kTableList2), 30);
    EXPECT_EQ(r.U16(dx::kTableList3 + 4), 60);

    EXPECT_EQ(r.U8(dx::kSwitch1Count), 2);
    EXPECT_EQ(r.U8(dx::kSwitch1Values), 0xFF);
    EXPECT_EQ(r.Get<int16_t>(dx::kSwitch1Powers), -34);
    EXPECT_EQ(r.Get<int16_t>(dx::kSwitch1Powers + 2), 129);
    EXPECT_EQ(r.U8(dx::kSwitch2), 3);  // enable byte as given
    EXPECT_EQ(r.U8(dx::kSwitch2Extra1), 8);
    EXPECT_EQ(r.U8(dx::kSwitch2Extra2), 9);
    EXPECT_EQ(r.U8(dx::kSwitch2Values), 6);
    EXPECT_EQ(r.Get<int16_t>(dx::kSwitch2Powers), 0);

    EXPECT_EQ(r.U16(dx::kMLineLinearRegion), 80);
    EXPECT_EQ(r.U16(dx::kMLineEptCompression), 0xFFFF);
    EXPECT_EQ(r.U16(dx::kMLineEtCompression), 4464);
    EXPECT_EQ(r.U8(dx::kMLineEptPaState), 2);
    EXPECT_EQ(r.U32(dx::kMLineEptVdMax), 3400u);
    EXPECT_EQ(r.U8(dx::kMLineCounts + 2), 2);  // ET measured
    EXPECT_EQ(r.U8(dx::kMLineCounts + 3), 0);
    EXPECT_EQ(r.Get<int16_t>(dx::kMLineLists + 40), 2050);
    EXPECT_EQ(r.Get<int16_t>(dx::kMLineLists + 42), -123);

    EXPECT_EQ(r.U32(dx::kChannelOffsetChannel), 20000u);
    EXPECT_EQ(r.U16(dx::kChannelOffsetValues + 4), 3);
    EXPECT_EQ(r.U8(dx::kPinCalValue), 5);
    EXPECT_EQ(r.U32(dx::kPinCalChannel), 18900u);
    EXPECT_EQ(r.U8(dx::kPinCalPaState), 2);
    EXPECT_EQ(r.U8(dx::kPinCalOption), 1);

    EXPECT_EQ(r.U32(dx::kEntryListValue), 200u);
    EXPECT_EQ(r.U8(dx::kEntryListCount), 1);
    EXPECT_EQ(r.U8(dx::kEntryListEntries + 12), 13);

    EXPECT_EQ(r.U8(dx::kMLineCalcMode), 2);
    EXPECT_EQ(r.U8(dx::kMLineCalcMeasCount), 1);
    EXPECT_EQ(r.U8(dx::kMLineCalcCalcCount), 2);
    EXPECT_EQ(r.Get<int16_t>(dx::kMLineCalcMeas), 2345);
    EXPECT_EQ(r.Get<int16_t>(dx::kMLineCalcCalc), -700);

    EXPECT_EQ(r.U8(dx::kXptAction), 4);
    EXPECT_EQ(r.U8(dx::kXptMode), 5);
    EXPECT_EQ(r.Get<int16_t>(dx::kXptValues), 1234);
    EXPECT_EQ(r.Get<int16_t>(dx::kXptValues + 2), -1);
    EXPECT_EQ(r.Get<int16_t>(dx::kXptValues + 4), 32767);
    EXPECT_EQ(r.U8(dx::kXptMeasCount), 1);
    EXPECT_EQ(r.U8(dx::kXptCalcCount), 0);
    EXPECT_EQ(r.Get<int16_t>(dx::kXptMeas), 150);

    EXPECT_EQ(r.U8(dx::kMLineResult), 6);  // its value, not just 1
    EXPECT_EQ(r.U16(dx::kMLineResultFlags1), 4);
    EXPECT_EQ(r.U16(dx::kMLineResultFlags2), 0x12);
    EXPECT_EQ(r.U8(dx::kMLineResultCountA), 0);
    EXPECT_EQ(r.U8(dx::kMLineResultCountC), 2);
    EXPECT_EQ(r.U8(dx::kMLineResultCKeys), 5);
    EXPECT_EQ(r.Get<int32_t>(dx::kMLineResultCValues), 12);  // no scaling
    EXPECT_EQ(r.Get<int32_t>(dx::kMLineResultCValues + 4), -3);
    EXPECT_EQ(r.U8(dx::kMLineResultCountD), 1);
    EXPECT_EQ(r.Get<int16_t>(dx::kMLineResultListD), 123);
    EXPECT_EQ(r.U8(dx::kMLineResultCountE), 0);  // Flags2 bit 2 off
    EXPECT_EQ(r.U8(dx::kMLineResultOption), 9);

    EXPECT_EQ(r.U32(dx::kCharValue1), 0xABCDEF01u);
    EXPECT_EQ(r.U32(dx::kCharValue2), 17u);
    EXPECT_EQ(r.U8(dx::kQuadCount), 2);
    EXPECT_EQ(r.U8(dx::kQuadA), 1);
    EXPECT_EQ(r.U8(dx::kQuadB + 1), 4);
    EXPECT_EQ(r.U16(dx::kQuadC + 2), 600);
    EXPECT_EQ(r.U16(dx::kQuadD + 2), 65535);
    EXPECT_EQ(r.U8(dx::kAlignment), 1);
    EXPECT_EQ(r.U8(dx::kAlignmentCount), 3);
    EXPECT_EQ(r.U8(dx::kAlignmentEntries + 14), 15);
    EXPECT_EQ(r.U8(dx::kFlag), 1);
}

TEST(DataExchangeCopy, CountsAboveCapacityStopAtTheRecordsEnd)
{
    const ESCSweepRecord fresh = FreshRecord();
    const struct {
        const char* field;
        void (*fill)(CalSeqDataExchangeSetup&);
        size_t countAt;
        uint8_t stored;
        size_t firstAfter;  // the byte after the block's last entry
    } cases[] = {
        {"SwitchBlock1.Count 70",
         [](CalSeqDataExchangeSetup& s) {
             s.SwitchBlock1.Enable = 1;
             s.SwitchBlock1.Count = 70;
             s.SwitchBlock1.Values.assign(70, 1);
             s.SwitchBlock1.Powers.assign(70, 1.0);
         },
         dx::kSwitch1Count, 64, dx::kSwitch2},
        {"TableBlock.Count3 200",
         [](CalSeqDataExchangeSetup& s) {
             s.TableBlock.Enable = 1;
             s.TableBlock.Count3 = 200;
             s.TableBlock.List3.assign(200, 0xAAAA);
         },
         dx::kTableCount3, 128, dx::kMLine},
        {"MLineBlock.EtCalcPowers 11",
         [](CalSeqDataExchangeSetup& s) {
             s.MLineBlock.Enable = 1;
             s.MLineBlock.EtCalcPowers.assign(11, 5.0);
         },
         dx::kMLineCounts + 3, 10, dx::kMLineLists + 80},
        {"EntryListBlock.EntryCount 100",
         [](CalSeqDataExchangeSetup& s) {
             s.EntryListBlock.Enable = 1;
             s.EntryListBlock.EntryCount = 100;
             s.EntryListBlock.Entries.assign(100, {0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE,
                                                   0xEE, 0xEE});
         },
         dx::kEntryListCount, 96, dx::kFbrxResultsSlot},
        {"XptBlock.CalcPowers 12",
         [](CalSeqDataExchangeSetup& s) {
             s.XptBlock.Enable = 1;
             s.XptBlock.CalcPowers.assign(12, 1.0);
         },
         dx::kXptCalcCount, 10, dx::kMLineResult},
        {"QuadListBlock.Count 65",
         [](CalSeqDataExchangeSetup& s) {
             s.QuadListBlock.Enable = 1;
             s.QuadListBlock.Count = 65;
             s.QuadListBlock.ListD.assign(65, 0xBBBB);
         },
         dx::kQuadCount, 64, dx::kAlignment},
        {"AlignmentBlock.Entries 5",
         [](CalSeqDataExchangeSetup& s) {
             s.AlignmentBlock.Enable = 1;
             s.AlignmentBlock.Entries.assign(5, {9, 9, 9, 9, 9});
         },
         dx::kAlignmentCount, 4, dx::kFlag},
        {"MLineResultBlock.CountC 11",
         [](CalSeqDataExchangeSetup& s) {
             s.MLineResultBlock.Enable = 1;
             s.MLineResultBlock.Flags1 = 4;
             s.MLineResultBlock.CountC = 11;
         },
         dx::kMLineResultCountC, 10, dx::kMLineResultListD},
    };
    for (const auto& c : cases) {
        ErrorLines errors;
        CalSeqDataExchangeSetup s;
        c.fill(s);
        ESCSweepRecord r = FreshRecord();
        ESC_CopyParamsToSweepRecord(r, s);
        EXPECT_EQ(r.U8(c.countAt), c.stored) << c.field;
        EXPECT_EQ(r.U8(c.firstAfter + 1), fresh.U8(c.firstAfter + 1)) << c.field;
        ASSERT_EQ(errors.lines.size(), 1u) << c.field;
        EXPECT_NE(errors.lines[0].find(c.field), std::string::npos) << errors.lines[0];
    }
}

TEST(DataExchangeCopy, ShortListsReadAsZeroAndNegativeCountsAsNone)
{
    ErrorLines errors;
    CalSeqDataExchangeSetup s;
    s.SwitchBlock2.Enable = 1;
    s.SwitchBlock2.Count = 3;
    s.SwitchBlock2.Values = {7};
    s.SwitchBlock1.Enable = 1;
    s.SwitchBlock1.Count = -2;
    ESCSweepRecord r = FreshRecord();
    ESC_CopyParamsToSweepRecord(r, s);
    EXPECT_EQ(r.U8(dx::kSwitch2Count), 3);
    EXPECT_EQ(r.U8(dx::kSwitch2Values), 7);
    EXPECT_EQ(r.U8(dx::kSwitch2Values + 2), 0);
    EXPECT_EQ(r.U8(dx::kSwitch1Count), 0);
    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_NE(errors.lines[0].find("SwitchBlock1.Count -2"), std::string::npos);
}

} // namespace
