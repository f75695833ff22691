#include "managers/testers/CCMUCommonManager.h"

#include "logging/LogUtilities.h"
#include "logging/streams/CUIManagerV1_0.h"
#include "managers/testers/ManagerProfile.h"
#include "managers/testers/TesterLevelText.h"
#include "managers/testers/TesterRegistry.h"
#include "platform/WinFormat.h"
#include "repository/IGlobalRepository.h"
#include "repository/TextHelpers.h"

#include <algorithm>

namespace detail_CCMUCommonManager {
std::string Number(double value) { return platform::WinFormat("%g", value); }
double Tenth(double value) { return RoundToDecimalPlaces(value, 1); }
} // namespace detail_CCMUCommonManager

CCMUCommonManager::CCMUCommonManager(CIEEE488_EV* session) : m_pEquip(session), m_pUIManager(nullptr)
{
    ResetPortState();
    FetchOptions();
    m_pUIManager = GetUIManager();
}

CCMUCommonManager::~CCMUCommonManager() = default;

void CCMUCommonManager::IsEquipmentPresent()
{
    if (!m_pEquip) {
        m_message.Begin() << "CCMUCommonManager::IsEquipmentPresent" << " -- No equipment present.";
        m_message.Throw();
    }
}

void CCMUCommonManager::RegisterStationTesters()
{
    TesterRegistry<CCMUCommonManager>::Get().Register({"CMU", "CMU200"});
}

RefPtr<CCMUCommonManager> CCMUCommonManager::GetInstance(CIEEE488_EV* session)
{
    RegisterStationTesters();
    return TesterRegistry<CCMUCommonManager>::Get().Lookup(session, "CommonComponents\\Managers\\CMUCommonManager", 105);
}

void CCMUCommonManager::ClearStatus()
{
    IsEquipmentPresent();
    m_pEquip->Write("0;*CLS");
}

std::string CCMUCommonManager::QueryOperationStatusSymbol()
{
    IsEquipmentPresent();
    return m_pEquip->QueryTrimmed("1;STAT:OPER:SYMB?");
}

std::string CCMUCommonManager::GetStatusSymbolMessage(const std::string& symbol)
{
    if (symbol.find("MINV") != std::string::npos)
        return "Measurement Invalid.";
    if (symbol.find("RFIO") != std::string::npos)
        return "RF Input Overdriven.";
    if (symbol.find("RFIU") != std::string::npos)
        return "RF Input Underdriven.";
    return "Add support in automated code.";
}

void CCMUCommonManager::FetchOptions()
{
    ManagerProfile profile("FetchOptions");
    if (!m_pEquip)
        return;
    m_pEquip->Query("0;SYST:REM:RDM ON;*OPC?");
    m_pEquip->Query("0;TRAC:REM:MODE:DISP OFF;*OPC?");
    m_pEquip->Write("0;DISPlay OFF");
    const std::pair<const char*, std::set<std::string>*> lists[] = {
        {"K80,K83,K84,K85,K86", &m_cdmaOptions},
        {"K20,K21,K22,K23,K24", &m_gsmOptions},
        {"K61,K62,K63,K65,K66,K67,K68,K69,K57,K58,K59", &m_wcdmaOptions},
        {"K88,K839,K849,K859,K869", &m_hdrOptions}};
    for (const std::string& raw : SplitString(m_pEquip->QueryTrimmed("0;*OPT?"), ',')) {
        const std::string piece = StripControlChars(raw);
        if (piece == "0")
            continue;
        for (const auto& [list, set] : lists) {
            if (CountOccurrences(list, piece) > 0) {
                set->insert(piece);
                break;
            }
        }
    }
}

void CCMUCommonManager::ResetPortState()
{
    m_currentBand = -1;
    m_outputPortType = 2;
    m_outputPortNumber = -1;
    m_inputPortNumber = -1;
}

void CCMUCommonManager::CheckRFOutPort(int portNumber)
{
    if (portNumber < 1 || portNumber > 3) {
        m_message.Begin() << "CCMUCommonManager::CheckRFOutPort" << " - Invalid CMU RF Output Port Number \""
                          << portNumber << "\". Use values of 1,2,or 3.";
        m_message.Throw();
    }
}

void CCMUCommonManager::CheckRFInPort(int portNumber)
{
    if (portNumber != 1 && portNumber != 2 && portNumber != 4) {
        m_message.Begin() << "CCMUCommonManager::CheckRFInPort" << " - Invalid CMU RF Input Port Number \""
                          << portNumber << "\". Use values of 1,2,or 4.";
        m_message.Throw();
    }
}

void CCMUCommonManager::SetRFOutPort(int portType)
{
    ManagerProfile profile("SetRFOutPort");
    if (portType == m_outputPortType)
        return;
    IsEquipmentPresent();
    const char* key = nullptr;
    if (portType == 0)
        key = "CMUMainOutPort";
    else if (portType == 1)
        key = "CMUAuxOutPort";
    else {
        m_message.Begin() << "CCMUCommonManager::SetRFOutPort" << " - RF Port Type \"" << portType
                          << "\" not supported.";
        m_message.Throw();
    }
    int number = 0;
    try {
        number = static_cast<int>(GetGlobalRepository()->GetInt(key));
    } catch (...) {
        m_message.Begin() << "Could not find CMU related item named \"" << key
                          << "\" under \"LongItems\".  Ensure this item exists in the input files.";
        m_message.Throw();
    }
    CheckRFOutPort(number);
    m_pEquip->QueryFormatted("1;OUTP RF%;*OPC?", number);
    m_outputPortType = portType;
    m_outputPortNumber = number;
}

void CCMUCommonManager::SetRFInPort(int portNumber)
{
    ManagerProfile profile("SetRFInPort");
    if (portNumber == m_inputPortNumber)
        return;
    IsEquipmentPresent();
    CheckRFInPort(portNumber);
    m_pEquip->QueryFormatted("1;INPut RF%;*OPC?", portNumber);
    m_inputPortNumber = portNumber;
}

void CCMUCommonManager::SetRFOutPortPathLoss(double loss)
{
    ManagerProfile profile("SetRFOutPortPathLoss");
    if (loss < m_minPathLoss || loss > m_maxPathLoss) {
        m_message.Begin() << "CMU OUTPUT path loss of \"" << loss << "\" dB not allowed.  Use values between "
                          << m_minPathLoss << " and " << m_maxPathLoss << " dB.";
        m_message.Throw();
    }
    if (m_outputPortNumber == -1) {
        m_pUIManager->WriteDebug("WARNING: RF output port isn't set. Default to Main port.", true);
        SetRFOutPort(0);
    }
    CheckRFOutPort(m_outputPortNumber);
    IsEquipmentPresent();
    const double rounded = detail_CCMUCommonManager::Tenth(loss);
    SetPathLossTableOnOff(false);
    m_pEquip->QueryFormatted("1;SOUR:CORR:LOSS:OUTPUT" + std::to_string(m_outputPortNumber) + " %;*OPC?", rounded);
    m_outputPathLoss = rounded;
}

void CCMUCommonManager::SetPathLossTableOnOff(bool on)
{
    ManagerProfile profile("SetPathLossTableOnOff");
    IsEquipmentPresent();
    m_pEquip->Write(on ? "0;CONFigure:USER:CORRection:LOSS:TABLe:ENABle ON"
                       : "0;CONFigure:USER:CORRection:LOSS:TABLe:ENABle OFF");
}

void CCMUCommonManager::Clear_Path_Loss_Table()
{
    ManagerProfile profile("Clear_Path_Loss_Table");
    IsEquipmentPresent();
    const std::string state = m_pEquip->QueryTrimmed("0;CONFigure:USER:CORRection:LOSS:TABLe:ENABle?");
    m_pEquip->Query("0;DEFault:USER:CORRection:LOSS ON;*OPC?");
    m_pEquip->SendFormatted("0;CONFigure:USER:CORRection:LOSS:TABLe:ENABle %", state);
}

void CCMUCommonManager::Set_Path_Loss_Table(const std::vector<CMULossTableEntry>& entries)
{
    namespace D = detail_CCMUCommonManager;
    ManagerProfile profile("Set_Path_Loss_Table");
    IsEquipmentPresent();
    const char* const operation = "CCMUCommonManager::Set_Path_Loss_Table";
    if (entries.empty() || entries.size() > 50) {
        m_message.Begin() << "There has to be at least 1 or up to 50 path losses."
                          << " Given number of path losses is " << static_cast<unsigned>(entries.size()) << " . "
                          << operation;
        m_message.Throw();
    }
    // Index 0 the transmit table, 1 the receive table.
    std::string text[2];
    int line[2] = {0, 0};
    for (const CMULossTableEntry& entry : entries) {
        if (entry.frequencyMHz < 10 || entry.frequencyMHz > 2700) {
            m_message.Begin() << "Warning: Given frequency of \"" << entry.frequencyMHz
                              << "\" MHz is not allowed and will be ignored."
                              << " Use values between 10 and 2700 MHz inclusive. " << operation;
            m_pUIManager->WriteError(m_message.Text(), true);
            continue;
        }
        const std::pair<const char*, double> losses[] = {
            {"Given RF1 path loss of \"", entry.rf1Loss},
            {"Given RF2 path loss of \"", entry.rf2Loss},
            entry.receiveTable ? std::pair<const char*, double>{"Given RF4 path loss of \"", entry.rf4Loss}
                               : std::pair<const char*, double>{"Given RF3 path loss of \"", entry.rf3Loss}};
        for (const auto& [label, loss] : losses) {
            if (loss < m_minPathLoss || loss > m_maxPathLoss) {
                m_message.Begin() << label << loss << "\" dB is not allowed." << " Use values between" << m_minPathLoss
                                  << " and " << m_maxPathLoss << " dB inclusive. " << operation;
                m_message.Throw();
            }
        }
        const int table = entry.receiveTable ? 1 : 0;
        ++line[table];
        if (text[table].empty())
            text[table] = entry.receiveTable ? "0;CONFigure:USER:CORRection:LOSS:RXTable:LINE"
                                             : "0;CONFigure:USER:CORRection:LOSS:TXTable:LINE";
        else
            text[table] += ";LINE";
        text[table] += std::to_string(line[table]) + " " + D::Number(entry.frequencyMHz) + "MHZ," +
                       D::Number(D::Tenth(entry.rf1Loss)) + "," + D::Number(D::Tenth(entry.rf2Loss)) + "," +
                       D::Number(D::Tenth(losses[2].second));
        if ((line[table] + 1) % 20 == 0) {
            m_pEquip->QueryFormatted("%;*OPC?", text[table]);
            text[table].clear();
        }
    }
    for (const std::string& remaining : text)
        if (!remaining.empty())
            m_pEquip->QueryFormatted("%;*OPC?", remaining);
}

bool CCMUCommonManager::IsValidDLLevel(double level, std::string& message, bool useStoredLoss, double pathLoss)
{
    CheckRFOutPort(m_outputPortNumber);
    const double loss = useStoredLoss ? m_outputPathLoss : detail_CCMUCommonManager::Tenth(pathLoss);
    struct Range {
        double low[3];
        double high[3];
        const char* prefix;
    };
    static const Range cdma{{-120, -120, -100}, {-33, -16, 7}, "CDMA Output Power of "};
    static const Range wcdma{{-147.1, -147.1, -100.1}, {-37.1, -20.1, 2.9}, "WCDMA Output Power of "};
    static const Range gsm{{-137, -137, -90}, {-27, -10, 13}, "GSM Output Power of "};
    static const Range analog{{-137, -137, -90}, {-27, -10, 13}, "Analog Output Power of "};
    static const Range hdr{{-120, -120, -99}, {-33, -16, 5}, "HDR Output Power of "};
    const Range* range = nullptr;
    switch (m_applicationStandard) {
    case 0: range = &cdma; break;
    case 1: range = &wcdma; break;
    case 2: range = &gsm; break;
    case 4: range = &analog; break;
    case 5: range = &hdr; break;
    default:
        m_message.Begin() << "CCMUCommonManager::IsValidDLLevel" << " - Standard Type \"" << m_applicationStandard
                          << "\" not yet supported.";
        m_message.Throw();
    }
    const size_t port = static_cast<size_t>(m_outputPortNumber - 1);
    const double lower = range->low[port] - loss;
    const double upper = range->high[port] - loss;
    if (lower <= level && level <= upper)
        return true;
    message = tester_levels::OutOfRange(
        m_message, range->prefix, level,
        " dBm falls outside Output Port " + std::to_string(m_outputPortNumber) + " capability range of ", upper, lower,
        loss);
    return false;
}

void CCMUCommonManager::GetULLevelRange(double& lower, double& upper, bool useStoredLoss, double pathLoss)
{
    const double b = useStoredLoss ? m_inputPathLoss : pathLoss;
    const bool cdma = m_applicationStandard == 0;
    switch (m_inputPortNumber) {
    case 1:
        lower = b - (cdma ? 43 : 40);
        upper = b + (cdma ? 44 : 53);
        break;
    case 2:
        lower = b - (cdma ? 57 : 54);
        upper = b + (cdma ? 30 : 39);
        break;
    case 4:
        lower = b - (cdma ? 80 : 77);
        upper = b + (cdma ? 9 : 0);
        break;
    default: break;
    }
}

void CCMUCommonManager::SetULExpectedLevel(double level, bool automaticMode, bool useStoredLoss, double pathLoss)
{
    ManagerProfile profile("SetULExpectedLevel");
    CheckRFInPort(m_inputPortNumber);
    IsEquipmentPresent();
    double lower = 0;
    double upper = 0;
    GetULLevelRange(lower, upper, useStoredLoss, pathLoss);
    level = std::min(level, upper);
    level = std::max(level, lower);
    m_pEquip->QueryFormatted(automaticMode ? "1;LEVel:MODE AUTomatic;:LEVel:MAXimum %;*OPC?"
                                           : "1;LEVel:MODE MANual;:LEVel:MAXimum %;*OPC?",
                             level);
}
