// The link manager's phone FTM helpers for GSM, LTE bandwidths and
// waveforms, multi-channel tuning and the transmitter's bias settings.
#include "cleancal/IRFLinkManager.h"

#include <memory>
#include <sstream>

#include "base/CApplicationException.h"
#include "cleancal/CleanCalServices.h"
#include "managers/testers/ManagerProfile.h"
#include "phonelib/band/CBandHelper.h"
#include "phonelib/diag/DlixApi.h"
#include "phonelib/ftm/DlixFtmCalApi.h"
#include "phonelib/ftm/DlixFtmControlApi.h"
#include "phonelib/ftm/DlixFtmGsmApi.h"
#include "phonelib/ftm/DlixFtmModeApi.h"

namespace {
namespace detail_IRFLinkManagerPhoneMore {
constexpr uint32_t kPhone = 64;
constexpr uint32_t kCallMgr = 16;
constexpr uint32_t kAlg = 4;

template <class... T>
std::string Text(const T&... parts) {
    std::ostringstream os;
    (os << ... << parts);
    return os.str();
}
}  // namespace detail_IRFLinkManagerPhoneMore
}  // namespace

namespace {
namespace detail_IRFLinkManagerPhoneMore {
// Profiler context of one helper, PHONE category unless given.
class Scope {
public:
    explicit Scope(const char* helper, uint32_t category = kPhone)
        : m_profile(std::string("IRFLinkManager::") + helper, category) {}

private:
    ManagerProfile m_profile;
};
}  // namespace detail_IRFLinkManagerPhoneMore
}  // namespace


void IRFLinkManager::UUT_Set_Linear_PA_Range(uint16_t range) {
    detail_IRFLinkManagerPhoneMore::Scope s("UUT_Set_Linear_PA_Range");
    Check_Phone_Handle();
    if (!DLIX_FTM_SET_GSM_LINEAR_PA_RANGE(m_phoneHandle, 0, range))
        ThrowApiFailure("DLIX_FTM_SET_GSM_LINEAR_PA_RANGE", detail_IRFLinkManagerPhoneMore::Text(" Parameters: Range: ", range, ". "),
                        "UUT_Set_Linear_PA_Range");
}

void IRFLinkManager::UUT_SetRGI(uint16_t rgi, uint8_t modulationType) {
    detail_IRFLinkManagerPhoneMore::Scope s("UUT_SetRGI");
    Check_Phone_Handle();
    if (!DLIX_FTM_GSM_SET_LINEAR_RGI(m_phoneHandle, 0, rgi, modulationType))
        ThrowApiFailure("DLIX_FTM_GSM_SET_LINEAR_RGI",
                        detail_IRFLinkManagerPhoneMore::Text(" Parameters: Mod GSM: ", static_cast<int>(modulationType), ", ", " Parameters: RGI: ", rgi,
                             ". "),
                        "UUT_SetRGI");
}

void IRFLinkManager::UUT_GSM_Set_RGI(uint16_t rgi) {
    detail_IRFLinkManagerPhoneMore::Scope s("UUT_GSM_Set_RGI");
    Check_Phone_Handle();
    if (!DLIX_FTM_GSM_SET_LINEAR_RGI(m_phoneHandle, 0, rgi, 1))
        ThrowApiFailure("DLIX_FTM_GSM_SET_LINEAR_RGI", detail_IRFLinkManagerPhoneMore::Text(" Parameters: value: ", rgi, ". "), "UUT_GSM_Set_RGI");
}

void IRFLinkManager::UUT_GSM_Rx_Burst(uint8_t slot, uint16_t rxFunction) {
    detail_IRFLinkManagerPhoneMore::Scope s("UUT_GSM_Rx_Burst");
    Check_Phone_Handle();
    if (!DLIX_FTM_SET_RX_BURST(m_phoneHandle, slot, rxFunction))
        ThrowApiFailure("DLIX_FTM_SET_RX_BURST",
                        detail_IRFLinkManagerPhoneMore::Text(" Parameters: SlotIndex: ", static_cast<int>(slot), " RxFunction: ", rxFunction, ". "),
                        "UUT_GSM_Rx_Burst");
}

void IRFLinkManager::UUT_GSM_Rx_Continuous(uint8_t slot, uint16_t rxFunction) {
    detail_IRFLinkManagerPhoneMore::Scope s("UUT_GSM_Rx_Continuous");
    Check_Phone_Handle();
    if (!DLIX_FTM_SET_RX_CONTINUOUS(m_phoneHandle, slot, rxFunction))
        ThrowApiFailure("DLIX_FTM_SET_RX_CONTINUOUS",
                        detail_IRFLinkManagerPhoneMore::Text(" Parameters: SlotIndex: ", static_cast<int>(slot), " RxFunction: ", rxFunction, ". "),
                        "UUT_GSM_Rx_Continuous");
}

void IRFLinkManager::UUT_GSM_Set_PA_DAC_Input(uint16_t value) {
    detail_IRFLinkManagerPhoneMore::Scope s("UUT_GSM_Set_PA_DAC_Input");
    Check_Phone_Handle();
    if (!DLIX_FTM_SET_PA_DAC_INPUT(m_phoneHandle, value))
        ThrowApiFailure("DLIX_FTM_SET_PA_DAC_INPUT", detail_IRFLinkManagerPhoneMore::Text(" Parameters: value: ", value, ". "),
                        "UUT_GSM_Set_PA_DAC_Input");
}

void IRFLinkManager::UUT_Commit_RF_NV(int32_t rfMode) {
    detail_IRFLinkManagerPhoneMore::Scope s("UUT_Commit_RF_NV");
    Check_Phone_Handle();
    // NV band 200 + n of a CDMA band class gives band class n.
    const uint8_t bandClass = static_cast<uint8_t>((CBandHelper::RFModeToNVMode(rfMode) + 56) & 0xFF);
    if (!DLIX_FTM_CDMA_API2_COMMIT_RF_TO_NV(m_phoneHandle, bandClass))
        ThrowApiFailure("DLIX_FTM_CDMA_API2_COMMIT_RF_TO_NV",
                        detail_IRFLinkManagerPhoneMore::Text(" Parameters: Band Class: ", static_cast<int>(bandClass), ". "), "UUT_Commit_RF_NV");
}

void IRFLinkManager::UUT_Set_Tx_Enh_Cal_Action(uint8_t action) {
    detail_IRFLinkManagerPhoneMore::Scope s("UUT_Set_Tx_Enh_Cal_Action");
    Check_Phone_Handle();
    if (!DLIX_FTM_SET_TX_ENH_CAL_ACTION(m_phoneHandle, action))
        ThrowApiFailure("DLIX_FTM_SET_TX_ENH_CAL_ACTION",
                        detail_IRFLinkManagerPhoneMore::Text("Parameters :: ", "Enhanced Cal Action:", static_cast<int>(action), ". "),
                        "UUT_Set_Tx_Enh_Cal_Action");
}

void IRFLinkManager::UUT_Set_SMPS_PA_Bias_Override(uint8_t on) {
    detail_IRFLinkManagerPhoneMore::Scope s("UUT_Set_SMPS_PA_Bias_Override");
    Check_Phone_Handle();
    if (!DLIX_FTM_SET_SMPS_PA_BIAS_OVERRIDE(m_phoneHandle, on))
        ThrowApiFailure("DLIX_FTM_SET_SMPS_PA_BIAS_OVERRIDE",
                        detail_IRFLinkManagerPhoneMore::Text("Parameters :: ", "PA Bias Override:", static_cast<int>(on), ". "),
                        "UUT_Set_SMPS_PA_Bias_Override");
}

void IRFLinkManager::UUT_Set_SMPS_PA_Bias_Val(uint16_t value) {
    detail_IRFLinkManagerPhoneMore::Scope s("UUT_Set_SMPS_PA_Bias_Val");
    Check_Phone_Handle();
    if (!DLIX_FTM_SET_SMPS_PA_BIAS_VAL(m_phoneHandle, value))
        ThrowApiFailure("DLIX_FTM_SET_SMPS_PA_BIAS_VAL", detail_IRFLinkManagerPhoneMore::Text("Parameters :: ", "PA SMPS Value:", value, ". "),
                        "UUT_Set_SMPS_PA_Bias_Val");
}

void IRFLinkManager::UUT_Set_RF_Power_Mode(uint8_t mode) {
    detail_IRFLinkManagerPhoneMore::Scope s("UUT_Set_RF_Power_Mode");
    Check_Phone_Handle();
    if (!DLIX_FTM_SET_RF_POWER_MODE(m_phoneHandle, mode))
        ThrowApiFailure("DLIX_FTM_SET_RF_POWER_MODE",
                        detail_IRFLinkManagerPhoneMore::Text("Parameters :: ", "Linearity Mode:", static_cast<int>(mode), ". "),
                        "UUT_Set_RF_Power_Mode");
}

void IRFLinkManager::UUT_SET_MULTI_CARRIER_TX(uint16_t enable, uint32_t carrierMask) {
    detail_IRFLinkManagerPhoneMore::Scope s("UUT_SET_MULTI_CARRIER_TX");
    Check_Phone_Handle();
    if (!DLIX_FTM_SET_MULTI_CARRIER_TX(m_phoneHandle, enable, carrierMask))
        ThrowApiFailure("DLIX_FTM_SET_MULTI_CARRIER_TX",
                        detail_IRFLinkManagerPhoneMore::Text(" Parameters: enableMCWaveform: ", enable == 1 ? "Enable" : "Disable",
                             ". multiCarrierMask: ", carrierMask, ". "),
                        "UUT_SET_MULTI_CARRIER_TX");
}

bool IRFLinkManager::UUT_GSM_Set_SMPS_PDM(uint16_t pdm) {
    detail_IRFLinkManagerPhoneMore::Scope s("UUT_GSM_Set_SMPS_PDM", detail_IRFLinkManagerPhoneMore::kCallMgr);
    return DLIX_FTM_GSM_SET_SMPS_PDM(m_phoneHandle, pdm) != 0;
}

bool IRFLinkManager::UUT_GSM_Set_AMAMTable_DC_Offset(int32_t dcOffset) {
    detail_IRFLinkManagerPhoneMore::Scope s("UUT_GSM_Set_AMAMTable_DC_Offset", detail_IRFLinkManagerPhoneMore::kCallMgr);
    return DLIX_FTM_SET_AMAM_TABLE_DC(m_phoneHandle, static_cast<uint8_t>(dcOffset)) != 0;
}

void IRFLinkManager::UUT_Set_Rx_Path_For_Mode(int32_t path, uint16_t chainMode, bool skipChain) {
    detail_IRFLinkManagerPhoneMore::Scope s("UUT_Set_Rx_Path");
    Check_Phone_Handle();
    UUT_Set_FTM_Mode_ID(m_technology, path);
    if (!skipChain && !(path >= 2 && m_technology == 10)) {
        if (!DLIX_FTM_SET_SECONDARY_CHAIN(m_phoneHandle, chainMode) && path > 0)
            ThrowApiFailure("DLIX_FTM_SET_SECONDARY_CHAIN",
                            detail_IRFLinkManagerPhoneMore::Text(" Parameters: Path: ", path, ", ", "Mode: ", chainMode, ". "), "UUT_Set_Rx_Path");
    }
    m_rxPath = path;
}

void IRFLinkManager::UUT_Set_ULCA_Channel(uint16_t channel, int32_t path) {
    detail_IRFLinkManagerPhoneMore::Scope s("UUT_Set_ULCA_Channel");
    Check_Phone_Handle();
    UUT_Set_FTM_Mode_ID(m_technology, path);
    const bool ok = DLIX_FTM_SET_CHAN(m_phoneHandle, channel) != 0;
    UUT_Set_FTM_Mode_ID(m_technology, path);
    if (!ok) ThrowApiFailure("DLIX_FTM_SET_CHAN", detail_IRFLinkManagerPhoneMore::Text(" Parameters: Channel ", channel, ". "), "UUT_Set_ULCA_Channel");
}

void IRFLinkManager::UUT_Set_Multi_Channel(uint16_t channel0, uint16_t channel1, int32_t path) {
    detail_IRFLinkManagerPhoneMore::Scope s("UUT_Set_Multi_Channel");
    Check_Phone_Handle();
    UUT_Set_FTM_Mode_ID(m_technology, path);
    if (!DLIX_FTM_SET_MULTI_CHAN(m_phoneHandle, channel0, channel1))
        ThrowApiFailure("DLIX_FTM_SET_MULTI_CHAN",
                        detail_IRFLinkManagerPhoneMore::Text(" Parameters: Channel0 ", channel0, "Channel1: ", channel1, ". "),
                        "UUT_Set_Multi_Channel");
    UUT_Set_FTM_Mode_ID(m_technology, path);
}

void IRFLinkManager::UUT_Set_Multi_Channel_Enh(const int32_t* channels, int32_t count) {
    detail_IRFLinkManagerPhoneMore::Scope s("UUT_Set_Multi_Channel_Enh");
    Check_Phone_Handle();
    UUT_Set_FTM_Mode_ID(m_technology, 0);
    std::vector<uint32_t> list;
    for (int32_t i = 0; channels && i < count && i < 3; ++i) list.push_back(static_cast<uint32_t>(channels[i]));
    if (count < 2 || count > 3 ||
        !DLIX_FTM_SET_MULTI_CHAN_ENH(m_phoneHandle, list.data(), static_cast<uint8_t>(list.size())))
        ThrowApiFailure("DLIX_FTM_SET_MULTI_CHAN_ENH", detail_IRFLinkManagerPhoneMore::Text(" Parameters: Count: ", count, ". "),
                        "UUT_Set_Multi_Channel_Enh");
    UUT_Set_FTM_Mode_ID(m_technology, m_rxPath);
}

void IRFLinkManager::UUT_Set_MultiChan_Multi_Tune(const std::vector<int32_t>& channels, uint8_t device,
                                                  int32_t value) {
    detail_IRFLinkManagerPhoneMore::Scope s("UUT_Set_MultiChan_Multi_Tune");
    Check_Phone_Handle();
    // The library takes at most 255 channels in one request.
    if (channels.size() > 255)
        ThrowApiFailure("DLIX_FTM_SET_MULTI_CHAN_MULTI_TUNE", detail_IRFLinkManagerPhoneMore::Text(" Parameters: Count: ", channels.size(), ". "),
                        "UUT_Set_MultiChan_Multi_Tune");
    std::vector<uint32_t> list(channels.begin(), channels.end());
    if (!DLIX_FTM_SET_MULTI_CHAN_MULTI_TUNE(m_phoneHandle, list.data(), static_cast<uint8_t>(list.size()), device,
                                            static_cast<uint32_t>(value)))
        ThrowApiFailure("DLIX_FTM_SET_MULTI_CHAN_MULTI_TUNE",
                        detail_IRFLinkManagerPhoneMore::Text(" Parameters: Count: ", channels.size(), " Device: ", static_cast<int>(device),
                             " Value: ", value, ". "),
                        "UUT_Set_MultiChan_Multi_Tune");
}


bool IRFLinkManager::UUT_SetTxLTEBandwidth(uint16_t bandwidth) {
    detail_IRFLinkManagerPhoneMore::Scope s("UUT_SetTxLTEBandwidth", detail_IRFLinkManagerPhoneMore::kCallMgr);
    UUT_Set_FTM_Mode_ID(m_technology, 0);
    const bool ok = DLIX_FTM_LTE_SET_TX_BANDWIDTH(m_phoneHandle, static_cast<uint8_t>(bandwidth)) != 0;
    UUT_Set_FTM_Mode_ID(m_technology, m_rxPath);
    if (!ok)
        ThrowApiFailure("DLIX_FTM_LTE_SET_TX_BANDWIDTH", detail_IRFLinkManagerPhoneMore::Text(" Parameters: Tx BW: ", bandwidth, ". "),
                        "UUT_SetTxLTEBandwidth");
    return true;
}

bool IRFLinkManager::UUT_SetTxLTEBandwidth_U16(uint16_t bandwidth, int32_t path) {
    detail_IRFLinkManagerPhoneMore::Scope s("UUT_SetTxLTEBandwidth", detail_IRFLinkManagerPhoneMore::kCallMgr);
    UUT_Set_FTM_Mode_ID(m_technology, path);
    const bool ok = DLIX_FTM_LTE_SET_TX_BANDWIDTH(m_phoneHandle, static_cast<uint8_t>(bandwidth)) != 0;
    UUT_Set_FTM_Mode_ID(m_technology, path);
    if (!ok)
        ThrowApiFailure("DLIX_FTM_LTE_SET_TX_BANDWIDTH", detail_IRFLinkManagerPhoneMore::Text(" Parameters: Tx BW: ", bandwidth, ". "),
                        "UUT_SetTxLTEBandwidth");
    return true;
}

bool IRFLinkManager::UUT_SetRxLTEBandwidth(uint16_t bandwidth) {
    detail_IRFLinkManagerPhoneMore::Scope s("UUT_SetRxLTEBandwidth", detail_IRFLinkManagerPhoneMore::kCallMgr);
    UUT_Set_FTM_Mode_ID(m_technology, 0);
    const bool ok = DLIX_FTM_LTE_SET_RX_BANDWIDTH(m_phoneHandle, static_cast<uint8_t>(bandwidth)) != 0;
    UUT_Set_FTM_Mode_ID(m_technology, m_rxPath);
    if (!ok)
        ThrowApiFailure("DLIX_FTM_LTE_SET_RX_BANDWIDTH", detail_IRFLinkManagerPhoneMore::Text(" Parameters: Rx BW: ", bandwidth, ". "),
                        "UUT_SetRxLTEBandwidth");
    return true;
}

bool IRFLinkManager::UUT_SetRxLTEBandwidth_U16(uint16_t bandwidth, int32_t path) {
    detail_IRFLinkManagerPhoneMore::Scope s("UUT_SetRxLTEBandwidth", detail_IRFLinkManagerPhoneMore::kCallMgr);
    UUT_Set_FTM_Mode_ID(m_technology, path);
    const bool ok = DLIX_FTM_LTE_SET_RX_BANDWIDTH(m_phoneHandle, static_cast<uint8_t>(bandwidth)) != 0;
    UUT_Set_FTM_Mode_ID(m_technology, path);
    if (!ok)
        ThrowApiFailure("DLIX_FTM_LTE_SET_RX_BANDWIDTH", detail_IRFLinkManagerPhoneMore::Text(" Parameters: Rx BW: ", bandwidth, ". "),
                        "UUT_SetRxLTEBandwidth");
    return true;
}

bool IRFLinkManager::UUT_SetLTEWaveform(uint16_t waveform, uint16_t puschRbs, int32_t pucchRbs,
                                        uint16_t puschStartRb) {
    detail_IRFLinkManagerPhoneMore::Scope s("UUT_SetLTEWaveform", detail_IRFLinkManagerPhoneMore::kCallMgr);
    if (!DLIX_FTM_LTE_SET_TX_WAVEFORM(m_phoneHandle, static_cast<uint8_t>(waveform), static_cast<uint8_t>(puschRbs),
                                      static_cast<uint8_t>(pucchRbs), static_cast<uint8_t>(puschStartRb)))
        ThrowApiFailure("DLIX_FTM_LTE_SET_TX_WAVEFORM",
                        detail_IRFLinkManagerPhoneMore::Text(" Parameters: Waveform: ", waveform, " PUSCH RBs: ", puschRbs, " PUCCH RBs: ", pucchRbs,
                             " PUSCH Start RB: ", puschStartRb, ". "),
                        "UUT_SetLTEWaveform");
    return true;
}

bool IRFLinkManager::UUT_StopLTEWaveform() {
    detail_IRFLinkManagerPhoneMore::Scope s("UUT_StopLTEWaveform", detail_IRFLinkManagerPhoneMore::kCallMgr);
    if (!DLIX_FTM_LTE_STOP_TX_WAVEFORM(m_phoneHandle)) ThrowApiFailure("DLIX_FTM_LTE_STOP_TX_WAVEFORM", "", "UUT_StopLTEWaveform");
    return true;
}

void IRFLinkManager::UUT_Set_TxWaveform(int32_t type) {
    detail_IRFLinkManagerPhoneMore::Scope s("UUT_Set_TxWaveform");
    Check_Phone_Handle();
    m_message.str("");
    switch (type) {
        case 0:
            if (DLIX_FTM_CDMA_CW_WAVEFORM(m_phoneHandle, 0)) return;
            m_message << "DLIX_FTM_CDMA_CW_WAVEFORM API failed. " << "Parameters: Is_CW = false. ";
            break;
        case 1:
            if (DLIX_FTM_CDMA_CW_WAVEFORM(m_phoneHandle, 1)) return;
            m_message << "DLIX_FTM_CDMA_CW_WAVEFORM API failed. " << "Parameters: Is_CW = true. ";
            break;
        case 2:
            if (DLIX_FTM_SET_TX_WAVEFORM(m_phoneHandle, 1, 1)) return;
            m_message << "DLIX_FTM_SET_TX_WAVEFORM API failed. " << "Parameters: Is_CW = true; CW_OFFSET_ENUM = 1. ";
            break;
        default: m_message << "This method does not yet support waveform with type " << type << ". "; break;
    }
    m_message << "IRFLinkManager::UUT_Set_TxWaveform";
    ThrowMessage();
}

void IRFLinkManager::UUT_Set_VCTCXO_PDM(int32_t setting) {
    detail_IRFLinkManagerPhoneMore::Scope s("UUT_Set_VCTCXO_PDM");
    if (m_ftmModeId != 2 && m_ftmModeId != 49 && m_ftmModeId != 101) {
        m_message.str("");
        m_message << "This method does not yet support RF mode with id " << m_ftmModeId
                  << ". IRFLinkManager::UUT_Set_VCTCXO_PDM";
        ThrowMessage();
    }
    if (!DLIX_FTM_SET_PDM(m_phoneHandle, 0, static_cast<uint16_t>(setting)))
        ThrowApiFailure("DLIX_FTM_SET_PDM",
                        detail_IRFLinkManagerPhoneMore::Text(" Parameters: PDMType = PDM_GSM_VCTCXO_ADJ, setting = ", setting, ". "),
                        "UUT_Set_VCTCXO_PDM");
}

void IRFLinkManager::UUT_Set_Tunable_Cap(uint8_t value, int32_t technology, int32_t path) {
    detail_IRFLinkManagerPhoneMore::Scope s("UUT_Set_Tunable_Cap", detail_IRFLinkManagerPhoneMore::kAlg);
    uint16_t modeId = 0;
    switch (technology) {
        case 0: modeId = path == 4 ? 45 : path == 2 ? 32 : 0; break;
        case 1: modeId = 1; break;
        case 2: modeId = 2; break;
        case 10: modeId = 29; break;
        case 11: modeId = 42; break;
        default: throw CApplicationException("GENERAL_EXCEPTION", "Tech is invalid", __FILE__, __LINE__, "");
    }
    // A handle of its own; the result is not judged.
    (void)DLIX_FTM_SET_TUNABLE_CAP(cleancal_services::GetCurrentPhoneHandle(), modeId, value);
}

void IRFLinkManager::UUT_GSM_Set_Tx_Frame_Matrix(uint8_t slot, uint8_t enabled, double powerDbm, int32_t mcs) {
    detail_IRFLinkManagerPhoneMore::Scope s("UUT_GSM_Set_Tx_Frame_Matrix");
    Check_Phone_Handle();
    const uint16_t level = static_cast<uint16_t>(static_cast<int16_t>(powerDbm * 100.0));
    if (!DLIX_FTM_SET_TX_FRAME_MATRIX(m_phoneHandle, slot, enabled, level, static_cast<uint8_t>(mcs - 1)))
        ThrowApiFailure("DLIX_FTM_SET_TX_FRAME_MATRIX",
                        detail_IRFLinkManagerPhoneMore::Text(" MAKE SURE THIS UUT SUPPORTS SUCH API.", " Parameters: SlotIndex: ", static_cast<int>(slot),
                             " IsEnabled: ", static_cast<int>(enabled), " PowerLevel(dBm): ", powerDbm, " MCS: ", mcs,
                             ". "),
                        "UUT_GSM_Set_Tx_Frame_Matrix");
}

void IRFLinkManager::UUT_EDGE_Continuous_Tone_Tx() {
    detail_IRFLinkManagerPhoneMore::Scope s("UUT_EDGE_Continuous_Tone_Tx");
    Check_Phone_Handle();
    if (!DLIX_FTM_SET_TRANSMIT_CONT(m_phoneHandle, 0, 1, 0, 0, 0))
        ThrowApiFailure("DLIX_FTM_SET_TRANSMIT_CONT",
                        detail_IRFLinkManagerPhoneMore::Text("Parameters :: ", "Slot Num:", 0, ", ", "Data Source:", 1, ", ", "TSC Index:", 0, ", ",
                             "Num Bursts:", 0, ", ", "Is Infinite:", 0, ". "),
                        "UUT_EDGE_Continuous_Tone_Tx");
}

void IRFLinkManager::UUT_EDGE_Continuous_RandomData_Tx() {
    detail_IRFLinkManagerPhoneMore::Scope s("UUT_EDGE_Continuous_RandomData_Tx");
    Check_Phone_Handle();
    if (!DLIX_FTM_SET_TX_FRAME_MATRIX(m_phoneHandle, 0, 1, 3300, 4))
        ThrowApiFailure("DLIX_FTM_SET_TX_FRAME_MATRIX",
                        detail_IRFLinkManagerPhoneMore::Text("Parameters :: ", "Slot Num:", 0, ", ", "On:", 1, ", ", "Power:", 3300, ", ",
                             "Mod Scheme:", 4, ". "),
                        "UUT_EDGE_Continuous_RandomData_Tx");
    if (!DLIX_FTM_SET_TRANSMIT_CONT(m_phoneHandle, 0, 0, 0, 0, 0))
        ThrowApiFailure("DLIX_FTM_SET_TRANSMIT_CONT",
                        detail_IRFLinkManagerPhoneMore::Text("Parameters :: ", "Slot Num:", 0, ", ", "Data Source:", 0, ", ", "TSC Index:", 0, ", ",
                             "Num Bursts:", 0, ", ", "Is Infinite:", 0, ". "),
                        "UUT_EDGE_Continuous_RandomData_Tx");
}

void IRFLinkManager::UUT_NV_Write(CalNVItemRecord record, int32_t byteCount) {
    detail_IRFLinkManagerPhoneMore::Scope s("UUT_NV_Write");
    Check_Phone_Handle();
    const std::string parameters =
        detail_IRFLinkManagerPhoneMore::Text(" Parameters: NV_ID: ", record.nvId, ", numBytes: ", byteCount, ". ");
    // Never more bytes than the record holds.
    if (byteCount < 0 || static_cast<size_t>(byteCount) > record.data.size()) {
        m_message.str("");
        m_message << "The NV item record holds " << record.data.size() << " data bytes." << parameters
                  << "IRFLinkManager::UUT_NV_Write";
        ThrowMessage();
    }
    uint16_t status = 1;
    const bool ok = DLIX_DIAG_NV_WRITE_F(m_phoneHandle, static_cast<uint16_t>(record.nvId), record.data.data(),
                                         byteCount, &status) != 0;
    if (!ok || status != 0) ThrowApiFailure("DLIX_DIAG_NV_WRITE_F", parameters, "UUT_NV_Write");
}
