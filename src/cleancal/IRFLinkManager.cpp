#include "cleancal/IRFLinkManager.h"

#include <memory>

#include "base/CApplicationException.h"
#include "cleancal/CRFCalCleanMeasurementManagerFactory.h"
#include "cleancal/CleanCalKeys.h"
#include "cleancal/CleanCalServices.h"
#include "equipment/CModConfig.h"
#include "logging/streams/CUIManagerV1_0.h"
#include "managers/testers/ManagerProfile.h"
#include "phonelib/band/CBandHelper.h"
#include "repository/IGlobalRepository.h"

namespace {
namespace detail_IRFLinkManager {
constexpr uint32_t kRfLinkMgr = 4096;
constexpr uint32_t kAlg = 4;
}  // namespace detail_IRFLinkManager
}  // namespace

IRFLinkManager::IRFLinkManager() {
    cleancal_services::ObtainTesterServices(m_session, m_calibrationManager, m_calPathManager);
    IGlobalRepository* r = GetGlobalRepository();
    m_displayFlag = r->HasKey(CleanCalKeys::kEnableCallboxDisplay) && r->GetBool(CleanCalKeys::kEnableCallboxDisplay);
}

IRFLinkManager::~IRFLinkManager() = default;

void IRFLinkManager::ThrowMessage() { throw CApplicationException("GENERAL_EXCEPTION", m_message.str(), "", -1, ""); }

void IRFLinkManager::ThrowApiFailure(const std::string& api, const std::string& parameters,
                                     const std::string& helper) {
    m_message.str("");
    m_message << api << " API failed." << parameters << "IRFLinkManager::" << helper;
    ThrowMessage();
}

void IRFLinkManager::Is_Equip_Present() {
    if (m_session) return;
    m_message.str("");
    m_message << "No Call_Processor1 equipment is present. Check equipment database input file for matching "
                 "addresses or check remote communication. IRFLinkManager::Is_Equip_Present";
    ThrowMessage();
}

void IRFLinkManager::Check_Phone_Handle() {
    if (m_phoneHandle) return;
    m_message.str("");
    m_message << "No phone was detected. Check serial communication. IRFLinkManager::Check_Phone_Handle";
    ThrowMessage();
}

void IRFLinkManager::TE_Set_Personality_To_Use(int32_t& personality, bool force) {
    ManagerProfile profile("IRFLinkManager::TE_Set_Personality_To_Use", detail_IRFLinkManager::kRfLinkMgr);
    m_personality = personality;
    if (!force) {
        if (personality == 11) InitTDSCDMACalPersonality();
        else if (personality == 10) InitLTECalPersonality();
    }
    CRFCalCleanMeasurementManagerFactory::getObject()->TE_Set_Personality(m_personality);
}

void IRFLinkManager::TE_Set_Band(int32_t& band, int32_t algorithmType, bool) {
    m_band = band;
    m_algorithmType = algorithmType;
}

void IRFLinkManager::TE_Set_Channel(int32_t& channel, double& dlOffsetMhz, double& ulOffsetMhz) {
    ManagerProfile profile("IRFLinkManager::TE_Set_Channel", detail_IRFLinkManager::kRfLinkMgr);
    Is_Equip_Present();
    double ul = CBandHelper::CalculateULFrequency(m_band, channel, true) + ulOffsetMhz;
    double dl = CBandHelper::CalculateDLFrequency(m_band, channel, true) + dlOffsetMhz;
    if (dl == m_linkInfo.dlFrequency && ul == m_linkInfo.ulFrequency) return;
    IRFCalCleanMeasurementManager* measurement = CRFCalCleanMeasurementManagerFactory::getObject();
    // A manager that leaves the answer unwritten gets the base's answer.
    bool applyLoss = true;
    measurement->TE_Get_Apply_Path_Loss(applyLoss);
    if (applyLoss) TE_Clear_Path_Losses();
    m_linkInfo.ulFrequency = CRFCalLinkInfo::kUnknown;
    m_linkInfo.dlFrequency = CRFCalLinkInfo::kUnknown;
    TE_Set_DL_Frequency(dl, applyLoss);
    TE_Set_UL_Frequency(ul, applyLoss);
    if (applyLoss) measurement->TE_Set_Apply_Path_Loss(1);
}

void IRFLinkManager::TE_Get_Current_DLULFREQ(double& ulMhz, double& dlMhz) {
    ManagerProfile profile("IRFLinkManager::TE_Get_Current_DLULFREQ", detail_IRFLinkManager::kRfLinkMgr);
    ulMhz = m_linkInfo.ulFrequency;
    dlMhz = m_linkInfo.dlFrequency;
}

void IRFLinkManager::TE_Set_Current_DLULFREQ(double ulMhz, double dlMhz) {
    ManagerProfile profile("IRFLinkManager::TE_Set_Current_DLULFREQ", detail_IRFLinkManager::kRfLinkMgr);
    m_linkInfo.ulFrequency = ulMhz;
    m_linkInfo.dlFrequency = dlMhz;
}

void IRFLinkManager::TE_Get_Active_Personality(int32_t& personality) {
    ManagerProfile profile("IRFLinkManager::TE_Get_Active_Personality", detail_IRFLinkManager::kRfLinkMgr);
    personality = m_personality;
}

void IRFLinkManager::TE_Set_Digital_Mod_Type(int32_t technology, bool modulated, bool iciDownlink, bool cw) {
    ManagerProfile profile("IRFLinkManager::TE_Set_Digital_Mod_Type", detail_IRFLinkManager::kAlg);
    uint32_t type = 81;
    if (cw) {
        type = 21;
    } else {
        switch (technology) {
            case 0: type = 22; break;
            case 1: type = iciDownlink ? 43 : 23; break;
            case 2: type = 24; break;
            case 10: type = modulated ? 23 : 21; break;
            case 11: type = modulated ? 42 : 21; break;
            case 18: type = 21; break;
            default:
                m_message.str("");
                m_message << "Technology " << CBandHelper::TechnologyToString(technology)
                          << " not yet supported. IRFLinkManager::TE_Set_Digital_Mod_Type";
                ThrowMessage();
        }
    }
    m_uiManager = GetUIManager();
    m_uiManager->WriteDebug("TE Using Modulation Type: " + (cw ? std::string() : CBandHelper::TechnologyToString(technology)),
                            true);
    CModConfig config(type);
    TE_Set_DL_Mod_Type(&config);
}

void IRFLinkManager::InitTDSCDMACalPersonality() {
    m_personality = 1;
    IGlobalRepository* r = GetGlobalRepository();
    if (r->HasKey("TDSCDMA_CAL_TE_PERSONALITY"))
        m_personality = static_cast<int32_t>(r->GetInt("TDSCDMA_CAL_TE_PERSONALITY"));
}
