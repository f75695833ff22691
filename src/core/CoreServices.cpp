#include "core/CoreServices.h"

#include "core/CApplicationException.h"
#include "logging/streams/CUIManagerV1_0.h"

#include "repository/CGlobalRepositoryV1_0.h"
#include "repository/IGlobalRepository.h"

namespace core_services {

bool RepositoryFlag(const std::string& key) {
    IGlobalRepository* repository = GetGlobalRepository();
    return repository->HasKey(key) && repository->GetBool(key);
}

std::string ConfigDatabaseFilePath(const std::string& entry) {
    auto* repository = dynamic_cast<CGlobalRepositoryV1_0*>(GetGlobalRepository());
    return repository ? repository->GetConfigDatabaseFilePath(entry) : std::string();
}

void WriteErrorLine(const std::string& text) { GetUIManager()->WriteError(text, true); }

// SEAM: the data-logger adapter's style-sheet transform is not in the tree
// yet; until it is, a transformed log is reported and left empty.
std::string TransformLog(const std::string&, const std::string& styleSheetPath) {
    WriteErrorLine("Result-log transform not available: " + styleSheetPath);
    return std::string();
}

}  // namespace core_services
