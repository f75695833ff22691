#include "repository/CIPCMap.h"

#include "base/CApplicationException.h"
#include "base/RefPtr.h"
#include "repository/CSharedStruct.h"
#include "base/ExceptionNames.h"
#include "keys/config/ServerSettingsNames.h"
#include "repository/TextHelpers.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// One shared chunk's bytes. Named (not file-local) because CIPCMap's own
// members hold it.
namespace detail_CIPCMapBuffer {
struct IPCBuffer {
    char text[CIPCMap::kChunkObjectSize];
};
} // namespace detail_CIPCMapBuffer
using detail_CIPCMapBuffer::IPCBuffer;

namespace {

const char kIpcMapSource[] = "globalrepository\\IPCMap";
const char* const kNamePrefix = ServerSettings::SharedMemoryNamePrefix;
const char kShmFolder[] = "/dev/shm";

// Longest object name the platform accepts (without the leading "/").
constexpr std::size_t kMaxShmName = NAME_MAX;


// How many SharedMemoryObject instances of this process hold each name; the
// last one to let go removes the name, as a named mapping disappears with its
// last handle. Each name remembers the process that took it first: a child
// forked without exec inherits the table but must not remove its parent's
// objects when it ends.
struct HolderEntry {
    int count = 0;
    pid_t owner = -1;
};

std::mutex& HolderMutex()
{
    static std::mutex m;
    return m;
}
std::map<std::string, HolderEntry>& Holders()
{
    static auto* holders = new std::map<std::string, HolderEntry>;  // outlives static destructors
    return *holders;
}

void UnlinkAllHeldObjects()
{
    std::lock_guard<std::mutex> lock(HolderMutex());
    const pid_t self = ::getpid();
    for (const auto& [name, entry] : Holders())
        if (entry.owner == self)
            ::shm_unlink(name.c_str());
    Holders().clear();
}

void AddHolder(const std::string& name)
{
    static const bool registered = [] { return std::atexit(UnlinkAllHeldObjects) == 0; }();
    (void)registered;
    std::lock_guard<std::mutex> lock(HolderMutex());
    HolderEntry& entry = Holders()[name];
    if (entry.count <= 0)
        entry.owner = ::getpid();
    ++entry.count;
}

void DropHolder(const std::string& name)
{
    std::lock_guard<std::mutex> lock(HolderMutex());
    auto it = Holders().find(name);
    if (it == Holders().end())
        return;
    if (--it->second.count <= 0) {
        if (it->second.owner == ::getpid())
            ::shm_unlink(name.c_str());
        Holders().erase(it);
    }
}

struct ProcessTagState {
    std::mutex mutex;
    pid_t pid = -1;
    std::string tag;
};

ProcessTagState& TagState()
{
    static auto* state = new ProcessTagState;
    return *state;
}

// Parses "<pid>_<tid>-" at the start of text; false when it is not there.
bool ParseTag(const std::string& text, pid_t& pid)
{
    std::size_t i = 0;
    long long value = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9' && i < 12)
        value = value * 10 + (text[i++] - '0');
    if (i == 0 || i >= text.size() || text[i] != '_')
        return false;
    std::size_t j = i + 1;
    while (j < text.size() && text[j] >= '0' && text[j] <= '9')
        ++j;
    if (j == i + 1 || j >= text.size() || text[j] != '-')
        return false;
    if (value <= 0 || value > INT_MAX)
        return false;
    pid = static_cast<pid_t>(value);
    return true;
}

bool ProcessIsGone(pid_t pid)
{
    return ::kill(pid, 0) != 0 && errno == ESRCH;
}

std::size_t ChunkTextLength(const char* view)
{
    return ::strnlen(view, CIPCMap::kChunkObjectSize);
}

} // namespace

namespace detail_CIPCMap {

// The chunk index: one shared object per process tag, kept mapped, in which
// every writer marks the names of the chunks it creates (two bits of a
// 2^19-bit filter per name) before creating them. A reader that finds a
// name's bits clear knows the chunk does not exist without asking the
// kernel; set bits (the chunk, or another name sharing them) send it to the
// kernel as before. Bits are never cleared, so a removed chunk only costs
// that look-up.
// Lower-case letters and blanks never occur in a key in normal form, so no
// chunk can take this name.
const char kIndexName[] = "#chunk index";
constexpr std::size_t kIndexWords = 8192;
constexpr uint64_t kIndexBitMask = kIndexWords * 64 - 1;
static_assert(std::atomic_ref<uint64_t>::is_always_lock_free, "the chunk index is shared between processes");

struct IndexBits {
    uint64_t first;
    uint64_t second;
};

// FNV-1a: the same bits for the same name in every build and process.
IndexBits BitsOf(const std::string& chunkName)
{
    uint64_t h = 0xCBF29CE484222325ULL;
    for (unsigned char c : chunkName) {
        h ^= c;
        h *= 0x100000001B3ULL;
    }
    return {h & kIndexBitMask, (h >> 32) & kIndexBitMask};
}

// Counts the forks this process came out of: a forked child has a process
// tag of its own and so another chunk index.
std::atomic<unsigned>& ForkCount()
{
    static std::atomic<unsigned> count{0};
    return count;
}

void CountFork()
{
    ForkCount().fetch_add(1, std::memory_order_relaxed);
}

unsigned ForkGeneration()
{
    static const bool registered = ::pthread_atfork(nullptr, nullptr, &CountFork) == 0;
    (void)registered;
    return ForkCount().load(std::memory_order_relaxed);
}

} // namespace detail_CIPCMap

// ---------------------------------------------------------------------------
// SharedMemoryObject

bool SharedMemoryObject::Open(const std::string& shmName, std::size_t size, bool create)
{
    Release();
    error_.clear();
    const int fd = ::shm_open(shmName.c_str(), create ? (O_RDWR | O_CREAT) : O_RDWR, 0600);
    if (fd < 0) {
        error_ = std::strerror(errno);
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 ||
        (static_cast<std::size_t>(st.st_size) < size && ::ftruncate(fd, static_cast<off_t>(size)) != 0)) {
        error_ = std::strerror(errno);
        ::close(fd);
        return false;
    }
    void* view = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (view == MAP_FAILED) {
        error_ = std::strerror(errno);
        ::close(fd);
        return false;
    }
    fd_ = fd;
    view_ = static_cast<char*>(view);
    size_ = size;
    name_ = shmName;
    AddHolder(name_);
    return true;
}

bool SharedMemoryObject::Create(const std::string& shmName, std::size_t size)
{
    return Open(shmName, size, true);
}

bool SharedMemoryObject::OpenExisting(const std::string& shmName, std::size_t size)
{
    return Open(shmName, size, false);
}

void SharedMemoryObject::Release()
{
    if (view_)
        ::munmap(view_, size_);
    if (fd_ >= 0)
        ::close(fd_);
    if (view_ || fd_ >= 0)
        DropHolder(name_);
    view_ = nullptr;
    fd_ = -1;
    size_ = 0;
}

bool SharedMemoryObject::Exists(const std::string& shmName)
{
    const int fd = ::shm_open(shmName.c_str(), O_RDONLY, 0);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

// ---------------------------------------------------------------------------
// CIPCMap

struct CIPCMap::Chunks {
    std::map<std::string, RefPtr<CSharedStruct<IPCBuffer>>> byName;

    // The process's chunk index (see detail_CIPCMap), mapped on first use;
    // indexWords stays null when it cannot be mapped, and every look-up then
    // goes to the kernel.
    SharedMemoryObject index;
    uint64_t* indexWords = nullptr;
    bool indexOpened = false;
    unsigned indexForkGeneration = 0;

    uint64_t* IndexWords()
    {
        const unsigned generation = detail_CIPCMap::ForkGeneration();
        if (indexOpened && generation == indexForkGeneration)
            return indexWords;
        indexOpened = true;
        indexForkGeneration = generation;
        indexWords = nullptr;
        const std::string shmName = ShmName(ObjectName(detail_CIPCMap::kIndexName));
        if (!shmName.empty() && index.Create(shmName, detail_CIPCMap::kIndexWords * sizeof(uint64_t)))
            indexWords = reinterpret_cast<uint64_t*>(index.View());
        return indexWords;
    }

    // Marks a chunk name before its chunk is created.
    void MarkInIndex(const std::string& chunkName)
    {
        if (uint64_t* words = IndexWords()) {
            const detail_CIPCMap::IndexBits bits = detail_CIPCMap::BitsOf(chunkName);
            std::atomic_ref<uint64_t>(words[bits.first / 64]).fetch_or(uint64_t{1} << (bits.first % 64));
            std::atomic_ref<uint64_t>(words[bits.second / 64]).fetch_or(uint64_t{1} << (bits.second % 64));
        }
    }

    // False only when no writer has created a chunk of that name.
    bool MayExist(const std::string& chunkName)
    {
        uint64_t* words = IndexWords();
        if (words == nullptr)
            return true;
        const detail_CIPCMap::IndexBits bits = detail_CIPCMap::BitsOf(chunkName);
        return (std::atomic_ref<uint64_t>(words[bits.first / 64]).load() >> (bits.first % 64) & 1) != 0 &&
               (std::atomic_ref<uint64_t>(words[bits.second / 64]).load() >> (bits.second % 64) & 1) != 0;
    }
};

CIPCMap::CIPCMap() : chunks_(std::make_unique<Chunks>())
{
    ProcessTag();  // first use: form the tag and sweep stale objects
}

CIPCMap::~CIPCMap() = default;

const char* CIPCMap::NamePrefix()
{
    return kNamePrefix;
}

std::string CIPCMap::ChunkName(const std::string& normalisedKey, std::size_t n)
{
    if (n == 0)
        return normalisedKey;
    return normalisedKey + "_#IPC_ARR[" + std::to_string(n) + "]#_";
}

std::string CIPCMap::ProcessTag()
{
    auto& state = TagState();
    bool sweep = false;
    std::string tag;
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        // A forked child is another process: it forms its own tag.
        if (state.pid != ::getpid()) {
            state.pid = ::getpid();
            state.tag = std::to_string(state.pid) + "_" + std::to_string(::gettid()) + "-";
            sweep = true;
        }
        tag = state.tag;
    }
    if (sweep)
        RemoveStaleObjects();
    return tag;
}

std::string CIPCMap::ObjectName(const std::string& chunkName)
{
    return kNamePrefix + ProcessTag() + chunkName;
}

std::string CIPCMap::ShmName(const std::string& objectName)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out = "/";
    for (unsigned char c : objectName) {
        if (c == '/' || c == '%' || c == 0) {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    if (out.size() - 1 > kMaxShmName)
        return {};
    return out;
}

int CIPCMap::RemoveStaleObjects()
{
    const std::string prefix = ShmName(kNamePrefix).substr(1);
    DIR* dir = ::opendir(kShmFolder);
    if (!dir)
        return 0;
    std::vector<std::string> stale;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.compare(0, prefix.size(), prefix) != 0)
            continue;
        pid_t pid = 0;
        if (ParseTag(name.substr(prefix.size()), pid) && pid != ::getpid() && ProcessIsGone(pid))
            stale.push_back(name);
    }
    ::closedir(dir);
    int removed = 0;
    for (const auto& name : stale)
        if (::shm_unlink(("/" + name).c_str()) == 0)
            ++removed;
    return removed;
}

std::string CIPCMap::Read(const std::string& key)
{
    const std::string normalised = StripWhitespaceToUpper(key);
    std::lock_guard<std::mutex> lock(mutex_);
    std::string result;
    for (std::size_t n = 0;; ++n) {
        const std::string chunkName = ChunkName(normalised, n);
        auto it = chunks_->byName.find(chunkName);
        if (it == chunks_->byName.end()) {
            const std::string shmName = chunks_->MayExist(chunkName) ? ShmName(ObjectName(chunkName)) : std::string();
            RefPtr<CSharedStruct<IPCBuffer>> chunk(new CSharedStruct<IPCBuffer>);
            if (shmName.empty() || !chunk->OpenExisting(shmName)) {
                if (n == 0)
                    throw CApplicationException(ExceptionNames::GENERAL_CONFIG_NO_GET, "IPC: " + key,
                                                kIpcMapSource, 120, "");
                return result;
            }
            it = chunks_->byName.emplace(chunkName, chunk).first;
        }
        const char* text = it->second->View();
        const std::size_t length = ChunkTextLength(text);
        result.append(text, length);
        if (length < kChunkTextLength)
            return result;
    }
}

void CIPCMap::Write(const std::string& key, const std::string& value)
{
    const std::string normalised = StripWhitespaceToUpper(key);
    const std::size_t chunkCount = value.size() / kChunkTextLength + 1;
    // Refuse before writing anything when the last chunk's name is too long,
    // so that a reader never sees a silently shortened value.
    if (ShmName(ObjectName(ChunkName(normalised, chunkCount - 1))).empty())
        throw CApplicationException(ExceptionNames::GENERAL_EXCEPTION,
                                    "IPC: key too long for a shared-memory name: " + key, kIpcMapSource, -1, "");
    std::lock_guard<std::mutex> lock(mutex_);
    for (std::size_t n = 0; n < chunkCount; ++n) {
        const std::string chunkName = ChunkName(normalised, n);
        auto it = chunks_->byName.find(chunkName);
        if (it == chunks_->byName.end()) {
            chunks_->MarkInIndex(chunkName);
            RefPtr<CSharedStruct<IPCBuffer>> chunk(new CSharedStruct<IPCBuffer>);
            if (!chunk->Create(ShmName(ObjectName(chunkName))))
                throw CApplicationException(ExceptionNames::GENERAL_EXCEPTION,
                                            "IPC: cannot create shared memory for " + key + ": " + chunk->Error(),
                                            kIpcMapSource, -1, "");
            it = chunks_->byName.emplace(chunkName, chunk).first;
        }
        const std::size_t offset = n * kChunkTextLength;
        const std::size_t length = std::min(kChunkTextLength, value.size() - offset);
        char* view = it->second->View();
        std::memcpy(view, value.data() + offset, length);
        view[length] = '\0';
    }
}

bool CIPCMap::Exists(const std::string& key)
{
    const std::string chunkName = ChunkName(StripWhitespaceToUpper(key), 0);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (chunks_->byName.count(chunkName))
            return true;
        if (!chunks_->MayExist(chunkName))
            return false;
    }
    const std::string shmName = ShmName(ObjectName(chunkName));
    return !shmName.empty() && SharedMemoryObject::Exists(shmName);
}
