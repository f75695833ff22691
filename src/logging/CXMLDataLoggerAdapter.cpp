#include "logging/CXMLDataLoggerAdapter.h"

CXMLDataLoggerAdapter::CXMLDataLoggerAdapter()
{
    std::unique_ptr<IDataLogger> probe;
    CreateXMLDataLogger(probe);
}

CXMLDataLoggerAdapter::~CXMLDataLoggerAdapter() = default;

void CXMLDataLoggerAdapter::SelectLogger(int32_t testId)
{
    m_currentId = testId;
    if (m_loggers.count(testId))
        return;
    std::unique_ptr<IDataLogger> logger;
    CreateXMLDataLogger(logger);
    m_loggers[testId] = std::move(logger);
}

IDataLogger* CXMLDataLoggerAdapter::CurrentLogger() { return GetLogger(m_currentId); }

IDataLogger* CXMLDataLoggerAdapter::GetLogger(int32_t testId)
{
    auto it = m_loggers.find(testId);
    return it == m_loggers.end() ? nullptr : it->second.get();
}

void CXMLDataLoggerAdapter::AddDataSetReference(int32_t id)
{
    if (IDataLogger* logger = CurrentLogger())
        logger->AddDataSetReference(id);
}

bool CXMLDataLoggerAdapter::IsPassed()
{
    IDataLogger* logger = CurrentLogger();
    return logger && logger->IsPassed();
}

void CXMLDataLoggerAdapter::LogInputText(const ParamKey& key, const std::string& text)
{
    IDataLogger* logger = CurrentLogger();
    if (!logger)
        return;
    if (!key.units.empty())
        logger->AddInput(key.label, text, key.units, key.lp, key.base);
    else
        logger->AddInput(key.label, text, key.lp, key.base);
}

void CXMLDataLoggerAdapter::LogInputUnsigned(const ParamKey& key, uint32_t value)
{
    LogInputText(key, FormatUnsigned(value));
}

void CXMLDataLoggerAdapter::LogResultText(const ParamKey& key, const std::string& text, bool valid)
{
    IDataLogger* logger = CurrentLogger();
    if (!logger)
        return;
    if (!key.units.empty())
        logger->AddResult(key.label, text, key.units, key.lp, key.base, valid);
    else
        logger->AddResult(key.label, text, key.lp, key.base, valid);
}

void CXMLDataLoggerAdapter::LogResultUnsigned(const ParamKey& key, uint32_t value, bool valid)
{
    LogResultText(key, FormatUnsigned(value), valid);
}

void CXMLDataLoggerAdapter::LogResultUnsignedLong(const ParamKey& key, uint64_t value, bool valid)
{
    LogResultText(key, FormatUnsignedLong(value), valid);
}

std::string CXMLDataLoggerAdapter::FormatUnsignedLong(uint64_t value) { return std::to_string(value); }
std::string CXMLDataLoggerAdapter::FormatUnsigned(uint32_t value) { return std::to_string(value); }
std::string CXMLDataLoggerAdapter::FormatText(const std::string& text) { return text; }

CXMLDataLoggerAdapter& GetXMLDataLoggerAdapter()
{
    static CXMLDataLoggerAdapter adapter;
    return adapter;
}
