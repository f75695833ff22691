#pragma once
// Text lists of the calibration parameter files turned into numbers: plain
// comma lists and the compact forms "SSS(start,stop,step)",
// "MC(value,count)" and "SR(start,stop,step,sequenceRepeat,valueRepeat)".
// Failures throw CApplicationException ("GENERAL_EXCEPTION"); values
// appended before a failure stay in the vector.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace DEVudStringUtil {

// Most values one expression may bring into a list.
constexpr std::size_t kMaxListValues = 65536;

void ListStringToShortVector(std::string text, std::vector<int16_t>& out);
void StartStopStepStringToVector(const std::string& inside, std::vector<int16_t>& out);
void MultiCountStringToVector(const std::string& inside, std::vector<int16_t>& out);
void SequenceRepeatStringToVector(const std::string& inside, std::vector<int16_t>& out);
void StringToDoubleVector(const std::string& text, std::vector<double>& out, bool clear);

} // namespace DEVudStringUtil
