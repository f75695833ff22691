// Diag response handling: the diag client's commands (NV, extended NV and
// batched NV writes, EFS2, log and event masks, identification, operating
// mode, FTM delayed responses and remote procedure calls, FTM logs, the
// phone's own sequencer) run against a phone whose answers come from the
// input. Only the transport is replaced: each exchange takes the next scripted
// answer as the receive path would hand it over; unsolicited packets go
// through the packet listener into the response and asynchronous queues.
//
// Input: u16 length of the program, the program (operation bytes and their
// parameters), then the answer script: per exchange a flag byte (1: answer
// carries the expected command code, 2: it echoes the request's subsystem
// header, 4: the phone stays silent), a u16 length and the answer bytes.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "FuzzInput.h"
#include "FuzzStepClock.h"
#include "phonelib/diag/CDlixEventListener.h"
#include "phonelib/diag/CDlixThreadInterface.h"
#include "phonelib/diag/DiagPacketQueue.h"
#include "phonelib/diag/Diag_FTM.h"
#include "platform/Clock.h"

namespace {

class ScriptedPhone : public Diag_FTM {
public:
    explicit ScriptedPhone(FuzzInput& script) : Diag_FTM(CDlixThreadInterface::kNoPort), m_script(script) {}

    bool SendSyncTransport(uint16_t requestSize, const uint8_t* request, uint16_t* responseSize, uint8_t* response,
                           uint8_t expectedCode, uint32_t, uint32_t) override
    {
        return Answer(requestSize, request, responseSize, response, expectedCode);
    }
    bool SendSyncTransportDirect(uint16_t requestSize, const uint8_t* request, uint16_t* responseSize, uint8_t* response,
                                 uint8_t expectedCode, uint32_t, uint32_t) override
    {
        return Answer(requestSize, request, responseSize, response, expectedCode);
    }
    bool CheckConnection() override { return true; }
    bool SendASync(uint16_t, const uint8_t*, uint32_t, int) override { return true; }

private:
    bool Answer(uint16_t requestSize, const uint8_t* request, uint16_t* responseSize, uint8_t* response, uint8_t expectedCode)
    {
        if (m_script.Empty() || ++m_exchanges > 2000)
            return false;  // the phone says nothing more: a time-out
        const uint8_t flags = m_script.Byte();
        std::vector<uint8_t> answer = m_script.Block();
        if (flags & 4)
            return false;
        if ((flags & 1) && !answer.empty())
            answer[0] = expectedCode;
        if (flags & 2)
            for (size_t i = 1; i < 4 && i < answer.size() && i < requestSize; ++i)
                answer[i] = request[i];
        // What fits the caller's buffer, as the receive path copies it.
        const uint16_t n = static_cast<uint16_t>(std::min<size_t>(answer.size(), *responseSize));
        if (n > 0)
            std::memcpy(response, answer.data(), n);
        *responseSize = n;
        return n > 0 && response[0] == expectedCode;
    }

    FuzzInput& m_script;
    int m_exchanges = 0;
};

// Unsolicited packets (with their two frame-check bytes) as the deframer hands
// them to the listener.
void Inject(ScriptedPhone& phone, FuzzInput& program)
{
    const uint8_t count = program.Byte() & 7;
    for (uint8_t i = 0; i < count; ++i) {
        std::vector<uint8_t> packet = program.Block();
        packet.push_back(0x12);
        packet.push_back(0x34);
        phone.GetListener()->OnEvent(static_cast<uint32_t>(packet.size()), packet.data(), 0, 0, 0, 0);
    }
}

void RunOperation(ScriptedPhone& phone, FuzzInput& p)
{
    uint8_t buffer[DiagPacketBuffer::kSize] = {};
    uint16_t status = 0;
    const uint8_t op = p.Byte();
    switch (op % 30) {
    case 0: phone.DIAG_NV_READ_F(p.U16(), buffer, p.Byte() % 129, &status); break;
    case 1: phone.DIAG_NV_READ_EXT_F(p.U16(), buffer, p.U16(), p.Byte() % 129, &status); break;
    case 2: phone.DIAG_NV_WRITE_F(p.U16(), buffer, p.Byte() % 129, &status); break;
    case 3: phone.DIAG_NV_WRITE_EXT_F(p.U16(), buffer, p.U16(), p.Byte() % 129, &status); break;
    case 4: {
        phone.DIAG_NV_WRITE_SetBatchMode(true);
        const int items = p.Byte() % 40;
        for (int i = 0; i < items; ++i)
            phone.DIAG_NV_WRITE_F(static_cast<uint16_t>(i), buffer, p.Byte() % 129, &status);
        uint16_t lastId = 0, total = 0;
        uint8_t itemStatus = 0;
        phone.DIAG_NV_WRITE_FlushBatchQueue(&lastId, &total, &itemStatus);
        break;
    }
    case 5: {
        const uint8_t code[6] = {'0', '0', '0', '0', '0', '0'};
        uint8_t st = 0;
        phone.SPC(code, &st);
        break;
    }
    case 6: {
        uint8_t prlStatus = 0;
        phone.DIAG_PRL_SINGLE_WRITE(p.Byte(), p.Byte(), p.Byte(), p.U16(), buffer, &prlStatus, &status);
        break;
    }
    case 7: {
        int size = p.U16() % (sizeof buffer + 1);
        phone.Efs2ReadToMemoryBuffer("/nv/item_files/x", buffer, &size);
        break;
    }
    case 8: {
        std::vector<EfsDirectoryEntry> entries;
        int count = 0;
        phone.EFS2ListDirectory(p.Byte() & 1 ? "/nv" : "", entries, count, p.Byte());
        break;
    }
    case 9: phone.EfsDirectory("/"); break;
    case 10: {
        int32_t v[7];
        phone.EFS2_DIAG_STAT("/f", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6]);
        break;
    }
    case 11: {
        int64_t used = 0, free = 0;
        phone.EFS2_GetGroupInfo("/", &used, &free);
        break;
    }
    case 12: {
        uint8_t st = 0;
        phone.EFS2_SyncWithWait("/", p.U16() % 3000, &st);
        break;
    }
    case 13: {
        const std::vector<uint8_t> data = p.Block();
        phone.EfsWriteFromMemory("/f", data.data(), 1, static_cast<uint32_t>(data.size()));
        break;
    }
    case 14: {
        const std::vector<uint8_t> data = p.Bytes(p.U16() % 1100);
        phone.EfsPutItemFromMem("/i", data.data(), static_cast<int>(data.size()));
        break;
    }
    case 15: phone.EFS2_DIAG_MKDIR("/d"); break;
    case 16: {
        uint16_t codes[4];
        const uint16_t count = p.Byte() % 5;
        for (uint16_t i = 0; i < count; ++i)
            codes[i] = p.U16();
        phone.DIAG_ModifyExtendedLogCodes(p.Byte() % 17, codes, count, p.Byte() & 1);
        break;
    }
    case 17: phone.DIAG_ClearAllLogCodes(p.Byte() % 17); break;
    case 18: {
        uint16_t ids[3] = {p.U16(), p.U16(), p.U16()};
        const uint8_t mode = p.Byte();
        phone.DIAG_SetEventMaskBits(ids, mode % 4, mode & 4, mode & 8, mode & 16);
        break;
    }
    case 19: {
        uint16_t bits = 0;
        phone.DIAG_EVENT_MASK_GET_F(buffer, &bits);
        break;
    }
    case 20: {
        int32_t hw = 0, model = 0;
        char sw[256], name[256];
        phone.DIAG_EXT_BUILD_ID_F(&hw, &model, sw, name);
        break;
    }
    case 21: {
        int32_t a = 0, b = 0, c = 0;
        phone.DIAG_TOOLSDIAG_EXT_MOBILE_ID(&a, &b, &c);
        break;
    }
    case 22: {
        uint32_t mode = 0;
        phone.SetTargetType(p.Byte() % 3);
        phone.GetPhoneOperatingMode(&mode);
        break;
    }
    case 23: phone.DIAG_CONTROL_F(p.Byte()); break;
    case 24: {
        DiagPacketBuffer packet;
        phone.BuildFtmHeader(packet, p.U16());
        packet.PushWord(p.U16());
        Inject(phone, p);
        uint8_t* payload = nullptr;
        int32_t size = 0;
        uint32_t st = 0;
        phone.FTM_RF_SendAndWait(packet, &payload, &size, &st, p.U16() % 300);
        delete[] payload;
        break;
    }
    case 25: {
        const std::vector<uint8_t> args = p.Bytes(p.Byte());
        const int mode = p.Byte() % 3;
        uint32_t size = p.U16() % (sizeof buffer + 1);
        Inject(phone, p);
        phone.FTM_RPC_Execute(p.U32(), args.data(), static_cast<uint32_t>(args.size()), p.U16() % 2000, nullptr, nullptr,
                              mode == 2 ? nullptr : buffer, &size, mode);
        break;
    }
    case 26: {
        phone.SetPhoneLoggingState(true);
        Inject(phone, p);
        uint16_t size = 0;
        phone.FTM_LOG_WaitForNextLog(p.U16(), buffer, &size, p.U16() % 1000);
        break;
    }
    case 27: {
        // The phone's own sequencer: queued commands, response entries filled
        // from the sequencer logs the phone sends.
        phone.SetSequencerMode(false);
        phone.FTM_SEQ_ActivateBatchMode();
        uint16_t error = 0;
        uint32_t values[4] = {};
        const int commands = p.Byte() % 4;
        for (int i = 0; i < commands; ++i) {
            phone.FTM_SEQ_ADD_WAIT(p.U16(), &error);
            phone.AddSequenceResponseEntry4(i, p.U16(), &values[i]);
        }
        Inject(phone, p);
        uint8_t completed = 0;
        phone.FTM_SEQ_EXECUTE_QUEUE(&error, &completed);
        int32_t count = 0, next = 0, ref = 0;
        uint8_t executing = 0;
        phone.FTM_SEQ_STATUS(&error, &count, &executing, &next, &ref);
        phone.FTM_SEQ_CLEAR_QUEUE(&error);
        phone.FTM_SEQ_DeactivateBatchMode();
        break;
    }
    case 28: Inject(phone, p); break;
    default: {
        uint8_t data[64] = {};
        uint16_t size = p.Byte() % 65;
        phone.DIAG_SetExtendedLogMask(p.Byte() % 5, data, &size);
        break;
    }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInput in(data, size);
    const std::vector<uint8_t> programBytes = in.Block();
    const std::vector<uint8_t> scriptBytes = in.Rest();
    FuzzInput program(programBytes.data(), programBytes.size());
    FuzzInput script(scriptBytes.data(), scriptBytes.size());

    // Waits and time-outs pass at once and the same way every run.
    fuzz_support::StepClock clock;
    platform::ScopedClock useClock(clock);
    auto phone = std::make_unique<ScriptedPhone>(script);
    // Connected without a port, as a station without a phone attached.
    phone->ConnectPort(0, nullptr, nullptr, nullptr, nullptr, 0, 0);
    // Waits are counted in short clock steps: keep the configured ones short
    // so that an input stays well inside the per-input time limit.
    phone->ConfigureTimeOut(TRUX_Timeout_Embedded_Sequence, 300);
    phone->Log().SetMask(0xFFFFFFFF);
    phone->GetListener()->SetLog(&phone->Log());
    for (int i = 0; i < 8 && !program.Empty(); ++i)
        RunOperation(*phone, program);
    return 0;
}
