#include "phone_emulator/PhoneModel.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace emu {

namespace {

int64_t Now()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
uint16_t G16(const Bytes& b, size_t at)
{
    return at + 2 <= b.size() ? static_cast<uint16_t>(b[at] | (b[at + 1] << 8)) : 0;
}
uint32_t G32(const Bytes& b, size_t at)
{
    if (at + 4 > b.size())
        return 0;
    return static_cast<uint32_t>(b[at]) | (static_cast<uint32_t>(b[at + 1]) << 8) | (static_cast<uint32_t>(b[at + 2]) << 16) |
           (static_cast<uint32_t>(b[at + 3]) << 24);
}
void P16(Bytes& b, uint32_t v)
{
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
void P32(Bytes& b, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void S32(Bytes& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}
// Zero-terminated text from offset at; empty when there is none.
std::string Text(const Bytes& b, size_t at)
{
    if (at >= b.size())
        return std::string();
    const auto end = std::find(b.begin() + static_cast<long>(at), b.end(), 0);
    return std::string(b.begin() + static_cast<long>(at), end);
}
std::vector<Reply> One(Bytes b)
{
    return {Reply{std::move(b)}};
}
std::string Parent(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos || slash == 0)
        return "/";
    return path.substr(0, slash);
}

constexpr int32_t kEnoent = 2, kEexist = 6, kEbadf = 9, kEnotempty = 39, kEinval = 22;

} // namespace

PhoneModel::PhoneModel(PhoneEmulator& phone) : m_phone(phone) {}

void PhoneModel::Install()
{
    m_phone.SetHandler(38, [this](const Bytes& r, PhoneState&) { return OnNvRead(r); });
    m_phone.SetHandler(39, [this](const Bytes& r, PhoneState&) { return OnNvWrite(r); });
    m_phone.SetSubsystemHandler(48, [this](const Bytes& r, PhoneState&) { return OnNvSubsystem(r); });
    m_phone.SetHandler(65, [this](const Bytes& r, PhoneState&) {
        std::lock_guard<std::mutex> l(m_mx);
        const bool ok = r.size() == 7 && std::string(r.begin() + 1, r.end()) == m_spc;
        return One({65, static_cast<uint8_t>(ok ? 1 : 0)});
    });
    m_phone.SetHandler(72, [this](const Bytes& r, PhoneState&) {
        if (r.size() != 126)
            return One(PhoneEmulator::ErrorReply(21, r));
        std::lock_guard<std::mutex> l(m_mx);
        m_prl.assign(r.begin() + 6, r.end());
        return One({72, r[1], 0, 0, 0});
    });
    m_phone.SetSubsystemHandler(19, [this](const Bytes& r, PhoneState&) { return OnEfs(r); });
    m_phone.SetHandler(41, [this](const Bytes& r, PhoneState& state) {
        std::vector<Reply> replies = OnControl(r);
        std::lock_guard<std::mutex> l(m_mx);
        if (r.size() == 3 && G16(r, 1) == 2 && m_resetOutageMs > 0)
            state.silentUntilMs = Now() + m_resetOutageMs;
        return replies;
    });
    m_phone.SetSubsystemHandler(15, [this](const Bytes& r, PhoneState&) { return OnModeQuery(r); });
    m_phone.SetHandler(115, [this](const Bytes& r, PhoneState&) { return OnLogMask(r); });
    m_phone.SetHandler(129, [this](const Bytes& r, PhoneState&) { return OnEventMaskGet(r); });
    m_phone.SetHandler(130, [this](const Bytes& r, PhoneState&) { return OnEventMaskSet(r); });
    m_phone.SetHandler(96, [this](const Bytes& r, PhoneState&) {
        std::lock_guard<std::mutex> l(m_mx);
        m_eventReporting = r.size() > 1 ? r[1] : 0;
        return One(r);
    });
    m_phone.SetHandler(125, [this](const Bytes& r, PhoneState&) {
        std::lock_guard<std::mutex> l(m_mx);
        if (r.size() == 12 && r[1] == 4)
            m_messageFilters[G16(r, 2)] = G32(r, 8);
        else if (r.size() == 10 && r[1] == 4)  // 16-bit runtime mask form
            m_messageFilters[G16(r, 2)] = G16(r, 8);
        else if (r.size() == 8 && r[1] == 5)
            m_messageFilters[0xFFFF] = G32(r, 4);
        else
            return One(PhoneEmulator::ErrorReply(20, r));
        return One(r);
    });
    // Flush of the phone's diag buffer.
    m_phone.SetSubsystemHandler(18, [](const Bytes& r, PhoneState&) { return One(r); });
    m_phone.SetSubsystemHandler(11, [this](const Bytes& r, PhoneState&) { return OnFtm(r); });
    m_phone.SetHandler(124, [](const Bytes&, PhoneState&) {
        Bytes b{124, 0, 0, 0};
        P32(b, 0x31);
        P32(b, 4100);
        const std::string sw = "EMU.SW.1.0", model = "EMULATOR";
        b.insert(b.end(), sw.begin(), sw.end());
        b.push_back(0);
        b.insert(b.end(), model.begin(), model.end());
        b.push_back(0);
        return One(b);
    });
    m_phone.SetHandler(32, [](const Bytes& r, PhoneState&) { return One(r); });
    m_phone.SetSubsystemHandler(50, [](const Bytes& r, PhoneState&) {
        if (r.size() >= 4 && r[2] == 3 && r[3] == 0)
            return One(r);
        if (r.size() >= 4 && r[2] == 6 && r[3] == 0) {
            Bytes b = r;
            P32(b, 2);
            P32(b, 0x77);
            P32(b, 0x1234);
            return One(b);
        }
        return One(PhoneEmulator::ErrorReply(20, r));
    });
}

// ---------------------------------------------------------------------------
// NV

void PhoneModel::SetNvItem(uint16_t id, const Bytes& data, uint16_t context)
{
    std::lock_guard<std::mutex> l(m_mx);
    NvItem& item = m_nv[(static_cast<uint32_t>(context) << 16) | id];
    item.data = data;
    item.data.resize(128, 0);
    item.active = true;
}

bool PhoneModel::GetNvItem(uint16_t id, Bytes& data, uint16_t context)
{
    std::lock_guard<std::mutex> l(m_mx);
    auto it = m_nv.find((static_cast<uint32_t>(context) << 16) | id);
    if (it == m_nv.end() || !it->second.active)
        return false;
    data = it->second.data;
    return true;
}

void PhoneModel::SetNvInactive(uint16_t id)
{
    std::lock_guard<std::mutex> l(m_mx);
    m_nv[id].active = false;
}

void PhoneModel::SetNvWriteStatus(uint16_t id, uint16_t status)
{
    std::lock_guard<std::mutex> l(m_mx);
    m_nvWriteStatus[id] = status;
}

int PhoneModel::NvBatchRequests()
{
    std::lock_guard<std::mutex> l(m_mx);
    return m_nvBatchRequests;
}

std::vector<NvWriteRecord> PhoneModel::NvWrites()
{
    std::lock_guard<std::mutex> l(m_mx);
    return m_nvWrites;
}

void PhoneModel::SetSpc(const std::string& code)
{
    std::lock_guard<std::mutex> l(m_mx);
    m_spc = code;
}

Bytes PhoneModel::LastPrlBlock()
{
    std::lock_guard<std::mutex> l(m_mx);
    return m_prl;
}

uint16_t PhoneModel::NvStatusForWrite(uint16_t id)
{
    auto it = m_nvWriteStatus.find(id);
    return it == m_nvWriteStatus.end() ? kNvDone : it->second;
}

std::vector<Reply> PhoneModel::OnNvRead(const Bytes& r)
{
    if (r.size() < 5)
        return One(PhoneEmulator::ErrorReply(21, r));
    std::lock_guard<std::mutex> l(m_mx);
    Bytes out = r;
    const size_t n = r.size() - 5;
    auto it = m_nv.find(G16(r, 1));
    if (it == m_nv.end() || !it->second.active) {
        out[out.size() - 2] = kNvNotActive;
        out[out.size() - 1] = 0;
    } else {
        std::copy(it->second.data.begin(), it->second.data.begin() + static_cast<long>(std::min<size_t>(n, 128)), out.begin() + 3);
        out[out.size() - 2] = 0;
        out[out.size() - 1] = 0;
    }
    return One(out);
}

std::vector<Reply> PhoneModel::OnNvWrite(const Bytes& r)
{
    if (r.size() != 131)
        return One(PhoneEmulator::ErrorReply(21, r));
    std::lock_guard<std::mutex> l(m_mx);
    const uint16_t id = G16(r, 1);
    m_nvWrites.push_back({id, 39, Bytes(r.begin() + 3, r.end())});
    const uint16_t status = NvStatusForWrite(id);
    if (status == kNvDone) {
        NvItem& item = m_nv[id];
        item.data.assign(r.begin() + 3, r.end());
        item.active = true;
    }
    Bytes out = r;
    P16(out, status);
    return One(out);
}

std::vector<Reply> PhoneModel::OnNvSubsystem(const Bytes& r)
{
    if (r.size() < 4)
        return One(PhoneEmulator::ErrorReply(21, r));
    std::lock_guard<std::mutex> l(m_mx);
    const uint16_t cmd = G16(r, 2);
    if (cmd == 1) {  // extended read
        if (r.size() < 10)
            return One(PhoneEmulator::ErrorReply(21, r));
        Bytes out = r;
        const size_t n = r.size() - 10;
        auto it = m_nv.find((static_cast<uint32_t>(G16(r, 6)) << 16) | G16(r, 4));
        const bool ok = it != m_nv.end() && it->second.active;
        if (ok)
            std::copy(it->second.data.begin(), it->second.data.begin() + static_cast<long>(std::min<size_t>(n, 128)), out.begin() + 8);
        out[out.size() - 2] = ok ? 0 : kNvNotActive;
        out[out.size() - 1] = 0;
        return One(out);
    }
    if (cmd == 2) {  // extended write
        if (r.size() != 138)
            return One(PhoneEmulator::ErrorReply(21, r));
        const uint16_t id = G16(r, 4);
        const uint16_t status = NvStatusForWrite(id);
        if (status == kNvDone) {
            NvItem& item = m_nv[(static_cast<uint32_t>(G16(r, 6)) << 16) | id];
            item.data.assign(r.begin() + 8, r.begin() + 136);
            item.active = true;
        }
        Bytes out = r;
        out[136] = static_cast<uint8_t>(status);
        out[137] = static_cast<uint8_t>(status >> 8);
        return One(out);
    }
    if (cmd == 0) {  // batch write
        ++m_nvBatchRequests;
        if (r.size() < 10)
            return One(PhoneEmulator::ErrorReply(21, r));
        const uint16_t count = G16(r, 4);
        const uint16_t payload = G16(r, 6);
        if (payload > 1319 || 10u + payload != r.size())
            return One(PhoneEmulator::ErrorReply(21, r));
        Bytes out = r;
        size_t pos = 10;
        uint16_t total = 0;
        for (uint16_t i = 0; i < count; ++i) {
            if (pos + 4 > r.size() || pos + 4 + r[pos] > r.size())
                return One(PhoneEmulator::ErrorReply(21, r));
            const uint8_t n = r[pos];
            const uint16_t id = G16(r, pos + 1);
            const uint16_t status = NvStatusForWrite(id);
            if (status == kNvDone) {
                NvItem& item = m_nv[id];
                item.data.assign(r.begin() + static_cast<long>(pos + 4), r.begin() + static_cast<long>(pos + 4 + n));
                item.data.resize(128, 0);
                item.active = true;
            } else {
                total = 1;
            }
            out[pos + 3] = static_cast<uint8_t>(status);
            pos += 4u + n;
        }
        out[8] = static_cast<uint8_t>(total);
        out[9] = 0;
        return One(out);
    }
    return One(PhoneEmulator::ErrorReply(20, r));
}

// ---------------------------------------------------------------------------
// EFS2

void PhoneModel::SetFile(const std::string& path, const Bytes& data, bool itemFile)
{
    std::lock_guard<std::mutex> l(m_mx);
    m_files[path] = data;
    if (itemFile)
        m_itemFiles.insert(path);
    else
        m_itemFiles.erase(path);
}

bool PhoneModel::GetFile(const std::string& path, Bytes& data)
{
    std::lock_guard<std::mutex> l(m_mx);
    auto it = m_files.find(path);
    if (it == m_files.end())
        return false;
    data = it->second;
    return true;
}

bool PhoneModel::HasDirectory(const std::string& path)
{
    std::lock_guard<std::mutex> l(m_mx);
    return m_dirs.count(path) != 0;
}

void PhoneModel::AddDirectory(const std::string& path)
{
    std::lock_guard<std::mutex> l(m_mx);
    m_dirs.insert(path);
}

void PhoneModel::SetShortWrites(int count)
{
    std::lock_guard<std::mutex> l(m_mx);
    m_shortWrites = count;
}

void PhoneModel::SetFailingEfsCommand(uint16_t command, int count, bool errorReply)
{
    std::lock_guard<std::mutex> l(m_mx);
    m_failing[command] = count;
    m_failingWithError[command] = errorReply;
}

void PhoneModel::SetStatfs(uint32_t blockSize, uint32_t totalBlocks, uint32_t freeBlocks)
{
    std::lock_guard<std::mutex> l(m_mx);
    m_blockSize = blockSize;
    m_totalBlocks = totalBlocks;
    m_freeBlocks = freeBlocks;
}

void PhoneModel::SetSyncBehaviour(int32_t syncErrno, int pollsUntilComplete, bool supported)
{
    std::lock_guard<std::mutex> l(m_mx);
    m_syncErrno = syncErrno;
    m_syncPollsNeeded = pollsUntilComplete;
    m_syncSupported = supported;
    m_syncPolls = 0;
}

int PhoneModel::SyncPolls()
{
    std::lock_guard<std::mutex> l(m_mx);
    return m_syncPolls;
}

int PhoneModel::EfsRequests(uint16_t command)
{
    std::lock_guard<std::mutex> l(m_mx);
    return m_efsCounts[command];
}

int PhoneModel::OpenDescriptors()
{
    std::lock_guard<std::mutex> l(m_mx);
    return static_cast<int>(m_fds.size());
}

std::vector<Reply> PhoneModel::OnEfs(const Bytes& r)
{
    if (r.size() < 4)
        return One(PhoneEmulator::ErrorReply(21, r));
    std::lock_guard<std::mutex> l(m_mx);
    const uint16_t cmd = G16(r, 2);
    ++m_efsCounts[cmd];
    auto failing = m_failing.find(cmd);
    if (failing != m_failing.end() && failing->second > 0) {
        --failing->second;
        if (m_failingWithError[cmd])
            return One(PhoneEmulator::ErrorReply(20, r));
        return {};  // no answer: the library's attempt times out
    }
    Bytes out(r.begin(), r.begin() + 4);
    auto isDir = [&](const std::string& p) { return m_dirs.count(p) != 0; };
    switch (cmd) {
    case 2: {  // open
        const uint32_t flags = G32(r, 4);
        const std::string path = Text(r, 12);
        int32_t fd = -1, err = 0;
        const bool exists = m_files.count(path) != 0;
        if (!exists && !(flags & 0x40))
            err = kEnoent;
        else if (!isDir(Parent(path)))
            err = kEnoent;
        else {
            if (!exists || (flags & 0x200))
                m_files[path].clear();
            fd = m_nextFd++;
            m_fds[fd] = OpenFile{path, (flags & 3) != 0};
        }
        P32(out, static_cast<uint32_t>(fd));
        P32(out, static_cast<uint32_t>(err));
        break;
    }
    case 3: {  // close
        P32(out, m_fds.erase(static_cast<int32_t>(G32(r, 4))) ? 0u : static_cast<uint32_t>(kEbadf));
        break;
    }
    case 4: {  // read
        const int32_t fd = static_cast<int32_t>(G32(r, 4));
        const uint32_t count = G32(r, 8), offset = G32(r, 12);
        P32(out, static_cast<uint32_t>(fd));
        P32(out, offset);
        auto it = m_fds.find(fd);
        if (it == m_fds.end()) {
            P32(out, static_cast<uint32_t>(-1));
            P32(out, kEbadf);
            break;
        }
        const Bytes& data = m_files[it->second.path];
        const uint32_t n = offset >= data.size() ? 0 : std::min<uint32_t>(count, static_cast<uint32_t>(data.size() - offset));
        P32(out, n);
        P32(out, 0);
        out.insert(out.end(), data.begin() + offset, data.begin() + offset + n);
        break;
    }
    case 5: {  // write
        const int32_t fd = static_cast<int32_t>(G32(r, 4));
        const uint32_t offset = G32(r, 8);
        P32(out, static_cast<uint32_t>(fd));
        P32(out, offset);
        auto it = m_fds.find(fd);
        if (it == m_fds.end() || r.size() < 12) {
            P32(out, static_cast<uint32_t>(-1));
            P32(out, kEbadf);
            break;
        }
        uint32_t n = static_cast<uint32_t>(r.size() - 12);
        if (m_shortWrites > 0 && n > 1) {
            --m_shortWrites;
            n /= 2;
        }
        Bytes& data = m_files[it->second.path];
        if (data.size() < offset + n)
            data.resize(offset + n, 0);
        std::copy(r.begin() + 12, r.begin() + 12 + n, data.begin() + offset);
        P32(out, n);
        P32(out, 0);
        break;
    }
    case 8: {  // unlink
        const std::string path = Text(r, 4);
        const bool removed = m_files.erase(path) != 0;
        m_itemFiles.erase(path);
        P32(out, removed ? 0u : static_cast<uint32_t>(kEnoent));
        break;
    }
    case 9: {  // mkdir
        const std::string path = Text(r, 6);
        int32_t err = 0;
        if (isDir(path) || m_files.count(path))
            err = kEexist;
        else if (!isDir(Parent(path)))
            err = kEnoent;
        else
            m_dirs.insert(path);
        P32(out, static_cast<uint32_t>(err));
        break;
    }
    case 10: {  // rmdir
        const std::string path = Text(r, 4);
        int32_t err = 0;
        if (!isDir(path) || path == "/")
            err = kEnoent;
        else {
            for (const auto& f : m_files)
                if (Parent(f.first) == path)
                    err = kEnotempty;
            for (const auto& d : m_dirs)
                if (d != path && Parent(d) == path)
                    err = kEnotempty;
        }
        if (err == 0)
            m_dirs.erase(path);
        P32(out, static_cast<uint32_t>(err));
        break;
    }
    case 11: {  // open directory
        const std::string path = Text(r, 4);
        if (!isDir(path)) {
            P32(out, 0);
            P32(out, kEnoent);
            break;
        }
        OpenDir dir;
        for (const auto& d : m_dirs)
            if (d != "/" && Parent(d) == path)
                dir.names.push_back(d);
        for (const auto& f : m_files)
            if (Parent(f.first) == path)
                dir.names.push_back(f.first);
        const uint32_t handle = m_nextDir++;
        m_openDirs[handle] = dir;
        P32(out, handle);
        P32(out, 0);
        break;
    }
    case 12: {  // read directory
        const uint32_t handle = G32(r, 4);
        const uint32_t seq = G32(r, 8);
        P32(out, handle);
        P32(out, seq);
        auto it = m_openDirs.find(handle);
        if (it == m_openDirs.end()) {
            P32(out, kEbadf);
            out.resize(40, 0);
            out.push_back(0);
            break;
        }
        P32(out, 0);
        std::string name;
        int32_t type = 0, size = 0;
        if (seq >= 1 && seq <= it->second.names.size()) {
            const std::string& full = it->second.names[seq - 1];
            name = full.substr(full.rfind('/') + 1);
            const bool dir = isDir(full);
            type = dir ? 1 : (m_itemFiles.count(full) ? 2 : 0);
            size = dir ? 0 : static_cast<int32_t>(m_files[full].size());
        }
        P32(out, static_cast<uint32_t>(type));
        P32(out, type == 1 ? 0x41FF : 0x81B6);
        P32(out, static_cast<uint32_t>(size));
        P32(out, 1000);
        P32(out, 1001);
        P32(out, 1002);
        out.insert(out.end(), name.begin(), name.end());
        out.push_back(0);
        break;
    }
    case 13: {  // close directory
        P32(out, m_openDirs.erase(G32(r, 4)) ? 0u : static_cast<uint32_t>(kEbadf));
        break;
    }
    case 15: {  // stat
        const std::string path = Text(r, 4);
        int32_t err = 0, mode = 0, size = 0;
        if (isDir(path))
            mode = 0x41FF;
        else if (m_files.count(path)) {
            mode = m_itemFiles.count(path) ? 0xE1B6 : 0x81B6;
            size = static_cast<int32_t>(m_files[path].size());
        } else
            err = kEnoent;
        for (int32_t v : {err, mode, size, 1, 1000, 1001, 1002})
            P32(out, static_cast<uint32_t>(v));
        break;
    }
    case 19: {  // statfs
        P32(out, 0);
        P32(out, 1);
        const char type[8] = {'E', 'F', 'S', '2', 0, 0, 0, 0};
        out.insert(out.end(), type, type + 8);
        for (uint32_t v : {m_blockSize, m_totalBlocks, m_freeBlocks, m_freeBlocks, 0x7FFFFFFFu, 100u, 1000u})
            P32(out, v);
        break;
    }
    case 37: {  // delete tree
        const std::string path = Text(r, 6);
        for (auto it = m_files.begin(); it != m_files.end();)
            it = (it->first == path || it->first.rfind(path + "/", 0) == 0) ? m_files.erase(it) : std::next(it);
        for (auto it = m_dirs.begin(); it != m_dirs.end();)
            it = (*it != "/" && (*it == path || it->rfind(path + "/", 0) == 0)) ? m_dirs.erase(it) : std::next(it);
        P32(out, 0);
        break;
    }
    case 38: {  // put item
        const uint32_t n = G32(r, 4);
        int32_t err = 0;
        if (r.size() < 14 + n || n > 1024)
            err = kEinval;
        else {
            const std::string path = Text(r, 14 + n);
            if (!isDir(Parent(path)))
                err = kEnoent;
            else {
                m_files[path].assign(r.begin() + 14, r.begin() + 14 + n);
                m_itemFiles.insert(path);
            }
        }
        P32(out, static_cast<uint32_t>(err));
        break;
    }
    case 39: {  // get item
        const uint32_t want = G32(r, 4);
        const std::string path = Text(r, 14);
        auto it = m_files.find(path);
        if (it == m_files.end() || !m_itemFiles.count(path)) {
            P32(out, 0);
            P32(out, kEnoent);
            P16(out, G16(r, 12));
            break;
        }
        const uint32_t n = std::min<uint32_t>(want, static_cast<uint32_t>(it->second.size()));
        P32(out, n);
        P32(out, 0);
        P16(out, G16(r, 12));
        out.insert(out.end(), it->second.begin(), it->second.begin() + n);
        break;
    }
    case 48: {  // sync without wait
        if (!m_syncSupported)
            return One(PhoneEmulator::ErrorReply(19, r));
        m_syncPolls = 0;
        P32(out, 0x5151);
        P32(out, static_cast<uint32_t>(m_syncErrno));
        break;
    }
    case 49: {  // get sync status
        if (!m_syncSupported)
            return One(PhoneEmulator::ErrorReply(19, r));
        ++m_syncPolls;
        P32(out, 0);
        out.push_back(m_syncPollsNeeded >= 0 && m_syncPolls >= m_syncPollsNeeded ? 1 : 0);
        break;
    }
    default:
        return One(PhoneEmulator::ErrorReply(20, r));
    }
    return One(out);
}

// ---------------------------------------------------------------------------
// Operating modes

void PhoneModel::SetModeSwitch(int polls, int delayMs)
{
    std::lock_guard<std::mutex> l(m_mx);
    m_switchPolls = polls;
    m_switchDelayMs = delayMs;
}

void PhoneModel::SetPhoneMode(uint8_t mode)
{
    std::lock_guard<std::mutex> l(m_mx);
    m_phoneMode = mode;
    m_pendingMode = -1;
}

uint8_t PhoneModel::PhoneMode()
{
    std::lock_guard<std::mutex> l(m_mx);
    return m_phoneMode;
}

int PhoneModel::ModeQueries()
{
    std::lock_guard<std::mutex> l(m_mx);
    return m_modeQueries;
}

void PhoneModel::SetResetOutage(int ms)
{
    std::lock_guard<std::mutex> l(m_mx);
    m_resetOutageMs = ms;
}

std::vector<Reply> PhoneModel::OnControl(const Bytes& r)
{
    if (r.size() != 3)
        return One(PhoneEmulator::ErrorReply(21, r));
    std::lock_guard<std::mutex> l(m_mx);
    int target = -1;
    switch (G16(r, 1)) {
    case 0: target = 2; break;
    case 1: target = 3; break;
    case 2: {  // reset: the phone comes back in the boot mode NV item 453 names
        auto it = m_nv.find(453);
        target = (it != m_nv.end() && it->second.active && !it->second.data.empty() && it->second.data[0] == 1) ? 1 : 5;
        break;
    }
    case 3: target = 1; break;
    case 4: target = 5; break;
    case 5: target = 6; break;
    case 6: target = 0; break;
    default: return One(PhoneEmulator::ErrorReply(20, r));
    }
    m_pendingMode = target;
    m_pendingPolls = m_switchPolls;
    m_pendingDue = Now() + m_switchDelayMs;
    if (m_pendingPolls == 0 && m_switchDelayMs == 0) {
        m_phoneMode = static_cast<uint8_t>(target);
        m_pendingMode = -1;
    }
    return One(r);
}

std::vector<Reply> PhoneModel::OnModeQuery(const Bytes& r)
{
    if (r.size() != 4 || r[2] != 0 || r[3] != 0)
        return One(PhoneEmulator::ErrorReply(20, r));
    std::lock_guard<std::mutex> l(m_mx);
    ++m_modeQueries;
    if (m_pendingMode >= 0) {
        if (m_pendingPolls > 0)
            --m_pendingPolls;
        if (m_pendingPolls == 0 && Now() >= m_pendingDue) {
            m_phoneMode = static_cast<uint8_t>(m_pendingMode);
            m_pendingMode = -1;
        }
    }
    Bytes out = r;
    P32(out, 0);
    out.push_back(m_phoneMode);
    return One(out);
}

// ---------------------------------------------------------------------------
// Masks

void PhoneModel::SetLogRange(uint8_t equipment, uint32_t lastItem)
{
    std::lock_guard<std::mutex> l(m_mx);
    m_logRanges[equipment & 15] = lastItem;
    m_logMasks.erase(equipment);
}

Bytes PhoneModel::LogMask(uint8_t equipment)
{
    std::lock_guard<std::mutex> l(m_mx);
    Bytes& m = m_logMasks[equipment];
    m.resize((m_logRanges[equipment & 15] + 8) / 8, 0);
    return m;
}

bool PhoneModel::LogCodeEnabledLocked(uint16_t code)
{
    const uint8_t eq = static_cast<uint8_t>(code >> 12);
    const uint32_t bit = code & 0x0FFF;
    auto it = m_logMasks.find(eq);
    if (it == m_logMasks.end() || bit > m_logRanges[eq] || bit / 8 >= it->second.size())
        return false;
    return (it->second[bit / 8] >> (bit % 8)) & 1;
}

bool PhoneModel::IsLogCodeEnabled(uint16_t code)
{
    std::lock_guard<std::mutex> l(m_mx);
    return LogCodeEnabledLocked(code);
}

int PhoneModel::LogMaskSets()
{
    std::lock_guard<std::mutex> l(m_mx);
    return m_logMaskSets;
}

std::vector<Reply> PhoneModel::OnLogMask(const Bytes& r)
{
    if (r.size() < 8)
        return One(PhoneEmulator::ErrorReply(21, r));
    std::lock_guard<std::mutex> l(m_mx);
    const uint32_t op = G32(r, 4);
    Bytes out(r.begin(), r.begin() + 8);
    P32(out, 0);  // status
    if (op == 1) {
        for (uint32_t v : m_logRanges)
            P32(out, v);
    } else if (op == 3) {
        if (r.size() < 16)
            return One(PhoneEmulator::ErrorReply(21, r));
        const uint32_t eq = G32(r, 8), last = G32(r, 12);
        if (eq > 15)
            return One(PhoneEmulator::ErrorReply(20, r));
        // Bits beyond the phone's range are ignored.
        const uint32_t bytes = (std::min(last, m_logRanges[eq]) + 8) / 8;
        Bytes mask((m_logRanges[eq] + 8) / 8, 0);
        std::copy(r.begin() + 16, r.begin() + 16 + static_cast<long>(std::min<size_t>(bytes, r.size() - 16)), mask.begin());
        m_logMasks[static_cast<uint8_t>(eq)] = mask;
        ++m_logMaskSets;
    } else if (op == 4) {
        if (r.size() < 12)
            return One(PhoneEmulator::ErrorReply(21, r));
        const uint32_t eq = G32(r, 8);
        if (eq > 15)
            return One(PhoneEmulator::ErrorReply(20, r));
        Bytes& mask = m_logMasks[static_cast<uint8_t>(eq)];
        mask.resize((m_logRanges[eq] + 8) / 8, 0);
        P32(out, eq);
        P32(out, m_logRanges[eq]);
        out.insert(out.end(), mask.begin(), mask.end());
    } else {
        return One(PhoneEmulator::ErrorReply(20, r));
    }
    return One(out);
}

void PhoneModel::SetEventMaskBits(uint16_t numBits)
{
    std::lock_guard<std::mutex> l(m_mx);
    m_eventBits = numBits;
    m_eventMask.assign((numBits + 7u) / 8u, 0);
}

Bytes PhoneModel::EventMask()
{
    std::lock_guard<std::mutex> l(m_mx);
    return m_eventMask;
}

uint8_t PhoneModel::EventReporting()
{
    std::lock_guard<std::mutex> l(m_mx);
    return m_eventReporting;
}

std::map<uint16_t, uint32_t> PhoneModel::MessageFilters()
{
    std::lock_guard<std::mutex> l(m_mx);
    return m_messageFilters;
}

std::vector<Reply> PhoneModel::OnEventMaskGet(const Bytes& r)
{
    if (r.size() != 4)
        return One(PhoneEmulator::ErrorReply(21, r));
    std::lock_guard<std::mutex> l(m_mx);
    Bytes out{129, 0, 0, 0};
    P16(out, m_eventBits);
    out.insert(out.end(), m_eventMask.begin(), m_eventMask.end());
    return One(out);
}

std::vector<Reply> PhoneModel::OnEventMaskSet(const Bytes& r)
{
    if (r.size() < 6)
        return One(PhoneEmulator::ErrorReply(21, r));
    std::lock_guard<std::mutex> l(m_mx);
    const uint16_t bits = G16(r, 4);
    Bytes out{130, 0, 0, 0};
    P16(out, m_eventBits);
    if (bits != m_eventBits || r.size() != 6u + (bits + 7u) / 8u) {
        out[1] = 1;  // error code: wrong size
        return One(out);
    }
    m_eventMask.assign(r.begin() + 6, r.end());
    return One(out);
}

// ---------------------------------------------------------------------------
// FTM: logs, remote procedure calls, the sequencer and plain FTM commands

bool PhoneModel::IsFtmLogEnabled(uint16_t ftmLogCode)
{
    std::lock_guard<std::mutex> l(m_mx);
    return m_ftmLogs.count(ftmLogCode) != 0;
}

Bytes PhoneModel::FtmLogPacket(uint16_t ftmLogCode, const Bytes& payload)
{
    Bytes body;
    P16(body, ftmLogCode);
    body.insert(body.end(), payload.begin(), payload.end());
    return PhoneEmulator::LogPacket(0x117C, body);
}

bool PhoneModel::EmitFtmLog(uint16_t ftmLogCode, const Bytes& payload)
{
    {
        std::lock_guard<std::mutex> l(m_mx);
        if (!LogCodeEnabledLocked(0x117C) || !m_ftmLogs.count(ftmLogCode))
            return false;
    }
    m_phone.SendUnsolicited(FtmLogPacket(ftmLogCode, payload));
    return true;
}

void PhoneModel::SetRpc(uint32_t callId, std::vector<RpcResponse> responses, int delayMs)
{
    std::lock_guard<std::mutex> l(m_mx);
    m_rpc[callId] = {std::move(responses), delayMs};
}

void PhoneModel::SetSequencerCompletes(bool completes)
{
    std::lock_guard<std::mutex> l(m_mx);
    m_sequencerCompletes = completes;
}

std::vector<PhoneModel::SequencedCommand> PhoneModel::SequencerQueue()
{
    std::lock_guard<std::mutex> l(m_mx);
    return m_sequence;
}

int PhoneModel::SequencerQueueRequests()
{
    std::lock_guard<std::mutex> l(m_mx);
    return m_sequencerQueueRequests;
}

// A plain FTM command: echoed with a 16-bit status 0 appended.
Bytes PhoneModel::RunFtmCommand(const Bytes& r)
{
    Bytes out = r;
    P16(out, 0);
    return out;
}

void PhoneModel::AddFtmHook(FtmHook hook)
{
    std::lock_guard<std::mutex> l(m_mx);
    m_ftmHooks.push_back(std::move(hook));
}

std::vector<Reply> PhoneModel::OnFtm(const Bytes& r)
{
    if (r.size() < 4)
        return One(PhoneEmulator::ErrorReply(21, r));
    std::vector<FtmHook> hooks;
    {
        std::lock_guard<std::mutex> l(m_mx);
        hooks = m_ftmHooks;
    }
    for (const FtmHook& hook : hooks) {
        std::vector<Reply> replies;
        if (hook(r, replies))
            return replies;
    }
    const uint16_t mode = G16(r, 2);
    if (r[0] == 128) {
        if (mode != 0x8003 || r.size() < 8)
            return One(PhoneEmulator::ErrorReply(20, r));
        std::lock_guard<std::mutex> l(m_mx);
        const uint32_t call = G32(r, 4);
        auto it = m_rpc.find(call);
        Bytes immediate(r.begin(), r.begin() + 4);
        if (it == m_rpc.end()) {
            P32(immediate, 1);
            P16(immediate, 0);
            P16(immediate, 0);
            return One(immediate);
        }
        const uint16_t id = m_nextDelayedId++;
        P32(immediate, 0);
        P16(immediate, id);
        P16(immediate, 0);
        std::vector<Reply> replies{Reply{immediate}};
        const auto& responses = it->second.first;
        for (size_t i = 0; i < responses.size(); ++i) {
            Bytes d(r.begin(), r.begin() + 4);
            P32(d, responses[i].status);
            P16(d, id);
            P16(d, static_cast<uint32_t>(i + 1) | (i + 1 < responses.size() ? 0x8000u : 0u));
            P32(d, 0);
            d.insert(d.end(), responses[i].data.begin(), responses[i].data.end());
            Reply rep{d};
            rep.delayMs = it->second.second * static_cast<int>(i + 1);
            replies.push_back(rep);
        }
        return replies;
    }
    if (mode == 9) {  // FTM log enable / disable
        if (r.size() < 12)
            return One(PhoneEmulator::ErrorReply(21, r));
        std::lock_guard<std::mutex> l(m_mx);
        const uint16_t code = G16(r, 10);
        if (G16(r, 4) == 0) {
            if (r.size() < 20)
                return One(PhoneEmulator::ErrorReply(21, r));
            m_ftmLogs[code] = G32(r, 12);
        } else {
            m_ftmLogs.erase(code);
        }
        return One(RunFtmCommand(r));
    }
    if (mode == 37)
        return OnSequencer(r);
    return One(RunFtmCommand(r));
}

std::vector<Reply> PhoneModel::OnSequencer(const Bytes& r)
{
    if (r.size() < 10)
        return One(PhoneEmulator::ErrorReply(21, r));
    std::unique_lock<std::mutex> l(m_mx);
    const uint16_t cmd = G16(r, 4);
    Bytes out(r.begin(), r.begin() + 10);
    switch (cmd) {
    case 0: {  // queue commands
        ++m_sequencerQueueRequests;
        if (r.size() < 12 || G16(r, 6) != r.size())
            return One(PhoneEmulator::ErrorReply(21, r));
        const uint16_t count = G16(r, 10);
        size_t pos = 12;
        for (uint16_t i = 0; i < count; ++i) {
            if (pos + 6 > r.size())
                return One(PhoneEmulator::ErrorReply(21, r));
            const uint16_t n = G16(r, pos);
            const int32_t id = static_cast<int32_t>(G32(r, pos + 2));
            if (pos + 6 + n > r.size())
                return One(PhoneEmulator::ErrorReply(21, r));
            Bytes command(r.begin() + static_cast<long>(pos + 6), r.begin() + static_cast<long>(pos + 6 + n));
            const bool isWait = n >= 14 && command[0] == 75 && command[1] == 11 && G16(command, 2) == 37 && G16(command, 4) == 1;
            m_sequence.push_back({id, command, isWait ? G32(command, 10) : 0, isWait});
            pos += 6u + n;
        }
        P16(out, 0);
        return One(out);
    }
    case 4:  // clear
        m_sequence.clear();
        P16(out, 0);
        return One(out);
    case 5: {  // status
        P16(out, 0);
        P32(out, static_cast<uint32_t>(m_sequence.size()));
        out.push_back(0);
        P32(out, 0);
        P32(out, 0);
        return One(out);
    }
    case 3: {  // execute: each command's response comes in FTM log 17
        P16(out, 0);
        std::vector<Reply> replies{Reply{out}};
        const bool report = m_sequencerCompletes && LogCodeEnabledLocked(0x117C) && m_ftmLogs.count(17);
        uint32_t scheduled = 0;
        int delay = 2;
        const std::vector<SequencedCommand> sequence = m_sequence;
        const std::vector<FtmHook> hooks = m_ftmHooks;
        for (size_t i = 0; report && i < sequence.size(); ++i) {
            const SequencedCommand& c = sequence[i];
            if (c.isWait)
                scheduled += c.waitUs;
            Bytes response;
            if (!c.isWait) {
                // The FTM engines answer queued commands as they answer
                // direct ones; they take their own locks.
                l.unlock();
                bool answered = false;
                for (const FtmHook& hook : hooks) {
                    std::vector<Reply> hookReplies;
                    if (hook(c.request, hookReplies) && !hookReplies.empty()) {
                        response = hookReplies.front().payload;
                        answered = true;
                        break;
                    }
                }
                l.lock();
                if (!answered)
                    response = RunFtmCommand(c.request);
            }
            Bytes payload(30, 0);  // after the FTM log code: bytes 18..47 of the log packet
            const bool last = i + 1 == sequence.size();
            payload[0] = last ? 1 : 0;  // sequence status (at packet byte 18)
            S32(payload, 6, static_cast<uint32_t>(c.id));
            S32(payload, 10, scheduled);
            S32(payload, 14, scheduled + 10);
            S32(payload, 18, 0);
            S32(payload, 22, 5);
            S32(payload, 26, static_cast<uint32_t>(response.size()));
            payload.insert(payload.end(), response.begin(), response.end());
            Reply rep{FtmLogPacket(17, payload)};
            rep.delayMs = delay++;
            replies.push_back(rep);
        }
        m_sequence.clear();
        return replies;
    }
    case 1:   // add wait
    case 10:  // timing marker
        P16(out, 0);
        return One(out);
    default:
        return One(PhoneEmulator::ErrorReply(20, r));
    }
}

} // namespace emu
