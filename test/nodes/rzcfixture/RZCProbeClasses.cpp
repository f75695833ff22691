// Test-only test classes around the RZC parameter reader node.
#include <sstream>
#include <string>
#include <vector>

#include "core/VOVIRE_CTest.h"
#include "logging/streams/CUIManagerV1_0.h"
#include "nodes/rzc/CReadRZCParams.h"
#include "phonelib/ftm/UnifiedQueryRecords.h"
#include "sweep/RZCParamStore.h"

namespace {

// Records the RF card's hardware id and board id, as the calibration device
// attributes step does.
class RecordCalDeviceNode : public VOVIRE_CTest {
public:
    bool Run() override {
        SetCalDeviceHwid(hwid);
        DlixSetCurrentBoardId(boardId);
        return true;
    }
    std::string hwid;
    int32_t boardId = -1;
};

template <typename T>
std::string Join(const std::vector<T>& list) {
    std::ostringstream out;
    for (size_t k = 0; k < list.size(); ++k) out << (k ? "," : "") << list[k];
    return out.str();
}

// Looks one parameter set up through a throw-away reader node, as the
// calibration nodes do, and writes the values of its first band entry to the
// error stream (which always reaches the client) as "name=value" pairs
// separated by ";".
class SweepParamsProbeNode : public VOVIRE_CTest {
public:
    bool Run() override {
        CReadRZCParams reader;
        ESCParamBlock block;
        std::vector<std::string> errors;
        reader.GetSweepParams(technology, sweepType, band, subBand, instance, block, errors);
        for (const std::string& e : errors) GetUIManager()->WriteError(e, true);
        if (!errors.empty() || block.sweeps.empty()) return false;
        if (block.sweeps[0].bands.empty()) {
            GetUIManager()->WriteError("RZC " + std::to_string(sweepType) + ": bands=0", true);
            return true;
        }
        const RZCSweepParamBlock& b = block.sweeps[0].bands[0];
        std::ostringstream out;
        out << "RZC " << sweepType << ": band=" << b.band << ";Ref_Channel=" << b.common.Ref_Channel
            << ";Channel_List=" << Join(b.common.Channel_List) << ";Gain_States=" << Join(b.rxGain.Gain_States)
            << ";DL_Powers=" << Join(b.rxGain.DL_Powers) << ";LNA_Gain_State=" << b.rxRsb.LNA_Gain_State
            << ";RSB_DL_Level_dBm=" << b.rxRsb.DL_Level_dBm << ";Temperature_span=" << b.xoCal.Temperature_span
            << ";XO_Action=" << b.xoCal.XO_Action + 0 << ";Max_Ft_Samples=" << b.xoCal.Max_Ft_Samples
            << ";XO_DL_Level_dBm=" << b.xoCal.DL_Level_dBm;
        auto tx = b.txLinChar.entries.find(ESCLookupKey::Wildcard());
        if (tx != b.txLinChar.entries.end()) out << ";Max_LSE=" << tx->second.Max_LSE;
        GetUIManager()->WriteError(out.str(), true);
        return true;
    }
    int32_t technology = 10, sweepType = 0, band = 0, subBand = 0, instance = 0;
};

VOVIRE_CTest* CreateRecordCalDevice() { return new RecordCalDeviceNode(); }
VOVIRE_CTest* CreateSweepParamsProbe() { return new SweepParamsProbeNode(); }

void DeclareRecordCalDevice(VOVIRE_CTestClassInfo& c) {
    c.DeclareStringParameter("HWID", 4, 0, &RecordCalDeviceNode::hwid, "", 0, "", "", 0, "");
    c.DeclareIntegerParameter("Board ID", 0, 4, &RecordCalDeviceNode::boardId, -1, 1, "", "", 0, "");
}

void DeclareSweepParamsProbe(VOVIRE_CTestClassInfo& c) {
    using N = SweepParamsProbeNode;
    c.DeclareIntegerParameter("Technology", 0, 4, &N::technology, 10, 1, "", "", 0, "");
    c.DeclareIntegerParameter("Sweep Type", 0, 4, &N::sweepType, 0, 1, "", "", 0, "");
    c.DeclareIntegerParameter("Band", 0, 4, &N::band, 0, 1, "", "", 0, "");
    c.DeclareIntegerParameter("Sub Band", 0, 4, &N::subBand, 0, 1, "", "", 0, "");
    c.DeclareIntegerParameter("Instance", 0, 4, &N::instance, 0, 1, "", "", 0, "");
}

VOVIRE_CTestClassInfo g_recordCalDevice(&CreateRecordCalDevice, &DeclareRecordCalDevice,
                                        "DEVud_TestOnlyRecordCalDevice", "1");
VOVIRE_CTestClassInfo g_sweepParamsProbe(&CreateSweepParamsProbe, &DeclareSweepParamsProbe,
                                         "DEVud_TestOnlyRZCSweepParams", "1");

}  // namespace
