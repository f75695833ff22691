#include "instrument_emulator/Dialect.h"

#include "platform/Clock.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace instrument_emulator {

namespace detail_Dialect {

std::string Trim(const std::string& s)
{
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b])))
        ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1])))
        --e;
    return s.substr(b, e - b);
}

std::string Upper(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Reads a number at `at`: sign, digits, point, digits, exponent with any
// number of digits. Returns its length, 0 when none.
size_t NumberLength(const std::string& s, size_t at, bool integer)
{
    size_t i = at;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    size_t digits = 0;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])))
        ++i, ++digits;
    if (!integer && i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])))
            ++i, ++digits;
    }
    if (digits == 0)
        return 0;
    if (!integer && i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-'))
            ++j;
        size_t ed = 0;
        while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j])))
            ++j, ++ed;
        if (ed > 0)
            i = j;
    }
    return i - at;
}

bool MatchFrom(const std::string& p, size_t pi, const std::string& c, size_t ci, std::vector<std::string>& caps)
{
    while (pi < p.size()) {
        if (std::isspace(static_cast<unsigned char>(p[pi]))) {
            while (pi < p.size() && std::isspace(static_cast<unsigned char>(p[pi])))
                ++pi;
            while (ci < c.size() && std::isspace(static_cast<unsigned char>(c[ci])))
                ++ci;
            continue;
        }
        if (p[pi] == '<') {
            const size_t close = p.find('>', pi);
            const std::string ph = close == std::string::npos ? "" : p.substr(pi + 1, close - pi - 1);
            if (ph == "num" || ph == "int") {
                const size_t n = NumberLength(c, ci, ph == "int");
                if (n == 0)
                    return false;
                caps.push_back(c.substr(ci, n));
                ci += n;
                pi = close + 1;
                continue;
            }
            if (ph == "word" || ph == "name") {
                // <word>: up to a blank, comma or semicolon; <name>: letters,
                // digits and underscores.
                auto inRun = [&ph](char ch) {
                    const auto u = static_cast<unsigned char>(ch);
                    if (ph == "name")
                        return std::isalnum(u) != 0 || ch == '_';
                    return std::isspace(u) == 0 && ch != ',' && ch != ';';
                };
                size_t j = ci;
                while (j < c.size() && inRun(c[j]))
                    ++j;
                if (j == ci)
                    return false;
                caps.push_back(c.substr(ci, j - ci));
                ci = j;
                pi = close + 1;
                continue;
            }
            if (ph == "str") {
                if (ci >= c.size() || (c[ci] != '\'' && c[ci] != '"'))
                    return false;
                const size_t end = c.find(c[ci], ci + 1);
                if (end == std::string::npos)
                    return false;
                caps.push_back(c.substr(ci + 1, end - ci - 1));
                ci = end + 1;
                pi = close + 1;
                continue;
            }
            if (ph == "text") {
                caps.push_back(Trim(c.substr(ci)));
                return close + 1 == p.size();
            }
        }
        if (ci >= c.size() ||
            std::toupper(static_cast<unsigned char>(p[pi])) != std::toupper(static_cast<unsigned char>(c[ci])))
            return false;
        ++pi;
        ++ci;
    }
    while (ci < c.size() && std::isspace(static_cast<unsigned char>(c[ci])))
        ++ci;
    return ci == c.size();
}

} // namespace detail_Dialect

using detail_Dialect::Trim;
using detail_Dialect::Upper;

bool Dialect::Match(const std::string& pattern, const std::string& command, std::vector<std::string>& captures)
{
    captures.clear();
    return detail_Dialect::MatchFrom(pattern, 0, command, 0, captures);
}

Dialect Dialect::LoadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read dialect file " + path);
    std::stringstream ss;
    ss << in.rdbuf();
    return Parse(ss.str(), path);
}

Dialect Dialect::Parse(const std::string& text, const std::string& origin)
{
    Dialect d;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::string t = Trim(line);
        if (t.empty() || t[0] == '#')
            continue;
        const size_t sp = t.find(' ');
        const std::string word = t.substr(0, sp);
        const std::string rest = sp == std::string::npos ? "" : Trim(t.substr(sp + 1));
        auto fail = [&](const std::string& why) {
            throw std::runtime_error(origin + ":" + std::to_string(number) + ": " + why);
        };
        if (word == "model") {
            d.model_ = rest;
        } else if (word == "idn") {
            d.idn_ = rest;
        } else if (word == "var") {
            const size_t s2 = rest.find(' ');
            if (rest.empty())
                fail("var needs a name");
            d.defaults_[rest.substr(0, s2)] = s2 == std::string::npos ? "" : Trim(rest.substr(s2 + 1));
        } else if (word == "reply" || word == "set" || word == "error" || word == "count" || word == "table") {
            const size_t arrow = rest.find("=>");
            if (arrow == std::string::npos)
                fail("rule without =>");
            DialectRule r;
            r.kind = word == "reply"   ? DialectRule::Kind::Reply
                     : word == "set"   ? DialectRule::Kind::Set
                     : word == "count" ? DialectRule::Kind::Count
                     : word == "table" ? DialectRule::Kind::Table
                                       : DialectRule::Kind::Error;
            r.pattern = Trim(rest.substr(0, arrow));
            r.action = Trim(rest.substr(arrow + 2));
            if (r.pattern.empty())
                fail("empty pattern");
            std::istringstream words(r.action);
            std::string first, second, third;
            words >> first >> second >> third;
            if (r.kind == DialectRule::Kind::Count && third.empty())
                fail("count needs a variable, a busy reply and a done reply");
            if (r.kind == DialectRule::Kind::Table &&
                (second.empty() || (first != "create" && first != "delete" && first != "add" && first != "assign" &&
                                    first != "exists")))
                fail("table needs an operation (create, delete, add, assign, exists) and a name");
            d.rules_.push_back(r);
        } else {
            fail("unknown entry '" + word + "'");
        }
    }
    return d;
}

std::vector<std::string> SplitProgramMessage(const std::string& message)
{
    std::vector<std::string> out;
    std::string cur;
    bool quoted = false;
    for (char c : message) {
        if (c == '"')
            quoted = !quoted;
        if (c == ';' && !quoted) {
            if (!Trim(cur).empty())
                out.push_back(Trim(cur));
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!Trim(cur).empty())
        out.push_back(Trim(cur));
    return out;
}

InstrumentState::InstrumentState(Dialect dialect) : dialect_(std::move(dialect)), vars_(dialect_.Defaults()) {}

std::string InstrumentState::Get(const std::string& var) const
{
    auto it = vars_.find(var);
    return it == vars_.end() ? std::string() : it->second;
}

void InstrumentState::Set(const std::string& var, const std::string& value) { vars_[var] = value; }

void InstrumentState::PushError(int code, const std::string& message)
{
    if (errors_.size() < 32)
        errors_.emplace_back(code, message);
}

std::string InstrumentState::Expand(const std::string& templ, const std::vector<std::string>& caps) const
{
    std::string out;
    for (size_t i = 0; i < templ.size(); ++i) {
        if (templ[i] != '$' || i + 1 >= templ.size()) {
            out += templ[i];
            continue;
        }
        size_t j = i + 1;
        if (std::isdigit(static_cast<unsigned char>(templ[j]))) {
            while (j < templ.size() && std::isdigit(static_cast<unsigned char>(templ[j])))
                ++j;
            const size_t n = std::stoul(templ.substr(i + 1, j - i - 1));
            if (n >= 1 && n <= caps.size())
                out += caps[n - 1];
        } else {
            while (j < templ.size() && (std::isalnum(static_cast<unsigned char>(templ[j])) || templ[j] == '_'))
                ++j;
            if (j == i + 1) {
                out += '$';
                continue;
            }
            std::string name = templ.substr(i + 1, j - i - 1);
            // "$volt$1": the variable named "volt" followed by capture 1.
            while (j + 1 < templ.size() && templ[j] == '$' && std::isdigit(static_cast<unsigned char>(templ[j + 1]))) {
                size_t k = j + 1;
                while (k < templ.size() && std::isdigit(static_cast<unsigned char>(templ[k])))
                    ++k;
                const size_t n = std::stoul(templ.substr(j + 1, k - j - 1));
                if (n >= 1 && n <= caps.size())
                    name += caps[n - 1];
                j = k;
            }
            out += Get(name);
        }
        i = j - 1;
    }
    return out;
}

std::optional<DataTable> InstrumentState::Table(const std::string& name) const
{
    auto it = tables_.find(name);
    if (it == tables_.end())
        return std::nullopt;
    return it->second;
}

std::optional<std::string> InstrumentState::Count(const std::string& action, const std::vector<std::string>& caps)
{
    std::istringstream words(action);
    std::string var, busy, done;
    words >> var >> busy >> done;
    const long left = std::strtol(Get(var).c_str(), nullptr, 10);
    if (left > 0) {
        vars_[var] = std::to_string(left - 1);
        return Expand(busy, caps);
    }
    return Expand(done, caps);
}

std::optional<std::string> InstrumentState::TableOperation(const std::string& action,
                                                           const std::vector<std::string>& caps)
{
    std::istringstream words(action);
    std::string op, nameTemplate;
    words >> op >> nameTemplate;
    std::string argument;
    std::getline(words, argument);
    const std::string name = Expand(nameTemplate, caps);
    argument = Expand(Trim(argument), caps);
    if (op == "create") {
        tables_[name] = DataTable{};
    } else if (op == "delete") {
        tables_.erase(name);
    } else if (op == "exists") {
        return std::string(tables_.count(name) ? "1" : "0");
    } else if (op == "assign") {
        std::vector<std::string>& assignments = tables_[name].assignments;
        if (std::find(assignments.begin(), assignments.end(), argument) == assignments.end())
            assignments.push_back(argument);
    } else if (op == "add") {
        // Frequencies and values in any exponent form ("1.95e+009", "1.95e+09").
        std::string list = Trim(argument);
        if (!list.empty() && list[0] == ',')
            list = list.substr(1);
        std::vector<double> numbers;
        bool valid = true;
        if (!Trim(list).empty()) {
            std::istringstream items(list);
            std::string item;
            while (valid && std::getline(items, item, ',')) {
                const std::string text = Trim(item);
                char* end = nullptr;
                const double value = std::strtod(text.c_str(), &end);
                valid = !text.empty() && end && *end == '\0';
                numbers.push_back(value);
            }
        }
        if (!valid || numbers.size() % 2 != 0) {
            PushError(-224, "Illegal parameter value");
            return std::nullopt;
        }
        DataTable& table = tables_[name];
        for (size_t i = 0; i < numbers.size(); i += 2)
            table.entries[numbers[i]] = numbers[i + 1];
    }
    return std::nullopt;
}

std::optional<std::string> InstrumentState::Process(const std::string& message)
{
    std::vector<std::string> replies;
    for (const std::string& cmd : SplitProgramMessage(message)) {
        if (auto r = ProcessOne(cmd))
            replies.push_back(*r);
    }
    if (replies.empty())
        return std::nullopt;
    std::string joined;
    for (size_t i = 0; i < replies.size(); ++i)
        joined += (i ? ";" : "") + replies[i];
    return joined;
}

void InstrumentState::ApplyDue()
{
    if (delayed_.empty())
        return;
    const int64_t now = platform::NowMs();
    std::vector<Delayed> waiting;
    for (Delayed& d : delayed_) {
        if (d.dueMs <= now)
            vars_[d.var] = d.value;
        else
            waiting.push_back(std::move(d));
    }
    delayed_ = std::move(waiting);
}

std::optional<std::string> InstrumentState::ProcessOne(const std::string& command)
{
    ApplyDue();
    const std::string u = Upper(command);
    std::vector<std::string> caps;
    // Rules of the dialect come first, so a model may answer a common its own way.
    for (const DialectRule& rule : dialect_.Rules()) {
        if (!Dialect::Match(rule.pattern, command, caps))
            continue;
        switch (rule.kind) {
        case DialectRule::Kind::Reply:
            return Expand(rule.action, caps);
        case DialectRule::Kind::Set: {
            int64_t delayMs = 0;
            for (const std::string& a : SplitProgramMessage(rule.action)) {
                const size_t eq = a.find('=');
                if (eq == std::string::npos)
                    continue;
                const std::string var = Expand(Trim(a.substr(0, eq)), caps);
                std::string value = Expand(Trim(a.substr(eq + 1)), caps);
                if (var == "after")
                    delayMs = std::atoll(value.c_str());
                else if (delayMs > 0)
                    delayed_.push_back({platform::NowMs() + delayMs, var, std::move(value)});
                else
                    vars_[var] = std::move(value);
            }
            return std::nullopt;
        }
        case DialectRule::Kind::Count:
            return Count(rule.action, caps);
        case DialectRule::Kind::Table:
            return TableOperation(rule.action, caps);
        case DialectRule::Kind::Error: {
            const size_t comma = rule.action.find(',');
            const int code = std::atoi(rule.action.c_str());
            std::string msg = comma == std::string::npos ? "" : Trim(rule.action.substr(comma + 1));
            if (msg.size() >= 2 && msg.front() == '"' && msg.back() == '"')
                msg = msg.substr(1, msg.size() - 2);
            PushError(code, msg);
            return std::nullopt;
        }
        }
    }
    if (u == "*IDN?")
        return dialect_.Identification();
    if (u == "*RST") {
        vars_ = dialect_.Defaults();
        delayed_.clear();
        return std::nullopt;
    }
    if (u == "*CLS") {
        errors_.clear();
        return std::nullopt;
    }
    if (u == "*OPC?")
        return std::string("1");
    if (u == "*ESR?" || u == "*STB?")
        return std::string(errors_.empty() ? "0" : "4");
    if (u == "*OPC" || u == "*WAI")
        return std::nullopt;
    if (u == "SYST:ERR?" || u == "SYSTEM:ERROR?" || u == "SYST:ERR:NEXT?" || u == "SYSTEM:ERROR:NEXT?") {
        if (errors_.empty())
            return std::string("0,\"No error\"");
        auto e = errors_.front();
        errors_.erase(errors_.begin());
        return std::to_string(e.first) + ",\"" + e.second + "\"";
    }
    PushError(-113, "Undefined header");
    return std::nullopt;
}

} // namespace instrument_emulator
