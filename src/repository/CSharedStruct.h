#pragma once
// One named shared-memory object of this process (POSIX shm_open), mapped
// over its whole size. Objects live in the kernel beyond the process, so the
// last holder in this process removes the name again (see
// SharedMemoryObject::Release); objects left by dead processes are removed by
// CIPCMap::RemoveStaleObjects.
#include <cstddef>
#include <string>

class SharedMemoryObject {
public:
    SharedMemoryObject() = default;
    ~SharedMemoryObject() { Release(); }
    SharedMemoryObject(const SharedMemoryObject&) = delete;
    SharedMemoryObject& operator=(const SharedMemoryObject&) = delete;

    // Creates the object, or opens it when it exists already, sizes it to at
    // least size bytes and maps it for reading and writing. false (holding
    // nothing, error() set) on failure.
    bool Create(const std::string& shmName, std::size_t size);
    // Opens an existing object only; false when there is none.
    bool OpenExisting(const std::string& shmName, std::size_t size);

    // Unmaps, closes and, when no other holder of this name remains in the
    // process, removes the name.
    void Release();

    bool IsOpen() const { return view_ != nullptr; }
    char* View() const { return view_; }
    std::size_t Size() const { return size_; }
    const std::string& Name() const { return name_; }
    const std::string& Error() const { return error_; }

    // Whether an object of that name exists.
    static bool Exists(const std::string& shmName);

private:
    bool Open(const std::string& shmName, std::size_t size, bool create);

    int fd_ = -1;
    char* view_ = nullptr;
    std::size_t size_ = 0;
    std::string name_;
    std::string error_;
};

// The mapping of one value chunk, typed by its buffer layout.
template <class Buffer>
class CSharedStruct : public SharedMemoryObject {
public:
    bool Create(const std::string& shmName) { return SharedMemoryObject::Create(shmName, sizeof(Buffer)); }
    bool OpenExisting(const std::string& shmName) { return SharedMemoryObject::OpenExisting(shmName, sizeof(Buffer)); }
    Buffer* operator->() const { return reinterpret_cast<Buffer*>(View()); }
};
