#pragma once
// The operator prompt of the common nodes: one text field with a label and a
// preset answer, a title and a caption. The prompt itself comes with the
// common test managers; until one is installed every request raises
// CApplicationException "GENERAL_FEATURE_NOT_SUPPORTED_IN_CURRENT_RELEASE"
// with "operator input is not available in this build yet".

#include <string>

struct OperatorInputRequest {
    std::string label;
    std::string preset;
    std::string title;
    std::string caption;
};

// True and the answer when the operator answered; false when the request failed.
using OperatorInputHandler = bool (*)(const OperatorInputRequest& request, std::string& answer);

bool RequestOperatorInput(const OperatorInputRequest& request, std::string& answer);
// Installs the prompt (nullptr restores the not-available one).
void SetOperatorInputHandler(OperatorInputHandler handler);
