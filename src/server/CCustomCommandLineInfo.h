#pragma once
// The command line of the server: the standard switches (embedding,
// automation, register, unregister; any case, after "/", "-" or "--") and the
// server's own options (autorun, xtt, uutid, com, dut_index,
// resource_timeout, m_dut_config, init_pos, size; exact case, bare or after
// "/", "-" or "--"). An option that takes a value takes the next token as it
// is, so "/tmp/a.xtt" stays an absolute path.
#include <cstdint>
#include <string>
#include <vector>

// What the standard switches ask for.
struct StandardCommandLineInfo {
    enum class Action { None, Embedding, Automation, Register, Unregister };
    Action action = Action::None;

    void ParseParam(const std::string& token);
    void Parse(const std::vector<std::string>& tokens);
};

class CCustomCommandLineInfo {
public:
    enum PendingOption {
        kNone = -1,
        kXtt = 1,
        kDutIndex = 2,
        kCom = 3,
        kUutId = 4,
        kResourceTimeout = 5,
        kMultiDutConfig = 6,
        kInitPos = 7,
        kSize = 8,
    };

    // One token of the command line, in order.
    void ParseParam(const std::string& token);
    void Parse(const std::vector<std::string>& tokens);

    int32_t pendingOption = kNone;
    bool autorun = false;
    bool xttGiven = false, dutIndexGiven = false, comGiven = false, uutIdGiven = false,
         resourceTimeoutGiven = false, multiDutConfigGiven = false, initPosGiven = false, sizeGiven = false;
    std::string xttPath = "C:\\Temp\\basex3\\xtt\\etc\\Basex3-Caspo5_CHINA_CMCC_3M__G_L_T___ESC__Xvc__DEVud1.0.xtt";
    std::string comPort = "5";
    std::string dutIndex = "1";
    std::string uutId = "UUTID";
    std::string resourceTimeout = "3000";
    std::string multiDutConfigFile =
        "C:\\Program Files (x86)\\Zentrova\\KIVRA\\Databases\\MultiplexManagerConfigFile.xml";
    std::string initialPosition = "topleft";
    std::string size = "e";

    // Dialog placement from init_pos: "topleft"/"1" 0, "topright"/"2" 1,
    // "bottomleft"/"3" 2, "bottomright"/"4" 3, anything else 0.
    int32_t InitialPositionIndex() const;
    // "c" is compact; anything else expanded.
    bool CompactAtStart() const { return size == "c"; }
};
