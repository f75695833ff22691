// Registration of ZSCPI testers from the station's equipment list (by model
// list or language), the look-up by session and without one, and presence.
#include "ZscpiTestSupport.h"

#include <functional>

namespace zscpi_registration {

using tester_test::FailureOf;
using zscpi_test::AddItem;

const tester_test::Failure kNoEquip{"GENERAL_EXCEPTION", " - no equip present.",
                                    "CommonComponents\\Managers\\ZentrovaSCPICommonManager", 131};

class ZscpiRegistration : public ::testing::Test {
protected:
    void SetUp() override { zscpi_test::FreshRegistry(); }
    void TearDown() override { zscpi_test::FreshRegistry(); }
    int Emulator()
    {
        emulators_.push_back(zscpi_test::Tester());
        return emulators_.back()->StartTcp(0);
    }
    std::vector<std::unique_ptr<instrument_emulator::InstrumentEmulator>> emulators_;
};

TEST_F(ZscpiRegistration, FamilyByModelListOrLanguageEntry)
{
    struct Case {
        const char* name;
        const char* language;
        bool member;
    };
    const Case cases[] = {
        {"Zentrova SCPI", "", true},
        {"ANRITSU MT8821", "", true},
        {"Keysight E6640A", "gpib", true},
        {"mt8870a", "", true},
        // The model name is only lower-cased, never trimmed.
        {" zentrova scpi", "", false},
        {"zentrovascpi", "", false},
        {"Zentrova SCPI 2", "", false},
        {"Bench tester", "wan_devud_zntv_scpi", true},
        {"Bench tester", "scpi,WAN_DEVUD_ZNTV_SCPI", true},
        {"Bench tester", "scpi,wan_devud_zntv_scpi,ieee", true},
        // List entries are not trimmed.
        {"Bench tester", "scpi, wan_devud_zntv_scpi", false},
        {"Bench tester", "wan_devud_zntv_scpi ", false},
        {"Bench tester", "wan_devud_zntv_scpi_2", false},
        {"CMW500", "", false},
    };
    const int port = Emulator();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " / " + c.language);
        zscpi_test::FreshRegistry();
        AddItem("Call_Processor1", c.name, c.language, port);
        if (c.member)
            EXPECT_NE(CZentrovaSCPICommonManager::GetInstance(nullptr).get(), nullptr);
        else
            EXPECT_EQ(FailureOf([] { CZentrovaSCPICommonManager::GetInstance(nullptr); }), kNoEquip);
    }
}

TEST_F(ZscpiRegistration, ManagerFoundBySessionAndAsTheCallProcessor)
{
    AddItem("RF_Tester1", "Zentrova SCPI", "", Emulator());
    AddItem("Call_Processor1", "Bench tester", "wan_devud_zntv_scpi", Emulator());
    AddItem("Signal_Generator1", "E4438C", "", Emulator());
    RefPtr<CZentrovaSCPICommonManager> callProcessor = CZentrovaSCPICommonManager::GetInstance(nullptr);
    CIEEE488_EV* tester = CIEEE488_EVFactory::getEquipment("RF_Tester1");
    CIEEE488_EV* cp = CIEEE488_EVFactory::getEquipment("Call_Processor1");
    EXPECT_EQ(CZentrovaSCPICommonManager::GetInstance(cp).get(), callProcessor.get());
    RefPtr<CZentrovaSCPICommonManager> other = CZentrovaSCPICommonManager::GetInstance(tester);
    EXPECT_NE(other.get(), callProcessor.get());
    EXPECT_EQ(CZentrovaSCPICommonManager::GetInstance(tester).get(), other.get());
    // The generator's session is not of the family.
    CIEEE488_EV* generator = CIEEE488_EVFactory::getEquipment("Signal_Generator1");
    EXPECT_EQ(FailureOf([&] { CZentrovaSCPICommonManager::GetInstance(generator); }), kNoEquip);
}

TEST_F(ZscpiRegistration, WithoutACallProcessorTheLowestSessionAddressWins)
{
    AddItem("RF_Tester1", "Zentrova SCPI", "", Emulator());
    AddItem("RF_Tester2", "Zentrova SCPI", "", Emulator());
    RefPtr<CZentrovaSCPICommonManager> chosen = CZentrovaSCPICommonManager::GetInstance(nullptr);
    CIEEE488_EV* first = CIEEE488_EVFactory::getEquipment("RF_Tester1");
    CIEEE488_EV* second = CIEEE488_EVFactory::getEquipment("RF_Tester2");
    CIEEE488_EV* lowest = std::less<CIEEE488_EV*>()(first, second) ? first : second;
    EXPECT_EQ(chosen.get(), CZentrovaSCPICommonManager::GetInstance(lowest).get());
}

TEST_F(ZscpiRegistration, StationScannedOnceAndAFailingOpenEndsTheScanSilently)
{
    AddItem("RF_Tester1", "Zentrova SCPI", "", Emulator());
    GetGlobalRepository()->AddEquipmentConfigItem(EquipmentConfigTypes::VisaConnection(
        "RF_Tester2", "Zentrova SCPI", "CP", "TCPIP0::127.0.0.2::5025::SOCKET", {}));
    AddItem("Call_Processor1", "Zentrova SCPI", "", Emulator());
    RefPtr<CZentrovaSCPICommonManager> found = CZentrovaSCPICommonManager::GetInstance(nullptr);
    EXPECT_EQ(found.get(),
              CZentrovaSCPICommonManager::GetInstance(CIEEE488_EVFactory::getEquipment("RF_Tester1")).get());
    CIEEE488_EV* after = CIEEE488_EVFactory::getEquipment("Call_Processor1");
    EXPECT_EQ(FailureOf([&] { CZentrovaSCPICommonManager::GetInstance(after); }), kNoEquip);

    // Nothing registers before the equipment list is loaded, nor ever after.
    zscpi_test::FreshRegistry();
    EXPECT_EQ(FailureOf([] { CZentrovaSCPICommonManager::GetInstance(nullptr); }), kNoEquip);
    AddItem("Call_Processor1", "Zentrova SCPI", "", Emulator());
    EXPECT_EQ(FailureOf([] { CZentrovaSCPICommonManager::GetInstance(nullptr); }), kNoEquip);
}

TEST_F(ZscpiRegistration, ManagerOverVxi11)
{
    auto emulator = zscpi_test::Tester();
    GetGlobalRepository()->SetInt("VXI11PortmapperPort", emulator->StartVxi11(0), 3);
    zscpi_test::AddVxi11Item("Call_Processor1", "Zentrova SCPI");
    RefPtr<CZentrovaSCPICommonManager> manager = CZentrovaSCPICommonManager::GetInstance(nullptr);
    emulator->SetStateValue("version", "1.95");
    EXPECT_EQ(manager->Get_ZNTV_SCPI_Version(), 1.95);
    EXPECT_EQ(emulator->CommandLog(), (std::vector<std::string>{"ZNTV:SYSTem:VERSion?"}));
    manager = RefPtr<CZentrovaSCPICommonManager>();
    zscpi_test::FreshRegistry();
    GetGlobalRepository()->RemoveValue("VXI11PortmapperPort");
}

TEST_F(ZscpiRegistration, ManagerWithoutSessionIsNotPresent)
{
    CZentrovaSCPICommonManager manager(nullptr);
    EXPECT_EQ(FailureOf([&] { manager.IsEquipmentPresent(); }),
              zscpi_test::General("CZentrovaSCPICommonManager::IsEquipmentPresent -- No equipment present."));
    // Also the operations that skip the presence check refuse rather than crash.
    const std::vector<std::function<void()>> calls = {
        [&] { manager.Get_ZNTV_SCPI_Version(); }, [&] { manager.WaitForOperationComplete(0); },
        [&] { manager.PresetBox(); }, [&] { manager.CheckForErrors(); }, [&] { manager.Load_Loss_Table(); }};
    for (const auto& call : calls)
        EXPECT_EQ(FailureOf(call),
                  zscpi_test::General("CZentrovaSCPICommonManager::IsEquipmentPresent -- No equipment present."));
}

} // namespace zscpi_registration
