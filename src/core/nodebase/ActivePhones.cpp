#include "core/nodebase/ActivePhones.h"

#include "phonelib/handles/CTRUX_HandleManager.h"
#include "repository/IGlobalRepository.h"

namespace {
uint8_t g_storedTargetType = 3;
}

phone_seam::ActivePhoneMap& GetActivePhoneMap() { return phone_seam::SUITE_PhoneHandleManager::ActivePhones(); }

std::vector<uint32_t> GetActivePhoneIndexes() {
    std::vector<uint32_t> indexes;
    for (const auto& entry : GetActivePhoneMap()) indexes.push_back(entry.first);
    return indexes;
}

uint32_t GetFirstActivePhoneValue(const phone_seam::ActivePhoneRecord& record) {
    return record.hwids.empty() ? 0 : record.hwids.begin()->first;
}

uint32_t GetFirstSecondaryValue(const phone_seam::ActivePhoneRecord& record) {
    return record.secondary.empty() ? 0 : record.secondary.begin()->first;
}

void SetPhoneLibraryTargetType(uint8_t type) {
    phone_seam::GetPhoneServices().SetLibraryTargetType(type);
    g_storedTargetType = type;
}

void ApplyPhoneLibraryTargetType() {
    if (g_storedTargetType != 3) {
        phone_seam::GetPhoneServices().SetLibraryTargetType(g_storedTargetType);
        return;
    }
    IGlobalRepository* repository = GetGlobalRepository();
    const bool kpx = repository->HasKey("TRUXTargetTypeKPX") && repository->GetBool("TRUXTargetTypeKPX");
    phone_seam::GetPhoneServices().SetLibraryTargetType(kpx ? 1 : 0);
}

uint8_t GetStoredPhoneLibraryTargetType() { return g_storedTargetType; }

void CloseAllPhoneConnections() { DLIX_CloseAllConnections(); }
