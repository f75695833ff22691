// The tester initialisation node against the emulated phone, and a minimal
// clean-cal node that runs after it (or alone).
#include <gtest/gtest.h>

#include <atomic>

#include "NodesTestSupport.h"
#include "cleancal/CRFCal_Init.h"
#include "cleancal/CleanCalKeys.h"
#include "cleancal/CleanCalServices.h"
#include "core/nodebase/PhoneSeams.h"
#include "keys/BandChannelKeys.h"
#include "phone_emulator/FtmEngine.h"
#include "phone_emulator/PhoneEmulator.h"
#include "phone_emulator/PhoneModel.h"
#include "phonelib/diag/CSerialPort.h"
#include "phonelib/diag/Diag_FTM.h"
#include "phonelib/diag/DlixApi.h"
#include "repository/IGlobalRepository.h"

namespace {

using Bytes = std::vector<uint8_t>;

class EmulatedPhoneAccess : public phone_seam::IPhoneServices {
public:
    phone_seam::PhoneHandle GetPhoneHandle(uint16_t, int32_t, int32_t) override { return handle; }
    phone_seam::PhoneHandle handle = nullptr;
};

// What the minimal clean-cal algorithm found in its input data set.
struct Found {
    int32_t rfMode = -99;
    int32_t blockIndex = -99;
    unsigned long blockMask = 99;
    long antenna = -99;
};
Found g_found;

class MiniAlg : public CRFCalCleanCommonAlg {
public:
    void init(RefPtr<IDataSet>) override {}
    void run(RefPtr<IDataSet> ds) override {
        Load_RF_Mode(ds, g_found.rfMode);
        Load_Block_Params(ds, g_found.blockIndex, g_found.blockMask);
        Load_Rx_Sel_Antenna(ds, g_found.antenna);
    }
    void exit(RefPtr<IDataSet>) override {}
    using IAlgorithm::exit;
    using IAlgorithm::init;
    using IAlgorithm::run;
};

class MiniNode : public CRFCalCleanCommonAlgManager {
public:
    MiniNode() : CRFCalCleanCommonAlgManager(CTestID("MiniCleanCal"), std::make_shared<MiniAlg>()) {}
    void BuildDataSets() override {
        RefPtr<IDataSet> ds = RefPtr<IDataSet>::MakeNew();
        LoadDataSet(ds);
        RefPtr<CDataSetCollection> c = RefPtr<CDataSetCollection>::MakeNew();
        c->Add(ds);
        m_dataSetCollections.Add(c);
    }
};

bool RunMiniNode(MiniNode& node) {
    VOVIRE_TreeFacade::SetCurrentTestName("MiniCleanCal");
    const bool init = node.Init();
    const bool run = node.Run();
    const bool exit = node.Exit();
    return init && run && exit;
}

std::atomic<uint16_t> g_port{2800};

class CleanCalInit : public ::testing::Test {
protected:
    void SetUp() override {
        model.Install();
        const uint16_t port = g_port++;
        CSerialPort::SetDevicePath(port, phone.OpenPty());
        access.handle = DLIX_ConnectServer(port);
        ASSERT_NE(access.handle, nullptr);
        ASSERT_EQ(DLIX_ConfigureTimeOut(access.handle, TRUX_Timeout_SendSync, 400), 1);
        phone_seam::SetPhoneServices(&access);
        ftm.SetAnswer(20, 137, {true, 0, Bytes{}});
        IGlobalRepository* r = GetGlobalRepository();
        for (const char* key : {"DEVud_InitDataSet", "SkipCPInit", "internalFlagAllCPsDisabled", "Call_Processor1name",
                                "Call_Processor1language"})
            r->RemoveValue(key);
        SetTestTimeCollector(nullptr);
    }
    void TearDown() override {
        SetTestTimeCollector(nullptr);
        cleancal_services::SetCommonTestEnvironmentManager(nullptr);
        phone_seam::SetPhoneServices(nullptr);
        if (access.handle) DLIX_DisconnectServer(access.handle);
        phone.Stop();
    }
    // FTM requests of one state byte after the 10-byte head (the
    // calibration state is the only one these runs send), with the FTM
    // command code they carry.
    std::vector<std::pair<uint8_t, uint8_t>> CalibrationStates() {
        std::vector<std::pair<uint8_t, uint8_t>> out;
        for (const Bytes& r : phone.Requests())
            if (r.size() == 11 && r[1] == 11 && r[2] == 20) out.emplace_back(r[0], r.back());
        return out;
    }

    emu::PhoneEmulator phone;
    emu::PhoneModel model{phone};
    emu::FtmEngine ftm{model};
    EmulatedPhoneAccess access;
};

const std::map<std::string, std::string> kDoNotInitWcdma = {{"Technology", "1"},
                                                            {"Do Not Init Test Equipment", "1"},
                                                            {"Set Calibration State?", "1"},
                                                            {"FTM Command Prefix", "59"}};

TEST_F(CleanCalInit, DoNotInitLeavesTheTesterAloneAndPreparesThePhone) {
    InitializedTechnology = -1;
    // The phone answers FTM requests sent with command code 59 as well.
    phone.SetHandler(59, [](const Bytes& r, emu::PhoneState&) {
        Bytes out(r.begin(), r.begin() + static_cast<long>(std::min<size_t>(10, r.size())));
        out.insert(out.end(), {0, 0});
        return std::vector<emu::Reply>{emu::Reply{out}};
    });
    ASSERT_TRUE(nodes_test::RunNode("DEVud_Init_V3", kDoNotInitWcdma));
    // Command code 59 in front of the calibration state (on) request.
    EXPECT_EQ(CalibrationStates(), (std::vector<std::pair<uint8_t, uint8_t>>{{59, 1}}));
    EXPECT_EQ(InitializedTechnology, 1);
    IGlobalRepository* r = GetGlobalRepository();
    ASSERT_TRUE(r->HasKey("SkipCPInit"));
    EXPECT_TRUE(r->GetBool("SkipCPInit"));
    EXPECT_FALSE(r->HasKey("internalFlagAllCPsDisabled"));
    RefPtr<IDataSet> published;
    r->GetItem("DEVud_InitDataSet", published);
    ASSERT_TRUE(published);
    CRFCal_Init_Params params;
    published->GetParameter(CleanCalKeys::kDEVudInitParams, params);
    EXPECT_EQ(params.Technology, 1);
    EXPECT_EQ(params.FTM_Command_Prefix, 59);
    EXPECT_TRUE(params.Enter_RF_Cal_State);
    EXPECT_EQ(params.Force_Technology, 0);
    EXPECT_EQ(params.Do_Not_Init_Test_Equipment, 1);

    // A clean-cal node after it finds its keys in its input data set.
    std::vector<TestTimeRecord> booked;
    SetTestTimeCollector([&](const TestTimeRecord& record, int32_t) { booked.push_back(record); });
    MiniNode node;
    node.m_rfMode = 9;
    node.m_nvMode = 151;
    node.m_blockMask = 5;
    node.m_rxAntennaSelect = 1;
    g_found = Found{};
    ASSERT_TRUE(RunMiniNode(node));
    EXPECT_EQ(g_found.rfMode, 9);
    EXPECT_EQ(g_found.blockIndex, 1);
    EXPECT_EQ(g_found.blockMask, 5ul);
    EXPECT_EQ(g_found.antenna, 1);
    EXPECT_EQ(node.GetCurrentTechnology(), 1);
    ASSERT_EQ(booked.size(), 1u);
    EXPECT_EQ(booked[0].rfMode, 9);
    EXPECT_TRUE(booked[0].runPassed);
    EXPECT_TRUE(booked[0].exitPassed);

    // An LTE mode after a WCDMA initialisation is refused.
    MiniNode lte;
    lte.m_rfMode = 34;
    RefPtr<IDataSet> ds = RefPtr<IDataSet>::MakeNew();
    try {
        lte.LoadDataSet(ds);
        FAIL();
    } catch (const CApplicationException& e) {
        EXPECT_EQ(e.GetMessageText().rfind("Given RF MODE \"", 0), 0u) << e.GetMessageText();
        EXPECT_TRUE(e.GetMessageText().ends_with(
            "\" set in \"DEVud_Init\" test. CRFCalCleanCommonAlgManager::LoadDataSet_RF_Mode"));
    }
    MiniNode unset;
    unset.m_rfMode = -1;
    try {
        unset.LoadDataSet(ds);
        FAIL();
    } catch (const CApplicationException& e) {
        EXPECT_EQ(e.GetMessageText(), "\"RF Mode\" of -1 is invalid. CRFCalCleanCommonAlgManager::LoadDataSet_RF_Mode");
    }
}

TEST_F(CleanCalInit, ACleanCalNodeAloneFailsWithTheMissingItemText) {
    MiniNode node;
    node.m_rfMode = 9;
    RefPtr<IDataSet> ds = RefPtr<IDataSet>::MakeNew();
    try {
        node.LoadDataSet(ds);
        FAIL();
    } catch (const CApplicationException& e) {
        EXPECT_EQ(e.GetMessageText(),
                  "The item \"DEVud_InitDataSet\" does not exist in global repository. Make sure that the node "
                  "\"DEVud_Init\" has been run prior to this point. If it has already run, then make sure that it "
                  "stores the necessary item in global repository. CRFCalCleanCommonAlgManager::LoadDataSet");
        EXPECT_EQ(e.GetName(), "GENERAL_EXCEPTION");
    }
    std::vector<TestTimeRecord> booked;
    SetTestTimeCollector([&](const TestTimeRecord& record, int32_t) { booked.push_back(record); });
    EXPECT_FALSE(RunMiniNode(node));
    EXPECT_TRUE(booked.empty());  // no RF mode was recorded
}

TEST_F(CleanCalInit, WithoutATesterOnlyTheDoNotInitPathPasses) {
    for (const char* cls : {"DEVud_V2_Init", "DEVud_Init_V3"}) {
        nodes_test::StreamCapture capture;
        EXPECT_FALSE(nodes_test::RunNode(cls, {{"Technology", "1"}})) << cls;
        EXPECT_NE(capture.Error().find("CRFLinkManager_NoCP::TE_Set_Technology"), std::string::npos)
            << capture.Error();
    }
    EXPECT_TRUE(CalibrationStates().empty());
    EXPECT_TRUE(nodes_test::RunNode("DEVud_Init_V3", {{"Technology", "2"}, {"Do Not Init Test Equipment", "1"}}));
    EXPECT_TRUE(CalibrationStates().empty());  // not asked for
}

// Call processors 2 and 3 go off once per process; a failure is retried.
class ShutOffProbe : public CRFCal_Init_Alg {
public:
    static void Run() { TurnOffOtherCallProcessors(); }
};

class RecordingSwitch : public ICallProcessorSwitch {
public:
    void TurnOffCallProcessors(uint32_t mask) override {
        masks.push_back(mask);
        if (fail) throw CApplicationException("GENERAL_EXCEPTION", "switch failed");
    }
    std::vector<uint32_t> masks;
    bool fail = false;
};

TEST_F(CleanCalInit, OtherCallProcessorsGoOffOncePerProcess) {
    ShutOffProbe::Run();  // no environment manager in this build: swallowed
    EXPECT_FALSE(GetGlobalRepository()->HasKey("internalFlagAllCPsDisabled"));
    RecordingSwitch sw;
    cleancal_services::SetCommonTestEnvironmentManager(&sw);
    sw.fail = true;
    ShutOffProbe::Run();
    EXPECT_FALSE(GetGlobalRepository()->HasKey("internalFlagAllCPsDisabled"));
    sw.fail = false;
    ShutOffProbe::Run();
    ShutOffProbe::Run();
    EXPECT_EQ(sw.masks, (std::vector<uint32_t>{254, 254}));
    EXPECT_TRUE(GetGlobalRepository()->GetBool("internalFlagAllCPsDisabled"));
    GetGlobalRepository()->RemoveValue("internalFlagAllCPsDisabled");
}

}  // namespace
