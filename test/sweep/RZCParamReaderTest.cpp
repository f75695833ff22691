#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/CApplicationException.h"
#include "logging/streams/MessageCallback.h"
#include "phonelib/ftm/UnifiedQueryRecords.h"
#include "platform/PathMap.h"
#include "sweep/RZCCommonSection.h"
#include "sweep/RZCParamStore.h"
#include "sweep/RZCSectionReaders.h"
#include "sweep/RZCTxRxNodeReader.h"
#include "sweep/XmlParamReaders.h"

namespace {

namespace fs = std::filesystem;
using platform::xml::Document;

const std::string kFixtures = RZC_FIXTURES;

// Texts written to the error, debug and log streams while it lives.
class Streams {
public:
    Streams()
    {
        ErrorStreamHook.Bind(&errors, &Append);
        DebugStreamHook.Bind(&debug, &Append);
        LogStreamHook.Bind(&log, &Append);
    }
    ~Streams()
    {
        ErrorStreamHook.Bind(nullptr, nullptr);
        DebugStreamHook.Bind(nullptr, nullptr);
        LogStreamHook.Bind(nullptr, nullptr);
    }
    bool ErrorHas(const std::string& part) const
    {
        for (const std::string& e : errors)
            if (e.find(part) != std::string::npos)
                return true;
        return false;
    }
    std::vector<std::string> errors, debug, log;

private:
    static void Append(void* context, const std::string& text)
    {
        static_cast<std::vector<std::string>*>(context)->push_back(text);
    }
};

Document Xml(const std::string& text) { return Document::Parse(text); }

RZCReadRequest Request(const std::string& file, const std::string& directory, const std::string& boardIds = "")
{
    RZCReadRequest r;
    r.boardIdList = boardIds;
    r.directory = directory;
    r.file = file;
    r.validateDirectory = [](std::string& path) { return fs::is_directory(platform::MapPath(path)); };
    r.resolveFile = [](std::string& path) {
        if (!fs::is_regular_file(platform::MapPath(path)))
            throw CApplicationException("GENERAL_EXCEPTION", "File not found at specified location: " + path);
    };
    return r;
}

void RecordCard(const std::string& hwid, int32_t boardId)
{
    SetCalDeviceHwid(hwid);
    DlixSetCurrentBoardId(boardId);
}

ESCParamBlock Lookup(int32_t type, int32_t instance = 0, int32_t tech = 10)
{
    ESCParamBlock block;
    std::vector<std::string> errors;
    RZCGetSweepParams(tech, type, 0, 0, instance, block, errors);
    EXPECT_TRUE(errors.empty()) << type << ": " << (errors.empty() ? "" : errors[0]);
    return block;
}

const RZCSweepParamBlock* Band(const ESCParamBlock& b, int32_t band, uint8_t subBand)
{
    if (b.sweeps.size() != 1)
        return nullptr;
    for (const RZCSweepParamBlock& e : b.sweeps[0].bands)
        if (e.band == band && e.subBand == subBand)
            return &e;
    return nullptr;
}

int32_t RefChannel(int32_t type, int32_t band)
{
    const ESCParamBlock b = Lookup(type);
    const RZCSweepParamBlock* e = Band(b, band, 0);
    return e != nullptr ? e->common.Ref_Channel : -99999;
}

int32_t TemperatureSpan()
{
    const ESCParamBlock b = Lookup(1004);
    const RZCSweepParamBlock* e = Band(b, 5, 0);
    return e != nullptr ? e->xoCal.Temperature_span : -99999;
}

} // namespace

TEST(RZCValueReaders, ScalarsAreNormalisedAndKeepTheirLowBits)
{
    Document d = Xml("<S><A> true </A><B>yes</B><C></C><D>300</D><E>12abc</E><F>70000</F><G>2.5</G>"
                     "<H>-52.7</H><I> 1.5e1 </I><J>abc</J><K>-1</K><deep><L>7</L></deep><L>8</L></S>");
    XmlElement s = d.Root();
    uint8_t flag = 9;
    ReadXmlBoolParam(s, "A", flag);
    EXPECT_EQ(flag, 1);
    ReadXmlBoolParam(s, "B", flag);
    EXPECT_EQ(flag, 0);
    flag = 1;
    ReadXmlBoolParam(s, "C", flag);  // empty: unchanged
    ReadXmlBoolParam(s, "Missing", flag);
    EXPECT_EQ(flag, 1);

    uint8_t u8 = 0;
    ReadXmlU8Param(s, "D", u8);
    EXPECT_EQ(u8, 44);  // 300 in 8 bits
    int32_t i = 0;
    ReadXmlIntParam(s, "E", i);
    EXPECT_EQ(i, 12);
    ReadXmlIntParam(s, "J", i);
    EXPECT_EQ(i, 0);  // no leading number
    uint16_t u16 = 0;
    ReadXmlU16Param(s, "F", u16);
    EXPECT_EQ(u16, 4464);
    ReadXmlU16Param(s, "K", u16);
    EXPECT_EQ(u16, 65535);
    double d1 = 0;
    ReadXmlIntAsDouble(s, "G", d1);
    EXPECT_EQ(d1, 2.0);
    ReadXmlIntAsDouble(s, "H", d1);
    EXPECT_EQ(d1, -52.0);
    ReadXmlDoubleParam(s, "I", d1);
    EXPECT_EQ(d1, 15.0);
    int16_t s16 = 0;
    ReadXmlDecimalAsShort(s, "H", s16);
    EXPECT_EQ(s16, -52);
    ReadXmlDecimalAsShort(s, "F", s16);
    EXPECT_EQ(s16, 4464);
    // The first element of the name anywhere below, in document order.
    ReadXmlIntParam(s, "L", i);
    EXPECT_EQ(i, 7);
    std::string text = "keep";
    ReadXmlStringParam(s, "A", text);
    EXPECT_EQ(text, " true ");
    ReadXmlStringParam(s, "C", text);
    EXPECT_EQ(text, " true ");
}

TEST(RZCValueReaders, ListsReplaceOnlyWhenWrittenAndAttributesFallBack)
{
    Document d = Xml("<S a=\" 12 \" b=\"\" c=\"x\" d=\"70000\"><L>1, 2 ,3</L><E></E><U>-1</U></S>");
    XmlElement s = d.Root();
    std::vector<int32_t> list{9};
    ReadXmlIntListParam(s, "E", list);
    EXPECT_EQ(list, std::vector<int32_t>{9});
    ReadXmlIntListParam(s, "L", list);
    EXPECT_EQ(list, (std::vector<int32_t>{1, 2, 3}));
    std::vector<uint32_t> ulist;
    EXPECT_THROW(ReadXmlUIntListParam(s, "U", ulist), CApplicationException);  // not an unsigned number

    EXPECT_EQ(GetXmlAttrUShort(s, "a", 255), 12);
    EXPECT_EQ(GetXmlAttrUShort(s, "b", 255), 255);
    EXPECT_EQ(GetXmlAttrUShort(s, "c", 255), 255);
    EXPECT_EQ(GetXmlAttrUShort(s, "none", 0xFFFF), 0xFFFF);
    EXPECT_EQ(GetXmlAttrUShort(s, "d", 0), 70000);  // callers keep the low bits
    EXPECT_EQ(GetXmlParamText(s, "a"), "12");
}

TEST(RZCCommonSection, ListsPollingAndWaveformRules)
{
    Document d = Xml("<Common><Frequency_List>100,200;300;400</Frequency_List><Timing_Params>"
                     "<Radio_Setup_Polling_Timeout_us>500</Radio_Setup_Polling_Timeout_us>"
                     "<Radio_Setup_Polling_Interval_us>500</Radio_Setup_Polling_Interval_us></Timing_Params>"
                     "<Waveform_Params><Tx_Rx_BW_Type>1,2;3;1,2</Tx_Rx_BW_Type></Waveform_Params></Common>");
    RZCCommonParams c;
    RZCCommonParams_Init(c);
    ReadRZCCommonParams(d.Root(), c);
    EXPECT_EQ(c.Frequency_List, (std::vector<int32_t>{100, 200}));
    EXPECT_EQ(c.Frequency_List2, (std::vector<int32_t>{400}));
    ASSERT_EQ(c.Tx_Rx_BW_Type.size(), 2u);
    EXPECT_EQ(c.Tx_Rx_BW_Type[0], (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(c.Tx_Rx_BW_Type[1], (std::vector<int32_t>{3}));
    EXPECT_EQ(c.radioSetupPolling, 1);  // an interval equal to the timeout passes
    EXPECT_EQ(c.Data_Seg_Duration_us, 10000);
    EXPECT_EQ(c.Ref_Channel, -1);

    Streams streams;
    Document bad = Xml("<Common><Timing_Params><Radio_Setup_Polling_Timeout_us>100</Radio_Setup_Polling_Timeout_us>"
                       "<Radio_Setup_Polling_Interval_us>101</Radio_Setup_Polling_Interval_us></Timing_Params>"
                       "</Common>");
    const std::string text =
        "Invalid param: Radio_Setup_Polling_Interval_us must be less than Radio_Setup_Polling_Timeout_us";
    try {
        ReadRZCCommonParams(bad.Root(), c);
        ADD_FAILURE() << "no exception";
    } catch (const CApplicationException& e) {
        EXPECT_EQ(e.GetMessageText(), text);
    }
    EXPECT_EQ(streams.errors, std::vector<std::string>{text + "\n"});
}

TEST(RZCCommonSection, DurationsAlignToTheMeasurementSegment)
{
    struct Case {
        uint16_t meas;
        int32_t config, data;
        int32_t configOut, dataOut;
        const char* message;  // part of the error-stream text, or null
    } cases[] = {
        {1000, 2500, 10000, 3000, 10000, nullptr},
        {1000, 3000, 9001, 3000, 10000, nullptr},
        {1000, 3000, 70000, 3000, 65000, "Data_Seg_Duration_us 70000"},
        {0, 2500, 10000, 2500, 10000, "Meas_Seg_Duration_us is 0"},
        {0, 2500, 70000, 2500, 65535, "Data_Seg_Duration_us 70000"},
        {1000, 3000, 65535, 3000, 65000, "Data_Seg_Duration_us 65535"},
    };
    for (const Case& k : cases) {
        Streams streams;
        RZCCommonParams c;
        RZCCommonParams_Init(c);
        c.Meas_Seg_Duration_us = k.meas;
        c.Config_Seg_Duration_us = k.config;
        c.Data_Seg_Duration_us = k.data;
        AlignRZCSegmentDurations(c);
        EXPECT_EQ(c.Config_Seg_Duration_us, k.configOut) << k.config;
        EXPECT_EQ(c.Data_Seg_Duration_us, k.dataOut) << k.data;
        if (k.message != nullptr)
            EXPECT_TRUE(streams.ErrorHas(k.message)) << k.message;
        else
            EXPECT_TRUE(streams.errors.empty());
    }
}

TEST(RZCSections, SectionReadersConvertAsTheFileSays)
{
    Document d = Xml("<S><Rx_RSB><DL_Level_dBm>-52.7</DL_Level_dBm></Rx_RSB>"
                     "<Tx><Use_FBRx_Char_Results>1</Use_FBRx_Char_Results><Use_Tx_Char_Data>0</Use_Tx_Char_Data>"
                     "<Common_Cal_Tech>TDSCDMA</Common_Cal_Tech><RGI_List_SSS>SSS(1,3,1);;7</RGI_List_SSS></Tx>"
                     "<Tx2><Common_Cal_Tech>LTE</Common_Cal_Tech></Tx2><Tx3/>"
                     "<XO><Enable_XO_Duty_Cycle_Cal>TRUE</Enable_XO_Duty_Cycle_Cal><Timeout_Time>70000</Timeout_Time>"
                     "</XO><XO2><Timeout_Time>65535</Timeout_Time><Enable_All_Tech_XOCal>1</Enable_All_Tech_XOCal>"
                     "</XO2></S>");
    XmlElement s = d.Root();
    RZCRxRsbParams rsb;
    ReadRZCRxRsbSection(s.FirstChild("Rx_RSB"), rsb);
    EXPECT_EQ(rsb.DL_Level_dBm, -52.0);
    EXPECT_EQ(rsb.LNA_Gain_State, 2);

    RZCTxLinCharParams tx;
    tx.RGI_List_SSS = {{10}};
    ReadRZCTxLinCharSection(s.FirstChild("Tx"), tx);
    EXPECT_EQ(tx.Use_Tx_Char_Data, 0);
    EXPECT_EQ(tx.Common_Cal_Tech, 11);
    ASSERT_EQ(tx.RGI_List_SSS.size(), 2u);
    EXPECT_EQ(tx.RGI_List_SSS[0], (std::vector<uint16_t>{10, 1, 2, 3}));
    EXPECT_EQ(tx.RGI_List_SSS[1], std::vector<uint16_t>{7});
    ReadRZCTxLinCharSection(s.FirstChild("Tx2"), tx);
    EXPECT_EQ(tx.Common_Cal_Tech, 10);
    ReadRZCTxLinCharSection(s.FirstChild("Tx3"), tx);
    EXPECT_EQ(tx.Common_Cal_Tech, -1);  // rewritten on every read
    EXPECT_TRUE(tx.RGI_List_SSS.empty());

    Streams streams;
    RZCSweepParamBlock block;
    RZCSweepParamBlock_Init(block);
    EXPECT_EQ(block.xoCal.DL_Level_dBm, -50.0);
    ReadRZCXoCalSection(s.FirstChild("XO"), block.xoCal);
    EXPECT_EQ(block.xoCal.Enable_XO_Duty_Cycle_Cal, 0);
    EXPECT_EQ(block.xoCal.Timeout_Time, 65535);
    EXPECT_TRUE(streams.ErrorHas("Timeout_Time 70000"));
    streams.errors.clear();
    ReadRZCXoCalSection(s.FirstChild("XO2"), block.xoCal);
    EXPECT_EQ(block.xoCal.Timeout_Time, 65535);
    EXPECT_EQ(block.xoCal.Enable_All_Tech_XOCal, 1);
    EXPECT_TRUE(streams.errors.empty());
}

TEST(RZCParamKey, KeysFollowTypeAndAttributes)
{
    struct Case {
        const char* node;
        const char* key;
    } cases[] = {
        {"<Node/>", "_255_255"},
        {"<Node tech=\" lte \" sweep_type=\"1000\" instance=\"0\"/>", "LTE_1000_0"},
        {"<Node tech=\"LTE\" sweep_type=\"1000\" band=\"3\" sub_band=\"1\" instance=\"2\"/>", "LTE_1000_2"},
        {"<Node tech=\"nr5gsub6\" sweep_type=\"1001\" band=\"78\" instance=\"1\"/>", "NR5GSUB6_1001_78_255_1"},
        {"<Node tech=\"LTE\" sweep_type=\"2001\" band=\"3\" sub_band=\"1\" instance=\"0\"/>", "LTE_2001_3_1_0"},
        {"<Node tech=\"LTE\" sweep_type=\"2001\" band=\"3\" sub_band=\"1\" instance=\"0\"><BandInfo/></Node>",
         "LTE_2001_3_0"},
        {"<Node tech=\"LTE\" sweep_type=\"3000\" band=\"05\" sub_band=\"0\" instance=\"1\"/>", "LTE_3000_5_0_1"},
    };
    for (const Case& c : cases) {
        Document d = Xml(c.node);
        uint16_t type = 0, band = 0, sub = 0;
        EXPECT_EQ(RZCParamKey(d.Root(), type, band, sub), c.key) << c.node;
    }
}

TEST(RZCParamReader, BoardValuesOverrideGeneralValuesElementByElement)
{
    Streams streams;
    RecordCard("ABC123", 7);
    ASSERT_TRUE(RZCReadParamFiles(Request(kFixtures + "/general.xml", kFixtures + "/board")));
    // 1000: band 3 takes the board's reference channel and gain states (the
    // card's own file was read, not the decoy that sorts first); the rest
    // stays the general file's.
    ESCParamBlock b1000 = Lookup(1000);
    EXPECT_EQ(b1000.rfMode, 10);
    // The run settings of a fresh block.
    EXPECT_EQ(b1000.settings[2], 5);
    EXPECT_EQ(b1000.commonBytes, (std::array<uint8_t, 5>{5, 41, 1, 1, 0}));
    EXPECT_EQ(b1000.commonWords, (std::array<uint16_t, 4>{26, 18, 18, 9}));
    EXPECT_EQ(b1000.commonWords2[0], 4095);
    EXPECT_EQ(b1000.lastBytes[1], 1);
    ASSERT_EQ(b1000.sweeps.size(), 1u);
    const ESCSweepParams& p = b1000.sweeps[0];
    EXPECT_EQ(p.sweepType, 1000);
    EXPECT_TRUE(p.rzc);
    EXPECT_EQ(p.rxOptions.Enable_Rx_Gain, 1);
    EXPECT_EQ(p.rxOptions.Enable_FBRx_Gain, 1);
    EXPECT_EQ(p.rxOptions.Enable_NV_Write, 1);
    ASSERT_EQ(p.bands.size(), 2u);  // the board's band 41 adds nothing
    const RZCSweepParamBlock* b3 = Band(b1000, 3, 0);
    ASSERT_NE(b3, nullptr);
    EXPECT_EQ(b3->common.Ref_Channel, 18400);
    EXPECT_EQ(b3->common.Channel_List, (std::vector<int32_t>{18000, 18300, 18600}));
    EXPECT_EQ(b3->common.Config_Seg_Duration_us, 3000);
    EXPECT_EQ(b3->common.Data_Seg_Duration_us, 65000);
    EXPECT_EQ(b3->common.Frequency_List2, std::vector<int32_t>{400});
    EXPECT_EQ(b3->rxGain.Gain_States, (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(b3->rxGain.DL_Powers, (std::vector<int32_t>{-60, -70}));
    EXPECT_EQ(b3->rxGain.AGC_Settling_Time, 50);
    EXPECT_EQ(b3->rxGainResolved.Channel_List, (std::vector<int32_t>{18000, 18300, 18600}));
    EXPECT_EQ(b3->rxGainResolved.Gain_States, (std::vector<int32_t>{0, 1}));
    RZCPathKey pk;
    pk.signalPath = 70000;
    pk.rfmDevice = 1;
    pk.antennaPath = 2;
    pk.pllId = 0xFFFF;
    ASSERT_EQ(b3->rxGainByPath.count(pk), 1u);
    EXPECT_EQ(b3->rxGainByPath.at(pk).Channel_List, std::vector<int32_t>{500});
    EXPECT_EQ(b3->rxGainByPath.at(pk).Gain_Limit_Max, (std::vector<int32_t>{10, 20}));
    EXPECT_EQ(b3->rxGainByPath.at(pk).Preferred_Device, 1);
    ESCLookupKey fbrx;
    fbrx.SetSignalPath(5);
    fbrx.field[2] = 0;
    fbrx.field[3] = 0;
    ASSERT_TRUE(b3->txLinChar.Contains(fbrx));
    const RZCTxLinCharParams& pathTx = b3->txLinChar.entries.at(fbrx);
    EXPECT_EQ(pathTx.RGI_List, std::vector<uint16_t>{30});
    EXPECT_EQ(pathTx.Max_LSE, 1200);
    EXPECT_EQ(pathTx.Skip_Path, 1);
    EXPECT_EQ(pathTx.Common_Cal_Tech, -1);  // the path does not repeat it
    const RZCTxLinCharParams& bandTx = b3->txLinChar.entries.at(ESCLookupKey::Wildcard());
    EXPECT_EQ(bandTx.Common_Cal_Tech, 10);
    EXPECT_EQ(bandTx.RGI_List_SSS, (std::vector<std::vector<uint16_t>>{{1, 2, 3}, {5}}));
    const RZCSweepParamBlock* b7 = Band(b1000, 7, 1);
    ASSERT_NE(b7, nullptr);
    EXPECT_EQ(b7->common.Ref_Channel, 21100);

    // 2000 (tech " lte "): the RSB node is not aligned; the board sets the LNA state.
    ESCParamBlock b2000 = Lookup(2000);
    const RZCSweepParamBlock* b1 = Band(b2000, 1, 0);
    ASSERT_NE(b1, nullptr);
    EXPECT_EQ(b1->common.Config_Seg_Duration_us, 2500);
    EXPECT_EQ(b1->rxRsb.DL_Level_dBm, -52.0);
    EXPECT_EQ(b1->rxRsb.LNA_Gain_State, 4);
    EXPECT_EQ(b1->rxRsb.Action_Mask, 3);

    // 1004 and 2004: XO sections over the defaults.
    const ESCParamBlock b1004 = Lookup(1004);
    const RZCSweepParamBlock* b5 = Band(b1004, 5, 0);
    ASSERT_NE(b5, nullptr);
    EXPECT_EQ(b5->xoCal.XO_Action, 2);
    EXPECT_EQ(b5->xoCal.Timeout_Time, 65535);
    EXPECT_EQ(b5->xoCal.Temperature_span, 9);
    EXPECT_EQ(b5->xoCal.Min_Ft_Samples, 5);
    const ESCParamBlock b2004 = Lookup(2004);
    const RZCSweepParamBlock* b8 = Band(b2004, 8, 0);
    ASSERT_NE(b8, nullptr);
    EXPECT_EQ(b8->xoCal.DL_Level_dBm, -40.0);
    EXPECT_EQ(b8->xoCal.Max_Ft_Samples, 200);
    EXPECT_EQ(b8->xoCal.Timeout_Time, 30000);
    EXPECT_TRUE(b8->rxTrigger.Gain_State.empty());  // Rx trigger calibration is off

    // 2005: Tx_Lin_Char wins over FBRx_Gain; fast serial Rx switches the timer off.
    ESCParamBlock b2005 = Lookup(2005);
    EXPECT_EQ(b2005.sweeps[0].rxOptions.Enable_Timer, 0);
    EXPECT_EQ(b2005.sweeps[0].rxOptions.Enable_Delayed_Response, 1);
    const RZCSweepParamBlock* t3 = Band(b2005, 3, 0);
    ASSERT_NE(t3, nullptr);
    const RZCTxLinCharParams& lin = t3->txLinChar.entries.at(ESCLookupKey::Wildcard());
    EXPECT_EQ(lin.Max_LSE, 1600);
    EXPECT_EQ(lin.Use_Tx_Char_Data, 0);

    // A board node with a new key starts from defaults.
    const ESCParamBlock fresh = Lookup(1000, 2);
    const RZCSweepParamBlock* n3 = Band(fresh, 3, 0);
    ASSERT_NE(n3, nullptr);
    EXPECT_EQ(n3->common.Ref_Channel, 5);
    EXPECT_TRUE(n3->common.Channel_List.empty());

    // A family whose sections are not read here is stored with its type.
    ESCParamBlock nr;
    std::vector<std::string> errors;
    RZCGetSweepParams(18, 1001, 78, 0, 1, nr, errors);
    EXPECT_TRUE(errors.empty());
    ASSERT_EQ(nr.sweeps.size(), 1u);
    EXPECT_EQ(nr.sweeps[0].sweepType, 1001);
    EXPECT_EQ(nr.band, 78);
}

TEST(RZCParamReader, FirstListedFileStandsInForAMissingBoardFile)
{
    Streams streams;
    RecordCard("OTHER", 3);
    ASSERT_TRUE(RZCReadParamFiles(Request(kFixtures + "/general.xml", kFixtures + "/board")));
    EXPECT_EQ(RefChannel(1000, 3), 999);

    // Without a directory only the general file is read.
    ASSERT_TRUE(RZCReadParamFiles(Request(kFixtures + "/general.xml", "")));
    EXPECT_EQ(RefChannel(1000, 3), 18300);
}

TEST(RZCParamReader, BadNodeIsListedAndTheOtherNodesStayFound)
{
    Streams streams;
    RecordCard("ABC123", 7);
    try {
        RZCReadParamFiles(Request(kFixtures + "/bad_node.xml", ""));
        ADD_FAILURE() << "no exception";
    } catch (const CApplicationException& e) {
        EXPECT_EQ(e.GetMessageText(), " Following Nodes are badly formatted: LTE_2000_3\n");
    }
    EXPECT_TRUE(streams.ErrorHas("Invalid param: Radio_Setup_Polling_Interval_us"));
    EXPECT_TRUE(streams.ErrorHas(" Following Nodes are badly formatted: LTE_2000_3\n"));
    ESCParamBlock block;
    std::vector<std::string> errors;
    for (int32_t type : {1000, 1004, 2000}) {
        RZCGetSweepParams(10, type, 0, 0, type == 2000 ? 3 : 0, block, errors);
        EXPECT_TRUE(errors.empty()) << type;
    }
}

TEST(RZCParamReader, FailuresEndTheRunWithTheirTexts)
{
    RecordCard("ABC123", 7);
    ASSERT_TRUE(RZCReadParamFiles(Request(kFixtures + "/general.xml", "")));
    {
        Streams streams;
        EXPECT_FALSE(RZCReadParamFiles(Request(kFixtures + "/missing.xml", "")));
        EXPECT_EQ(streams.errors,
                  std::vector<std::string>{"Error: File not found at specified location: " + kFixtures +
                                           "/missing.xml\n"});
    }
    {
        Streams streams;
        EXPECT_FALSE(RZCReadParamFiles(Request(kFixtures + "/general.xml", "", "4, 7 ,9")));
        EXPECT_EQ(streams.errors,
                  std::vector<std::string>{"Mismatch in the RF card board ID vs xtt being used.BoardID : 7\n"});
    }
    {
        // A general file that is not XML clears nothing; the board file is still read.
        Streams streams;
        EXPECT_FALSE(RZCReadParamFiles(Request(kFixtures + "/not_xml.xml", kFixtures + "/board")));
        ASSERT_FALSE(streams.errors.empty());
        EXPECT_EQ(streams.errors[0].rfind("GENERAL_EXCEPTION : XML loading failed.", 0), 0u) << streams.errors[0];
        EXPECT_NE(streams.errors[0].find("Text: <Node tech=\"LTE\">"), std::string::npos) << streams.errors[0];
        EXPECT_EQ(RefChannel(1000, 3), 18400);
        EXPECT_EQ(TemperatureSpan(), 9);
    }
    {
        ESCParamBlock block;
        block.band = 77;
        std::vector<std::string> errors{"earlier"};
        RZCGetSweepParams(10, 1003, 3, 1, 0, block, errors);
        EXPECT_EQ(errors, (std::vector<std::string>{"earlier", "No Params found for LTE_1003_3_1_0. Check Params File!!"}));
        EXPECT_EQ(block.band, 77);
        Streams streams;
        EXPECT_THROW(RZCGetSweepParams(5, 1000, 0, 0, 0, block, errors), CApplicationException);
        EXPECT_EQ(streams.errors,
                  std::vector<std::string>{"Selected Technology currently not supported in calibration\n"});
    }
}

TEST(RZCParamReader, UnconnectedV2NodeWithBandInfoIsFoundForAnySubBand)
{
    Document d = Xml("<R><Node tech=\"LTE\" sweep_type=\"2001\" band=\"3\" sub_band=\"1\" instance=\"0\">"
                     "<BandInfo/></Node></R>");
    Streams streams;
    RZCReadNodes(d.Root(), false);
    ESCParamBlock block;
    std::vector<std::string> errors;
    RZCGetSweepParams(10, 2001, 3, 6, 0, block, errors);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(block.sweeps.at(0).sweepType, 2001);
    RZCGetSweepParams(10, 2001, 4, 6, 0, block, errors);
    EXPECT_EQ(errors, std::vector<std::string>{"No Params found for LTE_2001_4_6_0. Check Params File!!"});
}

TEST(RZCCommonSection, PerCarrierFormAndItsChecks)
{
    Document d = Xml("<Common><Channel_List>1,2,3</Channel_List><RB_Count_Per_CC_List>10,20</RB_Count_Per_CC_List>"
                     "<RB_Start_Per_CC_List>0,10</RB_Start_Per_CC_List><BW_Per_CC_kHz_List>100000,100000"
                     "</BW_Per_CC_kHz_List><Timing_Params><Tuning_BW_Seg_Druation_us>400</Tuning_BW_Seg_Druation_us>"
                     "<Tuning_BW_Seg_Duration_us>999</Tuning_BW_Seg_Duration_us></Timing_Params></Common>");
    RZCCommonCCParams c;
    ReadRZCCommonCCParams(d.Root(), c);
    EXPECT_EQ(c.Tuning_BW_Seg_Druation_us, 400);
    EXPECT_EQ(c.BW_Per_CC_kHz_List, (std::vector<uint32_t>{100000, 100000}));
    EXPECT_NO_THROW(ValidateRZCCommonCCParams(c));
    EXPECT_NO_THROW(ValidateRZCCommonCCParams(RZCCommonCCParams{}));  // all empty passes

    struct Case {
        void (*change)(RZCCommonCCParams&);
        const char* text;
    } cases[] = {
        {[](RZCCommonCCParams& p) { p.Channel_List.assign(16, 1); }, nullptr},
        {[](RZCCommonCCParams& p) { p.Channel_List.assign(17, 1); }, "Number of Channels requested, 17, exceeds 16: "},
        {[](RZCCommonCCParams& p) { p.Channel_Per_CC_List = {1, 2, 3}; },
         "Number of entires in Channel_Per_CC_List, 3, is not equal to the number of entries in "
         "RB_Count_Per_CC_List2: "},
        {[](RZCCommonCCParams& p) { p.RB_Start_Per_CC_List = {0}; },
         "Number of entires in RB_Start_Per_CC_List, 1, is not equal to the number of entries in "
         "RB_Count_Per_CC_List2: "},
        {[](RZCCommonCCParams& p) { p.BW_Per_CC_kHz_List.clear(); },
         "Number of entires in BW_Per_CC_kHz_List, 0, is not equal to the number of entries in "
         "RB_Count_Per_CC_List2: "},
    };
    for (const Case& k : cases) {
        RZCCommonCCParams p = c;
        k.change(p);
        Streams streams;
        if (k.text == nullptr) {
            EXPECT_NO_THROW(ValidateRZCCommonCCParams(p));
            continue;
        }
        try {
            ValidateRZCCommonCCParams(p);
            ADD_FAILURE() << "no exception: " << k.text;
        } catch (const CApplicationException& e) {
            EXPECT_EQ(e.GetMessageText(), k.text);
        }
        EXPECT_EQ(streams.errors, std::vector<std::string>{std::string(k.text) + "\n"});
    }
}
