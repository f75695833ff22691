#pragma once
// The set of builders a sweep agent runs for one sweep: every builder kind
// embedded once, the ordered selection for the sweep's options, and the
// loops that hand each step to the selected builders in that order.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "sweep/CSequenceBuilder.h"
#include "sweep/CSequenceBuilderAptFcomp.h"
#include "sweep/CSequenceBuilderAptLin.h"
#include "sweep/CSequenceBuilderDataExchange.h"
#include "sweep/CSequenceBuilderFBRxGain.h"
#include "sweep/CSequenceBuilderFBRxGain_v1.h"
#include "sweep/CSequenceBuilderFullBiasLin.h"
#include "sweep/CSequenceBuilderGSMTxCal.h"
#include "sweep/CSequenceBuilderIDC.h"
#include "sweep/CSequenceBuilderIP2.h"
#include "sweep/CSequenceBuilderMultiRx.h"
#include "sweep/CSequenceBuilderRadioSetup.h"
#include "sweep/CSequenceBuilderRadioSetupV01.h"
#include "sweep/CSequenceBuilderRadioSetupV1.h"
#include "sweep/CSequenceBuilderRxGain.h"
#include "sweep/CSequenceBuilderRxTrigger.h"
#include "sweep/CSequenceBuilderTearDown.h"
#include "sweep/CSequenceBuilderTearDownV01.h"
#include "sweep/CSequenceBuilderTearDownV1.h"
#include "sweep/CSequenceBuilderTxLinConnected.h"
#include "sweep/CSequenceBuilderTxXptDelayCal.h"
#include "sweep/CSequenceBuilderXOCal.h"
#include "sweep/CSequenceBuilderXPTCalibration.h"
#include "sweep/CSequenceBuilderXPTFcomp.h"
#include "sweep/CSequenceBuilderXPTLin.h"
#include "sweep/CSequenceBuilderXptChar.h"

class CSequenceBuilderFormation {
public:
    // listMode goes to the FBRx gain builder (1 list placement, 0 matrix).
    explicit CSequenceBuilderFormation(int32_t listMode = 1);
    virtual ~CSequenceBuilderFormation() = default;
    CSequenceBuilderFormation(const CSequenceBuilderFormation&) = delete;
    CSequenceBuilderFormation& operator=(const CSequenceBuilderFormation&) = delete;

    virtual void ClearBuilders();
    // Appends the sweep's builders (the list is not cleared first).
    virtual void SelectBuilders(ESCSweepParams& params);
    virtual void AppendBuilderActivities(SweepContext& context, ESCSweepParams& params, sweep& sw, ESCSweepInfo& info,
                                         std::vector<std::string>& errors);
    virtual void AppendBuilderSegments(SweepContext& context, ESCSweepParams& params, sweep& sw,
                                       std::vector<std::string>& errors);
    virtual void SelectConnectedBuilders(ESCSweepParams& params);
    virtual void SelectFDRxRSBBuilders(ESCSweepParams& params);
    virtual void SelectXOCalBuilders(ESCSweepParams& params);
    virtual void SelectIP2Builders(RZCTxCommonOptions& options);

    void SelectDefaultBuilders(RZCTxCommonOptions& options);
    // 0 plain, 1 V1, 999 V01; any other version throws.
    CSequenceBuilder* GetRadioSetupBuilder(int32_t version);
    CSequenceBuilder* GetRadioTeardownBuilder(int32_t version);

    const std::vector<CSequenceBuilder*>& Selected() const { return m_selected; }

    CSequenceBuilderRadioSetup m_radioSetup;
    CSequenceBuilderRadioSetupV01 m_radioSetupV01;
    CSequenceBuilderRadioSetupV1 m_radioSetupV1;
    CSequenceBuilderFBRxGain m_fbrxGain;
    CSequenceBuilderFBRxGain_v1 m_fbrxGainV1;
    CSequenceBuilderMultiRxV1 m_multiRxV1;
    CSequenceBuilderRxGain m_rxGain;
    CSequenceBuilderRxGain m_rxGain2;
    CSequenceBuilderRxTrigger m_rxTrigger;
    CSequenceBuilderRxTriggerV1 m_rxTriggerV1;
    CSequenceBuilderTearDown m_tearDown;
    CSequenceBuilderTearDownV01 m_tearDownV01;
    CSequenceBuilderTearDownV1 m_tearDownV1;
    CSequenceBuilderFullBiasLin m_fullBiasLin;
    CSequenceBuilderTxLinConnected m_txLinConnected;
    CSequenceBuilderAptLin m_aptLin;
    CSequenceBuilderAptFcomp m_aptFcomp;
    CSequenceBuilderXPTLin m_xptLin;
    CSequenceBuilderXPTFcomp m_xptFcomp;
    CSequenceBuilderDataExchange m_dataExchange;
    CSequenceBuilderFDRxRSB m_fdRxRsb;
    CSequenceBuilderXOCal m_xoCal;
    CSequenceBuilderGSMTxCal m_gsmTxCal;
    CSequenceBuilderTxXptDelayCal m_txXptDelayCal;
    CSequenceBuilderXPTDelayFcomp m_xptDelayFcomp;
    CSequenceBuilderXptChar m_xptChar;
    CSequenceBuilderIP2 m_ip2;
    CSequenceBuilderIDC m_idc;
    CSequenceBuilderXPTCalibration m_xptCalibration;

protected:
    // The set-up and tear-down of a rule, skipped by the record's flags.
    template <typename Options>
    void AppendSetup(const Options& o)
    {
        if (!o.Skip_Radio_Setup)
            m_selected.push_back(GetRadioSetupBuilder(o.Radio_Setup_Version));
    }
    template <typename Options>
    void AppendTeardown(const Options& o)
    {
        if (!o.Skip_Radio_TearDown)
            m_selected.push_back(GetRadioTeardownBuilder(o.Radio_Setup_Version));
    }
    // A copy of the Tx options of the sweep's current lookup entry; throws
    // when the sweep has none.
    static RZCTxCommonOptions CurrentTxOptions(const ESCSweepParams& params, const char* where);

    std::vector<CSequenceBuilder*> m_selected;
};

// The formation of matrix-mode sweeps: FBRx gain in matrix placement and
// the matrix multi-Rx builder.
class CSequenceBuilderFormationMatrixMode : public CSequenceBuilderFormation {
public:
    CSequenceBuilderFormationMatrixMode();
    void SelectBuilders(ESCSweepParams& params) override;
    virtual void SelectMatrixModeBuilders(ESCSweepParams& params);

    CSequenceBuilderMultiRxMatrixModeV1 m_multiRxMatrix;
};

// Heap builders by version for agents that construct builders directly
// (owned by the caller): 0 gives the V01 classes, 1 the V1 classes, any
// other version null.
std::unique_ptr<CSequenceBuilder> CreateRadioSetupBuilderByVersion(int32_t version);
std::unique_ptr<CSequenceBuilder> CreateRadioTeardownBuilderByVersion(int32_t version);
// 0 the plain Rx trigger builder, 1 the V1 builder, other null.
std::unique_ptr<CSequenceBuilder> CreateRxTriggerBuilderByVersion(int32_t version);
