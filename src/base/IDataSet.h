#pragma once
// A data set: the keyed store of typed input parameters and results (each
// with optional limits) in which a test node hands its inputs to an
// algorithm and the algorithm hands back measurements, verdicts and errors.
// Always held through RefPtr<IDataSet>; made with RefPtr<IDataSet>::MakeNew.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "base/CApplicationException.h"
#include "base/CGenericData.h"
#include "base/IGenericData.h"
#include "base/ParamKey.h"
#include "base/RefPtr.h"

// Lower and upper limit of a value; either may be null.
class CLimits {
public:
    CLimits() = default;
    CLimits(const CLimits& other);
    CLimits& operator=(const CLimits& other);
    virtual ~CLimits() = default;

    RefPtr<IGenericData> lower;
    RefPtr<IGenericData> upper;
    std::map<std::string, RefPtr<IGenericData>> namedLimits;
};

// An input parameter: its value and optional limits. Copies are deep.
class CParameter {
public:
    CParameter() = default;
    explicit CParameter(IGenericData* v) : value(v) {}
    CParameter(const CParameter& other);
    CParameter& operator=(const CParameter& other);
    virtual ~CParameter() = default;

    RefPtr<IGenericData> value;
    RefPtr<CLimits> limits;
};

// A result: its writer's verdict, value, optional limits and the result code
// that a failing evaluation stores. Copies are deep.
class CResult {
public:
    CResult() = default;
    explicit CResult(IGenericData* v) : value(v) {}
    CResult(const CResult& other);
    CResult& operator=(const CResult& other);
    virtual ~CResult() = default;

    bool status = true;
    RefPtr<IGenericData> value;
    RefPtr<CLimits> limits;
    int32_t code = 0;
};

struct ResultText {
    ParamKey key;
    std::string text;
    bool status = true;
};

struct ParameterText {
    ParamKey key;
    std::string text;
};

class IDataSet {
public:
    IDataSet();
    IDataSet(const IDataSet& other);
    IDataSet& operator=(const IDataSet&) = delete;

    virtual int32_t GetId() const { return id_; }
    virtual ~IDataSet();
    // A new data set (owned by the caller) with deep copies of parameters,
    // results, exceptions and referenced log ids; no text results; a new id.
    virtual IDataSet* Clone() const = 0;
    // True when a result is stored under the key and lies within its limits;
    // a failing result gets the given key's result code.
    virtual bool EvaluateResult(const ParamKey& key);
    // EvaluateResult over the results in key order, stopping at the first failure.
    virtual bool EvaluateAllResults();
    // The stored keys of all failing results, in key order (evaluates every result).
    virtual void GetResultKeys(std::vector<ParamKey>& keys);
    // Throws when the parameter is missing or lies outside its limits.
    virtual void CheckParameterLimits(const ParamKey& key);
    virtual void CheckAllParameterLimits();
    virtual void GetResultTexts(std::vector<ResultText>& out) const;
    virtual void GetTextResultTexts(std::vector<ResultText>& out) const;
    virtual void GetParameterTexts(std::vector<ParameterText>& out) const;

    bool HasParameter(const ParamKey& key) const;
    bool HasResult(const ParamKey& key) const;
    bool HasTextResult(const ParamKey& key) const;
    bool HasParameterLimits(const ParamKey& key) const;
    bool HasParameterLowerLimit(const ParamKey& key) const;
    bool HasParameterUpperLimit(const ParamKey& key) const;
    bool HasResultLimits(const ParamKey& key) const;
    bool HasResultLowerLimit(const ParamKey& key) const;
    bool HasResultUpperLimit(const ParamKey& key) const;

    RefPtr<IGenericData> GetParameterValue(const ParamKey& key) const;
    RefPtr<IGenericData> GetParameterLowerLimit(const ParamKey& key) const;
    RefPtr<IGenericData> GetParameterUpperLimit(const ParamKey& key) const;
    RefPtr<IGenericData> GetResultValue(const ParamKey& key) const;
    RefPtr<IGenericData> GetResultLowerLimit(const ParamKey& key) const;
    RefPtr<IGenericData> GetResultUpperLimit(const ParamKey& key) const;
    std::string GetTextResult(const ParamKey& key) const;
    std::string GetParameterText(const ParamKey& key) const;
    std::string GetResultText(const ParamKey& key) const;
    std::string GetResultLowerLimitText(const ParamKey& key) const;
    std::string GetResultUpperLimitText(const ParamKey& key) const;

    // The result's verdict as its writer set it and the code a failing
    // evaluation stored; both throw "GENERAL_RESULT_NOT_FOUND" when missing.
    bool GetResultStatus(const ParamKey& key) const;
    int32_t GetResultCode(const ParamKey& key) const;
    void SetResultCode(const ParamKey& key, int32_t code);

    void RemoveResult(const ParamKey& key);
    void SetParameterKeyAttribute(const ParamKey& key, int32_t lp);
    // Stores a text result (a link entry of the result log): a new key is
    // appended to the text-result order, an existing entry gets the text.
    void SetTextResult(const ParamKey& key, const std::string& text);

    void AddException(const CApplicationException& e) { exceptions_.push_back(e); }
    void GetExceptions(std::vector<CApplicationException>& out) const { out = exceptions_; }
    const std::vector<CApplicationException>& Exceptions() const { return exceptions_; }
    void AddReferencedLogId(int32_t id) { referencedLogIds_.push_back(id); }
    void GetReferencedLogIds(std::vector<int32_t>& out) const { out = referencedLogIds_; }

    // Run timer of the data set (tick counts of the process clock).
    // The first start is kept; later starts do nothing.
    void StartRunTimer();
    // Records the stop tick and returns it; 0 when it was stopped before.
    uint32_t StopRunTimer();
    bool HasRunTime() const { return started_ && stopped_; }
    // 0 when not started; else end - start, end being the stop tick or, while
    // running, the tick count now (a wrapped counter gives end - start - 1).
    uint32_t GetRunTimeMs() const;
    void ClearRunTimer() { started_ = stopped_ = false; }
    // The same timer under the names the node phases use.
    void MarkStartTime() { StartRunTimer(); }
    void MarkEndTime() { StopRunTimer(); }

    // The stored parameter keys in key-text order.
    std::vector<ParamKey> GetParameterKeys() const;
    // The stored result keys in the order of first store.
    std::vector<ParamKey> GetResultKeysInOrder() const;
    // The stored result keys in key-text order.
    std::vector<ParamKey> GetResultKeysByText() const;

    template <class T>
    void SetParameter(const ParamKey& key, const T& value);
    template <class T>
    void SetResult(const ParamKey& key, const T& value);
    template <class T>
    void SetFailedResult(const ParamKey& key, const T& value);
    template <class T>
    void AddResult(const ParamKey& key, const T& value);
    template <class T, class L = T>
    void SetResultWithLowerLimit(ParamKey& key, const T& value, const L& lower, int32_t code);
    template <class T, class L = T>
    void SetResultWithUpperLimit(ParamKey& key, const T& value, const L& upper, int32_t code);
    template <class T, class L = T>
    void SetResultWithBothLimits(ParamKey& key, const T& value, const L& lower, const L& upper,
                                 int32_t code);
    // The same for a short-lived key (the code written into it is dropped).
    template <class T, class L = T>
    void SetResultWithLowerLimit(ParamKey&& key, const T& value, const L& lower, int32_t code) {
        SetResultWithLowerLimit<T, L>(key, value, lower, code);
    }
    template <class T, class L = T>
    void SetResultWithUpperLimit(ParamKey&& key, const T& value, const L& upper, int32_t code) {
        SetResultWithUpperLimit<T, L>(key, value, upper, code);
    }
    template <class T, class L = T>
    void SetResultWithBothLimits(ParamKey&& key, const T& value, const L& lower, const L& upper, int32_t code) {
        SetResultWithBothLimits<T, L>(key, value, lower, upper, code);
    }
    // Parameter limits (for nodes that check their inputs before a run).
    template <class L>
    void SetParameterLimits(const ParamKey& key, const L& lower, const L& upper);
    template <class T>
    void GetParameter(const ParamKey& key, T& out) const;
    template <class T>
    void GetResult(const ParamKey& key, T& out) const;

    // Result code that a limit setter passes to keep the key's code.
    static constexpr int32_t kKeepResultCode = 624;

    struct ParamEntry {
        ParamKey key;
        CParameter param;
    };
    struct ResultEntry {
        ParamKey key;
        CResult result;
    };
    // The results by key text (stored key and result).
    const std::map<std::string, ResultEntry>& GetResultMap() const { return results_; }

protected:
    struct TextEntry {
        ParamKey key;
        std::string text;
    };

    const ParamEntry& FindParameter(const ParamKey& key, int line) const;
    const ResultEntry& FindResult(const ParamKey& key, int line) const;
    ResultEntry* FindResultEntry(const std::string& key);
    ParamEntry* FindParamEntry(const std::string& key);
    // Stores the value in the result entry (new or existing); the entry.
    template <class T>
    ResultEntry& StoreResult(const ParamKey& key, const T& value);
    template <class T>
    static void StoreInto(RefPtr<IGenericData>& holder, const T& value);
    template <class L>
    void AttachLimits(ParamKey& key, const L* lower, const L* upper, int32_t code);

    [[noreturn]] static void Throw(const char* name, const std::string& key, int line);
    [[noreturn]] static void ThrowTemplate(const char* name, const std::string& key, int line);

    int32_t id_;
    std::map<std::string, ParamEntry> parameters_;
    std::vector<ParamKey> parameterOrder_;
    std::map<std::string, ResultEntry> results_;
    std::map<std::string, TextEntry> textResults_;
    std::vector<ParamKey> resultOrder_;
    std::vector<ParamKey> textResultOrder_;
    std::vector<CApplicationException> exceptions_;
    std::vector<int32_t> referencedLogIds_;
    uint32_t startTick_ = 0;
    uint32_t endTick_ = 0;
    bool started_ = false;
    bool stopped_ = false;
};

class CGenericDataSet : public IDataSet {
public:
    CGenericDataSet() = default;
    CGenericDataSet(const CGenericDataSet& other) = default;
    IDataSet* Clone() const override { return new CGenericDataSet(*this); }
};

template <>
RefPtr<IDataSet> RefPtr<IDataSet>::MakeNew();

// ---- templates ----

template <class T>
void IDataSet::StoreInto(RefPtr<IGenericData>& holder, const T& value) {
    if (auto* same = dynamic_cast<CGenericData<T>*>(holder.get())) {
        same->SetValue(value);
        return;
    }
    // A value of another type replaces the holder: the stored type is always
    // the type of the last store, so later typed reads are checked against it.
    KeyFormatter f = holder ? holder->formatter : nullptr;
    holder = RefPtr<IGenericData>(new CGenericData<T>(value));
    holder->SetFormatter(f);
}

template <class T>
void IDataSet::SetParameter(const ParamKey& key, const T& value) {
    auto it = parameters_.find(key.key);
    if (it == parameters_.end()) {
        parameterOrder_.push_back(key);
        it = parameters_.emplace(key.key, ParamEntry{key, CParameter(new CGenericData<T>(value))}).first;
    } else {
        StoreInto(it->second.param.value, value);
    }
    it->second.param.value->SetFormatter(key.formatter);
}

template <class T>
IDataSet::ResultEntry& IDataSet::StoreResult(const ParamKey& key, const T& value) {
    auto it = results_.find(key.key);
    if (it == results_.end()) {
        it = results_.emplace(key.key, ResultEntry{key, CResult(new CGenericData<T>(value))}).first;
        resultOrder_.push_back(key);
    } else {
        StoreInto(it->second.result.value, value);
    }
    return it->second;
}

template <class T>
void IDataSet::SetResult(const ParamKey& key, const T& value) {
    ResultEntry& e = StoreResult(key, value);
    e.result.value->SetFormatter(key.formatter);
    e.result.status = true;
}

template <class T>
void IDataSet::SetFailedResult(const ParamKey& key, const T& value) {
    StoreResult(key, value).result.status = false;
}

template <class T>
void IDataSet::AddResult(const ParamKey& key, const T& value) {
    if (results_.count(key.key)) return;
    results_.emplace(key.key, ResultEntry{key, CResult(new CGenericData<T>(value))});
    resultOrder_.push_back(key);
}

template <class L>
void IDataSet::AttachLimits(ParamKey& key, const L* lower, const L* upper, int32_t code) {
    CResult& r = results_.find(key.key)->second.result;
    if (r.limits.IsNull()) r.limits = RefPtr<CLimits>(new CLimits());
    if (lower) r.limits->lower = RefPtr<IGenericData>(new CGenericData<L>(*lower));
    if (upper) r.limits->upper = RefPtr<IGenericData>(new CGenericData<L>(*upper));
    if (code != kKeepResultCode) key.resultCode = code;
}

template <class T, class L>
void IDataSet::SetResultWithLowerLimit(ParamKey& key, const T& value, const L& lower, int32_t code) {
    AddResult(key, value);
    AttachLimits<L>(key, &lower, nullptr, code);
}

template <class T, class L>
void IDataSet::SetResultWithUpperLimit(ParamKey& key, const T& value, const L& upper, int32_t code) {
    AddResult(key, value);
    AttachLimits<L>(key, nullptr, &upper, code);
}

template <class T, class L>
void IDataSet::SetResultWithBothLimits(ParamKey& key, const T& value, const L& lower, const L& upper,
                                       int32_t code) {
    AddResult(key, value);
    AttachLimits<L>(key, &lower, &upper, code);
}

template <class L>
void IDataSet::SetParameterLimits(const ParamKey& key, const L& lower, const L& upper) {
    ParamEntry* e = FindParamEntry(key.key);
    if (!e) ThrowTemplate("GENERAL_PARAMETER_NOT_FOUND", key.key, __LINE__);
    if (e->param.limits.IsNull()) e->param.limits = RefPtr<CLimits>(new CLimits());
    e->param.limits->lower = RefPtr<IGenericData>(new CGenericData<L>(lower));
    e->param.limits->upper = RefPtr<IGenericData>(new CGenericData<L>(upper));
}

template <class T>
void IDataSet::GetParameter(const ParamKey& key, T& out) const {
    auto it = parameters_.find(key.key);
    if (it == parameters_.end()) ThrowTemplate("GENERAL_PARAMETER_NOT_FOUND", key.key, __LINE__);
    try {
        it->second.param.value->GetValueAs(out);
    } catch (CApplicationException& e) {
        e.SetMessageText(key.key + ": " + e.GetMessageText());
        throw;
    }
}

template <class T>
void IDataSet::GetResult(const ParamKey& key, T& out) const {
    auto it = results_.find(key.key);
    if (it == results_.end()) ThrowTemplate("GENERAL_RESULT_NOT_FOUND", key.key, __LINE__);
    try {
        it->second.result.value->GetValueAs(out);
    } catch (CApplicationException& e) {
        e.SetMessageText(key.key + ": " + e.GetMessageText());
        throw;
    }
}
