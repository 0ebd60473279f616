// fuzz-libs: mergedata print foundation foreignreaders foreigndata platform
// The data-list report laid out under a report template from anywhere: the
// template is read as "파일 열기" reads one (what it reads before a refusal
// stays), and the report of a few members, one of them long enough to run
// over pages, is laid out with it. Whatever the template holds (columns
// without end, empty or a page wide; fonts of 1 pt; margins that leave no
// room), the build takes a step with every page, holds no more columns than
// a page does, and each input stays within a time and memory budget. The
// build is stopped after a number of pages, as a user may stop it.
#include "ReportDraw.h"
#include "ReportTemplate.h"
#include "XQPDocument.h"

#include "fuzz_support.h"

#include <QGuiApplication>
#include <cstdint>
#include <cstdlib>

namespace {

// Every field the template names is a member field; the values are short
// words, a hundred letters, and one of 20,000 letters of words and bars.
class Members : public IReportRows {
public:
    int Count() const override { return 6; }
    bool HasField(const QString &) const override { return true; }
    QString Value(int row, const QString &field) const override
    {
        switch ((row + static_cast<int>(qHash(field) % 3)) % 3) {
        case 0: return QStringLiteral("회원 %1").arg(row + 1);
        case 1: return QStringLiteral("서울특별시 중구 세종대로 ").repeated(8).left(100);
        default:
            return row == 3 ? QStringLiteral("서울시 중구 세종대로|| 10길 ").repeated(1000) : QStringLiteral("memo");
        }
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::StartOffscreenApp<QGuiApplication>("fuzz_templatereport");
    if (size > (4u << 20))
        return 0;
    const fuzz::InputBudget budget(8000, 512);
    TXQPreviewInfo info;
    TReportColumns columns;
    QString error;
    ParseReportTemplate(fuzz::Bytes(data, size), info, columns, &error);
    if (columns.size() > static_cast<size_t>(kReportColumnsMax))
        std::abort();

    constexpr int kPages = 12;
    const Members members;
    TXQPDocument doc;
    int lastPage = 1;
    const TReportRun run = DrawReport(doc, info, columns, members, false, [&](int page, int, int) {
        // A page without a step would be a page on which no click is read.
        if (page > lastPage + 1)
            std::abort();
        lastPage = page;
        return page >= kPages;
    });
    if (run.pages != doc.NumPages() || run.rows > members.Count() || run.pages > kPages + 1)
        std::abort();
    return 0;
}
