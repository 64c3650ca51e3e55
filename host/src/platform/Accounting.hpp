// Live counts shared by the platform's parts.
#pragma once

#include "Standin.hpp"

namespace standin {

LiveCounts& MutableLive();

} // namespace standin
