#include "sweep/RZCParamStore.h"

#include <fstream>
#include <sstream>

#include "base/CApplicationException.h"
#include "logging/streams/CUIManagerV1_0.h"
#include "phonelib/ftm/UnifiedQueryRecords.h"
#include "platform/DirectoryListing.h"
#include "platform/PathMap.h"
#include "repository/TextHelpers.h"
#include "sweep/RZCCommonSection.h"
#include "sweep/RZCTxRxNodeReader.h"

namespace detail_RZCParamStore {

struct HwidRecord {
    bool recorded = false;
    std::string hwid;
};

HwidRecord& Hwid()
{
    static HwidRecord record;
    return record;
}

// Types whose key carries band and sub band.
bool KeyHasBand(uint32_t type)
{
    switch (type) {
    case 1001: case 1003: case 1005: case 1006: case 2002: case 2003: case 3000:
        return true;
    default:
        return false;
    }
}

// The source line of a parse failure without its leading tabs.
std::string SourceLine(const std::string& path, int line)
{
    std::ifstream in(platform::MapPath(path));
    std::string text;
    for (int k = 1; k <= line && std::getline(in, text); ++k) {
    }
    if (!text.empty() && text.back() == '\r')
        text.pop_back();
    return text.substr(std::min(text.find_first_not_of('\t'), text.size()));
}

} // namespace detail_RZCParamStore

RZCParamStoreState& RZCParamStore()
{
    static RZCParamStoreState state;
    return state;
}

bool RZCParamStore_HasCurrentKey()
{
    const RZCParamStoreState& s = RZCParamStore();
    return s.store.count(s.currentKey) != 0;
}

void SetCalDeviceHwid(const std::string& hwid)
{
    detail_RZCParamStore::Hwid() = {true, hwid};
}

bool CalDeviceHwidRecorded() { return detail_RZCParamStore::Hwid().recorded; }

std::string CalDeviceHwid() { return detail_RZCParamStore::Hwid().hwid; }

std::string RZCParamKey(const XmlElement& node, uint16_t& sweepType, uint16_t& band, uint16_t& subBand)
{
    sweepType = uint16_t(GetXmlAttrUShort(node, "sweep_type", 255));
    band = uint16_t(GetXmlAttrUShort(node, "band", 255));
    subBand = uint16_t(GetXmlAttrUShort(node, "sub_band", 255));
    const uint16_t instance = uint16_t(GetXmlAttrUShort(node, "instance", 255));
    std::string key = GetXmlParamText(node, "tech") + "_" + std::to_string(sweepType);
    if (detail_RZCParamStore::KeyHasBand(sweepType))
        key += "_" + std::to_string(band) + "_" + std::to_string(subBand);
    else if (sweepType == 2001) {
        key += "_" + std::to_string(band);
        if (!node.FirstChild("BandInfo"))
            key += "_" + std::to_string(subBand);
    }
    return key + "_" + std::to_string(instance);
}

std::string TechCodeToName(int32_t techCode)
{
    switch (techCode) {
    case 0: return "CDMA";
    case 1: return "WCDMA";
    case 2: return "GSM";
    case 10: return "LTE";
    case 11: return "TDSCDMA";
    case 17: return "NR5GMMW";
    case 18: return "NR5GSUB6";
    default: break;
    }
    const std::string text = "Selected Technology currently not supported in calibration";
    GetUIManager()->WriteError(text, true);
    throw CApplicationException("GENERAL_EXCEPTION", text, kRZCParamsSource);
}

void RZCReadSweepNode(const XmlElement& node, uint16_t sweepType, uint16_t /*band*/, uint16_t /*subBand*/,
                      ESCParamBlock& block, bool isBoardFile)
{
    ESCSweepParams record;
    ESCSweepParams_InitFresh(record);
    if (isBoardFile && RZCParamStore_HasCurrentKey() && !block.sweeps.empty())
        record = block.sweeps.front();
    record.sweepType = sweepType;
    switch (sweepType) {
    case 1000: case 2000: case 1004: case 2004: case 2005:
        ReadRZCTxRxNode(node, record, block.rfMode, isBoardFile);
        break;
    case 1001: case 2001: case 1005: case 2002: case 1003: case 2003: case 3000: case 1006:
        GetUIManager()->WriteError("Sweep type " + std::to_string(sweepType) + " of node " +
                                       RZCParamStore().currentKey +
                                       ": its parameter sections are not available in this build yet; only the "
                                       "sweep type is stored",
                                   true);
        break;
    default:
        GetUIManager()->WriteError("Sweep Type currently not supported in RZC Cal. Please Check Sweep_Type in Params "
                                   "File!",
                                   true);
        break;
    }
    block.sweeps.assign(1, std::move(record));
}

void RZCReadNodes(const XmlElement& root, bool isBoardFile)
{
    RZCParamStoreState& s = RZCParamStore();
    if (!isBoardFile) {
        s.badNodes.clear();
        s.store.clear();
    }
    for (const XmlElement& node : root.Children("Node")) {
        ESCParamBlock block;
        ESCParamBlock_InitFresh(block);
        uint16_t sweepType = 0, band = 0, subBand = 0;
        s.currentKey = RZCParamKey(node, sweepType, band, subBand);
        if (isBoardFile) {
            auto stored = s.store.find(s.currentKey);
            if (stored != s.store.end())
                block = stored->second;
        }
        try {
            RZCReadSweepNode(node, sweepType, band, subBand, block, isBoardFile);
        } catch (const CApplicationException&) {
            s.badNodes.push_back(s.currentKey);
        } catch (const std::exception&) {
            s.badNodes.push_back(s.currentKey);
        }
        s.store[s.currentKey] = std::move(block);  // stored also after a failure
    }
    if (!s.badNodes.empty()) {
        std::string text = " Following Nodes are badly formatted:";
        for (const std::string& key : s.badNodes)
            text += " " + key + "\n";
        GetUIManager()->WriteError(text, false);
        throw CApplicationException("GENERAL_EXCEPTION", text, kRZCParamsSource);
    }
}

bool RZCParseParamsFile(const std::string& path, bool isBoardFile)
{
    platform::xml::Document doc;
    try {
        doc = platform::xml::Document::Load(platform::MapPath(path).string());
    } catch (const platform::xml::XmlError& e) {
        GetUIManager()->WriteError("GENERAL_EXCEPTION : XML loading failed." + std::string(e.what()) + " " +
                                       std::to_string(e.Line()) + " Text: " +
                                       detail_RZCParamStore::SourceLine(path, e.Line()),
                                   true);
        return false;
    }
    GetUIManager()->WriteDebug("Parsing Cal Params file: " + path, true);
    RZCReadNodes(doc.Root(), isBoardFile);
    return true;
}

void RZCGetSweepParams(int32_t techCode, int32_t sweepType, int32_t band, int32_t subBand, int32_t instance,
                       ESCParamBlock& block, std::vector<std::string>& errors)
{
    const std::string name = TechCodeToName(techCode);
    const bool withBand = detail_RZCParamStore::KeyHasBand(uint32_t(sweepType)) || sweepType == 2001;
    const std::string head = name + "_" + std::to_string(sweepType);
    const std::string primary = head + (withBand ? "_" + std::to_string(band) + "_" + std::to_string(subBand) : "") +
                                "_" + std::to_string(instance);
    const RZCParamStoreState& s = RZCParamStore();
    auto found = s.store.find(primary);
    if (found == s.store.end() && sweepType == 2001)
        found = s.store.find(head + "_" + std::to_string(band) + "_" + std::to_string(instance));
    if (found == s.store.end()) {
        std::ostringstream text;
        text << "No Params found for " << primary << ". Check Params File!!";
        errors.push_back(text.str());
        return;
    }
    block = found->second;
    block.rfMode = techCode;
    block.band = uint16_t(band);
}

bool RZCReadParamFiles(RZCReadRequest request)
{
    const int32_t boardId = DlixGetCurrentBoardId();
    for (const std::string& item : SplitString(request.boardIdList, ',')) {
        std::istringstream in(item);
        int32_t listed = 0;
        if (in >> listed && listed == boardId) {
            GetUIManager()->WriteAll(
                "Mismatch in the RF card board ID vs xtt being used.BoardID : " + std::to_string(boardId) + "\n", false);
            return false;
        }
    }

    std::vector<std::string> listed;
    if (!request.directory.empty() && request.validateDirectory && request.validateDirectory(request.directory))
        for (const platform::DirEntry& e : platform::FindFiles(request.directory + "\\*.xml"))
            if (!e.isDirectory)
                listed.push_back(request.directory + "\\" + e.name);

    try {
        if (request.resolveFile)
            request.resolveFile(request.file);
    } catch (const CApplicationException& e) {
        GetUIManager()->WriteAll("Error: " + e.GetMessageText(), true);
        return false;
    }

    bool result = RZCParseParamsFile(request.file, false);
    if (listed.empty())
        return result;

    if (!CalDeviceHwidRecorded() || boardId < 0)
        GetUIManager()->WriteError("The RF card's hardware id or board id is not recorded yet (no calibration device "
                                   "attributes step ran): the first file of " +
                                       request.directory + " is read as the board file",
                                   true);
    const std::string expected =
        request.directory + "\\HWID" + CalDeviceHwid() + "_BID" + std::to_string(boardId) + "_PID255.xml";
    bool matched = false;
    for (const std::string& path : listed)
        if (path == expected) {
            matched = true;
            result = RZCParseParamsFile(path, true) && result;
        }
    if (!matched)
        result = RZCParseParamsFile(listed.front(), true) && result;
    return result;
}
