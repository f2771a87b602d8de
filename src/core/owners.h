// Owners of the system's handles: each releases its handle exactly once, moves, never copies.
#pragma once

#include <windows.h>
#include <objbase.h>

// One handle and the traits that say what "none" is and how it is given back.
template <class Traits>
class UniqueAny {
public:
    using Handle = typename Traits::Handle;

    UniqueAny() = default;
    explicit UniqueAny(Handle handle) : handle_(handle) {}
    UniqueAny(UniqueAny&& other) noexcept : handle_(other.release()) {}
    UniqueAny& operator=(UniqueAny&& other) noexcept {
        if (this != &other) reset(other.release());
        return *this;
    }
    UniqueAny(const UniqueAny&) = delete;
    UniqueAny& operator=(const UniqueAny&) = delete;
    ~UniqueAny() { reset(); }

    // The system's last error stays as it was: giving a handle back is never what failed.
    void reset(Handle handle = Traits::none()) {
        Handle old = handle_;
        handle_ = handle;
        if (old == Traits::none()) return;
        DWORD error = GetLastError();
        Traits::close(old);
        SetLastError(error);
    }
    // The handle is the caller's from now on.
    Handle release() {
        Handle handle = handle_;
        handle_ = Traits::none();
        return handle;
    }
    Handle get() const { return handle_; }
    explicit operator bool() const { return handle_ != Traits::none(); }
    // For calls that hand out a handle through a pointer; releases the one held.
    Handle* put() {
        reset();
        return &handle_;
    }

private:
    Handle handle_ = Traits::none();
};

struct RegKeyTraits {
    using Handle = HKEY;
    static Handle none() { return nullptr; }
    static void close(Handle key) { RegCloseKey(key); }
};

struct LibraryTraits {
    using Handle = HMODULE;
    static Handle none() { return nullptr; }
    static void close(Handle module) { FreeLibrary(module); }
};

struct GlobalTraits {
    using Handle = HGLOBAL;
    static Handle none() { return nullptr; }
    static void close(Handle block) { GlobalFree(block); }
};

struct FileTraits {
    using Handle = HANDLE;
    static Handle none() { return INVALID_HANDLE_VALUE; }
    static void close(Handle file) { CloseHandle(file); }
};

using UniqueRegKey = UniqueAny<RegKeyTraits>;
using UniqueLibrary = UniqueAny<LibraryTraits>;
using UniqueGlobal = UniqueAny<GlobalTraits>;
using UniqueFile = UniqueAny<FileTraits>;

// A library loaded at run time by name, and its functions looked up by name.
class DynamicLibrary {
public:
    explicit DynamicLibrary(const char* name) : module_(LoadLibraryA(name)) {}

    bool loaded() const { return static_cast<bool>(module_); }
    // The named export as a function pointer of type F; null when absent.
    template <class F>
    F function(const char* name) const {
        if (!module_) return nullptr;
        // Through the generic function type, which converts to any other without a warning.
        typedef void (*AnyFunction)();
        return reinterpret_cast<F>(
            reinterpret_cast<AnyFunction>(GetProcAddress(module_.get(), name)));
    }

private:
    UniqueLibrary module_;
};

// A block that a library handed out and that must go back through that library's own call.
template <class FreeFunction>
class LibraryBuffer {
public:
    LibraryBuffer() = default;
    LibraryBuffer(const LibraryBuffer&) = delete;
    LibraryBuffer& operator=(const LibraryBuffer&) = delete;
    ~LibraryBuffer() { reset(); }

    void setFree(FreeFunction free) { free_ = free; }
    void reset(void* block = nullptr) {
        void* old = block_;
        block_ = block;
        if (old && free_) free_(old);
    }
    void* get() const { return block_; }

private:
    void* block_ = nullptr;
    FreeFunction free_ = nullptr;
};

// COM on this thread for the owner's life; uninitialised only when the start succeeded.
class ComInitialization {
public:
    ComInitialization() : ComInitialization(true) {}
    // Starts COM only when wanted: a reader with nothing to read needs none.
    explicit ComInitialization(bool wanted) : result_(wanted ? CoInitialize(nullptr) : E_FAIL) {}
    // COM in the given concurrency model (COINIT_MULTITHREADED, ...), as a host may start it.
    ComInitialization(bool wanted, DWORD model)
        : result_(wanted ? CoInitializeEx(nullptr, model) : E_FAIL) {}
    ComInitialization(const ComInitialization&) = delete;
    ComInitialization& operator=(const ComInitialization&) = delete;
    ~ComInitialization() {
        if (started()) CoUninitialize();
    }
    bool started() const { return SUCCEEDED(result_); }
    // S_OK for the thread's first start, S_FALSE when COM was already on.
    HRESULT result() const { return result_; }

private:
    HRESULT result_;
};
