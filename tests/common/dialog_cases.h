// The options dialog closed in each way, a table both builds run: the options stored before the
// plug-in loads, the check boxes the user flips, the item that closes the dialog; what Configure
// returns, the options it leaves held (what the dialog shows when opened again, and the next
// load), and what is stored after it. Options are seven digits in registry order (isHidden
// isSystem isFirstMatch enumXML enumNet enumReg useAdminShare), '-' where no value is stored;
// a null text: no key at all.
#pragma once

#include <vector>

namespace dialogcases {

// The dialog's items: the seven check boxes in registry order, and the two buttons; the eighth
// option's box (useDnsName), which the table's seven digits leave out, below the fourth.
const int kBoxItems[7] = {1, 2, 3, 8, 9, 10, 4};
enum : int { kHidden = 1, kSystem = 2, kFirstMatch = 3, kAdminShare = 4, kDnsName = 5 };
enum : int { kSourcesLine = 6, kXml = 8, kNet = 9, kRegistry = 10 };
enum : int { kOk = 12, kCancel = 13, kItemCount = 14 };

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
        {"OkStoresEachBoxIntoItsOwnFlag", false, "1010010", {kXml, kNet, kRegistry}, kOk, 1,
         "1011100", "1011100"},
        {"OkWithoutChangesWritesAllSeven", false, nullptr, {}, kOk, 1, "0001100", "0001100"},
        {"OkWithTheAdministrativeShareTicked", false, "0001100", {kAdminShare}, kOk, 1,
         "0001101", "0001101"},
        {"OkWithHiddenAndRegistryTicked", false, nullptr, {kHidden, kRegistry}, kOk, 1,
         "1001110", "1001110"},
        {"CancelStoresNothing", false, nullptr, {kHidden, kSystem, kXml, kRegistry}, kCancel, 0,
         "0001100", nullptr},
        {"EscStoresNothing", false, nullptr, {kHidden, kSystem, kXml, kRegistry}, -1, 0,
         "0001100", nullptr},
        {"ACheckBoxReportedAsClosingStoresNothing", false, nullptr,
         {kHidden, kSystem, kXml, kRegistry}, kHidden, 0, "0001100", nullptr},
        {"TheFrameReportedAsClosingStoresNothing", false, nullptr,
         {kHidden, kSystem, kXml, kRegistry}, 0, 0, "0001100", nullptr},
        {"AnIndexPastTheItemsStoresNothing", false, nullptr, {kHidden, kSystem, kXml, kRegistry},
         kItemCount, 0, "0001100", nullptr},
        {"AFarIndexStoresNothing", false, nullptr, {kHidden, kSystem, kXml, kRegistry}, 500, 0,
         "0001100", nullptr},
        {"ANegativeIndexStoresNothing", false, nullptr, {kHidden, kSystem, kXml, kRegistry}, -7,
         0, "0001100", nullptr},
        {"CancelLeavesStoredValuesAlone", false, "1------", {kHidden}, kCancel, 0, "1001100",
         "1------"},
        {"OffTheNtFamilyAStoredNetworkOptionIsWrittenZero", true, "----1--", {}, kOk, 1,
         "0001000", "0001000"},
        {"OffTheNtFamilyTheNetworkBoxDoesNotReact", true, "----1--", {kNet, kRegistry}, kOk, 1,
         "0001010", "0001010"},
    };
    return cases;
}

}  // namespace dialogcases
