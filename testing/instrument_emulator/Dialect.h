#pragma once
// A per-model dialect table loaded from a data file: command patterns and
// what each does (reply, state change, error), with the instrument's state
// variables and their defaults. IEEE 488.2 commons and SYST:ERR? with an
// error queue are built in.
//
// File format, one entry a line ('#' starts a comment line):
//   model <name>
//   idn <identification text>
//   var <name> <default value>
//   reply <pattern> => <template>        query answered with the template
//   set <pattern> => <var>=<template>[; <var>=<template> ...]
//                                        an assignment "after=<template>"
//                                        delays the assignments after it by
//                                        that many ms of the process clock
//                                        (platform::NowMs, so a test's manual
//                                        clock shortens the wait)
//   error <pattern> => <code>,"<message>" pushes an error, no reply
//   count <pattern> => <var> <busy> <done>  a query answered <busy> while the
//                                         integer <var> is above 0 (counting
//                                         it down), then <done>
//   table <pattern> => <op> <name> [<argument>]   named tables of numbers:
//        create <name>          a new empty table (replaces one of that name)
//        delete <name>          removes the table, if there is one
//        add <name> <list>      adds "freq, value" pairs (a comma-separated
//                               list, leading comma allowed; a frequency
//                               already there takes the new value), making
//                               the table when missing; a malformed list
//                               pushes -224 "Illegal parameter value"
//        assign <name> <text>   records an assignment text (once)
//        exists <name>          query: "1" when the table exists, else "0"
// Patterns match case-insensitively, blanks are matched loosely (any run of
// blanks in the pattern matches any run, also none, in the command) and
// hold placeholders: <num> a number (sign, point, exponent of any digits),
// <int> an integer, <word> a run without blanks, commas or semicolons,
// <str> a text in single or double quotes (captured without them), <text>
// the rest of the command, <name> a run of letters, digits and "_".
// Templates use $1.. for the captures and
// $name for state variables.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace instrument_emulator {

struct DialectRule {
    enum class Kind { Reply, Set, Error, Count, Table } kind = Kind::Reply;
    std::string pattern;
    std::string action;
};

class Dialect {
public:
    // Throws std::runtime_error naming the line for a malformed file.
    static Dialect LoadFile(const std::string& path);
    static Dialect Parse(const std::string& text, const std::string& origin = "dialect");

    const std::string& Model() const { return model_; }
    const std::string& Identification() const { return idn_; }
    const std::map<std::string, std::string>& Defaults() const { return defaults_; }
    const std::vector<DialectRule>& Rules() const { return rules_; }

    // Matches one command against a pattern; captures hold the placeholders.
    static bool Match(const std::string& pattern, const std::string& command, std::vector<std::string>& captures);

private:
    std::string model_;
    std::string idn_;
    std::map<std::string, std::string> defaults_;
    std::vector<DialectRule> rules_;
};

// A named table of the instrument: values by frequency, ascending, and the
// assignment texts in the order they came.
struct DataTable {
    std::map<double, double> entries;
    std::vector<std::string> assignments;
};

// The instrument state and its command processing.
class InstrumentState {
public:
    explicit InstrumentState(Dialect dialect);

    // Processes one program message (";"-joined commands); returns the
    // joined replies of its queries, or nothing when none answered.
    std::optional<std::string> Process(const std::string& message);

    std::string Get(const std::string& var) const;
    void Set(const std::string& var, const std::string& value);
    void PushError(int code, const std::string& message);
    size_t ErrorCount() const { return errors_.size(); }
    // The table of that name, nothing when there is none.
    std::optional<DataTable> Table(const std::string& name) const;
    const Dialect& GetDialect() const { return dialect_; }

private:
    std::optional<std::string> ProcessOne(const std::string& command);
    std::string Expand(const std::string& templ, const std::vector<std::string>& captures) const;
    std::optional<std::string> Count(const std::string& action, const std::vector<std::string>& captures);
    std::optional<std::string> TableOperation(const std::string& action, const std::vector<std::string>& captures);

    // Applies the delayed assignments that have come due.
    void ApplyDue();

    struct Delayed {
        int64_t dueMs;
        std::string var;
        std::string value;
    };

    Dialect dialect_;
    std::map<std::string, std::string> vars_;
    std::vector<Delayed> delayed_;
    std::vector<std::pair<int, std::string>> errors_;
    std::map<std::string, DataTable> tables_;
};

// Splits a program message at ";" outside double quotes; blanks around each
// command are removed and empty commands dropped.
std::vector<std::string> SplitProgramMessage(const std::string& message);

} // namespace instrument_emulator
