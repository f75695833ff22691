#include "base/CApplicationException.h"

#include <mutex>
#include <set>
#include <string>

#include "base/ExceptionNames.h"
#include "base/ServiceHooks.h"

namespace {

struct KindSets {
    std::set<std::string> call;
    std::set<std::string> measurement;
    std::set<std::string> testEnvironment;
    std::set<std::string> phone;
};

void Fill(std::set<std::string>& set, const char* const* names) {
    for (; *names; ++names) set.insert(*names);
}

KindSets* g_kindSets = nullptr;
std::once_flag g_kindSetsOnce;

const KindSets& Sets() {
    std::call_once(g_kindSetsOnce, [] {
        static KindSets sets;
        Fill(sets.call, ExceptionNames::CallExceptionNames);
        Fill(sets.measurement, ExceptionNames::MeasurementExceptionNames);
        Fill(sets.testEnvironment, ExceptionNames::TestEnvironmentExceptionNames);
        Fill(sets.phone, ExceptionNames::PhoneExceptionNames);
        g_kindSets = &sets;
    });
    return *g_kindSets;
}

}  // namespace

CApplicationException::CApplicationException(const std::string& name, const std::string& message,
                                             const std::string& sourceFile, int32_t line,
                                             const std::string& context) {
    Sets();
    // Non-virtual calls: the setters of this class during construction.
    CApplicationException::SetMessageText(message);
    CApplicationException::SetName(name);
    sourceFile_ = sourceFile;
    line_ = line;
    CApplicationException::SetContext(context);
}

CApplicationException::CApplicationException(const CApplicationException& other)
    : name_(other.name_),
      message_(other.message_),
      context_(other.context_),
      sourceFile_(other.sourceFile_),
      line_(other.line_) {}

CApplicationException::~CApplicationException() = default;

std::string CApplicationException::GetName() const { return name_; }
std::string CApplicationException::GetMessageText() const { return message_; }
std::string CApplicationException::GetContext() const { return context_; }
void CApplicationException::SetName(const std::string& name) { name_ = name; }
void CApplicationException::SetMessageText(const std::string& message) { message_ = message; }
void CApplicationException::SetContext(const std::string& context) { context_ = context; }

void CApplicationException::GetSourceLocation(std::string& file, int32_t& line) const {
    file = sourceFile_;
    line = line_;
}

void CApplicationException::IsKnownKind() const {
    // Looks the name up and changes nothing.
    const KindSets& s = Sets();
    if (s.call.count(name_) || s.measurement.count(name_) || s.testEnvironment.count(name_)) return;
    (void)s.phone.count(name_);
}

int CApplicationException::GetKind() const {
    const KindSets& s = Sets();
    if (s.call.count(name_)) return kCallExceptionKind;
    if (s.measurement.count(name_)) return kMeasurementExceptionKind;
    if (s.testEnvironment.count(name_)) return kTestEnvironmentExceptionKind;
    if (s.phone.count(name_)) return kPhoneExceptionKind;
    return kGeneralExceptionKind;
}

std::string CApplicationException::GetKindName() const {
    switch (GetKind()) {
        case kGeneralExceptionKind: return "GENERAL_EXCEPTION";
        case kCallExceptionKind: return "CALL_EXCEPTION";
        case kMeasurementExceptionKind: return "MEASUREMENT_EXCEPTION";
        case kTestEnvironmentExceptionKind: return "TESTENVIRONMENT_EXCEPTION";
        case kPhoneExceptionKind: return "PHONE_EXCEPTION";
        default: return "UNKNOWN";
    }
}

std::string CApplicationException::FormatReportText() const {
    std::string text = name_ + ":  " + message_;
    if (line_ != -1) {
        text += "\n   Function info: " + sourceFile_ + "  Line: " + std::to_string(line_);
    }
    return text;
}

namespace {
OperatorErrorDialog g_errorDialog = nullptr;
}

void SetOperatorErrorDialog(OperatorErrorDialog dialog) { g_errorDialog = dialog; }

void CApplicationException::Report() {
    const bool suppressDialog = core_services::RepositoryFlag("suppressModalDlg");
    const std::string text = FormatReportText();
    if (!suppressDialog && g_errorDialog) g_errorDialog(text);
    core_services::WriteErrorLine(text);
}
