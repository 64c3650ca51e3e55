/*
 * Holds the menu commands' shared state, zero until other code sets it.
 */
#include "ShellState.hpp"

UInt8 defaultsPending = 0;
Int16 activeStory = 0;
Int32 tileObjectCounter = 0;
