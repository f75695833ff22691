#include "logging/TestCollectionLog.h"
#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <regex>

namespace {

template <class T>
std::string Text(T& element)
{
    std::string out;
    element.ToXmlText(out);
    return out;
}

// Parses a text form and returns the element below "source".
platform::xml::Element Parsed(const std::string& text, platform::xml::Document& holder)
{
    holder = platform::xml::Document::Parse(text);
    return holder.Root().FirstChild();
}

} // namespace

TEST(DataItemLog, WriteForms)
{
    struct Case {
        const char* what;
        DataItemLog item;
        const char* xml;
    };
    DataItemLog full("Power", "12.5");
    full.units = "dBm";
    full.fText = "f";
    full.lp = "3";
    full.base = "16";
    full.invalid = "true";
    const Case cases[] = {
        {"default item", DataItemLog(), "<source><DI><N/><V/></DI></source>\n"},
        {"link prefix at the start", DataItemLog("L", "\"file://C:\\a b.png"), "<source><DI><N>L</N><link>C:\\a b.png</link></DI></source>\n"},
        {"prefix alone", DataItemLog("L", "\"file://"), "<source><DI><N>L</N><link/></DI></source>\n"},
        {"prefix not at the start", DataItemLog("L", "x\"file://p"), "<source><DI><N>L</N><V>x\"file://p</V></DI></source>\n"},
        {"prefix without quote", DataItemLog("L", "file://p"), "<source><DI><N>L</N><V>file://p</V></DI></source>\n"},
        {"all parts, attributes lp base invalid", full,
         "<source><DI lp=\"3\" base=\"16\" invalid=\"true\"><N>Power</N><V>12.5</V><U>dBm</U><F>f</F></DI></source>\n"},
    };
    for (const Case& c : cases) {
        DataItemLog item = c.item;
        EXPECT_EQ(Text(item), c.xml) << c.what;
    }
}

TEST(DataItemLog, ReadsBackExceptLinks)
{
    DataItemLog item("N1", "V1");
    item.units = "U1";
    item.lp = "1000";
    item.base = "16";
    platform::xml::Document holder;
    DataItemLog back;
    MsXmlDocument doc;
    doc.Create(platform::xml::Document::Parse(Text(item)));
    back.Read(doc, doc.GetDocumentElement().FirstChild());
    EXPECT_EQ(back.name, "N1");
    EXPECT_EQ(back.value, "V1");
    EXPECT_EQ(back.units, "U1");
    EXPECT_EQ(back.lp, "1000");
    EXPECT_EQ(back.base, "16");

    DataItemLog link("L", "\"file://x.png");
    doc.Create(platform::xml::Document::Parse(Text(link)));
    DataItemLog linkBack;
    linkBack.Read(doc, doc.GetDocumentElement().FirstChild());
    EXPECT_EQ(linkBack.name, "L");
    EXPECT_EQ(linkBack.value, "");

    // Another tag or none changes nothing.
    DataItemLog untouched("keep", "me");
    untouched.Read(doc, doc.GetDocumentElement());
    untouched.Read(doc, MsXmlNode());
    EXPECT_EQ(untouched.name, "keep");
}

TEST(DataItemLog, SystemCodePageTextsSurviveTheDocument)
{
    // Windows-1252 texts: e-acute, the euro sign and a control character.
    DataItemLog item("Temp\xB0", "caf\xE9 \x80\x01");
    std::string text = Text(item);
    EXPECT_NE(text.find("Temp\xC2\xB0"), std::string::npos);     // UTF-8 in the text form
    EXPECT_NE(text.find("caf\xC3\xA9 \xE2\x82\xAC?"), std::string::npos);  // control character as '?'
    MsXmlDocument doc;
    doc.Create(platform::xml::Document::Parse(text));
    DataItemLog back;
    back.Read(doc, doc.GetDocumentElement().FirstChild());
    EXPECT_EQ(back.name, "Temp\xB0");
    EXPECT_EQ(back.value, "caf\xE9 \x80?");
}

TEST(LimitLog, WrittenOnlyWhenSet)
{
    ResultLog r;
    r.item = DataItemLog("P", "1");
    EXPECT_EQ(Text(r), "<source><Result><DI><N>P</N><V>1</V></DI></Result></source>\n");
    r.limits.verdict = 0;
    EXPECT_EQ(Text(r), "<source><Result><DI><N>P</N><V>1</V></DI><Limits><PassFail><DI><N>Status</N><V>FAIL</V></DI></PassFail></Limits></Result></source>\n");
    r.limits.verdict = -1;
    r.limits.max = "5";
    r.lp = "2";
    EXPECT_EQ(Text(r), "<source><Result lp=\"2\"><DI><N>P</N><V>1</V></DI><Limits><Max>5</Max></Limits></Result></source>\n");
    EXPECT_EQ(Text(r).find("UNSET"), std::string::npos);
}

TEST(LimitLog, ReadRules)
{
    struct Case {
        const char* xml;
        std::string min, max;
        int32_t verdict;
    };
    const Case cases[] = {
        {"<Limits><Max>3</Max></Limits>", "", "3", -1},
        {"<Limits><Min>1</Min><PassFail><DI><N>Status</N><V>PASS</V></DI></PassFail></Limits>", "1", "", 1},
        {"<Limits><PassFail><DI><N>Status</N><V>pass</V></DI></PassFail></Limits>", "", "", 0},
        {"<Limits><PassFail><DI><N>Status</N><V>PASSED</V></DI></PassFail></Limits>", "", "", 0},
    };
    for (const Case& c : cases) {
        MsXmlDocument doc;
        doc.Create(platform::xml::Document::Parse(c.xml));
        LimitLog l;
        l.Read(doc, doc.GetDocumentElement());
        EXPECT_EQ(l.min, c.min) << c.xml;
        EXPECT_EQ(l.max, c.max) << c.xml;
        EXPECT_EQ(l.verdict, c.verdict) << c.xml;
    }
    // A read limit without "Min" writes an empty "Min" again.
    MsXmlDocument doc;
    doc.Create(platform::xml::Document::Parse("<Limits><Max>3</Max></Limits>"));
    ResultLog r;
    r.limits.Read(doc, doc.GetDocumentElement());
    EXPECT_NE(Text(r).find("<Limits><Min/><Max>3</Max></Limits>"), std::string::npos);
}

TEST(DataSetLog, WriteOrderAndOmissions)
{
    DataSetLog ds;
    EXPECT_EQ(Text(ds), "<source><DataSet><Inputs/><Outputs/></DataSet></source>\n");

    ds.id = "4";
    ds.ts = "120";
    ds.inputs.items.emplace_back("In", "1");
    LinkLog link;
    link.name = "pic";
    ds.outputs.links.push_back(link);
    ResultLog r;
    r.item = DataItemLog("Out", "2");
    ds.outputs.results.push_back(r);  // appended after the link, written before it
    ds.references = {"0", ""};
    ExceptionLog ex;
    ex.className = "General";
    ex.name = "GENERAL_EXCEPTION";
    ex.description = "boom";
    ds.exceptions.push_back(ex);
    EXPECT_EQ(Text(ds),
              "<source><DataSet id=\"4\" ts=\"120\"><Inputs><DI><N>In</N><V>1</V></DI></Inputs>"
              "<Outputs><Result><DI><N>Out</N><V>2</V></DI></Result><Link name=\"pic\" href=\"\"/></Outputs>"
              "<DSRef id=\"0\"/><DSRef id=\"\"/>"
              "<Exceptions><Exception Class=\"General\" Name=\"GENERAL_EXCEPTION\"><Description>boom</Description></Exception></Exceptions>"
              "</DataSet></source>\n");

    // Read back into a fresh data set and write again: the same text.
    MsXmlDocument doc;
    doc.Create(platform::xml::Document::Parse(Text(ds)));
    DataSetLog back;
    back.Read(doc, doc.GetDocumentElement().FirstChild());
    EXPECT_EQ(Text(back), Text(ds));
}

TEST(DateTimeLog, NeverStartedWritesZeros)
{
    DateTimeLog t;
    platform::xml::Document holder;
    Parsed("<x/>", holder);
    MsXmlDocument doc;
    MsXmlElement root = doc.CreateDocumentElement("source");
    t.Write(doc, root);
    EXPECT_EQ(doc.GetDocument().ToString({"UTF-8", false, false}),
              "<source><Time><Start><HH>00</HH><MM>00</MM><SS>00</SS></Start><Stop><HH>00</HH><MM>00</MM><SS>00</SS></Stop>"
              "<Duration><MS>000</MS><SS>00</SS><MM>00</MM><HH>00</HH></Duration></Time>"
              "<Date><MM>00</MM><DD>00</DD><YYYY>0000</YYYY></Date></source>\n");
}

TEST(DateTimeLog, DurationsFromTheSteadyClock)
{
    struct Case {
        int64_t ms;
        const char *msText, *ss, *mm, *hh;
    };
    const Case cases[] = {
        {75250, "250", "15", "01", "00"},
        {3600000, "000", "00", "00", "01"},
        {360000000 + 61001, "001", "01", "01", "100"},  // more than 99 hours
    };
    for (const Case& c : cases) {
        platform::ManualClock clock(1000);
        platform::ScopedClock use(clock);
        TestLog test(true);
        clock.Advance(c.ms);
        test.Finish(1, "", "");
        platform::xml::Document holder;
        platform::xml::Element e = Parsed(Text(test), holder);
        platform::xml::Element d = e.FirstChild("Time").FirstChild("Duration");
        EXPECT_EQ(d.FirstChild("MS").Text(), c.msText) << c.ms;
        EXPECT_EQ(d.FirstChild("SS").Text(), c.ss) << c.ms;
        EXPECT_EQ(d.FirstChild("MM").Text(), c.mm) << c.ms;
        EXPECT_EQ(d.FirstChild("HH").Text(), c.hh) << c.ms;
        // Start time and date are today's local time, zero-filled.
        platform::xml::Element date = e.FirstChild("Date");
        EXPECT_TRUE(std::regex_match(date.FirstChild("YYYY").Text(), std::regex("[0-9]{4}")));
        EXPECT_TRUE(std::regex_match(e.FirstChild("Time").FirstChild("Start").FirstChild("HH").Text(), std::regex("[0-2][0-9]")));
    }
}

TEST(DateTimeLog, StartOnceStopOnlyWhileRunning)
{
    platform::ManualClock clock(0);
    platform::ScopedClock use(clock);
    TestLog idle(false);
    idle.Finish(1, "", "");
    EXPECT_EQ(idle.time.stop.hours, "");
    EXPECT_EQ(idle.time.duration.milliseconds, "");

    TestLog t(true);
    std::string startSeconds = t.time.start.seconds;
    clock.Advance(5000);
    t.StartClock(t.time);  // a second start changes nothing
    EXPECT_EQ(t.time.start.seconds, startSeconds);
    t.StopClock(t.time);
    EXPECT_EQ(t.time.duration.seconds, "5");

    // A copy keeps the start tick of the original.
    TestLog copy = t;
    clock.Advance(2000);
    copy.StopClock(copy.time);
    EXPECT_EQ(copy.time.duration.seconds, "7");
    EXPECT_EQ(copy.GetElapsedMs(), 7000);
}

TEST(StationElements, WriteForms)
{
    TesterLog tester;
    EXPECT_EQ(Text(tester), "<source><Tester><Name/><Type/><SWConfigInfo><Versions/></SWConfigInfo><EquipmentConfig/><PCConfig/></Tester></source>\n");
    tester.name = "Station 1";
    tester.softwareVersions.emplace_back("server", "1.0");
    DataItemLog eq("CMW", "GPIB0::20");
    eq.fText = "Tester";
    tester.equipmentConfig.push_back(eq);
    tester.pcConfig.emplace_back("Host", "pc1");

    UUTLog uut;
    EXPECT_EQ(Text(uut), "<source><UUT><ID/></UUT></source>\n");
    uut.id = "A1";
    uut.deviceSerialNo = "SN";
    EXPECT_EQ(Text(uut), "<source><UUT><ID>A1</ID><DeviceSerialNo>SN</DeviceSerialNo></UUT></source>\n");

    ImageLog image;
    EXPECT_EQ(Text(image), "<source><Image><DI><N/><V/></DI><Filename/><UNCFilename/></Image></source>\n");
    image.itemName = "pic";
    image.itemValue = "\"file://C:\\p.png";
    image.fileName = "p.png";
    EXPECT_EQ(Text(image), "<source><Image><DI><N>pic</N><link>C:\\p.png</link></DI><Filename>p.png</Filename><UNCFilename/></Image></source>\n");

    // Read back: the same texts.
    for (std::string text : {Text(tester), Text(uut)}) {
        MsXmlDocument doc;
        doc.Create(platform::xml::Document::Parse(text));
        if (text.find("<Tester>") != std::string::npos) {
            TesterLog back;
            back.Read(doc, doc.GetDocumentElement().FirstChild());
            EXPECT_EQ(Text(back), text);
        } else {
            UUTLog back;
            back.Read(doc, doc.GetDocumentElement().FirstChild());
            EXPECT_EQ(Text(back), text);
        }
    }
}

TEST(TestLog, WriteRules)
{
    TestLog t(false);
    t.name = "Tx Cal";
    std::string once = Text(t);
    EXPECT_EQ(once.rfind("<source><Test><Name>Tx Cal</Name><Time>", 0), 0u) << once;
    EXPECT_EQ(once.find("PassFail"), std::string::npos);
    std::string twice;
    t.ToXmlText(twice);
    t.ToXmlText(twice);
    EXPECT_EQ(twice, once + once);

    t.id = "7";
    t.Finish(1, "ERR", "");  // no value: no ErrorCode
    std::string passed = Text(t);
    EXPECT_NE(passed.find("<Test I=\"7\">"), std::string::npos);
    EXPECT_NE(passed.find("<PassFail><DI><N>Status</N><V>PASS</V></DI></PassFail></Test>"), std::string::npos);
    EXPECT_EQ(passed.find("ErrorCode"), std::string::npos);
    t.Finish(0, "PHONE_TIMEOUT", "1234");
    EXPECT_NE(Text(t).find("<V>FAIL</V></DI></PassFail><ErrorCode><DI><N>PHONE_TIMEOUT</N><V>1234</V></DI></ErrorCode></Test>"),
              std::string::npos);
}

TEST(TestLog, ReadTakesOnlyItsOwnNameAndVerdict)
{
    // A data-set collection's "Name" and a limit's verdict come before the
    // test's own parts.
    const char* xml =
        "<Test><Time/><Date/><DataSetCollection><Name>inner</Name><DataSet><Inputs/><Outputs><Result><DI><N>r</N><V>1</V></DI>"
        "<Limits><PassFail><DI><N>Status</N><V>FAIL</V></DI></PassFail></Limits></Result></Outputs></DataSet></DataSetCollection>"
        "</Test>";
    MsXmlDocument doc;
    doc.Create(platform::xml::Document::Parse(xml));
    TestLog t(false);
    t.Read(doc, doc.GetDocumentElement());
    EXPECT_EQ(t.name, "");
    EXPECT_EQ(t.verdict, -1);
    ASSERT_EQ(t.collections.size(), 1u);
    EXPECT_EQ(t.collections[0].name, "inner");
}

TEST(TestCollectionLog, OverallVerdictAndFrame)
{
    struct Case {
        std::vector<int> verdicts;  // -1: never finished
        const char* overall;
    };
    const Case cases[] = {{{}, "PASS"}, {{1, -1, 1}, "PASS"}, {{1, 0}, "FAIL"}};
    for (const Case& c : cases) {
        TestCollectionLog log(true);
        for (int v : c.verdicts) {
            log.tests.emplace_back(true);
            if (v != -1)
                log.tests.back().Finish(static_cast<int8_t>(v), "", "");
        }
        MsXmlDocument doc;
        MsXmlElement source = doc.CreateDocumentElement("source");
        log.Write(doc, source);
        log.Write(doc, source);
        platform::xml::Element tc = source.FirstChild("TestCollection");
        EXPECT_EQ(tc.Children("PassFail").back().FirstChild("DI").FirstChild("V").Text(), c.overall);
        // Every write appends one "Transformed" after its "TestCollection".
        auto children = source.Children();
        ASSERT_EQ(children.size(), 4u);
        EXPECT_EQ(children[1].Name(), "Transformed");
        EXPECT_EQ(children[3].Name(), "Transformed");
        EXPECT_EQ(children[1].ChildNodeCount(), 0u);
    }
    TestCollectionLog empty(false);
    std::string text = Text(empty);
    EXPECT_NE(text.find("<TestCollection><Name/><Time>"), std::string::npos);
    EXPECT_NE(text.find("<Image><DI><N/><V/></DI><Filename/><UNCFilename/></Image><UUT><ID/></UUT><PassFail>"), std::string::npos);
}

TEST(TestCollectionLog, ReadThenWriteGivesTheSameLog)
{
    platform::ManualClock clock(0);
    platform::ScopedClock use(clock);
    TestCollectionLog log(true);
    log.name = "Unit 1";
    log.tester.name = "St";
    log.unit.id = "U1";
    log.tests.emplace_back(true);
    TestLog& t = log.tests.back();
    t.name = "T1";
    t.id = "3";
    t.collections.emplace_back();
    t.collections.back().name = "c";
    t.collections.back().dataSets.emplace_back();
    t.collections.back().dataSets.back().id = "0";
    clock.Advance(1500);
    t.Finish(0, "E", "5");
    clock.Advance(500);
    std::string first = Text(log);

    MsXmlDocument doc;
    doc.Create(platform::xml::Document::Parse(first));
    TestCollectionLog back(false);
    back.Read(doc, doc.GetDocumentElement().FirstChild("TestCollection"));
    clock.Advance(10000);  // an idle clock keeps the read stop time and duration
    std::string second = Text(back);
    EXPECT_EQ(second, first);
    EXPECT_FALSE(back.AllTestsPassed());
}
