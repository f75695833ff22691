#include "managers/testers/C8960AppLoader.h"

#include "base/CApplicationException.h"
#include "logging/streams/CUIManagerV1_0.h"
#include "managers/testers/ManagerProfile.h"
#include "managers/testers/TesterRegistry.h"
#include "platform/Clock.h"
#include "repository/TextHelpers.h"
#include "repository/TextTrim.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace detail_C8960AppLoader {

constexpr char kSourceFile[] = "CommonComponents\\Managers\\8960AppLoader";

// One allowed application: its name in double quotes, its revisions as
// written and whether it may be reached by the fast format switch.
struct AllowedApplication {
    std::string quotedName;
    std::vector<std::string> revisions;
    bool fastSwitch = false;
};

[[noreturn]] void Fail(const std::string& text, int line)
{
    throw CApplicationException("GENERAL_EXCEPTION", text, kSourceFile, line, "");
}

std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string Unquoted(const std::string& text) { return RemoveAllOccurrences(text, "\""); }

std::string WithoutLineFeeds(const std::string& text) { return RemoveAllOccurrences(text, "\n"); }

std::vector<AllowedApplication> ParseAllowed(const std::string& list)
{
    static const std::string prefix = "8960:";
    std::vector<std::string> items;
    for (const std::string& item : SplitString(list, ';'))
        if (std::find(items.begin(), items.end(), item) == items.end())
            items.push_back(item);
    std::vector<AllowedApplication> applications;
    for (const std::string& item : items) {
        const size_t at = item.find(prefix);
        if (at == std::string::npos)
            continue;
        const std::string body = item.substr(at + prefix.size());
        const std::vector<std::string> parts = SplitString(body, '=');
        if (parts.size() < 3)
            Fail(std::string("C8960AppLoader::SwitchTestApplication - Could not find \"=\"") +
                     " sign separating application name, version, and fast switch state in item: " + body,
                 __LINE__);
        applications.push_back({"\"" + parts[0] + "\"", SplitString(parts[1], ','), Lower(parts[2]) == "fs1"});
    }
    if (applications.empty())
        Fail(std::string("C8960AppLoader::SwitchTestApplication - No firmware") + " information found for 8960 in: " +
                 list,
             __LINE__);
    return applications;
}

const char* const kNotDesired = "\nWARNING: THE CURRENT APPLICATION AND REVISION ON CALL PROCESSOR BOX IS NOT A "
                                "\nDESIRED APPLICATION LISTED ON GENERAL CONFIG ITEM. CONTINUING WITH EXISTING "
                                "\nAPPLICATION AND REVISION WHICH MAY NOT BE COMPATIBLE WITH THE PROCEDURES TO BE "
                                "PERFORMED.\n";

} // namespace detail_C8960AppLoader

C8960AppLoader::C8960AppLoader(CIEEE488_EV* session) : m_pEquip(session), m_pUIManager(GetUIManager()) {}

C8960AppLoader::~C8960AppLoader() = default;

void C8960AppLoader::IsCallProcessorPresent()
{
    if (!m_pEquip)
        throw CApplicationException("GENERAL_COULD_NOT_SET_CALLPROCSYSTEM",
                                    "C8960AppLoader::IsCallProcessorPresent -- No call processor present.", "", -1, "");
}

void C8960AppLoader::RegisterStationTesters()
{
    TesterRegistry<C8960AppLoader>::Get().Register({"HP8960", "E5515"});
}

RefPtr<C8960AppLoader> C8960AppLoader::GetInstance(CIEEE488_EV* session)
{
    RegisterStationTesters();
    return TesterRegistry<C8960AppLoader>::Get().Lookup(session, detail_C8960AppLoader::kSourceFile, 103);
}

void C8960AppLoader::SwitchTestApplication(unsigned timeoutSeconds, bool& switched, const std::string& allowedList,
                                           std::string& name, std::string& revision)
{
    ManagerProfile profile("SwitchApplication");
    IsCallProcessorPresent();
    switched = false;
    try {
        Switch(timeoutSeconds, switched, allowedList, name, revision);
    } catch (const CApplicationException& e) {
        m_pUIManager->WriteAll("C8960AppLoader::SwitchApplication - Get error msg: " + e.GetName() + " " +
                                   e.GetMessageText(),
                               true);
        throw;
    }
}

void C8960AppLoader::Switch(unsigned timeoutSeconds, bool& switched, const std::string& allowedList,
                            std::string& name, std::string& revision)
{
    namespace D = detail_C8960AppLoader;
    const std::vector<D::AllowedApplication> allowed = D::ParseAllowed(allowedList);

    m_pEquip->Write("*CLS");
    const std::string currentName = TrimAfterLastQuote(m_pEquip->Query("SYSTEM:APPLICATION:CURRENT:NAME?"));
    const std::string currentRevision = D::WithoutLineFeeds(m_pEquip->Query("SYSTEM:APPLICATION:CURRENT:REVISION?"));
    m_pUIManager->WriteDebug("Current App: " + currentName + " Current ver: " + currentRevision, true);

    std::string chosenName;
    std::string chosenRevision;
    bool chosen = false;
    const auto running = std::find_if(allowed.begin(), allowed.end(),
                                      [&](const D::AllowedApplication& a) { return a.quotedName == currentName; });
    if (running != allowed.end()) {
        for (const std::string& r : running->revisions) {
            if ("\"" + r + "\"" == currentRevision) {
                name = D::Unquoted(running->quotedName);
                revision = r;
                m_bFastSwitchDisabled = !running->fastSwitch;
                m_pEquip->Write("*CLS");
                return;
            }
        }
        name = currentName;
        revision = currentRevision;
        m_pUIManager->WriteDebug(D::kNotDesired, true);
        m_pEquip->Write("*CLS");
        return;
    }

    const std::vector<std::string> installed =
        SplitString(D::WithoutLineFeeds(GetFirstLine(m_pEquip->Query("SYSTEM:APPLICATION:CATALOG:NAME?"))), ',');
    bool fallback = false;
    std::string fallbackName;
    std::string fallbackRevision;
    bool fallbackFastSwitch = false;
    for (const D::AllowedApplication& application : allowed) {
        for (const std::string& installedName : installed) {
            if (application.quotedName != installedName)
                continue;
            const std::vector<std::string> revisions = SplitString(
                D::WithoutLineFeeds(m_pEquip->QueryFormatted("SYSTEM:APPLICATION:CATALOG:REVISION? %",
                                                             "'" + D::Unquoted(installedName) + "'")),
                ',');
            fallback = true;
            fallbackName = installedName;
            fallbackRevision = revisions.empty() ? std::string() : revisions.front();
            fallbackFastSwitch = application.fastSwitch;
            for (const std::string& wanted : application.revisions) {
                for (const std::string& offered : revisions) {
                    if ("\"" + wanted + "\"" == offered) {
                        chosenName = installedName;
                        chosenRevision = offered;
                        m_bFastSwitchDisabled = !application.fastSwitch;
                        chosen = true;
                        break;
                    }
                }
                if (chosen)
                    break;
            }
            if (chosen)
                break;
        }
        if (chosen)
            break;
    }
    if (!chosen && fallback) {
        chosenName = fallbackName;
        chosenRevision = fallbackRevision;
        m_bFastSwitchDisabled = !fallbackFastSwitch;
        m_pUIManager->WriteDebug("\nWARNING:THE CURRENT APPLICATION AND REVISION ON CALL PROCESSOR BOX IS NOT A "
                                 "\nDESIRED APPLICATION BASED ON GENERAL CONFIG ITEM. CONTINUING WITH EXISTING "
                                 "\nAPPLICATION AND REVISION.\n",
                                 true);
        chosen = true;
    }
    if (!chosen) {
        m_pUIManager->WriteDebug(D::kNotDesired, true);
        m_pEquip->Write("*CLS");
        return;
    }

    name = D::Unquoted(chosenName);
    revision = D::Unquoted(chosenRevision);
    m_pUIManager->WriteDebug("Switching to App: \"" + name + "\" ver: \"" + revision + "\"", true);
    m_pEquip->SendFormatted("SYSTEM:APPLICATION:SELECT:REVISION %", "'" + name + "','" + revision + "'");
    m_pEquip->SendFormatted("SYSTEM:APPLICATION:SELECT:NAME %", "'" + name + "'");

    const uint32_t start = platform::GetTickCount();
    unsigned elapsed = 0;
    while (elapsed < timeoutSeconds) {
        try {
            m_pEquip->Write("*CLS");
            if (D::WithoutLineFeeds(m_pEquip->Query("SYSTEM:APPLICATION:CURRENT:NAME?")).find(name) !=
                std::string::npos)
                break;
            platform::SleepMs(timeoutSeconds - elapsed > 4 ? 5000 : 1000);
        } catch (...) {
            // A failed round is retried at once.
        }
        elapsed = (platform::GetTickCount() - start) / 1000;
    }
    m_pEquip->Write("*CLS");
    if (D::WithoutLineFeeds(m_pEquip->Query("SYSTEM:APPLICATION:CURRENT:NAME?")).find(name) == std::string::npos)
        D::Fail("C8960AppLoader::SwitchTestApplication - Failed to set System Application to \"" + name + "\" " +
                    "Try longer delay time than " + std::to_string(timeoutSeconds) +
                    " or ensure test equipment has " + revision + " option installed",
                __LINE__);
    m_pEquip->Query("SYSTEM:PRES2;*OPC?");
    switched = true;
    m_pEquip->Write("*CLS");
}
