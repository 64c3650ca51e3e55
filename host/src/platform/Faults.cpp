#include "Standin.hpp"

#include <map>
#include <string>

namespace standin {

namespace {

struct Fault {
    GSErrCode code = 0;
    int nth = 0; // 0: every use
};

struct FaultTable {
    std::map<std::string, Fault> faults;
    std::map<std::string, int> uses;
};

FaultTable& Table() {
    static FaultTable table;
    return table;
}

} // namespace

void FailCall(const std::string& callName, GSErrCode code, int nth) {
    Table().faults[callName] = Fault{code, nth};
    Table().uses[callName] = 0;
}

void ClearFaults() {
    Table().faults.clear();
    Table().uses.clear();
}

GSErrCode ShouldFail(const char* callName) {
    FaultTable& table = Table();
    const int use = ++table.uses[callName];
    auto it = table.faults.find(callName);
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
    return Table().uses;
}

} // namespace standin
