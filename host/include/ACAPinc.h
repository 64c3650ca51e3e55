// Everything the add-on includes to reach the host.
#pragma once

#include "APIdefs_3D.h"
#include "APIdefs_Attributes.h"
#include "APIdefs_Base.h"
#include "APIdefs_Database.h"
#include "APIdefs_Elements.h"
#include "APIdefs_Goodies.h"
#include "APIdefs_Interface.h"
#include "APIdefs_LibParts.h"
#include "APIdefs_Registration.h"
#include "DG.h"
#include "GSRoot.hpp"
#include "IO.hpp"
