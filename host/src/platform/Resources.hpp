// Resource modules: an add-on's resources as the platform reads them.
#pragma once

#include "GSRoot.hpp"

#include <map>
#include <string>
#include <vector>

namespace standin {

struct DialogItemDef {
    std::string kind; // button, text, separator, icon, popup, listview, listbox, intedit, realedit,
                      // textedit, checkbox, usercontrol, iconbutton
    int rect[4] = {0, 0, 0, 0};
    std::string text; // 8-bit
    GSResID iconId = 0;
    double minValue = -1e300;
    double maxValue = 1e300;
};

struct DialogDef {
    GSResID id = 0;
    std::string kind;  // modal or palette
    std::string title; // 8-bit
    int width = 0;
    int height = 0;
    std::vector<DialogItemDef> items; // item n is items[n - 1]
};

struct ResourceModule {
    std::string origin;
    std::map<GSResID, std::vector<std::string>> stringLists; // 8-bit texts
    std::map<GSResID, DialogDef> dialogs;
    std::map<GSResID, std::string> icons;  // id -> description of the artwork
    std::map<GSResID, std::string> images; // id -> description of the artwork
    std::map<GSResID, std::string> files;  // id -> content
    std::map<GSResID, std::string> folders;
};

// The module, or null when none is registered under that number.
const ResourceModule* FindResourceModule(GSResModule module);

} // namespace standin
