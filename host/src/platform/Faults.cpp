/*
 * Counts simulated host calls by name and makes chosen ones fail. Each ShouldFail call first
 * raises the use counter of its name in one process-wide table, then looks for a fault that
 * FailCall set for that name; zero means the caller may carry on. Names without a fault are
 * counted too, so CallCount also reports calls that never failed.
 */
#include "Standin.hpp"

#include <map>
#include <string>
#include <string_view>

namespace standin {

namespace {

struct Fault {
    GSErrCode code = 0;
    int nth = 0; // 0: every use
};

// Looked up by the call's name as it stands: every host call asks.
struct FaultTable {
    std::map<std::string, Fault, std::less<>> faults;
    std::map<std::string, int, std::less<>> uses;
};

FaultTable& Table() {
    static FaultTable table;
    return table;
}

} // namespace

void FailCall(const std::string& callName, GSErrCode code, int nth) {
    Table().faults[callName] = Fault{code, nth};
    // Counting restarts here, so nth is relative to this call: with nth 2, the first use returns
    // 0, the second the code, the third 0 again.
    Table().uses[callName] = 0;
}

void ClearFaults() {
    Table().faults.clear();
    Table().uses.clear();
}

GSErrCode ShouldFail(const char* callName) {
    FaultTable& table = Table();
    const std::string_view name(callName);
    auto counted = table.uses.find(name);
    if (counted == table.uses.end()) counted = table.uses.emplace(std::string(name), 0).first;
    const int use = ++counted->second;
    auto it = table.faults.find(name);
    if (it == table.faults.end()) return 0;
    const Fault& fault = it->second;
    if (fault.nth == 0 || fault.nth == use) return fault.code;
    return 0;
}

int CallCount(const std::string& callName) {
    auto it = Table().uses.find(callName);
    return it == Table().uses.end() ? 0 : it->second;
}

std::map<std::string, int> CallCounts() {
    const auto& uses = Table().uses;
    return std::map<std::string, int>(uses.begin(), uses.end());
}

} // namespace standin
