#include "sweep/alg/ESCAlgPorts.h"

#include <memory>
#include <string>

#include "base/CApplicationException.h"
#include "cleancal/CRFCalCleanCommonAlg.h"
#include "cleancal/CRFCalCleanMeasurementManagerFactory.h"
#include "cleancal/CRFLinkManagerFactory.h"
#include "cleancal/IRFCalCleanMeasurementManager.h"
#include "cleancal/IRFLinkManager.h"
#include "equipment/CMultiplexManager.h"
#include "phone/SUITE_PhoneHandleManager.h"
#include "phonelib/common/CTRUX_Exception.h"
#include "phonelib/caldata/DlixFbrxApi.h"
#include "phonelib/caldata/DlixRxCalApi.h"
#include "phonelib/caldata/EscTxNvApi.h"
#include "phonelib/ftm/TRUX_CalDataManager_Exception.h"
#include "sweep/agents/EscFBRxDebugCaptures.h"
#include "sweep/handler/CESCMeasHandler.h"

namespace {
namespace detail_ESCAlgPorts {

class HandlerOn final : public IESCSweepHandler {
public:
    explicit HandlerOn(CESCMeasHandler* handler) : handler_(handler) {}
    CESCMeasHandler& h() { return handler_ != nullptr ? *handler_ : CESCMeasHandlerLite::GetInstance(); }
    void Init_Sweep(int32_t rfMode, int32_t value) override { h().Init_Sweep(rfMode, value); }
    bool IsRfModeUnsupported(int32_t rfMode) override { return h().IsRFModeUnsupported(rfMode); }
    void Build_Sweep(CESCParams& p) override { h().Build_Sweep(p); }
    void PreSweepCompute(CESCParams& p, uint16_t i) override { h().PreSweepCompute(p, i); }
    void Cfg_And_Execute_Measurements(CESCParams& p, uint16_t i) override { h().Cfg_And_Execute_Measurements(p, i); }
    void Wait_For_Sweep_To_Complete(CESCParams& p, uint16_t i) override { h().Wait_For_Sweep_To_Complete(p, i); }
    void TE_Fetch_Sweep_Results(CESCParams& p, uint16_t i) override { h().TE_Fetch_Sweep_Results(p, i); }
    void Wait_For_UE_Sweep_To_Complete(CESCParams& p, uint16_t i) override { h().Wait_For_UE_Sweep_To_Complete(p, i); }
    void UUT_Fetch_Sweep_Results(CESCParams& p, uint16_t i) override { h().UUT_Fetch_Sweep_Results(p, i); }
    void PostSweepCompute(CESCParams& p, uint16_t i) override { h().PostSweepCompute(p, i); }
    uint8_t GetSweepFlag() override { return h().GetSweepFlag(); }
    void Log_Rx_Offset_Char_Data(sweep& entry, ESCSweepInfo& info) override { h().Log_Rx_Offset_Char_Data(entry, info); }

private:
    CESCMeasHandler* handler_;  // null: the process-wide light handler
};

// The station's link and measurement managers, through the clean-cal base
// for the Rx path (which also reads the station's port settings).
class ManagerStation final : public IESCStation {
public:
    class PathAlg final : public CRFCalCleanCommonAlg {
    public:
        using IAlgorithm::exit;
        using IAlgorithm::init;
        using IAlgorithm::run;
        void init(RefPtr<IDataSet>) override {}
        void run(RefPtr<IDataSet>) override {}
        void exit(RefPtr<IDataSet>) override {}
        IRFLinkManager& Link()
        {
            RequireManagers();
            return *m_linkManager;
        }
        IRFCalCleanMeasurementManager& Tester()
        {
            RequireManagers();
            return *m_measurementManager;
        }
    };
    PathAlg& alg()
    {
        if (!alg_) alg_ = std::make_unique<PathAlg>();
        return *alg_;
    }
    void SetCalibrationState(uint8_t state, int32_t attempts, int32_t waitMs) override
    {
        alg().Link().UUT_Set_Calibration_State(state != 0, attempts, waitMs);
    }
    void ExecuteEscSweep(std::vector<ESCSweepRecord>& records, uint8_t a, uint8_t b) override
    {
        alg().Tester().UUT_Cfg_and_Exec_Esc_Sweep(records, a, b);
    }
    bool SwitchPath(int32_t technology, const std::vector<std::pair<bool, int>>& ports, int32_t nvMode) override
    {
        return CMultiplexManager::GetInstance().SwitchPath(technology, ports, nvMode);
    }
    // The measurement managers consult no path-switched flag.
    void SetPathSwitched(bool) override {}
    void SetRxPath(int32_t path, int32_t port, bool setPhonePath) override { alg().Set_Rx_Path(path, port, setPhonePath); }
    DLIX_HANDLE PhoneHandle() override { return SUITE_PhoneHandleManager::GetPhoneHandle(65535, 30000, -1); }
    void SaveFBRxDebugCaptures(const std::string& prefix) override { ESC_SaveFBRxDebugCaptures(prefix); }

private:
    std::unique_ptr<PathAlg> alg_;
};

// Runs one entry point; the library's exceptions (the data manager's, and the
// library's general one, e.g. for an NV item the mode does not have) leave as
// CApplicationException naming the entry point.
template <typename Op>
bool Guarded(const char* name, Op op)
{
    try {
        return op() != 0;
    } catch (TRUX_CalDataManager_Exception* raised) {
        const std::unique_ptr<TRUX_CalDataManager_Exception> owned(raised);
        throw CApplicationException("GENERAL_EXCEPTION", std::string(name) + " failed: " + owned->what(), "", -1, "");
    } catch (const CTRUX_Exception& raised) {
        throw CApplicationException("GENERAL_EXCEPTION", std::string(name) + " failed: " + raised.GetMessageText(), "",
                                    -1, "");
    }
}

const uint8_t* Bytes(const ESCSweepRecord* records) { return reinterpret_cast<const uint8_t*>(records); }

class Library final : public IESCNvLibrary {
public:
    bool GenerateTxNV(DLIX_HANDLE h, uint16_t mode, uint16_t container, uint16_t count, int32_t ref, int32_t upper,
                      const uint8_t* hdet, uint8_t* hdetResult, uint8_t* lim, const ESCSweepRecord* records,
                      uint8_t* result, bool write) override
    {
        return Guarded("DLIX_DEVUD_Generate_ESC_Tx_NV", [&] {
            return DLIX_DEVUD_Generate_ESC_Tx_NV(h, mode, container, count, ref, upper, hdet, hdetResult, lim, records,
                                                 result, write ? 1 : 0);
        });
    }
    bool GenerateTxNV_V2(DLIX_HANDLE h, uint16_t mode, uint16_t container, uint16_t count, int32_t ref, int32_t upper,
                         const uint8_t* hdet, uint8_t* hdetResult, uint8_t* lim, const ESCSweepRecord* records,
                         uint8_t* result, bool write) override
    {
        return Guarded("DLIX_DEVUD_Generate_ESC_Tx_NV_V2", [&] {
            return DLIX_DEVUD_Generate_ESC_Tx_NV_V2(h, mode, container, count, ref, upper, hdet, hdetResult, lim,
                                                    records, result, write ? 1 : 0);
        });
    }
    bool GenerateTxAndProtoCalNV(DLIX_HANDLE h, uint16_t mode, uint16_t container, uint16_t count, int32_t ref,
                                 int32_t upper, const uint8_t* hdet, uint8_t* hdetResult, uint8_t* lim,
                                 const ESCSweepRecord* records, const ProtoCalTables* proto, uint8_t* result,
                                 bool write) override
    {
        return Guarded("DLIX_DEVUD_Generate_ESC_and_ProtoCal_Tx_NV", [&] {
            return DLIX_DEVUD_Generate_ESC_and_ProtoCal_Tx_NV(h, mode, container, count, ref, upper, hdet, hdetResult,
                                                              lim, records, proto, result, write ? 1 : 0);
        });
    }
    bool GenerateRxNV(DLIX_HANDLE h, uint16_t mode, uint16_t device, int32_t count, uint16_t refDl,
                      const ESCSweepRecord* records, uint8_t* data, uint16_t* channels, bool write) override
    {
        return Guarded("DLIX_DEVUD_Generate_ESC_Rx_NV", [&] {
            return DLIX_DEVUD_Generate_ESC_Rx_NV(h, mode, device, count, refDl, Bytes(records), data, channels, 1,
                                                 write ? 1 : 0);
        });
    }
    bool GenerateRxNVWithChainMap(DLIX_HANDLE h, uint16_t mode, uint16_t device, uint16_t chain, int32_t count,
                                  uint16_t refDl, const ESCSweepRecord* records, uint8_t* data, uint16_t* channels,
                                  bool write) override
    {
        return Guarded("DLIX_DEVUD_Generate_ESC_Rx_NV_WithChainMap", [&] {
            return DLIX_DEVUD_Generate_ESC_Rx_NV_WithChainMap(h, mode, device, chain, count, refDl, Bytes(records),
                                                              data, channels, 1, write ? 1 : 0);
        });
    }
    bool EnhGenerateRxNV(DLIX_HANDLE h, uint16_t mode, uint16_t device, int32_t count, uint16_t refDl,
                         const ESCSweepRecord* records, uint8_t* data, uint8_t* extra, uint16_t* channels,
                         bool write) override
    {
        return Guarded("DLIX_DEVUD_Enh_Generate_ESC_Rx_NV", [&] {
            return DLIX_DEVUD_Enh_Generate_ESC_Rx_NV(h, mode, device, count, refDl, Bytes(records), data, channels,
                                                     extra, 1, write ? 1 : 0);
        });
    }
    bool GenerateUnifiedRxNV(DLIX_HANDLE h, uint16_t mode, uint8_t mask, int32_t groups, const uint16_t* counts,
                             const uint16_t* kinds, uint16_t refDl, const ESCSweepRecord* records, uint16_t* channels,
                             bool write) override
    {
        return Guarded("DLIX_DEVUD_Generate_Unified_ESC_Rx_NV", [&] {
            return DLIX_DEVUD_Generate_Unified_ESC_Rx_NV(h, mode, mask, groups, counts, kinds, refDl, Bytes(records),
                                                         channels, write ? 1 : 0);
        });
    }
    bool GenerateFBRxGainFreqNV(DLIX_HANDLE h, uint16_t mode, uint16_t container, int32_t count, int32_t channelCount,
                                const uint32_t* channels, const uint8_t* entries, uint8_t* result, bool write) override
    {
        // The library keeps 16-bit channels.
        uint16_t narrow[16] = {};
        for (size_t k = 0; k < 16; ++k)
            narrow[k] = static_cast<uint16_t>(channels[k]);
        return Guarded("DLIX_DEVUD_Generate_FBRX_GAIN_FREQ_NV", [&] {
            return DLIX_DEVUD_Generate_FBRX_GAIN_FREQ_NV(h, mode, container, count, channelCount, narrow, entries,
                                                         result, write ? 1 : 0);
        });
    }
    bool GenerateConsolidatedRxNV(DLIX_HANDLE h, uint16_t mode, const ESCSweepRecord* records, int32_t count,
                                  RxNvContainer* output, const RxNVGenParameter* containers, bool write) override
    {
        return Guarded("DLIX_DEVUD_Generate_ESC_Consolidated_Rx_NV", [&] {
            return DLIX_DEVUD_Generate_ESC_Consolidated_Rx_NV(h, mode, records, count, output, containers,
                                                              write ? 1 : 0);
        });
    }
};

} // namespace detail_ESCAlgPorts
} // namespace

IESCSweepHandler& ESCDefaultSweepHandler()
{
    static detail_ESCAlgPorts::HandlerOn handler(nullptr);
    return handler;
}

std::unique_ptr<IESCSweepHandler> ESCSweepHandlerOn(CESCMeasHandler& handler)
{
    return std::make_unique<detail_ESCAlgPorts::HandlerOn>(&handler);
}

IESCStation& ESCDefaultStation()
{
    static detail_ESCAlgPorts::ManagerStation station;
    return station;
}

IESCNvLibrary& ESCDefaultNvLibrary()
{
    static detail_ESCAlgPorts::Library library;
    return library;
}
