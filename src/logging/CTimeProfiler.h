#pragma once
// The time profiler: named timing contexts opened all over the system, nested
// and totalled per test node and written as the profile log (a result log of
// its own, data logger -1); selected categories also go to the client's TPL
// stream as the sequence window.
//
// Times come from the steady millisecond clock (platform/Clock.h), never CPU
// time. With profiling off, Start and Stop take no lock.
#include "base/ParamKey.h"
#include "logging/CXMLDataLoggerAdapter.h"

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

struct CTestID;
struct SYSTEMTIME;

// Category of a timing context: one bit per category (bit n is row n of the
// category names); masks may combine categories.
using ProfileClass = uint32_t;

inline constexpr ProfileClass PROFILE_OTHER = 1u << 0;
inline constexpr ProfileClass PROFILE_ALG_MGR = 1u << 1;
inline constexpr ProfileClass PROFILE_ALG = 1u << 2;
inline constexpr ProfileClass PROFILE_MEAS_MGR = 1u << 3;
inline constexpr ProfileClass PROFILE_CALL_MGR = 1u << 4;
inline constexpr ProfileClass PROFILE_CALL = 1u << 5;
inline constexpr ProfileClass PROFILE_PHONE = 1u << 6;
inline constexpr ProfileClass PROFILE_IEEE488 = 1u << 7;
inline constexpr ProfileClass PROFILE_TEST_ENV_MGR = 1u << 8;
inline constexpr ProfileClass PROFILE_SIG_GEN = 1u << 9;
inline constexpr ProfileClass PROFILE_IEEE488_RD = 1u << 10;
inline constexpr ProfileClass PROFILE_IEEE488_WR = 1u << 11;
inline constexpr ProfileClass PROFILE_RF_LINK_MGR = 1u << 12;
inline constexpr ProfileClass PROFILE_TRUX_LOG_IO = 1u << 16;
inline constexpr ProfileClass PROFILE_TRUX_LOG_FN = 1u << 17;
inline constexpr ProfileClass PROFILE_TRUX_LOG_RET = 1u << 18;
inline constexpr ProfileClass PROFILE_TRUX_LOG_ASYNC = 1u << 19;
inline constexpr ProfileClass PROFILE_TRUX_LOG_ERR = 1u << 20;
inline constexpr ProfileClass PROFILE_TRUX_LOG_IO_AHDLC = 1u << 21;
inline constexpr ProfileClass PROFILE_TRUX_LOG_FN_AHDLC = 1u << 22;
inline constexpr ProfileClass PROFILE_TRUX_LOG_RET_AHDLC = 1u << 23;
inline constexpr ProfileClass PROFILE_TRUX_LOG_INF_AHDLC = 1u << 24;
inline constexpr ProfileClass PROFILE_TRUX_LOG_C_HIGH_LEVEL_START = 1u << 25;
inline constexpr ProfileClass PROFILE_TRUX_LOG_IO_DEV = 1u << 26;
inline constexpr ProfileClass PROFILE_TRUX_LOG_FN_DEV = 1u << 27;
inline constexpr ProfileClass PROFILE_TRUX_LOG_RET_DEV = 1u << 28;
inline constexpr ProfileClass PROFILE_TRUX_LOG_INF_DEV = 1u << 29;
inline constexpr ProfileClass PROFILE_TRUX_LOG_C_HIGH_LEVEL_STOP = 1u << 30;
inline constexpr ProfileClass PROFILE_LOG_LEVEL_TRANSLATE_ERROR = 1u << 31;

// Default masks: every layer except instrument reads and writes; the
// sequence window shows instrument reads and writes and the start and end of
// a phone-library high-level call.
inline constexpr uint32_t kDefaultProfilerMask = 0xF3FF;
inline constexpr uint32_t kDefaultSequenceWindowMask = 0x42000C00;

class CTimeProfiler {
public:
    // A scoped timing handle: built with a name and a category, started with
    // Start, stopped by Stop or by its destructor.
    class CTimestamp {
    public:
        CTimestamp(const std::string& name, uint32_t categoryMask);
        virtual ~CTimestamp();
        CTimestamp(const CTimestamp&) = delete;
        CTimestamp& operator=(const CTimestamp&) = delete;

        int32_t GetSequenceNumber() const { return m_sequence; }
        const std::string& GetName() const { return m_name; }
        uint32_t GetCategory() const { return m_category; }
        bool IsAttached() const { return m_profiler != nullptr; }

    private:
        friend class CTimeProfiler;
        std::string m_name;
        uint32_t m_category;
        CTimeProfiler* m_profiler = nullptr;
        int32_t m_sequence;
    };

    struct Settings {
        bool enabled = false;
        uint32_t profileMask = kDefaultProfilerMask;
        uint32_t sequenceWindowMask = kDefaultSequenceWindowMask;
    };
    // Reads "EnableProfiling", "ProfilerBitMask" and "SequenceWindowBitMask"
    // from the global repository once; unreadable settings take the defaults.
    static Settings ReadSettings();

    explicit CTimeProfiler(const Settings& settings);
    virtual ~CTimeProfiler();
    CTimeProfiler(const CTimeProfiler&) = delete;
    CTimeProfiler& operator=(const CTimeProfiler&) = delete;

    void Start(CTimestamp& ts);
    void Stop(CTimestamp& ts);
    void LogPoint(CTimestamp& ts);

    void BeginProfileLog();
    // The identifier text and the extended name of the node.
    void BeginTest(const std::string& identifierText, const std::string& extendedName);
    void BeginTest(const CTestID& testIdentifier);
    // Milliseconds since the last BeginTest (also with profiling off).
    uint32_t EndTest();
    void SetUUTInfo(const std::string& id, const std::string& swBuildId, const std::string& type,
                    const std::string& basebandId);
    void WriteContextTable();
    void WriteProfileLog(const std::string& path);

    template <class T>
    void LogInput(const ParamKey& key, const T& value)
    {
        if (!m_settings.enabled)
            return;
        m_adapter.SelectLogger(-1);
        if (key.formatter) {
            std::string text;
            key.formatter(&value, text);
            m_adapter.LogInputText(key, text);
        } else {
            m_adapter.LogInput(key, value);
        }
    }

    static void profileClassToString(uint32_t mask, std::string& out);
    void GetContextStackText(std::string& out) const;

    bool IsEnabled() const { return m_settings.enabled; }
    const Settings& GetSettings() const { return m_settings; }

    // Where sequence-window lines go; the UI manager's TPL line by default.
    using SequenceWindowSink = std::function<void(const SYSTEMTIME& time, const std::string& context,
                                                  const std::string& category)>;
    void SetSequenceWindowSink(SequenceWindowSink sink);

private:
    struct ProfileRecord;
    struct Totals {
        uint32_t count = 0;
        uint32_t totalMs = 0;
    };

    void SendSequenceWindowLine(const CTimestamp& ts);
    void ContextStackTextLocked(std::string& out) const;

    CXMLDataLoggerAdapter& m_adapter;
    const Settings m_settings;
    int32_t m_dataSetCounter = 0;
    int32_t m_headerDataSetId = 0;
    uint32_t m_testStartTick = 0;
    std::vector<std::string> m_contextStack;
    bool m_recording = false;
    std::unordered_map<int32_t, size_t> m_open;
    std::vector<ProfileRecord> m_records;
    std::map<std::pair<uint32_t, std::string>, Totals> m_totals;
    mutable std::mutex m_lock;
    SequenceWindowSink m_sink;
};

// The process-wide profiler, built on first use with the repository's
// settings.
CTimeProfiler& GetTimeProfiler();
