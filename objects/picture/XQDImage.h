#pragma once
// The picture object: one picture on a label, sized from the picture by one
// of three rules, stretched into its box on screen, in thumbnails and in
// print. Plain pictures, clip art and calendar clip art are the same object;
// two flags tell the clip-art kinds apart.
#include "XQDObject.h"
#include "XQPicture.h"

class TfrmImageInfo;

class TXQImage : public TXQGraphic {
public:
    // Sizing rules.
    enum { iaNatural = 0, iaProportional = 1, iaStretch = 2 };

    explicit TXQImage(TXQDesignSurface *AOwner);

    const TXQPicture &Picture() const { return FPicture; }
    // Copies the picture in and repaints.
    void SetPicture(const TXQPicture &picture);
    // Loads a picture file; an unreadable file shows the error message and
    // leaves the object as it was.
    bool LoadPictureFile(const QString &fileName);
    int ImageAlign() const { return FImageAlign; }
    void SetImageAlign(int v) { FImageAlign = v; }
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool v);

    bool isClipBoard = false;
    bool isClipArt = false;
    bool isCClipArt = false;
    QString strSrcName;

    void SetObjectBounds(TRect ARect) override;
    // ARect (pixels) as the alignment rule has the picture take it.
    TRect FittedRect(TRect ARect) const;
    // A box given in millimetres (a new object's default size) refitted by
    // the alignment rule at the present zoom. The corner stays where it was
    // put and a side the rule leaves keeps its millimetres.
    void FitBoxToRule();
    void SetObjectBounds2(TRect ARect) override;
    void SetObjectBounds(long double ALeft, long double ATop, long double AWidth, long double AHeight) override;
    bool ShowPropertyEditor(int Mode) override;
    bool ShowPropertyEditor2(TRect &rTemp, const QString &FileName) override;
    bool ShowPropertyEditor4(const QString &FileName) override;
    void Draw(TCanvas &Canvas, long double Factor) override;
    void Print(TXQPCanvas &Canvas, long double OriginLeft, long double OriginTop, long double ClipAdjX,
               long double ClipAdjY) override;
    void StartSizing(int x, int y, int HandlePosition) override;
    void Sizing(int x, int y) override;
    void Sized(int x, int y) override;
    bool SetObjectSize(int X, int Y) override;
    void SetEqualToLabelSize() override;
    // Turns the picture by Angle degrees into a bitmap as wide as the picture
    // was high and as high as it was wide, and swaps the box's sides.
    void Rotate(long double Angle);

protected:
    void Paint(TCanvas &Canvas) override;

private:
    // The pointer position that keeps a proportional box on its diagonal;
    // False when the handle does nothing under the rule.
    bool ProportionalPoint(int &x, int &y) const;
    // Draws the picture, or a crossed box for bytes that do not decode.
    void StretchPicture(TCanvas &Canvas, const TRect &r) const;

protected:
    // The box fitted to the picture by the alignment rule (only when follow), then
    // the page told of the change.
    void Refit(bool follow = true);
    // Moves an object lying left of the visible area onto the label first.
    void BringOntoLabel();
    // Runs the file dialog; the chosen path or empty.
    QString ChoosePictureFile();
    QString StartFolder() const;
    // The picture dialog of modes 2 and 3; its answer.
    bool PictureDialog(int Mode);

private:
    void FillDialog(TfrmImageInfo &dialog);
    // What OK does: the preview picture, its JPEG settings and, when told,
    // the rule, then the box refitted.
    // fresh: a picture just loaded, whose box always follows the rule.
    void TakeFromDialog(const TfrmImageInfo &dialog, bool takeAlign, bool fresh);

    TXQPicture FPicture;
    int FImageAlign = iaProportional;
    bool FTransparent = false;
};

// The file filter of the picture-file dialogs.
QString PictureFileFilter();
