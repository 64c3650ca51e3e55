// The accessory's place in the plan: one point, or the start and the end of
// a row, with the footprint drawn as rubber lines under the cursor.
#pragma once

#include "ACAPinc.h"

// accessoryStartPoint becomes the clicked point; the host's code when the
// user cancels or the input fails.
GSErrCode GetAccessoryPoint();
// The start point, then the end: accessoryEndPoint and accessoryEndDirection
// are taken from the point that the second input returns.
GSErrCode GetAccessoryLine();

// The rubber-line routines, called with the cursor position.
void AccessoryFootprintFeedback(const API_RubberLineInfo* info);
void AccessoryStartFeedback(const API_RubberLineInfo* info);
void AccessoryEndFeedback(const API_RubberLineInfo* info);

// The row's end for this cursor: the cursor projected onto the line through
// accessoryStartPoint along the object's x axis (angle theta). Sets
// accessoryEndPoint and accessoryEndDirection and returns the signed length.
double TakeAccessoryEnd(const API_Coord& cursor, double theta);
