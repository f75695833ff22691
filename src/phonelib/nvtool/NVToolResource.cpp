#include "phonelib/nvtool/NVToolResource.h"

#include <memory>
#include <string>

#include "phonelib/diag/Diag_FTM.h"
#include "phonelib/diag/Dlix_ResourceManager.h"
#include "phonelib/ftm/DiagFtmCellular.h"
#include "phonelib/nvtool/NVTool_Manager.h"

namespace detail_NVToolResource {
const char* const kName = "TRUX_RSC_NVTOOL_MANAGER";
}

namespace Dlix_ResourceManager {

NVTool_Manager* GetNVToolManager(DLIX_HANDLE handle)
{
    const std::string name = detail_NVToolResource::kName;
    DlixContextSlot* slot = FindContext(handle);
    if (slot == nullptr)
        return nullptr;
    void* existing = nullptr;
    if (FindResource(slot, name, &existing))
        return static_cast<NVTool_Manager*>(existing);
    DiagFtmCellular* cellular = GetDiagFtmCellular(handle);
    if (cellular == nullptr)
        return nullptr;
    try {
        auto manager = std::make_unique<NVTool_Manager>();
        Diag_FTM* diag = cellular->GetDiagFtm();
        manager->SetPhoneClients(cellular, diag);
        if (diag != nullptr)
            manager->SetTextLog(&diag->Log());
        // The resource owns the manager once it is filed; until then a failure frees it here.
        NVTool_Manager* object = manager.get();
        AddResource<NVTool_Manager>(slot, name, &object, &NVTool_Manager::DestroyResource);
        manager.release();
        return object;
    } catch (...) {
        RemoveResource(slot, name);
        return nullptr;
    }
}

} // namespace Dlix_ResourceManager
