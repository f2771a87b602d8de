// The matching step of one item against S shares, beside a bare loop that upper-cases the
// item's whole path and compares it with every share's upper-cased path (memcmp and the
// boundary byte): the least any search over the same texts does. Two layouts: the items lie
// in one share's folder beside the other shares, or every share lies below the items' folder
// (each item is a share's folder), where the table has to look at every share for each item.
//
//   match_benchmark [Google Benchmark options]
//
// After the runs it prints one line per layout and share count: the two times per item and
// their ratio.
#include "enumerators/share_enumerator.h"
#include "functions/share_table.h"

#include <benchmark/benchmark.h>
#include <windows.h>

#include <stdio.h>
#include <string.h>

#include <map>
#include <string>
#include <vector>

namespace {

const int kItems = 1000;  // items per iteration, all of one folder

std::string shareName(int i) {
    char text[24];
    snprintf(text, sizeof text, "Share%03d", i);
    return text;
}

// The shares of a layout, delivered by a plain list.
class ListedShares : public ShareEnumerator {
public:
    explicit ListedShares(int count) {
        for (int i = 0; i < count; ++i) paths.push_back("c:\\bench\\" + shareName(i));
    }
    bool next(uint32_t& type, SharedString& name, SharedString& path) override {
        if (position == static_cast<int>(paths.size())) {
            position = 0;
            return false;
        }
        type = 0;
        name = shareName(position).c_str();
        path = paths[position++].c_str();
        return true;
    }
    std::vector<std::string> paths;
    int position = 0;
};

// The layouts: the folder and the items' names within it.
struct Layout {
    std::string folder;  // OEM, with the backslash that names follow
    std::vector<std::string> names;
};

Layout makeLayout(bool sharesBelow, int shares) {
    Layout layout;
    if (sharesBelow) {
        layout.folder = "C:\\Bench\\";
        for (int i = 0; i < kItems; ++i) layout.names.push_back(shareName(i % shares));
    } else {
        layout.folder = "C:\\Bench\\" + shareName(shares - 1) + "\\";
        for (int i = 0; i < kItems; ++i) layout.names.push_back("File" + std::to_string(i) + ".txt");
    }
    return layout;
}

// What the converter does for each item once the command's folder is selected: the name's key
// when shares lie below the folder (of ASCII names from a table of the 128 units' keys, made
// once, as the converter does), the match, and the winner.
void tableMatch(benchmark::State& state, bool sharesBelow) {
    const int shares = static_cast<int>(state.range(0));
    Layout layout = makeLayout(sharesBelow, shares);
    ListedShares source(shares);
    ShareTable table;
    table.read(&source);
    SharedString folderKey(layout.folder.c_str());
    folderKey.makeUpper();
    table.selectFolder(folderKey.data(), folderKey.length(), MatchRules());
    char asciiKeys[128];
    for (int i = 0; i < 128; ++i) asciiKeys[i] = static_cast<char>(i);
    OemToCharBuffA(asciiKeys + 1, asciiKeys + 1, 127);
    CharUpperBuffA(asciiKeys + 1, 127);
    char key[MAX_PATH];
    for (auto _ : state) {
        for (const std::string& name : layout.names) {
            int length = static_cast<int>(name.size());
            const char* rest = nullptr;
            if (table.needsRestKey()) {
                for (int i = 0; i < length; ++i)
                    key[i] = asciiKeys[static_cast<unsigned char>(name[i])];
                rest = key;
            }
            ShareMatch match = table.matchItem(rest, length);
            benchmark::DoNotOptimize(match);
        }
    }
    state.SetItemsProcessed(state.iterations() * kItems);
}

// The bare loop: each item's whole path upper-cased, compared with every share's path.
void bareLoop(benchmark::State& state, bool sharesBelow) {
    const int shares = static_cast<int>(state.range(0));
    Layout layout = makeLayout(sharesBelow, shares);
    ListedShares source(shares);
    std::vector<std::string> upper;
    for (std::string path : source.paths) {
        CharUpperBuffA(&path[0], static_cast<DWORD>(path.size()));
        upper.push_back(path);
    }
    char key[MAX_PATH];
    for (auto _ : state) {
        for (const std::string& name : layout.names) {
            int length = static_cast<int>(layout.folder.size() + name.size());
            memcpy(key, layout.folder.data(), layout.folder.size());
            memcpy(key + layout.folder.size(), name.data(), name.size());
            CharUpperBuffA(key, static_cast<DWORD>(length));
            int found = -1;
            for (int s = 0; s < shares; ++s) {
                const std::string& path = upper[s];
                int n = static_cast<int>(path.size());
                if (n <= length && memcmp(key, path.data(), n) == 0 &&
                    (n == length || key[n] == '\\'))
                    found = s;
            }
            benchmark::DoNotOptimize(found);
        }
    }
    state.SetItemsProcessed(state.iterations() * kItems);
}

void tableInShare(benchmark::State& state) { tableMatch(state, false); }
void bareInShare(benchmark::State& state) { bareLoop(state, false); }
void tableBelow(benchmark::State& state) { tableMatch(state, true); }
void bareBelow(benchmark::State& state) { bareLoop(state, true); }

BENCHMARK(tableInShare)->Arg(1)->Arg(10)->Arg(100);
BENCHMARK(bareInShare)->Arg(1)->Arg(10)->Arg(100);
BENCHMARK(tableBelow)->Arg(1)->Arg(10)->Arg(100);
BENCHMARK(bareBelow)->Arg(1)->Arg(10)->Arg(100);

// Keeps each run's time per item, for the ratios printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.iterations == 0) continue;
            nsPerItem[run.benchmark_name()] =
                run.GetAdjustedRealTime() * 1e9 /
                benchmark::GetTimeUnitMultiplier(run.time_unit) / kItems;
        }
    }
    std::map<std::string, double> nsPerItem;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    printf("\n| layout | shares | table ns per item | bare loop ns per item | table / bare |\n");
    printf("|---|---:|---:|---:|---:|\n");
    for (const char* layout : {"InShare", "Below"}) {
        for (int shares : {1, 10, 100}) {
            std::string suffix = std::string(layout) + "/" + std::to_string(shares);
            auto table = reporter.nsPerItem.find("table" + suffix);
            auto bare = reporter.nsPerItem.find("bare" + suffix);
            if (table == reporter.nsPerItem.end() || bare == reporter.nsPerItem.end()) continue;
            printf("| %s | %d | %.1f | %.1f | %.2f |\n",
                   layout == std::string("InShare") ? "items in one share" : "shares below",
                   shares, table->second, bare->second, table->second / bare->second);
        }
    }
    return 0;
}
