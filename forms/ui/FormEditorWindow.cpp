#include "FormEditorWindow.h"

#include "forms/FormsDataModule.h"

#include "core/app/Errors.h"
#include "core/app/MessageService.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTextDocument>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

namespace zqx::forms {

namespace {

QColor toColor(const ItemColor &c)
{
    return QColor(c.red, c.green, c.blue);
}

// The page's scroll box moves one step per wheel notch.
class PageScrollBox : public QScrollArea
{
public:
    using QScrollArea::QScrollArea;

protected:
    void wheelEvent(QWheelEvent *event) override
    {
        QScrollBar *bar = verticalScrollBar();
        const int notches = event->angleDelta().y() / 120;
        if (notches != 0)
            bar->setValue(bar->value() - notches * bar->singleStep());
        event->accept();
    }
};

void applyFont(QWidget *widget, const FormItem &item)
{
    QFont font = widget->font();
    if (item.fontSize > 0)
        font.setPointSize(item.fontSize);
    font.setBold(item.bold);
    widget->setFont(font);
}

void applyBackground(QWidget *widget, const std::optional<ItemColor> &color)
{
    if (!color)
        return;
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Base, toColor(*color));
    palette.setColor(QPalette::Window, toColor(*color));
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

} // namespace

FormEditorWindow::FormEditorWindow(const XfdlForm &form, QWidget *parent)
    : QDialog(parent)
    , m_form(form)
{
    setObjectName(QStringLiteral("frmDisplayForm"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *navigation = new QHBoxLayout;
    navigation->setContentsMargins(8, 4, 8, 4);
    lblPrior = new QPushButton(QStringLiteral("<< &Previous"), this);
    lblPrior->setObjectName(QStringLiteral("lblPrior"));
    lblPrior->setFlat(true);
    lblNext = new QPushButton(QStringLiteral("&Next >>"), this);
    lblNext->setObjectName(QStringLiteral("lblNext"));
    lblNext->setFlat(true);
    navigation->addWidget(lblPrior);
    navigation->addStretch();
    navigation->addWidget(lblNext);
    layout->addLayout(navigation);

    pgcDoc = new QTabWidget(this);
    pgcDoc->setObjectName(QStringLiteral("pgcDoc"));
    layout->addWidget(pgcDoc, 1);
    for (const FormPage &page : m_form.pages)
        pgcDoc->addTab(buildPage(page), page.caption);

    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setSizeGripEnabled(false);
    const int widths[] = {150, 80, 120, 25, 50};
    for (int i = 0; i < 5; ++i) {
        auto *panel = new QLabel(StatusBar);
        panel->setMinimumWidth(widths[i]);
        panel->setFrameShape(QFrame::StyledPanel);
        if (i == 2 || i == 3)
            panel->setAlignment(Qt::AlignCenter);
        StatusBar->addWidget(panel, i == 4 ? 1 : 0);
        panels << panel;
    }
    layout->addWidget(StatusBar);
    panels.at(0)->setText(m_form.statusTitle());
    panels.at(1)->setText(m_form.statusVersion());

    connect(lblNext, &QPushButton::clicked, this, [this] { showPage(pgcDoc->currentIndex() + 1); });
    connect(lblPrior, &QPushButton::clicked, this, [this] { showPage(pgcDoc->currentIndex() - 1); });

    Landscape = m_form.landscape;
    FormModified = false;
    resize(std::max(m_form.minimumWindowWidth, 820), 900);
    ShowFirstPage();
    UpdatePageNavigation();
}

QWidget *FormEditorWindow::buildPage(const FormPage &page)
{
    auto *scroll = new PageScrollBox;
    scroll->setObjectName(page.objectName);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *canvas = new QWidget;
    canvas->setObjectName(page.objectName + QStringLiteral("Box"));
    QPalette palette = canvas->palette();
    palette.setColor(QPalette::Window, page.color ? toColor(*page.color) : QColor(Qt::white));
    canvas->setPalette(palette);
    canvas->setAutoFillBackground(true);

    int right = 0;
    int bottom = 0;
    QList<QPair<int, QWidget *>> chain;
    QList<QWidget *> behind;
    for (const FormItem &item : page.items) {
        QWidget *widget = nullptr;
        switch (item.kind) {
        case FormItemKind::TextField: {
            auto *edit = new QPlainTextEdit(canvas);
            edit->setPlainText(item.text);
            edit->setFrameShape(QFrame::Box);
            // Form fields are tight; the text starts at the field's edge.
            edit->document()->setDocumentMargin(1);
            edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            widget = edit;
            applyBackground(edit, item.color);
            break;
        }
        case FormItemKind::CheckBox: {
            auto *box = new QCheckBox(canvas);
            box->setChecked(item.checked);
            widget = box;
            break;
        }
        case FormItemKind::Label: {
            auto *label = new QLabel(item.text, canvas);
            label->setAttribute(Qt::WA_TranslucentBackground);
            label->setWordWrap(item.wordWrap);
            Qt::Alignment align = Qt::AlignTop;
            align |= item.justify == LabelJustify::Right    ? Qt::AlignRight
                     : item.justify == LabelJustify::Center ? Qt::AlignHCenter
                                                            : Qt::AlignLeft;
            label->setAlignment(align);
            widget = label;
            behind << label;
            break;
        }
        case FormItemKind::Line: {
            auto *frame = new QFrame(canvas);
            frame->setFrameShape(QFrame::Box);
            frame->setLineWidth(1);
            widget = frame;
            break;
        }
        case FormItemKind::Logo: {
            auto *logo = new QLabel(canvas);
            logo->setAlignment(Qt::AlignCenter);
            if (item.pictureMissing) {
                logo->setText(QStringLiteral("(logo missing)"));
                logo->setFrameShape(QFrame::Box);
            } else {
                logo->setPixmap(QPixmap(item.pictureFile));
            }
            widget = logo;
            break;
        }
        }
        if (!item.name.isEmpty())
            widget->setObjectName(item.name);
        if (item.kind != FormItemKind::Line && item.kind != FormItemKind::Logo)
            applyFont(widget, item);
        int height = item.height;
        if (item.kind == FormItemKind::Label && !item.wordWrap)
            height = widget->fontMetrics().height();
        widget->setGeometry(item.left, item.top, item.width, height);
        if (!item.hint.isEmpty())
            widget->setToolTip(item.hint);
        widget->setVisible(item.visible);
        if (item.tabPosition >= 0)
            chain.append({item.tabPosition, widget});
        right = std::max(right, item.left + item.width);
        bottom = std::max(bottom, item.top + height);
    }
    for (QWidget *label : behind)
        label->lower();
    std::sort(chain.begin(), chain.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    for (int i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain.at(i - 1).second, chain.at(i).second);
    canvas->setMinimumSize(right + 20, bottom + 20);
    scroll->setWidget(canvas);
    scroll->setWidgetResizable(true);
    return scroll;
}

void FormEditorWindow::ShowFirstPage()
{
    pgcDoc->tabBar()->hide();
    if (pgcDoc->count() > 0)
        pgcDoc->setCurrentIndex(0);
}

void FormEditorWindow::showPage(int index)
{
    if (index < 0 || index >= pgcDoc->count())
        return;
    pgcDoc->setCurrentIndex(index);
    UpdatePageNavigation();
}

void FormEditorWindow::UpdatePageNavigation()
{
    const int count = pgcDoc->count();
    const int active = pgcDoc->currentIndex();
    lblNext->setVisible(count > 0 && active < count - 1);
    lblPrior->setVisible(count > 0 && active > 0);
    panels.at(2)->setText(QStringLiteral("Page %1 of %2").arg(active + 1).arg(count));
}

std::unique_ptr<FormEditorWindow> FormEditorWindow::create(const OpenRequest &request, QWidget *parent)
{
    if (request.filePath.isEmpty() || !QFileInfo(request.filePath).isFile()) {
        MyMessageDialog(missingFormFileText(), mtError, tcbOk, QStringLiteral("ERROR"));
        return nullptr;
    }
    try {
        QString insuredSource;
        if (request.dataModule)
            insuredSource = request.dataModule->ApplyInsuredSource(request.layout.formNumber);
        XfdlLayoutOptions layout = request.layout;
        // Each form is built with the scale stored now, not the one of the
        // form opened before.
        if (request.readPrintScale)
            layout.printScale = printScaleSetting();
        const XfdlForm form = readXfdlForm(request.filePath, layout);
        auto window = std::make_unique<FormEditorWindow>(form, parent);
        window->setWindowTitle(formWindowCaption(request.filePath, request.openFormName));
        window->m_documentName = formDocumentName(window->windowTitle());
        window->panels.at(4)->setText(insuredSource);
        return window;
    } catch (const std::exception &e) {
        MyMessageDialog(formBuildErrorText(QString::fromUtf8(e.what())), mtError, tcbOk);
        return nullptr;
    }
}

void FormEditorWindow::OpenXfdlForm(const OpenRequest &request, QWidget *parent)
{
    if (auto window = create(request, parent))
        window->exec();
}

} // namespace zqx::forms
