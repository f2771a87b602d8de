// The plug-in with a check run after each of its calls that ends something: SetStartupInfo,
// OpenPlugin, Configure and ExitFAR. Both builds' tests wrap their module in it, so that what a
// command takes is seen given back when the command returns, not only at unload.
#pragma once

#include "host_double.h"

#include <functional>
#include <memory>
#include <utility>

class CheckedModule : public PluginModule {
public:
    // after: the check; it is told which entry point just returned. before, where given, runs
    // as each of those calls begins (to note what the check compares with).
    CheckedModule(std::unique_ptr<PluginModule> inner, std::function<void(const char*)> after,
                  std::function<void(const char*)> before = nullptr)
        : inner_(std::move(inner)), after_(std::move(after)), before_(std::move(before)) {}

    bool load() override { return inner_->load(); }
    void unload() override { inner_->unload(); }
    bool loaded() const override { return inner_->loaded(); }
    std::string error() const override { return inner_->error(); }
    std::string moduleName() const override { return inner_->moduleName(); }

    void setStartupInfo(const PluginStartupInfo* info) override {
        begin("SetStartupInfo");
        inner_->setStartupInfo(info);
        check("SetStartupInfo");
    }
    void getPluginInfo(PluginInfo* info) override { inner_->getPluginInfo(info); }
    HANDLE openPlugin(int openFrom, intptr_t item) override {
        begin("OpenPlugin");
        HANDLE result = inner_->openPlugin(openFrom, item);
        check("OpenPlugin");
        return result;
    }
    int configure(int itemNumber) override {
        begin("Configure");
        int result = inner_->configure(itemNumber);
        check("Configure");
        return result;
    }
    void exitFar() override {
        begin("ExitFAR");
        inner_->exitFar();
        check("ExitFAR");
    }
    bool options(uint8_t flags[7]) const override { return inner_->options(flags); }

    // The checks after every call, counted (a test may want to see they ran).
    int checks = 0;

private:
    void begin(const char* entryPoint) {
        if (before_) before_(entryPoint);
    }
    void check(const char* entryPoint) {
        ++checks;
        if (after_) after_(entryPoint);
    }

    std::unique_ptr<PluginModule> inner_;
    std::function<void(const char*)> after_;
    std::function<void(const char*)> before_;
};

inline std::unique_ptr<PluginModule> checkedModule(
    std::unique_ptr<PluginModule> inner, std::function<void(const char*)> after,
    std::function<void(const char*)> before = nullptr) {
    return std::unique_ptr<PluginModule>(
        new CheckedModule(std::move(inner), std::move(after), std::move(before)));
}
