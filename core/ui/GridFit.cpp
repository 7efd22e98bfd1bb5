#include "GridFit.h"

#include <QAbstractItemModel>
#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QPointer>
#include <QTableView>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace zqx {

namespace {

const char *const kFitterName = "zqxColumnFitter";

// Keeps a view's columns fitted until the user sizes one by hand.
class ColumnFitter : public QObject
{
public:
    ColumnFitter(QTableView *view, int maxWidth)
        : QObject(view)
        , m_view(view)
        , m_maxWidth(maxWidth)
    {
        setObjectName(QLatin1String(kFitterName));
        view->viewport()->installEventFilter(this);
        connect(view->horizontalHeader(), &QHeaderView::sectionResized, this, [this] {
            if (!m_fitting)
                m_userSized = true;
        });
        if (QAbstractItemModel *model = view->model()) {
            // Rows that arrive after an empty first fit (the data opened
            // later) get their columns fitted once.
            connect(model, &QAbstractItemModel::modelReset, this, &ColumnFitter::rowsArrived);
            connect(model, &QAbstractItemModel::rowsInserted, this, &ColumnFitter::rowsArrived);
        }
        fitSoon();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (m_view && watched == m_view->viewport() && event->type() == QEvent::Resize)
            fitSoon();
        return QObject::eventFilter(watched, event);
    }

private:
    void rowsArrived()
    {
        if (!m_fittedRows)
            fitSoon();
    }
    void fitSoon()
    {
        if (m_userSized || m_pending)
            return;
        m_pending = true;
        QTimer::singleShot(0, this, [this] {
            m_pending = false;
            if (!m_view || m_userSized)
                return;
            m_fitting = true;
            FitColumnsToContents(m_view, m_maxWidth);
            m_fitting = false;
            m_fittedRows = m_view->model() && m_view->model()->rowCount() > 0;
        });
    }

    QPointer<QTableView> m_view;
    int m_maxWidth;
    bool m_fitting = false;
    bool m_userSized = false;
    bool m_pending = false;
    bool m_fittedRows = false;
};

} // namespace

namespace {

// Takes `over` pixels from the widths, each giving in proportion to what it
// has above its floor; returns what is still over.
long giveUp(std::vector<int> &width, const std::vector<int> &floor, long over)
{
    long spare = 0;
    for (size_t i = 0; i < width.size(); ++i)
        spare += std::max(0, width[i] - floor[i]);
    if (spare <= 0 || over <= 0)
        return over;
    const long taken = std::min(over, spare);
    long given = 0;
    for (size_t i = 0; i < width.size() && given < taken; ++i) {
        const long room = std::max(0, width[i] - floor[i]);
        const long cut = std::min((room * taken + spare - 1) / spare, taken - given);
        width[i] -= int(cut);
        given += cut;
    }
    return over - given;
}

} // namespace

void FitColumnsToContents(QTableView *view, int maxWidth)
{
    if (!view || !view->model())
        return;
    QHeaderView *header = view->horizontalHeader();
    QFont captionFont = header->font();
    captionFont.setBold(true); // the current column's caption is drawn bold
    const QFontMetrics metrics(captionFont);
    const int count = header->count();
    std::vector<int> logical;
    std::vector<int> whole; // the caption on one line
    std::vector<int> word;  // the caption wrapped onto two lines
    std::vector<int> value; // the widest value, within the limit
    std::vector<int> width;
    for (int i = 0; i < count; ++i) {
        if (header->isSectionHidden(i))
            continue;
        const QString caption = view->model()->headerData(i, Qt::Horizontal).toString();
        const int padding = std::max(0, header->sectionSizeHint(i) - header->fontMetrics().horizontalAdvance(caption));
        // The narrowest the caption gets on two lines, broken at a blank.
        const QStringList words = caption.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        int longestWord = metrics.horizontalAdvance(caption);
        for (int cut = 1; cut < words.size(); ++cut) {
            const int first = metrics.horizontalAdvance(words.mid(0, cut).join(QLatin1Char(' ')));
            const int second = metrics.horizontalAdvance(words.mid(cut).join(QLatin1Char(' ')));
            longestWord = std::min(longestWord, std::max(first, second));
        }
        const int wholeWidth = metrics.horizontalAdvance(caption) + padding;
        const int content = static_cast<const QAbstractItemView *>(view)->sizeHintForColumn(i);
        logical.push_back(i);
        whole.push_back(wholeWidth);
        word.push_back(longestWord + padding);
        value.push_back(std::min(content, maxWidth));
        width.push_back(std::max(wholeWidth, value.back()));
    }
    if (logical.empty())
        return;
    const int available = view->viewport()->width();
    long total = 0;
    for (int w : width)
        total += w;
    if (total > available) {
        // First captions wider than their values wrap at their blanks, then
        // the values give up room, down to the wrapped captions.
        std::vector<int> wrappedCaptionOrValue(width.size());
        for (size_t i = 0; i < width.size(); ++i)
            wrappedCaptionOrValue[i] = std::max(word[i], value[i]);
        const long over = giveUp(width, wrappedCaptionOrValue, total - available);
        // Values are cut only when that brings every column into view; a
        // grid too wide for any fit keeps its values whole and scrolls.
        long narrowest = 0;
        for (int w : word)
            narrowest += w;
        if (narrowest <= available)
            giveUp(width, word, over);
    } else if (total < available) {
        const long extra = available - total;
        const long each = extra / long(width.size());
        long rest = extra - each * long(width.size());
        for (int &w : width) {
            w += int(each) + (rest > 0 ? 1 : 0);
            if (rest > 0)
                --rest;
        }
    }
    bool wrapped = false;
    for (size_t i = 0; i < logical.size(); ++i) {
        header->resizeSection(logical[i], width[i]);
        wrapped = wrapped || width[i] < whole[i];
    }
    // A wrapped caption needs a second line in the header.
    const Qt::Alignment alignment = header->defaultAlignment();
    header->setDefaultAlignment(Qt::Alignment(wrapped ? alignment.toInt() | Qt::TextWordWrap : alignment.toInt() & ~Qt::TextWordWrap));
    header->setMinimumHeight(wrapped ? 2 * metrics.lineSpacing() + 8 : 0);
}

void FitColumnsUntilUserSizes(QTableView *view, int maxWidth)
{
    if (!view || view->findChild<QObject *>(QLatin1String(kFitterName), Qt::FindDirectChildrenOnly))
        return;
    new ColumnFitter(view, maxWidth);
}

} // namespace zqx
