// The options dialog closed in each way, a table both builds run: the options stored before the
// plug-in loads, the check boxes the user flips, the item that closes the dialog; what Configure
// returns, the options it leaves held (what the dialog shows when opened again, and the next
// load), and what is stored after it. Options are six digits in registry order (isHidden
// isSystem isFirstMatch enumXML enumNet enumReg), '-' where no value is stored; a null text:
// no key at all.
#pragma once

#include <vector>

namespace dialogcases {

// The dialog's items: the six check boxes in registry order, and the two buttons.
const int kBoxItems[6] = {1, 2, 3, 6, 7, 8};
enum : int { kHidden = 1, kSystem = 2, kFirstMatch = 3, kXml = 6, kNet = 7, kRegistry = 8 };
enum : int { kOk = 10, kCancel = 11, kItemCount = 12 };

struct DialogCase {
    const char* name;  // letters only: also the name of a native test
    bool win9x;        // the Windows 9x family: no network listing, its box disabled
    const char* storedBefore;
    std::vector<int> toggles;
    int closedBy;
    int result;
    const char* held;
    const char* storedAfter;
};

inline const std::vector<DialogCase>& dialogCases() {
    static const std::vector<DialogCase> cases = {
        {"OkStoresEachBoxIntoItsOwnFlag", false, "101001", {kXml, kNet, kRegistry}, kOk, 1,
         "101110", "101110"},
        {"OkWithoutChangesWritesAllSix", false, nullptr, {}, kOk, 1, "000110", "000110"},
        {"OkWithHiddenAndRegistryTicked", false, nullptr, {kHidden, kRegistry}, kOk, 1,
         "100111", "100111"},
        {"CancelStoresNothing", false, nullptr, {kHidden, kSystem, kXml, kRegistry}, kCancel, 0,
         "000110", nullptr},
        {"EscStoresNothing", false, nullptr, {kHidden, kSystem, kXml, kRegistry}, -1, 0,
         "000110", nullptr},
        {"ACheckBoxReportedAsClosingStoresNothing", false, nullptr,
         {kHidden, kSystem, kXml, kRegistry}, kHidden, 0, "000110", nullptr},
        {"TheFrameReportedAsClosingStoresNothing", false, nullptr,
         {kHidden, kSystem, kXml, kRegistry}, 0, 0, "000110", nullptr},
        {"AnIndexPastTheItemsStoresNothing", false, nullptr, {kHidden, kSystem, kXml, kRegistry},
         kItemCount, 0, "000110", nullptr},
        {"AFarIndexStoresNothing", false, nullptr, {kHidden, kSystem, kXml, kRegistry}, 500, 0,
         "000110", nullptr},
        {"ANegativeIndexStoresNothing", false, nullptr, {kHidden, kSystem, kXml, kRegistry}, -7,
         0, "000110", nullptr},
        {"CancelLeavesStoredValuesAlone", false, "1-----", {kHidden}, kCancel, 0, "100110",
         "1-----"},
        {"OffTheNtFamilyAStoredNetworkOptionIsWrittenZero", true, "----1-", {}, kOk, 1,
         "000100", "000100"},
        {"OffTheNtFamilyTheNetworkBoxDoesNotReact", true, "----1-", {kNet, kRegistry}, kOk, 1,
         "000101", "000101"},
    };
    return cases;
}

}  // namespace dialogcases
