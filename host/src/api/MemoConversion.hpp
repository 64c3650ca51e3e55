// Between the host's element records and the memo handles the add-on sees.
#pragma once

#include "Project.hpp"

namespace host {

// Fills a memo with new handles for the record's outline and parameters.
bool WriteMemoFrom(const ElementRecord& record, API_ElementMemo* memo);
// Takes the memo's outline and parameters into the record (those present).
void ReadMemoInto(const API_ElementMemo& memo, ElementRecord& record);
// Frees the memo's handles; true when it held any.
bool DisposeMemo(API_ElementMemo* memo);
// Copies every byte of source that mask sets into target.
void ApplyMaskedChange(const API_Element& source, const API_Element& mask, API_Element& target);

std::vector<Parameter> ParametersFromHandle(API_AddParType** params);
API_AddParType** ParametersToHandle(const std::vector<Parameter>& params);
void DisposeParameterHandle(API_AddParType*** params);

API_NeigID NeigOfType(API_ElemTypeID type);

} // namespace host
