#include "phonelib/caldata/CalDataManagerResource.h"

#include <exception>
#include <memory>
#include <string>

#include "phonelib/caldata/TRUX_CalDataManager.h"
#include "phonelib/diag/Diag_FTM.h"
#include "phonelib/diag/Dlix_ResourceManager.h"
#include "phonelib/ftm/DiagFtmCellular.h"

namespace detail_CalDataManagerResource {
const char* const kName = "TRUX_RSC_CAL_DATA_MANAGER";
}

namespace Dlix_ResourceManager {

TRUX_CalDataManager* GetCalDataManager(DLIX_HANDLE handle)
{
    const std::string name = detail_CalDataManagerResource::kName;
    DlixContextSlot* slot = FindContext(handle);
    if (slot == nullptr)
        return nullptr;
    void* existing = nullptr;
    if (FindResource(slot, name, &existing))
        return static_cast<TRUX_CalDataManager*>(existing);
    DiagFtmCellular* ftm = GetDiagFtmCellular(handle);
    if (ftm == nullptr)
        return nullptr;
    try {
        auto manager = std::make_unique<TRUX_CalDataManager>();
        Diag_FTM* phone = ftm->GetDiagFtm();
        manager->SetPhoneInterface(ftm, phone);
        if (phone != nullptr)
            manager->SetLogHandler(&phone->Log());
        TRUX_CalDataManager* object = manager.release();
        AddResource<TRUX_CalDataManager>(slot, name, &object, [](TRUX_CalDataManager** o) {
            delete *o;
            *o = nullptr;
        });
        return object;
    } catch (...) {
        return nullptr;
    }
}

void ReleaseCalDataManager(DLIX_HANDLE handle)
{
    try {
        DlixContextSlot* slot = FindContext(handle);
        if (slot != nullptr)
            RemoveResource(slot, detail_CalDataManagerResource::kName);
    } catch (...) {
    }
}

} // namespace Dlix_ResourceManager
