#include "cleancal/CRFCalCleanCommonAlg.h"

#include <cmath>

#include "base/CApplicationException.h"
#include "cleancal/CRFCalCleanCommonAlgManager.h"
#include "cleancal/CRFCalCleanMeasurementManagerFactory.h"
#include "cleancal/CRFLinkManagerFactory.h"
#include "cleancal/CleanCalKeys.h"
#include "equipment/CModConfig.h"
#include "keys/BandChannelKeys.h"
#include "keys/KeyDisplayFormatters.h"
#include "logging/CTimeProfiler.h"
#include "logging/streams/CUIManagerV1_0.h"
#include "managers/testers/ManagerProfile.h"
#include "phonelib/band/CBandHelper.h"
#include "repository/IGlobalRepository.h"

namespace {
namespace detail_CRFCalCleanCommonAlg {
constexpr uint32_t kAlg = 4;
const ParamKey kBandLog("Band");
const ParamKey kRxPathLog("RxPath");
}  // namespace detail_CRFCalCleanCommonAlg
}  // namespace

CRFCalCleanCommonAlg::CRFCalCleanCommonAlg() {
    try {
        m_ui = GetUIManager();
        m_linkManager = CRFLinkManagerFactory::getObject();
        m_measurementManager = CRFCalCleanMeasurementManagerFactory::getObject();
    } catch (CApplicationException& e) {
        e.Report();
    } catch (...) {
    }
}

CRFCalCleanCommonAlg::~CRFCalCleanCommonAlg() = default;

void CRFCalCleanCommonAlg::ThrowMessage() {
    throw CApplicationException("GENERAL_EXCEPTION", m_message.str(), "", -1, "");
}

void CRFCalCleanCommonAlg::RequireManagers() {
    if (m_ui && m_linkManager && m_measurementManager) return;
    m_message.str("");
    m_message << "The station's link and measurement managers could not be obtained (see the error reported when "
                 "the algorithm was made). CRFCalCleanCommonAlg::RequireManagers";
    ThrowMessage();
}

void CRFCalCleanCommonAlg::SetNvModeAndLogBand(int32_t rfMode) {
    m_nvMode = CBandHelper::RFModeToNVMode(rfMode);
    GetTimeProfiler().LogInput(detail_CRFCalCleanCommonAlg::kBandLog, m_nvMode);
}

void CRFCalCleanCommonAlg::Load_RF_Mode(RefPtr<IDataSet> dataSet, int32_t& rfMode) {
    FTM_RF_Mode_Enum mode{};
    dataSet->GetParameter(BandChannelKeys::kRFMode, mode);
    rfMode = static_cast<int32_t>(mode);
    m_nvMode = CBandHelper::RFModeToNVMode(rfMode);
}

void CRFCalCleanCommonAlg::Set_RF_Mode(int32_t rfMode, int32_t rxPath) {
    ManagerProfile profile("Set_RF_Mode", detail_CRFCalCleanCommonAlg::kAlg);
    SetNvModeAndLogBand(rfMode);
    m_linkManager->UUT_Set_RF_Mode(rfMode, rxPath);
}

void CRFCalCleanCommonAlg::Set_Band_Param(int32_t rfMode) {
    ManagerProfile profile("Set_Band_Param", detail_CRFCalCleanCommonAlg::kAlg);
    SetNvModeAndLogBand(rfMode);
}

void CRFCalCleanCommonAlg::Load_Block_Params(RefPtr<IDataSet> dataSet, int32_t& blockIndex,
                                             unsigned long& blockMask) {
    int index = 0;
    dataSet->GetParameter(CleanCalKeys::kBlockIndex, index);
    dataSet->GetParameter(CleanCalKeys::kBlockMask, blockMask);
    blockIndex = index;
}

void CRFCalCleanCommonAlg::Set_Block_Mask(int32_t blockIndex, unsigned long blockMask) {
    ManagerProfile profile("Set_Block_Mask", detail_CRFCalCleanCommonAlg::kAlg);
    m_linkManager->UUT_Set_Block_Mask(static_cast<uint16_t>(blockIndex), static_cast<uint32_t>(blockMask));
}

void CRFCalCleanCommonAlg::Load_Rx_Sel_Antenna(RefPtr<IDataSet> dataSet, long& antenna) {
    dataSet->GetParameter(CleanCalKeys::kRxSelAntenna, antenna);
}

void CRFCalCleanCommonAlg::Set_Rx_Select_Antenna(long antenna) {
    ManagerProfile profile("Set_Rx_Select_Antenna", detail_CRFCalCleanCommonAlg::kAlg);
    m_linkManager->UUT_Rx_Select_Antenna(static_cast<int32_t>(antenna));
}

void CRFCalCleanCommonAlg::Set_Band(int32_t& band, int32_t algorithmType) {
    ManagerProfile profile("Set_Band", detail_CRFCalCleanCommonAlg::kAlg);
    m_linkManager->TE_Set_Band(band, algorithmType, false);
    m_measurementManager->TE_Set_Band(band, algorithmType, false);
}

void CRFCalCleanCommonAlg::Get_First_DS_And_Log_IDs(CDataSetCollectionList& list, RefPtr<IDataSet>& out) {
    const char* method = "CRFCalCleanCommonAlg::Get_First_DS_And_Log_IDs";
    m_message.str("");
    if (list.IsEmpty()) {
        m_message << "DataSetCollectionList is empty. " << method;
        ThrowMessage();
    }
    RefPtr<CDataSetCollection> first = list.Collections().front();
    if (!first) {
        m_message << "Invalid DataSetCollection. " << method;
        ThrowMessage();
    }
    if (first->IsEmpty() || !(*first)[0]) {
        m_message << "Invalid DataSet. " << method;
        ThrowMessage();
    }
    out = (*first)[0];
}

void CRFCalCleanCommonAlg::Set_Rx_Path(int32_t rxPath, int32_t requestedPort, bool setUutPath) {
    ManagerProfile profile("Set_Rx_Path", detail_CRFCalCleanCommonAlg::kAlg);
    IGlobalRepository* r = GetGlobalRepository();
    const char* kNoPortSelection = "OLD_MM_DISABLE_RF_PORT_SELECTION_IN_NON_MM_NODE";
    if (r->HasKey(kNoPortSelection) && r->GetBool(kNoPortSelection)) {
        m_ui->WriteDebug(std::string("Port selection on the tree is not allowed. Please check the global variable \"") +
                             kNoPortSelection + "\" setting in stationconfig.xml",
                         true);
    } else {
        GetTimeProfiler().LogInput(detail_CRFCalCleanCommonAlg::kRxPathLog, rxPath);
        int32_t port = 0;
        if (requestedPort == 1) {
            port = 0;
        } else if (requestedPort == 2) {
            if (!r->HasKey("DEVUDDiversityUseAuxOutPort")) {
                m_message.str("");
                m_message << "The configuration item \"DEVUDDiversityUseAuxOutPort\" was not found in the input "
                             "configuration files. CRFCalCleanCommonAlg::Set_Rx_Path";
                ThrowMessage();
            }
            port = r->GetBool("DEVUDDiversityUseAuxOutPort") ? 1 : 0;
        } else {
            m_message.str("");
            m_message << "Path " << rxPath << " not yet supported. CRFCalCleanCommonAlg::Set_Rx_Path";
            ThrowMessage();
        }
        m_ui->WriteDebug("TE Using RF Port: " + RFPortTypeToName(port), true);
        m_linkManager->TE_Set_DL_Out_Port(port);
    }
    if (setUutPath) {
        m_ui->WriteDebug("UUT Using Rx Path: " + std::to_string(rxPath), true);
        m_linkManager->UUT_Set_Rx_Path(rxPath);
    } else {
        m_ui->WriteDebug("Not setting UUT Rx Path", true);
    }
}

void CRFCalCleanCommonAlg::Set_Digital_Mod_Type(int32_t technology, bool alternate) {
    ManagerProfile profile("Set_Digital_Mod_Type", detail_CRFCalCleanCommonAlg::kAlg);
    uint32_t type = 0;
    switch (technology) {
        case 0: type = 22; break;
        case 1: type = 23; break;
        case 2: type = 24; break;
        case 11: type = 21; break;
        case 10: {
            int32_t personality = -1;
            m_linkManager->TE_Get_Active_Personality(personality);
            type = alternate && personality == 1 ? 23 : 21;
            break;
        }
        default:
            m_message.str("");
            m_message << "Technology " << CBandHelper::TechnologyToString(technology)
                      << " not yet supported. CRFCalCleanCommonAlg::Set_Digital_Mod_Type";
            ThrowMessage();
    }
    m_ui->WriteDebug("TE Using Modulation Type: " + CBandHelper::TechnologyToString(technology), true);
    CModConfig config(type);
    m_linkManager->TE_Set_DL_Mod_Type(&config);
}

int32_t Calculate_GSM_Rx_Gain(int32_t raw, double expected, int32_t channel, const std::string& bandName,
                              int32_t rxPath) {
    if (raw == 0) {
        std::ostringstream m;
        m << "GSM Rx Cal Error: RSSI of 0 was measured for band " << bandName << ", chan " << channel << ", path "
          << rxPath << "\n " << "This implies that the Rx path being calibrated is not functional.\n"
          << "Please verify the software build. " << "Calculate_GSM_Rx_Gain";
        throw CApplicationException("GENERAL_EXCEPTION", m.str(), "", -1, "");
    }
    return static_cast<int32_t>(std::round((10.0 * std::log10(static_cast<double>(raw)) - expected) * 16.0));
}

int32_t GSM_RFModeToBandMHz(int32_t rfMode) {
    switch (rfMode) {
        case 10: return 900;
        case 11: return 1800;
        case 12: return 1900;
        case 18: return 850;
        default: return 0;
    }
}
