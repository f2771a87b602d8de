// A Unicode plug-in linked into the program: the table of entry points is called directly, and
// its onLoad / onUnload stand for the system loading and unloading the DLL.
#include "wide_face.h"

#include "core/version_record.h"

#include <filesystem>

namespace {

class NativeWideModule : public WidePluginModule {
public:
    NativeWideModule(const std::string& path, const WideEntryPoints& entries) {
        std::error_code error;
        std::filesystem::path full = std::filesystem::absolute(path, error);
        name_ = utf8ToWide(error ? path : full.lexically_normal().string());
        entries_ = entries;
    }
    ~NativeWideModule() override { unload(); }

    bool load() override {
        if (!loaded_) {
            // A DLL loaded anew starts with its version record empty, read at its first use.
            versionRecord() = OSVERSIONINFOA();
            if (entries_.onLoad) entries_.onLoad();
        }
        loaded_ = true;
        return true;
    }
    void unload() override {
        if (loaded_ && entries_.onUnload) entries_.onUnload();
        loaded_ = false;
    }
    bool loaded() const override { return loaded_; }
    std::string error() const override { return std::string(); }
    std::u16string moduleName() const override { return name_; }

private:
    std::u16string name_;
    bool loaded_ = false;
};

}  // namespace

std::unique_ptr<WidePluginModule> makeWidePluginModule(const std::string& path,
                                                       const WideEntryPoints& entries) {
    return std::unique_ptr<WidePluginModule>(new NativeWideModule(path, entries));
}

std::string wideModuleFolder(const std::u16string& moduleName) {
    std::string path = wideToUtf8(moduleName);
    size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}
