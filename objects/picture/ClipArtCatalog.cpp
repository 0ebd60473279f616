/*
 * Turns clip art captions into search codes, and reads the service's HTML answers and file names.
 * A page goes through ParseHtml into a tree owned by a Doc; Walk then visits its elements, and
 * Prop and NodeText copy strings out, handing libxml2's buffers back at once. The libxml2
 * functions are looked up at run time through TXml2Calls, so a page reader builds that object
 * first and passes it to each helper. An unreadable page gives an empty result rather than an
 * error. The caption table and the name checks need no library.
 */
#include "ClipArtCatalog.h"

#include "LazyLibrary.h"

#include <libxml/HTMLparser.h>
#include <libxml/globals.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include <memory>

namespace {

// libxml2's functions the page reader calls.
struct TXml2Calls : TLibraryCalls {
    using TLibraryCalls::TLibraryCalls;
    // decltype takes each pointer's type from the libxml2 header, so the compiler checks calls
    // made through the pointer like direct ones.
    decltype(&htmlReadMemory) ReadMemory = PLAKATO_LAZY_CALL(htmlReadMemory);
    decltype(&xmlFreeDoc) FreeDoc = PLAKATO_LAZY_CALL(xmlFreeDoc);
    decltype(&xmlSetGenericErrorFunc) SetGenericErrorFunc = PLAKATO_LAZY_CALL(xmlSetGenericErrorFunc);
    decltype(&xmlDocGetRootElement) DocGetRootElement = PLAKATO_LAZY_CALL(xmlDocGetRootElement);
    decltype(&xmlGetProp) GetProp = PLAKATO_LAZY_CALL(xmlGetProp);
    decltype(&xmlNodeGetContent) NodeGetContent = PLAKATO_LAZY_CALL(xmlNodeGetContent);
    decltype(&xmlStrcasecmp) Strcasecmp = PLAKATO_LAZY_CALL(xmlStrcasecmp);
#if defined(LIBXML_THREAD_ENABLED) && defined(LIBXML_THREAD_ALLOC_ENABLED)
    // The header's xmlFree stands for *__xmlFree(): the calling thread's own
    // freeing function.
    decltype(&__xmlFree) FreeFunction = PLAKATO_LAZY_CALL(__xmlFree);
    // FreeFunction returns the address of the thread's function pointer, hence the two steps: call
    // it, then call what it points at. Strings from GetProp and NodeGetContent must go back this
    // way, since they come from libxml2's allocator.
    void Free(void *p) const { (*FreeFunction())(p); }
#else
    // The header's xmlFree is the library's variable holding the freeing
    // function.
    xmlFreeFunc *FreeFunction = Find<xmlFreeFunc>("xmlFree");
    // The pointer leads to the variable, not to the function, so each call uses the freeing
    // function set at that moment.
    void Free(void *p) const { (*FreeFunction)(p); }
#endif
};

// Drops spaces, ideographic spaces (U+3000) and tabs. ClipArtCodes runs both sides of a comparison
// through it, so "IT 관련" and "IT관련" are the same caption.
QString NoBlanks(QString s)
{
    s.remove(QLatin1Char(' '));
    s.remove(QChar(0x3000));
    s.remove(QLatin1Char('\t'));
    return s;
}

// libxml2 writes parse complaints to stderr unless told otherwise; a page of
// the service is no reason for noise.
void Quiet(void *, const char *, ...) {}

// The deleter carries xmlFreeDoc as a pointer because its address is known only at run time.
// unique_ptr doesn't call a deleter for a null document, so the DocFree{nullptr} of a refused page
// is never used.
struct DocFree {
    decltype(&xmlFreeDoc) free;
    void operator()(xmlDoc *d) const { free(d); }
};
using Doc = std::unique_ptr<xmlDoc, DocFree>;

// Without its library no page is readable, as a damaged one is not.
Doc ParseHtml(const TXml2Calls &xml, const QByteArray &html)
{
    // Complete() comes first because the function pointers are used below. A page of exactly 8 MiB
    // still passes; the limit also keeps the size within int for the cast in the ReadMemory call.
    if (!xml.Complete() || html.isEmpty() || html.size() > 8 * 1024 * 1024)
        return Doc(nullptr, DocFree{nullptr});
    // Must precede the parse to silence it. The handler belongs to libxml2 and not to this
    // document, so it stays set after the return.
    xml.SetGenericErrorFunc(nullptr, Quiet);
    const int options = HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET |
                        HTML_PARSE_COMPACT;
    // The service writes UTF-8; anything else decodes as well as it can.
    return Doc(xml.ReadMemory(html.constData(), static_cast<int>(html.size()), nullptr, "UTF-8", options),
               DocFree{xml.FreeDoc});
}

// An attribute that is missing and one that is blank both come back empty, so callers need only
// isEmpty(). The value is copied into a QString before the buffer is freed.
QString Prop(const TXml2Calls &xml, xmlNode *n, const char *name)
{
    xmlChar *v = xml.GetProp(n, reinterpret_cast<const xmlChar *>(name));
    if (!v)
        return QString();
    const QString s = QString::fromUtf8(reinterpret_cast<const char *>(v));
    xml.Free(v);
    return s.trimmed();
}

// The content includes the text of nested elements. simplified() then folds line breaks and runs
// of blanks, so " Red\n  car " becomes "Red car".
QString NodeText(const TXml2Calls &xml, xmlNode *n)
{
    xmlChar *v = xml.NodeGetContent(n);
    if (!v)
        return QString();
    const QString s = QString::fromUtf8(reinterpret_cast<const char *>(v));
    xml.Free(v);
    return s.simplified();
}

// The type test keeps text and comment nodes from matching by name. Case is ignored, so "IMG"
// matches "img".
bool Named(const TXml2Calls &xml, xmlNode *n, const char *name)
{
    return n->type == XML_ELEMENT_NODE && n->name &&
           xml.Strcasecmp(n->name, reinterpret_cast<const xmlChar *>(name)) == 0;
}

// Calls visit on the elements under n (siblings of n included) in document
// order, without recursion (a hostile page may nest deeply); a visit that
// answers False skips the element's children. Stops when stop() says so.
template <typename Visit, typename Stop> void Walk(xmlNode *n, Visit visit, Stop stop)
{
    // Holds the nodes still to visit. For a with children b and c, followed by d: a is popped, d
    // and then b are pushed; b leads to c, and d comes last.
    std::vector<xmlNode *> stack;
    if (n)
        stack.push_back(n);
    while (!stack.empty() && !stop()) {
        xmlNode *c = stack.back();
        stack.pop_back();
        // The sibling is pushed before the children, so the children are popped first; the other
        // way round would break document order. It is pushed whatever visit answers, so skipping
        // children doesn't skip siblings.
        if (c->next)
            stack.push_back(c->next);
        if (visit(c) && c->children)
            stack.push_back(c->children);
    }
}

// Gives the first match in document order, or null. As Walk takes in the siblings after n, a
// search limited to an element's inside must start at its first child.
xmlNode *FindElement(const TXml2Calls &xml, xmlNode *n, const char *name)
{
    xmlNode *found = nullptr;
    Walk(
        n,
        [&](xmlNode *c) {
            // stop() is asked before the next visit, so a later match can't replace the first one.
            if (Named(xml, c, name))
                found = c;
            return true;
        },
        [&] { return found != nullptr; });
    return found;
}

// Relative addresses without a scheme fail here, as do "mailto:" and "javascript:" ones, so
// callers resolve against the base first. QUrl keeps schemes in lower case, so "HTTP" passes too.
bool WebUrl(const QUrl &u)
{
    return u.isValid() && (u.scheme() == QLatin1String("http") || u.scheme() == QLatin1String("https"));
}

} // namespace

// The table is built on the first call and shared afterwards. Captions must stay distinct within
// their level once blanks are removed, because ClipArtCodes takes the first match. Codes may
// repeat: two captions under "인물" share "peoplechar", so a code doesn't lead back to one caption.
const std::vector<TClipArtCategory> &ClipArtCategories()
{
    static const std::vector<TClipArtCategory> table = {
        {QStringLiteral("가정"),
         QStringLiteral("family_"),
         {{QStringLiteral("목욕 용품 및 청소도구"), QStringLiteral("bath")},
          {QStringLiteral("생활용품"), QStringLiteral("househ")},
          {QStringLiteral("음료"), QStringLiteral("drink")},
          {QStringLiteral("음식"), QStringLiteral("food")},
          {QStringLiteral("의류 잡화"), QStringLiteral("clothing")},
          {QStringLiteral("주방 및 거실용품"), QStringLiteral("kitchen")},
          {QStringLiteral("집"), QStringLiteral("house")}}},
        {QStringLiteral("사무용품"),
         QStringLiteral("office_"),
         {{QStringLiteral("사무용품"), QStringLiteral("officeup")},
          {QStringLiteral("상점 및 유통"), QStringLiteral("store")},
          {QStringLiteral("공장과 물류"), QStringLiteral("factory")},
          {QStringLiteral("농수축산업"), QStringLiteral("farming")},
          {QStringLiteral("병원과 약국"), QStringLiteral("hosp")},
          {QStringLiteral("DIY 관련"), QStringLiteral("diy")},
          {QStringLiteral("IT 관련"), QStringLiteral("it")}}},
        {QStringLiteral("학교 및 어린이"),
         QStringLiteral("school_"),
         {{QStringLiteral("유치원"), QStringLiteral("preschool")},
          {QStringLiteral("입학 및 졸업"), QStringLiteral("entrance")},
          {QStringLiteral("장난감"), QStringLiteral("toy")},
          {QStringLiteral("학용품"), QStringLiteral("stationer")}}},
        {QStringLiteral("특별한날 및 축하"),
         QStringLiteral("congratu_"),
         {{QStringLiteral("감사와 축하"), QStringLiteral("congratu")},
          {QStringLiteral("결혼"), QStringLiteral("wedding")},
          {QStringLiteral("발란타인데이&화이트데이"), QStringLiteral("valentine")},
          {QStringLiteral("생일과 돌잔치"), QStringLiteral("birthday")},
          {QStringLiteral("선물과 꽃"), QStringLiteral("present")},
          {QStringLiteral("어린이날과 기념일"), QStringLiteral("anniversary")},
          {QStringLiteral("크리스마스"), QStringLiteral("xmas")},
          {QStringLiteral("파티"), QStringLiteral("party")}}},
        {QStringLiteral("생활"),
         QStringLiteral("life_"),
         {{QStringLiteral("건물"), QStringLiteral("building")},
          {QStringLiteral("사랑"), QStringLiteral("love")},
          {QStringLiteral("스포츠"), QStringLiteral("sport")},
          {QStringLiteral("여가생활"), QStringLiteral("leisure")},
          {QStringLiteral("운송수단"), QStringLiteral("transport")},
          {QStringLiteral("종교"), QStringLiteral("religion")}}},
        {QStringLiteral("한국전통"),
         QStringLiteral("ktradition_"),
         {{QStringLiteral("설날과 추석"), QStringLiteral("newyear")},
          {QStringLiteral("전통놀이와 문양"), QStringLiteral("traditionw")},
          {QStringLiteral("절기 및 세시풍속"), QStringLiteral("solarterm")},
          {QStringLiteral("제사"), QStringLiteral("ancestral")},
          {QStringLiteral("탈"), QStringLiteral("mask")}}},
        {QStringLiteral("자연"),
         QStringLiteral("nature_"),
         {{QStringLiteral("12지 동물"), QStringLiteral("animal12")},
          {QStringLiteral("곤충과 조류"), QStringLiteral("bug")},
          {QStringLiteral("과일과 채소"), QStringLiteral("fruit")},
          {QStringLiteral("날씨와 계절"), QStringLiteral("weather")},
          {QStringLiteral("바다동물"), QStringLiteral("animalsea")},
          {QStringLiteral("식물"), QStringLiteral("flora")},
          {QStringLiteral("육지동물"), QStringLiteral("animalland")},
          {QStringLiteral("풍경"), QStringLiteral("landscape")}}},
        {QStringLiteral("인물"),
         QStringLiteral("person_"),
         {{QStringLiteral("어린이와 가족"), QStringLiteral("child")},
          {QStringLiteral("인물"), QStringLiteral("peoplechar")},
          {QStringLiteral("인물캐릭터"), QStringLiteral("peoplechar")},
          {QStringLiteral("직업"), QStringLiteral("job")},
          {QStringLiteral("Foreign"), QStringLiteral("foreign")}}},
        {QStringLiteral("기호 및 캐릭터"),
         QStringLiteral("character_"),
         {{QStringLiteral("국기"), QStringLiteral("nationalf")},
          {QStringLiteral("문양"), QStringLiteral("pattern")},
          {QStringLiteral("캐릭터"), QStringLiteral("character")},
          {QStringLiteral("표지판"), QStringLiteral("sign")},
          {QStringLiteral("픽토그램"), QStringLiteral("picto")},
          {QStringLiteral("화살표"), QStringLiteral("arrow")},
          {QStringLiteral("안내문구"), QStringLiteral("signw")}}},
        {QStringLiteral("테두리 및 배경"),
         QStringLiteral("border_"),
         {{QStringLiteral("메모및카드배경"), QStringLiteral("memo")},
          {QStringLiteral("테두리 사각"), QStringLiteral("sq")},
          {QStringLiteral("테두리 선"), QStringLiteral("line")},
          {QStringLiteral("테두리 원형"), QStringLiteral("infinitive")},
          {QStringLiteral("포토스티커 사각"), QStringLiteral("psq")},
          {QStringLiteral("포토스티커 원형"), QStringLiteral("pinfinitive")},
          {QStringLiteral("그라데이션"), QStringLiteral("gradation")},
          {QStringLiteral("실사배경"), QStringLiteral("pbg")}}},
    };
    return table;
}

// "사무용품" with "IT 관련" gives "office_" and "it". An unknown category leaves both codes empty; an
// unknown subcategory leaves only code2 empty. The outputs are cleared before the captions are
// read, so they must not be the same strings as the inputs.
void ClipArtCodes(const QString &edt1, const QString &edt2, QString &code1, QString &code2)
{
    code1.clear();
    code2.clear();
    const QString cat = NoBlanks(edt1), sub = NoBlanks(edt2);
    for (const TClipArtCategory &c : ClipArtCategories()) {
        if (NoBlanks(c.caption) != cat)
            continue;
        code1 = c.prefix;
        for (const TClipArtSubCategory &s : c.subs)
            if (NoBlanks(s.caption) == sub) {
                code2 = s.code;
                break;
            }
        break;
    }
}

// Falls back to the whole document's text when there is no body element, and to an empty string
// when the page has no readable tree.
QString ClipArtBodyText(const QByteArray &html)
{
    const TXml2Calls xml(LibXml2());
    const Doc doc = ParseHtml(xml, html);
    if (!doc)
        return QString();
    xmlNode *root = xml.DocGetRootElement(doc.get());
    xmlNode *body = root ? FindElement(xml, root, "body") : nullptr;
    return body ? NodeText(xml, body) : (root ? NodeText(xml, root) : QString());
}

std::vector<TClipArtEntry> ClipArtListEntries(const QByteArray &html, const QUrl &base)
{
    return ClipArtListEntries(html, base, LibXml2());
}

// Makes one entry for each link with a web address, in page order. The caption is the link's text,
// else its picture's alt text, else the file name in its address.
std::vector<TClipArtEntry> ClipArtListEntries(const QByteArray &html, const QUrl &base, TLazyLibrary &libxml2)
{
    std::vector<TClipArtEntry> out;
    const TXml2Calls xml(libxml2);
    const Doc doc = ParseHtml(xml, html);
    xmlNode *root = doc ? xml.DocGetRootElement(doc.get()) : nullptr;
    if (!root)
        return out;
    Walk(
        root,
        [&](xmlNode *c) {
            if (!Named(xml, c, "a"))
                return true;
            const QString href = Prop(xml, c, "href");
            // On a page at /a/list.html, the href "b.zip" becomes /a/b.zip on the same host.
            const QUrl link = base.resolved(QUrl(href));
            // An empty href needs its own test: resolved, it gives the page's own address, which
            // WebUrl would accept.
            if (href.isEmpty() || !WebUrl(link))
                return false;
            TClipArtEntry e;
            e.link = link;
            e.text = NodeText(xml, c);
            // The search starts at the first child, not at the link itself; otherwise FindElement
            // would go on to the link's siblings and could return another entry's picture.
            if (xmlNode *img = c->children ? FindElement(xml, c->children, "img") : nullptr) {
                const QString src = Prop(xml, img, "src");
                const QUrl url = base.resolved(QUrl(src));
                // Without a usable src the entry is kept and its image stays an empty QUrl.
                if (!src.isEmpty() && WebUrl(url))
                    e.image = url;
                if (e.text.isEmpty())
                    e.text = Prop(xml, img, "alt");
            }
            // The text can still be empty after this, as an address ending in a slash has no file
            // name.
            if (e.text.isEmpty())
                e.text = link.fileName();
            out.push_back(e);
            return false;
        },
        [&] { return out.size() >= 500; });
    // Holds at most 500 entries: a visit adds one at most, and the size is checked before each
    // visit.
    return out;
}

// Looks for lower-case "zip" anywhere in the text, so "a.zip" counts and "A.ZIP" does not.
bool IsArchiveAnswer(const QString &bodyText)
{
    return bodyText.contains(QLatin1String("zip"));
}

// Accepts a bare file name of up to 200 UTF-16 units ending in ".zip" in either case.
bool IsSafeArchiveName(const QString &name)
{
    if (name.isEmpty() || name.size() > 200 || !name.endsWith(QLatin1String(".zip"), Qt::CaseInsensitive))
        return false;
    // Separators and colons could turn the name into a path. The leading dot test also refuses a
    // bare ".zip", and the ".." test refuses "a..zip".
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name.contains(QLatin1Char(':')) ||
        name.contains(QLatin1String("..")) || name.startsWith(QLatin1Char('.')) || name.startsWith(QLatin1Char('~')))
        return false;
    // Refuses control characters; a space (0x20) and letters outside ASCII, such as Hangul, pass.
    for (const QChar ch : name)
        if (ch.unicode() < 0x20 || ch.unicode() == 0x7f)
            return false;
    return true;
}
