#pragma once
// The base of every test node, the registry record of a test class with its
// parameter descriptors, the process-wide class registry, the suite
// environment variables and the test-tree facade.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>

class VOVIRE_CTestClassInfo;

class VOVIRE_CTest {
public:
    virtual ~VOVIRE_CTest() = default;
    virtual VOVIRE_CTestClassInfo* GetClassInfo();
    virtual bool Validate() { return true; }
    virtual bool Init() { return true; }
    virtual bool Run() { return true; }
    virtual bool Exit() { return true; }

    // Suite environment variables (process-wide; names compared exactly).
    // The returned text stays valid until the variable is set again.
    static const char* GetSuiteEnvironmentVar(const std::string& name);
    static void SetSuiteEnvironmentVar(const std::string& name, const std::string& value);
};

// ---- parameter members ----

// A node member that a parameter binds into, reached through a typed member
// pointer (never a raw byte offset). Integer and enumeration members take
// type codes 0, 1 and 2, bool members 0 and 2, floating members 3, text
// members (std::string, an owned copy) 4.
class ParamMember {
public:
    ParamMember() = default;
    ParamMember(std::nullptr_t) {}

    template <class Node, class M>
    ParamMember(M Node::*member);

    bool IsNull() const { return !binder_; }
    // Identity of the member within its class (same member, same text).
    const std::string& Identity() const;
    // Writes the text, converted by the type code, into the node's member;
    // false when the node is not of the member's class or the member's type
    // does not take that type code.
    bool Bind(VOVIRE_CTest* node, int32_t typeCode, const std::string& text) const;
    bool Accepts(int32_t typeCode) const { return binder_ && binder_->Accepts(typeCode); }

    struct Binder {
        virtual ~Binder() = default;
        virtual bool Accepts(int32_t typeCode) const = 0;
        virtual bool Bind(VOVIRE_CTest* node, int32_t typeCode, const std::string& text) const = 0;
        std::string identity;
    };

private:
    std::shared_ptr<const Binder> binder_;
};

// Text conversions of the parameter type codes (stream extraction rules:
// leading blanks skipped, reading stops at the first character that does
// not belong to the number; unreadable or out-of-range texts give 0).
int32_t ParseParameterInt(const std::string& text);      // codes 0 and 2
uint32_t ParseParameterHex(const std::string& text);     // code 1
double ParseParameterDouble(const std::string& text);    // code 3

// ---- descriptors and class records ----

struct ParameterDescriptor {
    std::string name;
    int32_t size = 0;
    // Stable per-class ordinal of the target member (stands where a byte
    // offset would: it forms the key "<name>@<ordinal>").
    int32_t memberOffset = 0;
    int32_t typeCode = 5;
    std::string defaultText;
    ParamMember upperMember;
    std::string upperDefault;
    ParamMember lowerMember;
    std::string lowerDefault;
    std::string description;
    ParamMember member;
};

class VOVIRE_CTestClassInfo {
public:
    using CreateFunction = VOVIRE_CTest* (*)();
    using DeclareFunction = void (*)(VOVIRE_CTestClassInfo&);

    // Stores the texts and functions, runs the declaration function and
    // enters the record into the registry (replacing one of the same name).
    VOVIRE_CTestClassInfo(CreateFunction create, DeclareFunction declare, const std::string& className,
                          const std::string& version);
    virtual ~VOVIRE_CTestClassInfo();
    VOVIRE_CTestClassInfo(const VOVIRE_CTestClassInfo&) = delete;
    VOVIRE_CTestClassInfo& operator=(const VOVIRE_CTestClassInfo&) = delete;

    void SetDescription(const std::string& text) { description_ = text; }

    bool DeclareStringParameterWithLimits(const std::string& name, int32_t typeCode, int32_t size,
                                          ParamMember member, const std::string& defaultText, int32_t limitMode,
                                          const std::string& units, ParamMember upperMember,
                                          const std::string& upperDefault, ParamMember lowerMember,
                                          const std::string& lowerDefault, const std::string& description,
                                          int32_t flags, const std::string& choiceList);
    bool DeclareIntegerParameterWithLimits(const std::string& name, int32_t typeCode, int32_t size,
                                           ParamMember member, int32_t defaultValue, int32_t limitMode,
                                           const std::string& units, ParamMember upperMember,
                                           int32_t upperDefault, ParamMember lowerMember, int32_t lowerDefault,
                                           const std::string& description, int32_t flags,
                                           const std::string& choiceList);
    bool DeclareDoubleParameterWithLimits(const std::string& name, int32_t typeCode, int32_t size,
                                          ParamMember member, double defaultValue, int32_t limitMode,
                                          const std::string& units, ParamMember upperMember, double upperDefault,
                                          ParamMember lowerMember, double lowerDefault,
                                          const std::string& description, int32_t flags,
                                          const std::string& choiceList);
    bool DeclareStringParameter(const std::string& name, int32_t typeCode, int32_t size, ParamMember member,
                                const std::string& defaultText, int32_t limitMode, const std::string& units,
                                const std::string& description, int32_t flags, const std::string& choiceList);
    bool DeclareIntegerParameter(const std::string& name, int32_t typeCode, int32_t size, ParamMember member,
                                 int32_t defaultValue, int32_t limitMode, const std::string& units,
                                 const std::string& description, int32_t flags, const std::string& choiceList);
    bool DeclareDoubleParameter(const std::string& name, int32_t typeCode, int32_t size, ParamMember member,
                                double defaultValue, int32_t limitMode, const std::string& units,
                                const std::string& description, int32_t flags, const std::string& choiceList);

    // A new node (null when the create function gives null), listed as live.
    VOVIRE_CTest* CreateObject();
    // Destroys a node made by this record and nulls the pointer; a pointer
    // this record did not make is left alone.
    void DestroyObject(VOVIRE_CTest*& node);

    const std::string& GetClassName() const { return className_; }
    const std::string& GetVersion() const { return version_; }
    const std::string& GetDescription() const { return description_; }
    const std::map<std::string, ParameterDescriptor>& GetDescriptors() const { return descriptors_; }
    size_t LiveObjectCount() const { return liveObjects_.size(); }

private:
    int32_t MemberOrdinal(const ParamMember& member);

    std::string className_;
    std::string version_;
    std::string description_;
    CreateFunction create_;
    DeclareFunction declare_;
    std::map<std::string, ParameterDescriptor> descriptors_;
    std::map<VOVIRE_CTest*, VOVIRE_CTest*> liveObjects_;
    std::map<std::string, int32_t> memberOrdinals_;
};

using TestClassRegistry = std::map<std::string, VOVIRE_CTestClassInfo*>;

TestClassRegistry& GetTestClassRegistry();
VOVIRE_CTestClassInfo* FindTestClassInfo(const std::string& className);

// The fixed answers of the test tree (the server does not hold the tree).
class VOVIRE_TreeFacade {
public:
    virtual ~VOVIRE_TreeFacade() = default;
    int32_t GetCurrentNode() const { return 0; }
    int32_t GetRelatedNode(int32_t, int32_t) const { return 0; }
    bool SelectNode(int32_t) const { return true; }
    std::string GetTreeName(int32_t node, const std::string& property) const;
    std::string GetCurrentTestName(int32_t node) const;
    std::string GetNodeRevision(int32_t) const { return std::string(); }
    std::string GetTreeRevision() const { return std::string(); }
    std::string GetToolFolder() const { return "c:\\zkm\\bin"; }

    // Process-wide texts behind the facade.
    static void SetCurrentTestName(const std::string& name);
    static void SetTreeName(const std::string& name);
};

// ---- ParamMember template ----

namespace param_member_detail {

template <class M>
constexpr bool kIntegerMember =
    (std::is_integral_v<M> && !std::is_same_v<M, bool> && sizeof(M) >= 4) ||
    (std::is_enum_v<M> && sizeof(M) >= 4);

template <class Node, class M>
struct TypedBinder : ParamMember::Binder {
    static_assert(kIntegerMember<M> || std::is_same_v<M, bool> || std::is_floating_point_v<M> ||
                      std::is_same_v<M, std::string>,
                  "parameter members are 32/64-bit integers, enumerations, bool, floating or std::string");

    M Node::*member;

    explicit TypedBinder(M Node::*m) : member(m) {}

    bool Accepts(int32_t code) const override {
        if constexpr (kIntegerMember<M>) return code == 0 || code == 1 || code == 2;
        else if constexpr (std::is_same_v<M, bool>) return code == 0 || code == 2;
        else if constexpr (std::is_floating_point_v<M>) return code == 3;
        else return code == 4;
    }

    bool Bind(VOVIRE_CTest* base, int32_t code, const std::string& text) const override {
        Node* node = dynamic_cast<Node*>(base);
        if (!node || !Accepts(code)) return false;
        M& target = node->*member;
        if constexpr (kIntegerMember<M>) {
            if (code == 1) target = static_cast<M>(ParseParameterHex(text));
            else target = static_cast<M>(ParseParameterInt(text));
        } else if constexpr (std::is_same_v<M, bool>) {
            target = ParseParameterInt(text) != 0;
        } else if constexpr (std::is_floating_point_v<M>) {
            target = static_cast<M>(ParseParameterDouble(text));
        } else {
            target = text;
        }
        return true;
    }
};

std::string MemberIdentity(const std::type_info& node, const std::type_info& member, const void* bytes,
                           size_t size);

}  // namespace param_member_detail

template <class Node, class M>
ParamMember::ParamMember(M Node::*member) {
    auto b = std::make_shared<param_member_detail::TypedBinder<Node, M>>(member);
    b->identity = param_member_detail::MemberIdentity(typeid(Node), typeid(M), &member, sizeof member);
    binder_ = b;
}
