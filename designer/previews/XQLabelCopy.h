#pragma once
// A label copied on one page of the document and waiting to be pasted on
// another: the page it came from and the file its label layer was saved to.
// The window keeps the one there is and hands it to the paste of whichever
// page's label view pastes; no page keeps a copy of it.
#include <QString>

class TXQLabelCopy {
public:
    // The label layer of page Page (from 0) was saved to Path.
    void Start(int Page, const QString &Path)
    {
        FCopied = true;
        FOldPage = Page;
        FPath = Path;
    }
    // Nothing waits any more: the document it came from is gone.
    void Clear() { *this = TXQLabelCopy(); }
    bool IsCopied() const { return FCopied; }
    int OldPage() const { return FOldPage; }
    const QString &CopyPath() const { return FPath; }
    // Whether a paste on page Page takes this copy: one was made, on
    // another page, and its file is still there. A copy whose file went
    // with its document's folder pastes nothing, rather than an empty label
    // over the one pasted on.
    bool PastesOn(int Page) const;
    // The layer file that loading the current label on page Page also reads;
    // empty when the paste there takes nothing from another page.
    QString PathFor(int Page) const { return PastesOn(Page) ? FPath : QString(); }

private:
    bool FCopied = false;
    int FOldPage = 0;
    QString FPath;
};
