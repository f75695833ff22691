#include "base/CApplicationException.h"
#include "logging/CXMLDataLoggerAdapter.h"
#include "logging/TestCollectionLog.h"
#include "logging/streams/MessageCallback.h"
#include "platform/Clock.h"
#include "platform/Codepage.h"
#include "platform/PathMap.h"
#include "platform/Process.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;

namespace {

platform::ProcessResult RunChild(const std::vector<std::string>& argv)
{
    platform::ProcessOptions options;
    options.captureOutput = true;
    return platform::RunProcess(argv, 60000, options);
}

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::string Gunzip(const fs::path& path)
{
    gzFile gz = gzopen(path.c_str(), "rb");
    std::string out;
    char buf[4096];
    int n;
    while (gz && (n = gzread(gz, buf, sizeof buf)) > 0)
        out.append(buf, static_cast<size_t>(n));
    if (gz)
        gzclose(gz);
    return out;
}

std::string SourceFile(const std::string& relative) { return std::string(RFCAL_SOURCE_DIR) + "/" + relative; }

class DataLoggerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string tmpl = (fs::temp_directory_path() / "rlog-XXXXXX").string();
        m_dir = mkdtemp(tmpl.data());
        SetDataLoggerVersion(0);
        platform::SetDriveFolder('C', m_dir / "drive_c");
        fs::create_directories(m_dir / "drive_c");
    }
    void TearDown() override
    {
        SetDataLoggerVersion(0);
        platform::SetDriveFolder('C', {});
        TestLogHook.Bind(nullptr, nullptr);
        CompleteLogHook.Bind(nullptr, nullptr);
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }

    // A small run with every kind of element.
    static void FillRun(IDataLogger& logger)
    {
        logger.BeginTestCollection("Unit \"A\" & co");
        logger.SetTester("Station 7", "RF");
        logger.AddSoftwareVersion("Server", "1.2.3");
        logger.AddEquipmentConfig("CMW", "TCPIP0::10.0.0.2::inst0", true, "RadioTester");
        logger.AddEquipmentConfig("PSU", "GPIB0::5");
        logger.AddPCConfig("Host", "station7");
        logger.SetImage("Photo", "\"file://C:\\img\\unit.png", "unit.png", "\\\\srv\\img\\unit.png");
        logger.BeginTest("Tx Cal", 12);
        logger.SetTestExtendedName("Tx Cal (B1)");
        logger.SetTestNodeName("Node 3");
        logger.BeginDataSetCollection("Sweeps", "first sweep");
        logger.BeginDataSet(0);
        logger.SetDataSetDuration(250);
        logger.AddInput("Channel", "9750", 0, 10);
        logger.AddInput("Mask", "FF", "hex", 1000, 16);
        logger.AddResult("Power", "23.5", "dBm", 0, 10, true);
        logger.SetLimits("20", "25");
        logger.SetLimitVerdict(true);
        logger.AddLink("Plot", "file:///tmp/plot.png");
        logger.AddResult("Gain", "x", 5, 10, false);
        logger.SetLimitVerdict(false);
        logger.AddException(CApplicationException("GENERAL_EXCEPTION", "phone did not answer", "Tx.cpp", 42));
        logger.BeginDataSet(1);
        logger.AddDataSetReference(0);
        logger.EndTest(0, "PHONE_TIMEOUT", "1234");
        logger.BeginTest("Rx Cal");
        logger.BeginDataSetCollection();
        logger.EndTest(1, "", "");
        logger.SetUUT("UUT1", "build 9", "phone", "bb", "SN123");
    }

    fs::path m_dir;
};

} // namespace

TEST_F(DataLoggerTest, SavedLogValidatesAndItsGzipTwinMatches)
{
    XmlDataLogger logger;
    FillRun(logger);
    fs::path gz = m_dir / "unit1.cxml";
    logger.Write(gz.string(), false, true);
    fs::path xml = m_dir / "unit1.xml";
    ASSERT_TRUE(fs::exists(xml));
    ASSERT_TRUE(fs::exists(gz));

    auto rng = RunChild({"xmllint", "--noout", "--relaxng", SourceFile("docs/schemas/result-log.rng"), xml.string()});
    EXPECT_EQ(rng.exitCode, 0) << rng.output;
    auto gzipTest = RunChild({"gzip", "-t", gz.string()});
    EXPECT_EQ(gzipTest.exitCode, 0) << gzipTest.output;

    // The compressed copy holds the same bytes, with the same declared encoding.
    std::string plain = ReadFile(xml);
    EXPECT_EQ(Gunzip(gz), plain);
    EXPECT_EQ(plain.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<source><TestCollection>", 0), 0u) << plain.substr(0, 80);
    EXPECT_TRUE(logger.HasTestCollection());

    // Field details of the run.
    auto doc = platform::xml::Document::Load(xml.string());
    auto test = doc.SelectFirst("/source/TestCollection/Test[1]");
    EXPECT_EQ(test.Attribute("I"), "12");
    EXPECT_EQ(doc.EvaluateString("string(//Test[1]/DataSetCollection/DataSet[1]/@dur)"), "250");
    EXPECT_EQ(doc.Select("//Test[1]/DataSetCollection/DataSet[1]/Inputs/DI[1]/@lp").size() +
                  doc.Select("//Test[1]/DataSetCollection/DataSet[1]/Inputs/DI[1][@base]").size(),
              0u);
    auto mask = doc.SelectFirst("//Inputs/DI[N='Mask']");
    EXPECT_EQ(mask.Attribute("lp"), "1000");
    EXPECT_EQ(mask.Attribute("base"), "16");
    EXPECT_EQ(mask.FirstChild("U").Text(), "hex");
    auto gain = doc.SelectFirst("//Result[DI/N='Gain']");
    EXPECT_EQ(gain.Attribute("lp"), "5");
    EXPECT_EQ(gain.FirstChild("DI").Attribute("invalid"), "true");
    EXPECT_FALSE(gain.FirstChild("DI").HasAttribute("lp"));
    EXPECT_EQ(doc.EvaluateString("string(//Exception/@Line)"), "42");
    EXPECT_EQ(doc.EvaluateString("string(//Exception/@Class)"), CApplicationException("GENERAL_EXCEPTION", "").GetKindName());
    EXPECT_EQ(doc.EvaluateString("string(//DataSet[@id='1']/DSRef/@id)"), "0");
    EXPECT_EQ(doc.EvaluateString("string(/source/TestCollection/PassFail/DI/V)"), "FAIL");
    EXPECT_EQ(doc.EvaluateString("string(//Test[1]/ErrorCode/DI/N)"), "PHONE_TIMEOUT");
    EXPECT_EQ(doc.EvaluateString("string(//Image/DI/link)"), "C:\\img\\unit.png");
    EXPECT_EQ(doc.EvaluateString("string(//EquipmentConfig/DI[1]/F)"), "RadioTester");
    EXPECT_EQ(doc.EvaluateString("string(//UUT/DeviceSerialNo)"), "SN123");

    logger.Write((m_dir / "again.cxml").string(), true, false);
    EXPECT_FALSE(logger.HasTestCollection());
    EXPECT_FALSE(fs::exists(m_dir / "again.cxml"));
    // Without a collection nothing is written.
    logger.Write((m_dir / "none.xml").string(), false, true);
    EXPECT_FALSE(fs::exists(m_dir / "none.xml"));
}

TEST_F(DataLoggerTest, FileNameRule)
{
    struct Case {
        const char* path;
        const char* xml;
    };
    const Case cases[] = {
        {"C:\\Logs\\unit.xml.gz", "C:\\Logs\\unit.xml"},
        {"C:\\Logs\\Profiler\\run1.log", "C:\\Logs\\Profiler\\run1.xml"},
        {"C:\\Logs\\run1", "C:\\Logs\\run1.xml"},
        {"C:\\Logs.v2\\run1", "C:\\Logs.v2\\run1.xml"},  // a dot in a folder name does not cut the path
        {"/var/log.d/run1", "/var/log.d/run1.xml"},
        {"unit.cxml", "unit.xml"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ResultLogXmlFileName(c.path), c.xml) << c.path;

    // Through the drive mapping, a Windows path with a dotted folder.
    fs::create_directories(m_dir / "drive_c" / "Logs.v2");
    XmlDataLogger logger;
    FillRun(logger);
    logger.Write("C:\\Logs.v2\\run1", false, false);
    EXPECT_TRUE(fs::exists(m_dir / "drive_c" / "Logs.v2" / "run1.xml"));
    EXPECT_FALSE(fs::exists(m_dir / "drive_c" / "Logs.xml"));

    // A compressed copy that would replace the XML file is refused.
    EXPECT_THROW(logger.Write((m_dir / "same.xml").string(), false, true), CApplicationException);
    // A folder that does not exist is an error, not a silent loss.
    EXPECT_THROW(logger.Write((m_dir / "missing" / "x.cxml").string(), false, true), CApplicationException);
}

TEST_F(DataLoggerTest, StylesheetInstructionIsAnEscapedFileUri)
{
    XmlDataLogger logger;
    FillRun(logger);
    logger.Write((m_dir / "plain.cxml").string(), false, false);
    EXPECT_EQ(ReadFile(m_dir / "plain.xml").find("xml-stylesheet"), std::string::npos);

    fs::create_directories(m_dir / "drive_c" / "Style Sheets");
    std::string sheet = (m_dir / "drive_c" / "Style Sheets" / "a\"b#%.xsl").string();
    std::ofstream(sheet) << "<x/>";
    logger.SetStylesheet("C:\\Style Sheets\\a\"b#%.xsl");
    logger.Write((m_dir / "styled.cxml").string(), false, false);
    auto doc = platform::xml::Document::Load((m_dir / "styled.xml").string());
    auto pis = doc.ProcessingInstructions();
    ASSERT_EQ(pis.size(), 1u);
    EXPECT_EQ(pis[0].first, "xml-stylesheet");
    std::string uri = fs::path(sheet).lexically_normal().generic_string();
    std::string escaped = "file://";
    for (char c : uri) {
        if (c == ' ')
            escaped += "%20";
        else if (c == '"')
            escaped += "%22";
        else if (c == '#')
            escaped += "%23";
        else if (c == '%')
            escaped += "%25";
        else
            escaped += c;
    }
    EXPECT_EQ(pis[0].second, "href=\"" + escaped + "\" type=\"text/xsl\"");
    EXPECT_EQ(pis[0].second.find(' ', 6), pis[0].second.find("\" type") + 1);  // no raw blank inside the URI
    // The instruction comes before "source".
    std::string text = ReadFile(m_dir / "styled.xml");
    EXPECT_LT(text.find("<?xml-stylesheet"), text.find("<source>"));
}

TEST_F(DataLoggerTest, TransformMatchesXsltprocInTheCodePage)
{
    StreamDataLogger logger;
    FillRun(logger);
    logger.BeginTest("Caf\xE9 test");  // Windows-1252 text
    logger.BeginDataSetCollection();
    logger.BeginDataSet(5);
    logger.AddResult("T\xB0", "\x80 5", 0, 10, true);
    logger.Write((m_dir / "unit.cxml").string(), false, false);
    std::string text;
    logger.GetXmlText(text);
    for (const char* sheet : {"testing/fixtures/stylesheets/result-log-csv.xsl", "testing/fixtures/stylesheets/result-log-html.xsl"}) {
        std::string output = (m_dir / "ours.out").string();
        logger.Transform((m_dir / "unit.xml").string(), output, SourceFile(sheet), true);
        auto run = RunChild({"xsltproc", "-o", (m_dir / "theirs.out").string(), SourceFile(sheet), (m_dir / "unit.xml").string()});
        ASSERT_EQ(run.exitCode, 0) << run.output;
        // Both sheets ask for UTF-8; the file is written in the code page.
        EXPECT_EQ(ReadFile(output), platform::Utf8ToCp1252(ReadFile(m_dir / "theirs.out"))) << sheet;
        EXPECT_FALSE(ReadFile(output).empty());
        // The file form and the text form agree.
        std::string streamed;
        logger.Transform(text, streamed, SourceFile(sheet), false);
        EXPECT_EQ(ReadFile(output), streamed) << sheet;
    }
    std::string csv = ReadFile(m_dir / "ours.out");  // HTML, the last one
    EXPECT_NE(csv.find("Tx Cal"), std::string::npos);
    EXPECT_NE(csv.find("Caf\xE9 test"), std::string::npos);
    EXPECT_EQ(csv.find("Caf\xC3\xA9"), std::string::npos);

    std::string out = (m_dir / "x.out").string();
    EXPECT_THROW(logger.Transform((m_dir / "unit.xml").string(), out, (m_dir / "absent.xsl").string(), true),
                 CApplicationException);
    EXPECT_THROW(logger.Transform((m_dir / "absent.xml").string(), out, SourceFile("testing/fixtures/stylesheets/result-log-csv.xsl"), true),
                 CApplicationException);
    std::ofstream(m_dir / "bad.xsl") << "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\"><xsl:template match=\"/\"><xsl:value-of select=\"((\"/></xsl:template></xsl:stylesheet>";
    EXPECT_THROW(logger.Transform((m_dir / "unit.xml").string(), out, (m_dir / "bad.xsl").string(), true), CApplicationException);
}

TEST_F(DataLoggerTest, LoggerOperationsWithoutTargetsDoNothing)
{
    XmlDataLogger logger;
    EXPECT_FALSE(logger.IsPassed());
    EXPECT_FALSE(logger.HasTestCollection());
    std::string text = "unchanged";
    logger.GetXmlText(text);
    EXPECT_EQ(text, "unchanged");
    logger.BeginTest("t");
    logger.SetUUT("x");
    EXPECT_FALSE(logger.HasTestCollection());

    logger.BeginTestCollection("c");
    EXPECT_TRUE(logger.IsPassed());  // no tests
    logger.BeginTest("t");
    logger.BeginDataSet(1);  // no data-set collection yet
    logger.AddInput("a", "1", 0, 10);
    logger.BeginDataSetCollection();
    logger.SetLimitMin("1");  // no data set, no result
    logger.BeginDataSet(2);
    logger.SetLimitMin("1");  // no result yet
    const TestCollectionLog* log = logger.GetTestCollection();
    ASSERT_EQ(log->tests.size(), 1u);
    ASSERT_EQ(log->tests[0].collections.size(), 1u);
    ASSERT_EQ(log->tests[0].collections[0].dataSets.size(), 1u);
    EXPECT_EQ(log->tests[0].collections[0].dataSets[0].id, "2");
    EXPECT_TRUE(log->tests[0].collections[0].dataSets[0].inputs.items.empty());
    EXPECT_TRUE(logger.IsPassed());  // verdict never set

    logger.SetUUT("id", "sw", "type", "bb", "serial");
    logger.SetUUT("id2");
    EXPECT_EQ(log->unit.id, "id2");
    EXPECT_EQ(log->unit.swBuildId, "");
    EXPECT_EQ(log->unit.basebandId, "");
    EXPECT_EQ(log->unit.deviceSerialNo, "serial");

    logger.BeginTest("second");
    logger.RemoveLastTest();
    EXPECT_EQ(log->tests.size(), 1u);
    logger.GetXmlText(text);
    EXPECT_EQ(text.rfind("<source><TestCollection><Name>c</Name>", 0), 0u);
}

namespace {
struct Captured {
    std::vector<std::string> texts;
};
void Capture(void* context, const std::string& text) { static_cast<Captured*>(context)->texts.push_back(text); }
} // namespace

TEST_F(DataLoggerTest, StreamLoggerPublishesEachTestAndTheCompleteLog)
{
    Captured tests, complete;
    TestLogHook.Bind(&tests, Capture);
    CompleteLogHook.Bind(&complete, Capture);
    StreamDataLogger logger;
    logger.EndTest(1, "", "");  // no collection, no test: nothing
    logger.BeginTestCollection("c");
    logger.EndTest(1, "", "");
    EXPECT_TRUE(tests.texts.empty());
    logger.BeginTest("Rx", 3);
    logger.EndTest(1, "", "");
    ASSERT_EQ(tests.texts.size(), 1u);
    EXPECT_EQ(tests.texts[0].rfind("<source><Test I=\"3\"><Name>Rx</Name><Time>", 0), 0u) << tests.texts[0];
    EXPECT_NE(tests.texts[0].find("<V>PASS</V></DI></PassFail></Test></source>"), std::string::npos);

    logger.PublishAndWrite((m_dir / "stream.cxml").string(), true);
    ASSERT_EQ(complete.texts.size(), 1u);
    EXPECT_EQ(complete.texts[0].rfind("<source><TestCollection>", 0), 0u);
    EXPECT_TRUE(fs::exists(m_dir / "stream.xml"));
    EXPECT_FALSE(fs::exists(m_dir / "stream.cxml"));
    EXPECT_FALSE(logger.HasTestCollection());
    logger.PublishAndWrite((m_dir / "none.cxml").string(), true);
    EXPECT_EQ(complete.texts.size(), 1u);
}

TEST_F(DataLoggerTest, StreamTransformOfText)
{
    StreamDataLogger logger;
    FillRun(logger);
    logger.BeginTest("Caf\xE9 test");  // Windows-1252 text
    logger.BeginDataSetCollection();
    logger.BeginDataSet(5);
    logger.AddResult("T\xB0", "\x80 5", 0, 10, true);
    std::string text;
    logger.GetXmlText(text);
    EXPECT_NE(text.find("Caf\xC3\xA9 test"), std::string::npos);  // the text form is UTF-8
    std::string out;
    logger.Transform(text, out, SourceFile("testing/fixtures/stylesheets/result-log-csv.xsl"), false);
    EXPECT_EQ(out.rfind("Test,DataSet,Name,Value,Units,Min,Max,Status\r\n", 0), 0u) << out;
    EXPECT_NE(out.find("Tx Cal,0,Power,23.5,dBm,20,25,PASS\r\n"), std::string::npos) << out;
    EXPECT_NE(out.find("Overall,,,,,,,FAIL"), std::string::npos);
    EXPECT_NE(out.find("Caf\xE9 test,5,T\xB0,\x80 5,,,,\r\n"), std::string::npos) << out;  // back in the code page
}

TEST_F(DataLoggerTest, FactoryAndAdapter)
{
    std::unique_ptr<IDataLogger> holder;
    CreateXMLDataLogger(holder);
    EXPECT_NE(dynamic_cast<XmlDataLogger*>(holder.get()), nullptr);
    EXPECT_EQ(dynamic_cast<StreamDataLogger*>(holder.get()), nullptr);
    SetDataLoggerVersion(1);
    CreateXMLDataLogger(holder);
    EXPECT_NE(dynamic_cast<StreamDataLogger*>(holder.get()), nullptr);
    SetDataLoggerVersion(2);
    IDataLogger* before = holder.get();
    try {
        CreateXMLDataLogger(holder);
        FAIL() << "no error";
    } catch (const CApplicationException& e) {
        EXPECT_EQ(e.GetName(), "GENERAL_EXCEPTION");
        EXPECT_EQ(e.GetMessageText(), "Unknown XML Data Logger version requested, version: 2");
    }
    EXPECT_EQ(holder.get(), before);
    EXPECT_THROW(CXMLDataLoggerAdapter adapter, CApplicationException);

    SetDataLoggerVersion(0);
    CXMLDataLoggerAdapter adapter;
    EXPECT_EQ(adapter.GetCurrentTestId(), -1);
    EXPECT_EQ(adapter.CurrentLogger(), nullptr);
    EXPECT_FALSE(adapter.IsPassed());
    adapter.LogInputText(ParamKey("k"), "v");  // no logger: nothing

    adapter.SelectLogger(2);
    IDataLogger* two = adapter.CurrentLogger();
    adapter.SelectLogger(0);
    adapter.SelectLogger(2);
    EXPECT_EQ(adapter.CurrentLogger(), two);
    EXPECT_NE(adapter.GetLogger(0), nullptr);

    SetDataLoggerVersion(2);
    EXPECT_THROW(adapter.SelectLogger(5), CApplicationException);
    EXPECT_EQ(adapter.GetCurrentTestId(), 5);
    EXPECT_EQ(adapter.CurrentLogger(), nullptr);
    EXPECT_THROW(adapter.SelectLogger(5), CApplicationException);
    SetDataLoggerVersion(0);

    adapter.SelectLogger(2);
    two->BeginTestCollection("c");
    two->BeginTest("t");
    two->BeginDataSetCollection();
    two->BeginDataSet(0);
    ParamKey units("Freq", "Frequency", "MHz");
    units.lp = 1000;
    ParamKey hex("Mask", KeyBase{16});
    adapter.LogInputText(units, "1950");
    adapter.LogInput(hex, 255);
    adapter.LogInput(ParamKey("Level"), 1.5e-5);
    adapter.LogInputUnsigned(ParamKey("U"), 4000000000u);
    adapter.LogResultUnsignedLong(ParamKey("Big"), 5000000000ull, false);
    adapter.LogResultText(units, "1951", true);
    adapter.AddDataSetReference(9);
    const DataSetLog& ds = two->GetTestCollection()->tests[0].collections[0].dataSets[0];
    ASSERT_EQ(ds.inputs.items.size(), 4u);
    EXPECT_EQ(ds.inputs.items[0].name, "Frequency");
    EXPECT_EQ(ds.inputs.items[0].units, "MHz");
    EXPECT_EQ(ds.inputs.items[0].lp, "1000");
    EXPECT_EQ(ds.inputs.items[1].value, "255");
    EXPECT_EQ(ds.inputs.items[1].base, "16");
    EXPECT_EQ(ds.inputs.items[2].value, "1.5e-005");  // the Windows run-time form
    EXPECT_EQ(ds.inputs.items[3].value, "4000000000");
    ASSERT_EQ(ds.outputs.results.size(), 2u);
    EXPECT_EQ(ds.outputs.results[0].item.value, "5000000000");
    EXPECT_EQ(ds.outputs.results[0].item.invalid, "true");
    EXPECT_EQ(ds.outputs.results[1].lp, "1000");
    EXPECT_EQ(ds.outputs.results[1].item.lp, "");
    EXPECT_EQ(ds.references, std::vector<std::string>{"9"});
    EXPECT_TRUE(adapter.IsPassed());
}

TEST_F(DataLoggerTest, LogBuiltThroughTheAdapterValidates)
{
    CXMLDataLoggerAdapter& adapter = GetXMLDataLoggerAdapter();
    adapter.SelectLogger(7);
    IDataLogger* logger = adapter.CurrentLogger();
    ASSERT_NE(logger, nullptr);
    logger->BeginTestCollection("Adapter run");
    logger->BeginTest("Node", 1);
    logger->BeginDataSetCollection("set");
    logger->BeginDataSet(0);
    ParamKey channel("Channel");
    ParamKey power("Tx Power", "Tx Power", "dBm");
    ParamKey mask("Mask", KeyBase{16});
    mask.lp = 1000;
    adapter.LogInput(channel, 9750);
    adapter.LogInput(mask, 255u);
    adapter.LogResultText(power, "23.5", true);
    logger->SetLimits("20", "25");
    logger->SetLimitVerdict(true);
    adapter.LogResultUnsigned(ParamKey("Count"), 3, false);
    adapter.AddDataSetReference(0);
    logger->EndTest(adapter.IsPassed() ? 1 : 0, "", "");
    fs::path gz = m_dir / "adapter.cxml";
    logger->Write(gz.string(), true, true);
    auto rng = RunChild({"xmllint", "--noout", "--relaxng", SourceFile("docs/schemas/result-log.rng"), (m_dir / "adapter.xml").string()});
    EXPECT_EQ(rng.exitCode, 0) << rng.output;
    auto gzipTest = RunChild({"gzip", "-t", gz.string()});
    EXPECT_EQ(gzipTest.exitCode, 0) << gzipTest.output;
    auto doc = platform::xml::Document::Load((m_dir / "adapter.xml").string());
    EXPECT_EQ(doc.EvaluateString("string(//Inputs/DI[N='Mask']/@base)"), "16");
    EXPECT_EQ(doc.EvaluateString("string(//Result[DI/N='Tx Power']/Limits/PassFail/DI/V)"), "PASS");
    EXPECT_EQ(doc.EvaluateString("string(/source/TestCollection/Test/PassFail/DI/V)"), "PASS");
}
