// fake-power-tool: stands in for the outside power-measurement tool. Serves
// the dispatch protocol of the equipment area (JSON-RPC lines on stdin and
// stdout, method "Invoke" with a member id and typed arguments) and keeps
// target, aggregate, channels, triggers and elements.
// Environment:
//   FAKE_POWER_TOOL_LOG      file that receives one line per call:
//                            "<member> <arg type>:<value> ..."
//   FAKE_POWER_TOOL_OPTIONS  comma-separated: "lowercase-target" (answers the
//                            target in lower case), "disable-channels"
//                            (channels always read back disabled),
//                            "refuse=<member>" (that member fails)
#include <nlohmann/json.hpp>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <string>

int main()
{
    const char* logPath = std::getenv("FAKE_POWER_TOOL_LOG");
    const std::string options = std::getenv("FAKE_POWER_TOOL_OPTIONS") ? std::getenv("FAKE_POWER_TOOL_OPTIONS") : "";
    const bool lowercaseTarget = options.find("lowercase-target") != std::string::npos;
    const bool disableChannels = options.find("disable-channels") != std::string::npos;
    int refuse = -1;
    if (const size_t at = options.find("refuse="); at != std::string::npos)
        refuse = std::atoi(options.c_str() + at + 7);

    std::string target;
    int aggregate = 0;
    std::map<std::string, int> channels;
    std::map<std::string, nlohmann::json> triggers;
    std::map<std::string, nlohmann::json> elements;
    std::string line;
    while (std::getline(std::cin, line)) {
        const nlohmann::json req = nlohmann::json::parse(line, nullptr, false);
        if (req.is_discarded())
            continue;
        const int member = req["params"]["member"].get<int>();
        nlohmann::json args = nlohmann::json::array();
        for (const auto& a : req["params"]["args"])
            args.push_back(a["value"]);
        if (logPath) {
            std::ofstream log(logPath, std::ios::app);
            log << member;
            for (const auto& a : req["params"]["args"])
                log << ' ' << a["type"].get<std::string>() << ':' << a["value"].dump();
            log << '\n';
        }
        nlohmann::json reply = {{"jsonrpc", "2.0"}, {"id", req["id"]}};
        if (member == refuse) {
            reply["error"] = {{"code", -32000}, {"message", "refused"}};
            std::cout << reply.dump() << std::endl;
            continue;
        }
        switch (member) {
        case 1: target = args[0].get<std::string>(); break;
        case 2: {
            std::string t = target;
            if (lowercaseTarget)
                for (char& c : t)
                    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            args[0] = t;
            break;
        }
        case 3: aggregate = args[0].get<int>(); break;
        case 4: args[0] = aggregate; break;
        case 5:
            if (args[0].get<std::string>().empty())
                channels.clear();
            else
                channels[args[0].get<std::string>()] = args[1].get<int>();
            break;
        case 6: args[1] = disableChannels ? 0 : channels[args[0].get<std::string>()]; break;
        case 12:
            args[1] = 10.0;
            args[2] = 5000;
            args[3] = 1.5;
            args[4] = 3.0;
            args[5] = 2.25;
            break;
        case 13: triggers[args[0].get<std::string>()] = args; break;
        case 14: {
            const auto it = triggers.find(args[0].get<std::string>());
            if (it != triggers.end()) {
                args[1] = it->second[1];
                args[2] = it->second[2];
                args[3] = 0;
                args[4] = it->second[3];
                args[5] = it->second[4];
            }
            break;
        }
        case 15: elements[args[0].get<std::string>() + "/" + args[1].get<std::string>()] = args; break;
        case 16: {
            const auto it = elements.find(args[0].get<std::string>() + "/" + args[1].get<std::string>());
            if (it != elements.end()) {
                args[2] = it->second[2];
                args[3] = it->second[3];
                args[4] = it->second[4];
            }
            break;
        }
        default: break;
        }
        reply["result"] = {{"value", 0}, {"args", args}};
        std::cout << reply.dump() << std::endl;
    }
    return 0;
}
