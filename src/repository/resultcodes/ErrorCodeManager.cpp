#include "repository/resultcodes/ErrorCodeManager.h"

#include <cstring>
#include <iterator>

#include "base/CApplicationException.h"
#include "base/ExceptionNames.h"

namespace {
bool& TableLoaded() {
    static bool loaded = false;
    return loaded;
}

ErrorCodeRecord RecordOf(const ErrorCodeTableRow& row) {
    return ErrorCodeRecord{row.number, row.name, row.severity, row.description, row.code, row.context};
}
}  // namespace

ErrorCodeManager::ErrorCodeManager() { LoadErrorCodeTable(); }

ErrorCodeManager::~ErrorCodeManager() = default;

bool ErrorCodeManager::IsTableEnd(const ErrorCodeTableRow& row) {
    return row.number == 0 && row.severity == 0 && std::strcmp(row.description, "") == 0 &&
           std::strcmp(row.code, "") == 0;
}

void ErrorCodeManager::LoadErrorCodeTable() {
    if (TableLoaded()) return;
    auto& byNumber = GetErrorCodeNumberIndex();
    auto& byDescription = GetErrorCodeDescriptionIndex();
    for (int i = 0; i < kErrorCodeTableSize && !IsTableEnd(ErrorCodeTable[i]); ++i) {
        ErrorCodeRecord record = RecordOf(ErrorCodeTable[i]);
        byNumber.emplace(record.number, record);           // first entry stays
        byDescription.emplace(record.description, record);  // first row wins
    }
    TableLoaded() = true;
}

void ErrorCodeManager::AddErrorCode(ErrorCode code) {
    // upper bound of equal keys: a new code goes after those of its severity
    codes_.emplace(static_cast<int>(code.GetFlag()), code);
}

ErrorCode ErrorCodeManager::GetErrorCode() {
    if (codes_.empty()) {
        ErrorCode none(0);
        AddErrorCode(none);
        return none;
    }
    return std::prev(codes_.end())->second;
}

std::string ErrorCodeManager::CreateErrorCode(const std::string& description, const std::string& context) {
    auto& byNumber = GetErrorCodeNumberIndex();
    auto& byDescription = GetErrorCodeDescriptionIndex();
    const std::string composed = context + "_" + description;

    // The composed text may already name a code: the one derived earlier for
    // this very pair (nothing to do), or an unrelated one (a table row whose
    // description reads the same, or the code of another pair). Reusing an
    // unrelated code would report it, with its severity, in place of this one.
    auto isThisPair = [&](const ErrorCodeRecord& r) {
        return !r.context.empty() && r.context == context && r.description == description;
    };
    auto found = byDescription.find(composed);
    if (found != byDescription.end() && isThisPair(found->second)) return composed;
    for (auto it = byNumber.lower_bound(kErrorCodeTableRows); it != byNumber.end(); ++it) {
        if (isThisPair(it->second)) return it->second.name;
    }

    try {
        ErrorCode base(description);
        ErrorCodeRecord record;
        record.number = static_cast<int32_t>(byNumber.size());
        record.name = composed;
        if (found != byDescription.end()) {
            record.name = composed + "#" + std::to_string(record.number);
            for (int n = 1; byDescription.count(record.name) != 0; ++n) {
                record.name = composed + "#" + std::to_string(record.number) + "." + std::to_string(n);
            }
        }
        record.severity = base.GetFlag();
        record.description = description;
        record.code = base.GetCode();
        record.context = context;
        byNumber.emplace(record.number, record);
        byDescription.emplace(record.name, record);
        return record.name;
    } catch (...) {
        throw CApplicationException(ExceptionNames::GENERAL_EXCEPTION, "Error creating errorCode: " + composed,
                                    "ErrorCodes\\ErrorCodeManager", 100, "");
    }
}
