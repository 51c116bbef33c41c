// The settings panel on the fake platform: the 환경 설정 button shows it, every row applies its
// option to the reader at once and keeps the place read, the rows show what is in force (also
// after changes made elsewhere), and "기본값으로" puts every default back.
#include <functional>

#include "OrbDIBButton.h"
#include "OrbDIBFormSkin.h"
#include "ReaderFixture.h"
#include "platform/FakeLibraryPanel.h"
#include "platform/FakeSettingsPanel.h"

namespace {

class SettingsPanel : public ReaderTest {
 protected:
  TFakeSettingsPanel& Panel() { return *Platform.SettingsPanel(); }
  void Open() {
    ClickOn(Form->dibOption);
    ASSERT_NE(Platform.SettingsPanel(), nullptr);
    ASSERT_TRUE(Panel().Visible());
  }
  // Characters other than spaces before a place: what every relayout and every way of finding
  // paragraphs keeps.
  uint64_t CharsBefore(int32_t Paragraph, const uint8_t* At) const {
    const TTovaText& text = *Form->Text();
    uint64_t n = 0;
    for (int32_t i = 0; i <= Paragraph && i < text.ParagraphCount(); ++i) {
      const TTovaParagraph& p = text.Paragraphs(i);
      const uint8_t* end = i == Paragraph ? At : p.Text() + p.Length() - 1;
      for (const uint8_t* q = p.Text(); q < end;) {
        const size_t w = *q >= 0x81 ? 2 : 1;
        if (*q > ' ' && !(q[0] == 0xA1 && q[1] == 0xA1)) ++n;
        q += w;
      }
    }
    return n;
  }
  uint64_t ViewStart() const {
    const TPageEntry& e = Form->Pages()[Form->CurrentPage()];
    return CharsBefore(e.ParagraphIndex, e.Text);
  }
  // Counted at the next view's start: a place on an empty line (no characters) that ends this
  // view counts as much as the next view's start.
  uint64_t ViewEnd() const {
    const int32_t next = Form->CurrentPage() + Form->PageMode();
    if (next >= Form->PageCount()) return UINT64_MAX;
    return CharsBefore(Form->Pages()[next].ParagraphIndex, Form->Pages()[next].Text);
  }
  // The view shows the place read: the count lies in it, or the place is an empty paragraph
  // held as the anchor at the view's end.
  bool InView(uint64_t Read) const {
    if (Read < ViewStart()) return false;
    const uint64_t end = ViewEnd();
    if (Read < end) return true;
    const TTextAnchor& a = Form->Anchor();
    return Read == end && a.Text && Form->Text()->Paragraphs(a.ParagraphIndex).Length() <= 1;
  }
};

TEST_F(SettingsPanel, TheButtonShowsEveryGroupInKoreanOverThePage) {
  StartWithSample({}, 1280, 800);
  EXPECT_TRUE(Form->dibOption->Enabled());
  Open();
  std::vector<std::string> groups;
  for (const TPlatformSettingsGroup& g : Panel().Groups()) {
    groups.push_back(g.Caption);
    for (const TPlatformSettingRow& r : g.Rows) {
      EXPECT_FALSE(r.Caption.empty()) << g.Caption;
      if (r.Kind == TPlatformSettingKind::Choice) {
        EXPECT_GE(r.Value, 0) << g.Caption << " / " << r.Caption << ": nothing chosen";
      }
    }
  }
  EXPECT_EQ(groups, (std::vector<std::string>{"글자", "쪽", "조판", "문단", "읽기"}));
  EXPECT_EQ(Panel().Shown("글자", "글꼴"), "바탕");
  EXPECT_EQ(Panel().Shown("글자", "크기"), "19pt");
  EXPECT_EQ(Panel().Shown("글자", "색상 구성"), "표준색");
  EXPECT_EQ(Panel().Shown("쪽", "여백"), "보통");
  EXPECT_EQ(Panel().Shown("쪽", "줄 간격"), "보통");
  EXPECT_EQ(Panel().Shown("조판", "한 줄 글자 수"), "40자");
  EXPECT_EQ(Panel().Shown("읽기", "시작할 때 마지막으로 읽던 책 열기"), "켬");
  // Over the page area, in the page's colours.
  const TRect b = Panel().Bounds();
  EXPECT_GE(b.Left, Form->dibBookSheet->Left());
  EXPECT_LE(b.Right, Form->dibBookSheet->Left() + Form->dibBookSheet->Width());
  EXPECT_GE(b.Top, Form->dibBookSheet->Top());
  EXPECT_EQ(Panel().Style().Page, Form->DIBForm->Color());
  EXPECT_EQ(Panel().Style().Text, Font().Color());

  // The button again, Esc and the close button hide it; the library takes its place.
  ClickOn(Form->dibOption);
  EXPECT_FALSE(Panel().Visible());
  Open();
  Panel().PressEscape();
  EXPECT_FALSE(Panel().Visible());
  Open();
  ClickOn(Form->dibBookList);
  EXPECT_FALSE(Panel().Visible());
  EXPECT_TRUE(Platform.LibraryPanel()->Visible());
  Open();
  EXPECT_FALSE(Platform.LibraryPanel()->Visible());
  EXPECT_TRUE(Messages().empty());
}

TEST_F(SettingsPanel, EveryRowAppliesAtOnceAndKeepsThePlace) {
  StartWithSample({}, 1280, 800);
  TurnTo(24);
  const uint64_t read = ViewStart();
  Open();
  Platform.NextColor = 0x123456;
  struct TStep {
    const char* What;
    std::function<bool()> Do;
    std::function<bool()> Done;
  };
  TFakeSettingsPanel& p = Panel();
  const TStep Steps[] = {
      {"family", [&] { return p.Choose("글자", "글꼴", "돋움"); },
       [&] { return Font().Family() == 2; }},
      {"size", [&] { return p.Choose("글자", "크기", "16pt"); },
       [&] { return Font().FontSize() == 16; }},
      {"preset", [&] { return p.Choose("글자", "색상 구성", "초록색"); },
       [&] { return Form->DIBForm->Color() == 0x004E00 && Font().Color() == 0xFBFBFB; }},
      {"text colour", [&] { return p.PickColour("글자", "글자 색", 0x400000); },
       [&] { return Font().Color() == 0x400000; }},
      {"page colour", [&] { return p.PickColour("글자", "바탕 색", 0xFFFFE9); },
       [&] { return Form->DIBForm->Color() == 0xFFFFE9; }},
      {"page colour, dialog", [&] { return p.AskColour("글자", "바탕 색"); },
       [&] { return Form->DIBForm->Color() == 0x123456; }},
      {"one page", [&] { return p.Choose("쪽", "쪽 보기", "한 쪽"); },
       [&] { return Form->PageMode() == 1; }},
      {"margins", [&] { return p.Choose("쪽", "여백", "넓게"); },
       [&] { return Form->PageMargins() == TPageMargins::Wide; }},
      {"spacing", [&] { return p.Choose("쪽", "줄 간격", "아주 넓게"); },
       [&] { return Form->LineSpacing() == 200; }},
      {"measure", [&] { return p.Choose("조판", "한 줄 글자 수", "30자"); },
       [&] { return Form->Typesetting().Measure == 30; }},
      {"words", [&] { return p.Tick("조판", "어절 단위로 줄 바꿈", true); },
       [&] { return Form->Typesetting().BreakWords; }},
      {"spread", [&] { return p.Tick("조판", "양쪽 맞춤에서 음절 사이도 벌림", false); },
       [&] { return !Form->Typesetting().SpreadSyllables; }},
      {"paragraphs", [&] { return p.Choose("문단", "문단 나누기", "줄마다 문단"); },
       [&] { return Form->Text()->ParagraphMode() == TParagraphMode::EveryLine; }},
      {"reopen", [&] { return p.Tick("읽기", "시작할 때 마지막으로 읽던 책 열기", false); },
       [&] { return !Form->ReopenLastBook(); }},
      {"clicks",
       [&] { return p.Tick("읽기", "쪽을 누르면 넘기기 (오른쪽: 다음 쪽, 왼쪽: 앞 쪽)", false); },
       [&] { return !Form->ClicksTurnPages(); }},
  };
  for (const TStep& S : Steps) {
    const int updates = p.Updates();
    ASSERT_TRUE(S.Do()) << S.What << ": no such row or choice";
    EXPECT_TRUE(S.Done()) << S.What;
    EXPECT_GT(p.Updates(), updates) << S.What << ": the panel was not given the new value";
    EXPECT_TRUE(InView(read)) << S.What << ": the page read is not in the view shown";
  }
  // The panel shows what is in force, in the page's new colours.
  EXPECT_EQ(p.Shown("글자", "글꼴"), "돋움");
  EXPECT_EQ(p.Shown("글자", "바탕 색"), "123456");
  EXPECT_EQ(p.Shown("글자", "색상 구성"), "") << "no preset has these colours";
  EXPECT_EQ(p.Shown("쪽", "여백"), "넓게");
  EXPECT_EQ(p.Shown("읽기", "쪽을 누르면 넘기기 (오른쪽: 다음 쪽, 왼쪽: 앞 쪽)"), "끔");
  EXPECT_EQ(p.Style().Page, 0x123456u);
  EXPECT_EQ(p.Style().Text, 0x400000u);
  // A cancelled colour dialog changes nothing.
  ASSERT_TRUE(p.AskColour("글자", "글자 색"));
  EXPECT_EQ(Font().Color(), 0x400000u);
  // Choices the row does not offer are not there to pick.
  EXPECT_FALSE(p.Choose("쪽", "여백", "아주 넓게"));
  EXPECT_FALSE(p.PickColour("글자", "글자 색", 0x010203));
  EXPECT_TRUE(Messages().empty());

  // Each was kept: the next start shows them all.
  Win().AdvanceTime(TMainForm::SaveDelayMs);
  Form.reset();
  StartWithSample({}, 1280, 800);
  EXPECT_EQ(Font().Family(), 2);
  EXPECT_EQ(Font().FontSize(), 16);
  EXPECT_EQ(Form->PageMode(), 1);
  EXPECT_EQ(Form->PageMargins(), TPageMargins::Wide);
  EXPECT_EQ(Form->LineSpacing(), 200);
  EXPECT_EQ(Form->Typesetting().Measure, 30);
  EXPECT_EQ(Form->Text()->ParagraphMode(), TParagraphMode::EveryLine);
  EXPECT_FALSE(Form->ClicksTurnPages());
  EXPECT_TRUE(InView(read));
}

TEST_F(SettingsPanel, BackToDefaultsPutsEveryDefaultBackAtThePlaceRead) {
  StartWithSample({}, 1280, 800);
  Open();
  TFakeSettingsPanel& p = Panel();
  ASSERT_TRUE(p.Choose("글자", "글꼴", "궁서"));
  ASSERT_TRUE(p.Choose("글자", "크기", "14pt"));
  ASSERT_TRUE(p.Choose("글자", "색상 구성", "나무색"));
  ASSERT_TRUE(p.Choose("쪽", "쪽 보기", "한 쪽"));
  ASSERT_TRUE(p.Choose("쪽", "여백", "좁게"));
  ASSERT_TRUE(p.Choose("쪽", "줄 간격", "좁게"));
  ASSERT_TRUE(p.Choose("조판", "한 줄 글자 수", "제한 없음"));
  ASSERT_TRUE(p.Tick("조판", "어절 단위로 줄 바꿈", true));
  ASSERT_TRUE(p.Choose("문단", "문단 나누기", "빈 줄로 문단"));
  ASSERT_TRUE(p.Tick("읽기", "시작할 때 마지막으로 읽던 책 열기", false));
  TurnTo(Form->PageCount() / 2);
  const uint64_t read = ViewStart();

  p.PressReset();
  EXPECT_EQ(Font().Family(), TMainForm::DefaultFamily);
  EXPECT_EQ(Font().FontSize(), TMainForm::MaxTextSize);
  EXPECT_EQ(Font().Color(), 0u);
  EXPECT_EQ(Form->DIBForm->Color(), TMainForm::DefaultSheetColor);
  EXPECT_EQ(Form->PageMode(), 2);
  EXPECT_EQ(Form->PageMargins(), TPageMargins::Normal);
  EXPECT_EQ(Form->LineSpacing(), TPageLayout::DefaultLineSpacing);
  EXPECT_EQ(Form->Typesetting(), TTypesetting{});
  EXPECT_EQ(Form->ParagraphMode(), TMainForm::DefaultParagraphMode);
  EXPECT_TRUE(Form->ReopenLastBook());
  EXPECT_TRUE(Form->ClicksTurnPages());
  EXPECT_TRUE(InView(read));
  EXPECT_EQ(p.Shown("글자", "색상 구성"), "표준색");
  EXPECT_EQ(p.Shown("쪽", "여백"), "보통");
  EXPECT_TRUE(Messages().empty());
}

// The rows are read from the reader each time: a change made with the size buttons or the menu
// shows in the panel.
TEST_F(SettingsPanel, ChangesMadeElsewhereShow) {
  StartWithSample({}, 1280, 800);
  Open();
  ClickOn(Form->dibOption);
  Form->dibSmallMouseDown();
  Form->SetPageMargins(TPageMargins::Narrow);
  Open();
  EXPECT_EQ(Panel().Shown("글자", "크기"), "18pt");
  EXPECT_EQ(Panel().Shown("쪽", "여백"), "좁게");
}

}  // namespace

namespace {

// A way of finding paragraphs chosen for the open book is kept with it in the library: other
// books follow the reader's own choice, the book comes back in its own way, and a change of the
// reader's choice leaves it alone.
TEST_F(SettingsPanel, ParagraphModeChosenForTheBookStaysWithIt) {
  const std::string other = WriteFile("other.txt", "첫 줄\r\n둘째 줄\r\n\r\n셋째 줄\r\n");
  Start({}, 1280, 800);
  Open();
  TFakeSettingsPanel& p = Panel();
  ASSERT_NE(p.Find("문단", "이 책의 문단 나누기"), nullptr);
  EXPECT_FALSE(p.Find("문단", "이 책의 문단 나누기")->Enabled) << "no book open";
  EXPECT_FALSE(p.Choose("문단", "이 책의 문단 나누기", "줄마다 문단"));
  p.PressEscape();

  Form->OpenBook(Sample());
  TurnTo(Form->PageCount() / 2);
  const uint64_t read = ViewStart();
  Open();
  EXPECT_TRUE(p.Find("문단", "이 책의 문단 나누기")->Enabled);
  EXPECT_EQ(p.Shown("문단", "이 책의 문단 나누기"), "위 설정 따름");
  ASSERT_TRUE(p.Choose("문단", "이 책의 문단 나누기", "줄마다 문단"));
  EXPECT_EQ(Form->Text()->ParagraphMode(), TParagraphMode::EveryLine);
  EXPECT_EQ(Form->BookParagraphMode(), TParagraphMode::EveryLine);
  EXPECT_EQ(Form->ParagraphMode(), TMainForm::DefaultParagraphMode) << "the reader's own is kept";
  EXPECT_TRUE(InView(read));
  EXPECT_EQ(p.Shown("문단", "이 책의 문단 나누기"), "줄마다 문단");

  // The reader's own choice changes other books, not this one.
  ASSERT_TRUE(p.Choose("문단", "문단 나누기", "빈 줄로 문단"));
  EXPECT_EQ(Form->Text()->ParagraphMode(), TParagraphMode::EveryLine);
  Form->OpenBook(other);
  EXPECT_EQ(Form->Text()->ParagraphMode(), TParagraphMode::BlankLines);
  EXPECT_EQ(Form->BookParagraphMode(), std::nullopt);
  Form->OpenBook(Sample());
  EXPECT_EQ(Form->Text()->ParagraphMode(), TParagraphMode::EveryLine);
  EXPECT_TRUE(InView(read)) << "the history keeps the place in the book's own paragraphs";

  // Kept in the store: the next start reads it so.
  Win().AdvanceTime(TMainForm::SaveDelayMs);
  Form.reset();
  StartWithSample({}, 1280, 800);
  EXPECT_EQ(Form->Text()->ParagraphMode(), TParagraphMode::EveryLine);
  EXPECT_TRUE(InView(read));

  // Following the reader's choice again reads it that way, at the page read now.
  const uint64_t now = ViewStart();
  Open();
  ASSERT_TRUE(Panel().Choose("문단", "이 책의 문단 나누기", "위 설정 따름"));
  EXPECT_EQ(Form->BookParagraphMode(), std::nullopt);
  EXPECT_EQ(Form->Text()->ParagraphMode(), TParagraphMode::BlankLines);
  EXPECT_TRUE(InView(now));
  EXPECT_TRUE(Messages().empty());
}

}  // namespace
