// The convert command from the editor, the viewer and the command line, written once for both
// bindings beside binding.h's command from the plug-ins menu.
#pragma once

#include "plugin/binding.h"
#include "plugin/place_commands.h"

// F11 in the editor or the viewer: the window's file.
template <class State>
void runWindowCommand(State* state, FileWindow window) {
    if (!readyModule(state)) return;
    using C = typename State::Char;
    try {
        prepareCommand(*state);
        runWindowFileCommand<C>(state->host, state->settings, state->profiles, state->converter,
                                state->configFilePath, window);
    } catch (const OutOfMemory&) {
    }
}

// Enter on "unc:TEXT": the host frees its text when the call returns, so the command works on
// a copy.
template <class State>
void runLineCommand(State* state, const typename State::Char* text) {
    if (!readyModule(state)) return;
    using C = typename State::Char;
    try {
        // Before the copy: a copy the heap refuses must not leave the options for a later call.
        prepareCommand(*state);
        const typename Road<C>::Text line = text ? typename Road<C>::Text(text)
                                                 : typename Road<C>::Text();
        runPrefixCommand<C>(state->host, state->settings, state->profiles, state->converter,
                            state->configFilePath, line);
    } catch (const OutOfMemory&) {
    }
}
