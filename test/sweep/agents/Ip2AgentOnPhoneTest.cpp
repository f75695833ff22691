// The IP2 self-calibration agent's record list run on the emulated phone:
// the records pack (IP2 build stages, the closing data exchange with its
// calibration flags), the phone decodes every segment, the IP2 band result
// it answers for the data exchange is fetched and reaches the IP2 result
// handler's log.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>

#include "AgentTestSupport.h"
#include "base/CGenericData.h"
#include "keys/rfpath/BandPathRecord.h"
#include "base/CDataSetCollection.h"
#include "phone_emulator/RzcResultSections.h"
#include "phonelib/ftm/DataOpcodePayload.h"
#include "phonelib/ftm/EscDataExchangeSection.h"
#include "platform/Clock.h"
#include "support/RfConfigFixture.h"
#include "sweep/agents/CESCSweepAgentSeqCalIP2.h"

using namespace agent_test;

namespace {

class Ip2AgentOnPhone : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetCallProcessor(nullptr, nullptr);
        band = test_support::LoadRfConfigFixture(test_support::RfConfigFixturePath("one_band_paths.txt"));
        // IP2 group 1 on the two PRx paths (bandwidth bits 0 and 2; bit 3).
        const uint16_t masks[] = {0, 0, (1 << 13) | 0x5, (1 << 13) | 0x8, 0};
        for (size_t k = 0; k < std::size(masks); ++k) {
            BandPathRecord* r = band.table->GetPath(int32_t(k));
            r->items[RfPathRecordKeys::kRxIP2CalConfigBitMask] = CParameter(new CGenericData<uint16_t>(masks[k]));
            r->items[RfPathRecordKeys::kNVContainer] = CParameter(new CGenericData<uint32_t>(0));
        }
        band.table->BuildIndex(1);
        phone.model.SetPhoneMode(1);
    }
    // A type-1001 entry for LTE band 41 with PRx IP2 calibration and NV write.
    static CESCParams Params()
    {
        CESCParams params;
        params.paramBlock.rfMode = 10;
        ESCSweepParams p;
        ESCSweepParams_InitFresh(p);
        p.sweepType = 1001;
        p.pathParams.band = 41;
        RZCTxSweepParams& t = p.pathParams.entries[ESCLookupKey::Wildcard()];
        t.txOptions.Enable_PRx_IP2Cal = 1;
        t.txOptions.Enable_NV_Write = 1;
        t.common.Channel_List = {40620};
        t.common.Frequency_List = {2593000};
        t.common.Meas_Seg_Duration_us = 1000;
        t.ip2.Poll_Interval = 500;
        t.ip2.Poll_Timeout = 100000;
        t.ip2.OIP2_Delta_Min_Limit_dB10 = 40;
        p.pathParams.FindMatching(ESCLookupKey::Wildcard());
        params.paramBlock.sweeps.push_back(p);
        return params;
    }
    test_support::RfConfigBand band;
    test_support::StreamCapture streams;
    CurrentPhone phone;
};

} // namespace

TEST_F(Ip2AgentOnPhone, RecordListRunsOnThePhoneAndItsBandResultReachesTheLog)
{
    platform::ManualClock clock;
    platform::ScopedClock scoped(clock);
    // The phone answers the closing data exchange with one IP2 band result.
    phone.engine.SetResultSections({emu::Ip2Section(
        [] {
            emu::Ip2Band b;
            b.band = 41;
            b.nvId = 25000;
            b.nvWriteTimeUs = 1234;
            emu::Ip2Path p;
            p.rfmDevice = 2;
            p.signalPath = 7;
            p.bandwidths = {{3, 0, 100, 200, 45}, {5, 7, 101, 201, 35}};
            b.paths = {p};
            return b;
        },
        [](const emu::SweepEngine::Segment& s, unsigned) { return s.dataAction == DATA_ACT_CAL_FLAGS; })});

    auto agent = std::make_shared<CESCSweepAgentSeqCalIP2>();
    CESCParams params = Params();
    params.sweepInfos.resize(1);
    sweep built;
    built.sweepNumber = 1001;
    std::vector<std::string> errors;
    agent->CreateSweepRecordList(params, built, params.sweepInfos[0], 0, errors);
    ASSERT_TRUE(errors.empty()) << errors.front();
    params.sweeps.push_back(built);
    const std::vector<ESCSweepRecord>& records = params.sweeps[0].records;
    ASSERT_FALSE(records.empty());
    // The closing record is a data exchange carrying the IP2 calibration flag.
    const ESCSweepRecord& closing = records.back();
    ASSERT_NE(closing.U8(EscRec::DataEx::kCalFlags), 0);
    EXPECT_EQ(closing.U32(EscRec::DataEx::kCalFlagsValue), 0x100u);

    agent->Cfg_And_Execute_Measurements(params, 0);
    const auto packets = phone.engine.Packets();
    ASSERT_FALSE(packets.empty());
    for (const auto& p : packets)
        EXPECT_TRUE(p.decodeOk);
    const auto segments = phone.engine.Segments();
    ASSERT_EQ(segments.size(), records.size());
    unsigned ip2Builds = 0;
    for (const auto& s : segments)
        ip2Builds += s.seqBuildType == 12 ? 1 : 0;
    EXPECT_EQ(ip2Builds, 2u);  // one stage per PRx path
    // The flag 0x100 does not fit the version-0 bytes: the head goes out as version 1.
    EXPECT_EQ(segments.back().dataActions, (std::vector<uint32_t>{DATA_ACT_CAL_FLAGS}));

    agent->Wait_For_UE_Sweep_To_Complete(params, 0);
    EXPECT_EQ(Thrown([&] { agent->UUT_Fetch_Sweep_Results(params, 0); }), "no exception");
    agent->Handle_Sweep_Results(params, 0);
    CDataSetCollectionList log;
    agent->Log_Sweep_Results(log, params, 0);
    std::vector<std::string> names;
    for (const auto& c : log.Collections())
        names.push_back(c->GetName());
    EXPECT_NE(std::find(names.begin(), names.end(), "IP2 Calibration: Band Info"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "IP2 Calibration: Path Summary"), names.end());
}
