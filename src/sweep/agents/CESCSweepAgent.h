#pragma once
// The base of every sweep agent: configures and executes an ESC sweep on the
// phone, waits for tester and phone, fetches the phone's ESC results with
// the per-segment error texts, runs the three execution steps in order, and
// carries the record utilities (insert, split, attach, result corrections).
// Every other operation writes "Not Implemented Function ..." to the debug
// stream, or throws "Implementation Not available".
#include <memory>
#include <sstream>
#include <string>

#include "cleancal/IRFCalCleanMeasurementManager.h"
#include "sweep/agents/CESCSweepAgentInterface.h"

class IRFLinkManager;
class IUIManager;

class CESCSweepAgent : public CESCSweepAgentInterface, public std::enable_shared_from_this<CESCSweepAgent> {
public:
    // Takes the UI manager, the link manager, the measurement manager and its
    // capability record. A failing manager factory is reported on the error
    // stream and leaves that manager missing; construction never fails.
    CESCSweepAgent();
    ~CESCSweepAgent() override;

    std::string GetAgentName() override;
    void PrepareSweepParams(CESCParams& params, uint16_t i, std::vector<uint8_t> codes,
                            std::vector<ESCSweepParams>& prepared) override;
    void PrepareSweepParamsV2(CESCParams& params, uint16_t i, std::vector<uint8_t> codes,
                              std::vector<ESCSweepParams>& prepared) override;
    void Build_Sweep(CESCParams& params, uint16_t& i) override;
    void Pre_Sweep_Compute(CESCParams& params, uint16_t i) override;
    void CreateSweepRecordList(CESCParams& params, sweep& entry, ESCSweepInfo& info, uint16_t i,
                               ErrorList& errors) override;
    void CreateSweepSegmentList(CESCParams& params, sweep& entry, uint16_t i, ErrorList& errors) override;
    void TE_Configure_Sweep(CESCParams& params, uint16_t i) override;
    void TE_Execute_Sweep(CESCParams& params, uint16_t i) override;
    void TE_Fetch_Sweep_Results(CESCParams& params, uint16_t i) override;
    void UUT_Cfg_And_Execute_Sweep(CESCParams& params, uint16_t i) override;
    void Wait_For_Sweep_To_Complete(CESCParams& params, uint16_t i) override;
    void Wait_For_UE_Sweep_To_Complete(CESCParams& params, uint16_t i) override;
    void UUT_Fetch_Sweep_Results(CESCParams& params, uint16_t i) override;
    void Cfg_And_Execute_Measurements(CESCParams& params, uint16_t i) override;
    void Handle_Sweep_Results(CESCParams& params, uint16_t i) override;
    void Log_Sweep_Results(CESCParams& params, uint16_t i) override;
    void Post_SweepExecution(CESCParams& params, uint16_t i) override;
    void Clean_Up(CESCParams& params, uint16_t i) override;
    void IsSweepRegistered(uint16_t i, bool& registered) override;
    void MoveSweepsToParams(CESCParams& params) override;
    void Generate_ESC_Opcodes(RecordList& records, size_t first, size_t last) override;
    void InsertRepeatedRecords(RecordList& records, RecordPos& recordPos, TimingList& timings, TimingPos& timingPos,
                               uint16_t intervalUs, uint16_t count) override;
    void InsertIdleRecord(RecordList& records, RecordPos& recordPos, TimingList& timings,
                          TimingPos& timingPos) override;
    void InsertTxSetupRecord(RecordList& records, RecordPos& recordPos, TimingList& timings, TimingPos& timingPos,
                             InfoPos infoPos) override;
    void SplitSweep(RecordList& records, RecordPos& recordPos, TimingList& timings, TimingPos& timingPos,
                    SweepPos& sweepPos, InfoPos& infoPos, CESCParams& params) override;
    bool IsFashionOneForBoth(CESCSweepAgentInterface& other) override;
    void AttachSweepAgent(uint16_t sweepType, sweep& current, ESCSweepInfo& info, CESCParams& params, uint16_t i,
                          ErrorList& errors) override;
    void SplitFlaggedRecords(CESCParams& params, uint16_t& i) override;
    int32_t SweepFashionValue() const override { return m_sweepFashion.value; }

    // Result corrections run by UUT_Fetch_Sweep_Results: Rx path-loss deltas
    // per Rx device, and FBRx gain offset deltas per bandwidth.
    void ApplyRxPathLossDeltas(sweep& entry, const ESCSweepInfo& info);
    void ApplyFBRxGainOffsetDeltas(CESCParams& params, uint16_t i);

    // The tester's time-out: the last tester-measured timing's segment time
    // (truncated) times the number of timings, plus 10000 ms; 10000 ms
    // without such a timing.
    static int64_t TesterWaitTimeoutMs(const std::vector<ESCSegmentTiming>& timings);
    // The phone's wait: the truncated segment times of the unmeasured
    // timings at the end of the list.
    static int64_t PhoneWaitMs(const std::vector<ESCSegmentTiming>& timings);
    // The tester's view of a segment timing.
    static TE_Segment ToTesterSegment(const ESCSegmentTiming& timing);

    IRFLinkManager* LinkManager() const { return m_linkManager; }
    IRFCalCleanMeasurementManager* MeasurementManager() const { return m_measurementManager; }
    const TE_Capabilities& TesterCapabilities() const { return m_capabilities; }
    const std::vector<sweep>& OwnSweeps() const { return m_ownSweeps; }
    const std::vector<ESCSweepInfo>& OwnSweepInfos() const { return m_ownSweepInfos; }

protected:
    // The managers an operation needs; a missing one throws
    // CApplicationException "no measurement manager" with the operation name.
    IRFCalCleanMeasurementManager& RequireMeasurementManager(const char* operation);
    IRFLinkManager& RequireLinkManager(const char* operation);
    // Writes "Not Implemented Function <operation> Line <line>" to the debug stream.
    void NotImplemented(const char* operation, int line);
    // Throws "Implementation Not available" with the operation as source.
    [[noreturn]] void NotAvailable(const char* operation, int line);
    // Empties the log stream, then throws GENERAL_EXCEPTION with `text`.
    [[noreturn]] void Fail(const std::string& text);
    void WriteDebug(const std::string& text);
    void WriteError(const std::string& text);
    // Takes the tester-capabilities copy again from the measurement manager
    // (kept as it is without one).
    void RefreshCapabilities();

    IRFLinkManager* m_linkManager = nullptr;
    IRFCalCleanMeasurementManager* m_measurementManager = nullptr;
    IUIManager* m_uiManager = nullptr;
    TE_Capabilities m_capabilities;
    CESCSweepFashion m_sweepFashion;
    std::vector<sweep> m_ownSweeps;
    std::vector<ESCSweepInfo> m_ownSweepInfos;
    std::ostringstream m_logStream;
};
