/*
 * Records each memo handed to the add-on by its address, with the parameter list it held then, so
 * that standin's count changes once per memo and a list about to be replaced can be freed.
 */
#include "MemoLedger.hpp"

#include "MemoConversion.hpp"
#include "Standin.hpp"

#include <map>

namespace host {

namespace {

// Each handed-out memo with the parameter list it was handed.
std::map<const API_ElementMemo*, API_AddParType**>& Ledger() {
    static std::map<const API_ElementMemo*, API_AddParType**> memos;
    return memos;
}

} // namespace

void HandOutMemo(API_ElementMemo* memo) {
    // Taken before operator[] below, which inserts the memo and would make it look known already.
    const bool fresh = Ledger().count(memo) == 0;
    Ledger()[memo] = memo->params;
    if (fresh) standin::CountMemo(+1);
}

bool ForgetMemo(const API_ElementMemo* memo) {
    if (Ledger().erase(memo) == 0) return false;
    standin::CountMemo(-1);
    return true;
}

void FreeReplacedMemoParams(API_AddParType** params) {
    if (params == nullptr) return;
    for (auto& [memo, handed] : Ledger())
        if (handed == params) {
            // Cleared so the ledger keeps no pointer to the freed list.
            handed = nullptr;
            DisposeParameterHandle(&params);
            return;
        }
}

void ForgetMemoParams(API_AddParType** params) {
    if (params == nullptr) return;
    for (auto& entry : Ledger())
        if (entry.second == params) entry.second = nullptr;
}

} // namespace host
