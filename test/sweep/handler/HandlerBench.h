#pragma once
// The ESC measurement handler on one simulated RF bench: the emulated phone
// (its sweep engine reporting each record's Tx state and duration into the
// bench) and the emulated ZSCPI list-mode tester measuring from it, with
// the light handler over the station's tester and link managers. Sweeps
// are prepared here record by record, as the agents would build them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../../cleancal/ZscpiManagerTestSupport.h"
#include "../agents/AgentTestSupport.h"
#include "phonelib/band/CBandHelper.h"
#include "phonelib/ftm/EscSegmentPacker.h"
#include "platform/Clock.h"
#include "rfbench/SweepBench.h"
#include "sweep/ESCRecordSetters.h"
#include "sweep/handler/CESCMeasHandler.h"

namespace handler_test {

constexpr uint32_t kChannel = 19575;  // LTE band 3 uplink, 1747.5 MHz
constexpr uint16_t kLengthUs = 2000;

inline int32_t Band3RfMode() { return CBandHelper::BandNumberToRFMode(3, 10); }

// One LTE band 3 record of master device 0 with its tester segment: a Tx
// override with the PA state and RGI, measured by the tester when asked.
struct Step {
    ESCSweepRecord record;
    ESCSegmentTiming segment;
};

inline Step TxStep(uint8_t paState, uint8_t rgi, bool measured, uint32_t channel = kChannel,
                   uint16_t lengthUs = kLengthUs, double expectedDbm = 10.0)
{
    Step s;
    ESC_ResetSweepRecord(&s.record);
    ESC_SetSweepRecordRadioConfig(s.record, 0, 0, 10, 3, 0, 1, 0, 0, 0, 3, 3, 0, 0, 0, 1, channel, lengthUs, 0,
                                  0);
    ESC_SetSweepRecordTxConfig(s.record, paState, rgi, 800, 0, 0, 60, 0, 0, 0.0, 0, 0, 0, /*mask*/ 0b1, 0xFFFF, 0,
                               63, /*actionMask*/ 1, /*overrideType*/ 1, 0, 0, 0, 0, 0, 0, 0);
    s.record.Set<uint8_t>(EscRec::kResultsValid, measured ? 1 : 0);
    ESC_InitSegmentTiming(s.segment, int32_t(channel), expectedDbm, double(lengthUs), -115.0, Band3RfMode(), 3, 3,
                          measured ? 1 : 0, 0, -1);
    return s;
}

inline void Append(CESCParams& params, uint16_t type, const std::vector<Step>& steps, ESCSweepInfo info = {})
{
    sweep s;
    s.sweepNumber = type;
    for (const Step& step : steps) {
        s.records.push_back(step.record);
        s.records.back().Set<uint16_t>(EscRec::kSweepNumber, type);
        s.testerSteps.push_back(step.segment);
    }
    params.sweeps.push_back(std::move(s));
    params.sweepInfos.push_back(std::move(info));
}

// A linearizer-like info: the tester and the phone act, 2 ms segments.
inline ESCSweepInfo TxInfo()
{
    ESCSweepInfo info;
    info.testerActionByAgent = 1;
    info.ueActionByAgent = 1;
    info.SetupWaitTime = kLengthUs;
    info.RetuneWaitTime = kLengthUs;
    info.FirstChannelWaitTime = kLengthUs;
    info.groups.TxFComp.SegmentLengthList = {kLengthUs};
    return info;
}

class HandlerOnBench : public zscpi_manager_test::ZscpiManagerFixture {
protected:
    void SetUp() override
    {
        Start("1.9");
        phone = std::make_unique<agent_test::CurrentPhone>();
        phone->model.SetPhoneMode(1);
        rfbench::AttachPhone(phone->model, *bench);
        rfbench::AttachSweep(phone->engine, *bench);
        Manager().TE_Set_Technology(10);
        Manager().TE_Set_Band(CBandHelper::BandNumberToBandType(3, 10), 0, false);
        Manager().TE_Get_Capabilities();
        // The phone's LTE transmitter: -10 dBm at RGI 0, 0.5 dB per RGI,
        // PA state 2 1.5 dB and PA state 3 4 dB above it.
        rfbench::TxModel model;
        model.dbmAtGainZero = -10.0;
        model.dbPerGainIndex = 0.5;
        model.paStateOffsetDb = {{0, 0.0}, {1, 0.0}, {2, 1.5}, {3, 4.0}};
        bench->SetTxModel(0, 0, model);
        handler = std::make_unique<CESCMeasHandlerLite>(link.get(), &Manager());
    }
    void TearDown() override
    {
        handler.reset();
        phone.reset();
        ZscpiManagerFixture::TearDown();
    }

    // What the bench's phone sends with that PA state and RGI.
    double BenchDbm(int32_t paState, int32_t rgi)
    {
        rfbench::TxState s;
        s.paState = paState;
        s.gainIndex = rgi;
        s.txOn = true;
        return bench->PhoneTxDbm(s);
    }

    // The run steps of one sweep in the calibration algorithm's order
    // (the pre- and post-sweep computations are the caller's).
    void RunSweep(CESCParams& params, uint16_t index)
    {
        handler->Cfg_And_Execute_Measurements(params, index);
        handler->Wait_For_Sweep_To_Complete(params, index);
        handler->TE_Fetch_Sweep_Results(params, index);
        handler->Wait_For_UE_Sweep_To_Complete(params, index);
        handler->UUT_Fetch_Sweep_Results(params, index);
    }

    std::unique_ptr<agent_test::CurrentPhone> phone;
    std::unique_ptr<CESCMeasHandlerLite> handler;
};

} // namespace handler_test
