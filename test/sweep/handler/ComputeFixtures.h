#pragma once
// Prepared sweeps for the handler's computation tests: records with a PA
// state, RGI, bias, quiescent current, channel and measured power, radio
// configuration records, sweeps added to a parameter set with their
// parameter index, and a handler that keeps its debug and error texts.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "../agents/AgentTestSupport.h"
#include "phonelib/ftm/ESCSweepRecord.h"
#include "sweep/CESCParams.h"
#include "sweep/ESCRecordSetters.h"
#include "sweep/agents/EscRecordRoles.h"
#include "sweep/handler/CESCMeasHandler.h"

namespace compute_fixtures {

// The measured power as the tester side stores it: tenths of a dB as the
// unsigned 16-bit pattern of the signed value.
inline double Pattern(double dbm)
{
    return double(uint16_t(int16_t(std::lround(dbm * 10.0))));
}

struct Tx {
    uint8_t pa = 0;
    uint8_t rgi = 0;
    double dbm = 0.0;
    uint8_t measured = 1;
    uint16_t kind = 0;
    uint32_t channel = 9612;
    uint32_t bias = 0;
    uint32_t icq = 0;
    unsigned device = 0;
};

inline ESCSweepRecord TxRecord(const Tx& t)
{
    using namespace EscRole;
    ESCSweepRecord r;
    ESC_ResetSweepRecord(&r);
    r.Set<uint8_t>(EscRec::kMasterDevice, uint8_t(t.device));
    r.Set<uint8_t>(EscRec::kChannelCount, 1);
    r.Set<uint32_t>(EscRec::kChannels, t.channel);
    r.Set<uint16_t>(EscRec::kBand, 1);
    r.Set<uint8_t>(PaState(t.device), t.pa);
    r.Set<uint8_t>(Rgi(t.device), t.rgi);
    r.Set<uint32_t>(PaBias(t.device), t.bias);
    r.Set<uint32_t>(PaCurrent(t.device), t.icq);
    r.Set<uint8_t>(kTesterMeasured, t.measured);
    r.Set<uint16_t>(EscRec::kSegmentKind, t.kind);
    r.Set<uint16_t>(EscRec::kInterval, 1000);
    ESC_SetMeasuredTxPower(r, Pattern(t.dbm));
    return r;
}

// A radio configuration record of a channel (its low action word 0x100).
inline ESCSweepRecord ConfigRecord(uint32_t channel, unsigned device = 0)
{
    ESCSweepRecord r;
    ESC_ResetSweepRecord(&r);
    r.Set<uint8_t>(EscRec::kMasterDevice, uint8_t(device));
    r.Set<uint8_t>(EscRec::kChannelCount, 1);
    r.Set<uint32_t>(EscRec::kChannels, channel);
    r.Set<uint16_t>(EscRec::kBand, 1);
    r.Set<uint8_t>(EscRec::kConfigSegment, 1);
    r.Set<uint64_t>(EscRec::kOpcode, 0x100);
    r.Set<uint16_t>(EscRec::kInterval, 2000);
    return r;
}

// Appends a sweep of the type with its records (each with a tester segment
// that the tester measures when the record is tester-measured) and an
// information record carrying the parameter index; returns its index.
inline uint16_t AddSweep(CESCParams& params, uint16_t type, uint16_t paramIndex,
                         const std::vector<ESCSweepRecord>& records)
{
    sweep s;
    s.sweepNumber = type;
    for (const ESCSweepRecord& r : records) {
        s.records.push_back(r);
        ESCSegmentTiming t = BlankTesterStep();
        t.channel = int32_t(r.U32(EscRec::kChannels));
        t.execute = r.U8(EscRole::kTesterMeasured);
        t.durationMs = r.U16(EscRec::kInterval) / 1000.0;
        s.testerSteps.push_back(t);
    }
    params.sweeps.push_back(std::move(s));
    ESCSweepInfo info;
    info.groups.Compute.ParamIndex = paramIndex;
    params.sweepInfos.push_back(info);
    return uint16_t(params.sweeps.size() - 1);
}

// A handler that keeps the texts it writes to the debug and error streams.
class KeepingHandler : public CESCMeasHandler {
public:
    // The station's installation root (with the debug stream on) is in
    // place before the handler first asks for the UI manager.
    KeepingHandler() : CESCMeasHandler((agent_test::InstallRoot(), nullptr), nullptr) {}
    bool DebugHas(const std::string& part) const { return Has(debug, part); }
    bool ErrorHas(const std::string& part) const { return Has(error, part); }

    std::vector<std::string> debug;
    std::vector<std::string> error;

protected:
    void WriteDebug(const std::string& text) override { debug.push_back(text); }
    void WriteError(const std::string& text) override { error.push_back(text); }

private:
    static bool Has(const std::vector<std::string>& lines, const std::string& part)
    {
        for (const std::string& line : lines)
            if (line.find(part) != std::string::npos)
                return true;
        return false;
    }
};

inline uint8_t RgiOf(const ESCSweepRecord& r, unsigned d = 0)
{
    return r.U8(EscRole::Rgi(d));
}

} // namespace compute_fixtures
