#include "equipment/CMultiplexManager.h"

#include "base/CApplicationException.h"
#include "core/VOVIRE_CTest.h"
#include "equipment/CEquipCommTL_UsrDll.h"
#include "logging/streams/CUIManagerV1_0.h"
#include "platform/PathMap.h"
#include "repository/IGlobalRepository.h"

#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <vector>

namespace detail_CMultiplexManager {

std::string RepositoryText(const std::string& key)
{
    IGlobalRepository* repo = GetGlobalRepository();
    if (!repo->HasKey(key))
        return std::string();
    try {
        return repo->GetString(key);
    } catch (const CApplicationException&) {
        return std::string();
    }
}

bool IsFile(const std::string& pathText)
{
    std::error_code ec;
    return !pathText.empty() && std::filesystem::is_regular_file(platform::MapPath(pathText), ec);
}

std::string Env(const char* name)
{
    const char* v = VOVIRE_CTest::GetSuiteEnvironmentVar(name);
    return v ? v : "";
}

void Debug(const std::string& text) { GetUIManager()->WriteDebug(text, true); }

[[noreturn]] void Fail(const std::string& text) { throw CApplicationException("GENERAL_EXCEPTION", text, __FILE__, __LINE__); }

std::string Join(const std::string& prefix, const std::vector<int>& numbers)
{
    std::string out;
    for (size_t i = 0; i < numbers.size(); ++i)
        out += (i ? "," : "") + prefix + std::to_string(numbers[i]);
    return out;
}

} // namespace detail_CMultiplexManager

CMultiplexManager& CMultiplexManager::GetInstance()
{
    static CMultiplexManager instance;
    return instance;
}

CMultiplexManager::CMultiplexManager()
{
    using namespace detail_CMultiplexManager;
    // The component is loaded only from its configured path.
    const std::string dll = RepositoryText("MULTIPLEX_MANAGER_INTERFACE_DLL_PATH");
    if (IsFile(dll)) {
        std::string error;
        module_ = CEquipCommTL_UsrDll::LoadByPath(dll, error);
    }
    if (module_) {
        auto sym = [&](auto& fn, const char* name) {
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(::dlsym(module_, name));
        };
        sym(switchPathB_, "SwitchPathB");
        sym(switchPathByAntennaNumbers_, "SwitchPathByAntennaNumbers");
        sym(setPortsPathsGlobalVariable_, "SetPortsPathsGlobalVariable");
        sym(getGlobalVariable_, "GetGlobalVariable");
        sym(setGlobalVariable_, "SetGlobalVariable");
        sym(lockResource_, "LockResource");
        sym(unlockResource_, "UnlockResource");
    }
    const std::string config = RepositoryText("MULTIPLEX_MANAGER_CONFIG_FILE");
    if (IsFile(config)) {
        configFile_ = config;
        if (setGlobalVariable_) {
            setGlobalVariable_("MULTIPLEX_MANAGER_CONFIG_FILE", config.c_str());
            setGlobalVariable_("DUT_INDEX", "1");
            setGlobalVariable_("XTT_TIMEOUT", "1000000");
            VOVIRE_CTest::SetSuiteEnvironmentVar("MULTIPLEX_MANAGER_CONFIG_FILE", config);
            configured_ = true;
        }
        try {
            multiplePortsMultipleAntennas_ = GetGlobalRepository()->GetBool("MultiplePortsMultipleAntennas", false);
        } catch (const CApplicationException&) {
            multiplePortsMultipleAntennas_ = false;
        }
    }
}

CMultiplexManager::~CMultiplexManager()
{
    if (module_)
        ::dlclose(module_);
}

bool CMultiplexManager::IsEnabled()
{
    if (!detail_CMultiplexManager::Env("MULTIPLEX_MANAGER_CONFIG_FILE").empty() || !configFile_.empty()) {
        if (module_)
            return true;
        detail_CMultiplexManager::Fail(std::string("CMultiplexManager::IsEnabled") +
                                       " MultiplexManagerInterface.dll was not found.");
    }
    return false;
}

bool CMultiplexManager::Ready(const void* entry) { return IsEnabled() && entry != nullptr; }

std::string CMultiplexManager::ReadConfigFile() { return detail_CMultiplexManager::Env("MULTIPLEX_MANAGER_CONFIG_FILE"); }

int CMultiplexManager::ReadDutIndex()
{
    std::string text = detail_CMultiplexManager::Env("DUT_INDEX");
    if (text.empty() && configured_)
        text = "1";
    return std::atoi(text.c_str());
}

bool CMultiplexManager::ReadCallTexts(std::string& config, std::string& dut)
{
    config = ReadConfigFile();
    dut = detail_CMultiplexManager::Env("DUT_INDEX");
    if (dut.empty() && configured_)
        dut = "1";
    return !config.empty() && !dut.empty();
}

int CMultiplexManager::ReadXttTimeout() { return std::atoi(detail_CMultiplexManager::Env("XTT_TIMEOUT").c_str()); }

std::vector<int> CMultiplexManager::SplitNumbers(const std::string& text, const std::string& separator)
{
    std::vector<int> out;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t at = separator.empty() ? std::string::npos : text.find(separator, start);
        const std::string piece = text.substr(start, at == std::string::npos ? std::string::npos : at - start);
        if (!piece.empty())
            out.push_back(std::atoi(piece.c_str()));
        if (at == std::string::npos)
            break;
        start = at + separator.size();
    }
    return out;
}

void CMultiplexManager::SetPortsPaths()
{
    int result = 0;
    std::string config, dut;
    if (Ready(reinterpret_cast<const void*>(setPortsPathsGlobalVariable_)) && ReadCallTexts(config, dut))
        result = setPortsPathsGlobalVariable_(1, config.c_str(), std::atoi(dut.c_str())) ? 1 : 0;
    detail_CMultiplexManager::Debug("CMultiplexManager::SetPortsPaths returns: " + std::to_string(result));
}

bool CMultiplexManager::SwitchPath(int technology, const std::vector<std::pair<bool, int>>& ports, int bandCode)
{
    using namespace detail_CMultiplexManager;
    if (!Ready(reinterpret_cast<const void*>(switchPathB_)))
        return false;
    if (ports.empty())
        Fail(std::string("CMultiplexManager::SwitchPath") + " -- Switch Path Size is 0 ");
    std::string tech;
    int band = 0;
    bool hasBand = false;
    switch (technology) {
    case 0: tech = "CDMA"; hasBand = bandCode >= 200; band = bandCode - 200; break;
    case 1: tech = "WCDMA"; hasBand = bandCode >= 100; band = bandCode - 99; break;
    case 2: tech = "GSM"; hasBand = bandCode >= 0; band = bandCode; break;
    case 7: tech = "GNSS"; hasBand = bandCode >= 700; band = bandCode - 700; break;
    case 10:
        tech = "LTE";
        hasBand = bandCode >= 20000;
        band = (bandCode == 21037 ? 20037 : bandCode) - 19999;
        break;
    case 11: tech = "TDSCDMA"; hasBand = bandCode >= 1000; band = bandCode - 967; break;
    default:
        Fail(std::string("CMultiplexManager::SwitchPath") + " -- Technology " + std::to_string(technology) +
             " not yet supported.");
    }
    std::string portsText;
    for (size_t i = 0; i < ports.size(); ++i) {
        portsText += (i ? "," : "") + tech + (ports[i].first ? "_RX" : "_TX") + std::to_string(ports[i].second);
        (ports[i].first ? lastRxPort_ : lastTxPort_) = ports[i].second;
    }
    std::string bands;
    if (hasBand) {
        if (technology == 2)
            bands = band == 0 ? "GSM900" : band == 2 ? "GSM1800" : band == 3 ? "GSM1900" : band == 4 ? "GSM850" : "GSM";
        else
            bands = tech + "_B" + std::to_string(band);
    }
    std::string config, dut;
    if (!ReadCallTexts(config, dut))
        return false;
    Debug("-->CMultiplexManager::SwitchPath(Ports:" + portsText + ", Bands:" + bands + ")");
    if (!switchPathB_(1, config.c_str(), std::atoi(dut.c_str()), portsText.c_str(), bands.c_str()))
        Fail("SwitchPath(" + portsText + ", " + bands + ")" + " from MultiplexManagerInterface fails.");
    Debug("SwitchPath from MultiplexManagerInterface returns ok.");
    return true;
}

bool CMultiplexManager::SwitchPathByAntennaNumbers(int technology, const std::vector<int>& tx, const std::vector<int>& rx)
{
    using namespace detail_CMultiplexManager;
    if (!Ready(reinterpret_cast<const void*>(switchPathByAntennaNumbers_)))
        return false;
    std::string cls;
    switch (technology) {
    case 0: case 1: case 2: case 9: case 10: case 11: case 18: cls = "WWAN_ANT"; break;
    case 3: case 12: cls = "CONNECTIVITY_ANT"; break;
    case 7: cls = "GNSS_ANT"; break;
    default: cls = "OTHER_ANT"; break;
    }
    const std::string txText = Join(cls, tx);
    const std::string rxText = Join(cls, rx);
    std::string config, dut;
    if (!ReadCallTexts(config, dut))
        return false;
    Debug("CMultiplexManager::SwitchPath(Tx Antenna Numbers:" + txText + ", Rx Antenna Numbers:" + rxText + ")");
    if (!switchPathByAntennaNumbers_(1, config.c_str(), std::atoi(dut.c_str()), txText.c_str(), rxText.c_str(), ""))
        Fail("SwitchPath(" + txText + ", " + rxText + ")" + " from MultiplexManagerInterface fails.");
    Debug("SwitchPath from MultiplexManagerInterface returns ok.");
    txAntennas_ = tx;
    rxAntennas_ = rx;
    return true;
}

void CMultiplexManager::Lock()
{
    if (!Ready(reinterpret_cast<const void*>(lockResource_)))
        return;
    if (!lockResource_(1, ReadConfigFile().c_str(), ReadDutIndex(), ReadXttTimeout()))
        detail_CMultiplexManager::Fail(std::string("CMultiplexManager::Lock") + " Failed to lock resources.");
}

void CMultiplexManager::Unlock()
{
    if (!Ready(reinterpret_cast<const void*>(unlockResource_)))
        return;
    if (!unlockResource_(1, ReadConfigFile().c_str(), ReadDutIndex()))
        detail_CMultiplexManager::Fail(std::string("CMultiplexManager::Unlock") + " Failed to release resources.");
}

std::string CMultiplexManager::GetGlobalVariable(const std::string& name)
{
    if (!Ready(reinterpret_cast<const void*>(getGlobalVariable_)))
        return std::string();
    std::vector<char> buffer(1024, '\0');
    getGlobalVariable_(name.c_str(), buffer.data(), 1024);
    buffer.back() = '\0';
    return buffer.data();
}

int CMultiplexManager::GetDutIndex() { return std::atoi(GetGlobalVariable("MultiplexerType").c_str()); }

std::vector<int> CMultiplexManager::GetMciTxCalPathNumbers()
{
    const std::string v = GetGlobalVariable("MCI_TX_CAL_PATH_NUMBERS");
    return v.empty() ? std::vector<int>{5} : SplitNumbers(v, ":");
}

std::vector<int> CMultiplexManager::GetMciRxCalPathNumbers()
{
    const std::string v = GetGlobalVariable("MCI_RX_CAL_PATH_NUMBERS");
    return v.empty() ? std::vector<int>{4} : SplitNumbers(v, ",");
}

void CMultiplexManager::BuildAntennaPathLists()
{
    if (!txPathList_.empty() && !rxPathList_.empty())
        return;
    const std::string v = GetGlobalVariable("MM_Paths_For_AntNumbers");
    if (v.empty()) {
        txPathList_ = {5};
        rxPathList_ = {4};
        return;
    }
    const size_t colon = v.find(':');
    txPathList_ = SplitNumbers(v.substr(0, colon), ",");
    rxPathList_ = colon == std::string::npos ? std::vector<int>{} : SplitNumbers(v.substr(colon + 1), ",");
    for (int& n : txPathList_)
        if (n == 0)
            n = 5;
    for (int& n : rxPathList_)
        if (n == 0)
            n = 4;
}

int CMultiplexManager::GetTxPathNumberForAntenna(int antenna)
{
    BuildAntennaPathLists();
    // Each lookup is bounded by its own list.
    if (antenna < 0 || static_cast<size_t>(antenna) >= txPathList_.size())
        detail_CMultiplexManager::Fail("Can't get Path Numbers by AntNum");
    return txPathList_[static_cast<size_t>(antenna)];
}

int CMultiplexManager::GetRxPathNumberForAntenna(int antenna)
{
    BuildAntennaPathLists();
    if (antenna < 0 || static_cast<size_t>(antenna) >= rxPathList_.size())
        detail_CMultiplexManager::Fail("Can't get Path Numbers by AntNum");
    return rxPathList_[static_cast<size_t>(antenna)];
}
