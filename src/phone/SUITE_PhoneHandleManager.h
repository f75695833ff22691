#pragma once
// The process-wide way to the phone under test: configures the phone library
// once from the station settings, turns a request (explicit COM port, the
// active phone of a multi-phone station, or detection) into a connected
// phone handle, and keeps the active-phone table. No phone gives a null
// handle, never an exception.
#include <cstdint>
#include <string>
#include <vector>

#include "core/nodebase/ActivePhones.h"
#include "phonelib/diag/DlixTypes.h"

namespace SUITE_PhoneHandleManager {

inline constexpr uint16_t kAutoDetectPort = 0xFFFF;
// The user transport library whose connections need a longer time-out.
inline constexpr char kSlowUserTransportPath[] = "C:\\Zentrova\\Wendrock\\bin\\WendrockUserDefinedTransport.dll";

// The handle of the phone on comPort (0xFFFF: the active phone, else
// detection); technology -1 means none. Null when no phone answers.
DLIX_HANDLE GetPhoneHandle(uint16_t comPort, uint32_t timeoutMs, int technology);
// The handles of all active phones (or of the one phone when the table is
// empty); null handles are left out.
void GetAllPhoneHandles(std::vector<DLIX_HANDLE>& handles);

// Active-phone table. The checks raise CApplicationException "GENERAL_EXCEPTION".
void AddActivePhone(int phoneIndex, const ActivePhoneRecord& record);
void SetActivePhoneIndex(int phoneIndex);
ActivePhoneRecord GetActivePhoneRecord();
int GetActivePhoneIndex();
void SetMultiPhoneAccessMethod(int method);
int GetMultiPhoneAccessMethod();
void ClearActivePhones();

// Inner steps, public for the callers that need them alone.
void ApplyLibrarySettings();
uint16_t ResolveComPort(uint16_t comPort, int technology);

// Makes the next GetPhoneHandle apply the library settings again (a new
// process in effect; for tests and front ends that reload the station).
void ResetLibrarySettings();

// Installs GetPhoneHandle as the node base's handle provider.
bool InstallAsPhoneHandleProvider();
inline const bool kInstalledAsPhoneHandleProvider = InstallAsPhoneHandleProvider();

}  // namespace SUITE_PhoneHandleManager
