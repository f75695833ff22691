// The FBRx gain results store: merging phone sections, common-cal copies and
// interpolation, measured powers and clearing.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "base/CApplicationException.h"
#include "phonelib/band/CBandHelper.h"
#include "rzc/FbrxGainResultsRepository.h"
#include "FbrxGainTestSupport.h"

namespace detail_FbrxGainResultsRepositoryTest {

using namespace fbrx_test;

PathSpec OnePath(uint32_t signalPath, uint8_t mode, std::vector<uint32_t> channels, uint8_t states = 2)
{
    PathSpec p;
    p.signalPath = signalPath;
    p.device = 1;
    p.antenna = 0;
    ModeSpec m;
    m.mode = mode;
    for (uint32_t ch : channels) {
        ChannelSpec c;
        c.channel = ch;
        for (uint8_t g = 0; g < states; ++g) {
            GainStateSpec s;
            s.gainState = g;
            s.nominalTxPower = int32_t(ch / 10 + g);
            c.states.push_back(s);
        }
        m.channels.push_back(c);
    }
    p.modes.push_back(m);
    return p;
}

std::string CBandHelperName(int technology)
{
    return CBandHelper::TechnologyToString(technology);
}

std::string Message(const std::function<void()>& f)
{
    try {
        f();
    } catch (const CApplicationException& e) {
        EXPECT_EQ(e.GetName(), "GENERAL_EXCEPTION");
        return e.GetMessageText();
    }
    return "<no exception>";
}

class FbrxGainRepositoryTest : public ::testing::Test {
protected:
    FbrxGainResultsRepository repo;
    StreamCapture streams;
};

TEST_F(FbrxGainRepositoryTest, SameSectionTwiceKeepsOneRecordAndBothKeysAndTheTesterPower)
{
    const std::vector<uint8_t> s = Section({OnePath(5, 3, {18300, 18500}), OnePath(6, 3, {18300})});
    repo.AddFBRxGainResults(10, 3, 0, s.data(), s.size());
    repo.SetMeasuredTxPower(10, 3, 0, Key(5, 1, 0), 18500, 1, 12.5);
    repo.AddFBRxGainResults_2(10, 3, 0, s.data(), s.size());

    const std::vector<FbrxPathResults>& paths = repo.GetPathList(10, 3, 0);
    ASSERT_EQ(paths.size(), 2u);
    ASSERT_EQ(paths[0].modes.size(), 1u);
    ASSERT_EQ(paths[0].modes[0].channels.size(), 2u);
    ASSERT_EQ(paths[0].modes[0].channels[1].gainStates.size(), 2u);
    EXPECT_DOUBLE_EQ(paths[0].modes[0].channels[1].gainStates[1].measuredTxPower, 12.5);
    EXPECT_DOUBLE_EQ(paths[0].modes[0].channels[1].gainStates[0].measuredTxPower, -999.0);
    EXPECT_EQ(paths[0].modes[0].channels[1].gainStates[1].nominalTxPower, 1851);
    EXPECT_EQ(paths[0].thermistorAdc, 1000);
    ASSERT_EQ(repo.PathKeys().size(), 4u);
    EXPECT_EQ(repo.PathKeys()[0].SignalPath(), 5u);
    EXPECT_EQ(repo.PathKeys()[2].SignalPath(), 5u);
    EXPECT_EQ(repo.PathKeys()[0].field[4], 0xFFFF);
}

TEST_F(FbrxGainRepositoryTest, InvalidModeThrowsAfterTheEarlierPathsAndModes)
{
    struct Case {
        uint8_t mode;
        bool record;
        std::string where;
    };
    for (const Case& c : {Case{0, true, "FbrxGainResultsRepository::AddFBRxGainResults182"},
                          Case{8, false, "FbrxGainResultsRepository::AddFBRxGainResults_2373"}}) {
        FbrxGainResultsRepository r;
        PathSpec second = OnePath(6, 2, {100});
        second.modes.push_back(OnePath(6, c.mode, {100}).modes[0]);
        const std::vector<uint8_t> s = Section({OnePath(5, 1, {100}), second});
        const std::string text = Message([&] {
            if (c.record)
                r.AddFBRxGainResults(10, 3, 0, s.data(), s.size());
            else
                r.AddFBRxGainResults_2(10, 3, 0, s.data(), s.size());
        });
        EXPECT_EQ(text, " Invalid FBRx Mode: " + std::to_string(c.mode) +
                            " returned by the phone. Invalid mode is returned by phone if FBRx Gain measurement failed. "
                            "Use phone diagnostic tools to check if measurement is good or not." +
                            c.where);
        const std::vector<FbrxPathResults>& paths = r.GetPathList(10, 3, 0);
        ASSERT_EQ(paths.size(), 2u);
        ASSERT_EQ(paths[1].modes.size(), 1u);
        EXPECT_EQ(paths[1].modes[0].fbrxMode, 2);
    }
}

TEST_F(FbrxGainRepositoryTest, CountsBeyondTheirRoomAreClampedAndReported)
{
    PathSpec p = OnePath(5, 3, {100});
    p.modeCount = 9;                        // at most 4 mode blocks
    p.modes[0].channels[0].stateCount = 40; // at most 8 gain states
    p.modes[0].channels[0].states.resize(8);
    for (uint8_t g = 0; g < 8; ++g)
        p.modes[0].channels[0].states[g].gainState = g;
    for (size_t m = 1; m < 4; ++m) {
        ModeSpec extra;
        extra.mode = uint8_t(m + 3);
        p.modes.push_back(extra);
    }
    const std::vector<uint8_t> s = Section({p}, 3);  // room for one path block only
    repo.AddFBRxGainResults(10, 3, 0, s.data(), s.size());
    const std::vector<FbrxPathResults>& paths = repo.GetPathList(10, 3, 0);
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_EQ(paths[0].modes.size(), 4u);
    EXPECT_EQ(paths[0].modes[0].channels[0].gainStates.size(), 8u);
    ASSERT_EQ(StreamCapture::Errors().size(), 3u);
    EXPECT_EQ(StreamCapture::Errors()[0], "FBRx gain results: path block count 3 exceeds the room of 1; only 1 are read");

    // A section too short for its header adds nothing.
    const uint8_t tiny[4] = {0, 0, 0, 0};
    repo.AddFBRxGainResults(10, 4, 0, tiny, sizeof tiny);
    EXPECT_TRUE(repo.GetPathList(10, 4, 0).empty());
}

class GsmMap : public IGsmFbrxGainResultsMap {
public:
    std::vector<FbrxPathResults>* Find(int32_t band, uint8_t subBand) override
    {
        return band == 900 && subBand == 0 ? &list : nullptr;
    }
    std::vector<FbrxPathResults> list = std::vector<FbrxPathResults>(3);
};

TEST_F(FbrxGainRepositoryTest, GsmPathListsComeFromTheGsmCalibrationWhenItHasTheBand)
{
    GsmMap gsm;
    EXPECT_TRUE(repo.GetPathList(2, 900, 0).empty());  // no map installed: no GSM entry
    SetGsmFbrxGainResultsMap(&gsm);
    EXPECT_EQ(&repo.GetPathList(2, 900, 0), &gsm.list);
    EXPECT_TRUE(repo.GetPathList(2, 1800, 0).empty());
    EXPECT_TRUE(repo.GetPathList(10, 900, 0).empty());
    SetGsmFbrxGainResultsMap(nullptr);
    EXPECT_TRUE(repo.GetPathList(2, 900, 0).empty());
}

FbrxChannelResults Channel(uint32_t channel, std::vector<int32_t> nominal, double measured = 10.0)
{
    FbrxChannelResults c;
    c.channel = channel;
    for (size_t j = 0; j < nominal.size(); ++j) {
        FbrxGainStateResult s;
        s.gainState = uint16_t(j);
        s.nominalTxPower = nominal[j];
        s.measuredTxPower = measured;
        s.lse = 77;
        s.fbrxMode = 3;
        s.dcI = int16_t(-100);
        c.gainStates.push_back(s);
    }
    return c;
}

TEST_F(FbrxGainRepositoryTest, InterpolationTruncatesIntegersAndCopiesTheEnds)
{
    const std::vector<FbrxChannelResults> chans{Channel(100, {100, -100}, 10.0), Channel(200, {201, -201}, 11.0),
                                                Channel(300, {400, 0}, 13.0)};
    struct Case {
        uint32_t f;
        uint32_t channel;
        int32_t nominal0;
        int32_t nominal1;
        double measured;
        size_t warnings;
    };
    for (const Case& c : {Case{150, 150, 150, -150, 10.5, 0}, Case{100, 100, 100, -100, 10.0, 0},
                          Case{200, 200, 201, -201, 11.0, 0}, Case{250, 250, 300, -101, 12.0, 0},
                          Case{300, 300, 400, 0, 13.0, 0}, Case{50, 100, 100, -100, 10.0, 1},
                          Case{400, 300, 400, 0, 13.0, 1}}) {
        StreamCapture::Errors().clear();
        const FbrxChannelResults r = FbrxGainResultsRepository::InterpolateFbrxChannelResults(chans, c.f, 1);
        SCOPED_TRACE(c.f);
        EXPECT_EQ(r.channel, c.channel);
        ASSERT_EQ(r.gainStates.size(), 2u);
        EXPECT_EQ(r.gainStates[0].nominalTxPower, c.nominal0);
        EXPECT_EQ(r.gainStates[1].nominalTxPower, c.nominal1);
        EXPECT_DOUBLE_EQ(r.gainStates[0].measuredTxPower, c.measured);
        EXPECT_EQ(r.gainStates[0].lse, 0u);
        EXPECT_EQ(r.gainStates[0].fbrxMode, 3);
        EXPECT_EQ(r.gainStates[0].dcI, -100);
        EXPECT_EQ(StreamCapture::Errors().size(), c.warnings);
    }
}

TEST_F(FbrxGainRepositoryTest, InterpolationWarningsCarryTheirTexts)
{
    const std::vector<FbrxChannelResults> chans{Channel(700000, {1}), Channel(800000, {2})};
    FbrxGainResultsRepository::InterpolateFbrxChannelResults(chans, 600000, 0);
    FbrxGainResultsRepository::InterpolateFbrxChannelResults(chans, 900000, 0);
    ASSERT_EQ(StreamCapture::Errors().size(), 2u);
    const std::string head =
        "FBRx Common Cal Warning: The requested cal frequency was outside the range of the common cal frequencies.\n";
    EXPECT_EQ(StreamCapture::Errors()[0],
              head + "The requested cal frequency (600000Khz) is below the the lowest calibrated frequency (700000Khz) of "
                     "the common cal tech/band.\nWill continue by using the lowest common cal frequency's "
                     "calibration.FbrxGainResultsRepository::InterpolateFbrxChannelResults897");
    EXPECT_EQ(StreamCapture::Errors()[1],
              head + "The requested cal frequency (900000Khz) is above the the highest calibrated frequency (800000Khz) "
                     "of the common cal tech/band.\nWill continue by using the highest common cal frequency's "
                     "calibration.\nFbrxGainResultsRepository::InterpolateFbrxChannelResults915");
}

TEST_F(FbrxGainRepositoryTest, WideChannelSpacingsInterpolateOverTheFullDistance)
{
    // 100 MHz apart (beyond 16 bits of kHz), and exactly 65,536 kHz apart.
    struct Case {
        uint32_t lower, upper, target;
        int32_t expected;
    };
    for (const Case& c : {Case{1920000, 2020000, 1970000, 1500}, Case{1920000, 1985536, 1952768, 1500},
                          Case{1920000, 1985536, 1985535, 1999}}) {
        SCOPED_TRACE(c.target);
        const std::vector<FbrxChannelResults> chans{Channel(c.lower, {1000}), Channel(c.upper, {2000})};
        const FbrxChannelResults r = FbrxGainResultsRepository::InterpolateFbrxChannelResults(chans, c.target, 1);
        EXPECT_EQ(r.gainStates[0].nominalTxPower, c.expected);
        EXPECT_EQ(r.gainStates[0].dcI, -100);
    }
}

TEST_F(FbrxGainRepositoryTest, InterpolationFailures)
{
    EXPECT_EQ(Message([] { FbrxGainResultsRepository::InterpolateFbrxChannelResults({}, 100, 0); }),
              "FBRx Common Cal Error: No FBRx Gain Cal data for chanFreqResults. Ensure the common cal tech/band is "
              "calibrated first.FbrxGainResultsRepository::InterpolateFbrxChannelResults880");
    const std::vector<FbrxChannelResults> chans{Channel(100, {1, 2}), Channel(200, {1})};
    EXPECT_EQ(Message([&] { FbrxGainResultsRepository::InterpolateFbrxChannelResults(chans, 150, 0); }),
              "FBRx Common Cal Error: Number of gain states are not "
              "equal.\nFbrxGainResultsRepository::InterpolateFbrxChannelResults951");
}

TEST_F(FbrxGainRepositoryTest, CommonCalCopiesOrInterpolatesTheMatchingSourcePaths)
{
    const std::vector<uint8_t> s = Section({OnePath(5, 3, {1930000, 1990000}), OnePath(6, 3, {1930000})});
    repo.AddFBRxGainResults(10, 2, 0, s.data(), s.size());
    const size_t keysBefore = repo.PathKeys().size();

    CommonCalSpec copy;
    copy.targetTech = 10;
    copy.targetBand = 25;
    copy.sourceBand = 2;
    copy.signalPath = 5;
    copy.device = 1;
    EXPECT_FALSE(repo.AddCommonCalFBRxGainResults(CommonCal(copy).data()));
    const std::vector<FbrxPathResults>& copied = repo.GetPathList(10, 25, 0);
    ASSERT_EQ(copied.size(), 1u);
    EXPECT_EQ(copied[0].commonCal, 1);
    EXPECT_EQ(copied[0].interpolated, 0);
    EXPECT_EQ(copied[0].sourceTechnology, 10);
    EXPECT_EQ(copied[0].sourceBand, 2);
    EXPECT_EQ(copied[0].sourceKey.SignalPath(), 5u);
    EXPECT_EQ(copied[0].thermistorAdc, 1000);
    ASSERT_EQ(copied[0].modes[0].channels.size(), 2u);
    EXPECT_EQ(repo.PathKeys().size(), keysBefore + 1);

    // A second copy into a mode that already has channels copies nothing.
    const std::vector<uint8_t> other = Section({OnePath(5, 3, {1950000})});
    repo.AddFBRxGainResults(10, 4, 0, other.data(), other.size());
    copy.sourceBand = 4;
    repo.AddCommonCalFBRxGainResults(CommonCal(copy).data());
    EXPECT_EQ(repo.GetPathList(10, 25, 0)[0].modes[0].channels.size(), 2u);

    CommonCalSpec interp = copy;
    interp.sourceBand = 2;
    interp.targetBand = 66;
    interp.interpolate = 1;
    interp.frequency = 1960000;
    repo.AddCommonCalFBRxGainResults(CommonCal(interp).data());
    const std::vector<FbrxPathResults>& target = repo.GetPathList(10, 66, 0);
    ASSERT_EQ(target.size(), 1u);
    EXPECT_EQ(target[0].interpolated, 1);
    ASSERT_EQ(target[0].modes[0].channels.size(), 1u);
    EXPECT_EQ(target[0].modes[0].channels[0].channel, 1960000u);
    // nominal 193000 + (199000 - 193000) / 2 for gain state 0
    EXPECT_EQ(target[0].modes[0].channels[0].gainStates[0].nominalTxPower, 196000);
}

TEST_F(FbrxGainRepositoryTest, CommonCalWithoutSourceThrowsItsTexts)
{
    CommonCalSpec c;
    c.sourceTech = 10;
    c.sourceBand = 7;
    c.signalPath = 9;
    c.device = 2;
    c.antenna = 1;
    c.pll = 4;
    EXPECT_EQ(Message([&] { repo.AddCommonCalFBRxGainResults(CommonCal(c).data()); }),
              "FRBx Common Cal Error: FBRx Gain Cal data does not exist for common cal tech/band shown below: \n  Tech: " +
                  CBandHelperName(10) +
                  "\n  Band: 7\nEnsure the above tech/band is calibrated first for common cal to pass.\n"
                  "FbrxGainResultsRepository::AddCommonCalFBRxGainResults215");

    const std::vector<uint8_t> s = Section({OnePath(5, 3, {100})});
    repo.AddFBRxGainResults(10, 7, 0, s.data(), s.size());
    EXPECT_EQ(Message([&] { repo.AddCommonCalFBRxGainResults(CommonCal(c).data()); }),
              "FRBx Common Cal Error: FBRx Gain Cal data does not exist for common cal tech/band/path shown below: \n"
              "  Tech: " +
                  CBandHelperName(10) +
                  "\n  Band: 7\n  RFM Device: 2\n  Pll Id: 4\n  Sig Path: 9\n  Ant Path: 1\nEnsure the above tech/band is "
                  "calibrated first for common cal to pass.\nFbrxGainResultsRepository::AddCommonCalFBRxGainResults304");
}

TEST_F(FbrxGainRepositoryTest, ClearPathResultsRemovesTheFirstMatchAndAlwaysEmptiesTheKeyList)
{
    const std::vector<uint8_t> s = Section({OnePath(5, 3, {100}), OnePath(6, 3, {100}), OnePath(7, 3, {100})});
    repo.AddFBRxGainResults(10, 3, 0, s.data(), s.size());
    repo.ClearPathResults(10, 3, 0, Key(6, 1, 0xFFFF));
    ASSERT_EQ(repo.GetPathList(10, 3, 0).size(), 2u);
    EXPECT_EQ(repo.GetPathList(10, 3, 0)[1].key.SignalPath(), 7u);
    EXPECT_TRUE(repo.PathKeys().empty());

    repo.AddFBRxGainResults(10, 3, 0, s.data(), s.size());
    repo.ClearPathResults(10, 3, 0, Key(99, 1, 0));
    EXPECT_EQ(repo.GetPathList(10, 3, 0).size(), 3u);
    EXPECT_TRUE(repo.PathKeys().empty());
}

TEST_F(FbrxGainRepositoryTest, MeasuredPowerGoesToModeThreeOfANewOrMatchingPath)
{
    repo.SetMeasuredTxPower(18, 78, 1, Key(3, 2, 1, 5), 650000, 4, -3.25);
    const std::vector<FbrxPathResults>& paths = repo.GetPathList(18, 78, 1);
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_EQ(paths[0].key.field[4], 5);
    ASSERT_EQ(paths[0].modes.size(), 1u);
    EXPECT_EQ(paths[0].modes[0].fbrxMode, 3);
    EXPECT_EQ(paths[0].modes[0].channels[0].channel, 650000u);
    EXPECT_EQ(paths[0].modes[0].channels[0].gainStates[0].gainState, 4);
    EXPECT_DOUBLE_EQ(paths[0].modes[0].channels[0].gainStates[0].measuredTxPower, -3.25);
    // The phone's results (PLL id wildcard) land in that record.
    PathSpec p = OnePath(3, 3, {650000}, 5);
    p.device = 2;
    p.antenna = 1;
    const std::vector<uint8_t> s = Section({p});
    repo.AddFBRxGainResults_2(18, 78, 1, s.data(), s.size());
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_EQ(paths[0].modes[0].channels[0].gainStates.size(), 5u);
    EXPECT_DOUBLE_EQ(paths[0].modes[0].channels[0].gainStates[0].measuredTxPower, -3.25);
    EXPECT_EQ(paths[0].modes[0].channels[0].gainStates[0].nominalTxPower, 65004);
}

} // namespace detail_FbrxGainResultsRepositoryTest
