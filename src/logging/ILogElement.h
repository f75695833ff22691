#pragma once
// Base of every element of the XML result log: the write/read interface, the
// element stopwatch and the clock operations that stamp dates, start and stop
// times and durations, and the element's text form.
#include "logging/MsXmlDocument.h"

#include <cstdint>
#include <string>

class DateTimeLog;

// Runs from its first Start for the rest of its owner's life. Ticks are
// milliseconds of the steady clock (platform::NowMs), never CPU time.
class ElementStopwatch {
public:
    // Only from idle: records the start tick and returns true.
    bool Start();
    // Milliseconds since the start; 0 while idle.
    double ElapsedMs() const;
    bool IsRunning() const { return m_state == 1; }

private:
    int32_t m_state = 0;  // 0 idle, 1 running
    int64_t m_startTick = 0;
};

// The current local time as zero-padded decimal texts.
struct LocalTimeText {
    std::string seconds;  // 2 digits
    std::string minutes;  // 2
    std::string hours;    // 2, 0 to 23
    std::string day;      // 2
    std::string month;    // 2, 1 to 12
    std::string year;     // 4
};
void GetLocalTimeText(LocalTimeText& out);

class ILogElement {
public:
    virtual ~ILogElement() = default;
    // Appends the element under `parent` of `document`.
    virtual void Write(MsXmlDocument& document, const MsXmlNode& parent) = 0;
    // Loads the element from `node` when its name is the element's tag.
    virtual void Read(MsXmlDocument& document, const MsXmlNode& node) = 0;

    // Starts this element's stopwatch; the first time only, sets the date and
    // start time of `time`.
    void StartClock(DateTimeLog& time);
    // While the stopwatch runs: sets the stop time and the duration of `time`.
    void StopClock(DateTimeLog& time);
    int64_t GetElapsedMs() const;

    // Appends the element written under a "source" root, as UTF-8 text
    // without XML declaration.
    void ToXmlText(std::string& out);

protected:
    ILogElement() = default;
    ILogElement(const ILogElement&) = default;
    ILogElement& operator=(const ILogElement&) = default;

private:
    ElementStopwatch m_stopwatch;
};
