#pragma once
#include "documents/DocumentCombine.h"
#include "documents/DocumentIndex.h"
#include "documents/Scanner.h"

#include <QDialog>
#include <QFrame>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QRadioButton;
class QSpinBox;
class QTableWidget;

namespace zqx::documents::ui {

class ImageView;

// The green drop zone: files dropped on it are added to the account.
class DropZone : public QFrame
{
    Q_OBJECT
public:
    explicit DropZone(QWidget *parent = nullptr);
Q_SIGNALS:
    void filesDropped(const QStringList &paths);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
};

// The quick scan dialog (frmZQXinterface). Keeps its choices in the
// options section.
class ScanDialog : public QDialog
{
    Q_OBJECT
public:
    ScanDialog(Scanner &scanner, int fileType, QWidget *parent = nullptr);
    ScanRequest request() const;
    int fileType() const;

    void UpdateDialogControls();
    void btnAcquireClick();
    void SaveProperties();

    QComboBox *cboSource;
    QComboBox *cboResolution;
    QComboBox *cboColors;
    QComboBox *cboPaperSize;
    QList<QRadioButton *> rgDocType;
    QCheckBox *chkDuplexEnabled;
    QCheckBox *chkAutoFeed;

private:
    Scanner &m_scanner;
    QList<ScannerDevice> m_devices;
};

// The link dialog (XrefDlg): member, a policy of one line, or none.
class LinkDialog : public QDialog
{
    Q_OBJECT
public:
    LinkDialog(DocumentIndex &index, qint64 accountKey, QWidget *parent = nullptr);
    void ResetList();
    QString code() const;       // the chosen line's code
    LinkChoice choice() const;  // key "0": no cross reference
    QList<QRadioButton *> choices;
    QListWidget *list;

private:
    DocumentIndex &m_index;
    qint64 m_account;
    QList<LinkChoice> m_items;
};

// The filter dialog: by category or by link.
class FilterDialog : public QDialog
{
    Q_OBJECT
public:
    FilterDialog(const QStringList &categories, const QStringList &links, QWidget *parent = nullptr);
    DocumentListQuery query() const;
    QRadioButton *byCategory;
    QRadioButton *byLink;
    QComboBox *cboSelect;
    QComboBox *cboPolNum;
};

// A list of rows to pick one from (find a document, choose an account).
class PickRowDialog : public QDialog
{
    Q_OBJECT
public:
    PickRowDialog(const QString &caption, const QString &note, const QStringList &headers,
                  const QList<QStringList> &rows, QWidget *parent = nullptr);
    int chosen() const; // -1 when none
    QTableWidget *grid;
};

// Rotation with a preview (fRotate).
class RotateDialog : public QDialog
{
    Q_OBJECT
public:
    RotateDialog(const QImage &image, QWidget *parent = nullptr);
    int angle() const;
    QSpinBox *edAngle;

private:
    QImage m_preview;
    QLabel *m_view;
};

// Combining images into a multi-page TIFF (dlgCombineImages).
class CombineImagesDialog : public QDialog
{
    Q_OBJECT
public:
    CombineImagesDialog(const CombineRequest &base, const QString &caption, QWidget *parent = nullptr);
    // The request as the lists stand now.
    CombineRequest request() const;
    bool modified() const { return m_modified; }

    void add();
    void remove();
    void deletePage();
    void move(int step);

    QListWidget *ievSepPics;
    QListWidget *ievCombPics;

private:
    void updateActions();
    CombineRequest m_base;
    QList<CombineItem> m_left;
    QList<CombineItem> m_right;
    bool m_modified = false;
    void refill();
};

QImage RotatedImage(const QImage &image, int angle);
// The skew of a scanned page in degrees (-45 .. 45, steps of 0.1), found by
// the angle whose rows of dark pixels are the sharpest.
double DetectSkew(const QImage &image);

} // namespace zqx::documents::ui
