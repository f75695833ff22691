#include "core/VOVIRE_CTest.h"

#include <cerrno>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "base/SuiteEnvironment.h"
#include "platform/WinFormat.h"

namespace {

std::string& CurrentTestName() {
    static std::string name = "VOVIRE_UNKNOWN__TEST_NAME";
    return name;
}

std::string& TreeName() {
    static std::string name = "VOVIRE_UNKNOWN_TREE_NAME";
    return name;
}

VOVIRE_CTest* CreateBaseNode() { return new VOVIRE_CTest(); }
void DeclareBaseNode(VOVIRE_CTestClassInfo&) {}

VOVIRE_CTestClassInfo& BaseRecord() {
    static VOVIRE_CTestClassInfo record(&CreateBaseNode, &DeclareBaseNode, "VOVIRE_CTest",
                                        "sizeof(VOVIRE_CTEST)");
    return record;
}

// Built during static initialisation like every other record.
[[maybe_unused]] VOVIRE_CTestClassInfo& g_baseRecord = BaseRecord();

size_t SkipBlanks(const std::string& t) {
    size_t i = 0;
    while (i < t.size() && std::isspace(static_cast<unsigned char>(t[i]))) ++i;
    return i;
}

// Default text of a number, as a text stream with default settings writes it
// (general notation, 6 significant digits, Windows exponent form).
std::string IntText(int32_t v) { return std::to_string(v); }
std::string DoubleText(double v) { return platform::WinFormat("%g", v); }

}  // namespace

// ---- VOVIRE_CTest ----

VOVIRE_CTestClassInfo* VOVIRE_CTest::GetClassInfo() { return &BaseRecord(); }

const char* VOVIRE_CTest::GetSuiteEnvironmentVar(const std::string& name) { return suite_environment::Get(name); }

void VOVIRE_CTest::SetSuiteEnvironmentVar(const std::string& name, const std::string& value) {
    suite_environment::Set(name, value);
}

// ---- text conversions ----

int32_t ParseParameterInt(const std::string& text) {
    size_t i = SkipBlanks(text);
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i >= text.size() || !std::isdigit(static_cast<unsigned char>(text[i]))) return 0;
    int64_t magnitude = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        magnitude = magnitude * 10 + (text[i] - '0');
        if (magnitude > int64_t{1} << 32) return 0;  // does not fit: 0
    }
    const int64_t v = negative ? -magnitude : magnitude;
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return 0;
    return static_cast<int32_t>(v);
}

uint32_t ParseParameterHex(const std::string& text) {
    size_t i = SkipBlanks(text);
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X') &&
        i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 2])))
        i += 2;
    if (i >= text.size() || !std::isxdigit(static_cast<unsigned char>(text[i]))) return 0;
    uint64_t v = 0;
    for (; i < text.size() && std::isxdigit(static_cast<unsigned char>(text[i])); ++i) {
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
        v = v * 16 + static_cast<uint64_t>(c <= '9' ? c - '0' : c - 'a' + 10);
        if (v > std::numeric_limits<uint32_t>::max()) return 0;  // does not fit: 0
    }
    const uint32_t u = static_cast<uint32_t>(v);
    return negative ? static_cast<uint32_t>(0u - u) : u;
}

double ParseParameterDouble(const std::string& text) {
    // Take the longest prefix in fixed or exponent notation, then convert it.
    size_t i = SkipBlanks(text);
    const size_t start = i;
    auto digit = [&](size_t k) { return k < text.size() && std::isdigit(static_cast<unsigned char>(text[k])); };
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    size_t digits = 0;
    while (digit(i)) ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (digit(i)) ++i, ++digits;
    }
    if (digits == 0) return 0.0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        size_t k = i + 1;
        if (k < text.size() && (text[k] == '+' || text[k] == '-')) ++k;
        if (digit(k)) {
            while (digit(k)) ++k;
            i = k;
        }
    }
    const std::string number = text.substr(start, i - start);
    errno = 0;
    const double v = std::strtod(number.c_str(), nullptr);
    if (errno == ERANGE && (v > 1.0 || v < -1.0)) return 0.0;  // overflow: unreadable
    return v;
}

// ---- ParamMember ----

const std::string& ParamMember::Identity() const {
    static const std::string none;
    return binder_ ? binder_->identity : none;
}

bool ParamMember::Bind(VOVIRE_CTest* node, int32_t typeCode, const std::string& text) const {
    return binder_ && binder_->Bind(node, typeCode, text);
}

std::string param_member_detail::MemberIdentity(const std::type_info& node, const std::type_info& member,
                                                const void* bytes, size_t size) {
    std::string id = std::string(node.name()) + "|" + member.name() + "|";
    id.append(static_cast<const char*>(bytes), size);
    return id;
}

// ---- VOVIRE_CTestClassInfo ----

VOVIRE_CTestClassInfo::VOVIRE_CTestClassInfo(CreateFunction create, DeclareFunction declare,
                                             const std::string& className, const std::string& version)
    : className_(className), version_(version), create_(create), declare_(declare) {
    if (declare_) declare_(*this);
    TestClassRegistry& registry = GetTestClassRegistry();
    registry.erase(className_);
    registry[className_] = this;
}

VOVIRE_CTestClassInfo::~VOVIRE_CTestClassInfo() {
    // A record that leaves before the registry must not stay listed.
    TestClassRegistry& registry = GetTestClassRegistry();
    auto it = registry.find(className_);
    if (it != registry.end() && it->second == this) registry.erase(it);
}

int32_t VOVIRE_CTestClassInfo::MemberOrdinal(const ParamMember& member) {
    auto it = memberOrdinals_.find(member.Identity());
    if (it != memberOrdinals_.end()) return it->second;
    const int32_t ordinal = static_cast<int32_t>(memberOrdinals_.size());
    memberOrdinals_.emplace(member.Identity(), ordinal);
    return ordinal;
}

bool VOVIRE_CTestClassInfo::DeclareStringParameterWithLimits(
    const std::string& name, int32_t typeCode, int32_t size, ParamMember member, const std::string& defaultText,
    int32_t limitMode, const std::string& /*units*/, ParamMember upperMember, const std::string& upperDefault,
    ParamMember lowerMember, const std::string& lowerDefault, const std::string& description,
    int32_t /*flags*/, const std::string& /*choiceList*/) {
    ParameterDescriptor d;
    d.name = name;
    d.size = size;
    d.typeCode = typeCode;
    d.description = description;
    d.member = member;
    d.memberOffset = MemberOrdinal(member);
    d.defaultText = defaultText;
    const int32_t mode = limitMode & 0xFF;
    if (mode == 2 || mode == 3) {
        d.upperMember = upperMember;
        d.upperDefault = upperDefault;
        d.lowerMember = lowerMember;
        d.lowerDefault = lowerDefault;
    }
    const std::string key = name + "@" + std::to_string(d.memberOffset);
    return descriptors_.emplace(key, d).second;
}

bool VOVIRE_CTestClassInfo::DeclareIntegerParameterWithLimits(
    const std::string& name, int32_t typeCode, int32_t size, ParamMember member, int32_t defaultValue,
    int32_t limitMode, const std::string& units, ParamMember upperMember, int32_t upperDefault,
    ParamMember lowerMember, int32_t lowerDefault, const std::string& description, int32_t flags,
    const std::string& choiceList) {
    return DeclareStringParameterWithLimits(name, typeCode, size, member, IntText(defaultValue), limitMode, units,
                                            upperMember, IntText(upperDefault), lowerMember,
                                            IntText(lowerDefault), description, flags, choiceList);
}

bool VOVIRE_CTestClassInfo::DeclareDoubleParameterWithLimits(
    const std::string& name, int32_t typeCode, int32_t size, ParamMember member, double defaultValue,
    int32_t limitMode, const std::string& units, ParamMember upperMember, double upperDefault,
    ParamMember lowerMember, double lowerDefault, const std::string& description, int32_t flags,
    const std::string& choiceList) {
    return DeclareStringParameterWithLimits(name, typeCode, size, member, DoubleText(defaultValue), limitMode,
                                            units, upperMember, DoubleText(upperDefault), lowerMember,
                                            DoubleText(lowerDefault), description, flags, choiceList);
}

bool VOVIRE_CTestClassInfo::DeclareStringParameter(const std::string& name, int32_t typeCode, int32_t size,
                                                   ParamMember member, const std::string& defaultText,
                                                   int32_t limitMode, const std::string& units,
                                                   const std::string& description, int32_t flags,
                                                   const std::string& choiceList) {
    return DeclareStringParameterWithLimits(name, typeCode, size, member, defaultText, limitMode, units, nullptr,
                                            "", nullptr, "", description, flags, choiceList);
}

bool VOVIRE_CTestClassInfo::DeclareIntegerParameter(const std::string& name, int32_t typeCode, int32_t size,
                                                    ParamMember member, int32_t defaultValue, int32_t limitMode,
                                                    const std::string& units, const std::string& description,
                                                    int32_t flags, const std::string& choiceList) {
    return DeclareIntegerParameterWithLimits(name, typeCode, size, member, defaultValue, limitMode, units,
                                             nullptr, 0, nullptr, 0, description, flags, choiceList);
}

bool VOVIRE_CTestClassInfo::DeclareDoubleParameter(const std::string& name, int32_t typeCode, int32_t size,
                                                   ParamMember member, double defaultValue, int32_t limitMode,
                                                   const std::string& units, const std::string& description,
                                                   int32_t flags, const std::string& choiceList) {
    return DeclareDoubleParameterWithLimits(name, typeCode, size, member, defaultValue, limitMode, units, nullptr,
                                            0.0, nullptr, 0.0, description, flags, choiceList);
}

VOVIRE_CTest* VOVIRE_CTestClassInfo::CreateObject() {
    VOVIRE_CTest* node = create_ ? create_() : nullptr;
    liveObjects_[node] = node;
    return node;
}

void VOVIRE_CTestClassInfo::DestroyObject(VOVIRE_CTest*& node) {
    auto it = liveObjects_.find(node);
    if (it == liveObjects_.end()) return;
    delete node;
    node = nullptr;
    liveObjects_.erase(it);
}

// ---- registry ----

TestClassRegistry& GetTestClassRegistry() {
    static TestClassRegistry registry;
    return registry;
}

VOVIRE_CTestClassInfo* FindTestClassInfo(const std::string& className) {
    TestClassRegistry& registry = GetTestClassRegistry();
    auto it = registry.find(className);
    return it == registry.end() ? nullptr : it->second;
}

// ---- facade ----

std::string VOVIRE_TreeFacade::GetTreeName(int32_t, const std::string&) const { return TreeName(); }
std::string VOVIRE_TreeFacade::GetCurrentTestName(int32_t) const { return CurrentTestName(); }
void VOVIRE_TreeFacade::SetCurrentTestName(const std::string& name) { CurrentTestName() = name; }
void VOVIRE_TreeFacade::SetTreeName(const std::string& name) { TreeName() = name; }
