// The FBRx gain builder's transmit settings from the APT characterization
// data: the station's source reads the PA identity from the emulated phone
// over the diag link, has the tables fill the APT table and fills the
// parameters' bias and quiescent-current lists from it.
#include <gtest/gtest.h>

#include <atomic>
#include <array>
#include <cstring>

#include "CleanCalTestSupport.h"
#include "base/CGenericData.h"
#include "cleancal/CAptCharTxSettingsSource.h"
#include "cleancal/StubMeasurementManagers.h"
#include "core/nodebase/PhoneSeams.h"
#include "keys/RfPathRecordKeys.h"
#include "keys/rfpath/BandPathRecord.h"
#include "phone_emulator/FtmEngine.h"
#include "phone_emulator/PhoneEmulator.h"
#include "phone_emulator/PhoneModel.h"
#include "phonelib/diag/CSerialPort.h"
#include "phonelib/diag/DlixApi.h"
#include "phonelib/ftm/DlixFtmApi.h"
#include "phonelib/ftm/SequenceBuildBodies.h"
#include "platform/Clock.h"
#include "repository/IGlobalRepository.h"
#include "sweep/CSequenceBuilderFBRxGain.h"
#include "sweep/FbrxBuildBlock.h"

namespace {
namespace detail_AptCharTxSettingsSourceTest {

using Bytes = std::vector<uint8_t>;

const StubManagerTexts kTexts = {"AptManager", "", "", "", "", ""};

class AptManager : public StubMeasurementManager {
public:
    AptManager() : StubMeasurementManager(((void)cleancal_test::InstallRoot(), kTexts)) {}
};

class EmulatedPhoneAccess : public phone_seam::IPhoneServices {
public:
    phone_seam::PhoneHandle GetPhoneHandle(uint16_t, int32_t, int32_t) override { return handle; }
    phone_seam::PhoneHandle handle = nullptr;
};

uint16_t NextPort() {
    static std::atomic<uint16_t> next{2790};
    return next++;
}

template <class T>
void Put(BandPathRecord& r, const ParamKey& key, T value) {
    r.items[key] = CParameter(new CGenericData<T>(value));
}

// The tables: record what the source asks and load the fixture points, or
// find nothing.
class FixtureTables : public IAptCharTableLookup {
public:
    void LookupAptCharData(CAptTableInfo& table, int32_t rfMode, uint8_t signalPath, uint8_t rfmDevice,
                           uint16_t productId, uint16_t mfgId, uint16_t revisionId) override {
        asked = {rfMode, signalPath, rfmDevice, productId, mfgId, revisionId};
        Load(table);
    }
    void LookupAptCharDataByTech(CAptTableInfo& table, int32_t technology, int32_t band, uint8_t subBand,
                                 uint8_t signalPath) override {
        askedByTech = {technology, band, subBand, signalPath};
        Load(table);
    }
    void Load(CAptTableInfo& table) {
        if (!found) throw CApplicationException("GENERAL_EXCEPTION", "no APT characterization data", "", -1, "");
        table.Clear();
        table.loaded = 1;
        // PA state 3: two channels around 18300; PA state 2: one channel.
        table.Add(0, 18200, 3, {AptCharPoint{8.0f, 910, 31}, AptCharPoint{11.0f, 920, 32}});
        table.Add(0, 18500, 3, {AptCharPoint{10.0f, 990, 39}});
        table.Add(0, 18000, 2, {AptCharPoint{-5.0f, 0x10300, 0x10041}, AptCharPoint{1.0f, 310, 42}});
    }
    bool found = true;
    std::vector<int32_t> asked;
    std::vector<int32_t> askedByTech;
};

class AptCharTxSettings : public ::testing::Test {
protected:
    void SetUp() override {
        model.Install();
        const uint16_t port = NextPort();
        CSerialPort::SetDevicePath(port, phone.OpenPty());
        access.handle = DLIX_ConnectServer(port);
        ASSERT_NE(access.handle, nullptr);
        ASSERT_EQ(DLIX_ConfigureTimeOut(access.handle, TRUX_Timeout_SendSync, 400), 1);
        phone_seam::SetPhoneServices(&access);
        ftm.SetRffeDeviceIds(0x0311, 0x00C4, 2);
        previous = SetAptCharTxSettingsSource(&source);
        GetGlobalRepository()->SetBool("AptCharTblV3Present", true, 0);
    }
    void TearDown() override {
        GetGlobalRepository()->RemoveValue("AptCharTblV3Present");
        GetGlobalRepository()->RemoveValue("AptCharTblV3_1Present");
        SetAptCharTxSettingsSource(previous);
        phone_seam::SetPhoneServices(nullptr);
        if (access.handle) DLIX_DisconnectServer(access.handle);
        phone.Stop();
    }

    // Runs the FBRx gain builder (record lists) for a Tx path and returns
    // the (PA state, RGI, bias, ICQ) of each gain state of its build block.
    std::vector<std::array<uint16_t, 4>> Build(uint32_t signalPath, uint16_t device) {
        BandPathRecord path;
        using namespace RfPathRecordKeys;
        Put(path, kSignalPath, signalPath);
        Put(path, kRFMDevice, device);
        Put(path, kAntennaPath, uint16_t(0));
        Put(path, kAssociatedRxSignalPath, uint32_t(21));
        Put(path, kAssociatedRxRFMDevice, uint16_t(2));
        ESCSweepParams params;
        params.bands.resize(1);
        RZCSweepParamBlock& b = params.bands[0];
        b.common.Meas_Seg_Duration_us = 3000;
        b.common.bandwidthType = 3;
        b.rxOptions.Enable_FBRx_Gain = 1;
        RZCFBRxGainParams p;
        p.Gain_State_List = {5, 3, 1};
        p.Tx_Power_dBm_List = {10, 0, -10};
        p.PA_State_List = {3, 2, 1};
        p.RGI_List = {50, 40, 30};
        p.Bias_List = {800, 700, 600};
        p.Icq_List = {11, 12, 13};
        p.Number_Of_Captures = 1;
        p.Channel_List = {18300};
        p.Use_Tx_Char_Data = 1;
        b.fbrxGainByPath.Insert(ESCLookupKey::Wildcard(), p);
        SweepContext ctx;
        ctx.technology = 10;
        ctx.band = 3;
        ctx.rfMode = 33;
        ctx.channel = 18300;
        ctx.channelIndex = 0;
        ctx.channelCount = 1;
        ctx.bandIndex = 0;
        ctx.builderIndex = 1;
        ctx.segmentKind = 1;
        ctx.paths[0].deviceId = 0;
        ctx.paths[0].primaryRecord = &path;
        ESCSweepInfo info;
        sweep sw;
        std::vector<std::string> errors;
        CSequenceBuilderFBRxGain builder(1, 0);
        builder.AppendSquenceActivities(ctx, params, sw, info, errors);
        EXPECT_TRUE(errors.empty());
        std::vector<std::array<uint16_t, 4>> out;
        if (sw.records.empty()) return out;
        for (size_t k = 0; k < 3; ++k) {
            const uint8_t* s =
                sw.records[0].bytes.data() + EscRec::kFbrxGainBlock + FbrxBuild::kSettings + k * FbrxBuild::kSetting;
            std::array<uint16_t, 4> v{};
            v[0] = s[FbrxBuild::Setting::kPaState];
            std::memcpy(&v[1], s + FbrxBuild::Setting::kRgi, 2);
            std::memcpy(&v[2], s + FbrxBuild::Setting::kBias, 2);
            std::memcpy(&v[3], s + FbrxBuild::Setting::kIcq, 2);
            out.push_back(v);
        }
        return out;
    }
    Bytes LastRffeRequest() {
        Bytes last;
        for (const Bytes& r : phone.Requests())
            if (r.size() >= 6 && r[2] == 20 && r[4] == 0xE8 && r[5] == 0x03) last = r;
        return last;
    }

    emu::PhoneEmulator phone;
    emu::PhoneModel model{phone};
    emu::FtmEngine ftm{model};
    EmulatedPhoneAccess access;
    AptManager manager;
    FixtureTables tables;
    CAptTableInfo table;
    CAptCharTxSettingsSource source{&manager, &tables, &table};
    IAptCharTxSettingsSource* previous = nullptr;
};

TEST_F(AptCharTxSettings, PaIdentityFromThePhoneSelectsTheCharacterizationPoints) {
    struct Case {
        uint32_t signalPath;
        uint16_t device;
        Bytes request;  // RF mode, Tx signal path, Tx RFM device, Rx signal path, Rx RFM device, PA type
    };
    for (const Case& c : {Case{20, 8, {33, 20, 8, 21, 2, 1}},          // the associated Rx path as configured
                          Case{20, 1, {33, 20, 1, 0, 2, 1}},           // other devices: the Rx path from byte 2
                          Case{0x1514, 9, {33, 0x14, 9, 0x15, 2, 1}}}) {  // a combined signal path
        table.Clear();
        const auto settings = Build(c.signalPath, c.device);
        ASSERT_EQ(settings.size(), 3u) << c.signalPath;
        EXPECT_EQ(LastRffeRequest(), (Bytes{75, 11, 20, 0, 0xE8, 0x03, c.request[0], c.request[1], c.request[2],
                                            c.request[3], c.request[4], c.request[5]}));
        // The ids the phone reported reach the table lookup.
        EXPECT_EQ(tables.asked, (std::vector<int32_t>{33, c.request[1], c.request[2], 0x00C4, 0x0311, 2}));
        EXPECT_EQ(table.lookupSucceeded, 1);
        // PA 3 at 10 dBm: channel 18200 is nearer than 18500, its 11 dBm point.
        // PA 2 at 0 dBm: the only channel, its 1 dBm point. PA 1: no entry, kept.
        // The RGIs and PA states stay the parameter file's; bias and ICQ use
        // their low 16 bits.
        EXPECT_EQ(settings[0], (std::array<uint16_t, 4>{3, 50, 920, 32}));
        EXPECT_EQ(settings[1], (std::array<uint16_t, 4>{2, 40, 310, 42}));
        EXPECT_EQ(settings[2], (std::array<uint16_t, 4>{1, 30, 600, 13}));
    }
}

TEST_F(AptCharTxSettings, LookupRoutesAndFailures) {
    // The clean-cal area installs the station's source for the builders.
    EXPECT_NE(dynamic_cast<CAptCharTxSettingsSource*>(previous), nullptr);
    // The bandwidth-keyed table is looked up by technology, band and path.
    GetGlobalRepository()->SetBool("AptCharTblV3_1Present", true, 0);
    Build(20, 8);
    EXPECT_EQ(tables.askedByTech, (std::vector<int32_t>{10, 3, 0, 20}));
    EXPECT_TRUE(tables.asked.empty());
    GetGlobalRepository()->RemoveValue("AptCharTblV3_1Present");

    // Nothing found: recorded, not passed on, and the file's settings stay
    // even though an earlier lookup left points in the table.
    tables.found = false;
    const auto settings = Build(20, 8);
    EXPECT_EQ(table.lookupSucceeded, 0);
    ASSERT_EQ(settings.size(), 3u);
    EXPECT_EQ(settings[0], (std::array<uint16_t, 4>{3, 50, 800, 11}));

    // Without the tables in this build the lookup reports that and the
    // sweep is still built from the file's settings.
    CAptCharTxSettingsSource station{&manager, nullptr, &table};
    SetAptCharTxSettingsSource(&station);
    const auto plain = Build(20, 8);
    ASSERT_EQ(plain.size(), 3u);
    EXPECT_EQ(plain[1], (std::array<uint16_t, 4>{2, 40, 700, 12}));
    EXPECT_EQ(table.lookupSucceeded, 0);

    // Without the repository key the phone is not asked.
    const size_t before = phone.Requests().size();
    GetGlobalRepository()->RemoveValue("AptCharTblV3Present");
    Build(20, 8);
    EXPECT_EQ(phone.Requests().size(), before);
}

TEST_F(AptCharTxSettings, PhoneRefusingTheQueryFailsTheBuild) {
    ftm.SetAnswer(20, 1000, {true, 0, Bytes{}, 20});
    platform::ManualClock clock;
    platform::ScopedClock scoped(clock);
    EXPECT_THROW(Build(20, 8), CApplicationException);
    EXPECT_EQ(clock.TotalSlept(), 5000);
}

}  // namespace detail_AptCharTxSettingsSourceTest
}  // namespace
