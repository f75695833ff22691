// Numeric and text helpers of the logging area.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "base/CApplicationException.h"
#include "logging/LogUtilities.h"
#include "platform/Process.h"

TEST(LogUtilities, RoundsHalvesAwayFromZero) {
    struct Case {
        double value;
        int places;
        double expected;
    };
    const Case cases[] = {{2.5, 0, 3.0},   {-2.5, 0, -3.0}, {-1.25, 1, -1.3}, {0.25, 1, 0.3},
                          {1.234, -3, 1.0}, {0.0, 2, 0.0},  {1e12, 0, 2147483647.0}};
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(RoundToDecimalPlaces(c.value, c.places), c.expected) << c.value << " at " << c.places;
}

TEST(LogUtilities, CountsOverlappingMatchesAndReplacesTheFirstOnly) {
    EXPECT_EQ(CountOccurrences("aaa", "aa"), 2);
    EXPECT_EQ(CountOccurrences("SET %d %f %s", "%"), 3);
    EXPECT_EQ(CountOccurrences("", "x"), 0);
    EXPECT_EQ(CountOccurrences("abc", ""), 3);
    EXPECT_EQ(CountOccurrences("A__B___C", "__"), 3);
    std::string text = "x-%DATE%-%DATE%";
    EXPECT_TRUE(ReplaceFirst(text, "%DATE%", "2026"));
    EXPECT_EQ(text, "x-2026-%DATE%");
    EXPECT_FALSE(ReplaceFirst(text, "%TIME%", "t"));
    EXPECT_EQ(text, "x-2026-%DATE%");
}

TEST(LogUtilities, FillsATableByLinesAndClampsToMinimumThenMaximum) {
    std::map<double, int32_t> source{{1, 10}, {3, 30}};
    std::map<double, int32_t> target{{0, -1}, {2, -1}, {4, -1}};
    FillByLinearInterpolation(source, target, 0, 35);
    EXPECT_EQ(target, (std::map<double, int32_t>{{0, 0}, {2, 20}, {4, 35}}));
    std::map<double, int32_t> single{{1, 10}};
    std::map<double, int32_t> untouched{{0, 7}};
    FillByLinearInterpolation(single, untouched, 0, 100);
    EXPECT_EQ(untouched.at(0), 7);
    // A minimum above the maximum stores the maximum.
    std::map<double, int32_t> clamp{{2, 0}};
    FillByLinearInterpolation(source, clamp, 50, 40);
    EXPECT_EQ(clamp.at(2), 40);
}

TEST(LogUtilities, ScalesAndCountsAndGuards) {
    EXPECT_EQ(ScaleToSigned10Bit(10.0, 10.0, 20.0), -512);
    EXPECT_EQ(ScaleToSigned10Bit(20.0, 10.0, 20.0), 0);
    EXPECT_EQ(ScaleTo10Bit(20.0, 20.0), 1023);
    MapOfSets record;
    record.values[1] = {1, 2};
    record.values[7] = {};
    record.values[9] = {3};
    EXPECT_EQ(SumMapValues(record), 3);
    bool present = false;
    EXPECT_THROW(RequireSerialCommunication(&present), CApplicationException);
    present = true;
    EXPECT_NO_THROW(RequireSerialCommunication(&present));
}

TEST(LogUtilities, NameComponentsCannotLeaveTheirFolder) {
    EXPECT_EQ(SafeNameComponent("U9"), "U9");
    EXPECT_EQ(SafeNameComponent("..\\..\\Windows"), "______Windows");
    EXPECT_EQ(SafeNameComponent("C:/x"), "C__x");
    EXPECT_EQ(SafeNameComponent("a...b"), "a__.b");
}

TEST(LogUtilities, RunProgramStartsTheCommandLinesProgramWithItsHandlesAndDoesNotWait) {
    EXPECT_EQ(platform::SplitCommandLine("sh -c \"echo a  b\" x"),
              (std::vector<std::string>{"sh", "-c", "echo a  b", "x"}));
    char folder[] = "/tmp/rfcal-runprogram-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string in = std::string(folder) + "/in.txt", out = std::string(folder) + "/out.txt";
    std::ofstream(in) << "from input\n";
    const int inFd = ::open(in.c_str(), O_RDONLY);
    const int outFd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(inFd, 0);
    ASSERT_GE(outFd, 0);
    EXPECT_TRUE(RunProgram("sh -c \"echo to error >&2; cat\"", inFd, -1, outFd));
    ::close(inFd);
    ::close(outFd);
    // The child runs on its own; wait (bounded) for what it writes.
    std::string text;
    for (int i = 0; i < 500 && text != "to error\nfrom input\n"; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream file(out);
        std::ostringstream s;
        s << file.rdbuf();
        text = s.str();
    }
    EXPECT_EQ(text, "to error\nfrom input\n");
    EXPECT_FALSE(RunProgram("no-such-program-of-rfcal", -1, -1, -1));
    EXPECT_FALSE(RunProgram("", -1, -1, -1));
    std::filesystem::remove_all(folder);
}
