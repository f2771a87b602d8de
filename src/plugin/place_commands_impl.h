// The commands of the editor, the viewer and the command line for either character type;
// the layer's bytes.cpp and wide.cpp instantiate them.
#pragma once

#include "plugin/place_commands.h"

#include "core/code_page_text.h"
#include "plugin/convert_command.h"
#include "plugin/help_topics.h"
#include "plugin/message_builder.h"
#include "plugin/messages.h"

namespace {

template <class C>
bool isSpace(C unit) {
    return unit == ' ' || unit == '\t';
}

template <class C>
bool drivePath(const C* text, int length) {
    const C letter = length >= 2 && text[1] == ':' ? static_cast<C>(text[0] | 0x20) : 0;
    return letter >= 'a' && letter <= 'z';
}

template <class C>
bool uncPath(const C* text, int length) {
    return length >= 2 && text[0] == '\\' && text[1] == '\\';
}

// A path's text with its slashes turned into backslashes (a slash is never a trail byte).
template <class C>
typename Road<C>::Text withBackslashes(const typename Road<C>::Text& path) {
    typename Road<C>::Text text = path;
    if (text.findChar('/') < 0) return text;
    text.makeUnique();
    for (int i = 0; i < text.length(); ++i)
        if (text.buffer()[i] == '/') text.buffer()[i] = '\\';
    return text;
}

// A full path being written step by step: its root ("X:" or "\" before a server), the steps
// after it, each behind a backslash, and how many of them ".." never takes away (a server and
// its share).
template <class C>
struct PathWalk {
    typename Road<C>::Text out;
    int steps = 0;
    int kept = 0;

    // The steps of rest, from its start up to its end.
    void walk(const typename Road<C>::Text& rest, int from = 0) {
        const C* text = rest.data();
        const int length = rest.length();
        while (from <= length) {
            int end = findBackslashIn(text, length, from, kOemText);
            if (end < 0) end = length;
            step(text + from, end - from);
            from = end + 1;
        }
    }

    void step(const C* text, int length) {
        if (length == 0 || (length == 1 && text[0] == '.')) return;
        if (length == 2 && text[0] == '.' && text[1] == '.') {
            if (steps > kept) back();
            return;
        }
        static const C backslash[] = {'\\', 0};
        out.append(backslash, 1);
        out.append(text, length);
        ++steps;
    }

    void back() {
        out.setLength(lastBackslashIn(out.data(), out.length(), kOemText));
        --steps;
    }

    // Starts at a full path's root and walks its steps; false when it is no full path.
    bool start(const typename Road<C>::Text& full) {
        const C* text = full.data();
        if (uncPath(text, full.length())) {
            out = full.left(1);
            kept = 2;
            walk(full, 2);
            return true;
        }
        if (drivePath(text, full.length())) {
            out = full.left(2);
            walk(full, 2);
            return true;
        }
        return false;
    }

    typename Road<C>::Text path() {
        // A drive's root keeps its backslash.
        if (steps == 0 && out.length() == 2) {
            static const C backslash[] = {'\\', 0};
            out.append(backslash, 1);
        }
        return out;
    }
};

// The box for a command that has no file to convert.
template <class C>
void showNothingToConvert(BasicHost<C>& host, int message, const char* topic) {
    BasicMessageBuilder<C> box(host, kBoxWarning, topic);
    box.addLine(kMsgErrorTitle);
    box.addLine(message);
    box.addButton(kMsgOk);
    box.show();
}

}  // namespace

template <class C>
void commandPaths(const typename Road<C>::Text& text, typename Road<C>::List& paths) {
    typename Road<C>::Text path;
    const C* units = text.data();
    const int length = text.length();
    bool quoted = false;
    for (int i = 0; i <= length; ++i) {
        if (i == length || (!quoted && isSpace(units[i]))) {
            if (!path.isEmpty()) paths.append(path.data(), path.length());
            path.setLength(0);
            continue;
        }
        if (units[i] == '"') {
            quoted = !quoted;
            continue;
        }
        path.append(units + i, 1);
    }
}

template <class C>
typename Road<C>::Text fullPathFrom(const typename Road<C>::Text& folder,
                                      const typename Road<C>::Text& path) {
    using Text = typename Road<C>::Text;
    const Text given = withBackslashes<C>(path);
    PathWalk<C> walk;
    if (walk.start(given)) return walk.path();
    if (!walk.start(withBackslashes<C>(folder))) return Text();
    if (given.length() > 0 && given.data()[0] == '\\') {
        // From the root of the folder's drive, or of its share.
        while (walk.steps > walk.kept) walk.back();
    }
    walk.walk(given);
    return walk.path();
}

template <class C>
void addPathItem(BasicPanelView<C>& view, const typename Road<C>::Text& path) {
    using Text = typename Road<C>::Text;
    const int cut = lastBackslashIn(path.data(), path.length(), kOemText);
    Text folder = path.left(cut);
    // The root's folder keeps its backslash; the root itself is its own folder.
    if (cut == 2 && drivePath(path.data(), path.length())) folder = path.left(3);
    const Text name = cut + 1 < path.length() ? path.tail(cut + 1) : Text();
    if (name.isEmpty()) folder = path;
    view.folders.append(folder);
    view.selected.append(name.data(), name.length());
}

template <class C>
void runWindowFileCommand(BasicHost<C>& host, const Settings& options,
                          const typename Road<C>::Profiles& profiles,
                          typename Road<C>::Converter& converter,
                          const typename Road<C>::Text& configFilePath, FileWindow window) {
    using Text = typename Road<C>::Text;
    Text name;
    if (!host.windowFile(window, name) || name.isEmpty()) {
        showNothingToConvert<C>(host, kMsgUnnamedFile, kHelpUnnamedFile);
        return;
    }
    const Text full = fullPathFrom<C>(Text(), name);
    if (full.isEmpty()) {
        showNothingToConvert<C>(host, kMsgNotLocalPath, kHelpNotLocalDrive);
        return;
    }
    BasicPanelView<C> view;
    view.isFilePanel = true;
    addPathItem<C>(view, full);
    runConvertCommandOn<C>(host, options, profiles, converter, configFilePath, view, false);
}

template <class C>
void runPrefixCommand(BasicHost<C>& host, const Settings& options,
                      const typename Road<C>::Profiles& profiles,
                      typename Road<C>::Converter& converter,
                      const typename Road<C>::Text& configFilePath,
                      const typename Road<C>::Text& text) {
    using Text = typename Road<C>::Text;
    typename Road<C>::List paths;
    commandPaths<C>(text, paths);
    if (paths.size() == 0) {
        runConvertCommand<C>(host, options, profiles, converter, configFilePath, true);
        return;
    }
    BasicPanelView<C> view;
    view.isFilePanel = true;
    BasicPanelView<C> panel;
    bool panelRead = false;
    bool panelFolder = false;  // the active panel shows a folder of the file system
    for (int i = 0; i < paths.size(); ++i) {
        const Text path(paths.text(i), paths.length(i));
        Text full = fullPathFrom<C>(Text(), path);
        if (full.isEmpty()) {
            if (!panelRead) {
                panelRead = true;
                panelFolder = host.activePanel(panel) && panel.isFilePanel;
            }
            // A plug-in's items are no files: a path relative to its folder names none either.
            if (panelFolder && panel.pluginItems) {
                showNothingToConvert<C>(host, kMsgPluginItems, kHelpPluginItems);
                return;
            }
            if (panelFolder) full = fullPathFrom<C>(panel.folder, path);
        }
        // A relative path with no folder to count from names no file: nothing is converted.
        if (full.isEmpty()) {
            showNothingToConvert<C>(host, kMsgNotLocalPath, kHelpNotLocalDrive);
            return;
        }
        addPathItem<C>(view, full);
    }
    runConvertCommandOn<C>(host, options, profiles, converter, configFilePath, view, true);
}
