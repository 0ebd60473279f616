// The data manager's report page, its progress window and its preview
// window on a real merge-data file: the controls and their states, the
// template through the file dialogs, the member ranges read by SQL, the
// preview's pages rendered to images and its print read back from a PDF.
#include "DataManagerReport.h"
#include "ReportMembers.h"
#include "ReportPreview.h"
#include "TextRows.h"
#include "XQPDocument.h"
#include "XQPPreview.h"
#include "XQPPrint.h"
#include "datamanager_window.h"
#include "pdf_tools.h"
#include "uCommon.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QFileDialog>
#include <QFontDialog>
#include <QListWidget>
#include <QRegularExpression>
#include <QSpinBox>
#include <QMouseEvent>
#include <QToolButton>

using namespace dmwin;

namespace {

// Texts come back in row order with duplicates kept, so comparing the result with a list checks
// order and repeats too, which matters for the chosen columns, where one field may stand twice.
QStringList Items(const QListWidget *l)
{
    QStringList t;
    for (int i = 0; i < l->count(); ++i)
        t << l->item(i)->text();
    return t;
}

// A file with 이름, 주소, 나이; group 1 "주소록" holds n members 회원001... of
// which every tenth is selected, and a second group "다른" holds two.
struct ReportEnv : Env {
    // Null until Make has run; the page belongs to the window, and the tests only borrow it.
    TDataReportPage *page = nullptr;
    qlonglong group1 = -1, group2 = -1;
    // Fills the file by SQL and then opens the report page through the menu. It returns void
    // because the ASSERT macros leave the function with a plain return.
    void Make(int n)
    {
        CreateFull(QStringLiteral("report"), {QStringLiteral("이름"), QStringLiteral("주소"), QStringLiteral("나이")});
        ASSERT_TRUE(w->mbOpenedDB());
        group1 = w->CurrentGroupId();
        // Numbers are padded to three digits, so text order equals insertion order and no name is
        // part of another one; the PDF tests count names by substring and need this. Ages run from
        // 20 to 69: member 1 is 21, member 49 is 69, member 50 is 20 again.
        for (int i = 1; i <= n; ++i)
            Exec(QStringLiteral("INSERT INTO 구성원 (선택, 그룹일련번호, 이름, 주소, 나이) VALUES (?, ?, ?, ?, ?)"),
                 {i % 10 == 0 ? 1 : 0, group1, QStringLiteral("회원%1").arg(i, 3, 10, QLatin1Char('0')),
                  QStringLiteral("서울시 %1번지").arg(i), QString::number(20 + i % 50)});
        // The second group has one selected and one unselected member and gives neither an address
        // nor an age, which supplies the empty values and the foreign names that later checks look
        // for.
        group2 = Group(QStringLiteral("다른"));
        Exec(QStringLiteral("INSERT INTO 구성원 (선택, 그룹일련번호, 이름) VALUES (1, ?, '다른사람1'), (0, ?, '다른사람2')"),
             {group2, group2});
        // The members went in by SQL and not through the model, so it is refreshed before the page
        // opens.
        w->MemberModel()->Refresh();
        page = w->ReportPage();
        w->MenuClick(QStringLiteral("lbmLM3_4")); // "자료목록 인쇄" in the menu
        ASSERT_EQ(Page(), QStringLiteral("tbData3_4"));
    }
    // Works as the user does, by selecting the field and clicking the button, so a disabled button
    // adds nothing. The row is looked up by text, since the page moves the selection itself after
    // each added column.
    void Add(const QString &field)
    {
        page->lstAllField3_4->setCurrentRow(Items(page->lstAllField3_4).indexOf(field));
        page->btnAddField3_4->click();
    }
    // Fonts that hold Hangul, so that the PDF's text reads back.
    void PinFonts()
    {
        // Writes into the page's own settings and into the columns that exist now. Call it after
        // the last Add, because a column added later keeps its default font, and opening the page
        // again resets the page settings.
        TXQPreviewInfo &p = page->PreviewInfo3_4;
        p.HeaderFont.Name = p.FooterFont.Name = p.ColumnHeaderFont.Name = QStringLiteral("NanumGothic");
        for (TXQColumnInfo &c : page->lstColumnList3_4)
            c.Font.Name = QStringLiteral("NanumGothic");
    }
};

QImage Render(TXQPPreview &preview, int pageNum)
{
    return preview.RenderPageImage(pageNum, 50);
}

// Dark pixels in a band of the page, in millimetres from the top.
int DarkPixelsInBand(const QImage &img, double fromMm, double toMm)
{
    // 297 mm is the height of a portrait A4 sheet, so the bands are only right for that paper.
    // With an image 594 pixels high the scale is 2 pixels per millimetre, and the band from 25 to
    // 45 covers rows 50 to 89.
    const double perMm = img.height() / 297.0;
    int dark = 0;
    // The lower edge is left out and the band is cut off at the end of the image. Only pixels
    // darker than middle grey count, so a light row background does not pass for text.
    for (int y = int(fromMm * perMm); y < int(toMm * perMm) && y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 128)
                ++dark;
    return dark;
}

} // namespace

// Runs each range through TReportMembers and compares the names it yields, in order, with a fixed
// list, then compares the count with a separate SQL query.
TEST(ReportMembers, RangesSelectTheirMembersInGridOrderFromTheFile)
{
    ReportEnv e;
    e.Make(25);
    struct Case {
        int range;
        qlonglong group;
        QString order;
        QString expected; // names joined by blanks
    };
    // Group 1 in insertion order, 회원001 to 회원025, which is also the order expected when no sort
    // field is given.
    const QString all = [] {
        QStringList n;
        for (int i = 1; i <= 25; ++i)
            n << QStringLiteral("회원%1").arg(i, 3, 10, QLatin1Char('0'));
        return n.join(' ');
    }();
    // The selected range crosses groups: members 10 and 20 come from group 1 and 다른사람1 from group
    // 2, whichever group is current. The range of all members is given group 2 to show that the
    // group does not narrow it. In the last case sorting by name brings 다른사람1 to the front, as 다
    // sorts before 회.
    const Case cases[] = {
        {kRangeSelected, e.group1, {}, QStringLiteral("회원010 회원020 다른사람1")},
        {kRangeCurrentGroup, e.group2, {}, QStringLiteral("다른사람1 다른사람2")},
        {kRangeCurrentGroup, e.group1, {}, all},
        {kRangeAll, e.group2, {}, all + QStringLiteral(" 다른사람1 다른사람2")},
        {kRangeSelectedGroups, e.group2, {}, all + QStringLiteral(" 다른사람1 다른사람2")},
        {kRangeSelected, e.group1, QStringLiteral("이름"), QStringLiteral("다른사람1 회원010 회원020")},
    };
    for (const Case &c : cases) {
        TReportMembers rows;
        // The wanted fields include one that the file does not have; opening must still succeed
        // and simply leave it out.
        ASSERT_TRUE(rows.Open(e.Db(), c.range, c.group, c.order, {QStringLiteral("이름"), QStringLiteral("없는필드")}));
        QStringList names;
        for (int r = 0; r < rows.Count(); ++r)
            names << rows.Value(r, QStringLiteral("이름"));
        EXPECT_EQ(names.join(' '), c.expected) << c.range << " " << c.order.toStdString();
        // The same members counted independently in the file.
        const QString where = ReportRangeFilter(c.range, c.group);
        // The filter can be empty, and then the WHERE has to go as well or the statement would not
        // parse. Rows gives text, hence the count is turned into a string.
        EXPECT_EQ(QString::number(rows.Count()),
                  e.Rows(QStringLiteral("SELECT COUNT(*) FROM 구성원") + (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where)));
    }
    TReportMembers rows;
    ASSERT_TRUE(rows.Open(e.Db(), kRangeAll, -1, {}, {QStringLiteral("나이")}));
    EXPECT_TRUE(rows.HasField(QStringLiteral("주소"))) << "a field not read is still a member field";
    // The first three are the member table's own bookkeeping columns, which exist in the file but
    // must not be offered as fields; the last one does not exist at all.
    for (const char *reserved : {"선택", "그룹일련번호", "구성원일련번호", "없는필드"})
        EXPECT_FALSE(rows.HasField(QString::fromUtf8(reserved))) << reserved;
    // Row 0 does have an address in the file, so the empty answer shows that it was not fetched.
    EXPECT_EQ(rows.Value(0, QStringLiteral("주소")), QString()) << "only the wanted fields are read";
    // Rows count from 0: 25 members of group 1 and 2 of the other make 27, so row 26 is the last
    // one. Its missing age reads as an empty string.
    EXPECT_EQ(rows.Value(26, QStringLiteral("나이")), QString()) << "다른사람2 has no age";
}

TEST(ReportPage, OpensOnlyWithAFileListsFieldsAndResetsSettings)
{
    // No Make here, so no data file is open: the menu entry must answer with the message and leave
    // the current page as it is.
    ReportEnv refused;
    refused.w->MenuClick(QStringLiteral("lbmLM3_4"));
    EXPECT_EQ(refused.Texts(), QStringList{kNeedFile});
    EXPECT_NE(refused.Page(), QStringLiteral("tbData3_4"));

    ReportEnv e;
    // Set before Make, because the page takes its member range from this mode when it opens; 3
    // must come out as the range of all members.
    e.w->mnSelectMode = 3;
    e.Make(3);
    TDataReportPage &p = *e.page;
    EXPECT_EQ(Items(p.lstAllField3_4), (QStringList{QStringLiteral("이름"), QStringLiteral("주소"), QStringLiteral("나이")}));
    EXPECT_TRUE(p.radAllGRMember3_4->isChecked());
    EXPECT_TRUE(p.cbSinglePage3_4->isChecked());
    EXPECT_EQ(p.cmbPaperSize3_4->currentText(), QStringLiteral("A4"));
    EXPECT_TRUE(p.radVert3_4->isChecked());
    EXPECT_EQ(p.txtHeaderCaption3_4->text(), QStringLiteral("Lumitra Report"));
    EXPECT_EQ(p.txtFooterCaption3_4->text(), QStringLiteral("Page {PAGE} / {NUMPAGES},   {DATE}  {TIME}"));
    // The suffix tells the three alignment sets apart: _1 is the page header, _2 the footer and _3
    // the selected column.
    EXPECT_TRUE(p.radCenter3_4_1->isChecked());
    EXPECT_TRUE(p.radLeft3_4_2->isChecked());
    EXPECT_EQ(p.seHeaderDistance3_4->value(), 5);
    EXPECT_TRUE(p.cbFooterShowLine3_4->isChecked());
    EXPECT_FALSE(p.cbHeaderShowLine3_4->isChecked());
    // Nothing chosen yet: no column commands.
    for (QWidget *off : std::initializer_list<QWidget *>{p.btnAddField3_4, p.btnRemoveField3_4, p.btnPreview3_4,
                                                         p.btnFSave, p.txtHeaderName3_4, p.seColumnWidth3_4,
                                                         p.btnColumnFont3_4, p.radLeft3_4_3})
        EXPECT_FALSE(off->isEnabled()) << off->objectName().toStdString();
    EXPECT_TRUE(p.btnColumnHeaderFont3_4->isEnabled()) << "the title font is a page setting";

    // Changed settings go back to the defaults when the page opens again; the columns stay.
    e.Add(QStringLiteral("이름"));
    // Edits reach PreviewInfo3_4 at once, without an apply step, as the two checks on the caption
    // and the orientation show.
    p.txtHeaderCaption3_4->setText(QStringLiteral("고객"));
    p.radHoriz3_4->click();
    EXPECT_EQ(p.PreviewInfo3_4.HeaderCaption, QStringLiteral("고객"));
    EXPECT_EQ(p.PreviewInfo3_4.Orientation, XQPLandscape);
    e.w->mnSelectMode = 4; // not one of the page's three: the range stays
    p.radCurrGRMember3_4->setChecked(true);
    // The page is already the current one; showing it again must still run the reset of its
    // settings.
    e.w->ShowMenuPage(QStringLiteral("11"));
    EXPECT_EQ(p.PreviewInfo3_4.HeaderCaption, QStringLiteral("Lumitra Report"));
    EXPECT_EQ(p.PreviewInfo3_4.Orientation, XQPPortrait);
    EXPECT_TRUE(p.radVert3_4->isChecked());
    EXPECT_TRUE(p.radCurrGRMember3_4->isChecked());
    EXPECT_EQ(Items(p.lstSelectedField3_4), QStringList{QStringLiteral("이름")});
    // Closing the file drops them.
    e.w->CloseDataFile();
    // Both the column data and the list box that shows it have to be emptied, since the two are
    // matched by position.
    EXPECT_TRUE(p.lstColumnList3_4.empty());
    EXPECT_EQ(p.lstSelectedField3_4->count(), 0);
}

// Columns are identified by their position and not by their field name, so the same field can
// stand in the report twice with different settings.
TEST(ReportPage, ColumnsAreAddedEditedAndRemovedByPosition)
{
    ReportEnv e;
    e.Make(3);
    TDataReportPage &p = *e.page;
    e.Add(QStringLiteral("이름"));
    EXPECT_EQ(p.lstAllField3_4->currentRow(), 1) << "the selection moves to the next field";
    EXPECT_EQ(p.lstSelectedField3_4->currentRow(), -1) << "the new column is not selected";
    EXPECT_TRUE(p.btnPreview3_4->isEnabled());
    EXPECT_TRUE(p.btnFSave->isEnabled());
    // 나이 is the last of the three fields, so there is no next one to move to; the selection is
    // cleared and the add button goes off with it.
    e.Add(QStringLiteral("나이"));
    EXPECT_EQ(p.lstAllField3_4->currentRow(), -1) << "after the last field nothing stays selected";
    EXPECT_FALSE(p.btnAddField3_4->isEnabled());
    e.Add(QStringLiteral("이름")); // the same field a second time
    ASSERT_EQ(Items(p.lstSelectedField3_4),
              (QStringList{QStringLiteral("이름"), QStringLiteral("나이"), QStringLiteral("이름")}));

    // The second 이름 column gets its own title, width, gap and alignment.
    p.lstSelectedField3_4->setCurrentRow(2);
    // Setting the current row in code is not a click, so the handler that loads the column into
    // its editors is called by hand.
    p.lstSelectedField3_4Click();
    EXPECT_TRUE(p.txtHeaderName3_4->isEnabled());
    // 32 and 3 are the width and the gap a new column starts with.
    EXPECT_EQ(p.seColumnWidth3_4->value(), 32);
    EXPECT_EQ(p.seColumnMargin3_4->value(), 3);
    p.txtHeaderName3_4->setText(QStringLiteral("성명"));
    p.seColumnWidth3_4->setValue(45);
    p.seColumnMargin3_4->setValue(0);
    p.radRight3_4_3->click();
    // These references point into the column list, so they are taken after the last Add and used
    // for the last time before the first removal; changing the list could leave them dangling.
    const TXQColumnInfo &first = p.lstColumnList3_4[0], &third = p.lstColumnList3_4[2];
    EXPECT_EQ(first.ColumnHeaderName, QStringLiteral("이름"));
    // The first column shows the same field and must keep its default width, which proves that the
    // edits went to one position only.
    EXPECT_EQ(first.ColumnWidth, 32);
    EXPECT_EQ(third.ColumnHeaderName, QStringLiteral("성명"));
    EXPECT_EQ(third.ColumnWidth, 45);
    EXPECT_EQ(third.ColumnMargin, 0);
    EXPECT_EQ(third.Alignment, kReportRight);
    // One set of radio buttons drives both the cells and the column's title.
    EXPECT_EQ(third.ColumnHeaderAlignment, kReportRight);
    p.radCenter3_4_3->click();
    EXPECT_EQ(third.Alignment, kReportCentre);

    // Removing keeps the position, or moves to the new last entry.
    p.lstSelectedField3_4->setCurrentRow(0);
    p.lstSelectedField3_4Click();
    p.btnRemoveField3_4->click();
    EXPECT_EQ(Items(p.lstSelectedField3_4), (QStringList{QStringLiteral("나이"), QStringLiteral("이름")}));
    // Taking row 0 out of 이름, 나이, 이름 leaves row 0 current, which now holds 나이. The title box must
    // follow without another click.
    EXPECT_EQ(p.lstSelectedField3_4->currentRow(), 0);
    EXPECT_EQ(p.txtHeaderName3_4->text(), QStringLiteral("나이"));
    p.lstSelectedField3_4->setCurrentRow(1);
    p.lstSelectedField3_4Click();
    EXPECT_EQ(p.txtHeaderName3_4->text(), QStringLiteral("성명"));
    p.btnRemoveField3_4->click();
    // Row 1 was the last entry, so the selection falls back to row 0; a position past the end
    // would refer to no column.
    EXPECT_EQ(p.lstSelectedField3_4->currentRow(), 0);
    p.btnRemoveField3_4->click();
    EXPECT_EQ(p.lstSelectedField3_4->count(), 0);
    // With the last column gone, everything that needs a column is off again, as it was when the
    // page first opened.
    EXPECT_FALSE(p.btnRemoveField3_4->isEnabled());
    EXPECT_FALSE(p.txtHeaderName3_4->isEnabled());
    EXPECT_FALSE(p.btnPreview3_4->isEnabled());
    EXPECT_FALSE(p.btnFSave->isEnabled());
}

// A double click chooses the field under the pointer once: clicked on again,
// a field already among the columns is not added a second time.
TEST(ReportPage, ADoubleClickChoosesAFieldOnce)
{
    ReportEnv e;
    e.Make(3);
    TDataReportPage &p = *e.page;
    // The list must be on screen and laid out before item rectangles and viewport positions mean
    // anything.
    e.w->show();
    QListWidget &all = *p.lstAllField3_4;
    // Plays a whole double click on the item that shows the field. The lambda returns nothing, as
    // the ASSERT inside requires.
    const auto doubleClick = [&all](const QString &field) {
        const QList<QListWidgetItem *> found = all.findItems(field, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        // An item outside the visible part would give a point off the viewport, and the click
        // would miss it.
        all.scrollToItem(found.front());
        // As the window system delivers it: a click, then the second press
        // as a double click.
        const QPointF at = all.visualItemRect(found.front()).center();
        for (const QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                                     QEvent::MouseButtonRelease}) {
            // The button argument names the left button in every event, while the set of held
            // buttons is empty on a release, because the button is no longer down by then.
            QMouseEvent event(t, at, all.viewport()->mapToGlobal(at), Qt::LeftButton,
                              t == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
            // Item views take their mouse input through the viewport, so the events go there and
            // not to the list itself.
            QApplication::sendEvent(all.viewport(), &event);
        }
    };
    // Three double clicks on one field bring six presses and must still give a single column.
    for (int i = 0; i < 3; ++i)
        doubleClick(QStringLiteral("주소"));
    doubleClick(QStringLiteral("이름"));
    // Chosen again after another field, so the check has to look through all the columns and not
    // just at the last one added.
    doubleClick(QStringLiteral("주소"));
    EXPECT_EQ(Items(p.lstSelectedField3_4), (QStringList{QStringLiteral("주소"), QStringLiteral("이름")}));
    // The column data must agree with the list box; an extra entry here would shift every later
    // edit by one position.
    EXPECT_EQ(p.lstColumnList3_4.size(), 2u);
    EXPECT_EQ(Items(&all), (QStringList{QStringLiteral("이름"), QStringLiteral("주소"), QStringLiteral("나이")}))
        << "a chosen field stays in the list of all fields";
}

// Works each control as a user would and reads the result straight from the page's settings.
TEST(ReportPage, PageSettingsFollowTheirControls)
{
    ReportEnv e;
    e.Make(3);
    TDataReportPage &p = *e.page;
    // A reference, not a copy, so each check sees the value the control has just written.
    const TXQPreviewInfo &s = p.PreviewInfo3_4;
    p.radRight3_4_1->click();
    EXPECT_EQ(s.HeaderAlignment, kReportRight);
    p.radCenter3_4_2->click();
    EXPECT_EQ(s.FooterAlignment, kReportCentre);
    p.cbHeaderShowLine3_4->click();
    EXPECT_TRUE(s.HeaderShowLine);
    p.cbFooterShowLine3_4->click();
    EXPECT_FALSE(s.FooterShowLine);
    p.cbOddEven3_4->click();
    EXPECT_FALSE(s.isOddEvenBackColor);
    p.seHeaderDistance3_4->setValue(12);
    EXPECT_EQ(s.HeaderDistance, 12);
    p.txtFooterCaption3_4->setText(QStringLiteral("끝"));
    EXPECT_EQ(s.FooterCaption, QStringLiteral("끝"));
    // Emits the signal that a user's choice would send, with entry 4 of the box; the handler must
    // turn that index into B4.
    p.cmbPaperSize3_4->activated(4);
    EXPECT_EQ(s.PaperSize, B4);
    // The visible boxes switch their editors.
    p.cbHeaderVisible3_4->click();
    // Hiding the header switches off the header's editors only; the footer's stay usable until its
    // own box is cleared.
    EXPECT_FALSE(s.HeaderVisible);
    for (QWidget *w : std::initializer_list<QWidget *>{p.txtHeaderCaption3_4, p.btnHeaderFont3_4, p.cbHeaderShowLine3_4,
                                                       p.radLeft3_4_1, p.seHeaderDistance3_4})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_TRUE(p.txtFooterCaption3_4->isEnabled());
    p.cbFooterVisible3_4->click();
    EXPECT_FALSE(s.FooterVisible);
    EXPECT_FALSE(p.radRight3_4_2->isEnabled());
    // Turning the header on again must give its editors back.
    p.cbHeaderVisible3_4->click();
    EXPECT_TRUE(p.txtHeaderCaption3_4->isEnabled());
}

TEST(ReportPage, FontsGoThroughTheFontAndColourDialogs)
{
    ReportEnv e;
    e.Make(3);
    TDataReportPage &p = *e.page;
    e.Add(QStringLiteral("이름"));
    bool acceptFont = true;
    QStringList asked;
    // The runner hands each modal dialog to this function instead of waiting for a user. It notes
    // what the dialog was opened with, makes a choice and returns the result the page will see.
    e.runner.onDialog = [&](QDialog &d) {
        if (auto *f = qobject_cast<QFontDialog *>(&d)) {
            // The recorded size and colour show that a dialog starts from the present font and not
            // from fixed values.
            asked << QString::number(f->currentFont().pointSize());
            QFont chosen(QStringLiteral("NanumGothic"));
            chosen.setPointSize(14);
            chosen.setBold(true);
            chosen.setUnderline(true);
            f->setCurrentFont(chosen);
            return int(acceptFont ? QDialog::Accepted : QDialog::Rejected);
        }
        if (auto *c = qobject_cast<QColorDialog *>(&d)) {
            asked << c->currentColor().name();
            c->setCurrentColor(QColor(255, 0, 0));
            return int(QDialog::Accepted);
        }
        // Any other kind of dialog, such as a message, fails the test and is cancelled so that the
        // run can go on.
        ADD_FAILURE() << "unexpected dialog";
        return int(QDialog::Rejected);
    };
    // Without a selected column "필드글꼴" does nothing.
    p.btnColumnFont3_4Click();
    EXPECT_TRUE(asked.isEmpty());
    p.lstSelectedField3_4->setCurrentRow(0);
    p.lstSelectedField3_4Click();
    p.btnColumnFont3_4->click();
    // The font dialog comes first and the colour dialog second, opened with a new column's
    // defaults of 9 points and black.
    EXPECT_EQ(asked, (QStringList{QStringLiteral("9"), QStringLiteral("#000000")}));
    const TXQReportFont &f = p.lstColumnList3_4[0].Font;
    EXPECT_EQ(f.Name, QStringLiteral("NanumGothic"));
    EXPECT_EQ(f.Size, 14);
    // Styles are stored as bits: bold and underline give 1 and 4, together 5, the value the column
    // title font must have at the end as well.
    EXPECT_EQ(f.Style, 1 | 4);
    // The red byte is the lowest one here, so pure red is 0x0000FF and not 0xFF0000 as in Qt's own
    // colour values.
    EXPECT_EQ(f.Color, 0x0000FF) << "red as the template writes colours";
    // Cancel leaves the footer font alone; OK on the header font changes it only.
    acceptFont = false;
    // Only the font dialog is cancelled; the colour dialog would still be accepted, yet the footer
    // must keep its defaults.
    p.btnFooterFont3_4->click();
    EXPECT_EQ(p.PreviewInfo3_4.FooterFont.Name, QStringLiteral("굴림"));
    EXPECT_EQ(p.PreviewInfo3_4.FooterFont.Size, 11);
    acceptFont = true;
    p.btnHeaderFont3_4->click();
    EXPECT_EQ(p.PreviewInfo3_4.HeaderFont.Size, 14);
    p.btnColumnHeaderFont3_4->click();
    EXPECT_EQ(p.PreviewInfo3_4.ColumnHeaderFont.Style, 5);
}

TEST(ReportPage, TemplatesSaveAndLoadThroughTheFileDialogs)
{
    ReportEnv e;
    e.Make(3);
    TDataReportPage &p = *e.page;
    QTemporaryDir dir;
    // The path the next file dialog will return; while it is empty the dialog is cancelled.
    QString chosen;
    e.runner.onDialog = [&](QDialog &d) {
        auto &fd = static_cast<QFileDialog &>(d);
        // Opening and saving share this handler, so both must offer the same single filter.
        EXPECT_EQ(fd.nameFilters(), QStringList{QStringLiteral("Report Template File(*.dgp)")});
        if (chosen.isEmpty())
            return int(QDialog::Rejected);
        // The folder is set first, since the file is then selected by its bare name.
        fd.setDirectory(QFileInfo(chosen).absolutePath());
        fd.selectFile(QFileInfo(chosen).fileName());
        return int(QDialog::Accepted);
    };
    e.Add(QStringLiteral("이름"));
    e.Add(QStringLiteral("주소"));
    p.txtHeaderCaption3_4->setText(QStringLiteral("고객 목록"));
    p.lstSelectedField3_4->setCurrentRow(1);
    p.lstSelectedField3_4Click();
    p.seColumnWidth3_4->setValue(70);

    chosen = dir.filePath(QStringLiteral("list")); // the dialog adds .dgp
    p.btnFSave->click();
    const QString file = dir.filePath(QStringLiteral("list.dgp"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // The file must hold exactly the bytes made from the present settings, with nothing added by
    // the save itself.
    EXPECT_EQ(bytes, ReportTemplateBytes(p.PreviewInfo3_4, p.lstColumnList3_4));
    // The line ends on both sides make this match a whole line, so it also fixes CRLF as the line
    // end.
    EXPECT_TRUE(bytes.contains("\r\nColumnWidth=70\r\n"));
    EXPECT_TRUE(bytes.contains("\r\nHeaderCaption=\xB0\xED\xB0\xB4 \xB8\xF1\xB7\xCF\r\n")) << "code page 949 text";

    // A column whose field name the file cannot hold is named, and the file
    // keeps the others.
    p.lstColumnList3_4.push_back(DefaultColumnInfo(QStringLiteral("이름\r\n(한글)")));
    // Cleared so that the count below covers this save alone.
    e.runner.messages.clear();
    chosen = dir.filePath(QStringLiteral("lost.dgp"));
    p.btnFSave->click();
    // Stops here if there is no message, since the next check reads the first one.
    ASSERT_EQ(e.runner.messages.size(), 1);
    // The line break in the field name is shown as two blanks, one for each of its two characters,
    // which keeps the message on one line.
    EXPECT_TRUE(e.runner.messages[0].text.startsWith(QStringLiteral("'이름  (한글)' 필드는")))
        << e.runner.messages[0].text.toStdString();
    QFile lost(chosen);
    ASSERT_TRUE(lost.open(QIODevice::ReadOnly));
    // Equal to the first file, so the column that could not be written left no part of itself
    // behind.
    EXPECT_EQ(lost.readAll(), bytes);
    // The extra column was put in behind the list box's back and is taken out the same way, so
    // that both agree again.
    p.lstColumnList3_4.pop_back();

    // A template with a fractional width: the box shows it rounded, and only a
    // change in the box writes its whole number back.
    const QString other = dir.filePath(QStringLiteral("other.dgp"));
    QFile o(other);
    ASSERT_TRUE(o.open(QIODevice::WriteOnly));
    // Written by hand with an empty footer caption and with fractions in the distance, the width
    // and the gap. The field name stands as code page 949 bytes, and the column list must show it
    // as 나이.
    o.write("FooterCaption=\r\nOrientation=1\r\nHeaderDistance=7.5\r\nFieldName=\xB3\xAA\xC0\xCC\r\nColumnWidth=32.5\r\n"
            "ColumnMargin=2.5\r\nAlignment=1\r\n");
    o.close();
    chosen = other;
    p.btnFOpen->click();
    EXPECT_EQ(Items(p.lstSelectedField3_4), QStringList{QStringLiteral("나이")});
    EXPECT_EQ(p.lstSelectedField3_4->currentRow(), 0) << "the first column is shown";
    EXPECT_EQ(p.seColumnWidth3_4->value(), 32) << "32.5 rounds half to even";
    // Halves go to the even neighbour: 2.5 becomes 2 and 32.5 becomes 32, while 7.5 in the header
    // distance becomes 8.
    EXPECT_EQ(p.seColumnMargin3_4->value(), 2);
    EXPECT_EQ(p.seHeaderDistance3_4->value(), 8);
    EXPECT_TRUE(p.radRight3_4_3->isChecked());
    EXPECT_TRUE(p.radHoriz3_4->isChecked());
    // The empty caption in the file does not blank the footer; the default text stands.
    EXPECT_EQ(p.txtFooterCaption3_4->text(), QStringLiteral("Page {PAGE} / {NUMPAGES},   {DATE}  {TIME}"));
    // The stored value keeps its fraction although the box shows 32. Halves are exact in binary,
    // so an equality check is sound here.
    EXPECT_EQ(p.lstColumnList3_4[0].ColumnWidth, 32.5L);
    EXPECT_EQ(p.PreviewInfo3_4.HeaderDistance, 7.5L);
    // 40 differs from the 32 on show, so the box reports a change and the value is stored. Setting
    // 32 again would report nothing and leave 32.5 in place.
    p.seColumnWidth3_4->setValue(40);
    EXPECT_EQ(p.lstColumnList3_4[0].ColumnWidth, 40);

    // A cancelled dialog reads and writes nothing; a failed write says so.
    chosen.clear();
    p.btnFOpen->click();
    EXPECT_EQ(p.lstColumnList3_4[0].ColumnWidth, 40);
    chosen = dir.filePath(QStringLiteral("taken.dgp"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("taken.dgp"))); // a folder holds the name
    e.runner.messages.clear();
    // A file cannot be opened for writing where a folder has the same name, which makes the save
    // fail on any system.
    p.btnFSave->click();
    EXPECT_EQ(e.runner.messages.size(), 1);
    EXPECT_TRUE(QFileInfo(chosen).isDir());
}

TEST(ReportPage, ProgressWindowCountsRefusesClosingAndStopsAfterTheRowBeingBuilt)
{
    ReportEnv e;
    e.Make(100);
    TDataReportPage &p = *e.page;
    e.Add(QStringLiteral("이름"));
    p.radCurrGRMember3_4->setChecked(true);
    QStringList labels;
    bool modal = false, closable = true;
    // Called at each step of the build with the live progress window, which lets the test look at
    // it and press its button in the middle of a report.
    p.OnProgress = [&](TfrmDataPrintProg &prog) {
        labels << prog.lbProgress->text();
        modal = prog.isVisible() && prog.isModal();
        EXPECT_EQ(prog.windowTitle(), QStringLiteral("미리보기"));
        // close() returns false when the window refuses; the report must go on building after the
        // attempt.
        closable = prog.close();
        // Clicked while record 5 is being built. That row is finished, so the run reports five
        // rows, and a sixth call of this hook means the build did not stop.
        if (labels.size() == 5)
            prog.img_Abort->click();
        if (labels.size() > 5)
            ADD_FAILURE() << "the build went on after 중단";
    };
    TXQPPreview preview;
    // Builds straight into a preview object, without the preview window, so only the progress
    // window is involved.
    const TReportRun run = e.w->DrawReport(preview, false);
    EXPECT_TRUE(run.aborted);
    EXPECT_EQ(run.rows, 5);
    EXPECT_TRUE(modal) << "the manager cannot be used while a report builds";
    EXPECT_FALSE(closable);
    ASSERT_EQ(labels.size(), 5);
    EXPECT_EQ(labels[0], QStringLiteral("페이지: 1,  레코드: 1/100 작업중..."));
    EXPECT_EQ(labels[4], QStringLiteral("페이지: 1,  레코드: 5/100 작업중..."));
    EXPECT_EQ(preview.NumPages(), 1);

    // A window no build has touched. Its starting text has one blank after the comma, while the
    // text set during a build has two.
    TfrmDataPrintProg fresh;
    EXPECT_EQ(fresh.lbProgress->text(), QStringLiteral("페이지: 0, 레코드: 0/0 작업중..."));
    EXPECT_FALSE(fresh.isAborted);
    fresh.img_AbortClick();
    EXPECT_TRUE(fresh.isAborted);
    // Once pressed, the button goes off, so the user sees that the request was taken.
    EXPECT_FALSE(fresh.img_Abort->isEnabled());

    // "선택된 구성원" with nothing selected: one page, the heading band alone.
    p.OnProgress = nullptr;
    // Clears the mark in both groups, since the range of selected members is not limited to the
    // current group.
    e.Exec(QStringLiteral("UPDATE 구성원 SET 선택 = 0"));
    p.radSelectMember3_4->setChecked(true);
    const TReportRun none = e.w->DrawReport(preview, false);
    EXPECT_EQ(none.rows, 0);
    EXPECT_EQ(preview.NumPages(), 1);
    const QImage img = Render(preview, 1);
    EXPECT_GT(DarkPixelsInBand(img, 25, 45), 0) << "the column titles and their rule";
    // The band starts below the column titles and ends at 250 mm, above the foot of the page, so
    // only rows could darken it.
    EXPECT_EQ(DarkPixelsInBand(img, 50, 250), 0) << "no rows";
}

// Goes the whole way from the page's preview button through the preview window to a printed PDF,
// then reads the PDF back to check that each member came out once.
TEST(ReportPage, PreviewWindowShowsPagesAndPrintsEveryMemberIntoAPdf)
{
    ReportEnv e;
    e.Make(150);
    TDataReportPage &p = *e.page;
    e.Add(QStringLiteral("이름"));
    e.Add(QStringLiteral("주소"));
    p.radCurrGRMember3_4->setChecked(true);
    p.lstSelectedField3_4->setCurrentRow(0);
    p.lstSelectedField3_4Click();
    // The titles are words that occur in no cell, so counting them in the PDF counts the heading
    // bands.
    p.txtHeaderName3_4->setText(QStringLiteral("NameTitle"));
    p.lstSelectedField3_4->setCurrentRow(1);
    p.lstSelectedField3_4Click();
    p.txtHeaderName3_4->setText(QStringLiteral("AddrTitle"));
    p.seColumnWidth3_4->setValue(80);
    p.txtHeaderCaption3_4->setText(QStringLiteral("고객목록"));
    p.txtFooterCaption3_4->setText(QStringLiteral("Page {PAGE} / {NUMPAGES}"));
    // Both columns exist by now, so both get the pinned font.
    e.PinFonts();
    ASSERT_TRUE(p.cbSinglePage3_4->isChecked());

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
    int previews = 0, singlePages = 0, printedPages = 0;
    // Remembered because a build works out heights for its rows, and the page's own setting must
    // come through unchanged.
    const int rowHeightBefore = int(p.PreviewInfo3_4.RowHeight);
    // Runs in place of the preview window's modal loop: all work with the window happens in here,
    // before the click on the preview button returns.
    e.runner.onDialog = [&](QDialog &d) {
        auto *pv = dynamic_cast<TfrmDataPreview *>(&d);
        if (!pv) {
            ADD_FAILURE() << "unexpected dialog";
            return int(QDialog::Rejected);
        }
        ++previews;
        EXPECT_EQ(pv->windowTitle(), QStringLiteral("자료 미리보기"));
        EXPECT_EQ(pv->size(), QSize(1008, 674));
        // The runner does not show the dialog itself, so it is shown here before its zoom is
        // measured.
        pv->show();
        TXQPPreview &x = *pv->xqDataPreview;
        singlePages = x.NumPages();
        // Only the first page was built; the navigation has nowhere to go.
        EXPECT_FALSE(pv->tbPrevPage->isEnabled());
        EXPECT_FALSE(pv->tbNextPate->isEnabled());
        EXPECT_EQ(x.Zoom(), x.CalcFitHeightZoom());
        pv->tbZPlus->click();
        // One step adds 20 to the zoom, up to a limit of 400: from a fitted zoom of 60 it goes to
        // 80, and from 390 only to 400.
        EXPECT_EQ(x.Zoom(), std::min(400, x.CalcFitHeightZoom() + 20));
        pv->tbZToFit->click();
        EXPECT_EQ(x.Zoom(), x.CalcFitHeightZoom());
        const QImage page1 = Render(x, 1);
        EXPECT_GT(DarkPixelsInBand(page1, 20, 45), 100) << "header and heading band";
        EXPECT_GT(DarkPixelsInBand(page1, 60, 250), 1000) << "rows";
        // Pictures are saved only on request through the environment variable; no check depends on
        // them.
        if (qEnvironmentVariableIsSet("PLAKATO_SHOTS"))
            pv->grab().save(QStringLiteral("/tmp/report_preview.png"));
        // The printer menu ends with the PDF entry.
        const QList<QAction *> items = pv->ppPrinters->actions();
        // One entry for each printer the preview knows and one for the PDF, so a machine without
        // printers still has one.
        EXPECT_EQ(items.size(), x.Printers().size() + 1);
        if (items.isEmpty())
            return int(QDialog::Rejected);
        EXPECT_EQ(items.last()->text(), TfrmDataPreview::PdfEntry);
        items.last()->trigger();
        EXPECT_EQ(pv->pnPrnName->text(), TfrmDataPreview::PdfEntry);
        // Replaces the question for a file name, so the print raises no further dialog.
        pv->AskPdfFileName = [&] { return pdf; };
        pv->tbPrint->click();
        EXPECT_TRUE(pv->Printed);
        // Every page was built again for the print.
        EXPECT_GE(x.NumPages(), 3);
        x.FirstPage();
        // FirstPage was called on the preview control directly, past the window's own commands, so
        // the window has to be told to set its buttons anew.
        pv->UpdateNavigation();
        EXPECT_FALSE(pv->tbPrevPage->isEnabled());
        EXPECT_TRUE(pv->tbNextPate->isEnabled());
        pv->acPageNextExecute();
        EXPECT_TRUE(pv->tbPrevPage->isEnabled());
        // Steps forward with the window's own command until the last page, where the forward
        // button must go off.
        while (x.CurrentPage() < x.NumPages())
            pv->acPageNextExecute();
        EXPECT_FALSE(pv->tbNextPate->isEnabled());
        printedPages = x.NumPages();
        return pv->result();
    };
    if (qEnvironmentVariableIsSet("PLAKATO_SHOTS")) {
        e.w->resize(1280, 800);
        e.w->show();
        e.w->grab().save(QStringLiteral("/tmp/report_page.png"));
    }
    p.btnPreview3_4->click();
    // Confirms that the handler ran exactly once; without it the checks inside would be skipped
    // unnoticed.
    ASSERT_EQ(previews, 1);
    EXPECT_EQ(singlePages, 1);
    EXPECT_EQ(int(p.PreviewInfo3_4.RowHeight), rowHeightBefore) << "the setting is not overwritten by the last row";

    const QString text = testsupport::PdfText(pdf);
    // The extracted text separates pages by form feeds; dropping empty parts removes the one left
    // after the last page.
    const QStringList pages = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    // 150 members take more than two pages.
    ASSERT_GE(printedPages, 3);
    ASSERT_EQ(pages.size(), printedPages);
    // Spacing in extracted text is unreliable, so blanks are taken out before comparing: "Page 1 /
    // 4" becomes "Page1/4".
    static const QRegularExpression blanks(QStringLiteral("[\\s\\x01]"));
    for (int i = 0; i < pages.size(); ++i) {
        EXPECT_TRUE(pages[i].contains(QStringLiteral("고객목록"))) << i;
        // Exactly one title per page shows that the heading band is repeated on each page and
        // never drawn twice.
        EXPECT_EQ(pages[i].count(QStringLiteral("NameTitle")), 1) << i;
        EXPECT_EQ(pages[i].count(QStringLiteral("AddrTitle")), 1) << i;
        EXPECT_TRUE(QString(pages[i]).remove(blanks).contains(QStringLiteral("Page%1/%2").arg(i + 1).arg(pages.size())))
            << i;
    }
    EXPECT_TRUE(QString(pages[0]).remove(blanks).contains(QStringLiteral("Page1/%1").arg(printedPages)));
    // Once each means no row was lost or repeated at a page break. Names of equal length keep
    // 회원015 from matching inside 회원150.
    for (int m = 1; m <= 150; ++m)
        EXPECT_EQ(text.count(QStringLiteral("회원%1").arg(m, 3, 10, QLatin1Char('0'))), 1) << m;
    EXPECT_FALSE(text.contains(QStringLiteral("다른사람"))) << "another group's member";
    const QString info = testsupport::PdfInfo(pdf);
    EXPECT_TRUE(info.contains(QStringLiteral("Lumitra Report [Lumitra Report]"))) << info.toStdString();
}

// The report's print sends each page to the job while the next is built,
// and the job holds what the whole recorded report prints: the same text and
// the same pixels.
TEST(ReportPage, PrintSendsPagesWhileBuildingAndMatchesTheRecordedReport)
{
    ReportEnv e;
    e.Make(150);
    TDataReportPage &p = *e.page;
    e.Add(QStringLiteral("이름"));
    e.Add(QStringLiteral("주소"));
    p.radCurrGRMember3_4->setChecked(true);
    p.txtHeaderCaption3_4->setText(QStringLiteral("고객목록"));
    p.txtFooterCaption3_4->setText(QStringLiteral("Page {PAGE}"));
    e.PinFonts();

    QTemporaryDir dir;
    const QString streamed = dir.filePath(QStringLiteral("streamed.pdf"));
    const QString recorded = dir.filePath(QStringLiteral("recorded.pdf"));
    int pagesOutDuringBuild = 0, lastRowsPages = 0;
    e.runner.onDialog = [&](QDialog &d) {
        auto *pv = dynamic_cast<TfrmDataPreview *>(&d);
        if (!pv)
            return int(QDialog::Rejected);
        pv->show();
        TXQPDocument &doc = pv->xqDataPreview->Document();
        int printed = 0;
        // The signal carries the number of pages sent so far; the last number is kept for the
        // progress hook to read.
        QObject::connect(&doc, &TXQPDocument::OnPrintProgress, pv, [&printed](int n, int) { printed = n; });
        p.OnProgress = [&](TfrmDataPrintProg &prog) {
            // Overwritten at every step, so what remains is the state at the last step of the
            // build.
            pagesOutDuringBuild = printed;
            // Takes the page number out of the label: "페이지: 3,  레코드: 120/150 작업중..." is cut at the
            // comma to "페이지: 3", and the part after its blank gives 3.
            lastRowsPages = prog.lbProgress->text().section(QLatin1Char(','), 0, 0).section(QLatin1Char(' '), 1).toInt();
        };
        pv->ppPrinters->actions().last()->trigger();
        pv->AskPdfFileName = [&] { return streamed; };
        pv->tbPrint->click();
        EXPECT_TRUE(pv->Printed);
        // The hook refers to a local variable of this handler, so it must be gone before the
        // handler returns.
        p.OnProgress = nullptr;
        return pv->result();
    };
    p.btnPreview3_4->click();
    ASSERT_GE(lastRowsPages, 3);
    // The last page is still being filled at the final step, so with 4 pages 3 must already have
    // gone out.
    EXPECT_EQ(pagesOutDuringBuild, lastRowsPages - 1) << "every finished page went out before the build ended";

    // The same report recorded whole and printed afterwards.
    TXQPPreview whole;
    // All pages are built although the page's single-page box is still checked; the page count
    // below confirms it.
    e.w->DrawReport(whole, false);
    ASSERT_EQ(whole.NumPages(), lastRowsPages);
    {
        const long double w = whole.PageWidth().AsMillimeters(), h = whole.PageHeight().AsMillimeters();
        // The shorter side goes first, so the target is upright whichever way the two lengths
        // arrive.
        TXQPPdfTarget target(recorded, std::min(w, h), std::max(w, h));
        whole.SetPrintTarget(&target);
        ASSERT_TRUE(whole.DirectPrint());
        // The target lives only in this block, so the preview must let go of it before the block
        // ends.
        whole.SetPrintTarget(nullptr);
    }
    const QString a = testsupport::PdfText(streamed);
    const QString b = testsupport::PdfText(recorded);
    // Without this, two empty texts would pass as equal.
    EXPECT_TRUE(a.contains(QStringLiteral("회원150")));
    EXPECT_EQ(a, b);
    const std::vector<QImage> pa = testsupport::RenderPdfPages(streamed, 150);
    const std::vector<QImage> pb = testsupport::RenderPdfPages(recorded, 150);
    ASSERT_EQ(int(pa.size()), lastRowsPages);
    ASSERT_EQ(pa.size(), pb.size());
    // Comparing QImages compares their pixels, so a shifted line or another font shows up here
    // even when the text agrees. The page counts were checked first, as both lists are indexed
    // together.
    for (size_t i = 0; i < pa.size(); ++i)
        EXPECT_TRUE(pa[i] == pb[i]) << "page " << i + 1;
}

// Long addresses in the default column width, printed to a PDF from the
// preview window: the rows of each cell break otherwise on paper than on the
// screen, and every word still reaches the paper once.
TEST(ReportPage, PrintedPdfHoldsEveryWordOfLongCells)
{
    ReportEnv e;
    e.Make(40);
    QStringList words;
    // Gives each member 3 to 11 words, each unique through its number m * 100 + i. Member 8 gets
    // eleven, from i광역시800 to s광역시810.
    for (int m = 1; m <= 40; ++m) {
        QStringList address;
        for (int i = 0; i < 3 + m % 9; ++i)
            address << QStringLiteral("%1광역시%2").arg(QChar(u'a' + (m + i) % 26)).arg(m * 100 + i);
        words << address;
        e.Exec(QStringLiteral("UPDATE 구성원 SET 주소 = ? WHERE 이름 = ?"),
               {address.join(QLatin1Char(' ')), QStringLiteral("회원%1").arg(m, 3, 10, QLatin1Char('0'))});
    }
    e.w->MemberModel()->Refresh();
    TDataReportPage &p = *e.page;
    // The columns keep their default width, so the longer addresses have to wrap.
    e.Add(QStringLiteral("이름"));
    e.Add(QStringLiteral("주소"));
    p.radCurrGRMember3_4->setChecked(true);

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("long.pdf"));
    e.runner.onDialog = [&](QDialog &d) {
        auto *pv = dynamic_cast<TfrmDataPreview *>(&d);
        if (!pv)
            return int(QDialog::Rejected);
        pv->show();
        pv->ppPrinters->actions().last()->trigger();
        pv->AskPdfFileName = [&] { return pdf; };
        pv->tbPrint->click();
        EXPECT_TRUE(pv->Printed);
        return pv->result();
    };
    p.btnPreview3_4->click();
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QStringList printed = testsupport::PdfText(pdf).split(blanks, Qt::SkipEmptyParts);
    // The last member must be there before the words are counted, so a PDF cut short is reported
    // as such.
    ASSERT_TRUE(printed.contains(QStringLiteral("회원040")));
    // The list counts whole entries, so a word broken in two counts as 0 and one repeated at a row
    // or page break counts as 2.
    for (const QString &word : words)
        EXPECT_EQ(printed.count(word), 1) << word.toStdString();
}

// A member whose 주소 runs over pages, previewed from the page: the build
// breaks only the rows its pages show, every page is a step that repaints
// the progress window and reads "중단", and a click on "중단" after the
// first page, delivered by the event loop, stops the build within a page,
// the pages built so far shown in the preview.
TEST(ReportPage, ALongMemberIsBuiltPageByPageAndStopsWithinAPageOfItsClick)
{
    ReportEnv e;
    e.Make(3);
    TDataReportPage &p = *e.page;
    e.Add(QStringLiteral("이름"));
    e.Add(QStringLiteral("주소"));
    e.PinFonts();
    p.radCurrGRMember3_4->setChecked(true);
    // With the single-page box on, the preview would stop after one page and show nothing about
    // the length of the build.
    p.cbSinglePage3_4->setChecked(false);
    // Gives the middle one of the three members the long address, so there is a row before it and
    // a row after it.
    const auto setAddress = [&](const QString &value) {
        e.Exec(QStringLiteral("UPDATE 구성원 SET 주소 = ? WHERE 이름 = '회원002'"), {value});
        e.w->MemberModel()->Refresh();
    };

    // 10,000 letters of "| ": 5,000 empty rows, every page of them built.
    setAddress(QStringLiteral("| ").repeated(5000));
    // The counter keeps running across builds, so only its difference is used. The handler below
    // holds a reference to the starting value, which lets the second run set it anew.
    qint64 before = TextRowsBroken(), broken = 0;
    int pages = 0;
    e.runner.onDialog = [&](QDialog &d) {
        broken = TextRowsBroken() - before;
        auto *pv = dynamic_cast<TfrmDataPreview *>(&d);
        if (!pv)
            return int(QDialog::Rejected);
        pages = pv->xqDataPreview->NumPages();
        // The preview is closed without printing; only its page count is wanted.
        return int(QDialog::Rejected);
    };
    p.btnPreview3_4->click();
    // 5000 / 80 is 62, so there must be at least 63 pages; fewer would mean that some of the empty
    // rows had been dropped.
    EXPECT_GT(pages, 5000 / 80);
    // Allows each row to be broken once, plus ten rows a page and a hundred in all: with 70 pages
    // the limit is 5,800. Breaking the remaining text again for each page would go far beyond
    // that.
    EXPECT_LE(broken, 5000 + 10 * pages + 100) << "rows broken for " << pages << " pages";

    // A million letters, stopped after the first page.
    const QString words = QStringLiteral("서울시 중구 세종대로 ");
    // The phrase has 12 letters, so it is repeated 83,333 times, which gives 999,996 letters.
    setAddress(words.repeated(1000000 / words.size()));
    int clickedOn = 0, stepsAfterClick = 0;
    QStringList labels;
    p.OnProgress = [&](TfrmDataPrintProg &prog) {
        labels << prog.lbProgress->text();
        // After the click the hook only counts the steps that still come.
        if (clickedOn > 0) {
            ++stepsAfterClick;
            return;
        }
        const int page = prog.lbProgress->text().section(QLatin1Char(','), 0, 0).section(QLatin1Char(' '), 1).toInt();
        // The label first says page 2 when page 1 is full, and that is the moment chosen for the
        // click.
        if (page < 2)
            return;
        clickedOn = page;
        const QPoint at = prog.img_Abort->rect().center();
        // The events are posted, not sent, so they wait in the queue until the build itself lets
        // the event loop run; a direct click would prove nothing about that. The queue takes
        // ownership of the events, hence the new.
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
            QCoreApplication::postEvent(prog.img_Abort,
                                        new QMouseEvent(type, at, prog.img_Abort->mapToGlobal(at), Qt::LeftButton,
                                                        type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                                        Qt::NoModifier));
    };
    // Starts the count afresh for the second build.
    before = TextRowsBroken();
    p.btnPreview3_4->click();
    p.OnProgress = nullptr;
    ASSERT_EQ(clickedOn, 2) << "a step came with the first page's end: " << labels.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(stepsAfterClick, 1) << "the click was read at the next page's step";
    // Clicked at page 2 and read at the next step, the build ends with page 3 and does not go on
    // through the rest of the text.
    EXPECT_EQ(pages, 3) << "the build stopped within a page of the click";
    // Still at record 2 of 3, so the build stopped in the middle of the long member and not at its
    // end.
    EXPECT_EQ(labels.last(), QStringLiteral("페이지: 3,  레코드: 2/3 작업중..."));
    // At most 300 rows broken, however long the text is, so the cost follows the pages shown and
    // not the length of the member.
    EXPECT_LE(broken, 3 * 100) << "only the rows of the pages built";
}

// The report's PDF name is asked for in the user's documents folder, not in
// the folder a dialog used last.
TEST(ReportPreview, PdfNameIsAskedForInTheDocumentsFolder)
{
    const QString documents = GetShellFolderPath(QStringLiteral("Personal"));
    // The folder may be absent on a test machine. It has to exist, because the canonical path of a
    // missing folder is empty and the comparison would say nothing.
    ASSERT_TRUE(QDir().mkpath(documents));
    QTemporaryDir elsewhere;
    ScriptedModalRunner runner;
    // There is no ReportEnv here to bring a runner, so one is put in place for the length of this
    // test.
    ScopedModalRunner scope(runner);
    QStringList folders;
    runner.onDialog = [&](QDialog &d) {
        if (auto *f = dynamic_cast<QFileDialog *>(&d))
            folders << QFileInfo(f->directory().absolutePath()).canonicalFilePath();
        return int(QDialog::Rejected);
    };
    QFileDialog other(nullptr, QString(), elsewhere.path()); // another dialog went elsewhere first
    TfrmDataPreview preview;
    ASSERT_TRUE(preview.AskPdfFileName);
    // A cancelled dialog must give an empty name, which tells the caller that no file was chosen.
    EXPECT_TRUE(preview.AskPdfFileName().isEmpty());
    // One entry means one dialog was asked. Both sides are canonical paths, so a symbolic link on
    // the way to the folder makes no difference.
    EXPECT_EQ(folders, QStringList{QFileInfo(documents).canonicalFilePath()});
}
