#include "cleancal/TesterSelection.h"

#include "repository/IGlobalRepository.h"
#include "repository/config/EquipmentConfiguration.h"

std::string LowerAscii(const std::string& text) {
    std::string out = text;
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::vector<std::string> SplitLanguageList(const std::string& lowered) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        const size_t comma = lowered.find(',', start);
        if (comma == std::string::npos) {
            out.push_back(lowered.substr(start));
            return out;
        }
        out.push_back(lowered.substr(start, comma - start));
        start = comma + 1;
    }
}

TesterSelectionInput ReadTesterSelectionInput() {
    // The repository compares keys without blanks and in upper case.
    static const std::string kNameKey = std::string("Call_Processor") + "1" + "name";
    static const std::string kLanguageKey = std::string("Call_Processor") + "1" + "language";
    IGlobalRepository* r = GetGlobalRepository();
    TesterSelectionInput in;
    if (r->HasKey(kLanguageKey)) in.languages = SplitLanguageList(LowerAscii(r->GetString(kLanguageKey)));
    in.modelName = r->HasKey(kNameKey) ? LowerAscii(r->GetString(kNameKey)) : "UNKNOWN";
    return in;
}

std::optional<TesterFamily> SelectTesterFamily(const TesterSelectionInput& in) {
    if (!in.languages.empty()) {
        bool byName = false;
        for (const std::string& language : in.languages) {
            if (language == "wan_devud_native") {
                byName = true;
                break;
            }
            if (language == "wan_devud_zntv_scpi") return TesterFamily::ZentrovaSCPI;
        }
        if (!byName) return std::nullopt;
    }
    const std::string& n = in.modelName;
    if (n == "e6601") return TesterFamily::E6601;
    if (n == "hp 8960" || n == "e5515") return TesterFamily::HP8960;
    if (n == "anritsu mt8820" || n == "mt8820") return TesterFamily::MT8820;
    if (n == "anritsu ms2830" || n == "ms2830") return TesterFamily::MS2830;
    if (n == "agilent exg" || n == "exg") return TesterFamily::EXG;
    if (n == "cmu") return TesterFamily::CMU;
    if (n == "cmw500" || n == "cmw100") return TesterFamily::CMW;
    if (IsInTesterModelList(n)) return TesterFamily::ZentrovaSCPI;
    if (n == "keysight e7760") return TesterFamily::E7760;
    if (n == "litepoint iqgig") return TesterFamily::IQGIG;
    if (n == "anritsu mt8000") return TesterFamily::MT8000;
    if (n == "rs cmp200") return TesterFamily::CMP200;
    if (n == "keysight uxm") return TesterFamily::UXM;
    return TesterFamily::NoCP;
}
