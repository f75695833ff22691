#include "phonelib/diag/Dlix_ResourceManager.h"

#include <atomic>
#include <cstdio>
#include <iostream>
#include <memory>
#include <new>

#include "phonelib/diag/DlixApi.h"
#include "phonelib/diag/Diag_FTM.h"
#include "phonelib/diag/FtmSequencer.h"

namespace {

// The object a phone handle points to: unique while its slot is in use. It
// stands in for the per-context named mutex; it is process-local.
struct ContextToken {
    int number;
    std::string name;
};

struct ContextTable {
    DlixContextSlot slots[Dlix_ResourceManager::kSlotCount];
    int runningNumber = 0;
    ~ContextTable()
    {
        for (auto& slot : slots)
            if (slot.inUse)
                Dlix_ResourceManager::ClearSlot(&slot);
    }
};

ContextTable& Table()
{
    static ContextTable table;
    return table;
}

void DeleteDiagFtm(Diag_FTM** client)
{
    delete *client;
    *client = nullptr;
}

} // namespace

namespace Dlix_ResourceManager {

DLIX_HANDLE CreateContext(uint16_t port)
{
    if (port == kFirstAvailablePort) {
        uint16_t count = 1;
        uint16_t found = kFirstAvailablePort;
        if (!DLIX_GetAvailablePhonesPortList(&count, &found, 0, nullptr) || count == 0 || found == kFirstAvailablePort)
            return nullptr;
        port = found;
    }
    ContextTable& table = Table();
    for (auto& slot : table.slots) {
        if (slot.inUse && slot.port == port) {
            ++slot.refCount;
            return slot.handle;
        }
    }
    for (auto& slot : table.slots) {
        if (!slot.inUse) {
            auto* token = new (std::nothrow) ContextToken;
            if (token == nullptr)
                return nullptr;
            char name[64];
            std::snprintf(name, sizeof name, "Dlix_ResourceManager::CreateContext() - #%d", table.runningNumber);
            token->number = table.runningNumber++;
            token->name = name;
            slot.port = port;
            slot.handle = token;
            slot.inUse = 1;
            slot.refCount = 1;
            return slot.handle;
        }
    }
    return nullptr;
}

DlixContextSlot* FindContext(DLIX_HANDLE handle)
{
    if (handle == nullptr)
        return nullptr;
    for (auto& slot : Table().slots)
        if (slot.handle == handle)
            return &slot;
    return nullptr;
}

std::string HandleName(DLIX_HANDLE handle)
{
    return FindContext(handle) != nullptr ? static_cast<ContextToken*>(handle)->name : std::string();
}

void ClearSlot(DlixContextSlot* slot)
{
    delete static_cast<ContextToken*>(slot->handle);
    slot->inUse = 0;
    slot->handle = nullptr;
    slot->port = 0;
    slot->refCount = 0;
    while (!slot->names.empty())
        RemoveResource(slot, slot->names.back());
}

void ReleaseContext(DLIX_HANDLE handle, bool force)
{
    if (handle == nullptr)
        return;
    for (auto& slot : Table().slots) {
        if (slot.inUse && slot.handle == handle) {
            --slot.refCount;
            if (slot.refCount < 1 || force)
                ClearSlot(&slot);
            return;
        }
    }
}

void ReleaseAllContexts()
{
    for (auto& slot : Table().slots)
        if (slot.inUse)
            ClearSlot(&slot);
}

void ShutDown()
{
    ReleaseAllContexts();
}

bool GetComPort(DLIX_HANDLE handle, uint16_t& port)
{
    DlixContextSlot* slot = FindContext(handle);
    if (slot == nullptr)
        return false;
    port = slot->port;
    return true;
}

bool FindResource(DlixContextSlot* slot, const std::string& name, void** object)
{
    auto it = slot->resources.find(name);
    if (it == slot->resources.end())
        return false;
    it->second->GetObject(object);
    return true;
}

void RemoveResource(DlixContextSlot* slot, const std::string& name)
{
    auto it = slot->resources.find(name);
    if (it != slot->resources.end()) {
        BaseResource* resource = it->second;
        slot->resources.erase(it);
        delete resource;
    }
    for (auto n = slot->names.begin(); n != slot->names.end(); ++n) {
        if (*n == name) {
            slot->names.erase(n);
            break;
        }
    }
}

Diag_FTM* GetDiagFtm(DLIX_HANDLE handle, bool /*connectCheck*/)
{
    static const std::string kName = "TRUX_RSC_DIAG_FTM_CORE";
    DlixContextSlot* slot = FindContext(handle);
    if (slot == nullptr)
        return nullptr;
    void* existing = nullptr;
    if (FindResource(slot, kName, &existing))
        return static_cast<Diag_FTM*>(existing);

    const int mode = DlixGetProcessLibraryMode();
    if (mode == 1 || mode == 2) {
        // The phone support server and the tools service are reached through
        // their own clients, which this build does not contain yet.
        static std::atomic<bool> told[3];
        if (!told[mode].exchange(true))
            std::cerr << "DLIX: library mode " << mode << (mode == 1 ? " (ZURP)" : " (SIVO)")
                      << " is not available in this build yet" << std::endl;
        return nullptr;
    }
    Diag_FTM* client = nullptr;
    try {
        client = new Diag_FTM(slot->port);
        const uint8_t target = DlixGetProcessTargetType();
        if (target < 3)
            client->SetTargetType(target);
        client->SetExactLogMaskSize(0);
        client->SetPhoneHandle(handle);
    } catch (...) {
        delete client;
        return nullptr;
    }
    AddResource<Diag_FTM>(slot, kName, &client, &DeleteDiagFtm);
    FTM_Sequencer_InitializeState(handle);
    return client;
}

FtmSequencerState* GetFtmSequencerState(DLIX_HANDLE handle)
{
    static const std::string kName = "TRUX_RSC_FTM_SEQUENCER_STATE";
    DlixContextSlot* slot = FindContext(handle);
    if (slot == nullptr)
        return nullptr;
    void* existing = nullptr;
    if (FindResource(slot, kName, &existing))
        return static_cast<FtmSequencerState*>(existing);
    FtmSequencerState* state = new FtmSequencerState;
    AddResource<FtmSequencerState>(slot, kName, &state, [](FtmSequencerState** s) {
        delete *s;
        *s = nullptr;
    });
    return state;
}

Dlix_ZurpPortManagement* GetZurpPortManagement(DLIX_HANDLE handle)
{
    if (FindContext(handle) == nullptr || DlixGetProcessLibraryMode() != 1)
        return nullptr;
    std::cerr << "DLIX: the phone support server (library mode 1) is not available in this build yet" << std::endl;
    return nullptr;
}

} // namespace Dlix_ResourceManager
