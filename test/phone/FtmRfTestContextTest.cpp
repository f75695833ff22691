// The FTM RF-test support check, radio allocation and capability query
// against an emulated phone that speaks the RF-test family.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "PhoneTestSupport.h"
#include "base/CApplicationException.h"
#include "base/SuiteEnvironment.h"
#include "phone/CFtmRfTestContext.h"
#include "phone_emulator/RfTestEngine.h"
#include "phonelib/ftm/FtmPropertyList.h"
#include "repository/IGlobalRepository.h"

using namespace phone_test;

namespace {

using Properties = emu::RfTestEngine::Properties;

class FtmRfTestContextTest : public PhoneLayerTest {
protected:
    void SetUp() override
    {
        PhoneLayerTest::SetUp();
        for (const char* key : {"FTMRFTestSupported", "PLL_ID_info", "SCS_KHz_Info", "NB_ID_Info"})
            repository->RemoveValue(key);
        for (const char* name : {"FTMRFTestSupported", "PLL_ID_info", "SCS_Khz_Info"})
            suite_environment::Set(name, "");
        phone.Attach(NextPort());
    }
    std::vector<int> ModeCommands()
    {
        std::vector<int> modes;
        for (const emu::Bytes& r : phone.emulator.Requests())
            if (r.size() == 3 && r[0] == 41)
                modes.push_back(r[1]);
        return modes;
    }
    static RfTestCarrier Carrier(uint32_t technology, uint32_t pathId)
    {
        RfTestCarrier c{};
        RfTestResults_SetDefaults(c);
        c.RfTestTechnology = technology;
        c.CommandSelector = 7;
        c.Band = 3;
        c.UlChannel = 100;
        c.DlChannel = 200;
        c.Bandwidth = 4;
        c.PathID = pathId;
        return c;
    }
    static uint64_t Value(const Properties& props, uint32_t id, int occurrence = 0)
    {
        for (const auto& [pid, value] : props)
            if (pid == id && occurrence-- == 0)
                return value;
        return ~0ull;
    }

    IGlobalRepository* repository = GetGlobalRepository();
    EmulatedPhone phone;
    emu::RfTestEngine rfTest{phone.model};
    platform::ManualClock clock;
    platform::ScopedClock scopedClock{clock};
};

TEST_F(FtmRfTestContextTest, SupportCheckSwitchesToFtmAndBackAndSetsTheKeys)
{
    phone.model.SetPhoneMode(5);  // online
    CFtmRfTestContext context;
    ASSERT_TRUE(context.FTM_RF_TEST_CheckSupport());
    // LPM then FTM before the query; LPM then online after it.
    EXPECT_EQ(ModeCommands(), (std::vector<int>{5, 3, 5, 4}));
    EXPECT_EQ(repository->GetString("FTMRFTestSupported"), "YES");
    EXPECT_STREQ(suite_environment::Get("FTMRFTestSupported"), "1");
    EXPECT_FALSE(repository->HasKey("PLL_ID_info"));
    EXPECT_EQ(rfTest.LastCapabilityRequest().size(), 0u);  // no capability query without PLL ids
    const Properties request = rfTest.LastAllocationRequest();
    const Properties expected = {{1, 0}, {2, 1}, {8, 0}, {3, 1}, {4, 10700}, {6, 1}, {7, 0}, {9, 0}, {10, 1}};
    EXPECT_EQ(request, expected);
    const std::string debug = streams.Debug();
    EXPECT_NE(debug.find("Testing phone's FTM command compatibility...\n"), std::string::npos);
    EXPECT_NE(debug.find("Carrier 0: RX0 Device = 10 Sig Path = 20 PLL ID = 999 NB ID = 999 Lane ID = 999 Ant Path = "
                         "30 Ant Num = 0\n"),
              std::string::npos);
    EXPECT_EQ(debug.find("RX1 Device"), std::string::npos);
    EXPECT_NE(debug.find("Phone is capable of using FTM-RF-TEST\n"), std::string::npos);
    ASSERT_EQ(context.lastAllocation.size(), 1u);
    EXPECT_EQ(context.lastAllocation[0].Rx.Device[0], 10);
}

TEST_F(FtmRfTestContextTest, APhoneInFtmGetsNoModeCommandsAndAFailedQueryKeepsTheStandardSet)
{
    phone.model.SetPhoneMode(1);
    rfTest.SetAllocationError(0x2A);
    CFtmRfTestContext context;
    EXPECT_FALSE(context.FTM_RF_TEST_CheckSupport());
    EXPECT_TRUE(ModeCommands().empty());
    EXPECT_FALSE(repository->HasKey("FTMRFTestSupported"));
    EXPECT_STREQ(suite_environment::Get("FTMRFTestSupported"), "");
    const std::string debug = streams.Debug();
    EXPECT_NE(debug.find("The FTM-RRA command failed with error code 0x002a\nStandard FTM-RF command set will be used\n"),
              std::string::npos);
}

TEST_F(FtmRfTestContextTest, ReportedPllIdsBringTheCapabilityQueryAndItsKeys)
{
    struct Case {
        uint64_t wordB;
        uint32_t error, status;
        bool scs, nb;
    };
    const uint64_t bits = (1ull << 26) | (1ull << 35);
    const Case cases[] = {{bits, 0, 0, true, true}, {1ull << 35, 0, 0, false, true}, {bits, 3, 0, false, false},
                          {bits, 0, 1, false, false}};
    phone.model.SetPhoneMode(1);
    rfTest.SetReportsPllIds(true);
    for (const Case& c : cases) {
        for (const char* key : {"PLL_ID_info", "SCS_KHz_Info", "NB_ID_Info"})
            repository->RemoveValue(key);
        streams.Clear();
        rfTest.SetCapability(77, c.wordB, 0, 0, c.error, c.status);
        CFtmRfTestContext context;
        // The first check learns of the PLL ids, so the capability query runs.
        EXPECT_TRUE(context.FTM_RF_TEST_CheckSupport());
        EXPECT_EQ(repository->GetInt("PLL_ID_info"), 1);
        EXPECT_EQ(repository->HasKey("SCS_KHz_Info"), c.scs);
        EXPECT_EQ(repository->HasKey("NB_ID_Info"), c.nb);
        EXPECT_EQ(rfTest.LastCapabilityRequest(), (Properties{{1, 1}, {2, 0xFFFF}}));
        EXPECT_EQ(rfTest.LastCapabilityWords(), std::make_pair(0u, 1u));
        EXPECT_NE(streams.Debug().find("Command Capability Query Response - Query Cmd - 77 query_prop - " +
                                       std::to_string(c.wordB) + " Error Code - " + std::to_string(c.error) + "\n"),
                  std::string::npos);
        EXPECT_NE(streams.Debug().find("PLL ID = 40 NB ID = 999"), std::string::npos);
    }
    EXPECT_STREQ(suite_environment::Get("PLL_ID_info"), "1");
    RfTestCapabilityResult result;
    CFtmRfTestContext context;
    EXPECT_TRUE(context.FTM_RF_TEST_CapabilityQuery(3, 9, 0, 5, result));
    EXPECT_TRUE(rfTest.LastCapabilityRequest().empty());
    EXPECT_EQ(rfTest.LastCapabilityWords(), std::make_pair(9u, 3u));
}

TEST_F(FtmRfTestContextTest, RequestBlocksCarrierIndicesAndTheResponseCount)
{
    repository->SetInt("SCS_KHz_Info", 1, 3);
    CFtmRfTestContext context;
    RfTestCarrier lteA = Carrier(3, 9), lteB = Carrier(3, 9), wcdma = Carrier(1, 6), nr = Carrier(7, 5);
    lteA.LteOption = 1;
    lteA.SecondTx = true;
    lteB.SingleRx = lteB.RxOnly = true;
    wcdma.FourRx = true;
    wcdma.RxAntennaCount = 4;
    wcdma.RxOnly = true;
    nr.SubcarrierSpacing = 30;
    nr.NrOption = 2;
    nr.SingleRx = nr.RxOnly = true;
    context.carriers = {lteA, lteB, wcdma, nr};
    context.carriers.front().ExtraFlag = true;
    auto request = std::make_unique<FtmPropertyList>();
    ASSERT_TRUE(context.BuildAllocationRequest(*request));
    Properties props;
    for (uint32_t i = 0; i < request->count; ++i) {
        const uint32_t id = request->entries[i].type;  // packed entries: copied out first
        const uint64_t value = request->entries[i].value;
        props.emplace_back(id, value);
    }

    // LTE carriers are counted 0, 1; WCDMA keeps its path ID; NR counts on its own.
    EXPECT_EQ(Value(props, 8, 0), 0u);
    EXPECT_EQ(Value(props, 8, 4), 1u);   // after lteA's Rx0, Rx1, Tx, Tx1 blocks
    EXPECT_EQ(Value(props, 8, 5), 6u);   // WCDMA Rx0
    EXPECT_EQ(Value(props, 8, 9), 0u);   // NR Rx0
    // lteA: option property 18 in every block but Tx1; Tx1 carries the bandwidth.
    const Properties tx1 = {{1, 7}, {2, 3}, {8, 0}, {3, 3}, {4, 100}, {5, 4}, {6, 2}, {7, 1}, {9, 1}, {10, 1}};
    EXPECT_TRUE(std::search(props.begin(), props.end(), tx1.begin(), tx1.end()) != props.end());
    // WCDMA Rx2: no bandwidth, kinds 2 and 2.
    const Properties rx2 = {{1, 7}, {2, 1}, {8, 6}, {3, 3}, {4, 200}, {6, 1}, {7, 2}, {9, 2}, {10, 2}};
    EXPECT_TRUE(std::search(props.begin(), props.end(), rx2.begin(), rx2.end()) != props.end());
    // NR Rx0 with its option and spacing; the extra query closes the list.
    const Properties nrRx0 = {{1, 7}, {2, 7}, {8, 0}, {3, 3}, {4, 200}, {5, 4}, {21, 2}, {6, 1}, {7, 0}, {9, 1}, {10, 1},
                              {22, 30}, {17, 0}};
    EXPECT_TRUE(std::equal(nrRx0.rbegin(), nrRx0.rend(), props.rbegin()));
    EXPECT_EQ(std::count_if(props.begin(), props.end(), [](auto& p) { return p.first == 18; }), 3);

    // The phone answers every block; lteA's Tx1 is taken, WCDMA's Rx2/Rx3 too.
    rfTest.SetExtraQueryAnswer(-5);
    uint32_t code = 1;
    ASSERT_TRUE(context.FTM_RF_TEST_QueryRadioAllocation(context, code, false));
    EXPECT_EQ(code, 0u);
    EXPECT_EQ(context.carriers[0].Tx1.Device, 13);
    EXPECT_EQ(context.carriers[1].Rx.Device[0], 14);
    EXPECT_EQ(context.carriers[2].Rx.Device[3], 18);
    EXPECT_EQ(context.carriers[3].Rx.SigPath[0], 29);
    EXPECT_EQ(context.carriers[0].ExtraQueryResult, -5);

    // Fewer records than expected paths: refused, nothing kept.
    rfTest.SetDroppedPaths(2);
    EXPECT_FALSE(context.FTM_RF_TEST_QueryRadioAllocation(context, code, false));
    EXPECT_TRUE(context.lastAllocation.empty());
    EXPECT_NE(streams.Debug().find("The FTM-RRA command failed with error code 0x0000"), std::string::npos);
}

TEST_F(FtmRfTestContextTest, ARequestBeyondTheListLimitIsRefusedUnsent)
{
    CFtmRfTestContext context;
    RfTestCarrier c = Carrier(3, 0);
    c.SecondTx = true;
    context.carriers.assign(20, c);  // 20 carriers x 4 blocks x 10 properties
    uint32_t code = 0;
    EXPECT_FALSE(context.FTM_RF_TEST_QueryRadioAllocation(context, code, true));
    EXPECT_EQ(rfTest.AllocationQueries(), 0);
    context.carriers.resize(12);
    EXPECT_TRUE(context.FTM_RF_TEST_QueryRadioAllocation(context, code, true));
}

TEST(FtmRfTestModes, OperatingModeToDiagMode)
{
    const std::pair<uint32_t, uint32_t> table[] = {{0, 6}, {1, 3}, {2, 1}, {5, 4}, {6, 5}, {7, 2}};
    for (const auto& [operating, diag] : table)
        EXPECT_EQ(CFtmRfTestContext::FTM_RF_TEST_OperatingModeToDiagMode(operating), diag);
    for (uint32_t bad : {3u, 4u, 8u, 999u})
        EXPECT_THROW(CFtmRfTestContext::FTM_RF_TEST_OperatingModeToDiagMode(bad), CApplicationException);
}

} // namespace

namespace {

class ScriptedDatabase : public IRfPathDatabase {
public:
    bool QueryRfcPath(RfTestCarrier& c, uint32_t direction) override
    {
        calls.push_back("rfc " + std::to_string(direction));
        c.Rx.Device[0] = 4;
        c.Tx.Device = 6;
        return found;
    }
    bool QueryRfConfigPath(RfTestCarrier&, uint32_t direction) override
    {
        calls.push_back("config " + std::to_string(direction));
        return found;
    }
    std::vector<std::string> calls;
    bool found = true;
};

TEST_F(FtmRfTestContextTest, PathQueriesFromThePhoneOrTheDatabase)
{
    phone.model.SetPhoneMode(1);
    CFtmRfTestContext context;
    RfTestCarrier lte = Carrier(3, 0);
    lte.SingleRx = true;
    context.carriers = {lte};
    context.FTM_RF_TEST_QueryPathConfiguration(context, false, 0, true);
    EXPECT_EQ(context.carriers[0].Tx.Device, 11);
    rfTest.SetAllocationError(0x31);
    try {
        context.FTM_RF_TEST_QueryPathConfiguration(context, false, 0, true);
        ADD_FAILURE();
    } catch (const CApplicationException& e) {
        EXPECT_EQ(e.GetMessageText(), "Failure when getting the RECOMMENDED RADIO ALLOCATIONS! - error code -0x0031");
    }

    // The database branch: not available until a database is installed.
    EXPECT_THROW(context.FTM_RF_TEST_QueryPathConfiguration(context, true, 2, true), CApplicationException);
    ScriptedDatabase database;
    SetRfPathDatabase(&database);
    context.carriers[0].PathID = 12;
    context.FTM_RF_TEST_QueryPathConfiguration(context, true, 2, true);
    repository->SetInt("PLL_ID_info", 1, 3);
    context.FTM_RF_TEST_QueryPathConfiguration(context, true, 0, true);
    EXPECT_EQ(database.calls, (std::vector<std::string>{"config 2", "rfc 0"}));
    EXPECT_NE(streams.Debug().find("Queried out the selected path ID = 12. Full associated path information list:\n"
                                   "Path ID = 12: RX0 Device = 4 Sig Path = "),
              std::string::npos);
    EXPECT_NE(streams.Debug().find("Path ID = 12: TX Device = 6 Sig Path = "), std::string::npos);
    database.found = false;
    try {
        context.FTM_RF_TEST_QueryPathConfiguration(context, true, 0, true);
        ADD_FAILURE();
    } catch (const CApplicationException& e) {
        EXPECT_EQ(e.GetMessageText(), "Failed to query the selected RF path from RFC database. Please check override "
                                      "path index and path type.");
    }
    SetRfPathDatabase(nullptr);
}

} // namespace
