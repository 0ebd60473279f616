// Random sessions on the data manager window over a real merge-data file:
// members added, edited and deleted, groups added and switched, search
// marks, text replaced in bulk, a field added to the structure, the grid
// exported to CSV, and the file closed and opened again from the recent
// list. After every step the file on disk is read on its own connection and
// must hold exactly the members the user made, with their values; the grid
// shows exactly the current group's members; an export reads back equal to
// the grid; and no error is reported. A failing seed is cut down to the
// shortest step list that still fails.
#include "MemberModel.h"
#include "UDataManager.h"
#include "datamanager_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>

#include <map>
#include <random>

using namespace dmwin;

namespace {

// The order must match the arrays in Name and CodeName, which are indexed by the enumerator's
// number.
enum class Kind { Add, Edit, Delete, AddGroup, SwitchGroup, Mark, Replace, AddField, Export, Reopen };
// The label used in failure texts. Check also compares it with "export" to decide whether to read
// the exported file, so renaming that label would silently turn the export check off.
const char *Name(Kind k)
{
    static const char *names[] = {"add",  "edit",    "delete",   "add group", "switch group",
                                  "mark", "replace", "add field", "export",   "close and reopen"};
    return names[int(k)];
}

// The enumerator's own spelling, used by Describe so that a printed step can be pasted back as
// code.
const char *CodeName(Kind k)
{
    static const char *names[] = {"Add", "Edit", "Delete", "AddGroup", "SwitchGroup",
                                  "Mark", "Replace", "AddField", "Export", "Reopen"};
    return names[int(k)];
}

struct Step {
    Kind kind;
    // Drawn when the script is made, not when the step runs, so dropping a step while shrinking
    // leaves the numbers of the others unchanged. What they select still depends on the rows and
    // fields present at the time.
    unsigned a, b; // the step's own random choices
};

// Values as a user types them: letters, Korean, digits and the characters
// CSV, SQL and LIKE patterns treat specially; never blank at either end,
// since the window trims what it stores.
QString Text(unsigned seed, int length)
{
    static const QString alphabet = QStringLiteral("ab가나다12,\"'%_; x");
    // The generator's sequence is fixed by the C++ standard and is reduced with a plain remainder,
    // so a seed gives the same text with every standard library.
    std::mt19937 r(seed);
    QString s;
    for (int i = 0; i < length; ++i)
        s += alphabet[int(r() % unsigned(alphabet.size()))];
    // The length is therefore an upper limit: a single character that happens to be the space
    // gives an empty text.
    return s.trimmed();
}

std::vector<Step> Script(unsigned seed, int steps)
{
    std::mt19937 r(seed);
    // Weights: adding dominates so that the other steps have members to act on.
    const std::vector<std::pair<Kind, int>> weights = {
        {Kind::Add, 30},    {Kind::Edit, 12},     {Kind::Delete, 8}, {Kind::AddGroup, 5}, {Kind::SwitchGroup, 8},
        {Kind::Mark, 5},    {Kind::Replace, 8},   {Kind::AddField, 3}, {Kind::Export, 8}, {Kind::Reopen, 6}};
    int total = 0;
    for (const auto &w : weights)
        total += w.second;
    std::vector<Step> out;
    for (int i = 0; i < steps; ++i) {
        // The weights add up to 93, so pick is 0 to 92. A pick of 45 is not below 30 and becomes
        // 15, is not below 12 and becomes 3, and is below 8: Delete.
        int pick = int(r() % unsigned(total));
        Kind k = Kind::Add;
        for (const auto &w : weights) {
            if (pick < w.second) {
                k = w.first;
                break;
            }
            pick -= w.second;
        }
        // Values in braces are evaluated from left to right, so the first number drawn is a and
        // the second is b, and a seed gives the same script everywhere.
        out.push_back({k, unsigned(r()), unsigned(r())});
    }
    return out;
}

// One CSV record list, read by the rules of the format, independent of the
// writer: quoted fields with doubled quotes, CRLF or LF between records.
std::vector<QStringList> ParseCsv(QString text)
{
    // Left in place, the byte order mark would become part of the first header name and that
    // column would not be found.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    std::vector<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false, any = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            // Inside quotes a doubled quote stands for one, so both characters are consumed here;
            // a single quote ends the quoted part. Commas and line breaks in between are kept as
            // text.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            quoted = any = true;
        } else if (c == ',') {
            row << field;
            field.clear();
        } else if (c == '\r' || c == '\n') {
            // CR followed by LF is one record end; without the skip the LF would add a blank row.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            row << field;
            rows.push_back(row);
            row.clear();
            field.clear();
        } else {
            field += c;
            any = true;
        }
    }
    // The last record may lack a line break. After a final line break both are empty, so no extra
    // row appears.
    if (!field.isEmpty() || !row.isEmpty())
        rows.push_back(row << field);
    return rows;
}

// Plays one script against the window and keeps its own record of what the user made. Do changes
// the window and the record together, and Check compares the record with the file and the grid.
// The record only grows from an empty file, so each run needs a new Session.
class Session {
public:
    explicit Session(std::vector<Step> steps) : m_steps(std::move(steps)) {}

    // Runs the steps; the first broken rule, with the step that broke it, or
    // an empty text.
    std::string Run()
    {
        Env e;
        env = &e;
        // A message with just an OK button gets OK and any other gets Yes, so a question never
        // stops a step halfway. The messages are also collected for Check.
        e.runner.onMessage = [](const MessageRequest &m) {
            return int(m.buttons == TMsgButtons::OK ? mrOk : mrYes);
        };
        e.runner.onDialog = [this](QDialog &d) {
            auto *fd = qobject_cast<QFileDialog *>(&d);
            // Only a file dialog is accepted, and only once an Export step has set the path; any
            // other dialog is cancelled.
            if (!fd || exportPath.isEmpty())
                return int(QDialog::Rejected);
            fd->selectFile(exportPath);
            return int(QDialog::Accepted);
        };
        e.CreateFull(QStringLiteral("session"), fields);
        path = e.link.data + QStringLiteral("session.mdb");
        if (!e.w->mbOpenedDB())
            return "the session's file was not made";
        // The group that is current in a new file is the first one known.
        groups = {e.w->CurrentGroupId()};
        // The new file must pass with no members before any step is blamed.
        std::string broken = Check("start");
        for (size_t i = 0; i < m_steps.size() && broken.empty(); ++i) {
            // Check looks at all collected messages, so those of earlier steps are dropped first.
            e.runner.messages.clear();
            Do(m_steps[i]);
            broken = Check(Name(m_steps[i].kind));
            if (!broken.empty())
                broken = "step " + std::to_string(i + 1) + " (" + Name(m_steps[i].kind) + "): " + broken;
        }
        // The environment is local to this call, so the pointer must not outlive it.
        env = nullptr;
        return broken;
    }

private:
    struct Member {
        qlonglong group;
        std::map<QString, QString> values; // by field; empty for NULL
    };
    std::vector<Step> m_steps;
    Env *env = nullptr;
    QString path, exportPath;
    // The first field is the member's name, the key of the record, and is never edited or
    // replaced. AddField appends to this list.
    QStringList fields = {QStringLiteral("이름"), QStringLiteral("전화"), QStringLiteral("메모")};
    std::map<QString, Member> members; // by name, unique in a session
    // Its size also numbers the name of the next group.
    std::vector<qlonglong> groups;
    // Counts the names handed out and is not lowered by a deletion, so a deleted member's name
    // never comes back.
    int made = 0;

    // Looked up at each call because Reopen may replace the window; a reference kept across that
    // step would dangle.
    TfrmDataManager &W() { return *env->w; }
    TMemberModel &Grid() { return *W().MemberModel(); }
    QString GridValue(int row, const QString &field)
    {
        return Grid().data(Grid().index(row, Grid().FieldIndex(field))).toString();
    }
    // Finds the input box by its hint property. Without a matching box nothing is typed, and the
    // missing value then shows up in Check.
    void Type(const QString &field, const QString &value)
    {
        for (QLineEdit *e : W().txtInputMember)
            if (e->property("hint").toString() == field)
                e->setText(value);
    }

    void Do(const Step &s)
    {
        TfrmDataManager &w = W();
        const int rows = Grid().rowCount();
        switch (s.kind) {
        case Kind::Add: {
            w.ShowMenuPage(QStringLiteral("8"));
            // Edit loads a member into this same page, so the page is put back to adding first.
            w.ReturnToAddMode();
            const QString name = QStringLiteral("회원%1").arg(++made);
            Member m{w.CurrentGroupId(), {}};
            m.values[fields[0]] = name;
            // Each field takes its length, 0 to 8, from a different part of b. With b = 0x50 the
            // second field gets up to five characters and the third stays empty, so blank values
            // are tried too.
            for (int i = 1; i < fields.size(); ++i)
                m.values[fields[i]] = Text(s.a + unsigned(i), int((s.b >> (4 * i)) % 9));
            // Empty values are typed as well, so text left in a box by an earlier step cannot be
            // saved with this member.
            for (const auto &[field, value] : m.values)
                Type(field, value);
            w.btnAppend2_2Click();
            members[name] = m;
            break;
        }
        case Kind::Edit: {
            if (rows == 0)
                return;
            const int row = int(s.a % unsigned(rows));
            // Rows can move or vanish after a change, so the member is identified by name before
            // anything is clicked.
            const QString name = GridValue(row, fields[0]);
            w.ShowMenuPage(QStringLiteral("8"));
            w.LoadMember(row);
            // The 1 skips the name. With three fields, b = 7 gives 1 + 7 % 2 = 2, the third field.
            const QString field = fields[1 + int(s.b % unsigned(fields.size() - 1))];
            const QString value = Text(s.b, int(s.a % 9));
            Type(field, value);
            w.btnUpdate2_2Click();
            // Indexing the map with an unknown name would create a member; a grid row the record
            // does not know is left for Check to report.
            if (members.count(name))
                members[name].values[field] = value;
            break;
        }
        case Kind::Delete: {
            if (rows == 0)
                return;
            const int row = int(s.a % unsigned(rows));
            const QString name = GridValue(row, fields[0]);
            // The delete button works on the grid's current row, so the row is made current first.
            w.dgMember->setCurrentIndex(Grid().index(row, Grid().FieldIndex(fields[0])));
            w.btnNaviDel->click();
            members.erase(name);
            break;
        }
        case Kind::AddGroup: {
            w.ShowMenuPage(QStringLiteral("7"));
            w.txtGN2_1->setText(QStringLiteral("그룹%1").arg(groups.size() + 1));
            w.btnApply2_1Click();
            // The window chose the new group's number, so it is read from the file, where the
            // newest group has the highest one.
            testsupport::Peek peek(path);
            groups.push_back(peek.Rows(QStringLiteral("SELECT max(그룹일련번호) FROM 그룹")).toLongLong());
            break;
        }
        case Kind::SwitchGroup: {
            QAbstractItemModel *g = w.dgGroup->model();
            if (!g || g->rowCount() == 0)
                return;
            w.dgGroup->setCurrentIndex(g->index(int(s.a % unsigned(g->rowCount())), 0));
            break;
        }
        // Marking must not change any member's values. The record is left alone here, so Check
        // catches a search that does.
        case Kind::Mark:
            w.ShowMenuPage(QStringLiteral("9"));
            w.radSelect3_1->setChecked(true);
            w.cmbFieldName3_1->setCurrentText(fields[2]);
            w.txtKeyword3_1->setText(Text(s.a, 1 + int(s.b % 2)));
            w.btnSearchAll3_1Click();
            break;
        case Kind::Replace: {
            w.ShowMenuPage(QStringLiteral("9"));
            w.radChange3_1->setChecked(true);
            const QString field = fields[1 + int(s.b % unsigned(fields.size() - 1))];
            const QString keyword = Text(s.a, 1 + int(s.b % 2)), replacement = Text(s.b, int(s.a % 4));
            w.cmbFieldName3_1->setCurrentText(field);
            w.txtKeyword3_1->setText(keyword);
            w.txtChangeWord3_1->setText(replacement);
            w.btnChangeAll3_1Click();
            // The click is still made, to show that the window leaves the members alone. The
            // record must skip it: QString::replace finds an empty keyword between all characters
            // and would insert the replacement there.
            if (keyword.isEmpty())
                return;
            // Only the current group changes, with case respected and % and _ taken literally. The
            // result is not trimmed: removing "a" from "a b" must leave the leading space in the
            // file too.
            for (auto &[name, m] : members)
                if (m.group == w.CurrentGroupId())
                    m.values[field].replace(keyword, replacement, Qt::CaseSensitive);
            break;
        }
        case Kind::AddField: {
            // At most two fields are added, named with 1 and 2: three fields give 3 - 2 = 1.
            if (fields.size() >= 5)
                return;
            const QString field = QStringLiteral("추가%1").arg(fields.size() - 2);
            w.ShowMenuPage(QStringLiteral("10"));
            w.chkAddRepeatBox->setChecked(false);
            w.txtFieldName3_2->setText(field);
            w.cmbFieldType3_2->setCurrentIndex(0);
            w.seFieldSize3_2->setValue(50);
            w.btnAddField3_2Click();
            w.btnDBChange3_2Click();
            // Members made earlier have no entry for the new field, which Check reads as empty,
            // just like the NULL in the file.
            fields << field;
            break;
        }
        case Kind::Export:
            // Set before the menu click, because the file dialog opened by it is answered with
            // this path. Three names are used in turn at random.
            exportPath = env->link.data + QStringLiteral("목록%1.csv").arg(s.a % 3);
            w.MenuClick(QStringLiteral("lbmLM1_8"));
            break;
        case Kind::Reopen: {
            // "자료닫기", then the recent list: in the same window, or in the
            // window opened again after closing it.
            w.CloseDataFile();
            if (s.b % 2) {
                // The old window is destroyed before the new one is built, so the two never work
                // on the data manager at the same time. From here on w refers to a window that is
                // gone.
                env->w.reset();
                env->w = std::make_unique<TfrmDataManager>(*env->dm, env->link);
                env->w->FormShow();
            }
            TfrmDataManager &again = W();
            again.ShowMenuPage(QStringLiteral("5"));
            // Ticks this session's file and clears every other entry. If the recent list has lost
            // the file, nothing is ticked and Check finds no file open.
            for (int i = 0; i < again.lstMRUData->count(); ++i)
                again.lstMRUData->item(i)->setCheckState(
                    again.lstMRUData->item(i)->data(Qt::UserRole).toString() == path ? Qt::Checked : Qt::Unchecked);
            again.btnMRUOpenClick();
            break;
        }
        }
    }

    std::string Check(const char *step)
    {
        // Plain notices and questions are normal during a session; only errors and warnings count
        // as a broken rule.
        for (const MessageRequest &m : env->runner.messages)
            if (m.icon == TMsgIcon::Error || m.icon == TMsgIcon::Warning)
                return "the window reported \"" + m.text.toStdString() + "\"";
        if (!W().mbOpenedDB())
            return "the file is no longer open in the window";
        // Read on a connection of its own, so changes the window shows but has not committed count
        // as missing.
        testsupport::Peek peek(path);
        if (peek.Rows(QStringLiteral("PRAGMA integrity_check")) != QStringLiteral("ok"))
            return "the file fails its integrity check";
        // The file holds exactly the members made, with their values.
        QStringList cols;
        // In SQLite, joining text with NULL gives NULL, so without coalesce one empty field would
        // blank out the whole row.
        for (const QString &f : fields)
            cols << QStringLiteral("coalesce(\"%1\", '')").arg(f);
        QStringList expected;
        for (const auto &[name, m] : members) {
            QStringList v;
            for (const QString &f : fields) {
                auto it = m.values.find(f);
                v << (it == m.values.end() ? QString() : it->second);
            }
            // A member of group 1 with "a" in the second field and nothing in the third becomes
            // "1|회원1|a|". The typed texts contain neither a bar nor a line break, so the parts
            // cannot be confused.
            expected << QString::number(m.group) + '|' + v.join('|');
        }
        expected.sort();
        // Empty parts are skipped because a table without members gives an empty text, which would
        // otherwise count as one row.
        QStringList onDisk =
            peek.Rows(QStringLiteral("SELECT 그룹일련번호 || '|' || %1 FROM 구성원").arg(cols.join(QStringLiteral(" || '|' || "))))
                .split('\n', Qt::SkipEmptyParts);
        // The order of rows is not promised, so both sides are sorted; a member stored twice still
        // makes the lists differ.
        onDisk.sort();
        if (onDisk != expected)
            return "the file holds\n  " + onDisk.join("\n  ").toStdString() + "\nwhere the user made\n  "
                   + expected.join("\n  ").toStdString();
        // The grid shows the current group's members, each once.
        QStringList shown, wanted;
        for (int r = 0; r < Grid().rowCount(); ++r)
            shown << GridValue(r, fields[0]);
        for (const auto &[name, m] : members)
            if (m.group == W().CurrentGroupId())
                wanted << name;
        shown.sort();
        wanted.sort();
        if (shown != wanted)
            return "the grid shows " + shown.join(',').toStdString() + " where its group holds "
                   + wanted.join(',').toStdString();
        // An export reads back as the grid shows it.
        if (QString(step) == QLatin1String("export"))
            return CheckExport();
        return {};
    }

    std::string CheckExport()
    {
        QFile file(exportPath);
        if (!file.open(QIODevice::ReadOnly))
            return "no export was written";
        const std::vector<QStringList> rows = ParseCsv(QString::fromUtf8(file.readAll()));
        // The three names are reused, so a file left here could later hide an export that wrote
        // nothing.
        QFile::remove(exportPath);
        if (rows.empty())
            return "the export is empty";
        // One more row than the grid, for the header. This also guarantees that the row read below
        // exists.
        if (int(rows.size()) != Grid().rowCount() + 1)
            return "the export holds " + std::to_string(rows.size() - 1) + " members where the grid shows "
                   + std::to_string(Grid().rowCount());
        const QStringList header = rows[0];
        for (int r = 0; r < Grid().rowCount(); ++r)
            for (const QString &f : fields) {
                // Columns are found by header name, so their order in the export does not matter.
                const int col = int(header.indexOf(f));
                if (col < 0)
                    return "the export has no column " + f.toStdString();
                // Asking a row for a column it lacks gives an empty text instead of reading past
                // its end.
                const QString inFile = rows[size_t(r) + 1].value(col), inGrid = GridValue(r, f);
                if (inFile != inGrid)
                    return "member " + std::to_string(r + 1) + "'s " + f.toStdString() + " is exported as \""
                           + inFile.toStdString() + "\" where the grid shows \"" + inGrid.toStdString() + "\"";
            }
        return {};
    }
};

// Writes each step as an initializer, such as {Kind::Add, 5u, 7u}, that can be pasted into a list
// of steps.
std::string Describe(const std::vector<Step> &steps)
{
    std::string out;
    for (const Step &s : steps)
        out += std::string("  {Kind::") + CodeName(s.kind) + ", " + std::to_string(s.a) + "u, " + std::to_string(s.b)
               + "u},\n";
    return out;
}

// The shortest list found by dropping steps one at a time that still fails.
std::vector<Step> Shrink(std::vector<Step> steps)
{
    // Runs from the last step to the first, so a dropped step never shifts the ones still to be
    // tried.
    for (size_t i = steps.size(); i-- > 0;) {
        std::vector<Step> fewer = steps;
        fewer.erase(fewer.begin() + long(i));
        // Each try is a complete session on a new window and file. Any failure counts, not just
        // the original one, which is why the test reports what the shortened list gives.
        if (!Session(fewer).Run().empty())
            steps = fewer;
    }
    return steps;
}

// An unset or empty variable gives the fallback; text that is not a number gives 0.
int EnvInt(const char *name, int fallback)
{
    const QByteArray v = qgetenv(name);
    return v.isEmpty() ? fallback : v.toInt();
}

} // namespace

TEST(DataManagerSession, RandomSessionsKeepEveryMemberAndExportTheGrid)
{
    // By default seeds 1 to 4 run with 40 steps each. To replay one seed, set it as the first, the
    // number of seeds to 1 and the steps as before.
    const int first = EnvInt("PLAKATO_DM_SESSION_FIRST_SEED", 1), seeds = EnvInt("PLAKATO_DM_SESSION_SEEDS", 4),
              steps = EnvInt("PLAKATO_DM_SESSION_STEPS", 40);
    for (int seed = first; seed < first + seeds; ++seed) {
        const std::vector<Step> script = Script(unsigned(seed), steps);
        const std::string broken = Session(script).Run();
        if (broken.empty())
            continue;
        const std::vector<Step> shortest = Shrink(script);
        // Does not end the test, so the remaining seeds still run.
        ADD_FAILURE() << "seed " << seed << ": " << broken << "\nshortest failing steps:\n"
                      << Describe(shortest) << "which gives: " << Session(shortest).Run();
    }
}
