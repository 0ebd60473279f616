#pragma once
// The image editor: the picture of a picture object edited through files in
// the caller's temporary folder, with one-click effects, selection tools,
// turns, free rotation, resizing, cropping, copy and paste, colour dialogs,
// frames, zoom, saving, a history that Ctrl+Z steps back through, and a
// return to the unedited picture.
#include "ImageOps.h"

#include "PathJoin.h"

#include <QDialog>
#include <QString>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QTimer;
class QToolButton;
class QWidget;
class TImageView;

// One frame of the frame pack.
struct FrameInform {
    QString Caption, FileName, IMG_TL, IMG_TR, IMG_BL, IMG_BR, PhotoStart, PhotoEnd, Draw;
};

// The frame pack in a folder: "frames.txt" (first line N, then the frame
// strings 2..N) and the bitmaps the strings name. Missing or empty: no frames.
std::vector<FrameInform> ReadFramePack(const QString &folder);
// The six points of a frame; false when a field is no "x`y" pair.
bool FramePointsOf(const FrameInform &f, TFramePoints &points);

class TfrmEditImage : public QDialog {
    Q_OBJECT
public:
    // One history entry: the file that keeps the picture as it was before the
    // step. A member type, since the designer's undo entry has the same name
    // and two classes of one name in one program are one too many.
    struct TUndoInfo {
        QString FileName; // "$.001" …
    };

    // tempDir: the program's temporary folder (XQTempDir), ending in a separator.
    explicit TfrmEditImage(const QString &tempDir, QWidget *parent = nullptr);
    ~TfrmEditImage() override;

    QString mstrImgOriPath;
    QString ImageFile;
    QString ImageExt = QStringLiteral("jpg");
    bool ApplyImage = false;
    int MenuTag = 0;
    int MaxUndoLevel = 50;
    int UndoLevel = 0;
    std::vector<TUndoInfo> UndoList;
    int ZoomPercent = 100;
    // Where the frame pack lies; the shipped pack by default.
    QString FrameFolder = QStringLiteral(":/imageedit/frames");
    // The kind of the unedited picture (picture kind numbers); sets ImageExt when shown.
    int SrcKind = 0;

    // Loads the view's picture from a file; false when it does not read.
    bool LoadFromFile(const QString &fileName);
    QImage Picture() const;
    void SetPicture(const QImage &image);
    void SetSourceImage(const QImage &image); // imgSrcImg

    void OneshotImageEffect();
    void ProcessImageEffect(int nTag);
    // Runs one command by its code (the rows' Tags).
    void RunCommand(int tag);
    // A history line for the step, taken with the picture before it; every
    // command that changes the picture makes one, so Ctrl+Z takes back
    // exactly the newest line.
    void AddUndo(const QString &caption);
    // Ctrl+Z: the newest step's picture comes back and its entry goes.
    void UndoLast();
    void RevertToOriginal();
    void SaveClick();
    void ZoomIn();
    void ZoomOut();
    void ZoomReal();
    void CopySelection();
    void PasteSelection();
    void CropToSelection();
    // Frame list: composes every frame of the pack around the picture.
    void FillFrameList();
    void ChooseFrame(int index);
    bool FramePanelSliding() const;
    int FramePanelWidth() const;
    // Writes the picture to a file by its extension; false (after the error
    // message) when it cannot be written.
    bool WritePicture(const QString &fileName);

    // The extension for a picture kind: bmp, ico, jpg, png; a metafile (which
    // cannot be written here) and a GIF (no GIF writer) go out as jpg and png.
    static QString ExtForKind(int kind);

    TImageView *ievCanvas = nullptr;
    QLabel *imgSrcImg = nullptr;
    QListWidget *lstImgEdit = nullptr;
    QListWidget *imgFrameList = nullptr;
    QWidget *pnFrame = nullptr;
    QStackedWidget *pages = nullptr;
    QPushButton *btnSrcImage = nullptr, *btnEditList = nullptr;
    QToolButton *tbSave = nullptr, *tbResizing = nullptr, *tbUndo = nullptr, *tbCut = nullptr, *tbZoomIn = nullptr,
                *tbZoomOut = nullptr, *tbZoomReal = nullptr, *tbClose = nullptr;
    QWidget *pane = nullptr;
    QTimer *tmrDsp = nullptr;
    QString RowCaption(int tag) const;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void BuildPane();
    void DestroyEntry(const TUndoInfo &entry);
    // The command's result becomes the picture as a step of the history
    // under the command's row caption; no result or no change, no step.
    void RecordEdit(int tag, const QImage &result);
    void UpdateZoomButtons();
    void SlideFramePanel();
    QString TempPath(const QString &name) const { return JoinPath(FTempDir, name); }

    QString FTempDir;
    QImage FSource;
    QImage FClipboard;
    int FFrameTarget = 0;
    std::vector<FrameInform> FFrames;
    std::vector<QImage> FFramed;
    bool FShownOnce = false;
    // The newest line is the frame list's and no frame has been followed by
    // another step since.
    bool FFrameStepOpen = false;
};
