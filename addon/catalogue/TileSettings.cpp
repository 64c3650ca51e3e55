#include "TileSettings.hpp"

TileSettings tileSettings;
double cuttingLoss = 0.0;
Int32 cuttingLossAuto = 0;
