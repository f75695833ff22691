#pragma once
// Process-wide registries of radio-tester common managers, one per manager
// class: filled once per process from the station's equipment list (items
// whose model name, in key normal form, is one the class accepts) and
// searched by instrument session, or for no session by the station's call
// processor. Entries keep their registration order, which decides the
// fall-back when no tester is named as the call processor.
#include "base/RefPtr.h"
#include "equipment/CIEEE488_EV.h"

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

struct EquipmentConfigItem;

namespace tester_registry {

// Opens, in configuration order, the session of every station equipment item
// whose name after StripWhitespaceToUpper equals one of `acceptedNames` and
// hands it to `add`. Any failure (an instrument that cannot be opened, a
// manager that cannot be built) ends the walk without a message.
void ScanStation(const std::vector<std::string>& acceptedNames, const std::function<void(CIEEE488_EV*)>& add);
// The same walk for a family chosen by its own rule on the whole item.
void ScanStation(const std::function<bool(const EquipmentConfigItem&)>& accepts,
                 const std::function<void(CIEEE488_EV*)>& add);

// The index of the first session whose equipment identifier contains
// "CALL_PROCESSOR", else 0; -1 for an empty list.
int FindCallProcessor(const std::vector<CIEEE488_EV*>& sessions);

// " - no equip present." with the manager class's source text and line.
[[noreturn]] void ThrowNoEquipPresent(const char* sourceFile, int line);

} // namespace tester_registry

// The order of a registry's entries, which decides the look-up without a
// session: configuration order, or ascending session address.
enum class RegistryOrder { Registration, SessionAddress };

template <class Manager, RegistryOrder Order = RegistryOrder::Registration>
class TesterRegistry {
public:
    static TesterRegistry& Get()
    {
        static TesterRegistry registry;
        return registry;
    }

    // Scans the station once per process; later calls, and calls after a
    // failed scan, do nothing.
    void Register(const std::vector<std::string>& acceptedNames)
    {
        if (!pending_)
            return;
        pending_ = false;
        tester_registry::ScanStation(acceptedNames, [this](CIEEE488_EV* session) { Add(session); });
    }
    // The same for a family chosen by its own rule on the whole item.
    void Register(const std::function<bool(const EquipmentConfigItem&)>& accepts)
    {
        if (!pending_)
            return;
        pending_ = false;
        tester_registry::ScanStation(accepts, [this](CIEEE488_EV* session) { Add(session); });
    }

    // The manager of the session; for a null session the call processor's
    // (or the first registered). Throws " - no equip present." otherwise.
    RefPtr<Manager> Lookup(CIEEE488_EV* session, const char* sourceFile, int line) const
    {
        if (session) {
            if (const RefPtr<Manager>* found = Find(session))
                return *found;
        } else {
            std::vector<CIEEE488_EV*> sessions;
            for (const auto& entry : entries_)
                sessions.push_back(entry.first);
            const int index = tester_registry::FindCallProcessor(sessions);
            if (index >= 0)
                return entries_[static_cast<size_t>(index)].second;
        }
        tester_registry::ThrowNoEquipPresent(sourceFile, line);
    }

    // Every registered manager, in registration order.
    std::vector<RefPtr<Manager>> Managers() const
    {
        std::vector<RefPtr<Manager>> managers;
        for (const auto& entry : entries_)
            managers.push_back(entry.second);
        return managers;
    }

    // Forgets every manager and lets the next look-up scan the station again
    // (a fresh station configuration in the tests).
    void Reset()
    {
        entries_.clear();
        pending_ = true;
    }

private:
    void Add(CIEEE488_EV* session)
    {
        if (Find(session))
            return;
        auto at = entries_.end();
        if constexpr (Order == RegistryOrder::SessionAddress)
            at = std::find_if(entries_.begin(), entries_.end(),
                              [session](const auto& entry) { return std::less<CIEEE488_EV*>()(session, entry.first); });
        entries_.emplace(at, session, RefPtr<Manager>(new Manager(session)));
    }

    const RefPtr<Manager>* Find(CIEEE488_EV* session) const
    {
        for (const auto& entry : entries_)
            if (entry.first == session)
                return &entry.second;
        return nullptr;
    }

    std::vector<std::pair<CIEEE488_EV*, RefPtr<Manager>>> entries_;
    bool pending_ = true;
};
