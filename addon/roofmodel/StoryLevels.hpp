// The host's story list ('GSTO') and the level of a story in it.
#pragma once

#include "ACAPinc.h"

// Reads the story settings; on success the caller frees them with FreeStoryLevels.
GSErrCode ReadStoryLevels(API_StoryInfo* info);
// The level of the story with this index: the list entry at index less the
// first story's index. False when the list has no such entry.
bool StoryLevelAt(const API_StoryInfo& info, Int16 storyIndex, double* level);
void FreeStoryLevels(API_StoryInfo* info);
