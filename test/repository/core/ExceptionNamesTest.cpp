#include "base/ExceptionNames.h"

#include "base/CApplicationException.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

std::set<std::string> ToSet(const char* const* list)
{
    std::set<std::string> s;
    for (; *list; ++list)
        s.insert(*list);
    return s;
}

TEST(ExceptionNames, VocabularyHasEveryDistinctNameOnce)
{
    std::size_t count = 0;
    std::set<std::string> distinct;
    for (const char* const* p = ExceptionNames::AllNames; *p; ++p, ++count)
        distinct.insert(*p);
    EXPECT_EQ(count, 179u);
    EXPECT_EQ(distinct.size(), 179u);
    EXPECT_EQ(count, static_cast<std::size_t>(ExceptionNames::kNameCount));
    // Names with blanks and odd spellings are kept byte for byte.
    EXPECT_STREQ(ExceptionNames::Phase_Amplitude_Measurements_Mismatch, "Phase/Amplitude Measurements Mismatch");
    EXPECT_STREQ(ExceptionNames::Level_Over, "Level Over");
    EXPECT_STREQ(ExceptionNames::GENERIAL_DESERIALIZATION_FROM_DISK_FAILED, "GENERIAL_DESERIALIZATION_FROM_DISK_FAILED");
    EXPECT_STREQ(ExceptionNames::RFFE__SCAN_RFC_INIT_FAILED, "RFFE__SCAN_RFC_INIT_FAILED");
    EXPECT_STREQ(ExceptionNames::NO_SWEEP_PERFROMED, "NO_SWEEP_PERFROMED");
}

TEST(ExceptionNames, KindListsHaveTheirSizes)
{
    EXPECT_EQ(ToSet(ExceptionNames::CallExceptionNames).size(), 12u);
    EXPECT_EQ(ToSet(ExceptionNames::MeasurementExceptionNames).size(), 1u);
    EXPECT_EQ(ToSet(ExceptionNames::TestEnvironmentExceptionNames).size(), 10u);
    EXPECT_EQ(ToSet(ExceptionNames::PhoneExceptionNames).size(), 4u);
}

// The exception's kind must agree with these lists for every name of the
// vocabulary, and a name outside it is general.
TEST(ExceptionNames, ExceptionKindFollowsTheLists)
{
    const std::set<std::string> lists[] = {
        ToSet(ExceptionNames::CallExceptionNames),
        ToSet(ExceptionNames::MeasurementExceptionNames),
        ToSet(ExceptionNames::TestEnvironmentExceptionNames),
        ToSet(ExceptionNames::PhoneExceptionNames),
    };
    for (const char* const* p = ExceptionNames::AllNames; *p; ++p) {
        int expected = 0;
        for (int k = 0; k < 4 && expected == 0; ++k)
            if (lists[k].count(*p))
                expected = k + 1;
        EXPECT_EQ(CApplicationException(*p, "").GetKind(), expected) << *p;
    }
    struct Case { const char* name; int kind; const char* kindName; };
    const Case cases[] = {
        {ExceptionNames::GENERAL_EXCEPTION, 0, "GENERAL_EXCEPTION"},
        {"CALL_EXCEPTION", 0, "GENERAL_EXCEPTION"},
        {ExceptionNames::GENERAL_NV_READ_ERROR, 4, "PHONE_EXCEPTION"},
        {ExceptionNames::AGPS_LOST_TRACK, 1, "CALL_EXCEPTION"},
        {ExceptionNames::CGPS_LOST_TRACK, 0, "GENERAL_EXCEPTION"},
        {ExceptionNames::CDMA2000_MeasurementTimeout, 2, "MEASUREMENT_EXCEPTION"},
        {ExceptionNames::DEVUD_MEASUREMENT_TIME_OUT, 0, "GENERAL_EXCEPTION"},
        {ExceptionNames::GPS_EMULATOR_FAILED_RUN, 3, "TESTENVIRONMENT_EXCEPTION"},
        {"agps_lost_track", 0, "GENERAL_EXCEPTION"},
    };
    for (const auto& c : cases) {
        const CApplicationException e(c.name, "m");
        EXPECT_EQ(e.GetKind(), c.kind) << c.name;
        EXPECT_EQ(e.GetKindName(), c.kindName) << c.name;
    }
}

} // namespace
