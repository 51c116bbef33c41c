/*
 * Holds the reference tables as constexpr data with static storage and hands them out through
 * Reference(). Four arrays of the header's record types hold the options, the keys, the mouse
 * actions and the files. kReference binds these arrays as spans, together with the summary and the
 * description. Nothing is built or changed at run time, so every caller of Reference() sees the
 * same object, and the spans stay valid for the whole run. Editing an entry here changes every
 * text built from these tables.
 */
#include "Reference.h"

#include "platform/PlatformTypes.h"

namespace {

using namespace TKeyCode;

// Each entry gives the name as typed, the value placeholder or nullptr, and then the English and
// Korean text. Flags such as --one-page take no value, while --size takes WxH. The ranges stated
// in the text (14 to 19 points, families 1 to 4, presets 0 to 5) are only words here; nothing in
// this table checks them.
constexpr TRefOption kOptions[] = {
    {"BOOK", nullptr, "the book to open; after -- if its name begins with '-'",
     "열 책 파일입니다. 이름이 '-'로 시작하는 책은 -- 뒤에 씁니다."},
    {"--snapshot", "FILE.png",
     "draw the window after start-up (and after opening BOOK) into FILE.png and exit; no window is "
     "shown, no display is needed, and neither the settings nor the reading history are written",
     "시작한 뒤의 창을(BOOK이 있으면 그 책을 연 뒤의 창을) FILE.png 그림으로 그리고 끝납니다. 창을 "
     "띄우지 않으므로 화면이 없어도 되고, 설정과 읽던 곳은 저장하지 않습니다."},
    {"--size", "WxH", "the window's size in the normal state, for example 1280x800",
     "보통 상태의 창 크기(가로x세로)입니다. 보기: 1280x800"},
    {"--maximized", nullptr,
     "the window maximized (with --snapshot: the maximized layout at the size given, or at the "
     "screen's size)",
     "창을 최대화해서 엽니다. --snapshot과 함께 쓰면 주어진 크기나 화면 크기로 최대화한 모습을 "
     "그립니다."},
    {"--page", "N", "show page N, counting from 0", "N쪽을 보여 줍니다. 쪽은 0부터 셉니다."},
    {"--one-page", nullptr, "one page at a time instead of two facing pages",
     "마주 보는 두 쪽 대신 한 쪽씩 보여 줍니다."},
    {"--font-size", "P", "text size in points, 14 to 19",
     "본문 글자 크기입니다. 14포인트에서 19포인트까지 고릅니다."},
    {"--family", "F",
     "text font: 1 바탕 (Batang), 2 돋움 (Dotum), 3 굴림 (Gulim), 4 궁서 (Gungseo)",
     "본문 글꼴입니다. 1 바탕, 2 돋움, 3 굴림, 4 궁서."},
    {"--preset", "N",
     "colours of the page and the text: 0 표준색 (standard), 1 회청색 (grey-blue), 2 하늘색 (sky "
     "blue), 3 초록색 (green), 4 파랑색 (blue), 5 나무색 (wood)",
     "쪽과 글자의 배색입니다. 0 표준색, 1 회청색, 2 하늘색, 3 초록색, 4 파랑색, 5 나무색."},
    {"--dump-lines", nullptr,
     "print every line of BOOK as laid out with the other options, one row a line (UTF-8, the "
     "characters as drawn, a row holding a form feed between pages, a ¶ after each paragraph's "
     "last line), then exit; nothing is shown, read from or written to the settings or the history",
     "다른 옵션대로 짠 BOOK의 모든 줄을 한 줄에 하나씩(UTF-8, 그려지는 글자 그대로, 쪽 사이에는 폼 "
     "피드 하나만 든 줄, 문단 마지막 줄 끝에는 ¶) 찍고 끝납니다. 창을 띄우지 않고, 설정과 읽던 "
     "곳은 읽지도 저장하지도 않습니다."},
    {"--help", nullptr, "list the options and keys, then exit",
     "옵션과 키 목록을 보여 주고 끝납니다."},
    {"--version", nullptr, "print the version, then exit", "버전을 보여 주고 끝납니다."},
};

// Codes holds the TKeyCode values of the two names, in the same order, and Step is the number of
// views turned. For example, Space and Right arrow map to vkSpace and vkRight, and both step +1.
// Entries with {0, 0} and step 0 have no code to press. Home and End are among them even though
// they move the page, because they jump to an end of the book rather than turning one view.
constexpr TRefAction kKeys[] = {
    {{"Space", "Right arrow"},
     {"Space", "→"},
     "the next page (the next two in the two-page view)",
     "다음 쪽으로 넘깁니다. 두 쪽 보기에서는 두 쪽씩 넘어갑니다.",
     {vkSpace, vkRight},
     +1},
    {{"Backspace", "Left arrow"},
     {"Backspace", "←"},
     "the page before",
     "앞 쪽으로 돌아갑니다.",
     {vkBack, vkLeft},
     -1},
    {{"Down arrow", "Page Down"},
     {"↓", "Page Down"},
     "the next page, as Space does",
     "다음 쪽으로 넘깁니다. Space와 같습니다.",
     {vkDown, vkNext},
     +1},
    {{"Up arrow", "Page Up"},
     {"↑", "Page Up"},
     "the page before, as Backspace does",
     "앞 쪽으로 돌아갑니다. Backspace와 같습니다.",
     {vkUp, vkPrior},
     -1},
    {{"Home", "End"},
     {"Home", "End"},
     "the first page; the last page",
     "Home은 첫 쪽으로, End는 마지막 쪽으로 갑니다.",
     {0, 0},
     0},
    {{"Ctrl+G", nullptr},
     {"Ctrl+G", nullptr},
     "go to a page number or a percentage of the book (120, 50%)",
     "이동: 쪽 번호나 책의 백분율(예: 120, 50%)을 넣어 그곳으로 갑니다.",
     {0, 0},
     0},
    {{"Ctrl+O", nullptr}, {"Ctrl+O", nullptr}, "open a book", "책을 엽니다.", {0, 0}, 0},
    {{"Ctrl+H", nullptr},
     {"Ctrl+H", nullptr},
     "the highlighter on and off (as its button): on, a drag on the page marks text",
     "형광펜을 켜고 끕니다(형광펜 단추와 같습니다). 켜면 쪽 위에서 끌어 글을 칠합니다.",
     {0, 0},
     0},
    {{"Ctrl+C", nullptr},
     {"Ctrl+C", nullptr},
     "copy the text marked last, or the highlight clicked last",
     "마지막으로 칠한 글이나 마지막으로 누른 형광펜 글을 복사합니다.",
     {0, 0},
     0},
    {{"Ctrl+plus", "Ctrl+minus"},
     {"Ctrl++", "Ctrl+-"},
     "larger text; smaller text",
     "본문 글자를 크게, 작게 합니다.",
     {0, 0},
     0},
    {{"Ctrl+1", "Ctrl+2"},
     {"Ctrl+1", "Ctrl+2"},
     "one page at a time; two facing pages",
     "한 쪽 보기, 두 쪽 보기로 바꿉니다.",
     {0, 0},
     0},
    {{"F11", nullptr},
     {"F11", nullptr},
     "full screen and back (Esc leaves it too)",
     "전체 화면으로 보고, 다시 누르면 돌아옵니다. 전체 화면에서는 Esc로도 돌아옵니다.",
     {0, 0},
     0},
};

// Mouse actions have no key code, so every entry leaves Codes value-initialized to zeros and Step
// at 0. Each entry also has a single name, with nullptr as the second in both languages.
constexpr TRefAction kMouse[] = {
    {{"click on the right half of the page", nullptr},
     {"쪽의 오른쪽 절반 누르기", nullptr},
     "the next page, as the next-page button does",
     "다음 쪽으로 넘깁니다. 도구 칸의 다음 페이지 단추와 같습니다.",
     {},
     0},
    {{"click on the left half of the page", nullptr},
     {"쪽의 왼쪽 절반 누르기", nullptr},
     "the page before, as the previous-page button does",
     "앞 쪽으로 돌아갑니다. 도구 칸의 이전 페이지 단추와 같습니다.",
     {},
     0},
    {{"drag the marker on the bottom edge", nullptr},
     {"아래 테두리의 쪽 표시 끌기", nullptr},
     "jump through the book; the pages follow the marker, and its number is the page",
     "책 안에서 멀리 건너뜁니다. 끄는 동안 쪽이 따라 바뀌고, 표시 위의 숫자가 지금 쪽 번호입니다.",
     {},
     0},
    {{"click on the bottom edge", nullptr},
     {"아래 테두리 누르기", nullptr},
     "jump to that place in the book",
     "누른 자리에 해당하는 쪽으로 건너뜁니다.",
     {},
     0},
    {{"mouse wheel", nullptr},
     {"마우스 휠", nullptr},
     "one page per notch, back when turned away from you; a touchpad's swipe counts the same",
     "한 칸에 한 쪽씩 넘깁니다. 바깥쪽으로 돌리면 앞 쪽으로 갑니다. 터치패드로 밀어도 같습니다.",
     {},
     0},
    {{"drag on the page with the highlighter on", nullptr},
     {"형광펜을 켜고 쪽 위에서 끌기", nullptr},
     "marks the text from the press to the release, across lines and both pages",
     "누른 곳부터 뗀 곳까지 글을 칠합니다. 줄과 두 쪽을 넘어 칠할 수 있습니다.",
     {},
     0},
    {{"click on a highlight", nullptr},
     {"칠한 글 누르기", nullptr},
     "its menu: colour, memo, copy, delete",
     "색, 메모, 복사, 삭제를 고르는 메뉴가 나옵니다.",
     {},
     0},
    {{"right click on the page", nullptr},
     {"쪽 위에서 오른쪽 단추 누르기", nullptr},
     "the menu of the text font and the colours",
     "본문 글꼴과 색을 고르는 메뉴가 나옵니다.",
     {},
     0},
    {{"drop a file on the window", nullptr},
     {"파일을 창 위로 끌어다 놓기", nullptr},
     "open it as the book",
     "그 파일을 책으로 엽니다.",
     {},
     0},
    {{"double click on the title bar", nullptr},
     {"제목 줄 두 번 누르기", nullptr},
     "maximize the window, or bring it back",
     "창을 최대화하거나 원래 크기로 돌립니다.",
     {},
     0},
};

// The first two paths start with ~ for the home folder. The last two are written without a prefix,
// and their text says they lie under the folder the program is installed in.
constexpr TRefFile kFiles[] = {
    {"~/.config/Quorvane/Tavinel.conf",
     "the settings: the window's place and size, the font, the text size, the colours, one or two "
     "pages",
     "설정입니다. 창의 위치와 크기, 글꼴, 글자 크기, 색, 보기 방식을 적습니다."},
    {"~/.local/share/Tavinel/History.dat",
     "the page of every book read (a copy kept in one folder, not installed, keeps it beside "
     "itself)",
     "책마다 읽던 곳입니다. 설치하지 않고 한 폴더에 담아 쓰는 타비넬은 프로그램 옆에 둡니다."},
    {"share/tavinel/Tavinel.dat",
     "the fonts and the pictures of the window, under the prefix the program is installed in "
     "(/usr for the Debian package)",
     "글꼴 자료와 창 그림입니다. 설치한 곳 아래(데비안 꾸러미는 /usr 아래)에 있습니다."},
    {"share/tavinel/Tavinel.html", "the help page the help button opens",
     "도움말 단추가 여는 도움말 문서입니다."},
};

// The members are initialized in declaration order: Summary, Description, then the four arrays,
// each converted to a span. A span takes its length from its array, so adding or removing an entry
// above needs no count changed anywhere. Summary keeps no full stop, as the header requires of
// that field.
constexpr TReference kReference = {
    {"read Korean plain-text books page by page", "한글 텍스트 책을 종이책처럼 쪽으로 나누어 읽기"},
    {"Tavinel opens a plain-text book in Korean (CP949, UTF-8 or UTF-16), joins hard-wrapped lines "
     "back into paragraphs, and shows it in justified pages, one page or two facing pages at a "
     "time. It remembers the page of every book it has shown.",
     "타비넬은 한글 텍스트 파일(CP949, UTF-8, UTF-16)을 책처럼 읽게 해 주는 프로그램입니다. 줄마다 "
     "끊겨 있는 텍스트를 다시 문단으로 이어 붙이고, 양쪽 정렬로 쪽을 나누어 한 쪽 또는 마주 보는 "
     "두 "
     "쪽으로 보여 줍니다. 책마다 읽던 곳을 기억합니다."},
    kOptions,
    kKeys,
    kMouse,
    kFiles,
};

}  // namespace

const TReference& Reference() {
  // Returns the single static object by reference, so callers share it and never copy the tables.
  return kReference;
}
