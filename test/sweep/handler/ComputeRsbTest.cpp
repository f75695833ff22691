// RSB pre-computations on prepared sweeps: the Tx RSB records of an XPT
// sweep 3 take the nearest measured APT settings or the highest XPT RGI
// (bias 1500 when the reference has no APT record); the Rx RSB trigger
// records take the first reference-cal record with an HDET request; the
// reference-sweep type checks and their texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/CApplicationException.h"
#include "ComputeFixtures.h"

namespace compute_rsb_test {

using namespace compute_fixtures;
using namespace EscRole;

ESCSweepRecord Ref(uint8_t pa, uint8_t rgi, double dbm, uint32_t bias, uint32_t icq, uint8_t mode,
                   uint16_t type = 2, uint16_t kind = 0)
{
    ESCSweepRecord r = TxRecord({.pa = pa, .rgi = rgi, .dbm = dbm, .kind = kind, .bias = bias, .icq = icq});
    r.Set<uint8_t>(EscRec::TxOverrideEntry(0) + EscRec::TxOv::kXptMode, mode);
    r.Set<uint16_t>(EscRec::kSweepNumber, type);
    return r;
}

ESCSweepRecord Target(uint8_t pa, uint16_t type, uint8_t measured = 1)
{
    ESCSweepRecord r = TxRecord({.pa = pa, .rgi = 0, .measured = measured});
    r.Set<uint16_t>(EscRec::kSweepNumber, type);
    return r;
}

struct Settings {
    int rgi;
    uint32_t bias, icq;
};

Settings Of(const ESCSweepRecord& r)
{
    return {r.U8(Rgi(0)), r.U32(PaBias(0)), r.U32(PaCurrent(0))};
}

std::string RunRsb(void (CESCMeasHandler::*op)(CESCParams&, uint16_t, uint16_t), CESCParams& params, uint16_t index,
                uint16_t from, KeepingHandler& handler)
{
    try {
        (handler.*op)(params, index, from);
    } catch (const CApplicationException& e) {
        return e.GetMessageText();
    }
    return "";
}

uint16_t TxRsbSweep(CESCParams& params, uint16_t type)
{
    const uint16_t i = AddSweep(params, type, 5, {Target(2, 11), Target(0, 13), Target(2, 12, 0), Target(2, 7)});
    ESCSweepInfo& info = params.sweepInfos[i];
    info.TxRsbEnable = 1;
    info.TxRsbPaStateList = {2, 0};
    info.TxRsbExpectedPowerList = {10.0, 20.0};
    return i;
}

TEST(TxRsbPreCompute, NearestAptSettingsAndHighestXptRgi)
{
    struct Case {
        const char* name;
        std::vector<ESCSweepRecord> reference;
        Settings apt, xpt;
    } cases[] = {
        // 10.0 dBm lies 0.5 below 10.5 and 0.5 above 9.5: the lower power
        // wins the tie. The XPT PA takes its highest RGI with that record's
        // quiescent current and the last APT record's bias.
        {"tie to the lower power",
         {Ref(2, 30, 9.5, 800, 40, 0), Ref(2, 34, 10.5, 820, 42, 0), Ref(0, 50, 20.0, 0, 60, 1),
          Ref(0, 58, 24.0, 0, 66, 1), Ref(0, 55, 22.0, 0, 64, 1), Ref(2, 40, 15.0, 860, 48, 0)},
         {30, 800, 40}, {58, 860, 66}},
        // Only XPT records: the bias stays 1500; the APT PA state has no
        // measurement and fails (a choice: no settings are left over).
        {"only XPT records", {Ref(0, 50, 20.0, 0, 60, 2), Ref(0, 52, 21.0, 0, 61, 2)}, {0, 0, 0}, {52, 1500, 61}},
    };
    for (const Case& c : cases) {
        CESCParams params;
        AddSweep(params, 2, 4, c.reference);
        const uint16_t current = TxRsbSweep(params, 7);
        if (std::string(c.name) == "only XPT records")
            params.sweeps[current].records[0].Set<uint8_t>(kTesterMeasured, 0);
        KeepingHandler handler;
        EXPECT_EQ(RunRsb(&CESCMeasHandler::Tx_RSB_Pre_Sweep_Compute, params, current, 4, handler), "") << c.name;
        const auto& r = params.sweeps[current].records;
        if (c.apt.rgi != 0) {
            EXPECT_EQ(Of(r[0]).rgi, c.apt.rgi) << c.name;
            EXPECT_EQ(Of(r[0]).bias, c.apt.bias) << c.name;
            EXPECT_EQ(Of(r[0]).icq, c.apt.icq) << c.name;
        }
        EXPECT_EQ(Of(r[1]).rgi, c.xpt.rgi) << c.name;
        EXPECT_EQ(Of(r[1]).bias, c.xpt.bias) << c.name;
        EXPECT_EQ(Of(r[1]).icq, c.xpt.icq) << c.name;
        EXPECT_EQ(Of(r[2]).rgi, 0) << c.name;  // not tester-measured
        EXPECT_EQ(Of(r[3]).rgi, 0) << c.name;  // record type 7 is not a Tx RSB record
        EXPECT_TRUE(handler.DebugHas(" Tx RSB Calibration will use XPT_SWP1 power LUT")) << c.name;
    }
}

TEST(TxRsbPreCompute, ChecksAndTheirTexts)
{
    struct Case {
        const char* name;
        uint16_t currentType;
        uint8_t enable;
        std::vector<ESCSweepRecord> reference;
        std::string error;
    } cases[] = {
        {"disabled", 7, 0, {Ref(2, 30, 9.5, 800, 40, 0, 1)}, ""},
        {"not an XPT sweep 3", 3, 1, {Ref(2, 30, 9.5, 800, 40, 0)}, " Tx RSB Precompute only supported for swpType 7\n"},
        {"reference not XPT sweep 1", 7, 1, {Ref(2, 30, 9.5, 800, 40, 0, 1)},
         " Tx RSB Precompute needs to calculate from swpType 2\n"},
        // Records of purposes 2, 4 and 5 are not looked at.
        {"only skipped purposes", 7, 1, {Ref(2, 30, 9.5, 800, 40, 0, 1, 4), Ref(0, 30, 9.5, 800, 40, 1, 1, 2)},
         " Tx RSB Precompute found no XPT_SWP1 measurement of PA 2 near its expected power\n"},
    };
    for (const Case& c : cases) {
        CESCParams params;
        AddSweep(params, 2, 4, c.reference);
        const uint16_t current = TxRsbSweep(params, c.currentType);
        params.sweepInfos[current].TxRsbEnable = c.enable;
        const std::vector<ESCSweepRecord> before = params.sweeps[current].records;
        KeepingHandler handler;
        EXPECT_EQ(RunRsb(&CESCMeasHandler::Tx_RSB_Pre_Sweep_Compute, params, current, 4, handler), c.error) << c.name;
        if (c.enable == 0 || c.currentType != 7)
            for (size_t k = 0; k < before.size(); ++k)
                EXPECT_EQ(params.sweeps[current].records[k].bytes, before[k].bytes) << c.name;
    }
}

TEST(RxRsbPreCompute, TriggerSettingsFromTheReferenceCalSweep)
{
    auto hdet = [](ESCSweepRecord r, uint16_t mask) {
        r.Set<uint16_t>(EscRec::TxMeasEntry(0), mask);
        return r;
    };
    struct Case {
        const char* name;
        uint16_t referenceType;
        std::vector<ESCSweepRecord> reference;
        std::string error;
        Settings settings;
        uint8_t pa;
    } cases[] = {
        {"first flagged record", 100,
         {hdet(Ref(3, 20, 0, 500, 30, 0, 100), 0x01), hdet(Ref(2, 44, 0, 900, 70, 0, 100), 0x08),
          hdet(Ref(1, 50, 0, 950, 80, 0, 100), 0x10)},
         "", {44, 900, 70}, 2},
        {"no flagged record", 100, {hdet(Ref(3, 20, 0, 500, 30, 0, 100), 0x01)},
         "Cannot find the proper PA setting from pre-compute sweep100\n", {0, 0, 0}, 0},
        {"not a reference-cal sweep", 3, {hdet(Ref(2, 44, 0, 900, 70, 0, 3), 0x08)},
         " Rx RSB Precompute needs to calculate trigger settings from swpType 100\n", {0, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        CESCParams params;
        AddSweep(params, c.referenceType, 6, c.reference);
        ESCSweepRecord selected = Target(255, 0);
        selected.Set<uint8_t>(EscRec::TxOverrideEntry(0) + EscRec::TxOv::kType, 2);
        const uint16_t current =
            AddSweep(params, 1000, 7, {Target(4, 0), selected, Target(255, 0), Target(4, 0, 0)});
        KeepingHandler handler;
        EXPECT_EQ(RunRsb(&CESCMeasHandler::Rx_RSB_Pre_Sweep_Compute, params, current, 6, handler), c.error) << c.name;
        const auto& r = params.sweeps[current].records;
        if (!c.error.empty()) {
            EXPECT_EQ(r[0].U8(PaState(0)), 4) << c.name;  // nothing changed
            continue;
        }
        for (size_t k : {0, 1}) {
            EXPECT_EQ(r[k].U8(PaState(0)), c.pa) << c.name << " " << k;
            EXPECT_EQ(Of(r[k]).rgi, c.settings.rgi) << c.name << " " << k;
            EXPECT_EQ(Of(r[k]).bias, c.settings.bias) << c.name << " " << k;
            EXPECT_EQ(Of(r[k]).icq, c.settings.icq) << c.name << " " << k;
        }
        EXPECT_EQ(r[2].U8(PaState(0)), 255) << c.name;  // no PA state, no explicit settings
        EXPECT_EQ(r[3].U8(PaState(0)), 4) << c.name;    // not tester-measured
        EXPECT_TRUE(handler.DebugHas(" Rx RSB Calibration will use REF_CAL power LUT")) << c.name;
    }
}

} // namespace compute_rsb_test
