// The rooftile objects among the selected elements.
#pragma once

#include "ACAPinc.h"

// The selected elements, editable ones only; empty when no element is
// selected. The host's code when the selection can't be read.
GSErrCode ReadSelectedElements(GS::Array<API_Neig>* neigs);
// The rooftile objects among neigs, in their order (any revision of the part
// counts; an object whose part can't be read is passed over). Stops with the
// host's code at an element whose type or record can't be read; guids then
// holds the ones found before it.
GSErrCode CollectRooftileObjects(const GS::Array<API_Neig>& neigs, GS::Array<API_Guid>* guids);
