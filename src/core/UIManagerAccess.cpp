#include <memory>

#include "core/CApplicationException.h"
#include "logging/streams/CUIManagerV1_0.h"
#include "repository/IGlobalRepository.h"

namespace {
OperatorErrorDialog g_errorDialog = nullptr;
}

void SetOperatorErrorDialog(OperatorErrorDialog dialog) { g_errorDialog = dialog; }

std::string& UIManagerVersionSetting() {
    static std::string version = "1.0";
    return version;
}

CUIManagerV1_0* GetUIManager() {
    static std::unique_ptr<CUIManagerV1_0> manager;
    if (manager) return manager.get();
    const std::string& version = UIManagerVersionSetting();
    if (version != "1.0")
        throw CApplicationException("GENERAL_EXCEPTION", "Unknown UI Manager version requested, version: " + version,
                                    "", -1, "");
    manager = std::make_unique<CUIManagerV1_0>();
    return manager.get();
}

void CApplicationException::Report() {
    CUIManagerV1_0* ui = GetUIManager();
    IGlobalRepository* repository = GetGlobalRepository();
    const bool suppressDialog = repository->HasKey("suppressModalDlg") && repository->GetBool("suppressModalDlg");
    const std::string text = FormatReportText();
    if (!suppressDialog && g_errorDialog) g_errorDialog(text);
    ui->WriteError(text, true);
}
