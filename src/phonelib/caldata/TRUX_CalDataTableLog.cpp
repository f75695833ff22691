#include "phonelib/caldata/TRUX_CalDataTableLog.h"

#include <algorithm>
#include <cstdio>

#include "phonelib/diag/DataLogFileHandler.h"

namespace detail_TRUX_CalDataTableLog {

constexpr size_t kCalNvManagerComponent = 2;

size_t Length(const std::variant<const TRUX_NamedDoubleVector*, const TRUX_NamedIntVector*>& column)
{
    return std::visit([](const auto* c) { return c->values.size(); }, column);
}

} // namespace detail_TRUX_CalDataTableLog

void TRUX_CalDataTableLog::SetLogHandler(DataLogFileHandler* log)
{
    if (log != nullptr)
        m_log = log;
}

void TRUX_CalDataTableLog::AddColumn(const TRUX_NamedDoubleVector* column)
{
    if (column == nullptr)
        return;
    m_columns.emplace_back(column);
    m_types.values.push_back(kDouble);
}

void TRUX_CalDataTableLog::AddColumn(const TRUX_NamedIntVector* column, ColumnType type)
{
    if (column == nullptr)
        return;
    m_columns.emplace_back(column);
    m_types.values.push_back(type);
}

void TRUX_CalDataTableLog::Clear()
{
    m_columns.clear();
    m_types.values.clear();
}

int32_t TRUX_CalDataTableLog::GetRowCount() const
{
    if (m_columns.empty())
        return 9999999;
    size_t rows = detail_TRUX_CalDataTableLog::Length(m_columns.front());
    for (const Column& c : m_columns)
        rows = std::min(rows, detail_TRUX_CalDataTableLog::Length(c));
    return static_cast<int32_t>(rows);
}

void TRUX_CalDataTableLog::LogText(const std::string& text, uint32_t category) const
{
    if (m_log == nullptr || !m_log->IsComponentLogEnabled(detail_TRUX_CalDataTableLog::kCalNvManagerComponent))
        return;
    m_log->TextOut(category, "%s", text.c_str());
}

void TRUX_CalDataTableLog::LogTable(const std::string& title) const
{
    if (m_log == nullptr || !m_log->IsComponentLogEnabled(detail_TRUX_CalDataTableLog::kCalNvManagerComponent))
        return;
    LogText(title, LOG_IO);
    if (m_columns.empty())
        return;
    std::string header;
    for (const Column& c : m_columns)
        header += std::visit([](const auto* v) { return v->name; }, c) + " ";
    LogText(header, LOG_IO);
    const int32_t rows = GetRowCount();
    for (int32_t i = 0; i < rows; ++i) {
        std::string line;
        for (size_t k = 0; k < m_columns.size(); ++k) {
            const int32_t type = m_types.values[k];
            const double value = std::visit(
                [i](const auto* v) { return static_cast<double>(v->values[static_cast<size_t>(i)]); }, m_columns[k]);
            char cell[64];
            if (type == kDouble)
                std::snprintf(cell, sizeof cell, "%.2f ", value);
            else if (type == kUnsigned)
                std::snprintf(cell, sizeof cell, "%5u ", static_cast<uint32_t>(static_cast<long long>(value)));
            else
                std::snprintf(cell, sizeof cell, "%5d ", static_cast<int32_t>(static_cast<long long>(value)));
            line += cell;
        }
        LogText(line, LOG_IO);
    }
}
