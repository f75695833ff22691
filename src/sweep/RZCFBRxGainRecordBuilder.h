#pragma once
// FBRx gain activities as ESC sweep records: the placement strategies (the
// sweep's main lists, or the lists of the context's record-group key), the
// ordinary FBRx gain record builder and the RGI-sweep record builder.
#include <cstdint>
#include <memory>
#include <vector>

#include "sweep/Sweep.h"
#include "sweep/SweepContext.h"
#include "sweep/SweepParams.h"

class RZCFBRxBuilderImpl {
public:
    explicit RZCFBRxBuilderImpl(const SweepContext& context) : m_context(context) {}
    virtual TesterStepRecord& AddTERecord(sweep& sw) = 0;
    virtual ESCSweepRecord& AddESCRecord(sweep& sw) = 0;
    virtual ESCSweepRecord* LastESCRecord(sweep& sw) = 0;
    virtual TesterStepRecord* LastTERecord(sweep& sw) = 0;
    virtual bool IsLastESCRecordFree(sweep& sw) = 0;
    virtual bool IsMatrix() const = 0;
    virtual ~RZCFBRxBuilderImpl() = default;
    uint16_t Count() const { return m_count; }

protected:
    SweepContext m_context;
    uint16_t m_count = 0;
};

class RZCFBRxBuilderListModeImpl : public RZCFBRxBuilderImpl {
public:
    using RZCFBRxBuilderImpl::RZCFBRxBuilderImpl;
    TesterStepRecord& AddTERecord(sweep& sw) override;
    ESCSweepRecord& AddESCRecord(sweep& sw) override;
    ESCSweepRecord* LastESCRecord(sweep& sw) override;
    TesterStepRecord* LastTERecord(sweep& sw) override;
    bool IsLastESCRecordFree(sweep& sw) override;
    bool IsMatrix() const override { return false; }
};

class RZCFBRxBuilderMatrixModeImpl : public RZCFBRxBuilderImpl {
public:
    using RZCFBRxBuilderImpl::RZCFBRxBuilderImpl;
    TesterStepRecord& AddTERecord(sweep& sw) override;
    ESCSweepRecord& AddESCRecord(sweep& sw) override;
    ESCSweepRecord* LastESCRecord(sweep& sw) override;
    TesterStepRecord* LastTERecord(sweep& sw) override;
    bool IsLastESCRecordFree(sweep& sw) override;
    bool IsMatrix() const override { return true; }
};

// The build fields of an FBRx gain record (the block copied in) and the
// execute fields for one gain-state index.
void SetFbrxBuildFields(ESCSweepRecord& r, uint16_t measUs, int32_t id, const uint8_t* block);
void SetFbrxExecFields(ESCSweepRecord& r, uint16_t measUs, int32_t id, uint16_t gainStateIndex);

class RZCFBRxGainRecordBuilder {
public:
    RZCFBRxGainRecordBuilder(int32_t listMode, const SweepContext& context, const RZCCommonParams& timing,
                             const RZCFBRxGainParams& params, int32_t id);
    void SetMode(int32_t mode) { m_mode = mode; }
    void ClearAddTESteps() { m_addTESteps = 0; }
    // Throws CApplicationException when Icq_List is shorter than the
    // gain-state list.
    bool Build(sweep& sw);
    uint16_t TECount() const { return m_impl ? m_impl->Count() : 0; }

private:
    std::unique_ptr<RZCFBRxBuilderImpl> m_impl;
    SweepContext m_context;
    RZCCommonParams m_timing;
    RZCFBRxGainParams m_params;
    int32_t m_id;
    uint8_t m_addTESteps = 1;
    int32_t m_mode = 0;
};

class RZCFBRxRGISweepRecordBuilder {
public:
    RZCFBRxRGISweepRecordBuilder(SweepContext& context, const RZCCommonParams& timing, const RZCFBRxGainParams& params,
                                 int32_t id);
    void Build(sweep& sw);
    uint16_t TECount() const { return m_impl.Count(); }

private:
    RZCFBRxBuilderListModeImpl m_impl;
    SweepContext& m_context;
    RZCCommonParams m_timing;
    RZCFBRxGainParams m_params;
    RZCFBRxGainParams m_working;
    int32_t m_id;
};
