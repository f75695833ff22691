#pragma once
// Intrusive-count shared pointer used for data sets, collections, generic
// values and most shared objects. The count lives in a separately allocated
// block shared by every copy; it is a plain integer (one thread at a time).

#include <cstddef>
#include <cstdint>
#include <type_traits>

template <class T>
class RefPtr {
public:
    RefPtr() : ptr(nullptr), count(new int32_t(1)) {}
    RefPtr(std::nullptr_t) : RefPtr() {}
    explicit RefPtr(T* p) : ptr(p), count(new int32_t(1)) {}

    RefPtr(const RefPtr& other) : ptr(other.ptr), count(other.count) { ++*count; }

    // Sharing between a derived and a base pointer type: same object, same count.
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    RefPtr(const RefPtr<U>& other) : ptr(other.ptr), count(other.count) { ++*count; }

    ~RefPtr() { Release(); }

    RefPtr& operator=(const RefPtr& other) {
        if (this == &other) return *this;
        // Take the new reference first so that assigning a copy of the same
        // object never drops the count to zero in between.
        ++*other.count;
        Release();
        ptr = other.ptr;
        count = other.count;
        return *this;
    }

    T* operator->() const { return ptr; }
    T& operator*() const { return *ptr; }
    T* get() const { return ptr; }
    bool IsNull() const { return ptr == nullptr; }
    explicit operator bool() const { return ptr != nullptr; }
    int32_t UseCount() const { return *count; }

    // Identity comparisons: the object addresses as unsigned numbers.
    bool IsLessThan(const RefPtr& o) const { return Addr() < o.Addr(); }
    bool IsGreaterThan(const RefPtr& o) const { return Addr() > o.Addr(); }
    bool IsLessOrEqual(const RefPtr& o) const { return Addr() <= o.Addr(); }
    bool IsGreaterOrEqual(const RefPtr& o) const { return Addr() >= o.Addr(); }
    bool IsNotEqual(const RefPtr& o) const { return Addr() != o.Addr(); }
    bool IsEqual(const RefPtr& o) const { return Addr() == o.Addr(); }

    bool operator==(const RefPtr& o) const { return IsEqual(o); }
    bool operator<(const RefPtr& o) const { return IsLessThan(o); }

    // A new empty object of the default implementation; specialised where a
    // default implementation exists (data sets and data-set collections).
    static RefPtr MakeNew();

    // The same object as a derived type, sharing the count; null when the
    // object is not of that type.
    template <class U>
    RefPtr<U> DynamicCast() const {
        U* d = dynamic_cast<U*>(ptr);
        RefPtr<U> r;
        if (!d) return r;
        delete r.count;
        r.ptr = d;
        r.count = count;
        ++*count;
        return r;
    }

private:
    template <class U>
    friend class RefPtr;

    uintptr_t Addr() const { return reinterpret_cast<uintptr_t>(ptr); }

    void Release() {
        if (--*count == 0) {
            delete count;
            delete ptr;
        }
    }

    T* ptr;
    int32_t* count;
};

