#pragma once
// Small numeric and text helpers shared across the system: the 10-bit
// scalings of the Rx parameter checks, rounding to decimal places, counting
// and replacing substrings, piecewise-linear filling of an integer table, the
// serial-communication guard, the element count of a map of sets, and the
// name-component guard of the log folders and files.

#include <cstdint>
#include <map>
#include <set>
#include <string>

int32_t ScaleToSigned10Bit(double value, double offset, double range);
int32_t ScaleTo10Bit(double value, double range);
// Halves away from zero; a negative number of places counts as 0. A scaled
// value outside the 32-bit range saturates.
double RoundToDecimalPlaces(double value, int32_t places);
// Overlapping matches count; an empty token is found at every position.
int32_t CountOccurrences(const std::string& text, const std::string& token);
// Replaces the first occurrence only; false (text unchanged) when none.
bool ReplaceFirst(std::string& text, const char* token, const char* value);
// Fills every target key from the source points (lines through the first two
// and the last two points outside them), rounded half away from zero, raised
// to the minimum and then lowered to the maximum. Nothing happens with fewer
// than two source points or an empty target.
void FillByLinearInterpolation(const std::map<double, int32_t>& source, std::map<double, int32_t>& target,
                               int32_t minimum, int32_t maximum);
// Starts the program of a command line (its first word names the program)
// with standard input from childInput and standard output and error to
// childOutput (file descriptors; -1: none) and does not wait for it; the
// parent's read end of the output pipe is not used. True when it started.
bool RunProgram(const std::string& commandLine, int childInput, int parentReadEnd, int childOutput);
// Raises CApplicationException "GENERAL_EXCEPTION" "Serial communication not
// present." when the flag is false.
void RequireSerialCommunication(const bool* present);

// The number of values in all the sets of a record's map.
template <class Record>
int32_t SumMapValues(const Record& record) {
    int32_t count = 0;
    for (const auto& entry : record.values) count += static_cast<int32_t>(entry.second.size());
    return count;
}
struct MapOfSets {
    std::map<uint16_t, std::set<uint16_t>> values;
};

// A text (UUT id, serial number, tree, tester or domain name) made safe as
// one folder or file-name component: path separators and drive colons become
// "_", and ".." becomes "__", so that the name cannot leave its folder.
std::string SafeNameComponent(const std::string& text);

// The local time "%d%b%Y_%Hh%Mm%Ss" (e.g. 05Mar2021_14h03m22s).
std::string RunTimestampNow();
// "<base><UUT id>_<local time><ext>" (the UUT id "UUT_ID_Not_Available"
// when the repository has none) and its path in the product's Temp folder;
// the UUT id and time are also stored as the run's shared time stamp.
void MakeUutTimestampedFileName(std::string& fileName, std::string& fullPath, std::string baseName,
                                std::string extension);
