// Text, text-box and word-art objects; their layouts live in text/ and wordart/.
#include "XQPObjects.h"

#include "TextBoxDraw.h"
#include "WordArtGeometry.h"

TXQPTextObject::TXQPTextObject()
{
    FShapeID = 1;
}

// A null FPreview is allowed: DrawTextObject then fills the print tokens with a first page's
// values.
void TXQPTextObject::Draw(TCanvas &ACanvas, int Ppi, TPoint Offset, TXQPPreviewServices *FPreview)
{
    DrawTextObject(*this, ACanvas, Ppi, Offset, FPreview);
}

TXQPTextBoxObject::TXQPTextBoxObject()
{
    FShapeID = 6;
}

// The box is drawn straight from this object's fields, so a change to them shows at the next Draw.
void TXQPTextBoxObject::Draw(TCanvas &ACanvas, int Ppi, TPoint Offset, TXQPPreviewServices *FPreview)
{
    DrawTextBoxObject(*this, ACanvas, Ppi, Offset, FPreview);
}

TXQPWordArtObject::TXQPWordArtObject()
{
    FShapeID = 23;
}

// The preview services stop here, so word art gets no page number from them.
void TXQPWordArtObject::Draw(TCanvas &ACanvas, int Ppi, TPoint Offset, TXQPPreviewServices *)
{
    DrawWordArtObject(*this, ACanvas, Ppi, Offset);
}
