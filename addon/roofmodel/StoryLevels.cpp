/*
 * Fetches the host's story list, looks up a level in it by story index and releases the list, in
 * that order.
 */
#include "StoryLevels.hpp"
#include "HostArrays.hpp"

GSErrCode ReadStoryLevels(API_StoryInfo* info) {
    *info = API_StoryInfo();
    return ACAPI_Environment(APIEnv_GetStorySettingsID, info);
}

bool StoryLevelAt(const API_StoryInfo& info, Int16 storyIndex, double* level) {
    if (info.data == nullptr) return false;
    // Story indices can be negative: with a first story of -2, story 0 is entry 2.
    const Int32 at = storyIndex - info.firstStory;
    const Int32 count = static_cast<Int32>(BMGetHandleSize(reinterpret_cast<GSHandle>(info.data)) /
                                           static_cast<GSSize>(sizeof(API_StoryType)));
    if (at < 0 || at >= count) return false;
    *level = (*info.data)[at].level;
    return true;
}

void FreeStoryLevels(API_StoryInfo* info) {
    FreeArray(info->data);
}
