/*
 * Holds the table of the main window's commands and turns each entry into a QAction whose work is
 * supplied later. CreateAll makes the actions, all disabled; Bind then attaches a handler by name
 * and enables the action. A triggered action and a direct call both end in Execute, which looks
 * the handler up by name, runs it and then calls AfterCommand. Names are the only link between
 * table, actions and handlers, and they are compared with case, so an odd spelling such as
 * XqRichLabelcmd must be repeated exactly.
 */
#include "MainCommands.h"


namespace {

// name, caption, menu caption, hint, tag, checkable, checked
const std::vector<TCommandDef> kCommands = {
    // file
    {"FileNewCmd", u"새로 만들기(&L)", nullptr, u"새로 만들기", 0, false, false},
    {"FileOpenCmd", u"열기(&O)...", nullptr, u"열기", 0, false, false},
    {"FileRecentCmd", u"최근 작업파일", nullptr, u"최근 작업파일", 0, false, false},
    {"FileCloseCmd", u"닫기", nullptr, nullptr, 0, false, false},
    {"FileSaveCmd", u"저장(&S)", nullptr, u"저장", 0, false, false},
    {"FileSaveAsCmd", u"다른이름으로 저장", nullptr, nullptr, 0, false, false},
    {"FileSheetChangeCmd", u"용지변경", nullptr, u"용지변경", 0, false, false},
    {"ChangeSheetCmd", u"용지변경", nullptr, nullptr, 0, false, false},
    {"FileSheetScapeCmd", u"가로용지", nullptr, u"가로용지", 0, true, false},
    {"FileFileToClip", u"클립파일 열기...", nullptr, nullptr, 0, false, false},
    {"FileClipToFile", u"클립파일 저장...", nullptr, nullptr, 0, false, false},
    {"FileSampleDesignCmd", u"샘플 디자인 활용하기", nullptr, u"샘플 디자인", 0, false, false},
    {"FilePrnRange", u"인쇄", nullptr, u"인쇄", 0, false, false},
    {"FilePrnPreviewCmd", u"미리보기", u"인쇄 미리보기", u"미리보기", 0, false, false},
    {"FilePrintCmd", u"인쇄", nullptr, nullptr, 0, false, false},
    {"FileEnvironmentCmd", u"환경설정", nullptr, nullptr, 0, false, false},
    {"mnuClearRecentFiles", u"최근 작업파일 목록 지우기", nullptr, nullptr, 0, false, false},
    {"FileExitCmd", u"끝내기", nullptr, nullptr, 0, false, false},
    // edit
    {"EditCancelCmd", u"취소(&S)", nullptr, u"취소", 0, false, false},
    {"EditCutCmd", u"잘라내기(&T)", nullptr, u"잘라내기", 0, false, false},
    {"EditCopyCmd", u"복사(&U)", nullptr, u"복사", 0, false, false},
    {"EditPasteCmd", u"붙여넣기(&V)", nullptr, u"붙여넣기", 0, false, false},
    {"EditDeleteCmd", u"지우기(&W)", nullptr, u"삭제", 0, false, false},
    {"EditSelectAllCmd", u"전체선택(&Y)", nullptr, nullptr, 0, false, false},
    {"EditPropertyCmd", u"등록정보(&Z)", nullptr, u"등록정보", 0, false, false},
    {"EditInsertSymbolCmd", u"특수문자(&X)", nullptr, nullptr, 0, false, false},
    {"ObjLockCmd", u"개체잠금", nullptr, u"개체잠금", 0, true, false},
    {"tbBringToFront", u"맨 앞으로 가져오기", nullptr, u"맨 앞으로 가져오기", 0, false, false},
    {"tbSendToBack", u"맨 뒤로 보내기", nullptr, u"맨 뒤로 보내기", 0, false, false},
    {"tbObjBind", u"개체 묶기", nullptr, u"개체 묶기", 0, false, false},
    {"tbObjRelease", u"개체 풀기", nullptr, u"개체 풀기", 0, false, false},
    {"tbObjAdjustCenter", u"개체를 라벨 중심에 맞춤", u"라벨중심에 맞춤", u"개체를 라벨 중심에 맞춤", 0, false, false},
    {"tbObjSameLabel", u"개체를 라벨 크기에 맞춤", u"라벨크기에 맞춤", u"개체를 라벨 크기에 맞춤", 0, false, false},
    {"tbObjHorzLeft", u"수평 왼쪽", nullptr, u"수평 왼쪽 정렬", 95, false, false},
    {"tbObjHorzCenter", u"수평 가운데", nullptr, nullptr, 96, false, false},
    {"tbObjHorzRight", u"수평 오른쪽", nullptr, u"수평 오른쪽 정렬", 97, false, false},
    {"tbObjHorzEqual", u"수평균등", nullptr, u"수평 간격 균등", 98, false, false},
    {"tBObjVertTop", u"수직위쪽", nullptr, u"수직 위쪽 정렬", 99, false, false},
    {"tBObjVertCenter", u"수직 가운데", nullptr, u"수직 가운데 정렬", 100, false, false},
    {"tBObjVertBottom", u"수직 아래쪽", nullptr, u"수직 아래쪽 정렬", 101, false, false},
    {"tBObjVertEqual", u"수직 균등", nullptr, u"수직 간격 균등", 102, false, false},
    // view
    {"ViewBasicToolCmd", u"기본 도구모음(&N)", nullptr, nullptr, 0, true, true},
    {"ViewFontToolCmd", u"서식 도구모음(&O)", nullptr, nullptr, 0, true, true},
    {"ViewImageToolCmd", u"편집, 이미지 도구모음(&P)", nullptr, nullptr, 0, true, true},
    {"ViewDataToolCmd", u"데이터 도구모음(&Q)", nullptr, nullptr, 0, true, true},
    {"ViewLeftToolCmd", u"기능 도구모음(&R)", nullptr, nullptr, 0, true, true},
    {"mnuS_tFuncHold", u"기능 도구모음 잠금(&S)", nullptr, nullptr, 0, true, false},
    {"ViewDataCmd", u"데이터 창(&U)", nullptr, nullptr, 0, true, true},
    {"mnuS_tRuler", u"눈금자(&T)", nullptr, nullptr, 0, true, true},
    {"R1", u"눈금자", nullptr, nullptr, 0, true, true},
    {"ViewRulerCmd", u"눈금자", nullptr, nullptr, 0, true, true},
    {"ViewStatusCmd", u"상태 표시줄", nullptr, nullptr, 0, true, true},
    {"ViewEditToolCmd", u"편집 도구모음", nullptr, nullptr, 0, true, true},
    {"ViewTipCmd", u"도움말 창", nullptr, nullptr, 0, true, true},
    {"ViewZinCmd", u"확대", u"확대하기(&W)", u"확대", 0, false, false},
    {"ViewZoutCmd", u"축소", u"축소하기(&X)", u"축소", 0, false, false},
    {"ViewZrealCmd", u"실제크기(&Z)", nullptr, u"실제크기", 0, false, false},
    {"viewNoticeCmd", u"프로그램 시작시 공지사항 실행", nullptr, nullptr, 0, true, true},
    // drawing tools
    {"XQNoSelectCmd", u"개체선택", nullptr, u"개체선택", 80, false, false},
    {"XQDataCmd", u"필드 불러오기", nullptr, u"필드 불러오기", 81, false, false},
    {"XQLabelCmd", u"문자열", nullptr, u"문자열", 82, false, false},
    {"XQFxLabelCmd", u"확장 문자열", nullptr, u"확장 문자열", 83, false, false},
    {"XqRichLabelcmd", u"사용자 정의 문자열", nullptr, u"사용자 정의 문자열", 300, false, false},
    {"XQVLabelCmd", u"세로 문자열", nullptr, u"세로 문자열", 200, false, false},
    {"XQMemoCmd", u"여러 줄 문자열", nullptr, u"여러 줄 문자열", 0, false, false},
    {"XQ2DBarCodeCmd", u"2차원 바코드", nullptr, u"2차원 바코드", 142, false, false},
    {"XQBarcodeCmd", u"바코드", nullptr, u"바코드", 84, false, false},
    {"XQZipBarcodeCmd", u"우편번호 바코드", nullptr, u"우편번호 바코드", 85, false, false},
    {"XQLineCmd", u"선", nullptr, u"선", 86, false, false},
    {"XQArrowCmd", u"화살표", nullptr, u"화살표", 87, false, false},
    {"XQRectCmd", u"사각형", nullptr, u"사각형", 88, false, false},
    {"XQRoundRectCmd", u"둥근 사각형", nullptr, u"둥근 사각형", 89, false, false},
    {"XQCircleCmd", u"원", nullptr, u"원", 90, false, false},
    {"XQTableCmd", u"표", nullptr, u"표", 91, false, false},
    {"XQGradRectCmd", u"그라데이션", nullptr, u"그라데이션", 92, false, false},
    {"XQWordartCmd", u"워드아트", nullptr, u"워드아트", 93, false, false},
    {"XQClipArtCmd", u"클립아트", nullptr, u"클립아트", 94, false, false},
    {"XQImageCmd", u"이미지", nullptr, u"이미지", 137, false, false},
    {"XQReadMP3Cmd", u"MP3 파일 자동읽기", nullptr, u"MP3 파일 자동읽기", 138, false, false},
    {"XQDspDirFileCmd", u"폴더 파일 목록", nullptr, u"폴더 파일 목록", 139, false, false},
    // text format
    {"FontCmd", u"서식", nullptr, nullptr, 0, false, false},
    {"FontNameCmd", u"글꼴", nullptr, nullptr, 0, false, false},
    {"vgbtmpbtnBold", u"굵게", nullptr, u"굵게", 0, true, false},
    {"vgbtmpbtnItalic", u"기울임꼴", nullptr, u"기울임꼴", 0, true, false},
    {"vgbtmpbtnUnderLine", u"밑줄", nullptr, u"밑줄", 0, true, false},
    {"vgbtmpbtnOutLine", u"외곽선", nullptr, u"외곽선", 0, true, false},
    {"FontHArLeftCmd", u"왼쪽 맞춤", nullptr, u"왼쪽 맞춤", 0, true, false},
    {"FontHArCenterCmd", u"가운데 맞춤", nullptr, u"가운데 맞춤", 0, true, false},
    {"FontHArRightCmd", u"오른쪽 맞춤", nullptr, u"오른쪽 맞춤", 0, true, false},
    {"FontVArTopCmd", u"위쪽 맞춤", nullptr, u"위쪽 맞춤", 0, true, false},
    {"FontVArCenterCmd", u"세로 가운데 맞춤", nullptr, u"세로 가운데 맞춤", 0, true, false},
    {"FontVArBottomCmd", u"아래쪽 맞춤", nullptr, u"아래쪽 맞춤", 0, true, false},
    {"FontLineGapIncreseCmd", u"행 간격", nullptr, nullptr, 5, false, false},
    {"vgbtmpbtnLineGapReduce", u"행 간격 확대", nullptr, u"행 간격 확대", 5, false, false},
    {"vgbtmpbtnLineGapIncrese", u"행 간격 축소", nullptr, u"행 간격 축소", -5, false, false},
    {"vgbtmpbtnFontColor", u"글꼴 색", nullptr, u"글꼴 색", 0, false, false},
    // pictures
    {"ImageEditCmd", u"이미지  편집", u"이미지 편집(&W)", u"이미지 편집", 0, false, false},
    {"Image90CWCmd", u"시계방향으로 90도 회전(&0)", nullptr, u"시계방향으로 90도 회전", 63, false, false},
    {"mnuS_ImgUC", u"반시계방향 90도 회전(&0)", nullptr, u"시계 반대 방향으로 90도 회전", 64, false, false},
    {"ImageHFlipCmd", u"좌우반전(&Z)", nullptr, u"좌우반전", 50, false, false},
    {"ImageVFlipCmd", u"상하반전(&Y)", nullptr, u"상하반전", 51, false, false},
    {"ImageSaveFileCmd", u"이미지 파일로 저장", u"이미지 파일로 저장(&X)", nullptr, 0, false, false},
    // merge data
    {"DataCreateOpenCmd", u"자료 관리", u"자료관리(&R)", u"자료 관리", 0, false, false},
    {"DataCurrentCmd", u"현재자료", u"현재자료(&Q)", u"현재자료", 0, false, false},
    {"DataCloseCmd", u"자료닫기(&T)", nullptr, nullptr, 0, false, false},
    {"DataSaveAsCmd", u"다른이름으로 저장(&S)", nullptr, nullptr, 0, false, false},
    {"DataSearchCmd", u"데이터 검색(&X)", nullptr, u"데이터 검색", 0, false, false},
    {"DataSearchPostNoCmd", u"우편번호 검색", u"우편번호 검색(&U)", u"우편번호 검색", 0, false, false},
    {"DataFirstCmd", u"처음 데이터", nullptr, u"처음 데이터", 0, false, false},
    {"DataPreCmd", u"이전 데이터", nullptr, u"이전 데이터", 0, false, false},
    {"DataNextCmd", u"다음 데이터", nullptr, u"다음 데이터", 0, false, false},
    {"DataLastCmd", u"마지막 데이터", nullptr, u"마지막 데이터", 0, false, false},
    // help
    {"HelpContentsCmd", u"도움말 항목(&X)", nullptr, nullptr, 0, false, false},
    {"HelpVideoCmd", u"동영상 도움말(&Y)", nullptr, nullptr, 0, false, false},
    {"HelpShopsCmd", u"루미트라 제품 구입처 안내(&Z)", nullptr, nullptr, 0, false, false},
    {"HelpHomeCmd", u"Lumitra 홈페이지(&F)", nullptr, nullptr, 0, false, false},
    {"HelpRemote", u"1:1 원격고객지원(&1)", nullptr, nullptr, 0, false, false},
    {"HelpAboutCmd", u"Plakato 8 정보", nullptr, nullptr, 0, false, false},
};

// Table entries use a null pointer for a text they do not have; it becomes an empty string here,
// so callers need no check. Other texts are read up to their terminating zero.
QString Text(const char16_t *t)
{
    return t ? QString::fromUtf16(t) : QString();
}

// A tool button takes the letter of its text as its own Alt key; the menu bar
// owns those keys, so the buttons' texts carry no letter.
// Read once for each command at start, so by hand rather than by a pattern.
QString WithoutMnemonic(const QString &caption)
{
    // Copies the caption character by character, leaving out the marks: "열기(&O)..." loses the four
    // characters from the opening to the closing parenthesis and becomes "열기...".
    QString text;
    text.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // "(&X)": the letter in parentheses goes whole.
        if (caption[i] == QLatin1Char('(') && i + 1 < caption.size() && caption[i + 1] == QLatin1Char('&')) {
            // The search starts after the "(&" pair. Without a closing parenthesis the "(" is kept
            // as ordinary text and only the "&" is dropped below.
            const qsizetype close = caption.indexOf(QLatin1Char(')'), i + 2);
            if (close >= 0) {
                // Set to the parenthesis itself, not past it: the loop's own increment takes the
                // step to the next character.
                i = close;
                continue;
            }
        }
        // An "&" outside parentheses goes alone, and the letter after it stays. A doubled "&&",
        // which Qt shows as one ampersand, would vanish whole, so a caption cannot carry a visible
        // ampersand to a button.
        if (caption[i] != QLatin1Char('&'))
            text += caption[i];
    }
    return text;
}

} // namespace

// Hands out the table itself, not a copy. It is filled during static initialisation, so
// initialisers of globals in other files must not count on it.
const std::vector<TCommandDef> &MainCommandDefs()
{
    return kCommands;
}

TCommandList::TCommandList(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("ActionList1"));
}

// Has to run before Bind, which passes over names it does not find. It is meant for one call: a
// second would make a new action for each entry and put it in the map in place of the first, while
// m_order would list both.
void TCommandList::CreateAll()
{
    for (const TCommandDef &def : kCommands)
        Add(def);
}

// The action is a child of the list and is deleted with it, so callers must not delete the pointer
// they get.
QAction *TCommandList::Add(const TCommandDef &def)
{
    auto *a = new QAction(this);
    a->setObjectName(QString::fromLatin1(def.name));
    // Menus show the text and tool buttons the icon text, so the two may differ: ViewZinCmd reads
    // "확대하기(&W)" in a menu and "확대" on a button. The icon text comes from the caption even when a
    // menu caption exists.
    a->setText(def.menuCaption ? Text(def.menuCaption) : Text(def.caption));
    a->setIconText(WithoutMnemonic(Text(def.caption)));
    // With no hint the tip is left empty, and Qt then shows the action's text as the tip instead.
    a->setToolTip(def.hint ? Text(def.hint) : QString());
    a->setStatusTip(Text(def.hint));
    // A handler that gets the action as its sender can read the tag from its data, so one handler
    // can serve several commands, such as the line gap entries with 5 and -5.
    a->setData(def.tag);
    a->setCheckable(def.checkable);
    a->setChecked(def.checked);
    // Stays disabled until Bind gives the command something to do.
    a->setEnabled(false);
    const QString name = a->objectName();
    // The handler is looked up by name at each trigger, not captured, so binding a name again
    // takes effect without a new connection.
    connect(a, &QAction::triggered, this, [this, name, a] {
        // The handlers invert a check mark themselves, as when called by code.
        if (a->isCheckable()) {
            // Qt flips the mark before it sends triggered, so it is flipped back here: after a
            // click on a checked item the handler finds it still checked and clears it itself. The
            // blocker keeps this step from sending toggled again.
            const QSignalBlocker block(a);
            a->setChecked(!a->isChecked());
        }
        Execute(name, a);
    });
    // The map serves look-up by name, while m_order keeps the order in which the actions were
    // added.
    m_actions.insert(name, a);
    m_order << a;
    return a;
}

// Null for a name that was never added.
QAction *TCommandList::Action(const QString &name) const
{
    return m_actions.value(name);
}

// Binding a name again replaces its handler. It also enables the action, so a SetEnabled(false)
// meant to last has to come after Bind. An unknown name is ignored without notice.
void TCommandList::Bind(const QString &name, std::function<void(QObject *)> handler)
{
    if (!m_actions.contains(name))
        return;
    m_handlers.insert(name, std::move(handler));
    m_actions[name]->setEnabled(true);
}

bool TCommandList::HasHandler(const QString &name) const
{
    return m_handlers.contains(name);
}

// Asking to enable a command that has no handler leaves it disabled, so callers can pass the state
// they want without knowing what is bound. Unknown names are ignored.
void TCommandList::SetEnabled(const QString &name, bool enabled)
{
    QAction *a = m_actions.value(name);
    if (a)
        a->setEnabled(enabled && HasHandler(name));
}

// Does not look at the action's enabled state: a call from code runs the handler of a disabled
// command too. False means that no handler, or an empty one, was bound, and AfterCommand is then
// not called.
bool TCommandList::Execute(const QString &name, QObject *sender)
{
    const auto it = m_handlers.constFind(name);
    if (it == m_handlers.constEnd() || !*it)
        return false;
    (*it)(sender);
    // Runs once the handler has returned, so it sees the state the command left behind.
    if (AfterCommand)
        AfterCommand();
    // Tells only that a handler ran, not that the command succeeded, since handlers return
    // nothing.
    return true;
}
