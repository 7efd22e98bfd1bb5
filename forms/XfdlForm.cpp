/*
 * Reads an XFDL form file, which is XML, into an XfdlForm of pages and placed items for the
 * editor. readXfdlForm parses the document and takes title and versions from the globalpage. It
 * skips pages whose sid contains LOCK and runs one PageBuilder for each remaining page. The
 * builder walks the page's children in document order, creating and placing items; each item with
 * a sid is recorded so later items can be placed relative to it. Saved values, prefill and style
 * rules arrive as callbacks in XfdlLayoutOptions, and the builder widens form.minimumWindowWidth
 * as extents are read.
 */
#include "XfdlForm.h"

#include "FieldNames.h"
#include "FormFields.h"

#include "core/app/Errors.h"
#include "core/app/MessageService.h"
#include "core/app/Registry.h"

#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QtEndian>

#include <cmath>

namespace zqx::forms {

namespace {

// Line break used in the hint and error texts built here.
const QString CR = QStringLiteral("\r");

// An element that holds text only (one or more text nodes and nothing else).
bool isTextElement(const QDomElement &e)
{
    // An element with no children, with a child element, or with any other non-text node such as a
    // comment is not a text element.
    const QDomNodeList nodes = e.childNodes();
    if (nodes.isEmpty())
        return false;
    for (int i = 0; i < nodes.size(); ++i)
        if (!nodes.at(i).isText())
            return false;
    return true;
}

// The text of a header element; one made of several text parts is refused,
// as the form would otherwise show a title put together by guesswork.
QString singleText(const QDomElement &e)
{
    // Counts text nodes rather than joining them; with none, the result is an empty string. The
    // thrown Error passes out of readFormHeader and readXfdlForm, so no form is returned.
    const QDomNodeList nodes = e.childNodes();
    int texts = 0;
    QString value;
    for (int i = 0; i < nodes.size(); ++i) {
        if (nodes.at(i).isText()) {
            ++texts;
            value = nodes.at(i).nodeValue();
        }
    }
    if (texts > 1)
        throw Error(QStringLiteral("The element \"") + e.tagName() + QStringLiteral("\" holds more than one text."));
    return value;
}

QList<QDomElement> childElements(const QDomElement &parent)
{
    // Element children only, in document order; text and comments between them are dropped.
    QList<QDomElement> list;
    for (QDomElement e = parent.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        list << e;
    return list;
}

bool hasChildElements(const QDomElement &e)
{
    return !e.firstChildElement().isNull();
}

int integerOrZero(const QString &text)
{
    // "12" gives 12. Text that toInt rejects gives 0, such as "-" or "", both of which
    // IsIntegerText accepts.
    bool ok = false;
    const int v = text.toInt(&ok);
    return ok ? v : 0;
}

// Halves to even, as the placement of "after" has always rounded.
int roundHalfEven(double value)
{
    // 2.5 gives 2 and 3.5 gives 4. Anything not exactly halfway rounds to nearest, so 71.43 gives
    // 71.
    const double floor = std::floor(value);
    const double diff = value - floor;
    if (diff > 0.5)
        return int(floor) + 1;
    if (diff < 0.5)
        return int(floor);
    return (std::fmod(floor, 2.0) == 0.0) ? int(floor) : int(floor) + 1;
}

// The size of a PNG picture from its header; nothing when it is not one.
std::optional<std::pair<int, int>> pngSize(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Following the PNG format, the first 8 bytes are the signature and bytes 12 to 15 hold the
    // first chunk's type. Width and height are big-endian 32-bit numbers at 16 and 20. A short,
    // unreadable or non-PNG file gives nothing.
    const QByteArray head = file.read(24);
    if (head.size() < 24 || !head.startsWith("\x89PNG\r\n\x1a\n") || head.mid(12, 4) != "IHDR")
        return std::nullopt;
    const int width = int(qFromBigEndian<quint32>(head.constData() + 16));
    const int height = int(qFromBigEndian<quint32>(head.constData() + 20));
    return std::make_pair(width, height);
}

// A placed item's geometry keyed by sid, plus the reference that was current when it was recorded.
struct LocationRow
{
    QString sid;
    int left, top, width, height;
    QString parentSid;
};

class PageBuilder
{
public:
    // Holds references to the options, form and page, so it must not outlive readXfdlForm's
    // locals; one builder serves one page.
    PageBuilder(const XfdlLayoutOptions &options, XfdlForm &form, FormPage &page, const QDomElement &element)
        : m_options(options)
        , m_form(form)
        , m_page(page)
        , m_element(element)
    {
    }

    void build()
    {
        // Document order matters: relative placement and help lookup only see items created
        // earlier on the page.
        const QList<QDomElement> children = childElements(m_element);
        for (const QDomElement &child : children) {
            const QString tag = child.tagName();
            if (tag == QLatin1String("global"))
                applyPageGlobal(child);
            else if (tag == QLatin1String("field"))
                createTextField(child);
            else if (tag == QLatin1String("check"))
                createCheckBox(child);
            else if (tag == QLatin1String("help"))
                applyHelpItem(child);
            else if (tag == QLatin1String("label"))
                createLabel(child);
            else if (tag == QLatin1String("line"))
                createLine(child);
            else if (tag == QLatin1String("data"))
                createLogo(child);
        }
        // Both passes run after all items exist, since the tab chain and address fields can name
        // items anywhere on the page.
        setTabOrderFromNext();
        fillAddressLines();
    }

private:
    // --- location table -------------------------------------------------
    void record(const FormItem &item)
    {
        // Only items with a sid are recorded, after their final placement; a check box is recorded
        // at its centred 16 by 16 size.
        m_locations.append({item.sid, item.left, item.top, item.width, item.height, m_currentReference});
    }
    const LocationRow *row(const QString &sid) const
    {
        // The first row with the sid wins. The returned pointer points into m_locations and is
        // used at once, before any further append.
        if (sid.isEmpty())
            return nullptr;
        for (const LocationRow &r : m_locations)
            if (r.sid == sid)
                return &r;
        return nullptr;
    }
    // An empty or unknown reference gives 0 for every value, so a placement against it is made
    // from the origin with zero size.
    int refLeft(const QString &sid) const { const LocationRow *r = row(sid); return r ? r->left : 0; }
    int refTop(const QString &sid) const { const LocationRow *r = row(sid); return r ? r->top : 0; }
    int refWidth(const QString &sid) const { const LocationRow *r = row(sid); return r ? r->width : 0; }
    int refHeight(const QString &sid) const { const LocationRow *r = row(sid); return r ? r->height : 0; }

    // --- names ------------------------------------------------------------
    void nameItem(FormItem &item)
    {
        // An empty derived name leaves the item unnamed and out of fieldNames. A duplicate is
        // refused within this page only, since m_names belongs to one builder, while fieldNames
        // gathers names from all pages.
        item.name = MakeFieldName(item.sid);
        if (item.name.isEmpty())
            return;
        if (item.name.at(0).isDigit())
            throw Error(QStringLiteral("\"") + item.name + QStringLiteral("\" is not a valid component name."));
        if (m_names.contains(item.name))
            throw Error(QStringLiteral("A component named ") + item.name + QStringLiteral(" already exists."));
        m_names.insert(item.name);
        m_form.fieldNames << item.name;
    }

    FieldStyleContext styleContext() const
    {
        // A copy of the option values that the field rules read.
        FieldStyleContext c;
        c.formNumber = m_options.formNumber;
        c.policyTable = m_options.policyTable;
        c.fieldFontName = m_options.fieldFontName;
        c.fieldFontSize = m_options.fieldFontSize;
        c.insuredZip = m_options.insuredZip;
        return c;
    }

    // --- attributes -------------------------------------------------------
    void applyFontInfo(const QDomElement &fontinfo, FormItem &item)
    {
        // "bold" is applied after the loop, so it wins over "plain" in either order. An ae whose
        // text is empty or "-" passes IsIntegerText, fails toInt and throws.
        bool makeBold = false;
        for (const QDomElement &ae : childElements(fontinfo)) {
            if (ae.tagName() != QLatin1String("ae"))
                continue;
            const QString text = ae.text();
            if (text == QLatin1String("plain")) {
                item.bold = false;
            } else if (text == QLatin1String("bold")) {
                makeBold = true;
            } else if (IsIntegerText(text)) {
                bool ok = false;
                const int size = text.toInt(&ok);
                if (!ok)
                    throw Error(QStringLiteral("'") + text + QStringLiteral("' is not a valid font size."));
                item.fontSize = size;
            }
        }
        if (makeBold)
            item.bold = true;
    }

    static ItemColor readColor(const QDomElement &bgcolor)
    {
        // Integer ae values are taken in order as red, green and blue, each masked to 8 bits (300
        // gives 44, -1 gives 255). Missing ones are 0, and extras are ignored.
        QList<int> parts;
        for (const QDomElement &ae : childElements(bgcolor))
            if (ae.tagName() == QLatin1String("ae") && IsIntegerText(ae.text()))
                parts << (integerOrZero(ae.text()) & 0xFF);
        ItemColor c;
        c.red = parts.value(0);
        c.green = parts.value(1);
        c.blue = parts.value(2);
        return c;
    }

    void applyItemLocation(const QDomElement &location, FormItem &item)
    {
        enum class Mode { None, Absolute, Extent };
        // Only text fields and labels have their absolute top moved down by the dialog frame.
        const bool movesDown = item.kind == FormItemKind::TextField || item.kind == FormItemKind::Label;
        bool firstPending = false;
        for (const QDomElement &group : childElements(location)) {
            if (group.tagName() != QLatin1String("ae") || !group.hasChildNodes())
                continue;
            Mode mode = Mode::None;
            const QList<QDomElement> parts = childElements(group);
            // The second part's text serves as the reference for any relative or align keyword in
            // this group.
            const QString reference = parts.size() >= 2 ? parts.at(1).text() : QString();
            for (const QDomElement &part : parts) {
                if (!isTextElement(part))
                    continue;
                const QString text = part.text();
                // A mode keyword arms firstPending: the next integer is the left (absolute) or the
                // width (extent), and every integer after it is the top or the height.
                if (text == QLatin1String("absolute")) {
                    mode = Mode::Absolute;
                    firstPending = true;
                } else if (text == QLatin1String("extent")) {
                    mode = Mode::Extent;
                    firstPending = true;
                } else if (text == QLatin1String("TOOLBAR")) {
                    // A toolbar item is hidden and the rest of this group is skipped; later groups
                    // are still read.
                    item.visible = false;
                    break;
                } else if (text == QLatin1String("before") || text == QLatin1String("after")
                           || text == QLatin1String("above") || text == QLatin1String("below")) {
                    // The reference is stored even when empty, and record() copies it into the
                    // row's parentSid.
                    m_currentReference = reference;
                    if (reference.isEmpty())
                        continue;
                    // The item takes the reference's size and sits beside it. For a reference at
                    // left 10, top 20, 50 by 15, "below" gives left 10, top 35. "after" gives left
                    // 10 + 36 (50 / 1.4 = 35.7, rounded), top 20.
                    const int rl = refLeft(reference), rt = refTop(reference);
                    const int rw = refWidth(reference), rh = refHeight(reference);
                    item.width = rw;
                    item.height = rh;
                    if (text == QLatin1String("before")) {
                        item.top = rt + 20;
                        item.left = rl - rw;
                    } else if (text == QLatin1String("after")) {
                        item.top = rt;
                        item.left = rl + roundHalfEven(rw / 1.4);
                    } else if (text == QLatin1String("above")) {
                        item.top = rt - rh;
                        item.left = rl;
                    } else {
                        item.top = rt + rh;
                        item.left = rl;
                    }
                } else if (text.startsWith(QLatin1String("align"))) {
                    m_currentReference = reference;
                    applyAlignment(text, reference, item);
                } else if (IsIntegerText(text)) {
                    const int v = integerOrZero(text);
                    if (firstPending) {
                        if (mode == Mode::Absolute) {
                            item.left = v;
                        } else if (mode == Mode::Extent) {
                            item.width = v;
                            // Uses the left known so far. With left 100, border 1, frame 3 and
                            // scroll bar 17, the window needs 100 + 2 + 6 + 17 + 27 = 152.
                            const int needed = item.left + 2 * m_options.borderWidth + 2 * m_options.dialogFrame
                                + m_options.scrollBarWidth + 27;
                            m_form.minimumWindowWidth = std::max(m_form.minimumWindowWidth, needed);
                            if (item.kind == FormItemKind::Label) {
                                item.wordWrap = true;
                                item.top += 2;
                            } else if (item.kind == FormItemKind::TextField) {
                                item.width -= 2 * m_options.borderWidth;
                            }
                        }
                        firstPending = false;
                    } else if (mode == Mode::Absolute) {
                        item.top = v + (movesDown ? m_options.dialogFrame : 0);
                    } else if (mode == Mode::Extent) {
                        item.height = v;
                        if (item.kind == FormItemKind::TextField) {
                            // A text field's height loses two frame widths, and its width loses 4
                            // more on top of the two border widths already taken off.
                            item.height -= 2 * m_options.dialogFrame;
                            item.width -= 4;
                        }
                    }
                }
                // Any other text ("within" and the names after it) places nothing.
            }
        }
    }

    void applyAlignment(const QString &keyword, const QString &reference, FormItem &item)
    {
        static const QStringList unsupported = {
            "alignb2b", "alignb2c", "alignb2t", "alignc2b", "alignc2l", "alignc2r",
            "alignc2t", "alignhorizbetween", "alignl2c", "alignl2l", "alignl2r", "alignr2c",
            "alignr2l", "alignr2r", "alignt2b", "alignt2c", "alignvertbetween"};
        if (keyword == QLatin1String("alignt2t")) {
            item.top = refTop(reference);
        } else if (keyword == QLatin1String("alignvertc2c")) {
            // Reference at top 100 with height 20 and an item 10 high: top = 100 + 10 - 5 = 105. A
            // zero height first takes the default font height.
            item.top = refTop(reference) + refHeight(reference) / 2;
            if (item.height == 0)
                item.height = m_options.defaultFontHeight;
            item.top -= item.height / 2;
        } else if (keyword == QLatin1String("alignhorizc2c")) {
            item.left = refLeft(reference) + refWidth(reference) / 2 - item.width / 2;
        } else if (unsupported.contains(keyword)) {
            // Listed keywords raise a warning dialog and place nothing; any other align keyword is
            // ignored silently.
            MyMessageDialog(QStringLiteral("Report these letters to ZQX: \"") + keyword + QStringLiteral("\"."),
                            mtWarning, tcbOk, QStringLiteral("ALERT"));
        }
    }

    // --- items ------------------------------------------------------------
    void applyPageGlobal(const QDomElement &global)
    {
        // When several bgcolor children exist, the last one sets the page colour.
        for (const QDomElement &child : childElements(global))
            if (child.tagName() == QLatin1String("bgcolor") && hasChildElements(child))
                m_page.color = readColor(child);
    }

    void createTextField(const QDomElement &element)
    {
        if (!hasChildElements(element))
            return;
        FormItem item;
        item.kind = FormItemKind::TextField;
        // Default size, kept when the file gives no extent.
        item.width = 185;
        item.height = 89;
        item.sid = element.attribute(QStringLiteral("sid"));
        // Cleared so that record() does not copy the previous item's reference.
        m_currentReference.clear();
        if (element.hasAttribute(QStringLiteral("sid")))
            nameItem(item);
        for (const QDomElement &child : childElements(element)) {
            const QString tag = child.tagName();
            if (tag == QLatin1String("fontinfo") && hasChildElements(child)) {
                applyFontInfo(child, item);
                // The font rules run right after each fontinfo, so they override the file's font
                // for this field.
                if (m_options.fieldRules)
                    applyFieldFontRules(item, styleContext());
            } else if (tag == QLatin1String("itemlocation") && hasChildElements(child)) {
                applyItemLocation(child, item);
            } else if (tag == QLatin1String("help") && isTextElement(child)) {
                item.hint = child.text();
            } else if (tag == QLatin1String("bgcolor") && hasChildElements(child)) {
                item.color = readColor(child);
            }
        }
        // The last steps run in order: saved text, then placement rules, then prefill. Prefill
        // therefore sees the saved text and can replace it or the placement.
        if (m_options.savedText && !item.name.isEmpty())
            item.text = m_options.savedText(item.name).value_or(QString());
        if (m_options.fieldRules)
            applyFieldPlacementRules(item, styleContext());
        if (m_options.prefill)
            m_options.prefill(item);
        m_page.items.append(item);
        if (element.hasAttribute(QStringLiteral("sid")))
            record(item);
    }

    void createCheckBox(const QDomElement &element)
    {
        if (!hasChildElements(element))
            return;
        FormItem item;
        item.kind = FormItemKind::CheckBox;
        item.width = 97;
        item.height = 17;
        item.sid = element.attribute(QStringLiteral("sid"));
        m_currentReference.clear();
        if (element.hasAttribute(QStringLiteral("sid")))
            nameItem(item);
        for (const QDomElement &child : childElements(element)) {
            const QString tag = child.tagName();
            if (tag == QLatin1String("fontinfo") && hasChildElements(child))
                applyFontInfo(child, item);
            else if (tag == QLatin1String("itemlocation") && hasChildElements(child))
                applyItemLocation(child, item);
            else if (tag == QLatin1String("help") && isTextElement(child))
                item.hint = child.text();
        }
        // The box is drawn 16 x 16 in the middle of the place it was given.
        item.left += (item.width - 16) / 2;
        // With the default 97 by 17 at left 0, top 0, the box moves to left 40 and stays at top 0
        // (integer division).
        item.top += (item.height - 16) / 2;
        item.width = 16;
        item.height = 16;
        if (m_options.savedCheck && !item.name.isEmpty())
            item.checked = m_options.savedCheck(item.name);
        if (m_options.prefill)
            m_options.prefill(item);
        m_page.items.append(item);
        if (element.hasAttribute(QStringLiteral("sid")))
            record(item);
    }

    void createLabel(const QDomElement &element)
    {
        if (!hasChildElements(element))
            return;
        FormItem item;
        item.kind = FormItemKind::Label;
        item.height = m_options.defaultFontHeight;
        item.fontSize = m_options.labelFontSize;
        item.sid = element.attribute(QStringLiteral("sid"));
        // Only the first value child is read; a literal "null" or the GRAYLOGODATA placeholder
        // leaves the label empty.
        const QDomElement value = element.firstChildElement(QStringLiteral("value"));
        if (!value.isNull() && isTextElement(value) && value.text() != QLatin1String("null"))
            item.text = value.text();
        if (item.text == QLatin1String("GRAYLOGODATA"))
            item.text.clear();
        m_currentReference.clear();
        for (const QDomElement &child : childElements(element)) {
            // Children without content are skipped. A location is applied only while the label is
            // still visible, so a visible "off" or a TOOLBAR in an earlier itemlocation keeps
            // later locations from being applied.
            if (!child.hasChildNodes())
                continue;
            const QString tag = child.tagName();
            if (tag == QLatin1String("itemlocation")) {
                if (item.visible)
                    applyItemLocation(child, item);
            } else if (tag == QLatin1String("fontinfo")) {
                applyFontInfo(child, item);
            } else if (tag == QLatin1String("justify")) {
                if (child.text() == QLatin1String("right"))
                    item.justify = LabelJustify::Right;
                else if (child.text() == QLatin1String("center"))
                    item.justify = LabelJustify::Center;
            } else if (tag == QLatin1String("visible")) {
                // Only "off" is understood; any other value raises an information dialog and keeps
                // the label visible.
                if (child.text() == QLatin1String("off"))
                    item.visible = false;
                else
                    MyMessageDialog(QStringLiteral("Problem creating node: ") + tag + QStringLiteral(". ")
                                        + QStringLiteral("Please report this to Morvane, Inc."),
                                    mtInformation, tcbOk);
            }
        }
        item.sendToBack = true;
        // Exact comparisons, matching factor values that printScaleSetting returns.
        if (m_options.printScale == 1.25 || m_options.printScale == 1.5)
            item.fontSize += 1;
        // Width is estimated as one font size per character, replacing any extent: size 8 and 20
        // characters give 160.
        item.width = item.fontSize * int(item.text.size());
        // On form 37 this one label is made four times the wider of the window width and the
        // minimum width.
        if (m_options.formNumber == QLatin1String("37")
            && item.text.trimmed().contains(
                QLatin1String("I CERTIFY THAT I AM NOT AWARE OF ANY LOSSES, ACCIDENTS OR")))
            item.width = 4 * std::max(m_options.windowWidth, m_form.minimumWindowWidth);
        m_page.items.append(item);
        if (element.hasAttribute(QStringLiteral("sid")))
            record(item);
    }

    void createLine(const QDomElement &element)
    {
        if (!hasChildElements(element))
            return;
        FormItem item;
        item.kind = FormItemKind::Line;
        item.width = 65;
        item.height = 65;
        item.sid = element.attribute(QStringLiteral("sid"));
        m_currentReference.clear();
        // Only the first itemlocation child is used; 65 by 65 stays when there is none.
        const QDomElement location = element.firstChildElement(QStringLiteral("itemlocation"));
        if (!location.isNull() && hasChildElements(location))
            applyItemLocation(location, item);
        m_page.items.append(item);
        if (element.hasAttribute(QStringLiteral("sid")))
            record(item);
    }

    void createLogo(const QDomElement &element)
    {
        if (!hasChildElements(element))
            return;
        // Only data elements naming one of the two logo files (any case) become an item; any other
        // data is ignored.
        bool isLogo = false;
        for (const QDomElement &child : childElements(element)) {
            if (child.tagName() != QLatin1String("filename"))
                continue;
            const QString name = child.text().toLower();
            if (name == QLatin1String("autogray_acord (r)") || name == QLatin1String("acord (r) grey.png")) {
                isLogo = true;
                break;
            }
        }
        if (!isLogo)
            return;
        FormItem item;
        item.kind = FormItemKind::Logo;
        item.sid = element.attribute(QStringLiteral("sid"));
        item.left = 1;
        item.top = 0;
        QString dir = m_options.programDir;
        if (!dir.isEmpty() && !dir.endsWith(QLatin1Char('/')))
            dir += QLatin1Char('/');
        // The picture comes from programDir, not from the form file; its PNG size less 3 in each
        // dimension becomes the item's size.
        const QString picture = dir + QStringLiteral("AcordLogoWhite.png");
        if (const auto size = pngSize(picture)) {
            item.pictureFile = picture;
            item.width = size->first - 3;
            item.height = size->second - 3;
        } else {
            // A missing logo costs the form its logo, not the whole form.
            item.pictureMissing = true;
            item.width = 120;
            item.height = 40;
        }
        // Logos are never recorded, so nothing can be placed relative to them.
        m_page.items.append(item);
    }

    void applyHelpItem(const QDomElement &element)
    {
        // A help element needs a sid and a value child. The match is the first text field or check
        // box whose hint equals that sid, as copied from its own help child, so only fields
        // created earlier can match.
        if (!hasChildElements(element) || !element.hasAttribute(QStringLiteral("sid")))
            return;
        const QDomElement value = element.firstChildElement(QStringLiteral("value"));
        if (value.isNull())
            return;
        const QString sid = element.attribute(QStringLiteral("sid"));
        for (FormItem &item : m_page.items) {
            if (item.kind != FormItemKind::TextField && item.kind != FormItemKind::CheckBox)
                continue;
            if (item.hint != sid)
                continue;
            item.hint = WrapHintText(value.text());
            if (item.name == QLatin1String("CertificateHolderFullNmA") || item.name == QLatin1String("AddIntFullNmA")) {
                // Holder fields gain an extra hint line when fewer than 2 holders exist, and
                // otherwise get a replacement hint.
                if (m_options.holderCount < 2)
                    item.hint += CR + QStringLiteral("OR") + CR
                        + QStringLiteral("    Ctrl Dbl-Click to pick from the complete Lenders/Certificate holder "
                                         "list.");
                else
                    item.hint = QStringLiteral("Dbl-Click to select Cert-holders for this policy.");
            }
            // Only one field is updated per help element.
            return;
        }
    }

    // --- after the items --------------------------------------------------
    void setTabOrderFromNext()
    {
        // Follows the next chain from the page global's next. Each sid maps through MakeFieldName
        // to a text field or check box, which gets positions 0, 1, 2 in turn. The chain ends at an
        // unknown name, a non-field, or an element without next.
        const QDomElement global = m_element.firstChildElement(QStringLiteral("global"));
        if (global.isNull() || !hasChildElements(global))
            return;
        const QDomElement first = global.firstChildElement(QStringLiteral("next"));
        if (first.isNull() || !isTextElement(first) || first.text() == QLatin1String("null"))
            return;
        QString id = first.text();
        int position = 0;
        while (!id.isEmpty()) {
            const QString name = MakeFieldName(id);
            FormItem *control = nullptr;
            for (FormItem &item : m_page.items)
                if ((item.kind == FormItemKind::TextField || item.kind == FormItemKind::CheckBox)
                    && !item.name.isEmpty() && item.name == name) {
                    control = &item;
                    break;
                }
            // A chain that comes back to a control it has passed ends there.
            if (!control || control->tabPosition >= 0)
                break;
            control->tabPosition = position++;
            QString nextId;
            // The element with that sid is looked up among the page's children; only the first
            // such element's next is followed.
            for (const QDomElement &child : childElements(m_element)) {
                if (child.attribute(QStringLiteral("sid")) != id)
                    continue;
                const QDomElement next = child.firstChildElement(QStringLiteral("next"));
                if (!next.isNull() && isTextElement(next))
                    nextId = next.text();
                break;
            }
            id = nextId;
        }
    }

    void fillAddressLines()
    {
        FormItem *agencyLine = m_page.find(QStringLiteral("ProMailAddrLn2A"));
        if (agencyLine && agencyLine->kind == FormItemKind::TextField && agencyLine->text.trimmed().isEmpty()) {
            agencyLine->text = m_options.agencyCityStateZip;
            for (const char *name : {"ProMailAddrCityNmA", "ProMailAddrStOrProvCdA", "ProMailAddrPostCdA"})
                if (FormItem *f = m_page.find(QLatin1String(name)); f && f->kind == FormItemKind::TextField)
                    f->text.clear();
        }
        FormItem *insuredLine = m_page.find(QStringLiteral("NmdInsdMailAddrLn2A"));
        // Skipped for any form number containing "50", e.g. "50" or "150". The line is built as
        // "City, ST  Zip"; with all three blank it becomes a comma and three blanks.
        if (insuredLine && insuredLine->kind == FormItemKind::TextField && insuredLine->text.trimmed().isEmpty()
            && !m_options.formNumber.contains(QLatin1String("50"))) {
            auto textOf = [this](const char *name) {
                const FormItem *f = m_page.find(QLatin1String(name));
                return f && f->kind == FormItemKind::TextField ? f->text.trimmed() : QString();
            };
            insuredLine->text = textOf("NmdInsdMailAddrCityNmA") + QStringLiteral(", ")
                + textOf("NmdInsdMailAddrStOrProvCdA") + QStringLiteral("  ") + textOf("NmdInsdMailAddrPostCdA");
            for (const char *name : {"NmdInsdMailAddrCityNmA", "NmdInsdMailAddrStOrProvCdA", "NmdInsdMailAddrPostCdA"})
                if (FormItem *f = m_page.find(QLatin1String(name)); f && f->kind == FormItemKind::TextField)
                    f->text.clear();
        }
    }

    const XfdlLayoutOptions &m_options;
    XfdlForm &m_form;
    FormPage &m_page;
    QDomElement m_element;
    QList<LocationRow> m_locations; // this page's items only
    // Names given on this page, for the duplicate check in nameItem.
    QSet<QString> m_names;
    // The reference of the last relative or align keyword. It is cleared as each field, box, label
    // or line starts, and copied into the row that record() appends.
    QString m_currentReference;
};

void readFormHeader(const QDomElement &globalpage, XfdlForm &form)
{
    // First pass: title and version from every formid in every global, with a later one
    // overwriting an earlier.
    for (const QDomElement &global : childElements(globalpage)) {
        if (global.tagName() != QLatin1String("global") || !hasChildElements(global))
            continue;
        for (const QDomElement &formid : childElements(global)) {
            if (formid.tagName() != QLatin1String("formid") || !hasChildElements(formid))
                continue;
            const QDomElement title = formid.firstChildElement(QStringLiteral("title"));
            if (!title.isNull())
                form.title = singleText(title);
            const QDomElement version = formid.firstChildElement(QStringLiteral("version"));
            if (!version.isNull())
                form.version = singleText(version);
        }
    }
    // Second pass: the trimmed document version, with tags matched in lower case including their
    // formsdoc prefix; singleText may throw.
    for (const QDomElement &global : childElements(globalpage)) {
        if (global.tagName() != QLatin1String("global") || !hasChildElements(global))
            continue;
        for (const QDomElement &doc : childElements(global)) {
            if (doc.tagName().toLower() != QLatin1String("formsdoc:eformsversion"))
                continue;
            for (const QDomElement &number : childElements(doc))
                if (number.tagName().toLower() == QLatin1String("formsdoc:versionnumber"))
                    form.documentVersion = singleText(number).trimmed();
        }
    }
}

// The form prints in landscape when its print settings say so.
bool printsInLandscape(const QDomDocument &document)
{
    // Depth-first over all elements. The namespace prefix is dropped before comparing, and the
    // first landscape orientation found stops the walk.
    std::function<bool(const QDomElement &)> walk = [&](const QDomElement &e) {
        for (QDomElement c = e.firstChildElement(); !c.isNull(); c = c.nextSiblingElement()) {
            const QString tag = c.tagName().section(QLatin1Char(':'), -1).toLower();
            if (tag == QLatin1String("orientation") && c.text().trimmed().compare(QLatin1String("landscape"),
                                                                                  Qt::CaseInsensitive) == 0)
                return true;
            if (walk(c))
                return true;
        }
        return false;
    };
    return walk(document.documentElement());
}

} // namespace

const FormItem *FormPage::find(const QString &name) const
{
    // Unnamed items never match, even when an empty name is asked for. The non-const overload
    // reuses this one.
    for (const FormItem &item : items)
        if (!item.name.isEmpty() && item.name == name)
            return &item;
    return nullptr;
}

FormItem *FormPage::find(const QString &name)
{
    return const_cast<FormItem *>(std::as_const(*this).find(name));
}

bool IsIntegerText(const QString &text)
{
    // Accepts only digits and '-', in any position: "12", "-3", "1-2", "-" and the empty string
    // all pass, so callers still convert with toInt or integerOrZero.
    for (const QChar c : text)
        if (!c.isDigit() && c != QLatin1Char('-'))
            return false;
    return true;
}

QString WrapHintText(const QString &text)
{
    QString out;
    out.reserve(text.size() + 8);
    qsizetype lineStart = 0;
    for (const QChar c : text) {
        out += c;
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            lineStart = out.size();
            continue;
        }
        // When the current line passes 86 characters, its last blank becomes CR LF and counting
        // restarts after it. A line with no blank keeps growing until one appears; existing line
        // breaks reset the count.
        if (out.size() - lineStart > 86) {
            const qsizetype blank = out.lastIndexOf(QLatin1Char(' '));
            if (blank >= lineStart) {
                out.replace(blank, 1, QStringLiteral("\r\n"));
                lineStart = blank + 2;
            }
        }
    }
    return out;
}

double printScaleSetting()
{
    QVariant value;
    GetRegistryData(rrUser, QStringLiteral("Run-Time Options"), QStringLiteral("EMF Scale Factor"), value);
    // A missing value means index 1, which gives 1.25. A non-integer gives 1.0. Indices 0 to 4 map
    // to the table (3 gives 1.75), and any other index gives 1.0.
    int index = 1;
    if (value.isValid()) {
        bool ok = false;
        index = value.toInt(&ok);
        if (!ok)
            return 1.0;
    }
    static const double factors[] = {1.0, 1.25, 1.5, 1.75, 2.0};
    return index >= 0 && index < 5 ? factors[index] : 1.0;
}

QString formWindowCaption(const QString &filePath, const QString &openFormName)
{
    // completeBaseName drops only the last suffix: "/forms/25.XFDL" gives "Form 25 - " followed by
    // the open form's name.
    return QStringLiteral("Form ") + QFileInfo(filePath).completeBaseName() + QStringLiteral(" - ") + openFormName;
}

QString formDocumentName(const QString &windowCaption)
{
    // Keeps the caption up to and including its first dot, or all of it when there is none.
    const qsizetype dot = windowCaption.indexOf(QLatin1Char('.'));
    return QStringLiteral("Acord ") + (dot >= 0 ? windowCaption.left(dot + 1) : windowCaption);
}

QString missingFormFileText()
{
    return QStringLiteral("This form cannot be created. The Form Definition File is missing or was never installed. "
                          "If this problem is seen on other forms, ZQX Orvello may have been improperly installed.");
}

QString formBuildErrorText(const QString &error)
{
    return error + CR + CR + QStringLiteral("This error is probably because one of the") + CR
        + QStringLiteral("ACORD Logo files is missing, and can't be added to the ACORD Form.");
}

XfdlForm readXfdlForm(const QString &filePath, const XfdlLayoutOptions &options)
{
    QFile file(filePath);
    // An unreadable file or invalid XML throws Error; the parse message includes the failing line.
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("The form file cannot be read: ") + file.errorString());
    QDomDocument document;
    QString parseError;
    int errorLine = 0;
    if (!document.setContent(&file, &parseError, &errorLine))
        throw Error(QStringLiteral("The form file is not valid XML (line %1): %2").arg(errorLine).arg(parseError));
    XfdlForm form;
    // Starts at the window width; extents read by the builders can only raise it.
    form.minimumWindowWidth = options.windowWidth;
    const QList<QDomElement> children = childElements(document.documentElement());
    for (int n = 0; n < children.size(); ++n) {
        const QDomElement &child = children.at(n);
        if (child.tagName() == QLatin1String("globalpage")) {
            readFormHeader(child, form);
            continue;
        }
        // Pages whose sid contains LOCK, in any case, are skipped entirely.
        if (child.attribute(QStringLiteral("sid")).toUpper().contains(QLatin1String("LOCK")))
            continue;
        FormPage page;
        // The index counts every root child, globalpage and skipped pages included; with
        // globalpage first, the first page is "shtPage1".
        page.objectName = QStringLiteral("shtPage") + QString::number(n);
        page.caption = child.tagName();
        // A page without child nodes is still added, empty.
        if (child.hasChildNodes()) {
            PageBuilder builder(options, form, page, child);
            builder.build();
        }
        form.pages.append(page);
    }
    form.landscape = printsInLandscape(document);
    // Text field colouring covers all pages, so it runs once after them; styledFields records that
    // it ran.
    if (options.fieldRules) {
        colourTextFields(form, options.policyTable);
        form.styledFields = true;
    }
    return form;
}

} // namespace zqx::forms
