#include "keys/KeyFormatters.h"

#include "keys/BandChannelKeys.h"

#include "base/ParamKey.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

std::string Show(KeyFormatter f, int32_t v, std::string before = "") {
    f(&v, before);
    return before;
}

struct FormatCase {
    KeyFormatter f;
    int32_t value;
    const char* text;
};

TEST(KeyFormatters, EnumerationTexts) {
    const FormatCase cases[] = {
        {FormatPathType, 0, "PRx"},          {FormatPathType, 2, "Tx"},
        {FormatPathType, 3, "UNK"},          {FormatTransceiverType, 1, "Tx"},
        {FormatTransceiverType, -1, "UNK"},  {FormatCalibrationAction, 2, "OFFSET_CAL"},
        {AntennaTypeToName, 1, "DIPOLE"},    {AntennaTypeToName, 255, "INVALID"},
        {AntennaTypeToName, 2, "UNKNOWN"},   {PolarizationToName, 0, "HORIZONTAL"},
        {PlatformTypeToName, 1, "CPE"},      {PlatformTypeToName, 7, "UNKNOWN"},
        {AntennaModuleTypeToName, 38, "38"}, {AntennaModuleTypeToName, 39, "UNKNOWN"},
        {FormatPathQueryTechnology, 10, "LTE"},
        {FormatPathQueryTechnology, 18, "UNKNOWN"},
        {FormatUnifiedPathTechnology, 18, "NR5G_SUB6"},
        {FormatUnifiedPathTechnology, 3, "UNKNOWN"},
        {FormatBandSelection, 1, "ONE BAND"},
        {FormatBandSelection, 2, ""},
        {FormatPathErrorDescription, 7, "Max Packet Exceeded"},
        {FormatPathErrorDescription, 8, "Unknown Error"},
        {FormatCallbackTestType, 4, "Generic Diag Command"},
        {FormatCallbackTestType, -1, "AllTests"},
        {FormatCallbackTestType, 9, "Unknown"},
        {FormatRemoveCallbackEvent, -1, "AllEvents"},
        {FormatRemoveCallbackEvent, 7, "BeforeResetMobile"},
        {FormatRemoveCallbackEvent, 9, "UnknownEvent"},
    };
    for (const auto& c : cases) EXPECT_EQ(Show(c.f, c.value, "previous"), c.text) << c.value;
}

TEST(KeyFormatters, UnknownCalibrationActionLeavesTheTextAlone) {
    EXPECT_EQ(Show(FormatCalibrationAction, 3, "as before"), "as before");
}

TEST(KeyFormatters, SignalPathCapabilityAppendsOneTextPerBit) {
    EXPECT_EQ(Show(FormatSignalPathCapability, 0), "");
    EXPECT_EQ(Show(FormatSignalPathCapability, 3), " Default  Alt Path ");
    EXPECT_EQ(Show(FormatSignalPathCapability, 1 << 4), " Sawless/Enhanced-TDD ");
    EXPECT_EQ(Show(FormatSignalPathCapability, 1 << 5), " UNK ");
    EXPECT_EQ(Show(FormatSignalPathCapability, static_cast<int32_t>(0xFFFF0000u)), "");
    EXPECT_EQ(Show(FormatSignalPathCapability, 4, "x"), "x MIMO ");
}

TEST(KeyFormatters, PathErrorDescriptionOfAMissingTable) {
    // The explanation goes to the error stream; keep its files in a scratch root.
    const auto root = std::filesystem::temp_directory_path() / ("rfcal-keys-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root);
    ::setenv("RFCAL_ROOT", root.c_str(), 1);
    EXPECT_EQ(Show(FormatPathErrorDescription, 4), "No RF Path Table Found.");
    EXPECT_EQ(Show(FormatUnifiedPathErrorDescription, 4), "No RF Path Table Found. RFC Init failure");
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
}

// The shared display formatters as the band and channel keys carry them.
TEST(KeyFormatters, BandChannelKeysShowUnknownValuesAndTheTrailingBlank) {
    const FormatCase cases[] = {
        {BandChannelKeys::kBand.formatter, 99999, "UNKNOWN"},
        {BandChannelKeys::kTechnology.formatter, 99999, "UNK99999"},
        {BandChannelKeys::kRxSelectedChain.formatter, 4, "PRx+DRx "},
    };
    for (const auto& c : cases) EXPECT_EQ(Show(c.f, c.value, "previous"), c.text) << c.value;
}

}  // namespace
