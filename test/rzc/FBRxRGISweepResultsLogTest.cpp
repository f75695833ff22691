// The FBRx RGI sweep result logs (data sets, debug-stream tables, RGI
// selection) and the Tx linearizer characterization file they merge into,
// checked with xmllint against its schema.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/CDataSetCollection.h"
#include "base/IDataSet.h"
#include "base/ServiceHooks.h"
#include "phonelib/ftm/SequenceBuildBodies.h"
#include "platform/PathMap.h"
#include "platform/Process.h"
#include "platform/xml/XmlDocument.h"
#include "rfbench/RfBench.h"
#include "rzc/FBRxRGISweepResultsRepository.h"
#include "sweep/FbrxBuildBlock.h"
#include "support/TempInstallRoot.h"

namespace rgi_log_test {

constexpr int32_t kLte = 10;

std::vector<std::string>* g_debug = nullptr;
std::vector<std::string>* g_errors = nullptr;
void CaptureDebug(const std::string& text)
{
    if (g_debug)
        g_debug->push_back(text);
}
void CaptureError(const std::string& text)
{
    if (g_errors)
        g_errors->push_back(text);
}

ftm_seq_cal_bld_fbrxgain_parameters Build(uint16_t gain, uint16_t pa, uint16_t rgi, uint16_t bias, uint16_t icq,
                                          int16_t expectedDbm)
{
    RZCFBRxGainParams p;
    p.Gain_State_List = {gain};
    p.PA_State_List = {pa};
    p.RGI_List = {rgi};
    p.Bias_List = {bias};
    p.Icq_List = {icq};
    p.Tx_Power_dBm_List = {expectedDbm};
    ftm_seq_cal_bld_fbrxgain_parameters b{};
    FillFbrxBuildBlock(b.bytes, 0, 1, p, {0}, 1);
    return b;
}

std::vector<RefPtr<CDataSetCollection>> Collections(const CDataSetCollectionList& list)
{
    return {list.Collections().begin(), list.Collections().end()};
}

// Drive C in a scratch folder with the characterization file's folder.
class CharFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::SetDriveFolder('C', root_.Path() / "c");
        folder_ = root_.Path() / "c" / "zentrova" / "kivra" / "temp";
        std::filesystem::create_directories(folder_);
        g_debug = &debug_;
        g_errors = &errors_;
        core_services::InstallDebugLineWriter(&CaptureDebug);
        core_services::InstallErrorLineWriter(&CaptureError);
    }
    void TearDown() override
    {
        g_debug = nullptr;
        g_errors = nullptr;
        platform::SetDriveFolder('C', {});
    }
    std::filesystem::path File() const { return folder_ / "TxLinearizerChar.xml"; }
    platform::xml::Document Load() const { return platform::xml::Document::Load(File().string()); }
    std::string Valid() const
    {
        platform::ProcessOptions o;
        o.captureOutput = true;
        const platform::ProcessResult r = platform::RunProcess(
            {"xmllint", "--noout", "--relaxng", std::string(RFCAL_SOURCE_DIR) + "/docs/schemas/tx-linearizer-char.rng",
             File().string()},
            30000, o);
        if (!r.started)
            return "xmllint did not start";
        return r.exitCode == 0 ? std::string() : r.output;
    }

    test_support::TempInstallRoot root_{"rfcal_txlinchar"};
    std::filesystem::path folder_;
    std::vector<std::string> debug_;
    std::vector<std::string> errors_;
    FBRxRGISweepResultsRepository repo_;
};

const std::string kDashes(49, '-');

TEST_F(CharFile, LogResultsReportsPathsInOrderAndWritesTheFile)
{
    const FBRxRGISweepPathKey a{0, 5, 0, 0}, b{1, 5, 0, 0};
    for (const FBRxRGISweepPathKey& p : {b, a}) {
        repo_.AddResult(kLte, 7, 0, p, Build(0, 1, 30, 400, 20, 5), 21100, 4.75);
        repo_.AddResult(kLte, 7, 0, p, Build(0, 1, 30, 400, 20, 5), 21100, 4.75);  // repeated RGI kept
        repo_.AddResult(kLte, 7, 0, p, Build(1, 0, 50, 700, 40, 20), 21100, 19.5);
    }
    CDataSetCollectionList list;
    repo_.LogResults(list, kLte, 7, 0);
    const auto cs = Collections(list);
    const std::vector<std::string> names = {
        "PARAMETERS: FBRx RGI Sweep", "MEASUREMENTS: FBRx RGI Sweep: Channel = 21100, Gain State = 1, PA State = 0",
        "MEASUREMENTS: FBRx RGI Sweep: Channel = 21100, Gain State = 0, PA State = 1"};
    ASSERT_EQ(cs.size(), 6u);
    for (size_t i = 0; i < cs.size(); ++i)
        EXPECT_EQ(cs[i]->GetName(), names[i % 3]) << i;
    // Paths in signal path, then device order: device 0 first.
    RefPtr<IDataSet> params = (*cs[0])[0];
    EXPECT_EQ(params->GetParameterText(ParamKey("RFM Device")), "0");
    EXPECT_EQ(params->GetParameterText(ParamKey("Technology")), "LTE");  // the shared key names it
    EXPECT_EQ(params->GetParameterText(ParamKey("Signal Path")), "5");
    EXPECT_FALSE(params->HasParameter(ParamKey("BeamID")));
    EXPECT_EQ((*cs[3])[0]->GetParameterText(ParamKey("RFM Device")), "1");

    ASSERT_EQ(cs[2]->Size(), 2);
    RefPtr<IDataSet> m = (*cs[2])[1];
    std::vector<int32_t> links;
    m->GetReferencedLogIds(links);
    EXPECT_EQ(links, std::vector<int32_t>{params->GetId()});
    EXPECT_EQ(m->GetParameterText(ParamKey("Channel")), "21100");
    EXPECT_EQ(m->GetParameterText(ParamKey("PA Bias")), "400");
    EXPECT_EQ(m->GetParameterText(ParamKey("RGI")), "30");
    EXPECT_EQ(m->GetResultText(ParamKey("Tx Power")), "4.75");

    // Per path: banner with header, rows, an empty line per override.
    ASSERT_EQ(debug_.size(), 12u);
    EXPECT_EQ(debug_[0], "\n\t" + kDashes + "\n\t     MEASUREMENTS: FBRx RGI Sweep\n\t" + kDashes +
                             "\n\n\t   CHAN   GAIN_ST   PA   BIAS   ICQ   RGI   TX_POWER");
    EXPECT_EQ(debug_[1], "\t  21100         1    0    700    40    50       19.5");
    EXPECT_EQ(debug_[2], "");
    EXPECT_EQ(debug_[3], "\t  21100         0    1    400    20    30       4.75");
    EXPECT_EQ(debug_[4], debug_[3]);
    EXPECT_EQ(debug_[5], "");

    // The file: both paths, PA 0 (gain 1) before PA 1, repeated equal
    // measurements written once.
    ASSERT_TRUE(std::filesystem::exists(File()));
    EXPECT_EQ(Valid(), "");
    platform::xml::Document doc = Load();
    EXPECT_EQ(doc.Root().Name(), "TxLinearizerChar");
    EXPECT_EQ(doc.EvaluateString("count(/TxLinearizerChar/Tech_Band[@tech='LTE'][@band='7'][@subband='0'])"), "1");
    EXPECT_EQ(doc.EvaluateString("count(//Path)"), "2");
    EXPECT_EQ(doc.EvaluateString("string(//Path[1]/@dev)"), "0");
    EXPECT_EQ(doc.EvaluateString("string(//Path[1]/@pllid)"), "65535");
    EXPECT_EQ(doc.EvaluateString("string(//Path[1]/PA[1]/@pastate)"), "0");
    EXPECT_EQ(doc.EvaluateString("string(//Path[1]/PA[2]/@pastate)"), "1");
    EXPECT_EQ(doc.EvaluateString("count(//Path[1]/PA[2]/TxLin)"), "1");
    EXPECT_EQ(doc.SelectFirst("//Path[1]/PA[1]/TxLin").ToString(),
              "<TxLin rgi=\"50\" bias=\"700\" icq=\"40\" power=\"19.5\"/>");
}

TEST_F(CharFile, SelectionPicksNearestExpectedPowerAndIsRecorded)
{
    const FBRxRGISweepPathKey path{0, 5, 1, 0};
    repo_.AddResult(kLte, 7, 0, path, Build(2, 1, 40, 400, 20, 10), 21100, 9.5);
    repo_.AddResult(kLte, 7, 0, path, Build(2, 1, 41, 400, 20, 10), 21100, 10.5);
    repo_.AddResult(kLte, 7, 0, path, Build(2, 1, 42, 400, 20, 10), 21100, 11.5);
    CDataSetCollectionList list;
    repo_.LogResultsAndSelectRGI(list, kLte, 7, 0, path);
    const auto cs = Collections(list);
    ASSERT_EQ(cs.size(), 3u);
    EXPECT_EQ((*cs[0])[0]->GetParameterText(ParamKey("BeamID")), "0");
    EXPECT_EQ(cs[2]->GetName(), "SELECTION RESULTS: FBRx RGI Sweep");
    RefPtr<IDataSet> sel = (*cs[2])[0];
    EXPECT_EQ(sel->GetParameterText(ParamKey("Targer Power")), "10");
    EXPECT_EQ(sel->GetResultText(ParamKey("Selected RGI")), "40");
    EXPECT_EQ(sel->GetResultText(ParamKey("Tx Power")), "9.5");
    ASSERT_EQ(debug_.size(), 8u);
    EXPECT_EQ(debug_[5], "\n\t" + kDashes + "\n\t     SELECTION RESULTS: FBRx RGI Sweep\n\t" + kDashes +
                             "\n\n\t   CHAN   GAIN_ST   PA   BIAS   ICQ   EXPECTED_POWER   RGI   TX_POWER");
    EXPECT_EQ(debug_[6], "\t  21100         2    1    400    20               10    40        9.5");
    EXPECT_EQ(debug_[7], "");
    FBRxRGISelection s;
    ASSERT_TRUE(repo_.GetRGISelectionResult(kLte, {7, 0}, path, 2, 1, s));
    EXPECT_EQ(s.rgi, 40);
    EXPECT_DOUBLE_EQ(s.targetPower, 10.0);
    EXPECT_FALSE(std::filesystem::exists(File()));  // selection writes no file

    // A second run with a nearer step overwrites the selection.
    repo_.AddResult(kLte, 7, 0, path, Build(2, 1, 43, 400, 20, 10), 21100, 10.0);
    repo_.LogResultsAndSelectRGI(list, kLte, 7, 0, path);
    ASSERT_TRUE(repo_.GetRGISelectionResult(kLte, {7, 0}, path, 2, 1, s));
    EXPECT_EQ(s.rgi, 43);

    // A path differing in any field reports nothing; an unknown band raises.
    const size_t before = list.Collections().size();
    for (const FBRxRGISweepPathKey& other :
         {FBRxRGISweepPathKey{1, 5, 1, 0}, FBRxRGISweepPathKey{0, 6, 1, 0}, FBRxRGISweepPathKey{0, 5, 0, 0},
          FBRxRGISweepPathKey{0, 5, 1, 1}})
        repo_.LogResultsAndSelectRGI(list, kLte, 7, 0, other);
    EXPECT_EQ(list.Collections().size(), before);
    EXPECT_THROW(repo_.LogResultsAndSelectRGI(list, kLte, 8, 0, path), std::out_of_range);
    EXPECT_THROW(repo_.LogResults(list, 1, 7, 0), std::out_of_range);
    EXPECT_EQ(list.Collections().size(), before);
}

TEST_F(CharFile, RewritingABandReplacesPathsAndKeepsOtherBands)
{
    const FBRxRGISweepPathKey path{0, 5, 0, 0};
    repo_.AddResult(kLte, 7, 0, path, Build(0, 1, 30, 400, 20, 5), 21100, 4.5);
    repo_.AddResult(kLte, 7, 0, path, Build(1, 1, 60, 400, 20, 5), 21100, 20.25);  // same PA element
    repo_.WriteTxLinearizerChar(kLte, 7, 0);
    platform::xml::Document first = Load();
    EXPECT_EQ(first.EvaluateString("count(//PA)"), "1");
    EXPECT_EQ(first.EvaluateString("string(//PA/TxLin[1]/@rgi)"), "60");  // gain state 1 first
    EXPECT_EQ(first.EvaluateString("string(//PA/TxLin[2]/@rgi)"), "30");

    // Same band again after the path was swept anew: only the new content.
    repo_.ClearResults(kLte, {7, 0}, path);
    repo_.AddResult(kLte, 7, 0, path, Build(0, 2, 33, 450, 21, 5), 21100, 1234567.0);
    repo_.WriteTxLinearizerChar(kLte, 7, 0);
    platform::xml::Document second = Load();
    EXPECT_EQ(second.EvaluateString("count(//Tech_Band)"), "1");
    EXPECT_EQ(second.EvaluateString("count(//Path)"), "1");
    EXPECT_EQ(second.EvaluateString("count(//TxLin)"), "1");
    EXPECT_EQ(second.EvaluateString("string(//TxLin/@power)"), "1.23457e+006");

    // A second band (WCDMA band 1) follows the first and leaves it alone.
    repo_.AddResult(1, 1, 0, path, Build(0, 0, 10, 300, 10, 0), 9750, -3.5);
    repo_.WriteTxLinearizerChar(1, 1, 0);
    platform::xml::Document third = Load();
    EXPECT_EQ(third.EvaluateString("count(//Tech_Band)"), "2");
    EXPECT_EQ(third.EvaluateString("string(//Tech_Band[2]/@tech)"), "WCDMA");
    EXPECT_EQ(third.EvaluateString("string(//Tech_Band[1]//TxLin/@rgi)"), "33");
    EXPECT_EQ(Valid(), "");

    // An unknown band raises before anything is written.
    const auto stamp = std::filesystem::last_write_time(File());
    EXPECT_THROW(repo_.WriteTxLinearizerChar(kLte, 99, 0), std::out_of_range);
    EXPECT_EQ(std::filesystem::last_write_time(File()), stamp);
}

TEST_F(CharFile, ExistingFileKeepsForeignRootAndUnreadableFileIsSetAside)
{
    const FBRxRGISweepPathKey path{0, 5, 0, 0};
    repo_.AddResult(kLte, 7, 0, path, Build(0, 1, 30, 400, 20, 5), 21100, 4.5);
    {
        std::ofstream out(File());
        out << "<DEVud_Data><Other keep=\"1\"/></DEVud_Data>";
    }
    repo_.WriteTxLinearizerChar(kLte, 7, 0);
    platform::xml::Document doc = Load();
    EXPECT_EQ(doc.Root().Name(), "DEVud_Data");
    EXPECT_EQ(doc.EvaluateString("count(/DEVud_Data/Other)+count(/DEVud_Data/Tech_Band)"), "2");

    const std::string broken = "<TxLinearizerChar><Tech_Band tech=\"LTE\"";  // an interrupted earlier save
    {
        std::ofstream out(File());
        out << broken;
    }
    repo_.WriteTxLinearizerChar(kLte, 7, 0);
    std::ifstream kept(File().string() + ".unreadable-1");
    ASSERT_TRUE(kept.good());
    std::stringstream text;
    text << kept.rdbuf();
    EXPECT_EQ(text.str(), broken);
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find("TxLinearizerChar.xml.unreadable-1"), std::string::npos) << errors_[0];
    EXPECT_EQ(Valid(), "");
    EXPECT_EQ(Load().EvaluateString("count(//TxLin)"), "1");
    // No temporary file is left beside it.
    size_t files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder_))
        ++files;
    EXPECT_EQ(files, 2u);
}

TEST_F(CharFile, MissingFolderRaisesAndLeavesNoFile)
{
    std::filesystem::remove_all(folder_);
    repo_.AddResult(kLte, 7, 0, {0, 5, 0, 0}, Build(0, 1, 30, 400, 20, 5), 21100, 4.5);
    try {
        repo_.WriteTxLinearizerChar(kLte, 7, 0);
        ADD_FAILURE() << "saved without a folder";
    } catch (const CApplicationException& e) {
        EXPECT_EQ(e.GetMessageText(), "File location does not exist\n");
    }
    EXPECT_FALSE(std::filesystem::exists(folder_));
}

// A scripted FBRx RGI characterization sweep over two paths of a band, the
// bench's Tx model giving each step's power: the selection log picks the
// RGI nearest each override's expected power, and the characterization file
// carries every step.
TEST_F(CharFile, ScriptedSweepLeavesSelectionsAndAValidFile)
{
    rfbench::RfBench bench;
    rfbench::TxModel model;
    model.dbmAtGainZero = -30.0;
    model.dbPerGainIndex = 0.7;
    model.paStateOffsetDb = {{0, 0.0}, {2, -8.0}};
    bench.SetTxModel(29, 0, model);
    bench.SetTxModel(29, 1, model);
    struct Step {
        uint16_t gain, pa;
        int16_t expected;
    };
    const Step overrides[] = {{0, 0, 18}, {3, 2, -5}};
    const FBRxRGISweepPathKey paths[] = {{0, 0x10, 0, 0}, {2, 0x11, 1, 0}};
    for (int32_t p = 0; p < 2; ++p)
        for (const Step& o : overrides)
            for (uint16_t rgi = 10; rgi <= 80; rgi += 5)
                repo_.AddResult(kLte, 3, 0, paths[p], Build(o.gain, o.pa, rgi, 600, 30, o.expected), 19575,
                                bench.PhoneTxDbm({29, p, 19575, rgi, o.pa, 600, true}));

    CDataSetCollectionList list;
    repo_.LogResults(list, kLte, 3, 0);
    for (int32_t p = 0; p < 2; ++p) {
        repo_.LogResultsAndSelectRGI(list, kLte, 3, 0, paths[p]);
        for (const Step& o : overrides) {
            FBRxRGISelection s;
            ASSERT_TRUE(repo_.GetRGISelectionResult(kLte, {3, 0}, paths[p], o.gain, o.pa, s));
            const double exact = (o.expected + 30.0 - (o.pa == 2 ? -8.0 : 0.0)) / 0.7;  // RGI of the exact power
            EXPECT_LE(std::abs(s.rgi - exact), 2.5) << s.rgi;
            EXPECT_DOUBLE_EQ(s.txPower, bench.PhoneTxDbm({29, p, 19575, s.rgi, o.pa, 600, true}));
        }
    }
    EXPECT_EQ(Valid(), "");
    platform::xml::Document doc = Load();
    EXPECT_EQ(doc.EvaluateString("count(//Path)"), "2");
    EXPECT_EQ(doc.EvaluateString("count(//TxLin)"), "60");
    EXPECT_EQ(doc.EvaluateString("string(//Path[2]/@sigpath)"), "17");
}

} // namespace rgi_log_test
