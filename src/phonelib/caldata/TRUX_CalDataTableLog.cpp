#include "phonelib/caldata/TRUX_CalDataTableLog.h"

#include <algorithm>
#include <cstdio>

#include "phonelib/diag/DataLogFileHandler.h"

namespace detail_TRUX_CalDataTableLog {
// The text log component that switches the NV manager's debug output.
constexpr size_t kNvManagerComponent = 2;
} // namespace detail_TRUX_CalDataTableLog

TRUX_CalDataTableLog::TRUX_CalDataTableLog() = default;

void TRUX_CalDataTableLog::SetLogHandler(DataLogFileHandler* log)
{
    if (log != nullptr)
        m_log = log;
}

void TRUX_CalDataTableLog::AddColumn(const TRUX_NamedDoubleVector* column)
{
    if (column == nullptr)
        return;
    m_columns.push_back(Column{column, nullptr});
    m_types.values.push_back(kDouble);
}

void TRUX_CalDataTableLog::AddColumn(const TRUX_NamedIntVector* column, ColumnType type)
{
    if (column == nullptr)
        return;
    m_columns.push_back(Column{nullptr, column});
    m_types.values.push_back(type == kDouble ? kInt : type);
}

void TRUX_CalDataTableLog::Clear()
{
    m_columns.clear();
    m_types.values.clear();
}

int32_t TRUX_CalDataTableLog::GetRowCount() const
{
    size_t rows = 9999999;
    for (const Column& c : m_columns)
        rows = std::min(rows, c.doubles != nullptr ? c.doubles->values.size() : c.ints->values.size());
    return static_cast<int32_t>(rows);
}

bool TRUX_CalDataTableLog::Enabled() const
{
    return m_log != nullptr && m_log->IsComponentLogEnabled(detail_TRUX_CalDataTableLog::kNvManagerComponent);
}

void TRUX_CalDataTableLog::LogText(const std::string& text, uint32_t category) const
{
    if (Enabled())
        m_log->TextOut(category, "%s", text.c_str());
}

void TRUX_CalDataTableLog::LogTable(const std::string& title) const
{
    if (!Enabled())
        return;
    m_log->TextOut(LOG_IO, "%s", title.c_str());
    if (m_columns.empty())
        return;
    std::string header;
    for (const Column& c : m_columns)
        header += (c.doubles != nullptr ? c.doubles->name : c.ints->name) + " ";
    m_log->TextOut(LOG_IO, "%s", header.c_str());
    const int32_t rows = GetRowCount();
    char cell[64];
    for (int32_t i = 0; i < rows; ++i) {
        std::string line;
        for (size_t k = 0; k < m_columns.size(); ++k) {
            const Column& c = m_columns[k];
            const auto row = static_cast<size_t>(i);
            if (c.doubles != nullptr) {
                std::snprintf(cell, sizeof cell, "%.2f ", c.doubles->values[row]);
            } else if (m_types.values[k] == kUnsigned) {
                std::snprintf(cell, sizeof cell, "%5u ", static_cast<uint32_t>(c.ints->values[row]));
            } else {
                std::snprintf(cell, sizeof cell, "%5d ", static_cast<int32_t>(c.ints->values[row]));
            }
            line += cell;
        }
        m_log->TextOut(LOG_IO, "%s", line.c_str());
    }
}
