#pragma once
// The process-wide front of the data loggers: one logger per test id (the
// index of the unit under test; the time profiler uses -1), a current id, and
// typed logging operations that turn a ParamKey and a value into an input or
// a result of the current data set. Not locked: used on the test thread.
#include "base/ParamKey.h"
#include "logging/IDataLogger.h"
#include "platform/WinFormat.h"

#include <cstdint>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <type_traits>

class CXMLDataLoggerAdapter {
public:
    // Empty map, current id -1. Creates and at once discards a logger of id
    // -1, so an unknown data-logger version already fails here.
    CXMLDataLoggerAdapter();
    virtual void AddDataSetReference(int32_t id);
    virtual bool IsPassed();
    virtual ~CXMLDataLoggerAdapter();
    CXMLDataLoggerAdapter(const CXMLDataLoggerAdapter&) = delete;
    CXMLDataLoggerAdapter& operator=(const CXMLDataLoggerAdapter&) = delete;

    // Makes testId current, creating its logger when it has none (factory
    // errors propagate; the id is current nevertheless).
    void SelectLogger(int32_t testId);
    int32_t GetCurrentTestId() const { return m_currentId; }
    // The current logger; null when the current id has none.
    IDataLogger* CurrentLogger();
    // The logger of an id; null when there is none.
    IDataLogger* GetLogger(int32_t testId);

    void LogInputText(const ParamKey& key, const std::string& text);
    void LogInputUnsigned(const ParamKey& key, uint32_t value);
    template <class T>
    void LogInput(const ParamKey& key, const T& value)
    {
        LogInputText(key, FormatValue(value));
    }
    void LogResultText(const ParamKey& key, const std::string& text, bool valid);
    void LogResultUnsigned(const ParamKey& key, uint32_t value, bool valid);
    void LogResultUnsignedLong(const ParamKey& key, uint64_t value, bool valid);

    static std::string FormatUnsignedLong(uint64_t value);
    static std::string FormatUnsigned(uint32_t value);
    static std::string FormatText(const std::string& text);

    // A value as decimal text; floating values as the Windows run time
    // streams them ("%g": "1e-005").
    template <class T>
    static std::string FormatValue(const T& value)
    {
        if constexpr (std::is_same_v<T, bool>)
            return value ? "1" : "0";
        else if constexpr (std::is_floating_point_v<T>)
            return platform::WinFormat("%g", static_cast<double>(value));
        else if constexpr (std::is_same_v<T, char> || std::is_same_v<T, signed char> || std::is_same_v<T, unsigned char>)
            return std::string(1, static_cast<char>(value));
        else if constexpr (std::is_integral_v<T>)
            return std::to_string(value);
        else if constexpr (std::is_convertible_v<T, std::string>)
            return std::string(value);
        else {
            std::ostringstream s;
            s << value;
            return s.str();
        }
    }

private:
    std::map<int32_t, std::unique_ptr<IDataLogger>> m_loggers;
    int32_t m_currentId = -1;
};

// The process-wide adapter, built on first use, destroyed at process exit.
CXMLDataLoggerAdapter& GetXMLDataLoggerAdapter();
