// Firmware applications of the CMU at secondary address 1: the application
// and option of a band, the switch, the network band and the firmware traits
// kept for subscribers.
#include "managers/testers/CCMUCommonManager.h"

#include "logging/streams/CUIManagerV1_0.h"
#include "managers/testers/ManagerProfile.h"
#include "managers/testers/TesterRegistry.h"
#include "phonelib/band/CBandHelper.h"
#include "repository/TextTrim.h"

#include <map>

namespace detail_CCMUCommonManagerApplications {

// The application at a secondary address, as its quoted reply names it.
std::string ApplicationAt(CIEEE488_EV* session, int address)
{
    return RemoveAllOccurrences(
        TrimAfterLastQuote(session->QueryTrimmed("0;SYST:REM:ADDR:SEC? " + std::to_string(address))), "\"");
}

struct CdmaClass {
    const char* option;  // "" none
    const char* application;
    const char* hdrOption;
};

CdmaClass CdmaClassOf(int band)
{
    switch (band) {
    case 200:
    case 202:
    case 203:
    case 207:
    case 209:
    case 210: return {"K84", "CDMA2KCellMS", "K849"};
    case 201:
    case 204:
    case 208:
    case 214: return {"K85", "CDMA2KPCSMS", "K859"};
    case 205:
    case 211: return {"K83", "CDMA2K450MS", "K839"};
    case 206:
    case 213:
    case 215: return {"K86", "CDMA2KIMT2KMS", "K869"};
    case 212: return {"", "", "K849"};
    default: return {"", "", ""};
    }
}

} // namespace detail_CCMUCommonManagerApplications

void CCMUCommonManager::FailApplication(const std::string& text)
{
    m_message.Begin() << "CCMUCommonManager::GenerateApplicationCommandString" << text;
    m_message.Throw();
}

void CCMUCommonManager::GenerateApplicationCommandString(int band, bool nonSignalling, int standardHint,
                                                         std::string& name)
{
    namespace D = detail_CCMUCommonManagerApplications;
    const bool gsm = band >= 0 && band <= 99;
    const bool wcdma = (band >= 100 && band <= 199) || (band >= 1000 && band <= 1010) ||
                       (band >= 20000 && band <= 20510);
    const bool cdmaFamily = band >= 200 && band <= 299;
    if (!gsm && !wcdma && !cdmaFamily && band != -1)
        FailApplication(" - Frequency band \"" + std::to_string(band) + "\" not yet supported.");

    std::string application;
    std::string option;
    std::string alternative;
    const std::set<std::string>* options = nullptr;
    int standard = 4;
    if (band == -1) {
        application = "RF_NSig";
    } else if (gsm) {
        if (m_gsmOptions.empty())
            FailApplication(" - No GSM options detected on CMU.  Ensure CMU actually has GSM options installed and "
                            "key-codes are enabled!");
        static const std::map<int, std::pair<const char*, const char*>> gsmBands = {
            {0, {"K21", "GSM900MS"}}, {1, {"K21", "GSM900MS"}}, {2, {"K22", "GSM1800MS"}},
            {3, {"K23", "GSM1900MS"}}, {4, {"K24", "GSM850MS"}}};
        const auto found = gsmBands.find(band);
        if (found != gsmBands.end()) {
            option = found->second.first;
            application = std::string(found->second.second) + (nonSignalling ? "_NSig" : "_Sig");
        }
        options = &m_gsmOptions;
        standard = 2;
    } else if (wcdma) {
        if (m_wcdmaOptions.empty())
            FailApplication(" - No WCDMA options detected on CMU.  Ensure CMU actually has WCDMA options installed "
                            "and key-codes are enabled!");
        if (nonSignalling) {
            application = "WCDMA19UEFDD_NSig";
            option = "K65";
        } else {
            static const std::map<int, const char*> wcdmaBands = {
                {100, "K68"}, {101, "K69"}, {102, "K67"}, {103, "K61"}, {104, "K62"},
                {105, "K63"}, {106, "K57"}, {107, "K58"}, {108, "K59"}, {110, "K17"}};
            const auto found = wcdmaBands.find(band);
            if (found == wcdmaBands.end())
                FailApplication(" - WCDMA frequency band \"" + std::to_string(band) + "\" not yet supported.");
            application = "WCDMA19UEFDD_Sig";
            option = found->second;
        }
        options = &m_wcdmaOptions;
        standard = 1;
    } else {
        if (m_cdmaOptions.empty() && standardHint == 0)
            FailApplication(" - No CDMA options detected on CMU.  Ensure CMU actually has CDMA options installed and "
                            "key-codes are enabled!");
        const D::CdmaClass cdmaClass = D::CdmaClassOf(band);
        if (standardHint == 5) {
            if (m_hdrOptions.empty())
                FailApplication(" - No HDR options detected on CMU.  Ensure CMU actually has HDR options installed "
                                "and key-codes are enabled!");
            application = nonSignalling ? "EVDO1XAT_NSig" : "EVDO1XAT_Sig";
            option = nonSignalling ? "K88" : cdmaClass.hdrOption;
            options = &m_hdrOptions;
            standard = 5;
        } else {
            option = cdmaClass.option;
            if (*cdmaClass.application)
                application = std::string(cdmaClass.application) + (nonSignalling ? "_NSig" : "_Sig");
            alternative = "K80";
            options = &m_cdmaOptions;
            standard = 0;
        }
    }
    name = application;
    m_applicationStandard = standard;
    if (band == -1 || application == "EVDO1XAT_NSig")
        return;
    if (options->count(option) == 0 && (alternative.empty() || options->count(alternative) == 0))
        FailApplication(" - This CMU does not have software option \"" + option + "\" installed " +
                        "which is necessary to set frequency band \"" + CBandHelper::BandNameFromNVMode(band) +
                        "\". " +
                        "Press \"SETUP\" button then choose \"Options\" on CMU's screen and ensure this option is "
                        "enabled.");
}

void CCMUCommonManager::SwitchApplication(int band, bool nonSignalling, int standardHint)
{
    namespace D = detail_CCMUCommonManagerApplications;
    IsEquipmentPresent();
    std::string wanted;
    GenerateApplicationCommandString(band, nonSignalling, standardHint, wanted);
    if (D::ApplicationAt(m_pEquip, 1) == wanted)
        return;
    ManagerProfile profile("SwitchApplication");
    m_pEquip->Query("0;SYST:REM:ADDR:SEC 1,NONE;*OPC?");
    m_pEquip->SendFormatted("0;SYST:REM:ADDR:SEC 1,\"%\"", wanted);
    if (D::ApplicationAt(m_pEquip, 1) != wanted) {
        m_message.Begin() << "CCMUCommonManager::SwitchApplication"
                          << " - This CMU does not have the actual firmware installed "
                          << "to function in: " << CBandHelper::BandNameFromNVMode(band);
        m_message.Throw();
    }
    m_bNonSignallingMode = nonSignalling;
    SetBand(band, nonSignalling);
    SetPathLossTableOnOff(false);
    if (band >= 0 && band <= 99 && nonSignalling) {
        m_pEquip->Query("1;RFAN:TSEQ ANY;*OPC?");
        m_pEquip->Query("1;CONF:RFAN:MCON:TSOF 0;*OPC?");
    }
    m_currentBand = band;
    for (const RefPtr<CCMUCommonManager>& manager : TesterRegistry<CCMUCommonManager>::Get().Managers())
        manager->UpdateCurrentFwrTraits(1);
}

void CCMUCommonManager::SetBand(int band, bool nonSignalling)
{
    IsEquipmentPresent();
    const bool lteOpeningBand = band == 20000 || band == 20006 || band == 20012 || band == 20016 || band == 20039;
    if (band == 100 || lteOpeningBand || (band >= 101 && band <= 108) || band == 110) {
        if (nonSignalling)
            return;
        const int operatingBand = band == 100 || lteOpeningBand ? 1 : band - 100 + 1;
        m_pEquip->Query("1;CONFigure:NETWork:OBANd OB" + std::to_string(operatingBand) + ";*OPC?");
        return;
    }
    if (band >= 200 && band <= 215) {
        static const char* const codes[] = {"USC",  "NAPC", "TACS", "JTAC", "KPCS", "N45T", "IM2K", "NA7C",
                                            "B18M", "NA9C", "NA8S", "PA4M", "PA8M", "IEXT", "USPC", "AWS"};
        m_pEquip->Query(std::string("1;CONFigure:NETWork:STANdard ") + codes[band - 200] + ";*OPC?");
        return;
    }
    if ((band >= 0 && band <= 4) || band == -1)
        return;
    const int technology = CBandHelper::NVModeToTechnology(band);
    if (technology == 10 || technology == 11)
        return;
    m_message.Begin() << "CCMUCommonManager::SetBand" << " - frequency band \"" << band << "\" not yet supported.";
    m_message.Throw();
}

void CCMUCommonManager::UpdateCurrentFwrTraits(int secondaryAddress)
{
    ManagerProfile profile("UpdateCurrentFwrTraits");
    IsEquipmentPresent();
    const std::string reply = m_pEquip->QueryTrimmed("0;SYST:REM:ADDR:SEC? " + std::to_string(secondaryAddress));
    auto has = [&reply](const char* text) { return reply.find(text) != std::string::npos; };
    if (has("WCDMA"))
        m_traits.firmwareStandard = 1;
    else if (has("CDMA2K"))
        m_traits.firmwareStandard = 0;
    else if (has("GSM"))
        m_traits.firmwareStandard = 2;
    else if (has("RF_NSig"))
        m_traits.firmwareStandard = 4;
    else if (has("EVDO1XAT"))
        m_traits.firmwareStandard = 5;
    else
        m_traits.firmwareStandard = -1;
    m_traits.nonSignalling = has("NSig");
    m_traits.codeDivision = has("WCDMA") || has("CDMA2K") || has("EVDO1XAT");
    for (CMUFirmwareTraits* record : m_traitsSubscribers) {
        m_pUIManager->WriteDebug("Notifying the firmware change on the secondary address.", true);
        *record = m_traits;
    }
}

void CCMUCommonManager::GetCurrentFwrTraits(CMUFirmwareTraits* record, int secondaryAddress, bool subscribe)
{
    ManagerProfile profile("GetCurrentFwrTraits");
    IsEquipmentPresent();
    UpdateCurrentFwrTraits(secondaryAddress);
    if (record) {
        *record = m_traits;
        if (subscribe)
            m_traitsSubscribers.insert(record);
    }
}

void CCMUCommonManager::UnsubscribeFwrTraits(CMUFirmwareTraits* record)
{
    m_traitsSubscribers.erase(record);
}
