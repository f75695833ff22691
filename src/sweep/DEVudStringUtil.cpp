#include "sweep/DEVudStringUtil.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <limits>

#include "base/CApplicationException.h"
#include "repository/TextHelpers.h"
#include "sweep/BuilderMessage.h"
#include "sweep/Sweep.h"

namespace detail_DEVudStringUtil {

[[noreturn]] void Fail(const std::string& text)
{
    throw CApplicationException("GENERAL_EXCEPTION", text);
}

// Reads the operands of an expression: numbers separated by one non-blank
// character each, blanks skipped. Too few operands, or an operand that is
// not an integer within [lo, hi], throws naming the operand.
class OperandReader {
public:
    OperandReader(const std::string& inside, const char* function) : text_(inside), function_(function) {}

    long long Next(long long lo, long long hi)
    {
        SkipBlanks();
        if (count_ > 0) {
            if (pos_ >= text_.size())
                Fail(BuilderMessage(function_, " - Missing operand ", count_ + 1, " in \"", text_, "\"."));
            ++pos_;  // the separator
            SkipBlanks();
        }
        size_t start = pos_;
        if (pos_ < text_.size() && (text_[pos_] == '-' || text_[pos_] == '+'))
            ++pos_;
        while (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_])))
            ++pos_;
        std::string token = text_.substr(start, pos_ - start);
        ++count_;
        if (token.empty() || token == "-" || token == "+") {
            size_t end = text_.find_first_of(",; \t", start);
            Fail(BuilderMessage(function_, " - Operand ", count_, " \"",
                                text_.substr(start, end == std::string::npos ? std::string::npos : end - start),
                                "\" of \"", text_, "\" is not a number."));
        }
        errno = 0;
        long long v = std::strtoll(token.c_str(), nullptr, 10);
        if (errno != 0 || v < lo || v > hi)
            Fail(BuilderMessage(function_, " - Operand ", count_, " \"", token, "\" of \"", text_, "\" is out of range."));
        return v;
    }

private:
    void SkipBlanks()
    {
        while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_])))
            ++pos_;
    }

    const std::string& text_;
    const char* function_;
    size_t pos_ = 0;
    int count_ = 0;
};

constexpr long long kShortMin = std::numeric_limits<int16_t>::min();
constexpr long long kShortMax = std::numeric_limits<int16_t>::max();

void CheckDirection(const char* function, long long start, long long stop, long long step)
{
    if ((step > 0 && stop < start) || (step < 0 && start < stop))
        Fail(BuilderMessage(function, " - Given combination for (Start,Stop,Step) values of :(", start, ",", stop, ",",
                            step, ") is not valid because it will", " cause an infinite loop. Consider changing the step value to ",
                            -step, " or change the magnitudes of start and stop."));
}

// Number of values of a start/stop/step run (the direction is checked).
unsigned long long RunLength(long long start, long long stop, long long step)
{
    return static_cast<unsigned long long>((stop - start) / step) + 1;
}

void CheckRoom(const char* function, const std::vector<int16_t>& out, unsigned long long adding, const std::string& inside)
{
    if (adding > DEVudStringUtil::kMaxListValues || out.size() + adding > DEVudStringUtil::kMaxListValues)
        Fail(BuilderMessage(function, " - \"", inside, "\" would make the list longer than ",
                            DEVudStringUtil::kMaxListValues, " values."));
}

} // namespace detail_DEVudStringUtil

namespace DEVudStringUtil {

void StartStopStepStringToVector(const std::string& inside, std::vector<int16_t>& out)
{
    using namespace detail_DEVudStringUtil;
    static const char* const fn = "DEVudStringUtil::StartStopStepStringToVector";
    OperandReader in(inside, fn);
    long long start = in.Next(kShortMin, kShortMax);
    long long stop = in.Next(kShortMin, kShortMax);
    long long step = in.Next(kShortMin, kShortMax);
    if (step == 0)
        Fail("DEVudStringUtil::StartStopStepStringToVector - Step of zero is not allowed.");
    CheckDirection(fn, start, stop, step);
    CheckRoom(fn, out, RunLength(start, stop, step), inside);
    // Wider arithmetic: the run ends at stop and never wraps.
    for (long long v = start; step > 0 ? v <= stop : v >= stop; v += step)
        out.push_back(static_cast<int16_t>(v));
}

void MultiCountStringToVector(const std::string& inside, std::vector<int16_t>& out)
{
    using namespace detail_DEVudStringUtil;
    static const char* const fn = "DEVudStringUtil::MultiCountStringToVector";
    OperandReader in(inside, fn);
    long long value = in.Next(kShortMin, kShortMax);
    long long count = in.Next(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
    if (count == 0)
        Fail("DEVudStringUtil::MultiCountStringToVector - Count of zero is not allowed.\n");
    if (count < 0)
        Fail("DEVudStringUtil::MultiCountStringToVector - Count < zero is not allowed.\n");
    CheckRoom(fn, out, static_cast<unsigned long long>(count), inside);
    out.insert(out.end(), static_cast<size_t>(count), static_cast<int16_t>(value));
}

void SequenceRepeatStringToVector(const std::string& inside, std::vector<int16_t>& out)
{
    using namespace detail_DEVudStringUtil;
    static const char* const fn = "DEVudStringUtil::SequenceRepeatStringToVector";
    OperandReader in(inside, fn);
    long long start = in.Next(kShortMin, kShortMax);
    long long stop = in.Next(kShortMin, kShortMax);
    long long step = in.Next(kShortMin, kShortMax);
    long long seqRepeat = in.Next(0, std::numeric_limits<uint32_t>::max());
    long long valRepeat = in.Next(0, std::numeric_limits<uint32_t>::max());
    if (step == 0)
        Fail("DEVudStringUtil::SequenceRepeatStringToVector - Step of zero is not allowed.");
    if (seqRepeat == 0)
        Fail("DEVudStringUtil::SequenceRepeatStringToVector - Sequence repeat < 1 not allowed.");
    if (valRepeat == 0)
        Fail("DEVudStringUtil::SequenceRepeatStringToVector - Value repeat < 1 not allowed.");
    CheckDirection(fn, start, stop, step);
    // Each factor is below 2^32, the run below 2^17: the product is checked
    // in steps so that it cannot overflow.
    unsigned long long run = RunLength(start, stop, step) * static_cast<unsigned long long>(valRepeat);
    if (run > kMaxListValues)
        CheckRoom(fn, out, run, inside);
    CheckRoom(fn, out, run * static_cast<unsigned long long>(seqRepeat), inside);
    for (long long r = 0; r < seqRepeat; ++r)
        for (long long v = start; step > 0 ? v <= stop : v >= stop; v += step)
            out.insert(out.end(), static_cast<size_t>(valRepeat), static_cast<int16_t>(v));
}

void ListStringToShortVector(std::string text, std::vector<int16_t>& out)
{
    using detail_DEVudStringUtil::Fail;
    struct Marker {
        const char* text;
        int kind;
    };
    static const Marker markers[] = {{",", 0}, {"SSS(", 1}, {"MC(", 2}, {"SR(", 3}};
    while (!text.empty()) {
        size_t best = std::string::npos;
        int kind = -1;
        size_t markerLen = 0;
        for (const Marker& m : markers) {
            size_t p = text.find(m.text);
            if (p != std::string::npos && p < best) {
                best = p;
                kind = m.kind;
                markerLen = std::char_traits<char>::length(m.text);
            }
        }
        if (kind < 0) {
            ParseCommaListToShortVector(text, out, false);
            text.clear();
            break;
        }
        if (kind == 0) {
            ParseCommaListToShortVector(text.substr(0, best), out, false);
            text.erase(0, best + 1);
            continue;
        }
        text.erase(0, best + markerLen);
        size_t close = text.find(')');
        static const char* const names[] = {"", "SSS", "MC", "SR"};
        if (close == std::string::npos)
            Fail(std::string("Could not find \")\" token at the end of ") + names[kind]);
        std::string inside = text.substr(0, close);
        text.erase(0, close + 1);
        if (kind == 1)
            StartStopStepStringToVector(inside, out);
        else if (kind == 2)
            MultiCountStringToVector(inside, out);
        else
            SequenceRepeatStringToVector(inside, out);
    }
}

void StringToDoubleVector(const std::string& text, std::vector<double>& out, bool clear)
{
    if (clear)
        out.clear();
    for (const std::string& token : SplitString(text, ',')) {
        const char* begin = token.c_str();
        char* end = nullptr;
        errno = 0;
        double v = std::strtod(begin, &end);
        while (end != nullptr && *end != '\0' && std::isspace(static_cast<unsigned char>(*end)))
            ++end;
        if (end == begin || *end != '\0' || errno == ERANGE)
            detail_DEVudStringUtil::Fail(BuilderMessage("DEVudStringUtil::StringToDoubleVector - \"", token,
                                                        "\" is not a number."));
        out.push_back(v);
    }
}

} // namespace DEVudStringUtil
