// The plug-in as the real host meets it: a DLL loaded with LoadLibraryA whose five entry points
// are found by their plain names.
#include "host_double.h"

#include "core/owners.h"

namespace {

typedef void(WINAPI* SetStartupInfoFn)(const PluginStartupInfo*);
typedef void(WINAPI* GetPluginInfoFn)(PluginInfo*);
typedef HANDLE(WINAPI* OpenPluginFn)(int, intptr_t);
typedef int(WINAPI* ConfigureFn)(int);
typedef void(WINAPI* ExitFarFn)(void);

class Win32Module : public PluginModule {
public:
    explicit Win32Module(const std::string& path) : path_(path) {
        // A Unix path given on Wine's command line names the file through drive Z:.
        if (!path_.empty() && path_[0] == '/') path_ = "Z:" + path_;
        char full[MAX_PATH];
        DWORD n = GetFullPathNameA(path_.c_str(), MAX_PATH, full, nullptr);
        std::string ansi = n > 0 && n < MAX_PATH ? std::string(full, n) : path_;
        // The host hands the name over in the OEM code page.
        std::string oem(ansi.size() + 1, '\0');
        CharToOemBuffA(ansi.c_str(), &oem[0], static_cast<DWORD>(ansi.size()));
        oem.resize(ansi.size());
        name_ = oem;
    }
    ~Win32Module() override { unload(); }

    bool load() override {
        if (module_) return true;
        error_.clear();
        module_.reset(LoadLibraryA(path_.c_str()));
        if (!module_) {
            error_ = "LoadLibraryA failed with error " + std::to_string(GetLastError());
            return false;
        }
        setStartupInfo_ = find<SetStartupInfoFn>("SetStartupInfo");
        getPluginInfo_ = find<GetPluginInfoFn>("GetPluginInfo");
        openPlugin_ = find<OpenPluginFn>("OpenPlugin");
        configure_ = find<ConfigureFn>("Configure");
        exitFar_ = find<ExitFarFn>("ExitFAR");
        if (!error_.empty()) {
            unload();
            return false;
        }
        return true;
    }
    void unload() override { module_.reset(); }
    bool loaded() const override { return static_cast<bool>(module_); }
    std::string error() const override { return error_; }
    std::string moduleName() const override { return name_; }

    void setStartupInfo(const PluginStartupInfo* info) override { setStartupInfo_(info); }
    void getPluginInfo(PluginInfo* info) override { getPluginInfo_(info); }
    HANDLE openPlugin(int openFrom, intptr_t item) override { return openPlugin_(openFrom, item); }
    int configure(int itemNumber) override { return configure_(itemNumber); }
    void exitFar() override { exitFar_(); }

private:
    template <class Fn>
    Fn find(const char* name) {
        FARPROC address = GetProcAddress(module_.get(), name);
        if (!address) error_ += std::string(error_.empty() ? "" : ", ") + "no export " + name;
        return reinterpret_cast<Fn>(reinterpret_cast<void*>(address));
    }

    std::string path_, name_, error_;
    UniqueLibrary module_;
    SetStartupInfoFn setStartupInfo_ = nullptr;
    GetPluginInfoFn getPluginInfo_ = nullptr;
    OpenPluginFn openPlugin_ = nullptr;
    ConfigureFn configure_ = nullptr;
    ExitFarFn exitFar_ = nullptr;
};

}  // namespace

std::unique_ptr<PluginModule> makePluginModule(const std::string& path) {
    return std::unique_ptr<PluginModule>(new Win32Module(path));
}
