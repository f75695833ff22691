#include "server/CCustomCommandLineInfo.h"

#include <cctype>

namespace {

// The token without one leading "/", "-" or "--"; empty when it had none.
bool StripSwitchPrefix(const std::string& token, std::string& name) {
    if (token.rfind("--", 0) == 0) {
        name = token.substr(2);
        return true;
    }
    if (!token.empty() && (token[0] == '-' || token[0] == '/')) {
        name = token.substr(1);
        return true;
    }
    name = token;
    return false;
}

bool EqualsNoCase(const std::string& a, const char* b) {
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return i == a.size() && !b[i];
}

} // namespace

void StandardCommandLineInfo::ParseParam(const std::string& token) {
    std::string name;
    if (!StripSwitchPrefix(token, name)) return;
    if (EqualsNoCase(name, "Embedding"))
        action = Action::Embedding;
    else if (EqualsNoCase(name, "Automation"))
        action = Action::Automation;
    else if (EqualsNoCase(name, "RegServer") || EqualsNoCase(name, "Register") ||
             EqualsNoCase(name, "RegServerPerUser") || EqualsNoCase(name, "RegisterPerUser"))
        action = Action::Register;
    else if (EqualsNoCase(name, "UnregServer") || EqualsNoCase(name, "Unregister") ||
             EqualsNoCase(name, "UnregServerPerUser") || EqualsNoCase(name, "UnregisterPerUser"))
        action = Action::Unregister;
}

void StandardCommandLineInfo::Parse(const std::vector<std::string>& tokens) {
    for (const std::string& t : tokens) ParseParam(t);
}

void CCustomCommandLineInfo::ParseParam(const std::string& token) {
    if (pendingOption != kNone) {
        std::string* field = nullptr;
        switch (pendingOption) {
            case kXtt: field = &xttPath; break;
            case kDutIndex: field = &dutIndex; break;
            case kCom: field = &comPort; break;
            case kUutId: field = &uutId; break;
            case kResourceTimeout: field = &resourceTimeout; break;
            case kMultiDutConfig: field = &multiDutConfigFile; break;
            case kInitPos: field = &initialPosition; break;
            case kSize: field = &size; break;
            default: break;
        }
        if (field) *field = token;
        pendingOption = kNone;
        return;
    }
    std::string name;
    StripSwitchPrefix(token, name);
    struct Option {
        const char* name;
        PendingOption option;
        bool CCustomCommandLineInfo::*given;
    };
    static const Option kOptions[] = {
        {"xtt", kXtt, &CCustomCommandLineInfo::xttGiven},
        {"uutid", kUutId, &CCustomCommandLineInfo::uutIdGiven},
        {"com", kCom, &CCustomCommandLineInfo::comGiven},
        {"dut_index", kDutIndex, &CCustomCommandLineInfo::dutIndexGiven},
        {"resource_timeout", kResourceTimeout, &CCustomCommandLineInfo::resourceTimeoutGiven},
        {"m_dut_config", kMultiDutConfig, &CCustomCommandLineInfo::multiDutConfigGiven},
        {"init_pos", kInitPos, &CCustomCommandLineInfo::initPosGiven},
        {"size", kSize, &CCustomCommandLineInfo::sizeGiven},
    };
    if (name == "autorun") {
        autorun = true;
        return;
    }
    for (const Option& o : kOptions) {
        if (name == o.name) {
            this->*o.given = true;
            pendingOption = o.option;
            return;
        }
    }
}

void CCustomCommandLineInfo::Parse(const std::vector<std::string>& tokens) {
    for (const std::string& t : tokens) ParseParam(t);
}

int32_t CCustomCommandLineInfo::InitialPositionIndex() const {
    const std::string& p = initialPosition;
    if (p == "topleft" || p == "1") return 0;
    if (p == "topright" || p == "2") return 1;
    if (p == "bottomleft" || p == "3") return 2;
    if (p == "bottomright" || p == "4") return 3;
    return 0;
}
