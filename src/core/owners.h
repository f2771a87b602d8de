// Owners of the system's handles: each releases its handle exactly once, moves, never copies.
#pragma once

#include <windows.h>
#include <objbase.h>

#include <string.h>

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

// LoadLibraryEx's flags, as documented.
constexpr DWORD kLoadWithAlteredSearchPath = 0x00000008;
constexpr DWORD kLoadLibrarySearchSystem32 = 0x00000800;

// A library of the system (file "mpr.dll"), loaded from the system folder alone: by a bare
// name the search would look in the host's folder first, and on old systems in the current
// one, where a planted copy would run inside the host. Null (and the system's error) when the
// system folder has none.
inline HMODULE loadSystemLibrary(const char* file) {
    if (!file) return nullptr;
    // The flag is known where kernel32 has AddDllDirectory (Windows 8, or 7 and Vista updated);
    // elsewhere it is refused.
    HMODULE kernel = GetModuleHandleA("kernel32");
    if (kernel && GetProcAddress(kernel, "AddDllDirectory"))
        return LoadLibraryExA(file, nullptr, kLoadLibrarySearchSystem32);
    // There (Windows 9x and XP among them) the full path names the one file.
    char path[MAX_PATH];
    UINT length = GetSystemDirectoryA(path, MAX_PATH);
    size_t name = strlen(file);
    if (length == 0 || length + 1 + name >= MAX_PATH) {
        if (length != 0) SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    if (path[length - 1] != '\\') path[length++] = '\\';
    memcpy(path + length, file, name + 1);
    // Its own imports are then looked for in the system folder first, not in the host's.
    return LoadLibraryExA(path, nullptr, kLoadWithAlteredSearchPath);
}

// A library of the system loaded at run time, and its functions looked up by name.
class DynamicLibrary {
public:
    // The file name with its extension ("mpr.dll"); null loads nothing.
    explicit DynamicLibrary(const char* systemFile) : module_(loadSystemLibrary(systemFile)) {}

    bool loaded() const { return static_cast<bool>(module_); }
    HMODULE handle() const { return module_.get(); }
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

// COM's two libraries as the starts alive have them loaded, the same modules for every start;
// null when none is alive. The component's readers find COM's other calls through them.
struct ComModules {
    HMODULE ole32 = nullptr;
    HMODULE automation = nullptr;  // oleaut32: texts, values and arrays
    int live = 0;
};
inline ComModules& comModules() {
    static ComModules modules;
    return modules;
}

// COM on this thread for the owner's life; uninitialised only when the start succeeded. Its
// libraries are loaded from the system folder for the start and given back after its end, so
// that a module that reads no config.xml never loads them.
class ComInitialization {
public:
    ComInitialization() : ComInitialization(true) {}
    // Starts COM only when wanted: a reader with nothing to read needs none.
    explicit ComInitialization(bool wanted) : ComInitialization(wanted, kAnyModel, false) {}
    // COM in the given concurrency model (COINIT_MULTITHREADED, ...), as a host may start it.
    ComInitialization(bool wanted, DWORD model) : ComInitialization(wanted, model, true) {}
    ComInitialization(const ComInitialization&) = delete;
    ComInitialization& operator=(const ComInitialization&) = delete;
    ~ComInitialization() {
        if (!started()) return;
        end_();
        ComModules& modules = comModules();
        if (--modules.live == 0) modules = ComModules();
    }  // the libraries go after the end
    bool started() const { return SUCCEEDED(result_); }
    // S_OK for the thread's first start, S_FALSE when COM was already on.
    HRESULT result() const { return result_; }

private:
    typedef HRESULT(WINAPI* StartFn)(LPVOID reserved);
    typedef HRESULT(WINAPI* StartExFn)(LPVOID reserved, DWORD model);
    typedef void(WINAPI* EndFn)();
    static constexpr DWORD kAnyModel = 0;

    ComInitialization(bool wanted, DWORD model, bool withModel)
        : ole32_(wanted ? "ole32.dll" : nullptr), automation_(wanted ? "oleaut32.dll" : nullptr) {
        if (!wanted) return;
        if (!ole32_.loaded() || !automation_.loaded()) {
            DWORD error = GetLastError();
            result_ = error ? static_cast<HRESULT>((error & 0xFFFFu) | 0x80070000u) : E_FAIL;
            return;
        }
        end_ = ole32_.function<EndFn>("CoUninitialize");
        if (!end_) return;
        // The plain start where no model is asked for: Windows 95 without DCOM has no other.
        if (withModel) {
            StartExFn start = ole32_.function<StartExFn>("CoInitializeEx");
            if (start) result_ = start(nullptr, model);
        } else {
            StartFn start = ole32_.function<StartFn>("CoInitialize");
            if (start) result_ = start(nullptr);
        }
        if (!started()) return;
        ComModules& modules = comModules();
        modules.ole32 = ole32_.handle();
        modules.automation = automation_.handle();
        ++modules.live;
    }

    DynamicLibrary ole32_;
    DynamicLibrary automation_;
    EndFn end_ = nullptr;
    HRESULT result_ = E_FAIL;
};
