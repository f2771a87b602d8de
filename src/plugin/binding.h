// What both bindings do alike, written once over the character type and the binding's host:
// the module-wide objects, the menu texts handed to the host, start-up, the two commands and
// the exit. Each binding keeps its exports and records (entry_points.cpp, wide_entry_points.cpp).
#pragma once

#include "core/module_heap.h"
#include "core/module_vector.h"
#include "core/owners.h"
#include "core/shared_string.h"
#include "core/road.h"
#include "core/version_record.h"
#include "plugin/configure.h"
#include "plugin/convert_command.h"
#include "plugin/messages.h"
#include "core/road.h"
#include "functions/path_converter.h"
#include "profiles/profile.h"
#include "plugin/profile_refresh.h"
#include "plugin/settings.h"
#include "plugin/string_list.h"

// Every call into a binding ends what it runs when the module heap runs out: the command or
// dialog is abandoned with nothing delivered or stored, and the next call starts afresh.

template <class C, class HostType>
struct BindingModule : ModuleObject {
    using Char = C;
    using List = BasicStringList<C>;

    HostType host;
    Settings settings = Settings();
    bool optionsRead = false;  // read at the first command or dialog, not at start-up
    // Made in this order and destroyed in the opposite one.
    typename Road<C>::Profiles profiles{4};
    ProfileOrigin profileOrigin;
    typename Road<C>::Converter converter;
    typename Road<C>::Text configFilePath;
    // The menu texts handed to the host. A list of an earlier text is retired rather than
    // freed, since the host may still read the array it was given; the exit, the next
    // start-up and the unloading free them all.
    Owned<List> pluginMenu;
    Owned<List> configMenu;
    ModuleVector<List*> retiredMenus;

    // The options and the dialog ask which platform family this is.
    BindingModule() { fillVersionRecord(); }
    ~BindingModule() { releaseMenus(); }
    BindingModule(const BindingModule&) = delete;
    BindingModule& operator=(const BindingModule&) = delete;

    void releaseMenus() {
        pluginMenu.reset();
        configMenu.reset();
        for (int i = 0; i < retiredMenus.size(); ++i) delete retiredMenus[i];
        retiredMenus.clear();
    }

    // The list holding the message's text as the host's language has it now.
    const List& currentMenu(Owned<List>& list, int message) {
        const C* text = host.message(message);
        if (list && list->size() == 1) {
            const C* held = list->texts()[0];
            int i = 0;
            while (held[i] && held[i] == text[i]) ++i;
            if (held[i] == text[i]) return *list;
        }
        Owned<List> fresh(new List(4));
        fresh->append(text);
        if (list) {
            retiredMenus.append(list.get());
            list.release();
        }
        list = static_cast<Owned<List>&&>(fresh);
        return *list;
    }
};

// A binding's one module, held from the loading to the unloading; null outside them and while
// the heap could not hold it.
template <class State>
struct ModuleSlot {
    static inline State* held = nullptr;

    // Makes the objects when there are none; leaves none when the heap runs out.
    static void load() {
        if (held) return;
        try {
            held = new State();
        } catch (const OutOfMemory&) {
            held = nullptr;  // the next start-up tries again
        }
    }
    static void unload() {
        delete held;
        held = nullptr;
    }
};

// config.xml beside the module file.
template <class C>
typename Road<C>::Text configFileBeside(const C* moduleName) {
    typename Road<C>::Text path = moduleName;
    path.replaceFileName(Road<C>::ascii("config.xml").data());
    return path;
}

// The DLL's one module from the loading to the unloading.
template <class State>
struct ModuleLifetime {
    ModuleLifetime() { ModuleSlot<State>::load(); }
    ~ModuleLifetime() { ModuleSlot<State>::unload(); }
};

// The module when the host lent it every service; null otherwise.
template <class State>
State* readyModule(State* state) {
    return state && state->host.ready() ? state : nullptr;
}

// The options read once per start-up, before the first thing that needs them; a store that
// cannot be read gives the defaults. The reading allocates nothing (the binding named its keys),
// so running out of memory cannot leave a later call with other options than the first.
template <class State>
void needOptions(State& state) {
    if (state.optionsRead) return;
    state.host.readOptions(state.settings);
    state.optionsRead = true;
}

// The host's start-up record taken and config.xml placed beside the module; the options and
// the profiles wait for the first command or dialog, so that a start costs the host no
// registry call. A record without every service, or half a start-up when the heap runs out,
// leaves the module inert until the next start-up.
template <class State, class Info>
void startModule(State* state, const Info* info) {
    if (!state) return;
    state->releaseMenus();  // a second call must not leak the first one's texts
    state->profiles.clear();
    state->profileOrigin = ProfileOrigin();
    state->optionsRead = false;
    try {
        if (!state->host.bind(info)) return;
        state->configFilePath = configFileBeside(state->host.moduleName());
    } catch (const OutOfMemory&) {
        state->profiles.clear();
        state->host.unbind();
    }
}

// The two menu lists of the host's current language; false when there is nothing to announce.
template <class State>
bool currentMenus(State* state, const typename State::List*& plugin,
                  const typename State::List*& config) {
    if (!readyModule(state)) return false;
    try {
        // Taken from the language file at each call: the user may have switched languages.
        plugin = &state->currentMenu(state->pluginMenu, kMsgTitle);
        config = &state->currentMenu(state->configMenu, kMsgTitle);
        return true;
    } catch (const OutOfMemory&) {
        return false;
    }
}

// What every command needs before it starts: the options, and config.xml's profiles as the
// file is now.
template <class State>
void prepareCommand(State& state) {
    needOptions(state);
    refreshProfiles<typename State::Char>(state.host, state.settings, state.profiles,
                                          state.profileOrigin, state.configFilePath);
}

// The convert command from the plug-ins menu.
template <class State>
void runMenuCommand(State* state) {
    if (!readyModule(state)) return;
    using C = typename State::Char;
    try {
        prepareCommand(*state);
        runConvertCommand<C>(state->host, state->settings, state->profiles, state->converter,
                             state->configFilePath);
    } catch (const OutOfMemory&) {
    }
}

// The options dialog: 1 when it stored the options.
template <class State>
int runOptionsDialog(State* state) {
    if (!readyModule(state)) return 0;
    try {
        needOptions(*state);
        return runConfigure<typename State::Char>(state->host, state->settings);
    } catch (const OutOfMemory&) {
        return 0;
    }
}

// Everything but plain heap blocks goes at the exit: the unload that follows runs under the
// loader lock, where COM, Release and FreeLibrary are not safe.
template <class State>
void exitModule(State* state) {
    if (state) {
        state->releaseMenus();
        state->converter.endCommand();
    }
    releaseSharedEmpty();
}
