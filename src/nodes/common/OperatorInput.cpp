#include "nodes/common/OperatorInput.h"

#include "base/CApplicationException.h"

namespace detail_OperatorInput {
OperatorInputHandler g_handler = nullptr;
}  // namespace detail_OperatorInput

bool RequestOperatorInput(const OperatorInputRequest& request, std::string& answer) {
    if (!detail_OperatorInput::g_handler)
        throw CApplicationException("GENERAL_FEATURE_NOT_SUPPORTED_IN_CURRENT_RELEASE",
                                    "operator input is not available in this build yet");
    return detail_OperatorInput::g_handler(request, answer);
}

void SetOperatorInputHandler(OperatorInputHandler handler) { detail_OperatorInput::g_handler = handler; }
