/*
 * Scales screens by recording each widget's design geometry, limits and font as dynamic properties
 * and recomputing them for a factor of 100, 125 or 150. ZoomScreen is the entry point: it
 * normalizes both factors, calls ScaleFromDesign, which records the design on first use and
 * rescales the children and then the screen, and then applyLimits, which lays the screen's rule
 * from the Rules table over the result. ResizeScreen keeps an MDI sub-window's frame in step with
 * its screen. The factor itself is read and written through the user's run-time options.
 */
#include "shell/ui/Zoom.h"

#include "core/app/MessageService.h"
#include "core/app/Registry.h"
#include "core/app/SessionState.h"

#include <QLayout>
#include <QMdiSubWindow>
#include <QVariant>
#include <QWidget>

#include <cmath>
#include <exception>

namespace zqx::shell {

namespace {

// Dynamic property names; a widget counts as recorded exactly while DesignGeometry is set.
const char DesignGeometry[] = "zqxDesignGeometry";
const char DesignMin[] = "zqxDesignMinimum";
const char DesignMax[] = "zqxDesignMaximum";
const char DesignPointSize[] = "zqxDesignPointSize";
const char DesignPixelSize[] = "zqxDesignPixelSize";

int scaled(int value, int factor)
{
    // Rounds half away from zero: 25 at 125 gives 31.25, so 31; 22 at 150 gives 33.
    return int(std::lround(double(value) * factor / 100.0));
}

int scaledLimit(int value, int factor)
{
    // The no-limit value stays unbounded instead of being scaled.
    return value >= QWIDGETSIZE_MAX ? QWIDGETSIZE_MAX : scaled(value, factor);
}

QSize scaledLimit(QSize size, int factor)
{
    return {scaledLimit(size.width(), factor), scaledLimit(size.height(), factor)};
}

bool placedByLayout(const QWidget *w)
{
    const QWidget *parent = w->parentWidget();
    return parent && parent->layout() && parent->layout()->indexOf(const_cast<QWidget *>(w)) >= 0;
}

void record(QWidget *w)
{
    // Only the first recording counts; later calls leave the design untouched.
    if (w->property(DesignGeometry).isValid())
        return;
    w->setProperty(DesignGeometry, w->geometry());
    w->setProperty(DesignMin, w->minimumSize());
    w->setProperty(DesignMax, w->maximumSize());
    const QFont f = w->font();
    // A font set in pixels reports no positive point size, so the pixel size is kept instead.
    if (f.pointSizeF() > 0)
        w->setProperty(DesignPointSize, f.pointSizeF());
    else
        w->setProperty(DesignPixelSize, f.pixelSize());
}

void applyFont(QWidget *w, int factor)
{
    QFont f = w->font();
    // A widget with neither property keeps its present font size, though setFont is still called.
    if (const QVariant p = w->property(DesignPointSize); p.isValid())
        f.setPointSizeF(p.toDouble() * factor / 100.0);
    else if (const QVariant px = w->property(DesignPixelSize); px.isValid())
        f.setPixelSize(qMax(1, scaled(px.toInt(), factor)));
    w->setFont(f);
}

// The outer window of a screen: its MDI sub-window when it has one.
QWidget *frameOf(QWidget *screen)
{
    auto *sub = qobject_cast<QMdiSubWindow *>(screen->parentWidget());
    return sub ? static_cast<QWidget *>(sub) : screen;
}

} // namespace

void ResizeScreen(QWidget *screen, QSize size)
{
    QWidget *frame = frameOf(screen);
    if (frame != screen) {
        // The sub-window's own limits follow the screen's only once its
        // layout runs; it must not hold on to a previous zoom's limits.
        if (QLayout *layout = frame->layout()) {
            layout->invalidate();
            layout->activate();
        }
        // For a frame of 740x620 around a screen of 729x582 the margins are 11x38, so a new screen
        // size of 911x727 gives the frame 922x765.
        const QSize margins = frame->size() - screen->size();
        frame->resize(size + margins);
    }
    screen->resize(size);
}

namespace {

// One screen kind's zoom rule, looked up by id; an empty string field means the screen has no such
// control.
struct ZoomRule
{
    ScreenId id;
    QSize design;           // invalid: the screen decides
    const char *pageControl; // given the share pageShare of the height when zooming in
    double pageShare;
    const char *anchorIn;   // width limit when zooming in: its right edge + marginIn
    int marginIn;
    const char *anchorOut;  // width limit otherwise
    int marginOut;
    int outMaxHeight;       // auto and commercial: maximum height when leaving a zoom
    const char *errorTitle; // empty: errors are swallowed
};

// Each pageShare has the entry's design height as its denominator, so the page control keeps the
// same fraction of the height at any width.
const ZoomRule Rules[] = {
    {fmAccnt, {729, 582}, "", 0, "", 0, "", 0, 0, "Error zooming account screen."},
    {fmAuto, {}, "", 0, "cboProducer", 25, "cboProducer", 25, 620, "Auto Zoom Error."},
    {fmBoat, {801, 524}, "PageControl1", 216.0 / 524, "cboProducer", 25, "cboProducer", 25, 0, "Boat Zoom Error."},
    {fmCommercial, {}, "", 0, "cboProducer", 25, "cboProducer", 25, 566, "Commercial Zoom Error."},
    {fmEarthQuake, {801, 531}, "PageControl1", 200.0 / 531, "cboProducer", 25, "cboProducer", 25, 0,
     "Earthquake Zoom Error."},
    {fmFire, {801, 588}, "PageControl1", 220.0 / 588, "cboProducer", 25, "cboProducer", 25, 0, "Fire Zoom Error."},
    {fmFlood, {801, 531}, "PageControl1", 142.0 / 531, "cboProducer", 25, "cboProducer", 25, 0, "Flood Zoom Error."},
    {fmHealth, {801, 580}, "PageControl1", 156.0 / 580, "cboProducer", 25, "cboProducer", 25, 0,
     "Healthe Zoom Error."},
    {fmLife, {759, 441}, "cxPageControl1", 197.0 / 441, "cboProducer", 25, "cboProducer", 25, 0, "Life Zoom Error."},
    {fmSurplus, {759, 531}, "PageControl1", 165.0 / 531, "cboProducer", 25, "cboProducer", 25, 0, "Surp Zoom Error."},
    {fmUmbrella, {759, 446}, "cxPageControl1", 180.0 / 446, "cboProducer", 25, "cboProducer", 25, 0,
     "Umbrella Zoom Error."},
    {fmWorkComp, {759, 526}, "PageControl1", 187.0 / 526, "cboProducer", 25, "cboProducer", 25, 0,
     "Work Comp Zoom Error."},
    {fmFin, {759, 471}, "cxPageControl1", 178.0 / 471, "cxDBLookupComboBox1", 25, "cxDBLookupComboBox1", 25, 0,
     "Financial Zoom Error."},
    {fmCardFile, {679, 481}, "", 0, "", 0, "", 0, 0, "Card File Zoom Error."},
    {fmReceiptMgr, {640, 485}, "", 0, "edEntityName", 40, "grpAccount", 40, 0, "Receipt Manager Zoom Error."},
    {fmCampaign, {}, "", 0, "", 0, "", 0, 0, ""},
    {fmTasks, {}, "", 0, "", 0, "", 0, 0, ""},
};

const ZoomRule *ruleFor(ScreenId id)
{
    // Linear search; the first match wins, and an unlisted id gives null so ZoomScreen does
    // nothing.
    for (const ZoomRule &r : Rules)
        if (r.id == id)
            return &r;
    return nullptr;
}

// The anchor's right edge in the screen's coordinates, or -1 without one.
int anchorRight(QWidget *screen, const char *name)
{
    if (!*name)
        return -1;
    // Searches all descendants by object name.
    auto *anchor = screen->findChild<QWidget *>(QLatin1String(name));
    if (!anchor)
        return -1;
    // The anchor's top-right corner mapped into screen coordinates, so the offsets of any widgets
    // between them are included.
    return anchor->mapTo(screen, QPoint(anchor->width(), 0)).x();
}

void applyLimits(const ZoomRule &rule, QWidget *screen, int newFactor, int oldFactor)
{
    // Only a rise in factor takes this branch; equal factors take the other one.
    if (oldFactor < newFactor) {
        if (const int right = anchorRight(screen, rule.anchorIn); right >= 0) {
            screen->setMaximumWidth(right + rule.marginIn);
            // Setting both limits to the same value fixes the width at the anchor's right edge
            // plus the margin.
            screen->setMinimumWidth(right + rule.marginIn);
        }
        if (rule.design.isValid()) {
            const int width = screen->width();
            // Height follows the design aspect: a boat screen 1001 wide gets 1001 * 524 / 801 =
            // 654.8, so 655, and its page control 655 * 216 / 524 = 270.
            const int height = int(std::lround(double(width) * rule.design.height() / rule.design.width()));
            ResizeScreen(screen, {width, height});
            if (*rule.pageControl)
                if (auto *pages = screen->findChild<QWidget *>(QLatin1String(rule.pageControl)))
                    pages->resize(pages->width(), int(std::lround(height * rule.pageShare)));
        }
        return;
    }
    if (const int right = anchorRight(screen, rule.anchorOut); right >= 0)
        screen->setMaximumWidth(right + rule.marginOut);
    // A card file inside another window may reach at most from its frame's left edge to that
    // window's width, never below 0.
    if (rule.id == fmCardFile && screen->window() != screen)
        screen->setMaximumWidth(qMax(0, screen->window()->width() - frameOf(screen)->x()));
    // Coming from 100 there is no zoom to leave, so only the width limit applies.
    if (oldFactor == 100)
        return;
    // Leaving a zoom fixes the height to the design height at the new
    // factor (at 100 the design itself): a screen going from 150 to 125 keeps
    // the room its 125 percent contents need.
    if (rule.outMaxHeight > 0) {
        // For example, the auto screen at 125 gets at most 620 * 1.25 = 775 pixels.
        screen->setMaximumHeight(scaled(rule.outMaxHeight, newFactor));
    } else if (rule.design.isValid()) {
        const QSize target(scaled(rule.design.width(), newFactor), scaled(rule.design.height(), newFactor));
        screen->setMaximumHeight(target.height());
        screen->setMinimumHeight(target.height());
        // For example, a boat screen at 125 is fixed at 655 high and resized to 1001x655.
        ResizeScreen(screen, target);
    }
}

} // namespace

int NormalizedZoomFactor(int tag)
{
    // For example, 110 or 0 gives 100.
    return tag == 125 || tag == 150 ? tag : 100;
}

int LoadZoomFactor()
{
    QVariant value;
    GetRegistryData(rrUser, QString::fromLatin1(RunTimeOptions), QStringLiteral("ZoomFactor"), value);
    bool ok = false;
    const int factor = value.toInt(&ok);
    // A missing or non-numeric value becomes 0 and so 100.
    return NormalizedZoomFactor(ok ? factor : 0);
}

void SaveZoomFactor(int factor)
{
    // Normalized first, so only 100, 125 or 150 is ever stored.
    SetRegistryData(rrUser, QString::fromLatin1(RunTimeOptions), QStringLiteral("ZoomFactor"),
                    NormalizedZoomFactor(factor), rdInteger);
}

void ScaleFromDesign(QWidget *screen, int factor)
{
    if (!screen)
        return;
    RecordDesign(screen);
    // All descendants present at this point; the list is not refreshed during scaling.
    const QList<QWidget *> children = screen->findChildren<QWidget *>();

    // Limits first, back to design scale, so neither the old zoom's limits
    // nor a zoom rule's fixed limits hold the new size back.
    screen->setMinimumSize(0, 0);
    screen->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    for (QWidget *w : children) {
        // Separate windows owned by the screen keep their own size and font.
        if (w->isWindow())
            continue;
        w->setMinimumSize(scaledLimit(w->property(DesignMin).toSize(), factor));
        w->setMaximumSize(scaledLimit(w->property(DesignMax).toSize(), factor));
        applyFont(w, factor);
        if (!placedByLayout(w)) {
            const QRect g = w->property(DesignGeometry).toRect();
            w->setGeometry(scaled(g.x(), factor), scaled(g.y(), factor), scaled(g.width(), factor),
                           scaled(g.height(), factor));
        }
    }
    applyFont(screen, factor);
    const QSize design = screen->property(DesignGeometry).toRect().size();
    // Only the design size is used; the screen's position is left as it is.
    ResizeScreen(screen, {scaled(design.width(), factor), scaled(design.height(), factor)});
    screen->setMinimumSize(scaledLimit(screen->property(DesignMin).toSize(), factor));
    screen->setMaximumSize(scaledLimit(screen->property(DesignMax).toSize(), factor));
}

void RecordDesign(QWidget *screen)
{
    if (!screen)
        return;
    record(screen);
    // Children created since an earlier recording get their present state recorded; already
    // recorded ones keep theirs.
    for (QWidget *w : screen->findChildren<QWidget *>())
        record(w);
}

void ForgetDesign(QWidget *screen)
{
    if (!screen)
        return;
    QList<QWidget *> all = screen->findChildren<QWidget *>();
    all.prepend(screen);
    // Setting an invalid variant removes the dynamic property, so the check in record fails and
    // the next scaling records afresh.
    for (QWidget *w : all)
        for (const char *name : {DesignGeometry, DesignMin, DesignMax, DesignPointSize, DesignPixelSize})
            w->setProperty(name, QVariant());
}

QSize DesignSize(ScreenId id)
{
    const ZoomRule *rule = ruleFor(id);
    // An unlisted id or a table entry without a size gives an invalid size.
    return rule ? rule->design : QSize();
}

void ZoomScreen(ScreenId id, QWidget *screen, int newFactor, int oldFactor)
{
    const ZoomRule *rule = ruleFor(id);
    if (!rule || !screen)
        return;
    // Normalized so a stray value behaves as 100.
    newFactor = NormalizedZoomFactor(newFactor);
    oldFactor = NormalizedZoomFactor(oldFactor);
    try {
        // Design scaling first sets the screen's limits and size from its scaled design; the
        // rule's limits then override them.
        ScaleFromDesign(screen, newFactor);
        applyLimits(*rule, screen, newFactor, oldFactor);
    } catch (const std::exception &e) {
        // Only exceptions derived from std::exception are caught; with an empty title the failure
        // is dropped silently.
        if (*rule->errorTitle)
            ZQXTaskDlg(QString::fromLocal8Bit(e.what()), mtError, tcbOk, QString(),
                       QString::fromLatin1(rule->errorTitle));
    }
}

} // namespace zqx::shell
