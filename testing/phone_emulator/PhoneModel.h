#pragma once
// The emulated phone's features on top of PhoneEmulator's diag transport:
// an NV store, an in-memory EFS2 file system, the operating-mode state
// machine, log and event masks, message filters, FTM logs, delayed
// responses and remote procedure calls, and an embedded FTM sequencer that
// reports each command through FTM log 17. Install() takes over the command
// codes and subsystem ids it answers; tests script and inspect it through
// the members below (all thread-safe).
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "phone_emulator/PhoneEmulator.h"

namespace emu {

// One NV write the phone received: the NV id, the request's command code
// (39 classic, 605 or 632 RFNV) and the data bytes it carried.
struct NvWriteRecord {
    uint16_t id = 0;
    uint16_t command = 0;
    Bytes data;
};

class PhoneModel {
public:
    explicit PhoneModel(PhoneEmulator& phone);
    void Install();

    // NV store. Status values: 0 done, 5 not active (never written or made
    // inactive), others as scripted per item.
    static constexpr uint16_t kNvDone = 0, kNvNotActive = 5, kNvReadOnly = 6;
    void SetNvItem(uint16_t id, const Bytes& data, uint16_t context = 0);
    bool GetNvItem(uint16_t id, Bytes& data, uint16_t context = 0);
    void SetNvInactive(uint16_t id);
    void SetNvWriteStatus(uint16_t id, uint16_t status);  // forced status of writes to the item
    int NvBatchRequests();
    std::vector<NvWriteRecord> NvWrites();  // every classic NV write (39), 128 data bytes each
    void SetSpc(const std::string& code);
    Bytes LastPrlBlock();

    // EFS2.
    void SetFile(const std::string& path, const Bytes& data, bool itemFile = false);
    bool GetFile(const std::string& path, Bytes& data);
    bool HasDirectory(const std::string& path);
    void AddDirectory(const std::string& path);
    void SetShortWrites(int count);            // the next count writes confirm only half their bytes
    // The next count requests of the command get no answer, or with
    // errorReply the bad-parameter error response.
    void SetFailingEfsCommand(uint16_t command, int count, bool errorReply = false);
    void SetStatfs(uint32_t blockSize, uint32_t totalBlocks, uint32_t freeBlocks);
    void SetSyncBehaviour(int32_t syncErrno, int pollsUntilComplete, bool supported = true);
    int SyncPolls();
    int EfsRequests(uint16_t command);
    int OpenDescriptors();

    // Operating modes: the phone mode read back (1 FTM, 2-4 offline,
    // 5 online, 6 low power) follows a DIAG_CONTROL_F request after the
    // given number of mode queries and milliseconds.
    void SetModeSwitch(int polls, int delayMs);
    // After a mode-control reset (mode 2) the phone answers nothing for this
    // many milliseconds (0, the default: it stays on the link).
    void SetResetOutage(int ms);
    void SetPhoneMode(uint8_t mode);
    uint8_t PhoneMode();
    int ModeQueries();

    // Masks and filters.
    void SetLogRange(uint8_t equipment, uint32_t lastItem);
    Bytes LogMask(uint8_t equipment);
    bool IsLogCodeEnabled(uint16_t code);
    int LogMaskSets();
    void SetEventMaskBits(uint16_t numBits);
    Bytes EventMask();
    uint8_t EventReporting();
    std::map<uint16_t, uint32_t> MessageFilters();  // ssid -> mask (0xFFFF: all)
    bool IsFtmLogEnabled(uint16_t ftmLogCode);
    // Sends an FTM log (diag log 0x117C) when the diag mask and the FTM log
    // are both enabled; false when the phone would not send it.
    bool EmitFtmLog(uint16_t ftmLogCode, const Bytes& payload);

    // Remote procedure calls (128, 11, 0x8003): each call answers with the
    // scripted responses {status, data} as delayed responses.
    struct RpcResponse {
        uint32_t status;
        Bytes data;
    };
    void SetRpc(uint32_t callId, std::vector<RpcResponse> responses, int delayMs = 5);

    // Embedded FTM sequencer.
    void SetSequencerCompletes(bool completes);
    struct SequencedCommand {
        int32_t id;
        Bytes request;
        uint32_t waitUs;  // for wait items
        bool isWait;
    };
    std::vector<SequencedCommand> SequencerQueue();
    int SequencerQueueRequests();

    // Further FTM engines (sweeps and the like) are asked first for every
    // FTM request (75 or 128, subsystem 11); a hook that returns true has
    // answered it with the replies it filled.
    using FtmHook = std::function<bool(const Bytes& request, std::vector<Reply>& replies)>;
    void AddFtmHook(FtmHook hook);

private:
    std::vector<Reply> OnNvRead(const Bytes& r);
    std::vector<Reply> OnNvWrite(const Bytes& r);
    std::vector<Reply> OnNvSubsystem(const Bytes& r);
    std::vector<Reply> OnEfs(const Bytes& r);
    std::vector<Reply> OnControl(const Bytes& r);
    std::vector<Reply> OnModeQuery(const Bytes& r);
    std::vector<Reply> OnLogMask(const Bytes& r);
    std::vector<Reply> OnEventMaskGet(const Bytes& r);
    std::vector<Reply> OnEventMaskSet(const Bytes& r);
    std::vector<Reply> OnFtm(const Bytes& r);
    std::vector<Reply> OnSequencer(const Bytes& r);
    Bytes RunFtmCommand(const Bytes& r);
    Bytes FtmLogPacket(uint16_t ftmLogCode, const Bytes& payload);
    bool LogCodeEnabledLocked(uint16_t code);
    uint16_t NvStatusForWrite(uint16_t id);

    struct NvItem {
        Bytes data;
        bool active = true;
    };
    struct OpenFile {
        std::string path;
        bool write = false;
    };
    struct OpenDir {
        std::vector<std::string> names;
    };

    PhoneEmulator& m_phone;
    std::mutex m_mx;
    std::map<uint32_t, NvItem> m_nv;  // (context << 16) | id
    std::map<uint16_t, uint16_t> m_nvWriteStatus;
    int m_nvBatchRequests = 0;
    std::vector<NvWriteRecord> m_nvWrites;
    std::string m_spc = "000000";
    Bytes m_prl;

    std::map<std::string, Bytes> m_files;
    std::set<std::string> m_itemFiles;
    std::set<std::string> m_dirs{"/"};
    std::map<int32_t, OpenFile> m_fds;
    std::map<uint32_t, OpenDir> m_openDirs;
    int32_t m_nextFd = 3;
    uint32_t m_nextDir = 1;
    int m_shortWrites = 0;
    std::map<uint16_t, int> m_failing;
    std::map<uint16_t, bool> m_failingWithError;
    std::map<uint16_t, int> m_efsCounts;
    uint32_t m_blockSize = 512, m_totalBlocks = 8192, m_freeBlocks = 8192;
    int32_t m_syncErrno = 0;
    int m_syncPollsNeeded = 2;
    bool m_syncSupported = true;
    int m_syncPolls = 0;

    uint8_t m_phoneMode = 5;
    int m_pendingMode = -1;
    int m_pendingPolls = 0;
    int64_t m_pendingDue = 0;
    int m_switchPolls = 0;
    int m_switchDelayMs = 0;
    int m_resetOutageMs = 0;
    int m_modeQueries = 0;

    uint32_t m_logRanges[16] = {0x3FF, 0x17F, 0x2FF, 0, 0x7FF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    std::map<uint8_t, Bytes> m_logMasks;
    int m_logMaskSets = 0;
    uint16_t m_eventBits = 1000;
    Bytes m_eventMask = Bytes(125, 0);
    uint8_t m_eventReporting = 0;
    std::map<uint16_t, uint32_t> m_messageFilters;
    std::map<uint16_t, uint32_t> m_ftmLogs;  // enabled FTM log code -> interval

    std::map<uint32_t, std::pair<std::vector<RpcResponse>, int>> m_rpc;
    uint16_t m_nextDelayedId = 1;

    std::vector<SequencedCommand> m_sequence;
    int m_sequencerQueueRequests = 0;
    bool m_sequencerCompletes = true;
    std::vector<FtmHook> m_ftmHooks;
};

} // namespace emu
