// The 8960 test application switch: the allowed-application list of the
// station configuration and the tester's replies (current name and revision,
// the catalog of installed applications and their revisions) come from the
// input. Only the link is replaced: each query takes the next scripted reply.
// A list without an 8960 item or a malformed one, and a tester that never
// reports the selected application, end with the system's exception, by
// design.
//
// Input: u16 length and the allowed list, a byte of time-out seconds, then
// per query a u16 length and the reply (an empty reply once the input ends).
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzInput.h"
#include "FuzzStepClock.h"
#include "base/CApplicationException.h"
#include "base/RefPtr.h"
#include "equipment/CEquipCmdInterpreterV1_0.h"
#include "equipment/CIEEE488_EV.h"
#include "equipment/IEquipCommTL.h"
#include "managers/testers/C8960AppLoader.h"
#include "platform/Clock.h"

namespace {

class ScriptedLink : public IEquipCommTL {
public:
    explicit ScriptedLink(FuzzInput& script) : m_script(script) {}

    bool Write(const char*, size_t) override { return true; }
    bool WriteString(const std::string&) override { return true; }
    bool ReadBinary(char*, size_t, size_t& count) override
    {
        count = 0;
        return false;
    }
    bool ReadExact(char*, size_t) override { return false; }
    bool ReadString(std::string& reply) override
    {
        reply = Next();
        return true;
    }
    void Query(const std::string&, std::string& reply) override { reply = Next(); }
    bool IsConnected() override { return true; }
    bool LastOperationOk() override { return true; }
    bool DeviceClear() override { return true; }
    bool SerialPoll(unsigned char& status) override
    {
        status = 0;
        return true;
    }
    bool SetTimeout(double) override { return true; }
    double GetTimeout() override { return 1.0; }
    int GetNativeHandle() override { return 0; }
    void Close() override {}

private:
    std::string Next()
    {
        const std::vector<uint8_t> reply = m_script.Block();
        return std::string(reply.begin(), reply.end());
    }

    FuzzInput& m_script;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInput in(data, size);
    const std::vector<uint8_t> listBytes = in.Block();
    const std::string allowed(listBytes.begin(), listBytes.end());
    const unsigned timeoutSeconds = in.Byte() % 30;

    fuzz_support::StepClock clock;
    platform::ScopedClock useClock(clock);
    CIEEE488_EV session(RefPtr<IEquipCommTL>(new ScriptedLink(in)),
                        RefPtr<IEquipCmdInterpreter>(new CEquipCmdInterpreterV1_0("HP 8960", "Call_Processor", -1, -1)));
    C8960AppLoader loader(&session);
    bool switched = false;
    std::string name, revision;
    try {
        loader.SwitchTestApplication(timeoutSeconds, switched, allowed, name, revision);
    } catch (const CApplicationException&) {
    }
    return 0;
}
