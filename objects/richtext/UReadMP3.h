#pragma once
// The track-list dialog of the MP3 track-list text: picks a folder (or reuses
// the saved one), reads every MP3 file's title, artist and play time, and lays
// the tracks out as a numbered list in a fixed-pitch font. The check boxes
// choose the columns; the list may be edited by hand before OK.
#include "GdiCanvas.h"
#include "Mp3TrackInfo.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

class TfrmReadMP3 : public QDialog {
    Q_OBJECT
public:
    explicit TfrmReadMP3(QWidget *parent = nullptr);

    bool bMP3Create = false;  // a folder was read in this dialog
    bool mbMPLstCr = false;   // the file list exists
    QStringList MP3FileInfo;  // the files of the folder, in name order
    QVector<TCDContent> MP3C; // one entry a file
    QString mstrMP3Path;      // the folder read, ending in a separator

    QLabel *lblMPInfo = nullptr;
    QProgressBar *ggProcess = nullptr;
    QCheckBox *chkTitle = nullptr;
    QCheckBox *chkArtist = nullptr;
    QCheckBox *chkTime = nullptr;
    QPushButton *btnReadMP3 = nullptr;
    QPlainTextEdit *memMP3Dsp = nullptr;
    QPlainTextEdit *memDsp = nullptr;
    QWidget *pnFolder = nullptr;
    QCheckBox *chkMP3PSave = nullptr;
    QLineEdit *odMP3 = nullptr;
    QPushButton *btnFont = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;
    // The font of the font dialog, which the object takes on OK.
    TFont dlgFont;

    // The list's lines as memMP3Dsp holds them.
    QStringList ListLines() const;

    void FormShow();
    void btnReadMP3Click();
    void chkTitleClick();
    void btnFontClick();
    void chkMP3PSaveClick();
    // The folder browser through the seam; the folder with a separator, or
    // empty when cancelled.
    QString SelectMP3Folder(const QString &Title);
    // The MP3 files of the folder into List; False (and says so) when none.
    bool ListMP3Files(const QString &Folder, QStringList &List);
    void ReadMP3Infos();
    // The list laid out again from MP3C by the three boxes.
    void LayoutList();

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void FormClose();
    // A read that cannot go on: the reason shown, the dialog usable again.
    void StopRead(const QString &message);
    bool FShown = false;
    bool FClosed = false;
};
