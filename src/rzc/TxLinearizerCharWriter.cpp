// Merges a band's FBRx RGI sweep results into the Tx linearizer
// characterization file: Tech_Band / Path / PA / TxLin elements matched by
// name and exact attribute texts, each written path's content replaced.
#include <filesystem>
#include <string>
#include <system_error>

#include "base/CApplicationException.h"
#include "base/CDataSetCollection.h"
#include "base/ServiceHooks.h"
#include "logging/CGenericXMLWrite.h"
#include "phonelib/band/CBandHelper.h"
#include "platform/PathMap.h"
#include "platform/WinFormat.h"
#include "platform/xml/XmlDocument.h"
#include "rzc/FBRxRGISweepResultsRepositoryImpl.h"

namespace detail_TxLinearizerCharWriter {

const char kFile[] = "C:\\zentrova\\kivra\\temp\\TxLinearizerChar.xml";
const char kRoot[] = "TxLinearizerChar";

NamedTextList Description(const char* name, std::initializer_list<std::pair<const char*, std::string>> attributes)
{
    NamedTextList d(name);
    for (const auto& [key, value] : attributes)
        d.SetValue(key, value);
    return d;
}

// An existing file that is not XML would be replaced by this run's output
// alone: keep it under a free name beside it, and say so.
void SetAsideUnreadable(const std::string& file)
{
    namespace fs = std::filesystem;
    const fs::path path = platform::MapPath(file);
    std::error_code ec;
    if (!fs::is_regular_file(path, ec))
        return;
    try {
        platform::xml::Document::Load(path.string());
        return;
    } catch (const platform::xml::XmlError&) {
    }
    fs::path aside;
    for (int n = 1;; ++n) {
        aside = path;
        aside += ".unreadable-" + std::to_string(n);
        if (!fs::exists(aside, ec))
            break;
    }
    fs::rename(path, aside, ec);
    if (ec) {
        // Never overwrite it: the run's results stay in the result log.
        const std::string text = "Tx linearizer characterization file " + path.string() +
                                 " is not readable XML and could not be set aside (" + ec.message() + ")";
        core_services::WriteErrorLine(text);
        throw CApplicationException("GENERAL_EXCEPTION", text);
    }
    core_services::WriteErrorLine("Tx linearizer characterization file " + path.string() +
                                  " is not readable XML; it was kept as " + aside.string() +
                                  " and a new file is started");
}

} // namespace detail_TxLinearizerCharWriter

void FBRxRGISweepResultsRepositoryImpl::WriteTxLinearizerChar(int32_t technology, int32_t band, uint8_t subBand)
{
    namespace D = detail_TxLinearizerCharWriter;
    const PathMap& paths = m_results.at(technology).at(FBRxRGISweepBandKey{band, subBand});
    D::SetAsideUnreadable(D::kFile);
    CGenericXMLWrite writer;
    MsXmlElement root = writer.LoadXmlDocument(D::kFile, D::kRoot);
    MsXmlElement techBand = writer.GetOrCreateChild(
        root, D::Description("Tech_Band", {{"tech", CBandHelper::TechnologyToString(technology)},
                                           {"band", std::to_string(band)},
                                           {"subband", std::to_string(subBand)}}));
    for (const auto& [path, txMap] : paths) {
        MsXmlElement pathElement = writer.GetOrCreateChild(
            techBand, D::Description("Path", {{"sigpath", std::to_string(path.signalPath)},
                                              {"dev", std::to_string(path.rfmDevice)},
                                              {"antpath", std::to_string(path.antennaPath)},
                                              {"pllid", "65535"}}));
        writer.RemoveChildren(pathElement);
        for (auto e = txMap.rbegin(); e != txMap.rend(); ++e) {
            const FBRxRGISweepTxKey& key = e->first;
            MsXmlElement pa =
                writer.GetOrCreateChild(pathElement, D::Description("PA", {{"pastate", std::to_string(key.paState)}}));
            for (const FBRxRGIMeasurement& m : e->second)
                writer.GetOrCreateChild(pa, D::Description("TxLin", {{"rgi", std::to_string(m.rgi)},
                                                                     {"bias", std::to_string(key.paBias)},
                                                                     {"icq", std::to_string(key.paCurrent)},
                                                                     {"power", platform::WinFormat("%g", m.txPower)}}));
        }
    }
    writer.SaveToXml(D::kFile);
}
