#include "logging/CTimeProfiler.h"

#include "base/CApplicationException.h"
#include "base/CTestID.h"
#include "logging/streams/CUIManagerV1_0.h"
#include "logging/streams/IUIManager.h"
#include "platform/Clock.h"
#include "platform/WinFormat.h"
#include "repository/IGlobalRepository.h"

#include <atomic>
#include <bit>

namespace {

const char* const kClassNames[32] = {
    "OTHER",
    "ALG_MGR",
    "ALG",
    "MEAS_MGR",
    "CALL_MGR",
    "CALL",
    "PHONE",
    "IEEE488",
    "TEST_ENV_MGR",
    "SIG_GEN",
    "IEEE488_RD",
    "IEEE488_WR",
    "RF_LINK_MGR",
    "PLACEHOLDER",
    "PLACEHOLDER",
    "PLACEHOLDER",
    "TRUX_LOG_IO",
    "TRUX_LOG_FN",
    "TRUX_LOG_RET",
    "TRUX_LOG_ASYNC",
    "TRUX_LOG_ERR",
    "TRUX_LOG_IO_AHDLC",
    "TRUX_LOG_FN_AHDLC",
    "TRUX_LOG_RET_AHDLC",
    "TRUX_LOG_INF_AHDLC",
    "TRUX_LOG_C_HIGH_LEVEL_START",
    "TRUX_LOG_IO_DEV",
    "TRUX_LOG_FN_DEV",
    "TRUX_LOG_RET_DEV",
    "TRUX_LOG_INF_DEV",
    "TRUX_LOG_C_HIGH_LEVEL_STOP",
    "LOG_LEVEL_TRANSLATE_ERROR",
};

std::atomic<int32_t> g_sequence{0};

// Keys of the profile log's values: label only, no units.
const ParamKey kTestIdKey("TestID");
const ParamKey kTestDurationKey("TestDuration");
const ParamKey kProfileClassKey("ProfileClass");
const ParamKey kContextStackKey("ContextStack");
const ParamKey kContextKey("Context");
const ParamKey kDurationKey("Duration");
const ParamKey kTimeStampKey("TimeStamp");
const ParamKey kContextCountKey("ContextCount");
const ParamKey kTotalDurationKey("TotalDuration");

} // namespace

struct CTimeProfiler::ProfileRecord {
    uint32_t category = 0;
    std::string name;
    std::string stack;
    uint32_t startTick = 0;
    uint32_t durationMs = 0;
    SYSTEMTIME startTime;
};

// ------------------------------------------------------------------ CTimestamp

CTimeProfiler::CTimestamp::CTimestamp(const std::string& name, uint32_t categoryMask)
    : m_name(name), m_category(categoryMask), m_sequence(g_sequence.fetch_add(1))
{
}

CTimeProfiler::CTimestamp::~CTimestamp()
{
    if (m_profiler)
        m_profiler->Stop(*this);
}

// ----------------------------------------------------------------- CTimeProfiler

CTimeProfiler::Settings CTimeProfiler::ReadSettings()
{
    Settings s;
    IGlobalRepository* repository = GetGlobalRepository();
    try {
        s.enabled = repository->GetBool("EnableProfiling");
    } catch (const CApplicationException&) {
        s.enabled = false;
    }
    s.profileMask = kDefaultProfilerMask;
    if (s.enabled) {
        try {
            s.profileMask = static_cast<uint32_t>(repository->GetInt("ProfilerBitMask"));
        } catch (const CApplicationException&) {
            s.profileMask = kDefaultProfilerMask;
        }
    }
    try {
        s.sequenceWindowMask = static_cast<uint32_t>(repository->GetInt("SequenceWindowBitMask"));
    } catch (const CApplicationException&) {
        s.sequenceWindowMask = kDefaultSequenceWindowMask;
    }
    return s;
}

CTimeProfiler::CTimeProfiler(const Settings& settings)
    : m_adapter(GetXMLDataLoggerAdapter()), m_settings(settings)
{
    m_sink = [](const SYSTEMTIME& time, const std::string& context, const std::string& category) {
        GetUIManager()->WriteTpl(time, context, category);
    };
}

CTimeProfiler::~CTimeProfiler() = default;

void CTimeProfiler::SetSequenceWindowSink(SequenceWindowSink sink)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_sink = std::move(sink);
}

void CTimeProfiler::profileClassToString(uint32_t mask, std::string& out)
{
    int index = mask == 0 ? 0 : std::countr_zero(mask);
    out = kClassNames[index];
}

void CTimeProfiler::ContextStackTextLocked(std::string& out) const
{
    if (m_contextStack.empty()) {
        out = "---";
        return;
    }
    out.clear();
    for (size_t i = 0; i < m_contextStack.size(); ++i) {
        if (i)
            out += ' ';
        out += m_contextStack[i];
    }
}

void CTimeProfiler::GetContextStackText(std::string& out) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    ContextStackTextLocked(out);
}

void CTimeProfiler::SendSequenceWindowLine(const CTimestamp& ts)
{
    SYSTEMTIME now = GetLocalSystemTime();
    std::string category;
    profileClassToString(ts.m_category, category);
    SequenceWindowSink sink;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        sink = m_sink;
    }
    if (sink)
        sink(now, ts.m_name, category);
}

void CTimeProfiler::Start(CTimestamp& ts)
{
    if (m_settings.enabled && (m_settings.profileMask & ts.m_category) != 0) {
        std::lock_guard<std::mutex> guard(m_lock);
        ProfileRecord record;
        record.category = ts.m_category;
        record.name = ts.m_name;
        record.startTick = platform::GetTickCount();
        record.startTime = GetLocalSystemTime();
        ContextStackTextLocked(record.stack);
        if (m_recording) {
            m_records.push_back(std::move(record));
            m_open[ts.m_sequence] = m_records.size() - 1;
            m_contextStack.push_back(ts.m_name);
        }
        ts.m_profiler = this;
    }
    if ((m_settings.sequenceWindowMask & ts.m_category) != 0)
        SendSequenceWindowLine(ts);
}

void CTimeProfiler::Stop(CTimestamp& ts)
{
    if (!m_settings.enabled)
        return;
    std::lock_guard<std::mutex> guard(m_lock);
    if (!m_recording)
        return;
    auto it = m_open.find(ts.m_sequence);
    if (it == m_open.end() || (m_settings.profileMask & ts.m_category) == 0)
        return;
    if (!m_contextStack.empty())
        m_contextStack.pop_back();  // strictly last in, first out
    ProfileRecord& record = m_records[it->second];
    record.durationMs = platform::GetTickCount() - record.startTick;
    Totals& totals = m_totals[{ts.m_category, ts.m_name}];
    totals.count += 1;
    totals.totalMs += record.durationMs;
    m_open.erase(it);
    ts.m_profiler = nullptr;
}

void CTimeProfiler::LogPoint(CTimestamp& ts)
{
    if (m_settings.enabled && (m_settings.profileMask & ts.m_category) != 0) {
        std::lock_guard<std::mutex> guard(m_lock);
        ProfileRecord record;
        record.category = ts.m_category;
        record.name = ts.m_name;
        record.startTime = GetLocalSystemTime();
        record.startTick = platform::GetTickCount();
        ContextStackTextLocked(record.stack);
        if (m_recording)
            m_records.push_back(std::move(record));
    }
    if ((m_settings.sequenceWindowMask & ts.m_category) != 0)
        SendSequenceWindowLine(ts);
}

void CTimeProfiler::BeginProfileLog()
{
    if (!m_settings.enabled)
        return;
    m_adapter.SelectLogger(-1);
    if (IDataLogger* logger = m_adapter.CurrentLogger())
        logger->BeginTestCollection("Time Profiler");
    std::lock_guard<std::mutex> guard(m_lock);
    m_totals.clear();
    m_recording = false;
    m_dataSetCounter = 0;
}

void CTimeProfiler::BeginTest(const CTestID& testIdentifier) { BeginTest(testIdentifier.name, testIdentifier.label); }

void CTimeProfiler::BeginTest(const std::string& identifierText, const std::string& extendedName)
{
    m_testStartTick = platform::GetTickCount();
    if (!m_settings.enabled)
        return;
    std::lock_guard<std::mutex> guard(m_lock);
    m_adapter.SelectLogger(-1);
    m_open.clear();
    m_records.clear();
    m_contextStack.clear();
    if (IDataLogger* logger = m_adapter.CurrentLogger()) {
        logger->BeginTest("Profiler");
        logger->SetTestExtendedName(extendedName);
        logger->BeginDataSetCollection();
        logger->BeginDataSet(m_dataSetCounter);
    }
    m_headerDataSetId = m_dataSetCounter++;
    m_adapter.LogInputText(kTestIdKey, identifierText);
    m_recording = true;
}

uint32_t CTimeProfiler::EndTest()
{
    uint32_t duration = platform::GetTickCount() - m_testStartTick;
    if (!m_settings.enabled)
        return duration;
    std::lock_guard<std::mutex> guard(m_lock);
    m_adapter.SelectLogger(-1);
    m_recording = false;
    m_adapter.LogResultUnsignedLong(kTestDurationKey, duration, true);
    IDataLogger* logger = m_adapter.CurrentLogger();
    if (logger)
        logger->BeginDataSetCollection();
    std::string category;
    for (const ProfileRecord& record : m_records) {
        if (logger)
            logger->BeginDataSet(m_dataSetCounter);
        ++m_dataSetCounter;
        profileClassToString(record.category, category);
        m_adapter.LogInputText(kProfileClassKey, category);
        m_adapter.LogInputText(kContextStackKey, record.stack);
        m_adapter.LogInputText(kContextKey, record.name);
        m_adapter.LogResultText(kDurationKey, CXMLDataLoggerAdapter::FormatUnsigned(record.durationMs), true);
        const SYSTEMTIME& t = record.startTime;
        m_adapter.LogResultText(kTimeStampKey,
                                platform::WinFormat("%02u:%02u:%02u:%03u", t.wHour, t.wMinute, t.wSecond, t.wMilliseconds),
                                true);
        m_adapter.AddDataSetReference(m_headerDataSetId);
    }
    m_records.clear();
    m_open.clear();
    // Finished without the stream logger's hand-over to the automation
    // server: the server files that text as the log of the node that is
    // running, and the profile would replace the node's own test log.
    if (logger)
        logger->IDataLogger::EndTest(1, "", "");
    return duration;
}

void CTimeProfiler::SetUUTInfo(const std::string& id, const std::string& swBuildId, const std::string& type,
                               const std::string& basebandId)
{
    if (!m_settings.enabled)
        return;
    m_adapter.SelectLogger(-1);
    if (IDataLogger* logger = m_adapter.CurrentLogger())
        logger->SetUUT(id, swBuildId, type, basebandId);
}

void CTimeProfiler::WriteContextTable()
{
    if (!m_settings.enabled)
        return;
    m_adapter.SelectLogger(-1);
    IDataLogger* logger = m_adapter.CurrentLogger();
    if (!logger)
        return;
    logger->BeginTest("ContextCounter");
    logger->BeginDataSetCollection();
    std::string category;
    for (const auto& [key, totals] : m_totals) {
        m_headerDataSetId = m_dataSetCounter;
        logger->BeginDataSet(m_dataSetCounter++);
        profileClassToString(key.first, category);
        m_adapter.LogInputText(kProfileClassKey, category);
        m_adapter.LogInputText(kContextKey, key.second);
        m_adapter.LogInputText(kContextCountKey, CXMLDataLoggerAdapter::FormatUnsigned(totals.count));
        m_adapter.LogInputText(kTotalDurationKey, CXMLDataLoggerAdapter::FormatUnsigned(totals.totalMs));
    }
}

void CTimeProfiler::WriteProfileLog(const std::string& path)
{
    if (!m_settings.enabled)
        return;
    m_adapter.SelectLogger(-1);
    WriteContextTable();
    IDataLogger* logger = m_adapter.CurrentLogger();
    if (!logger)
        return;
    try {
        std::string stylesheet = GetGlobalRepository()->GetString("ProfilerStylesheet");
        logger->SetStylesheet(stylesheet);
    } catch (const CApplicationException&) {
        // No stylesheet setting: the log is written without one.
    }
    logger->Write(path, true, false);
}

CTimeProfiler& GetTimeProfiler()
{
    static CTimeProfiler profiler(CTimeProfiler::ReadSettings());
    return profiler;
}
