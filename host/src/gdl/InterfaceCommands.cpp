// The interface script's commands: the dialog, its pages, fields bound to
// parameters, texts, buttons, pictures, separators and the text style.
#include "Commands.hpp"

namespace gdl {

namespace {

// Handlers turn UI_ statements into the pages and items of the UiDialog behind in.out.dialog; in a
// run without a dialog they return before reading an argument. NewItem starts an item with the
// page and style in force, the handler fills it from the arguments, and Push appends it. UI_PAGE
// and UI_STYLE change that state for the items after them, so the order of statements matters.
// InterfaceCommands ties the statement names to the handlers.
UiItem NewItem(Interpreter& in, UiKind kind, const Instruction& ins) {
    UiItem item;
    item.kind = kind;
    item.page = in.uiPage;
    item.styleSize = in.uiStyleSize;
    item.styleBits = in.uiStyleBits;
    if (ins.tooltip) item.tooltip = in.EvalText(*ins.tooltip);
    return item;
}

// The cap makes a script that adds items in an endless loop fail instead of filling memory.
void Push(Interpreter& in, UiItem item) {
    if (in.out.dialog->items.size() >= 100000) in.Fail("too many dialog items");
    in.out.dialog->items.push_back(std::move(item));
}

// Reads four arguments in a row from the zero-based index `at`: x, y, width, height. Callers check
// the argument count first.
void Box(Interpreter& in, const Instruction& ins, size_t at, UiItem& item) {
    item.x = ArgNumber(in, ins, at);
    item.y = ArgNumber(in, ins, at + 1);
    item.width = ArgNumber(in, ins, at + 2);
    item.height = ArgNumber(in, ins, at + 3);
}

void Dialog(Interpreter& in, const Instruction& ins) {
    if (!in.out.dialog) return;
    CheckArgCount(in, ins, 1, 3);
    // The range check above lets 2 through, so a width without a height is refused here.
    if (ins.args.size() == 2) in.Fail("UI_DIALOG: a size needs its width and height");
    in.out.dialog->title = ArgText(in, ins, 0);
    // Without a size the dialog keeps the one it has: 0 by 0 at first, or that of an earlier
    // UI_DIALOG.
    if (ins.args.size() == 3) {
        in.out.dialog->width = ArgNumber(in, ins, 1);
        in.out.dialog->height = ArgNumber(in, ins, 2);
    }
}

void Page(Interpreter& in, const Instruction& ins) {
    if (!in.out.dialog) return;
    CheckArgCount(in, ins, 1, 4);
    UiPageInfo page;
    page.number = ArgInt(in, ins, 0, -1, 1'000'000);
    if (ins.args.size() >= 2) page.parent = ArgInt(in, ins, 1, -1, 1'000'000);
    if (ins.args.size() >= 3) page.title = ArgText(in, ins, 2);
    if (ins.args.size() >= 4) page.picture = ArgPicture(in, ins, 3);
    // Switches the page before the search for duplicates, so a script can return to an earlier
    // page and add items to it. The page's first title, parent and picture then stay.
    in.uiPage = page.number;
    for (const UiPageInfo& known : in.out.dialog->pages)
        if (known.number == page.number) return;
    in.out.dialog->pages.push_back(page);
}

// The bound parameter: a name as text ("name", "name[2]") or the parameter itself.
void BindParameter(Interpreter& in, const Instruction& ins, UiItem& item) {
    const Expr& expr = ArgExpr(in, ins, 0);
    if (const auto ref = in.ReferenceOf(expr)) {
        item.parameter = ref->name;
        item.row = ref->row;
        item.column = ref->column;
    } else {
        // Not a reference, so the argument must evaluate to text; that text is the whole name, and
        // row and column stay 0.
        const Scalar value = in.EvalScalar(expr);
        if (!value.isText) in.Fail(ins.name + ": argument 1 must name a parameter");
        item.parameter = value.text;
    }
    const host::Parameter* parameter = in.FindParameter(UpperCase(item.parameter));
    if (!parameter) in.Fail(ins.name + ": \"" + item.parameter + "\" is not a parameter");
    // The parameter's own spelling replaces the script's, because InField compares names exactly
    // when it looks for value lists.
    item.parameter = parameter->name;
    item.parameterType = parameter->type;
}

void InField(Interpreter& in, const Instruction& ins) {
    if (!in.out.dialog) return;
    const int variant = ins.variant;
    // 0 stands for the plain UI_INFIELD, so {1} is refused along with anything above {4}.
    if (variant != 0 && (variant < 2 || variant > 4))
        in.Fail("UI_INFIELD{" + std::to_string(variant) + "} is not known");
    CheckArgCount(in, ins, 5, SIZE_MAX);
    UiItem item = NewItem(in, UiKind::InField, ins);
    item.variant = variant;
    BindParameter(in, ins, item);
    Box(in, ins, 1, item);
    // Either the name and box alone, or all 13 leading arguments: 6 to 12 arguments fail.
    if (ins.args.size() > 5) {
        CheckArgCount(in, ins, 13, SIZE_MAX);
        item.method = ArgInt(in, ins, 5, 0, 1000);
        item.picture = ArgPicture(in, ins, 6);
        item.images = ArgInt(in, ins, 7, 0, 100000);
        item.rows = ArgInt(in, ins, 8, 0, 100000);
        for (size_t i = 9; i < 13; ++i)
            ArgNumber(in, ins, i); // cell and image sizes: the host's layout
        // Plain fields and {2} take two arguments per cell, {3} and {4} three. With 19 arguments,
        // 6 follow the leading 13: three cells for {2}, two for {3}. With 18, the 5 left fit
        // neither.
        const size_t stride = variant >= 3 ? 3 : 2;
        if ((ins.args.size() - 13) % stride != 0)
            in.Fail(ins.name + ": every cell needs its picture, text" + (stride == 3 ? " and value" : ""));
        for (size_t i = 13; i < ins.args.size(); i += stride) {
            UiCell cell;
            cell.image = ArgInt(in, ins, i, -1, 100000);
            cell.text = ArgText(in, ins, i + 1);
            if (stride == 3) {
                const Scalar value = in.EvalScalar(ArgExpr(in, ins, i + 2));
                // Keeps the value's kind, so a text value is not turned into a number.
                cell.value = Value{value.isText, value.number, value.text};
            }
            item.cells.push_back(std::move(cell));
        }
    }
    for (const ValueList& list : in.valueLists)
        if (list.parameter == item.parameter) item.valueList.push_back(list);
    if (variant <= 2 && !item.cells.empty() &&
        !item.valueList.empty()) { // {2}: the cells stand for the VALUES
        // Cells and values of the first list are paired by position until either runs out: with
        // three cells and two values, the third cell has no value.
        const ValueList& list = item.valueList.front();
        for (size_t i = 0; i < item.cells.size() && i < list.values.size(); ++i)
            item.cells[i].value = list.values[i];
    }
    Push(in, std::move(item));
}

void OutField(Interpreter& in, const Instruction& ins) {
    if (!in.out.dialog) return;
    CheckArgCount(in, ins, 5, 6);
    UiItem item = NewItem(in, UiKind::OutField, ins);
    item.text = ArgText(in, ins, 0);
    Box(in, ins, 1, item);
    if (ins.args.size() == 6) item.flags = ArgInt(in, ins, 5, 0, 1 << 20);
    Push(in, std::move(item));
}

// The type comes as a keyword argument, not as an expression to evaluate. Nothing is returned
// after the last Fail, so Fail must not return.
UiButtonKind ButtonKind(Interpreter& in, const Instruction& ins) {
    if (ins.args.empty() || ins.args[0].kind != Arg::Keyword)
        in.Fail(ins.name + ": argument 1 must be UI_FUNCTION, UI_NEXT, UI_PREV or UI_LINK");
    const std::string& word = ins.args[0].keyword;
    if (word == "UI_FUNCTION") return UiButtonKind::Function;
    if (word == "UI_NEXT") return UiButtonKind::Next;
    if (word == "UI_PREV") return UiButtonKind::Prev;
    if (word == "UI_LINK") return UiButtonKind::Link;
    in.Fail(ins.name + ": " + word + " is not a button type");
}

// UI_BUTTON type, text, x, y, w, h [, id [, url]]; UI_PICT_BUTTON adds the picture after the text.
void Button(Interpreter& in, const Instruction& ins, bool withPicture) {
    if (!in.out.dialog) return;
    // The number of required arguments, which is also the index of the optional id.
    const size_t base = withPicture ? 7 : 6;
    CheckArgCount(in, ins, base, base + 2);
    UiItem item = NewItem(in, UiKind::Button, ins);
    item.buttonKind = ButtonKind(in, ins);
    item.text = ArgText(in, ins, 1);
    if (withPicture) item.picture = ArgPicture(in, ins, 2);
    // The box is the last four required arguments: it starts at index 2 for UI_BUTTON and at 3
    // when a picture comes before it.
    Box(in, ins, base - 4, item);
    if (ins.args.size() > base) item.buttonId = ArgInt(in, ins, base, -2'000'000'000, 2'000'000'000);
    // The url is evaluated, but its text is not kept in the item.
    if (ins.args.size() > base + 1) ArgText(in, ins, base + 1);
    Push(in, std::move(item));
}

// The command table calls handlers with the interpreter and instruction only, so this and
// PictureButton fix the extra flag.
void TextButton(Interpreter& in, const Instruction& ins) {
    Button(in, ins, false);
}
void PictureButton(Interpreter& in, const Instruction& ins) {
    Button(in, ins, true);
}

void Pict(Interpreter& in, const Instruction& ins) {
    if (!in.out.dialog) return;
    CheckArgCount(in, ins, 3, 6);
    // Allowed are 3, 5 or 6 arguments; flags can only follow a full size. With 3, width and height
    // stay 0.
    if (ins.args.size() == 4) in.Fail("UI_PICT: a size needs its width and height");
    UiItem item = NewItem(in, UiKind::Picture, ins);
    item.picture = ArgPicture(in, ins, 0);
    item.x = ArgNumber(in, ins, 1);
    item.y = ArgNumber(in, ins, 2);
    if (ins.args.size() >= 5) {
        item.width = ArgNumber(in, ins, 3);
        item.height = ArgNumber(in, ins, 4);
    }
    if (ins.args.size() == 6) item.flags = ArgInt(in, ins, 5, 0, 1 << 20);
    Push(in, std::move(item));
}

void Separator(Interpreter& in, const Instruction& ins) {
    if (!in.out.dialog) return;
    const auto v = ArgNumbers(in, ins, 4, 4);
    UiItem item = NewItem(in, UiKind::Separator, ins);
    item.x = v[0];
    item.y = v[1];
    // The last two numbers are the end point, not a width and height, so the item's size stays 0.
    item.to = {v[2], v[3]};
    Push(in, std::move(item));
}

void GroupBox(Interpreter& in, const Instruction& ins) {
    if (!in.out.dialog) return;
    CheckArgCount(in, ins, 5, 5);
    UiItem item = NewItem(in, UiKind::GroupBox, ins);
    item.text = ArgText(in, ins, 0);
    Box(in, ins, 1, item);
    Push(in, std::move(item));
}

// Sets no item itself: the values are copied by NewItem into later items, and those already pushed
// keep theirs.
void Style(Interpreter& in, const Instruction& ins) {
    if (!in.out.dialog) return;
    CheckArgCount(in, ins, 2, 2);
    in.uiStyleSize = ArgInt(in, ins, 0, 0, 2);
    in.uiStyleBits = ArgInt(in, ins, 1, 0, 1 << 20);
}

// UI_PICT_PUSHCHECKBUTTON name, picture, x, y, w, h; UI_PUSHCHECKBUTTON name, text, x, y, w, h
void Toggle(Interpreter& in, const Instruction& ins, bool withPicture) {
    if (!in.out.dialog) return;
    CheckArgCount(in, ins, 6, 6);
    UiItem item = NewItem(in, UiKind::Toggle, ins);
    // Takes argument 1, the parameter; the picture or text is the next one and the box starts at
    // index 2 in both forms.
    BindParameter(in, ins, item);
    if (withPicture) {
        item.picture = ArgPicture(in, ins, 1);
    } else {
        item.text = ArgText(in, ins, 1);
    }
    Box(in, ins, 2, item);
    Push(in, std::move(item));
}

void PictureToggle(Interpreter& in, const Instruction& ins) {
    Toggle(in, ins, true);
}
void TextToggle(Interpreter& in, const Instruction& ins) {
    Toggle(in, ins, false);
}

// Lets a statement be known to the table yet have no effect; its arguments are neither counted nor
// evaluated here.
void Ignore(Interpreter&, const Instruction&) {}

} // namespace

// The table is built on the first call and lives until the program ends, so callers may keep the
// reference. A new statement needs its handler above and a row here.
const std::vector<CommandEntry>& InterfaceCommands() {
    static const std::vector<CommandEntry> table{
        {"UI_DIALOG", Dialog},
        {"UI_PAGE", Page},
        {"UI_CURRENT_PAGE", Ignore},
        {"UI_INFIELD", InField},
        {"UI_OUTFIELD", OutField},
        {"UI_BUTTON", TextButton},
        {"UI_PICT_BUTTON", PictureButton},
        {"UI_PICT", Pict},
        {"UI_SEPARATOR", Separator},
        {"UI_GROUPBOX", GroupBox},
        {"UI_STYLE", Style},
        {"UI_PICT_PUSHCHECKBUTTON", PictureToggle},
        {"UI_PUSHCHECKBUTTON", TextToggle},
    };
    return table;
}

} // namespace gdl
