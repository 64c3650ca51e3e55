// An object's settings dialog, built from its part's interface script: the
// items of the current page (fields, pop-ups and toggles bound to
// parameters, buttons with their identifiers, pictures, texts). Opening it
// runs the parameter script for the dialog (context 5); so does every
// change, with the changed parameter's name or the pressed button's
// identifier, and the page is built again from the result. OK keeps the
// changes in the object (one undo step), Cancel drops them.
#pragma once

#include "ObjectScripts.hpp"

#include <optional>
#include <string>
#include <vector>

namespace host {

class SettingsDialog {
public:
    SettingsDialog(Host& host, const ElementRecord& record);

    const gdl::UiDialog& Dialog() const { return dialog; }
    // The page shown: the part's "gs_ui_current_page", else the first page.
    int CurrentPage() const;
    // The items of the page shown (items before the first page show on every page).
    std::vector<const gdl::UiItem*> ShownItems() const;
    const std::vector<Parameter>& Values() const { return values; }
    bool IsOpen() const { return open; }
    bool Accepted() const { return accepted; }
    // Every script error since the dialog opened.
    const std::vector<std::string>& ScriptErrors() const { return scriptErrors; }

    // Each returns the reason when the dialog can't take the action.
    std::optional<std::string> ClickButton(int buttonId);
    // "OK", "Cancel", or a page button's text ("<<", ">>").
    std::optional<std::string> ClickText(const std::string& text);
    std::optional<std::string> SetValue(const std::string& parameter, double value);
    std::optional<std::string> SetText(const std::string& parameter, const std::string& text);
    // A pop-up's row from 1: its pictures' cells, else the value list.
    std::optional<std::string> SelectRow(const std::string& parameter, int row);
    void Ok();
    void Cancel();

private:
    const gdl::UiItem* Field(const std::string& parameter) const;
    std::optional<std::string> Refuse(const std::string& what) const;
    std::optional<std::string> Take(const std::string& parameter, const gdl::Value& value);
    void Rebuild(const ParameterChange& change);
    bool Locked(const std::string& parameter) const;

    Host& host;
    std::string elementId;
    API_Guid guid;
    std::vector<Parameter> values;
    gdl::ParameterRun lastRun;
    gdl::UiDialog dialog;
    std::vector<std::string> scriptErrors;
    bool open = true;
    bool accepted = false;
};

} // namespace host
