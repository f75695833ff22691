#include <gtest/gtest.h>

#include "server/CCustomCommandLineInfo.h"

namespace {

CCustomCommandLineInfo Parse(std::vector<std::string> tokens) {
    CCustomCommandLineInfo info;
    info.Parse(tokens);
    return info;
}

TEST(ServerCommandLine, OptionNamesBareOrAfterPrefixValuesVerbatim) {
    for (const char* name : {"xtt", "-xtt", "/xtt", "--xtt"}) {
        const auto info = Parse({name, "C:\\a.xtt"});
        EXPECT_TRUE(info.xttGiven) << name;
        EXPECT_EQ(info.xttPath, "C:\\a.xtt") << name;
    }
    // Values are taken as they come: an absolute path keeps its "/", and a
    // value that looks like an option is still the value.
    EXPECT_EQ(Parse({"xtt", "/tmp/a.xtt"}).xttPath, "/tmp/a.xtt");
    EXPECT_EQ(Parse({"uutid", "-autorun"}).uutId, "-autorun");
    EXPECT_FALSE(Parse({"uutid", "-autorun"}).autorun);
}

TEST(ServerCommandLine, NamesAreCaseSensitiveAndUnknownTokensIgnored) {
    const auto info = Parse({"XTT", "C:\\a.xtt", "Autorun", "bogus"});
    EXPECT_FALSE(info.xttGiven);
    EXPECT_FALSE(info.autorun);
    EXPECT_EQ(info.xttPath.substr(0, 8), "C:\\Temp\\");
}

TEST(ServerCommandLine, EveryOptionAndDefaults) {
    const CCustomCommandLineInfo defaults;
    EXPECT_EQ(defaults.comPort, "5");
    EXPECT_EQ(defaults.dutIndex, "1");
    EXPECT_EQ(defaults.uutId, "UUTID");
    EXPECT_EQ(defaults.resourceTimeout, "3000");
    EXPECT_EQ(defaults.initialPosition, "topleft");
    EXPECT_EQ(defaults.size, "e");

    const auto info = Parse({"autorun", "xtt", "t.xtt", "uutid", "SN1", "com", "7", "dut_index", "2",
                             "resource_timeout", "10", "m_dut_config", "m.xml", "init_pos", "2", "size", "c"});
    EXPECT_TRUE(info.autorun);
    EXPECT_EQ(info.xttPath, "t.xtt");
    EXPECT_EQ(info.uutId, "SN1");
    EXPECT_EQ(info.comPort, "7");
    EXPECT_EQ(info.dutIndex, "2");
    EXPECT_EQ(info.resourceTimeout, "10");
    EXPECT_EQ(info.multiDutConfigFile, "m.xml");
    EXPECT_EQ(info.InitialPositionIndex(), 1);
    EXPECT_TRUE(info.CompactAtStart());
    EXPECT_TRUE(info.comGiven && info.dutIndexGiven && info.uutIdGiven && info.resourceTimeoutGiven &&
                info.multiDutConfigGiven && info.initPosGiven && info.sizeGiven);
}

TEST(ServerCommandLine, OptionWithoutValueKeepsItsDefault) {
    const auto info = Parse({"com"});
    EXPECT_TRUE(info.comGiven);
    EXPECT_EQ(info.comPort, "5");
}

TEST(ServerCommandLine, InitialPositions) {
    const std::pair<const char*, int> cases[] = {
        {"topleft", 0},  {"1", 0},           {"topright", 1}, {"2", 1}, {"bottomleft", 2},
        {"3", 2},        {"bottomright", 3}, {"4", 3},        {"TopLeft", 0}, {"5", 0},
    };
    for (const auto& [text, index] : cases) EXPECT_EQ(Parse({"init_pos", text}).InitialPositionIndex(), index) << text;
    EXPECT_FALSE(Parse({"size", "C"}).CompactAtStart());
}

TEST(ServerCommandLine, StandardSwitches) {
    using A = StandardCommandLineInfo::Action;
    const std::pair<const char*, A> cases[] = {
        {"--embedding", A::Embedding},        {"-Embedding", A::Embedding},       {"/EMBEDDING", A::Embedding},
        {"-Automation", A::Automation},       {"/RegServer", A::Register},        {"--regserver", A::Register},
        {"-Register", A::Register},           {"/RegServerPerUser", A::Register}, {"-UnregServer", A::Unregister},
        {"/unregister", A::Unregister},       {"--UnregServerPerUser", A::Unregister},
        {"embedding", A::None},               {"-embed", A::None},
    };
    for (const auto& [token, action] : cases) {
        StandardCommandLineInfo info;
        info.Parse({token});
        EXPECT_EQ(info.action, action) << token;
    }
}

}  // namespace
