#include "core/nodebase/ActivePhones.h"

#include "phonelib/band/CBandHelper.h"
#include "phonelib/handles/CTRUX_HandleManager.h"
#include "repository/IGlobalRepository.h"

namespace {
uint8_t g_storedTargetType = 3;
uint32_t g_activePhoneIndex = 0;
int32_t g_multiPhoneAccessMethod = 0;
}

std::string ActivePhoneRecord::TechnologiesToString() const {
    std::string text;
    for (int technology : technologies) {
        if (!text.empty()) text += "/";
        text += CBandHelper::TechnologyToString(technology);
    }
    return text;
}

ActivePhoneMap& GetActivePhoneMap() {
    static ActivePhoneMap phones;
    return phones;
}

uint32_t GetStoredActivePhoneIndex() { return g_activePhoneIndex; }
void StoreActivePhoneIndex(uint32_t index) { g_activePhoneIndex = index; }
int32_t GetStoredMultiPhoneAccessMethod() { return g_multiPhoneAccessMethod; }
void StoreMultiPhoneAccessMethod(int32_t method) { g_multiPhoneAccessMethod = method; }

std::vector<uint32_t> GetActivePhoneIndexes() {
    std::vector<uint32_t> indexes;
    for (const auto& entry : GetActivePhoneMap()) indexes.push_back(entry.first);
    return indexes;
}

uint32_t GetFirstActivePhoneValue(const ActivePhoneRecord& record) {
    return record.hwIds.empty() ? 0 : *record.hwIds.begin();
}

uint32_t GetFirstSecondaryValue(const ActivePhoneRecord& record) {
    return record.chipFamilies.empty() ? 0 : *record.chipFamilies.begin();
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
