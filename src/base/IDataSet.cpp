#include "base/IDataSet.h"

#include <atomic>
#include <iomanip>
#include <sstream>

#include "base/ServiceHooks.h"
#include "platform/Clock.h"

namespace {

const char kSourceFile[] = "DataSet\\idataset";
const char kTemplateSourceFile[] = "utilities\\dataset\\idataset_templates";

// Process-wide log-id counter; never reused.
std::atomic<int32_t> g_nextDataSetId{0};

RefPtr<IGenericData> CloneHolder(const RefPtr<IGenericData>& h) {
    return h ? RefPtr<IGenericData>(h->Clone()) : RefPtr<IGenericData>();
}

RefPtr<CLimits> CloneLimits(const RefPtr<CLimits>& l) {
    return l ? RefPtr<CLimits>(new CLimits(*l)) : RefPtr<CLimits>();
}

}  // namespace

// ---- CLimits, CParameter, CResult: deep copies ----

CLimits::CLimits(const CLimits& other) { *this = other; }

CLimits& CLimits::operator=(const CLimits& other) {
    if (this == &other) return *this;
    if (other.lower) lower = CloneHolder(other.lower);
    if (other.upper) upper = CloneHolder(other.upper);
    namedLimits.clear();
    for (const auto& [name, holder] : other.namedLimits) namedLimits[name] = CloneHolder(holder);
    return *this;
}

CParameter::CParameter(const CParameter& other) { *this = other; }

CParameter& CParameter::operator=(const CParameter& other) {
    if (this == &other) return *this;
    if (other.value) value = CloneHolder(other.value);
    if (other.limits) limits = CloneLimits(other.limits);
    return *this;
}

CResult::CResult(const CResult& other) { *this = other; }

CResult& CResult::operator=(const CResult& other) {
    if (this == &other) return *this;
    status = other.status;
    if (other.value) value = CloneHolder(other.value);
    if (other.limits) limits = CloneLimits(other.limits);
    code = other.code;
    return *this;
}

// ---- IDataSet ----

IDataSet::IDataSet() : id_(g_nextDataSetId++) {}

IDataSet::IDataSet(const IDataSet& other)
    : id_(g_nextDataSetId++),
      parameters_(other.parameters_),
      parameterOrder_(other.parameterOrder_),
      results_(other.results_),
      resultOrder_(other.resultOrder_),
      exceptions_(other.exceptions_),
      referencedLogIds_(other.referencedLogIds_),
      startTick_(other.startTick_),
      endTick_(other.endTick_),
      started_(other.started_),
      stopped_(other.stopped_) {}

IDataSet::~IDataSet() = default;

template <>
RefPtr<IDataSet> RefPtr<IDataSet>::MakeNew() {
    return RefPtr<IDataSet>(new CGenericDataSet());
}

void IDataSet::Throw(const char* name, const std::string& key, int line) {
    throw CApplicationException(name, key, kSourceFile, line, "");
}

void IDataSet::ThrowTemplate(const char* name, const std::string& key, int line) {
    throw CApplicationException(name, key, kTemplateSourceFile, line, "");
}

IDataSet::ParamEntry* IDataSet::FindParamEntry(const std::string& key) {
    auto it = parameters_.find(key);
    return it == parameters_.end() ? nullptr : &it->second;
}

IDataSet::ResultEntry* IDataSet::FindResultEntry(const std::string& key) {
    auto it = results_.find(key);
    return it == results_.end() ? nullptr : &it->second;
}

const IDataSet::ParamEntry& IDataSet::FindParameter(const ParamKey& key, int line) const {
    auto it = parameters_.find(key.key);
    if (it == parameters_.end()) Throw("GENERAL_PARAMETER_NOT_FOUND", key.key, line);
    return it->second;
}

const IDataSet::ResultEntry& IDataSet::FindResult(const ParamKey& key, int line) const {
    auto it = results_.find(key.key);
    if (it == results_.end()) Throw("GENERAL_RESULT_NOT_FOUND", key.key, line);
    return it->second;
}

bool IDataSet::HasParameter(const ParamKey& key) const { return parameters_.count(key.key) != 0; }
bool IDataSet::HasResult(const ParamKey& key) const { return results_.count(key.key) != 0; }
bool IDataSet::HasTextResult(const ParamKey& key) const { return textResults_.count(key.key) != 0; }

bool IDataSet::HasParameterLimits(const ParamKey& key) const {
    return !FindParameter(key, __LINE__).param.limits.IsNull();
}
bool IDataSet::HasParameterLowerLimit(const ParamKey& key) const {
    const auto& l = FindParameter(key, __LINE__).param.limits;
    return l && l->lower;
}
bool IDataSet::HasParameterUpperLimit(const ParamKey& key) const {
    const auto& l = FindParameter(key, __LINE__).param.limits;
    return l && l->upper;
}
bool IDataSet::HasResultLimits(const ParamKey& key) const {
    return !FindResult(key, __LINE__).result.limits.IsNull();
}
bool IDataSet::HasResultLowerLimit(const ParamKey& key) const {
    const auto& l = FindResult(key, __LINE__).result.limits;
    return l && l->lower;
}
bool IDataSet::HasResultUpperLimit(const ParamKey& key) const {
    const auto& l = FindResult(key, __LINE__).result.limits;
    return l && l->upper;
}

RefPtr<IGenericData> IDataSet::GetParameterValue(const ParamKey& key) const {
    return FindParameter(key, __LINE__).param.value;
}
RefPtr<IGenericData> IDataSet::GetParameterLowerLimit(const ParamKey& key) const {
    const auto& l = FindParameter(key, __LINE__).param.limits;
    if (!l || !l->lower) Throw("GENERAL_RESULT_HAS_NO_MIN_LIMIT", key.key, __LINE__);
    return l->lower;
}
RefPtr<IGenericData> IDataSet::GetParameterUpperLimit(const ParamKey& key) const {
    const auto& l = FindParameter(key, __LINE__).param.limits;
    if (!l || !l->upper) Throw("GENERAL_RESULT_HAS_NO_MAX_LIMIT", key.key, __LINE__);
    return l->upper;
}
RefPtr<IGenericData> IDataSet::GetResultValue(const ParamKey& key) const {
    return FindResult(key, __LINE__).result.value;
}
RefPtr<IGenericData> IDataSet::GetResultLowerLimit(const ParamKey& key) const {
    const auto& l = FindResult(key, __LINE__).result.limits;
    if (!l || !l->lower) Throw("GENERAL_RESULT_HAS_NO_MIN_LIMIT", key.key, __LINE__);
    return l->lower;
}
RefPtr<IGenericData> IDataSet::GetResultUpperLimit(const ParamKey& key) const {
    const auto& l = FindResult(key, __LINE__).result.limits;
    if (!l || !l->upper) Throw("GENERAL_RESULT_HAS_NO_MAX_LIMIT", key.key, __LINE__);
    return l->upper;
}

std::string IDataSet::GetTextResult(const ParamKey& key) const {
    auto it = textResults_.find(key.key);
    if (it == textResults_.end()) Throw("GENERAL_RESULT_NOT_FOUND", key.key, __LINE__);
    return it->second.text;
}
std::string IDataSet::GetParameterText(const ParamKey& key) const {
    return GetParameterValue(key)->ToString();
}
std::string IDataSet::GetResultText(const ParamKey& key) const { return GetResultValue(key)->ToString(); }

std::string IDataSet::GetResultLowerLimitText(const ParamKey& key) const {
    const auto& l = FindResult(key, __LINE__).result.limits;
    if (!l || !l->lower) Throw("GENERAL_RESULT_HAS_NO_MINMAX_LIMITS", key.key, __LINE__);
    return l->lower->ToString();
}
std::string IDataSet::GetResultUpperLimitText(const ParamKey& key) const {
    const auto& l = FindResult(key, __LINE__).result.limits;
    if (!l || !l->upper) Throw("GENERAL_RESULT_HAS_NO_MINMAX_LIMITS", key.key, __LINE__);
    return l->upper->ToString();
}

bool IDataSet::GetResultStatus(const ParamKey& key) const { return FindResult(key, __LINE__).result.status; }
int32_t IDataSet::GetResultCode(const ParamKey& key) const { return FindResult(key, __LINE__).result.code; }
void IDataSet::SetResultCode(const ParamKey& key, int32_t code) {
    ResultEntry* e = FindResultEntry(key.key);
    if (!e) Throw("GENERAL_RESULT_NOT_FOUND", key.key, __LINE__);
    e->result.code = code;
}

void IDataSet::RemoveResult(const ParamKey& key) {
    if (!results_.erase(key.key)) return;
    for (auto it = resultOrder_.begin(); it != resultOrder_.end(); ++it) {
        if (it->key == key.key) {
            resultOrder_.erase(it);
            break;
        }
    }
}

void IDataSet::SetParameterKeyAttribute(const ParamKey& key, int32_t lp) {
    auto it = parameters_.find(key.key);
    if (it == parameters_.end()) return;
    // The entry stays where it is (same key text); only its stored key copy
    // changes, so the value holder and its limits are kept as they are.
    it->second.key.lp = lp;
    for (auto& k : parameterOrder_)
        if (k.key == key.key) k.lp = lp;
}

void IDataSet::SetTextResult(const ParamKey& key, const std::string& text) {
    auto it = textResults_.find(key.key);
    if (it == textResults_.end()) {
        textResults_.emplace(key.key, TextEntry{key, text});
        textResultOrder_.push_back(key);
    } else {
        it->second.text = text;
    }
}

void IDataSet::StartRunTimer() {
    if (started_) return;
    started_ = true;
    startTick_ = platform::GetTickCount();
}

uint32_t IDataSet::StopRunTimer() {
    if (stopped_) return 0;
    stopped_ = true;
    endTick_ = platform::GetTickCount();
    return endTick_;
}

uint32_t IDataSet::GetRunTimeMs() const {
    if (!started_) return 0;
    const uint32_t end = stopped_ ? endTick_ : platform::GetTickCount();
    return end < startTick_ ? end - startTick_ - 1 : end - startTick_;
}

std::vector<ParamKey> IDataSet::GetParameterKeys() const {
    std::vector<ParamKey> keys;
    for (const auto& [text, e] : parameters_) keys.push_back(e.key);
    return keys;
}

std::vector<ParamKey> IDataSet::GetResultKeysByText() const {
    std::vector<ParamKey> keys;
    for (const auto& [text, e] : results_) keys.push_back(e.key);
    return keys;
}

std::vector<ParamKey> IDataSet::GetResultKeysInOrder() const {
    std::vector<ParamKey> keys;
    for (const auto& k : resultOrder_) keys.push_back(results_.at(k.key).key);
    return keys;
}

void IDataSet::GetResultTexts(std::vector<ResultText>& out) const {
    out.clear();
    for (const auto& k : resultOrder_) {
        const ResultEntry& e = results_.at(k.key);
        out.push_back(ResultText{e.key, e.result.value->ToString(), e.result.status});
    }
}

void IDataSet::GetTextResultTexts(std::vector<ResultText>& out) const {
    out.clear();
    for (const auto& k : textResultOrder_) {
        const TextEntry& e = textResults_.at(k.key);
        out.push_back(ResultText{e.key, e.text, true});
    }
}

void IDataSet::GetParameterTexts(std::vector<ParameterText>& out) const {
    out.clear();
    for (const auto& k : parameterOrder_) {
        const ParamEntry& e = parameters_.at(k.key);
        out.push_back(ParameterText{e.key, e.param.value->ToString()});
    }
}

// ---- evaluation ----

namespace {

void WriteFailureLine(const char* head, const std::string& label, const IGenericData& value,
                      const IGenericData& limit) {
    std::ostringstream os;
    os << head << std::left << std::setw(25) << label << " Value : " << std::setw(10) << value.ToString()
       << " Limit : " << std::setw(10) << limit.ToString();
    core_services::WriteErrorLine(os.str());
}

}  // namespace

bool IDataSet::EvaluateResult(const ParamKey& key) {
    ResultEntry* entry = FindResultEntry(key.key);
    const bool log = core_services::RepositoryFlag("logDatasetErrorsToErrorWindow");
    if (entry) {
        CResult& r = entry->result;
        const CLimits* limits = r.limits.get();
        bool failed = false;
        if (limits && limits->lower && !r.value->IsGreaterOrEqual(*limits->lower)) {
            failed = true;
            if (log) WriteFailureLine(" Failed Min Limit :: Result : ", key.label, *r.value, *limits->lower);
        } else if (limits && limits->upper) {
            if (r.value->IsLessOrEqual(*limits->upper)) return true;
            failed = true;
            if (log) WriteFailureLine(" Failed Max Limit :: Result : ", key.label, *r.value, *limits->upper);
        }
        if (!failed) return true;
        r.code = key.resultCode;
    }
    return false;
}

bool IDataSet::EvaluateAllResults() {
    for (const ParamKey& k : GetResultKeysByText())
        if (!EvaluateResult(k)) return false;
    return true;
}

void IDataSet::GetResultKeys(std::vector<ParamKey>& keys) {
    keys.clear();
    for (const ParamKey& k : GetResultKeysByText())
        if (!EvaluateResult(k)) keys.push_back(k);
}

void IDataSet::CheckParameterLimits(const ParamKey& key) {
    if (!HasParameterLimits(key)) return;
    RefPtr<IGenericData> value = GetParameterValue(key);
    RefPtr<IGenericData> lower = GetParameterLowerLimit(key);
    RefPtr<IGenericData> upper = GetParameterUpperLimit(key);
    if (value->IsLessThan(*lower) || value->IsGreaterThan(*upper))
        Throw("GENERAL_PARAMETER_OUT_OF_BOUNDS", key.key, __LINE__);
}

void IDataSet::CheckAllParameterLimits() {
    for (const ParamKey& k : GetParameterKeys()) CheckParameterLimits(k);
}
