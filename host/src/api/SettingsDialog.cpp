/*
 * Runs a settings dialog on a working copy of an object's parameters. An action is checked against
 * the open state and the items shown; a new value then passes through Take, which compares it with
 * the script's offer, stores it and calls Rebuild. Rebuild runs the parameter script and then the
 * interface script, replacing the dialog, so item pointers don't outlive it. A refused action
 * returns a message and leaves the copy as it was. Ok writes the copy back to the object.
 */
#include "SettingsDialog.hpp"

#include "Host.hpp"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace host {

namespace {

constexpr double kSameValue = 1e-9;
constexpr const char* kPageParameter = "gs_ui_current_page";

// Returns the first match or null. The pointer leads into the vector and must not be used after
// Rebuild has replaced the values.
Parameter* Named(std::vector<Parameter>& params, const std::string& name) {
    for (Parameter& param : params)
        if (param.name == name) return &param;
    return nullptr;
}

const Parameter* Named(const std::vector<Parameter>& params, const std::string& name) {
    for (const Parameter& param : params)
        if (param.name == name) return &param;
    return nullptr;
}

// Serves the refusal messages only; numbers have the stream's usual six digits, so 1234567 reads
// 1.23457e+06.
std::string Shown(const gdl::Value& value) {
    if (value.isText) return "\"" + value.text + "\"";
    std::ostringstream out;
    out << value.number;
    return out.str();
}

// An included bound gives way by kSameValue to absorb rounding, while an excluded bound is
// compared strictly. A bound that isn't set doesn't limit.
bool InRange(const gdl::ValueRange& range, double v) {
    if (range.lower && (range.lowerIncluded ? v < *range.lower - kSameValue : v <= *range.lower))
        return false;
    if (range.upper && (range.upperIncluded ? v > *range.upper + kSameValue : v >= *range.upper))
        return false;
    // Steps count from the lower bound, or from 0 without one. With lower bound 0.5 and step 0.25,
    // 1.25 is 3 steps and passes, while 1.3 is 3.2 steps and fails. A step of 0 or less sets no
    // grid.
    if (range.step > 0.0) {
        const double from = range.lower.value_or(0.0);
        const double steps = (v - from) / range.step;
        // This tolerance is a fraction of a step, not of the value's unit.
        if (std::fabs(steps - std::round(steps)) > 1e-6) return false;
    }
    return true;
}

// A custom list takes any value. Otherwise the value must equal an entry of its own kind, or, for
// numbers only, lie in one of the ranges.
bool Offers(const gdl::ValueList& list, const gdl::Value& value) {
    if (list.custom) return true;
    for (const gdl::Value& offered : list.values)
        if (offered.isText == value.isText &&
            (value.isText ? offered.text == value.text
                          : std::fabs(offered.number - value.number) <= kSameValue))
            return true;
    return !value.isText && std::any_of(list.ranges.begin(), list.ranges.end(),
                                        [&](const gdl::ValueRange& r) { return InRange(r, value.number); });
}

// Finds the list that holds for the parameter as a whole; lists for a row or column of an array
// are passed over. Null means that Take has no offer to check against.
const gdl::ValueList* ListOf(const std::vector<gdl::ValueList>& lists, const std::string& parameter) {
    for (const gdl::ValueList& list : lists)
        if (list.parameter == parameter && list.row == 0 && list.column == 0) return &list;
    return nullptr;
}

// A pop-up's rows: the values of its picture cells, else of its value list.
std::vector<gdl::Value> RowsOf(const gdl::UiItem& item, const gdl::ValueList* list) {
    std::vector<gdl::Value> rows;
    // A cell without a value borrows the list entry at its own position, and gives no row if there
    // is none. Three cells of which only the first has a value, 10, with the list 1, 2 give the
    // rows 10 and 2.
    for (size_t i = 0; i < item.cells.size(); ++i) {
        if (item.cells[i].value)
            rows.push_back(*item.cells[i].value);
        else if (list != nullptr && i < list->values.size())
            rows.push_back(list->values[i]);
    }
    if (!rows.empty()) return rows;
    if (list != nullptr) return list->values;
    return rows;
}

} // namespace

// Keeps the GUID and not the record, which is looked up again for each run.
SettingsDialog::SettingsDialog(Host& host, const ElementRecord& record)
    : host(host), elementId(record.sessionId), guid(record.element.header.guid), values(record.params) {
    // An empty name with button 0 marks the opening run, in which nothing was changed or pressed.
    Rebuild(ParameterChange{Context_SettingsDialog, "", 0});
}

// If the element is gone, values and dialog stay as they were. If the parameter script fails, the
// values keep the change just made, and the lists and locks of the last good run stay in force;
// the interface is built in either case.
void SettingsDialog::Rebuild(const ParameterChange& change) {
    const ElementRecord* record = host.project().Find(guid);
    if (record == nullptr) return;
    gdl::ParameterRun run = RunParameterScript(host.project(), *record, values, change);
    if (run.error) {
        scriptErrors.push_back(run.error->Text());
    } else {
        // The parameters are copied before run is moved into lastRun.
        values = run.params;
        lastRun = std::move(run);
    }
    dialog = RunInterface(host.project(), *record, values, lastRun.valueLists);
    if (dialog.error) scriptErrors.push_back(dialog.error->Text());
}

int SettingsDialog::CurrentPage() const {
    const Parameter* page = Named(values, kPageParameter);
    // The finite test protects the cast, which drops the fraction: 2.9 means page 2. The number
    // isn't checked against the dialog's pages.
    if (page != nullptr && !page->isArray && std::isfinite(page->real)) return static_cast<int>(page->real);
    // 0 stands for a dialog without pages.
    return dialog.pages.empty() ? 0 : dialog.pages.front().number;
}

// The pointers lead into dialog.items and end with the next Rebuild.
std::vector<const gdl::UiItem*> SettingsDialog::ShownItems() const {
    const int page = CurrentPage();
    std::vector<const gdl::UiItem*> shown;
    for (const gdl::UiItem& item : dialog.items)
        if (item.page == 0 || item.page == page) shown.push_back(&item);
    return shown;
}

bool SettingsDialog::Locked(const std::string& parameter) const {
    return std::find(lastRun.locked.begin(), lastRun.locked.end(), parameter) != lastRun.locked.end();
}

// Always holds a message, so callers can return it directly; an empty optional means success.
std::optional<std::string> SettingsDialog::Refuse(const std::string& what) const {
    return "the settings dialog \"" + dialog.title + "\" of \"" + elementId + "\": " + what;
}

// Looks only at the page shown, so a field on another page can't be set. A field bound to an array
// row is not matched.
const gdl::UiItem* SettingsDialog::Field(const std::string& parameter) const {
    for (const gdl::UiItem* item : ShownItems())
        if (item->kind == gdl::UiKind::InField && item->parameter == parameter && item->row == 0) return item;
    return nullptr;
}

// The value goes into the working copy when the parameter script's offer
// takes it; the script then runs with the parameter's name.
std::optional<std::string> SettingsDialog::Take(const std::string& parameter, const gdl::Value& value) {
    Parameter* param = Named(values, parameter);
    if (param == nullptr || param->isArray) return Refuse("\"" + parameter + "\" is no single value");
    // The kinds must match exactly, as nothing is converted between text and number.
    if ((param->type == APIParT_CString) != value.isText)
        return Refuse("\"" + parameter + "\" takes " + (value.isText ? "no text" : "a text"));
    // The offer comes from the last successful run, and this check precedes the store so that a
    // refusal changes nothing.
    if (const gdl::ValueList* list = ListOf(lastRun.valueLists, parameter);
        list != nullptr && !Offers(*list, value))
        return Refuse(Shown(value) + " is not offered for \"" + parameter + "\"");
    if (value.isText)
        param->text = GS::UniString::FromUtf8(value.text).Chars();
    else
        param->real = value.number;
    // Must follow the store, since the script runs on the working copy. It may change other
    // values, so param is not used after this.
    Rebuild(ParameterChange{Context_SettingsDialog, parameter, 0});
    return std::nullopt;
}

std::optional<std::string> SettingsDialog::ClickButton(int buttonId) {
    if (!open) return Refuse("it is closed");
    for (const gdl::UiItem* item : ShownItems())
        if (item->kind == gdl::UiKind::Button && item->buttonKind == gdl::UiButtonKind::Function &&
            item->buttonId == buttonId) {
            // Rebuild replaces the items that the loop is pointing at, so the return has to follow
            // at once.
            Rebuild(ParameterChange{Context_SettingsDialog, "", buttonId});
            return std::nullopt;
        }
    return Refuse("the page shows no button " + std::to_string(buttonId));
}

std::optional<std::string> SettingsDialog::ClickText(const std::string& text) {
    if (!open) return Refuse("it is closed");
    // OK and Cancel are handled before the items, so a button in the script with either text isn't
    // reached by this call.
    if (text == "OK") {
        Ok();
        return std::nullopt;
    }
    if (text == "Cancel") {
        Cancel();
        return std::nullopt;
    }
    for (const gdl::UiItem* item : ShownItems()) {
        const bool pageButton =
            item->buttonKind == gdl::UiButtonKind::Next || item->buttonKind == gdl::UiButtonKind::Prev;
        if (item->kind != gdl::UiKind::Button || !pageButton || item->text != text) continue;
        // From page 2, Next asks for 3 and Prev for 1; the target must be among the dialog's page
        // numbers.
        const int step = item->buttonKind == gdl::UiButtonKind::Next ? 1 : -1;
        const int next = CurrentPage() + step;
        const bool exists = std::any_of(dialog.pages.begin(), dialog.pages.end(),
                                        [&](const gdl::UiPageInfo& page) { return page.number == next; });
        if (!exists) return Refuse("there is no page " + std::to_string(next));
        if (Named(values, kPageParameter) == nullptr) return Refuse("the part keeps no current page");
        gdl::Value page;
        page.number = next;
        // Turning the page is an ordinary parameter change: a value list can refuse it, and the
        // script runs with the page parameter's name.
        return Take(kPageParameter, page);
    }
    return Refuse("the page shows no page button \"" + text + "\"");
}

std::optional<std::string> SettingsDialog::SetValue(const std::string& parameter, double value) {
    if (!open) return Refuse("it is closed");
    const gdl::UiItem* item = Field(parameter);
    if (item == nullptr) return Refuse("the page shows no field for \"" + parameter + "\"");
    if (Locked(parameter)) return Refuse("\"" + parameter + "\" is locked");
    gdl::Value number;
    // A Boolean field stores only 0 or 1, so 5 becomes 1.
    number.number = item->parameterType == APIParT_Boolean ? (value != 0.0 ? 1.0 : 0.0) : value;
    return Take(parameter, number);
}

std::optional<std::string> SettingsDialog::SetText(const std::string& parameter, const std::string& text) {
    if (!open) return Refuse("it is closed");
    if (Field(parameter) == nullptr) return Refuse("the page shows no field for \"" + parameter + "\"");
    if (Locked(parameter)) return Refuse("\"" + parameter + "\" is locked");
    gdl::Value value;
    value.isText = true;
    value.text = text;
    return Take(parameter, value);
}

// Picking a row is setting that row's value, so Take still compares it with the list. A picture
// cell's own value can therefore be refused.
std::optional<std::string> SettingsDialog::SelectRow(const std::string& parameter, int row) {
    if (!open) return Refuse("it is closed");
    const gdl::UiItem* item = Field(parameter);
    if (item == nullptr) return Refuse("the page shows no pop-up for \"" + parameter + "\"");
    if (Locked(parameter)) return Refuse("\"" + parameter + "\" is locked");
    // The rows are copies, so the value handed to Take stays valid while Rebuild replaces the
    // lists and the dialog.
    const std::vector<gdl::Value> rows = RowsOf(*item, ListOf(lastRun.valueLists, parameter));
    if (rows.empty()) return Refuse("the field of \"" + parameter + "\" is no pop-up");
    if (row < 1 || static_cast<size_t>(row) > rows.size())
        return Refuse("the pop-up of \"" + parameter + "\" has no row " + std::to_string(row));
    return Take(parameter, rows[static_cast<size_t>(row - 1)]);
}

// A second call does nothing. If the object has gone, the dialog still closes as accepted, but no
// undo step is pushed and nothing is written.
void SettingsDialog::Ok() {
    if (!open) return;
    open = false;
    accepted = true;
    if (host.project().Find(guid) == nullptr) return;
    // Pushed before the write, while the object still has its old parameters. The record is then
    // looked up anew, so no pointer is held across the push.
    host.PushUndoStep();
    host.project().Find(guid)->params = values;
}

// The working copy remains readable through Values but never reaches the object.
void SettingsDialog::Cancel() {
    open = false;
}

} // namespace host
