// The phone FTM helpers of the link manager: one checked phone-library call
// each, with the uniform failure text.
#include "cleancal/IRFLinkManager.h"

#include <sstream>

#include "cleancal/CleanCalServices.h"
#include "cleancal/WaitForFTMMode.h"
#include "managers/testers/ManagerProfile.h"
#include "phonelib/band/CBandHelper.h"
#include "phonelib/ftm/DlixFtmApi.h"
#include "phonelib/ftm/DlixFtmCommonApi.h"
#include "phonelib/ftm/DlixFtmControlApi.h"
#include "phonelib/ftm/DlixFtmModeApi.h"
#include "platform/Clock.h"

namespace {
namespace detail_IRFLinkManagerPhone {
constexpr uint32_t kPhone = 64;

class HelperProfile {
public:
    explicit HelperProfile(const char* helper) : m_profile(std::string("IRFLinkManager::") + helper, kPhone) {}

private:
    ManagerProfile m_profile;
};

template <class... T>
std::string Text(const T&... parts) {
    std::ostringstream os;
    (os << ... << parts);
    return os.str();
}
}  // namespace detail_IRFLinkManagerPhone
}  // namespace

int32_t IRFLinkManager::FtmModeIdFor(int32_t technology, int32_t path) {
    // Rows by technology, columns by Rx path 0 to 5; -1 is unsupported.
    static const int32_t kCdma[6] = {0, 3, 32, 40, 45, -1};
    static const int32_t kWcdma[6] = {1, 21, 56, 57, 68, 69};
    static const int32_t kGsm[6] = {2, 49, 49, -1, 101, -1};
    static const int32_t kLte[6] = {29, 35, 47, 48, 65, 66};
    static const int32_t kTdscdma[6] = {42, 43, 99, 100, -1, -1};
    const int32_t* row = nullptr;
    switch (technology) {
        case 0: row = kCdma; break;
        case 1: row = kWcdma; break;
        case 2: row = kGsm; break;
        case 10: row = kLte; break;
        case 11: row = kTdscdma; break;
        default: return -1;
    }
    return path >= 0 && path < 6 ? row[path] : -1;
}

void IRFLinkManager::UUT_Set_Command_Code(uint16_t code) {
    detail_IRFLinkManagerPhone::HelperProfile profile("UUT_Set_Command_Code");
    m_phoneHandle = cleancal_services::CurrentPhoneHandleOrNull();
    Check_Phone_Handle();
    if (!DLIX_FTM_SET_COMMAND_CODE(m_phoneHandle, code))
        ThrowApiFailure("DLIX_FTM_SET_COMMAND_CODE", detail_IRFLinkManagerPhone::Text(" Parameters: Code: ", code, ". "),
                        "UUT_Set_Command_Code");
}

void IRFLinkManager::UUT_Set_Calibration_State(bool on, int32_t attempts, int32_t delayMs) {
    detail_IRFLinkManagerPhone::HelperProfile profile("UUT_Set_Calibration_State");
    Check_Phone_Handle();
    if (on) WaitForFTMMode(m_phoneHandle, 1);
    bool ok = false;
    for (int32_t i = 0; i < attempts && !ok; ++i) {
        ok = DLIX_FTM_SET_CALIBRATION_STATE(m_phoneHandle, on ? 1 : 0) != 0;
        if (!ok) platform::SleepMs(delayMs);
    }
    if (!ok)
        ThrowApiFailure("DLIX_FTM_SET_CALIBRATION_STATE",
                        detail_IRFLinkManagerPhone::Text(" Parameters: State: ", on ? "ON" : "OFF", ". "),
                        "UUT_Set_Calibration_State");
}

void IRFLinkManager::UUT_Set_FTM_Mode_ID(int32_t technology, int32_t path) {
    detail_IRFLinkManagerPhone::HelperProfile profile("UUT_Set_FTM_Mode_ID");
    Check_Phone_Handle();
    const int32_t id = FtmModeIdFor(technology, path);
    if (id < 0) {
        m_message.str("");
        const std::string name = CBandHelper::TechnologyToString(technology);
        if (FtmModeIdFor(technology, 0) < 0)
            m_message << "Technology \"" << name << "\" not yet supported. " << "IRFLinkManager::UUT_Set_FTM_Mode_ID";
        else
            m_message << "Rx Path \"" << path << "\" not yet supported for " << "Technology \"" << name << "\"."
                      << "IRFLinkManager::UUT_Set_FTM_Mode_ID";
        ThrowMessage();
    }
    Check_Phone_Handle();
    if (!DLIX_FTM_SET_MODE_ID(m_phoneHandle, static_cast<uint16_t>(id)))
        ThrowApiFailure("DLIX_FTM_SET_MODE_ID", detail_IRFLinkManagerPhone::Text(" Parameters: ID = ", id, ". "),
                        "UUT_Set_FTM_Mode_ID");
    m_ftmModeId = id;
}

void IRFLinkManager::UUT_Set_RF_Mode(int32_t rfMode, int32_t path) {
    detail_IRFLinkManagerPhone::HelperProfile profile("UUT_Set_RF_Mode");
    Check_Phone_Handle();
    if (rfMode != 2) {
        m_technology = CBandHelper::RFModeToTechnology(rfMode);
        m_band = CBandHelper::RFModeToNVMode(rfMode);
        UUT_Set_FTM_Mode_ID(m_technology, path);
    }
    if (!DLIX_FTM_SET_MODE(m_phoneHandle, static_cast<uint16_t>(rfMode)))
        ThrowApiFailure("DLIX_FTM_SET_MODE", detail_IRFLinkManagerPhone::Text(" Parameters: Mode ", rfMode, ". "),
                        "UUT_Set_RF_Mode");
}

void IRFLinkManager::UUT_Set_Rx_Path(int32_t path) {
    detail_IRFLinkManagerPhone::HelperProfile profile("UUT_Set_Rx_Path");
    Check_Phone_Handle();
    const bool ok = DLIX_FTM_SET_SECONDARY_CHAIN(m_phoneHandle, static_cast<uint16_t>(path)) != 0;
    UUT_Set_FTM_Mode_ID(m_technology, path);
    if (!ok && path > 0)
        ThrowApiFailure("DLIX_FTM_SET_SECONDARY_CHAIN",
                        detail_IRFLinkManagerPhone::Text(" Parameters: Path: ", path, ". "), "UUT_Set_Rx_Path");
    m_rxPath = path;
}

void IRFLinkManager::UUT_Set_Rx_Path_Only(int32_t path) {
    detail_IRFLinkManagerPhone::HelperProfile profile("UUT_Set_Rx_Path_Only");
    m_rxPath = path;
}

void IRFLinkManager::UUT_ReSet_Rx_Path() {
    detail_IRFLinkManagerPhone::HelperProfile profile("UUT_ReSet_Rx_Path");
    m_rxPath = 0;
}

void IRFLinkManager::UUT_Set_UL_Channel(int32_t channel) {
    detail_IRFLinkManagerPhone::HelperProfile profile("UUT_Set_UL_Channel");
    Check_Phone_Handle();
    int32_t txPath = m_rxPath;
    if (m_technology == 1 || m_technology == 10) txPath = m_rxPath < 2 ? 0 : 2;
    UUT_Set_FTM_Mode_ID(m_technology, txPath);
    const bool ok = DLIX_FTM_SET_CHAN(m_phoneHandle, static_cast<uint32_t>(channel)) != 0;
    UUT_Set_FTM_Mode_ID(m_technology, m_rxPath);
    if (!ok)
        ThrowApiFailure("DLIX_FTM_SET_CHAN", detail_IRFLinkManagerPhone::Text(" Parameters: Channel ", channel, ". "),
                        "UUT_Set_UL_Channel");
}

void IRFLinkManager::UUT_Set_Block_Mask(uint16_t index, uint32_t mask) {
    detail_IRFLinkManagerPhone::HelperProfile profile("UUT_Set_Block_Mask");
    Check_Phone_Handle();
    if (mask == 0) return;
    if (!DLIX_FTM_SET_BLOCK_MASK(m_phoneHandle, static_cast<uint8_t>(index), mask))
        ThrowApiFailure("DLIX_FTM_SET_BLOCK_MASK",
                        detail_IRFLinkManagerPhone::Text(" Parameters: Index ", index, ".\t Block Mask", mask, ". "),
                        "UUT_Set_Block_Mask");
}

void IRFLinkManager::UUT_Set_PA_Range(uint16_t range) {
    detail_IRFLinkManagerPhone::HelperProfile profile("UUT_Set_PA_Range");
    Check_Phone_Handle();
    if (!DLIX_FTM_SET_PA_RANGE(m_phoneHandle, range))
        ThrowApiFailure("DLIX_FTM_SET_PA_RANGE", detail_IRFLinkManagerPhone::Text(" Parameters: Range: ", range, ". "),
                        "UUT_Set_PA_Range");
}

void IRFLinkManager::UUT_Set_PA_State(uint8_t state) {
    detail_IRFLinkManagerPhone::HelperProfile profile("UUT_Set_PA_State");
    Check_Phone_Handle();
    uint16_t code = 0;
    if (!DLIX_FTM_SET_PA_STATE(m_phoneHandle, state, &code))
        ThrowApiFailure("DLIX_FTM_SET_PA_STATE",
                        detail_IRFLinkManagerPhone::Text(" Parameters: PA State: ", static_cast<int>(state), ". ",
                                                         " Error Code: ", code),
                        "UUT_Set_PA_State");
}

void IRFLinkManager::UUT_Set_PDM(uint16_t type, uint16_t value) {
    detail_IRFLinkManagerPhone::HelperProfile profile("UUT_Set_PDM");
    Check_Phone_Handle();
    if (!DLIX_FTM_SET_PDM(m_phoneHandle, type, value))
        ThrowApiFailure("DLIX_FTM_SET_PDM",
                        detail_IRFLinkManagerPhone::Text(" Parameters: PDM Type: ", type, " value: ", value, ". "),
                        "UUT_Set_PDM");
}

void IRFLinkManager::UUT_Set_Gain_Tx_Index(uint16_t index) {
    detail_IRFLinkManagerPhone::HelperProfile profile("UUT_Set_Gain_Tx_Index");
    Check_Phone_Handle();
    if (!DLIX_FTM_SET_TX_GAIN_INDEX(m_phoneHandle, index))
        ThrowApiFailure("DLIX_FTM_SET_TX_GAIN_INDEX",
                        detail_IRFLinkManagerPhone::Text(" Parameters: Gain Index Value : ", index, ". "),
                        "UUT_Set_Gain_Tx_Index");
}

void IRFLinkManager::UUT_Set_LNA_Range(uint8_t range) {
    detail_IRFLinkManagerPhone::HelperProfile profile("UUT_Set_LNA_Range");
    Check_Phone_Handle();
    if (!DLIX_FTM_SET_LNA_RANGE(m_phoneHandle, range))
        ThrowApiFailure("DLIX_FTM_SET_LNA_RANGE",
                        detail_IRFLinkManagerPhone::Text(" Parameters: Range: ", static_cast<int>(range), ". "),
                        "UUT_Set_LNA_Range");
}

void IRFLinkManager::UUT_Rx_Select_Antenna(int32_t antenna) {
    detail_IRFLinkManagerPhone::HelperProfile profile("UUT_Rx_Select_Antenna");
    Check_Phone_Handle();
    if (antenna == -1) return;
    if (!DLIX_FTM_SELECT_RX_ANTENNA(m_phoneHandle, static_cast<uint8_t>(antenna)))
        ThrowApiFailure("DLIX_FTM_SELECT_RX_ANTENNA",
                        detail_IRFLinkManagerPhone::Text(" Parameters: Select Antenna : ", antenna, ". "),
                        "UUT_Rx_Select_Antenna");
}

void IRFLinkManager::UUT_Switch_Tx_Antenna(int32_t antenna) {
    detail_IRFLinkManagerPhone::HelperProfile profile("UUT_Switch_Tx_Antenna");
    Check_Phone_Handle();
    if (antenna == -1) return;
    if (!DLIX_FTM_SWITCH_TX_ANT(m_phoneHandle, static_cast<uint8_t>(antenna)))
        ThrowApiFailure("DLIX_FTM_SWITCH_TX_ANT",
                        detail_IRFLinkManagerPhone::Text(" Parameters: Select Tx Antenna : ", antenna, ". "),
                        "UUT_Switch_Tx_Antenna");
}

void IRFLinkManager::UUT_Set_Tx_State(bool on) {
    detail_IRFLinkManagerPhone::HelperProfile profile("UUT_Set_Tx_State");
    Check_Phone_Handle();
    const bool ok = on ? DLIX_FTM_SET_TX_ON(m_phoneHandle) != 0 : DLIX_FTM_SET_TX_OFF(m_phoneHandle) != 0;
    if (!ok)
        ThrowApiFailure("DLIX_FTM_SET_TX_ON/OFF",
                        detail_IRFLinkManagerPhone::Text(" Parameters: State: ", on ? "ON" : "OFF", ". "),
                        "UUT_Set_Tx_State");
}
