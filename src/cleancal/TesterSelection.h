#pragma once
// The one selection rule shared by the measurement-manager and link-manager
// factories: the station's call processor (`Call_Processor1`) is matched to
// a tester family by its lower-cased "name" and its comma-separated
// "language" list.
#include <optional>
#include <string>
#include <vector>

enum class TesterFamily {
    E6601,
    HP8960,
    MT8820,
    MS2830,
    EXG,
    CMU,
    CMW,
    ZentrovaSCPI,
    E7760,
    IQGIG,
    MT8000,
    CMP200,
    UXM,
    NoCP,
};

// What the factories read from the repository: the lower-cased model name
// ("UNKNOWN" without a name field) and the language list.
struct TesterSelectionInput {
    std::string modelName;
    std::vector<std::string> languages;
};

// Lower-cases ASCII A to Z only.
std::string LowerAscii(const std::string& text);
// Splits at every ","; pieces are kept untrimmed and empty pieces stay.
std::vector<std::string> SplitLanguageList(const std::string& lowered);

// Reads "Call_Processor1" "name" and "language" from the global repository.
TesterSelectionInput ReadTesterSelectionInput();
// Nothing when the language list is non-empty and holds neither
// "wan_devud_native" nor "wan_devud_zntv_scpi".
std::optional<TesterFamily> SelectTesterFamily(const TesterSelectionInput& input);
