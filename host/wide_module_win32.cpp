// A Unicode plug-in as the real host meets it: a DLL loaded with LoadLibraryW whose six exports
// are found by their plain names; GetGlobalInfoW and SetStartupInfoW are what the face checks.
#include "wide_face.h"

#include "core/owners.h"

namespace {

class Win32WideModule : public WidePluginModule {
public:
    explicit Win32WideModule(const std::string& path) {
        // A Unix path given on Wine's command line names the file through drive Z:.
        std::u16string given = toUtf16(CP_ACP, !path.empty() && path[0] == '/' ? "Z:" + path : path);
        WCHAR full[32768];
        DWORD n = GetFullPathNameW(reinterpret_cast<const WCHAR*>(given.c_str()), 32768, full,
                                   nullptr);
        path_ = n > 0 && n < 32768
                    ? std::u16string(reinterpret_cast<const char16_t*>(full), n)
                    : given;
    }
    ~Win32WideModule() override { unload(); }

    bool load() override {
        if (module_) return true;
        error_.clear();
        module_.reset(LoadLibraryW(reinterpret_cast<const WCHAR*>(path_.c_str())));
        if (!module_) {
            error_ = "LoadLibraryW failed with error " + std::to_string(GetLastError());
            return false;
        }
        find(&entries_.getGlobalInfo, "GetGlobalInfoW");
        find(&entries_.setStartupInfo, "SetStartupInfoW");
        find(&entries_.getPluginInfo, "GetPluginInfoW");
        find(&entries_.open, "OpenW");
        find(&entries_.configure, "ConfigureW");
        find(&entries_.exitFar, "ExitFARW");
        return true;
    }
    void unload() override {
        module_.reset();
        entries_ = WideEntryPoints();
    }
    bool loaded() const override { return static_cast<bool>(module_); }
    std::string error() const override { return error_; }
    std::u16string moduleName() const override { return path_; }

private:
    template <class Fn>
    void find(Fn* entry, const char* name) {
        FARPROC address = GetProcAddress(module_.get(), name);
        *entry = reinterpret_cast<Fn>(reinterpret_cast<void*>(address));
    }

    std::u16string path_;
    std::string error_;
    UniqueLibrary module_;
};

}  // namespace

std::unique_ptr<WidePluginModule> makeWidePluginModule(const std::string& path) {
    return std::unique_ptr<WidePluginModule>(new Win32WideModule(path));
}

std::string wideModuleFolder(const std::u16string& moduleName) {
    // The file functions the machinery uses take the ANSI code page's names here.
    std::string path = fromUtf16(CP_ACP, moduleName);
    size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}
