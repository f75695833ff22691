// Measurement standards of the MT8820/MT8821: which slot holds the standard
// of a technology, loading it (unloading another when no slot is free) and
// selecting it with its sub-standard.
#include "managers/testers/C8820CommonManager.h"

#include "base/CApplicationException.h"
#include "logging/streams/CUIManagerV1_0.h"
#include "managers/testers/ManagerProfile.h"
#include "platform/Clock.h"
#include "repository/TextHelpers.h"

namespace detail_C8820CommonManagerStandards {

struct Standard {
    const char* name;
    const char* options;
    const char* subStandard;  // nullptr: none
};

const Standard* StandardOf(int technology)
{
    static const Standard cdma{"CDMA2K", "MX882002,MX882032,MX882102,MX882132", "1X"};
    static const Standard evdo{"CDMA2K", "MX882002,MX882032,MX882102,MX882132", "EV"};
    static const Standard wcdma{"WCDMA", "MX882000,MX882100", nullptr};
    static const Standard gsm{"GSM", "MX882001,MX882101", nullptr};
    static const Standard lte{"LTE", "MX882012,MX882112", nullptr};
    static const Standard tdscdma{"TDSCDMA", "MX882007,MX882107", nullptr};
    switch (technology) {
    case 0: return &cdma;
    case 9: return &evdo;
    case 1: return &wcdma;
    case 2: return &gsm;
    case 10: return &lte;
    case 11: return &tdscdma;
    default: return nullptr;
    }
}

constexpr int kLoadWaitMs = 30000;
constexpr int kLoadPollLimitMs = 300000;
// Pause between completion polls of a load, so a tester that answers at once
// is not flooded.
constexpr int kLoadPollPauseMs = 1000;

} // namespace detail_C8820CommonManagerStandards

void C8820CommonManager::LoadStandard(int technology)
{
    namespace D = detail_C8820CommonManagerStandards;
    ManagerProfile profile("LoadStandard");
    IsEquipmentPresent();
    const D::Standard* standard = D::StandardOf(technology);
    if (!standard) {
        m_message.Begin() << "C8820CommonManager::LoadStandard" << " -- Technology \"" << technology
                          << "\" not yet supported..";
        m_message.Throw();
    }
    const std::string name = standard->name;
    const std::string identity = StripWhitespaceToUpper(m_pEquip->Query("*IDN?"));
    const int slotCount =
        identity.find("MT8820A") != std::string::npos || identity.find("MT8820B") != std::string::npos ? 3 : 4;

    m_slotTable.clear();
    std::vector<std::string> slotNames;
    bool loaded = false;
    for (int slot = 1; slot <= slotCount; ++slot) {
        const std::vector<std::string> pieces =
            SplitString(StripWhitespaceToUpper(m_pEquip->QueryTrimmed("MCMSV? " + std::to_string(slot))), ',');
        std::string slotName;
        if (pieces.size() >= 2) {
            m_slotTable.emplace(pieces[0], pieces[1]);
            slotName = pieces[0];
        }
        if (slotName.find(name) != std::string::npos)
            loaded = true;
        slotNames.push_back(slotName);
    }
    const std::string installed = StripWhitespaceToUpper(m_pEquip->QueryTrimmed("MCSOPT?"));
    bool optionInstalled = false;
    for (const std::string& option : SplitString(standard->options, ','))
        if (installed.find(option) != std::string::npos)
            optionInstalled = true;
    if (loaded)
        return;
    if (!optionInstalled) {
        m_message.Begin() << "C8820CommonManager::LoadStandard" << " -- Technology \"" << technology
                          << "\" not found, expecting option " << standard->options;
        m_message.Throw();
    }

    // Only the first three slots are candidates, besides slot 4 for LTE.
    auto findSlot = [&](const std::string& wanted) {
        for (size_t i = 0; i < slotNames.size() && i < 3; ++i)
            if (slotNames[i] == wanted)
                return static_cast<int>(i) + 1;
        return 0;
    };
    int slot = 0;
    bool unload = false;
    if (technology == 10) {
        slot = 4;
    } else if (technology == 11 && (slot = findSlot("WCDMA")) != 0) {
        unload = true;
        m_pUIManager->WriteDebug("WARNING: unloading WCDMA standard, in order to use TDSCDMA standard.", true);
    } else if (technology == 1 && (slot = findSlot("TDSCDMA")) != 0) {
        unload = true;
        m_pUIManager->WriteDebug("WARNING: unloading TDSCDMA standard, in order to use WCDMA standard.", true);
    } else {
        slot = findSlot("***");
    }
    if (slot == 0) {
        slot = 1;
        unload = true;
        m_pUIManager->WriteAll("WARNING: Can't find an empty slot to load the standard " + name +
                                   ", default to unload slot 1 with " + slotNames.front() + " for " + name,
                               true);
        m_pUIManager->WriteAll("Please load the required standard manually to save time.", true);
    }

    const std::string screen = m_pEquip->QueryTrimmed("SCRSEL?");
    m_pEquip->Query("SCRSEL STDLOAD;*OPC?");
    if (unload)
        m_pEquip->QueryFormattedInt("STDUNLOAD %;*OPC?", slot);
    m_pEquip->Write("STDLOAD " + std::to_string(slot) + "," + name);
    m_pUIManager->WriteDebug("Loading " + name + " on standard " + std::to_string(slot) + ". Please wait.", true);

    platform::SleepMs(D::kLoadWaitMs);
    const int64_t start = platform::NowMs();
    while (m_pEquip->QueryTrimmed("*OPC?").empty()) {
        if (platform::NowMs() - start > D::kLoadPollLimitMs) {
            m_pUIManager->WriteAll("WARNING: Can't load the standard " + name + ", on slot 1 within " + "300" +
                                       " seconds!",
                                   true);
            m_pUIManager->WriteAll("Please load the required standard manually to save time.", true);
            break;
        }
        platform::SleepMs(D::kLoadPollPauseMs);
    }
    m_pEquip->QueryFormatted("SCRSEL %;*OPC?", screen);
}

void C8820CommonManager::SwitchApplication(int technology, std::string& name, std::string& version)
{
    namespace D = detail_C8820CommonManagerStandards;
    ManagerProfile profile("SwitchApplication");
    IsEquipmentPresent();
    m_pEquip->Write("SCRSEL FMEAS");
    if (m_pEquip->Query("CALLSO;*OPC?").empty())
        throw CApplicationException("GENERAL_GPIB_ERROR", "8820 not responding on GPIB", "", -1, "");
    m_pEquip->Query("CALLSO;*OPC?");
    LoadStandard(technology);
    const D::Standard* standard = D::StandardOf(technology);
    const std::string standardName = standard->name;
    if (m_pEquip->QueryTrimmed("STDSEL?") != standardName) {
        m_pEquip->Query("STDSEL " + standardName + ";*OPC?");
        if (technology == 11 && m_pEquip->QueryTrimmed("STDSEL?").find("TDSCDMA") == std::string::npos) {
            m_message.Begin() << "C8820CommonManager::SwitchApplication" << " - no tdscdma option loaded.";
            m_message.Throw();
        }
    }
    if (standard->subStandard && m_pEquip->QueryTrimmed("C2KSTD?") != standard->subStandard)
        m_pEquip->Query(std::string("C2KSTD ") + standard->subStandard + ";*OPC?");
    const auto listed = m_slotTable.find(standardName);
    name = listed == m_slotTable.end() ? std::string() : listed->first;
    version = listed == m_slotTable.end() ? std::string() : listed->second;
    m_technology = technology;

    // Band calibration takes longer than the usual time-out.
    const double timeout = m_pEquip->GetTimeout();
    m_pEquip->SetTimeout(20);
    try {
        m_pEquip->Query("BANDCAL_TEMP 2;*OPC?");
    } catch (...) {
        m_pEquip->SetTimeout(timeout);
        throw;
    }
    m_pEquip->SetTimeout(timeout);
}
