#pragma once
// The online clip-art object: placed through the clip-art library window,
// then exactly a picture object (sizing, drawing, printing, picture dialog).
#include "XQDImage.h"

class TXQClipArtN : public TXQImage {
public:
    explicit TXQClipArtN(TXQDesignSurface *AOwner);
    bool ShowPropertyEditor(int Mode) override;
};
