#include "core/CoreServices.h"

#include "base/CApplicationException.h"
#include "logging/CXMLDataLoggerAdapter.h"
#include "logging/IDataLogger.h"

#include <memory>

#include "repository/CGlobalRepositoryV1_0.h"
#include "repository/IGlobalRepository.h"

namespace core_services {

std::string ConfigDatabaseFilePath(const std::string& entry) {
    auto* repository = dynamic_cast<CGlobalRepositoryV1_0*>(GetGlobalRepository());
    return repository ? repository->GetConfigDatabaseFilePath(entry) : std::string();
}

std::string TransformLog(const std::string& source, const std::string& styleSheetPath) {
    std::string output;
    try {
        IDataLogger* logger = GetXMLDataLoggerAdapter().CurrentLogger();
        std::unique_ptr<IDataLogger> own;
        if (!logger) {
            CreateXMLDataLogger(own);
            logger = own.get();
        }
        logger->Transform(source, output, styleSheetPath, false);
    } catch (const CApplicationException& e) {
        WriteErrorLine(e.FormatReportText());
        output.clear();
    }
    return output;
}

}  // namespace core_services
