#include "sweep/CSequenceBuilderFormation.h"

#include "base/CApplicationException.h"
#include "sweep/BuilderMessage.h"

CSequenceBuilderFormation::CSequenceBuilderFormation(int32_t listMode)
    : m_fbrxGain(listMode, 0), m_fbrxGainV1(1, 0)
{
}

void CSequenceBuilderFormation::ClearBuilders()
{
    m_selected.clear();
}

RZCTxCommonOptions CSequenceBuilderFormation::CurrentTxOptions(const ESCSweepParams& params, const char* where)
{
    if (params.currentTx == nullptr)
        throw CApplicationException("GENERAL_EXCEPTION",
                                    BuilderMessage("The sweep has no current lookup entry (no Tx parameters).", where));
    return params.currentTx->txOptions;
}

void CSequenceBuilderFormation::SelectBuilders(ESCSweepParams& params)
{
    if (params.rzc) {
        const RZCRxCommonOptions& r = params.rxOptions;
        if (r.Enable_PRx_RSB || r.Enable_DRx_RSB)
            SelectFDRxRSBBuilders(params);
        else if (r.Enable_XO_Cal)
            SelectXOCalBuilders(params);
        else
            SelectConnectedBuilders(params);
        return;
    }
    RZCTxCommonOptions t = CurrentTxOptions(params, "CSequenceBuilderFormation::SelectBuilders");
    if (t.Enable_PRx_IP2Cal || t.Enable_DRx_IP2Cal)
        SelectIP2Builders(t);
    else
        SelectDefaultBuilders(t);
}

void CSequenceBuilderFormation::AppendBuilderActivities(SweepContext& context, ESCSweepParams& params, sweep& sw,
                                                        ESCSweepInfo& info, std::vector<std::string>& errors)
{
    const size_t n = m_selected.size();
    for (size_t i = 0; i < n; ++i) {
        context.builderIndex = int32_t(i);
        m_selected[i]->AppendSquenceActivities(context, params, sw, info, errors);
    }
}

void CSequenceBuilderFormation::AppendBuilderSegments(SweepContext& context, ESCSweepParams& params, sweep& sw,
                                                      std::vector<std::string>& errors)
{
    const size_t n = m_selected.size();
    for (size_t i = 0; i < n; ++i) {
        context.builderIndex = int32_t(i);
        m_selected[i]->AppendSegments(context, params, sw, errors);
    }
}

void CSequenceBuilderFormation::SelectConnectedBuilders(ESCSweepParams& params)
{
    const RZCRxCommonOptions& r = params.rxOptions;
    AppendSetup(r);
    if (r.Enable_Rx_Trigger_Cal) {
        if (r.Radio_Setup_Version == 1)
            m_selected.push_back(&m_rxTriggerV1);
        else
            m_selected.push_back(&m_rxTrigger);
    } else if (!r.XptCharEnabled && r.Enable_Sweep_Mode) {
        if (!r.Enable_FBRx_Gain)
            m_fbrxGain.m_mode = 1;  // receive-only
        m_selected.push_back(&m_fbrxGain);
    }
    if (r.Enable_Full_Bias_Linearizers)
        m_selected.push_back(&m_fullBiasLin);
    if (r.Enable_APT_Linearizers)
        m_selected.push_back(&m_aptLin);
    if (r.Enable_APT_FComp)
        m_selected.push_back(&m_aptFcomp);
    if (r.Enable_PRx_Gain || r.Enable_DRx_Gain)
        m_selected.push_back(&m_multiRxV1);
    if (r.XptCharEnabled)
        m_selected.push_back(&m_xptChar);
    AppendTeardown(r);
    m_selected.push_back(&m_dataExchange);
}

void CSequenceBuilderFormation::SelectFDRxRSBBuilders(ESCSweepParams& params)
{
    const RZCRxCommonOptions& r = params.rxOptions;
    AppendSetup(r);
    if (r.Enable_PRx_RSB || r.Enable_DRx_RSB)
        m_selected.push_back(&m_fdRxRsb);
    m_selected.push_back(&m_dataExchange);
    AppendTeardown(r);
}

void CSequenceBuilderFormation::SelectXOCalBuilders(ESCSweepParams& params)
{
    const RZCRxCommonOptions& r = params.rxOptions;
    AppendSetup(r);
    if (r.Enable_XO_Cal)
        m_selected.push_back(&m_xoCal);
    m_selected.push_back(&m_dataExchange);
    AppendTeardown(r);
}

void CSequenceBuilderFormation::SelectIP2Builders(RZCTxCommonOptions& t)
{
    AppendSetup(t);
    if (t.Enable_PRx_IP2Cal || t.Enable_DRx_IP2Cal)
        m_selected.push_back(&m_ip2);
    m_selected.push_back(&m_dataExchange);
    AppendTeardown(t);
}

void CSequenceBuilderFormation::SelectDefaultBuilders(RZCTxCommonOptions& t)
{
    AppendSetup(t);
    if (t.Enable_Tx_Delay)
        m_selected.push_back(&m_txXptDelayCal);
    if (t.Enable_Full_Bias_Linearizers)
        m_selected.push_back(&m_fullBiasLin);
    if (t.Enable_APT_Linearizers)
        m_selected.push_back(&m_aptLin);
    if (t.Enable_APT_FComp)
        m_selected.push_back(&m_aptFcomp);
    if (t.Enable_Tx_XPT && !t.Enable_Tx_XPT_Calibration)
        m_selected.push_back(&m_xptLin);
    if (t.Enable_Tx_XPT_Calibration && !t.Enable_Tx_XPT)
        m_selected.push_back(&m_xptCalibration);
    if (t.Enable_GSM_DACal || t.Enable_GSM_DPDCal)
        m_selected.push_back(&m_gsmTxCal);
    if (t.Enable_XPT_FComp)
        m_selected.push_back(&m_xptFcomp);
    if (t.XptCharEnabled)
        m_selected.push_back(&m_xptChar);
    if (t.Enable_XPT_MultiChannel_DPD)
        m_selected.push_back(&m_xptChar);
    m_selected.push_back(&m_dataExchange);
    AppendTeardown(t);
}

CSequenceBuilder* CSequenceBuilderFormation::GetRadioSetupBuilder(int32_t version)
{
    switch (version) {
    case 0:
        return &m_radioSetup;
    case 1:
        return &m_radioSetupV1;
    case 999:
        return &m_radioSetupV01;
    default:
        throw CApplicationException("GENERAL_EXCEPTION", BuilderMessage("Invalid Radio Setup Version: ", version,
                                                                        "CSequenceBuilderFormation::GetRadioSetupBuilder"));
    }
}

CSequenceBuilder* CSequenceBuilderFormation::GetRadioTeardownBuilder(int32_t version)
{
    switch (version) {
    case 0:
        return &m_tearDown;
    case 1:
        return &m_tearDownV1;
    case 999:
        return &m_tearDownV01;
    default:
        throw CApplicationException("GENERAL_EXCEPTION", BuilderMessage("Invalid Radio Setup Version: ", version,
                                                                        "CSequenceBuilderFormation::GetRadioTeardownBuilder"));
    }
}

CSequenceBuilderFormationMatrixMode::CSequenceBuilderFormationMatrixMode() : CSequenceBuilderFormation(0) {}

void CSequenceBuilderFormationMatrixMode::SelectBuilders(ESCSweepParams& params)
{
    if (params.rzc) {
        SelectMatrixModeBuilders(params);
        return;
    }
    RZCTxCommonOptions t = CurrentTxOptions(params, "CSequenceBuilderFormationMatrixMode::SelectBuilders");
    SelectDefaultBuilders(t);
}

void CSequenceBuilderFormationMatrixMode::SelectMatrixModeBuilders(ESCSweepParams& params)
{
    const RZCRxCommonOptions& r = params.rxOptions;
    if (r.Enable_FBRx_Gain)
        m_selected.push_back(&m_fbrxGain);
    if (!r.XptCharEnabled && !r.Enable_FBRx_Gain) {
        m_fbrxGain.m_mode = 1;
        m_selected.push_back(&m_fbrxGain);
    }
    if (r.Enable_PRx_Gain || r.Enable_DRx_Gain)
        m_selected.push_back(&m_multiRxMatrix);
    AppendSetup(r);
    m_selected.push_back(&m_dataExchange);
    AppendTeardown(r);
}

std::unique_ptr<CSequenceBuilder> CreateRadioSetupBuilderByVersion(int32_t version)
{
    if (version == 0)
        return std::make_unique<CSequenceBuilderRadioSetupV01>();
    if (version == 1)
        return std::make_unique<CSequenceBuilderRadioSetupV1>();
    return nullptr;
}

std::unique_ptr<CSequenceBuilder> CreateRadioTeardownBuilderByVersion(int32_t version)
{
    if (version == 0)
        return std::make_unique<CSequenceBuilderTearDownV01>();
    if (version == 1)
        return std::make_unique<CSequenceBuilderTearDownV1>();
    return nullptr;
}

std::unique_ptr<CSequenceBuilder> CreateRxTriggerBuilderByVersion(int32_t version)
{
    if (version == 0)
        return std::make_unique<CSequenceBuilderRxTrigger>();
    if (version == 1)
        return std::make_unique<CSequenceBuilderRxTriggerV1>();
    return nullptr;
}
