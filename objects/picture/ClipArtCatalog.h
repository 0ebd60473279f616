#pragma once
// What the clip-art window knows without a window: the fixed category tree
// with its page codes, the reading of the service's list pages and answers,
// and the checks on the names the service hands back.
#include <QByteArray>
#include <QString>
#include <QUrl>
#include <vector>

class TLazyLibrary;

struct TClipArtSubCategory {
    QString caption;
    QString code;
};
struct TClipArtCategory {
    QString caption;
    QString prefix;
    std::vector<TClipArtSubCategory> subs;
};

// The ten categories with their 65 sub-categories, in the tree's order.
const std::vector<TClipArtCategory> &ClipArtCategories();

// The codes for the category caption edt1 and the row caption edt2, both
// matched with every blank removed; a code that matches nothing stays empty.
void ClipArtCodes(const QString &edt1, const QString &edt2, QString &code1, QString &code2);

// One entry of a list page: where it leads, its text and its picture.
struct TClipArtEntry {
    QUrl link;
    QString text;
    QUrl image;
};

// The text of a page's body (tags dropped, blanks collapsed), read with a
// forgiving HTML parser; empty for nothing readable.
QString ClipArtBodyText(const QByteArray &html);
// The links of a list page, resolved against base, at most 500 of them.
// Only http and https links are kept.
std::vector<TClipArtEntry> ClipArtListEntries(const QByteArray &html, const QUrl &base);
// The same with libxml2 taken from the given library instead of the program's
// own; no page has links when the library cannot be loaded.
std::vector<TClipArtEntry> ClipArtListEntries(const QByteArray &html, const QUrl &base, TLazyLibrary &libxml2);

// A page whose body text holds "zip" is the service's answer naming an archive.
bool IsArchiveAnswer(const QString &bodyText);
// A name that may be written in the sub-category folder: a bare file name
// ending in ".zip", with no folder part, no "..", nothing absolute and no
// control characters.
bool IsSafeArchiveName(const QString &name);
