#include "core/ui/SplashWindow.h"

#include "core/app/SessionState.h"
#include "core/app/Startup.h"
#include "core/app/VersionInfo.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

#include <exception>

namespace zqx {

namespace {

// The picture: the product's name on a calm blue band.
QPixmap splashPicture()
{
    // Painted in code at 420 by 120 pixels with a diagonal gradient, so no image file is needed.
    QPixmap pixmap(420, 120);
    QPainter p(&pixmap);
    QLinearGradient gradient(0, 0, pixmap.width(), pixmap.height());
    gradient.setColorAt(0, QColor(18, 62, 120));
    gradient.setColorAt(1, QColor(52, 120, 190));
    p.fillRect(pixmap.rect(), gradient);
    QFont font = p.font();
    font.setPointSize(40);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(pixmap.rect(), Qt::AlignCenter, QStringLiteral("ZQX"));
    return pixmap;
}

} // namespace

SplashWindow::SplashWindow(const QStringList &arguments, QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("Splash"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(splashPicture());
    Image1->setAlignment(Qt::AlignCenter);

    Label4 = new QLabel(QString::fromLatin1(ProductTitleText), this);
    Label4->setObjectName(QStringLiteral("Label4"));
    QFont titleFont = Label4->font();
    titleFont.setPointSize(titleFont.pointSize() + 8);
    titleFont.setBold(true);
    Label4->setFont(titleFont);
    Label4->setAlignment(Qt::AlignCenter);

    lblVersion = new QLabel(this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblVersion->setAlignment(Qt::AlignCenter);

    Label3 = new QLabel(this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setAlignment(Qt::AlignCenter);
    Label3->setWordWrap(true);

    Label5 = new QLabel(QStringLiteral("Processing... Please wait !"), this);
    Label5->setObjectName(QStringLiteral("Label5"));
    QFont progressFont = Label5->font();
    progressFont.setBold(true);
    Label5->setFont(progressFont);
    QPalette red = Label5->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    Label5->setPalette(red);
    Label5->setAlignment(Qt::AlignCenter);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(8);
    layout->addWidget(Image1);
    layout->addWidget(Label4);
    layout->addWidget(lblVersion);
    layout->addWidget(Label3);
    layout->addSpacing(8);
    layout->addWidget(Label5);

    FormCreate(arguments);
    adjustSize();
    // Without a primary screen the window keeps its default position.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect r = rect();
        r.moveCenter(screen->availableGeometry().center());
        move(r.topLeft());
    }
}

void SplashWindow::FormCreate(const QStringList &arguments)
{
    Session.CloudMode = DecideCloudMode(arguments);
    QString version;
    QString copyright;
    try {
        const VersionInfo info;
        version = info.GetIndexKey(3);   // FileVersion
        copyright = info.GetIndexKey(5); // LegalCopyright
    } catch (const std::exception &) {
        version.clear();
    }
    lblVersion->setText(SplashVersionText(version, Session.CloudMode));
    Label3->setText(copyright);
}

void SplashWindow::setProgressText(const QString &text)
{
    Label5->setText(text);
    // repaint is used rather than update, because update only queues the paint for the event loop.
    Label5->repaint();
}

} // namespace zqx
