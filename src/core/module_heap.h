// The module heap: every object and buffer of the module comes from the process heap, zeroed.
#pragma once

#include <stddef.h>

#include <new>
#include <utility>

void* moduleAlloc(size_t size);
void* moduleRealloc(void* block, size_t size);
void moduleFree(void* block);

// Base of the module's own classes: instances live on the module heap.
struct ModuleObject {
    static void* operator new(size_t size) { return moduleAlloc(size); }
    static void operator delete(void* block) { moduleFree(block); }
};

// Owning pointer to an object on the module heap.
template <class T>
class Owned {
public:
    Owned() = default;
    explicit Owned(T* object) : object_(object) {}
    Owned(Owned&& other) noexcept : object_(other.release()) {}
    // From an owner of a derived class.
    template <class U>
    Owned(Owned<U>&& other) noexcept : object_(other.release()) {}  // NOLINT: as pointers do
    Owned& operator=(Owned&& other) noexcept {
        reset(other.release());
        return *this;
    }
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
    ~Owned() { reset(); }

    void reset(T* object = nullptr) {
        T* old = object_;
        object_ = object;
        delete old;
    }
    T* release() {
        T* object = object_;
        object_ = nullptr;
        return object;
    }
    T* get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }

private:
    T* object_ = nullptr;
};
