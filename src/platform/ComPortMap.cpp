#include "platform/ComPortMap.h"

#include <memory>
#include <mutex>

#include "platform/SettingsFile.h"

namespace platform {
namespace detail_ComPortMap {

struct Shared {
    std::mutex lock;
    std::shared_ptr<const ComPortTable> table = std::make_shared<const ComPortTable>();
    bool fixed = false;
};

Shared& State()
{
    static Shared* state = new Shared;  // never destroyed (ports close during exit)
    return *state;
}

std::shared_ptr<const ComPortTable> Snapshot()
{
    std::lock_guard<std::mutex> lock(State().lock);
    return State().table;
}

// "COM7" -> 7; 0 when the name is not a COM port name.
uint32_t PortOfName(const std::string& name)
{
    if (name.size() < 4 || name.size() > 8 || !SameSettingsName(name.substr(0, 3), "COM"))
        return 0;
    uint32_t n = 0;
    for (size_t i = 3; i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9')
            return 0;
        n = n * 10 + static_cast<uint32_t>(name[i] - '0');
    }
    return n <= 65535 ? n : 0;
}

bool HasOneNumberField(const std::string& pattern)
{
    const size_t at = pattern.find('%');
    return at != std::string::npos && pattern.compare(at, 2, "%d") == 0 && pattern.find('%', at + 2) == std::string::npos;
}

} // namespace detail_ComPortMap

std::string ComPortDevicePath(uint16_t port)
{
    const auto table = detail_ComPortMap::Snapshot();
    const auto it = table->devices.find(port);
    if (it != table->devices.end())
        return it->second;
    const std::string& p = table->pattern;
    const size_t at = p.find("%d");
    if (at == std::string::npos)
        return p;
    return p.substr(0, at) + std::to_string(static_cast<int>(port) - 1) + p.substr(at + 2);
}

std::vector<uint16_t> ConfiguredComPorts()
{
    const auto table = detail_ComPortMap::Snapshot();
    std::vector<uint16_t> ports;
    for (const auto& entry : table->devices)
        ports.push_back(entry.first);
    return ports;
}

ComPortTable CurrentComPortTable()
{
    return *detail_ComPortMap::Snapshot();
}

bool ReplaceComPortTable(ComPortTable table)
{
    auto& state = detail_ComPortMap::State();
    std::lock_guard<std::mutex> lock(state.lock);
    if (state.fixed)
        return false;
    state.table = std::make_shared<const ComPortTable>(std::move(table));
    return true;
}

void FixComPortTable()
{
    auto& state = detail_ComPortMap::State();
    std::lock_guard<std::mutex> lock(state.lock);
    state.fixed = true;
}

bool IsComPortTableFixed()
{
    auto& state = detail_ComPortMap::State();
    std::lock_guard<std::mutex> lock(state.lock);
    return state.fixed;
}

ComPortTable ReadComPortSection(const SettingsSection& section, const std::string& shownFile,
                                std::vector<std::string>& problems)
{
    ComPortTable table;
    std::map<uint16_t, int> lineOfPort;
    int patternLine = 0;
    for (const SettingsEntry& e : section.entries) {
        const std::string where = shownFile + " line " + std::to_string(e.line) + ": ";
        const uint32_t port = detail_ComPortMap::PortOfName(e.name);
        const bool isPattern = SameSettingsName(e.name, "Pattern");
        if (port == 0 && !isPattern) {
            problems.push_back(where + "unknown entry \"" + e.name + "\" in [" + section.name + "]; it is ignored");
            continue;
        }
        if (e.value.empty()) {
            problems.push_back(where + e.name + " has an empty value; it is ignored");
            continue;
        }
        if (isPattern) {
            if (!detail_ComPortMap::HasOneNumberField(e.value)) {
                problems.push_back(where + "the pattern \"" + e.value +
                                   "\" must hold \"%d\" once and no other \"%\"; it is ignored");
            } else if (patternLine != 0) {
                problems.push_back(where + "a second pattern (the first is on line " + std::to_string(patternLine) +
                                   "); it is ignored");
            } else {
                table.pattern = e.value;
                patternLine = e.line;
            }
            continue;
        }
        const auto [it, added] = lineOfPort.emplace(static_cast<uint16_t>(port), e.line);
        if (!added) {
            problems.push_back(where + "COM" + std::to_string(port) + " is already named on line " +
                               std::to_string(it->second) + "; this entry is ignored");
            continue;
        }
        table.devices[static_cast<uint16_t>(port)] = e.value;
    }
    return table;
}

} // namespace platform
