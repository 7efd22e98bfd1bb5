/*
 * Shows the producers of dm.qProducers in a one-column grid, with the stored signature picture of
 * the grid's current row. The picture is redrawn on every current-row change and after each load
 * or remove. Load and Remove are shown only in Edit mode, while Close accepts in both modes.
 * However the dialog ends, done first posts a row still in edit state, or cancels it when posting
 * throws, and only then closes.
 */
#include "SignatureDialog.h"

#include "forms/Dashboard.h"
#include "forms/FormsDataModule.h"

#include "core/data/Dataset.h"
#include "core/data/DatasetModel.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace zqx::forms {

// m_dm is a reference, so the data module must outlive the dialog.
SignatureDialog::SignatureDialog(FormsDataModule &dm, Mode mode, QWidget *parent)
    : QDialog(parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("dlgGetSignature"));
    setWindowTitle(QStringLiteral("Edit Signature"));
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    try {
        if (!dm.qProducers.isActive())
            dm.qProducers.open();
    } catch (const std::exception &) {
        // The list shows empty; nothing can be chosen.
    }
    auto *column = new QVBoxLayout(this);
    column->addWidget(new QLabel(QStringLiteral("Select person:"), this));
    grdProducers = new QTableView(this);
    grdProducers->setObjectName(QStringLiteral("grdProducers"));
    grdProducers->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdProducers->setSelectionMode(QAbstractItemView::SingleSelection);
    grdProducers->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdProducers->verticalHeader()->hide();
    // The model reads the dataset itself; only the PRODUCERNAME column is shown, under the header
    // "Signature for:".
    m_model = new DatasetModel(dm.qProducers, this);
    m_model->setColumns({QStringLiteral("PRODUCERNAME")});
    m_model->setHeaderData(0, Qt::Horizontal, QStringLiteral("Signature for:"));
    grdProducers->setModel(m_model);
    m_model->followSelection(grdProducers->selectionModel());
    grdProducers->setColumnWidth(0, 250);
    grdProducers->setFixedHeight(150);
    column->addWidget(grdProducers);
    column->addWidget(new QLabel(QStringLiteral("Signature:"), this));
    imgSignature = new QLabel(this);
    imgSignature->setObjectName(QStringLiteral("imgSignature"));
    imgSignature->setFixedSize(300, 50);
    // Scaled contents stretch any picture to the fixed 300 by 50 box, a 6 to 1 ratio that matches
    // the half inch by three inch size the note below asks for.
    imgSignature->setScaledContents(true);
    imgSignature->setFrameShape(QFrame::StyledPanel);
    column->addWidget(imgSignature);
    auto *note = new QLabel(QStringLiteral("Your signature should be roughly 1/2\" high by 3 \" wide to match the height "
                                           "to width ratio of ACORD Form signature blocks."),
                            this);
    note->setWordWrap(true);
    column->addWidget(note);
    auto *buttons = new QHBoxLayout;
    btnClose = new QPushButton(QStringLiteral("&Close"), this);
    btnLoad = new QPushButton(QStringLiteral("&Load"), this);
    btnRemove = new QPushButton(QStringLiteral("&Remove"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnLoad->setObjectName(QStringLiteral("btnLoad"));
    btnRemove->setObjectName(QStringLiteral("btnRemove"));
    buttons->addStretch();
    for (QPushButton *b : {btnLoad, btnRemove, btnClose})
        buttons->addWidget(b);
    column->addLayout(buttons);
    // In Choose mode only Close remains, so the dialog can show a signature but never change it.
    btnLoad->setVisible(mode == Mode::Edit);
    btnRemove->setVisible(mode == Mode::Edit);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnLoad, &QPushButton::clicked, this, &SignatureDialog::LoadClick);
    connect(btnRemove, &QPushButton::clicked, this, &SignatureDialog::RemoveClick);
    // Connected after followSelection, so each change of the grid's current row redraws the
    // picture.
    connect(grdProducers->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { showCurrentPicture(); });
    // An empty dataset gets no selection and so no row change; the explicit call below still
    // clears the picture in that case.
    if (!dm.qProducers.isEmpty())
        grdProducers->selectRow(0);
    showCurrentPicture();
    grdProducers->setFocus();
    // Must come last: the fixed size is taken from the hint of the finished layout.
    setFixedSize(sizeHint());
}

void SignatureDialog::showCurrentPicture()
{
    // A default pixmap is null, so an empty or unreadable signature clears the label instead of
    // leaving the previous person's picture.
    QPixmap picture;
    const QByteArray bytes = CurrentSignature(m_dm);
    if (!bytes.isEmpty())
        picture.loadFromData(bytes);
    imgSignature->setPixmap(picture);
}

bool SignatureDialog::loadFile(const QString &path)
{
    // The picture is refreshed whether or not the file was stored, so it always shows what the row
    // holds now.
    const bool stored = LoadSignatureFile(m_dm, path);
    showCurrentPicture();
    return stored;
}

void SignatureDialog::LoadClick()
{
    // Only .bmp files are offered; a cancelled dialog returns an empty path and nothing is loaded.
    const QString path =
        QFileDialog::getOpenFileName(this, QStringLiteral("Open"), QString(), QStringLiteral("Bitmaps (*.bmp)"));
    if (!path.isEmpty())
        loadFile(path);
}

void SignatureDialog::RemoveClick()
{
    try {
        RemoveSignature(m_dm);
    } catch (const std::exception &) {
        // The row keeps what it had; the picture shows it.
    }
    showCurrentPicture();
}

void SignatureDialog::done(int result)
{
    try {
        // Close, Escape and the window's close button all end in done, so a row left in edit state
        // is posted on every way out. A failed post is cancelled so the dataset does not stay in
        // edit state.
        if (m_dm.qProducers.state() == Dataset::State::Edit)
            m_dm.qProducers.post();
    } catch (const std::exception &) {
        m_dm.qProducers.cancel();
    }
    QDialog::done(result);
}

} // namespace zqx::forms
