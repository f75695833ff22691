#pragma once
// Context table of the phone-control library: 50 slots, one per COM port in
// use, each with a reference count, a unique phone handle and the named
// per-handle objects ("resources") created on first use.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "phonelib/diag/DlixTypes.h"

class Diag_FTM;
struct FtmSequencerState;
struct Dlix_ZurpPortManagement;

class BaseResource {
public:
    virtual ~BaseResource() = default;
    virtual void SetObject(void** object) = 0;
    virtual void GetObject(void** object) = 0;
};

template <typename T>
class GenericResource : public BaseResource {
public:
    using Deleter = void (*)(T** object);
    GenericResource(T** object, Deleter deleter) : m_object(*object), m_deleter(deleter) {}
    ~GenericResource() override
    {
        if (m_deleter != nullptr)
            m_deleter(&m_object);
    }
    void SetObject(void** object) override { m_object = static_cast<T*>(*object); }
    void GetObject(void** object) override { *object = m_object; }

private:
    T* m_object;
    Deleter m_deleter;
};

struct DlixContextSlot {
    int inUse = 0;
    DLIX_HANDLE handle = nullptr;
    uint16_t port = 0;
    int32_t refCount = 0;
    std::map<std::string, BaseResource*> resources;
    std::vector<std::string> names;  // creation order
};

namespace Dlix_ResourceManager {

constexpr int kSlotCount = 50;
constexpr uint16_t kFirstAvailablePort = 0xFFFF;

DLIX_HANDLE CreateContext(uint16_t port);
DlixContextSlot* FindContext(DLIX_HANDLE handle);
void ReleaseContext(DLIX_HANDLE handle, bool force);
void ReleaseAllContexts();
void ShutDown();
bool GetComPort(DLIX_HANDLE handle, uint16_t& port);

bool FindResource(DlixContextSlot* slot, const std::string& name, void** object);
void RemoveResource(DlixContextSlot* slot, const std::string& name);
void ClearSlot(DlixContextSlot* slot);

template <typename T>
void AddResource(DlixContextSlot* slot, const std::string& name, T** object, typename GenericResource<T>::Deleter deleter)
{
    RemoveResource(slot, name);
    slot->names.push_back(name);
    slot->resources[name] = new GenericResource<T>(object, deleter);
}

Diag_FTM* GetDiagFtm(DLIX_HANDLE handle, bool connectCheck);
// The PC-side FTM sequencer state of a handle, made zero-filled on first use.
FtmSequencerState* GetFtmSequencerState(DLIX_HANDLE handle);
// The phone-support-server port management of a handle: only in library
// mode 1, which this build does not contain yet (always null).
Dlix_ZurpPortManagement* GetZurpPortManagement(DLIX_HANDLE handle);

// Name of the mutex-like object behind a handle (for diagnostics).
std::string HandleName(DLIX_HANDLE handle);

} // namespace Dlix_ResourceManager
