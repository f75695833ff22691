#pragma once
// Keeps the result codes raised while one test logger is open and answers with
// the worst of them; loads the result-code table into the indexes once per
// process and derives context-specific codes at run time.

#include <map>
#include <string>

#include "repository/resultcodes/ErrorCode.h"
#include "repository/resultcodes/ErrorCodeTable.h"

class ErrorCodeManager {
public:
    ErrorCodeManager();
    ErrorCodeManager(const ErrorCodeManager&) = default;
    ErrorCodeManager& operator=(const ErrorCodeManager&) = default;
    virtual ~ErrorCodeManager();

    // Files a copy of the code after the codes of its severity already held.
    void AddErrorCode(ErrorCode code);

    // The last-added code of the highest severity; when nothing is held, adds
    // and returns SYSTEM__COMMON__NO_ERROR.
    ErrorCode GetErrorCode();

    // Makes sure that a code derived from `description` for `context` exists
    // and returns the text under which it is filed (build it with
    // ErrorCode(text)). The text is context + "_" + description, unless that
    // text already names a different code (a table description, or the code
    // derived for another pair); then "#<number>" is appended so that the
    // derived code keeps the severity of its own description. Throws
    // CApplicationException "Error creating errorCode: <text>" when the
    // description is unknown.
    std::string CreateErrorCode(const std::string& description, const std::string& context);

    // Loads the table into the indexes unless that was done before.
    static void LoadErrorCodeTable();

    // True for a row equal to the terminator in number, severity, description
    // and code.
    static bool IsTableEnd(const ErrorCodeTableRow& row);

private:
    std::multimap<int, ErrorCode> codes_;
};
