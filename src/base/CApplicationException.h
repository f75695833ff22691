#pragma once
// The system-wide exception: an error name (usually a result-code name), a
// message, an optional source location and a context text. Raised by value,
// caught by reference. The error name selects one of five kinds.

#include <cstdint>
#include <string>


class CApplicationException {
public:
    CApplicationException(const std::string& name, const std::string& message,
                          const std::string& sourceFile = std::string(), int32_t line = -1,
                          const std::string& context = std::string());
    CApplicationException(const CApplicationException& other);
    CApplicationException& operator=(const CApplicationException& other) = default;
    virtual ~CApplicationException();

    // Shows the text to the operator (unless "suppressModalDlg" is set) and
    // writes it to the error stream.
    virtual void Report();
    virtual std::string GetName() const;
    virtual std::string GetMessageText() const;
    virtual std::string GetContext() const;
    virtual void SetName(const std::string& name);
    virtual void SetMessageText(const std::string& message);
    virtual void SetContext(const std::string& context);
    virtual void GetSourceLocation(std::string& file, int32_t& line) const;
    virtual void IsKnownKind() const;
    virtual int GetKind() const;
    virtual std::string GetKindName() const;

    // The report text: "<name>:  <message>", plus the source location on a
    // second line when the line is not -1.
    std::string FormatReportText() const;

private:
    std::string name_;
    std::string message_;
    std::string context_;
    std::string sourceFile_;
    int32_t line_ = -1;
};

// Kind numbers of CApplicationException::GetKind.
enum ApplicationExceptionKind {
    kGeneralExceptionKind = 0,
    kCallExceptionKind = 1,
    kMeasurementExceptionKind = 2,
    kTestEnvironmentExceptionKind = 3,
    kPhoneExceptionKind = 4,
};

// The modal error dialog of an interactive front end (blocks until the
// operator closes it). Without one (automation server, autorun) Report only
// writes the error stream.
using OperatorErrorDialog = void (*)(const std::string& text);
void SetOperatorErrorDialog(OperatorErrorDialog dialog);
