#pragma once
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// A blank insurance form, read from its XFDL file (an XML description of the
// printed form) and laid out for the form editor: one page per XFDL page and,
// on each page, one item per fillable field, check box, printed label, ruled
// line and logo, each at the place where it stands on paper. The windows only
// turn these items into widgets; every position, size, font, colour, hint and
// tab position is decided here.
namespace zqx::forms {

enum class FormItemKind { TextField, CheckBox, Label, Line, Logo };
enum class LabelJustify { Left, Right, Center };

struct ItemColor
{
    int red = 0;
    int green = 0;
    int blue = 0;
    bool operator==(const ItemColor &) const = default;
};

struct FormItem
{
    FormItemKind kind = FormItemKind::TextField;
    QString sid;        // the XFDL item id
    QString name;       // field name (text fields and check boxes); the widget's objectName
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool visible = true;
    int fontSize = 0;   // points; 0 keeps the widget's font size
    bool bold = false;
    std::optional<ItemColor> color;
    QString hint;
    QString text;       // a label's caption, a text field's value
    bool checked = false;
    LabelJustify justify = LabelJustify::Left;
    bool wordWrap = false;     // a label given a width wraps its words
    bool sendToBack = false;   // labels lie behind the fields
    int tabPosition = -1;      // position in the page's XFDL tab chain; -1 outside it
    QString pictureFile;       // the logo's picture; empty with pictureMissing
    bool pictureMissing = false;
    QString fontName;          // empty keeps the widget's font family
    bool readOnly = false;     // shown but not typed in
    bool centred = false;      // a text field's text centred
    bool parentColor = false;  // a text field shown in its page's colour
    std::optional<ItemColor> textColor; // a text field's own text colour
};

struct FormPage
{
    QString objectName;   // "shtPage" + the element's index among the root's children
    QString caption;      // the page element's name
    std::optional<ItemColor> color;
    QList<FormItem> items;

    const FormItem *find(const QString &name) const;
    FormItem *find(const QString &name);
};

struct XfdlForm
{
    QString title;
    QString version;
    QString documentVersion;
    bool landscape = false;
    QList<FormPage> pages;
    QStringList fieldNames;   // every field name made, in creation order
    int minimumWindowWidth = 0; // the editor window is widened to at least this
    bool styledFields = false;  // built with the editor's field rules

    QString statusTitle() const { return title + QStringLiteral(" Doc Ver: ") + documentVersion; }
    QString statusVersion() const { return QStringLiteral("Ver. ") + version; }
};

// What the layout needs from outside the file.
struct XfdlLayoutOptions
{
    QString programDir;           // where the logo picture lies
    QString formNumber;           // the form list's FORMNUMBER, trimmed
    double printScale = 1.0;      // the print scale of "EMF Scale Factor"
    int holderCount = 0;          // certificate holders of the policy
    int borderWidth = 1;          // the platform's single border
    int dialogFrame = 3;          // the dialog frame
    int scrollBarWidth = 17;      // the vertical scroll bar
    int defaultFontHeight = 16;   // text height plus descent of the screen's default font
    int labelFontSize = 8;        // the editor's font size, which labels start with
    int windowWidth = 0;          // the editor window's width before the pages are built
    QString agencyCityStateZip;   // the agency's City + ", " + State + "  " + Zip
    // The editor's styling of text fields (field font, colours, read-only
    // lines, nudges): on when a form is opened for editing, off to read the
    // bare layout of the file.
    bool fieldRules = false;
    QString policyTable;          // the launched policy's table, for the field rules
    QString fieldFontName;        // the user's form font; empty: the editor's
    int fieldFontSize = 10;
    QString *insuredZip = nullptr; // the insured's ZIP, normalised by the field rules
    // Saved values of a saved form by field name (nothing for a blank form).
    std::function<std::optional<QString>(const QString &fieldName)> savedText;
    std::function<bool(const QString &fieldName)> savedCheck;
    // The prefill of a blank form: given every text field and check box once,
    // in the order they are built, after the field's own styling.
    std::function<void(FormItem &item)> prefill;
};

// Reads the form file and lays out its pages. Messages the file asks for
// (unsupported alignments, a label's unknown visibility) are shown through the
// message service while building goes on. Raises zqx::Error when the file
// cannot be read or the form cannot be built (a field name that cannot name a
// control, a name repeated on one page, a header text split in parts, a font
// size that is not a number).
XfdlForm readXfdlForm(const QString &filePath, const XfdlLayoutOptions &options);

// Hint texts: a line longer than 86 characters is broken at its last blank.
QString WrapHintText(const QString &text);

// True when every character is a digit or "-" (so also for "").
bool IsIntegerText(const QString &text);

// The print scale of the "EMF Scale Factor" setting (0 to 4 give 1.0 to 2.0;
// absent: 1.25, the setting's default of 1; anything else 1.0).
double printScaleSetting();

// What the editor shows and the messages of opening a form.
QString formWindowCaption(const QString &filePath, const QString &openFormName);
QString formDocumentName(const QString &windowCaption);
QString missingFormFileText();
QString formBuildErrorText(const QString &error);

} // namespace zqx::forms
