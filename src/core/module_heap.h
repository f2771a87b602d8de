// The module heap: every object and buffer of the module comes from the process heap, zeroed.
#pragma once

#include <stddef.h>

#include <new>
#include <utility>

// The heap could not give a block. Every allocation of the module throws it rather than hand
// out null; each entry point catches it, so the running command ends with nothing half done.
struct OutOfMemory : std::bad_alloc {
    const char* what() const noexcept override { return "module heap exhausted"; }
};

// Throws OutOfMemory rather than give null.
void* moduleAlloc(size_t size);
void moduleFree(void* block);

// Base of the module's own classes: instances live on the module heap. new never yields null:
// it throws, and the block goes back when a constructor throws.
struct ModuleObject {
    static void* operator new(size_t size) { return moduleAlloc(size); }
    static void operator delete(void* block) { moduleFree(block); }
};

// A raw block of the module heap, given back when its owner goes.
class ModuleBuffer {
public:
    ModuleBuffer() = default;
    explicit ModuleBuffer(size_t size) : block_(moduleAlloc(size)) {}
    ModuleBuffer(const ModuleBuffer&) = delete;
    ModuleBuffer& operator=(const ModuleBuffer&) = delete;
    ~ModuleBuffer() { moduleFree(block_); }

    // Gives back the block held, then holds a new one of size bytes (none when that throws).
    void allocate(size_t size) {
        moduleFree(block_);
        block_ = nullptr;
        block_ = moduleAlloc(size);
    }
    template <class T>
    T* as() const { return static_cast<T*>(block_); }
    // The block is the caller's from now on.
    void* release() {
        void* block = block_;
        block_ = nullptr;
        return block;
    }

private:
    void* block_ = nullptr;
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
