#include "logging/ILogElement.h"

#include "logging/DateTimeLog.h"
#include "platform/Clock.h"

#include <ctime>

bool ElementStopwatch::Start()
{
    if (m_state != 0)
        return false;
    m_startTick = platform::NowMs();
    m_state = 1;
    return true;
}

double ElementStopwatch::ElapsedMs() const
{
    if (m_state != 1)
        return 0.0;
    return static_cast<double>(platform::NowMs() - m_startTick);
}

namespace {
std::string Padded(int value, size_t width)
{
    std::string s = std::to_string(value);
    if (s.size() < width)
        s.insert(0, width - s.size(), '0');
    return s;
}
} // namespace

void GetLocalTimeText(LocalTimeText& out)
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    out.seconds = Padded(local.tm_sec, 2);
    out.minutes = Padded(local.tm_min, 2);
    out.hours = Padded(local.tm_hour, 2);
    out.day = Padded(local.tm_mday, 2);
    out.month = Padded(local.tm_mon + 1, 2);
    out.year = Padded(local.tm_year + 1900, 4);
}

void ILogElement::StartClock(DateTimeLog& time)
{
    if (!m_stopwatch.Start())
        return;
    LocalTimeText now;
    GetLocalTimeText(now);
    time.date.month = now.month;
    time.date.day = now.day;
    time.date.year = now.year;
    time.start.hours = now.hours;
    time.start.minutes = now.minutes;
    time.start.seconds = now.seconds;
}

void ILogElement::StopClock(DateTimeLog& time)
{
    if (!m_stopwatch.IsRunning())
        return;
    auto ms = static_cast<uint32_t>(static_cast<int64_t>(m_stopwatch.ElapsedMs()));
    LocalTimeText now;
    GetLocalTimeText(now);
    time.stop.hours = now.hours;
    time.stop.minutes = now.minutes;
    time.stop.seconds = now.seconds;
    time.duration.milliseconds = std::to_string(ms % 1000);
    time.duration.seconds = std::to_string((ms / 1000) % 60);
    time.duration.minutes = std::to_string((ms / 60000) % 60);
    time.duration.hours = std::to_string(ms / 3600000);
}

int64_t ILogElement::GetElapsedMs() const { return static_cast<int64_t>(m_stopwatch.ElapsedMs()); }

void ILogElement::ToXmlText(std::string& out)
{
    MsXmlDocument document;
    MsXmlElement source = document.CreateDocumentElement("source");
    Write(document, source);
    std::string text = document.GetDocument().ToString({"UTF-8", false, false});
    if (!text.empty())
        out += text;
}
