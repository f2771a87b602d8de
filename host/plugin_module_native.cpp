// The plug-in linked into the program: the entry points are called directly and moduleLoad /
// moduleUnload stand for the system loading and unloading the DLL.
#include "host_double.h"

#include "core/version_record.h"
#include "plugin/module.h"

#include <filesystem>

namespace {

class NativeModule : public PluginModule {
public:
    explicit NativeModule(const std::string& path) {
        std::error_code error;
        std::filesystem::path full = std::filesystem::absolute(path, error);
        name_ = error ? path : full.lexically_normal().string();
    }
    ~NativeModule() override { unload(); }

    bool load() override {
        if (!loaded_) {
            // A DLL loaded anew starts with its version record empty, read at its first use.
            versionRecord() = OSVERSIONINFOA();
            moduleLoad();
        }
        loaded_ = true;
        return true;
    }
    void unload() override {
        if (loaded_) moduleUnload();
        loaded_ = false;
    }
    bool loaded() const override { return loaded_; }
    std::string error() const override { return std::string(); }
    std::string moduleName() const override { return name_; }

    void setStartupInfo(const PluginStartupInfo* info) override { SetStartupInfo(info); }
    void getPluginInfo(PluginInfo* info) override { GetPluginInfo(info); }
    HANDLE openPlugin(int openFrom, intptr_t item) override { return OpenPlugin(openFrom, item); }
    int configure(int itemNumber) override { return Configure(itemNumber); }
    void exitFar() override { ExitFAR(); }

    bool options(uint8_t flags[7]) const override {
        if (!loaded_) return false;
        // As the first command or dialog finds them: read at that first need.
        if (readyModule(module())) needOptions(*module());
        const Settings& s = module()->settings;
        const uint8_t values[7] = {s.allowHidden, s.allowSpecial, s.isFirstMatch, s.enumXML,
                                   s.enumNet,  s.enumReg,  s.useAdminShare};
        for (int i = 0; i < 7; ++i) flags[i] = values[i];
        return true;
    }

private:
    std::string name_;
    bool loaded_ = false;
};

}  // namespace

std::unique_ptr<PluginModule> makePluginModule(const std::string& path) {
    return std::unique_ptr<PluginModule>(new NativeModule(path));
}
