#include "FontSubstitution.h"

#include <QFont>
#include <QGuiApplication>
#include <QHash>

namespace {

struct Substitution {
    const char16_t *face;
    const char16_t *family;
};

// Gothic (sans) faces go to Nanum Barun Gothic, serif Myeongjo faces to Nanum
// Myeongjo, fixed-width faces to Noto Sans Mono CJK KR; Latin faces to their
// metric twins. Nanum Gothic and Nanum Gothic Coding are not used: their
// character maps give the space glyph to control characters too, and a PDF
// made with them names every space as one of those, so its text has no word
// breaks for search or copying.
constexpr Substitution kTable[] = {
    {u"굴림", u"NanumBarunGothic"},       {u"굴림체", u"Noto Sans Mono CJK KR"},
    {u"돋움", u"NanumBarunGothic"},       {u"돋움체", u"Noto Sans Mono CJK KR"},
    {u"바탕", u"NanumMyeongjo"},          {u"바탕체", u"NanumMyeongjo"},
    {u"궁서", u"NanumMyeongjo"},          {u"궁서체", u"NanumMyeongjo"},
    {u"맑은 고딕", u"NanumBarunGothic"},  {u"Gulim", u"NanumBarunGothic"},
    {u"GulimChe", u"Noto Sans Mono CJK KR"}, {u"Dotum", u"NanumBarunGothic"},
    {u"DotumChe", u"Noto Sans Mono CJK KR"}, {u"Batang", u"NanumMyeongjo"},
    {u"BatangChe", u"NanumMyeongjo"},     {u"Malgun Gothic", u"NanumBarunGothic"},
    {u"Arial", u"Liberation Sans"},       {u"Helvetica", u"Liberation Sans"},
    {u"Tahoma", u"Liberation Sans"},      {u"Verdana", u"Liberation Sans"},
    {u"MS Sans Serif", u"Liberation Sans"}, {u"Times New Roman", u"Liberation Serif"},
    {u"Courier New", u"Liberation Mono"}, {u"Courier", u"Liberation Mono"},
};

} // namespace

QString SubstitutedFamily(const QString &faceName)
{
    // Asked for each font a barcode or text builds, so the table is read in place.
    for (const Substitution &s : kTable)
        if (faceName.compare(QStringView(s.face), Qt::CaseInsensitive) == 0)
            return QString::fromUtf16(s.family);
    return faceName;
}

QStringList SubstitutedFaceNames()
{
    QStringList names;
    for (const Substitution &s : kTable)
        names << QString::fromUtf16(s.face);
    return names;
}

void InstallFontSubstitutions()
{
    for (const Substitution &s : kTable) {
        const QString family = QString::fromUtf16(s.family);
        // Hangul falls back to Nanum Barun Gothic from any Latin face.
        QStringList list{family};
        if (family.startsWith(QLatin1String("Liberation")))
            list << QStringLiteral("NanumBarunGothic");
        QFont::insertSubstitutions(QString::fromUtf16(s.face), list);
    }
}

void ApplyInterfaceFont()
{
    QFont font = QGuiApplication::font();
    // The desktop's hinting stays: captions unhinted lose solid pixels and
    // Hangul goes soft at interface sizes.
    font.setFamilies({SubstitutedFamily(QStringLiteral("굴림"))});
    QGuiApplication::setFont(font);
}

void KeepPlatformHinting(QFont &font)
{
    if (!(font.resolveMask() & QFont::HintingPreferenceResolved))
        font.setHintingPreference(QFont::PreferDefaultHinting);
}
