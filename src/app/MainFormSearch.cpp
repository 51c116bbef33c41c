// Searching the book: the search panel (검색, Ctrl+F), the next and previous match (Enter,
// Shift+Enter, F3, Shift+F3), the match marked on its page, and the list of every match.
//
// The whole book is searched at once when the query changes (a 10 MB book takes a few
// milliseconds); the list asks for each row's page and context only when it shows the row, so
// thousands of matches fill it without holding up the window.
#include <algorithm>

#include "BookSearch.h"
#include "MainForm.h"
#include "OrbDIBFormSkin.h"
#include "OrbDIBPaintControl.h"
#include "TovaFont.h"
#include "TovaText.h"

bool TMainForm::SearchOpen() const {
  return FSearchPanel && FSearchPanel->Visible();
}

int32_t TMainForm::MatchCount() const {
  return FSearch ? static_cast<int32_t>(FSearch->Matches().size()) : 0;
}

void TMainForm::OpenSearch() {
  if (FViewState != 1) return;
  if (!FSearchPanel) {
    FSearchEvents = std::make_unique<TSearchEvents>(*this);
    FSearchPanel = FPlatform.CreateSearchPanel(*FWindow, *FSearchEvents);
  }
  TPlatformPanelStyle style;
  style.Page = DIBForm->Color();
  style.Text = FTextFont->Color();
  style.Accent = SearchMarkColor();
  style.Dimmed = style.Accent;
  style.Points = 11;
  FSearchPanel->SetStyle(style);
  PlaceSearchPanel();
  FSearchPanel->SetVisible(true);
}

void TMainForm::CloseSearch() {
  if (!FSearchPanel) return;
  FSearchPanel->SetVisible(false);
  SetMarks(TMarkLayer::Search, {});
}

void TMainForm::PlaceSearchPanel() {
  if (!FSearchPanel) return;
  // Over the half of the page area the match is not on: the right half, or the left one when
  // the match is on the right page of two.
  const int w = std::min(560, dibBookSheet->Width() / 2 - 20);
  const int h = std::min(dibBookSheet->Height() - 20, 480);
  const bool left = FPageMode == 2 && FSearch && FSearchCurrent >= 0 &&
                    PageOfMatch(*FText, FLayout.Pages(), FSearch->Matches()[FSearchCurrent]) % 2;
  const int x =
      left ? dibBookSheet->Left() + 10 : dibBookSheet->Left() + dibBookSheet->Width() - w - 10;
  FSearchPanel->SetBounds(TRect::FromBounds(x, dibBookSheet->Top() + 10, w, h));
}

void TMainForm::FindNext(const std::string& Query, bool Forward) {
  if (FViewState != 1) return;
  // Matches are named by their pages.
  FinishLayout();
  if (!FSearch || FSearch->Query().Utf8() != Query) {
    TSearchQuery query;
    std::string message;
    FSearch.reset();
    FSearchCurrent = -1;
    SetMarks(TMarkLayer::Search, {});
    if (FSearchPanel) FSearchPanel->SetRowCount(0, true);
    if (!query.Assign(Query, message)) {
      if (FSearchPanel) FSearchPanel->SetStatus(message);
      return;
    }
    if (query.Empty()) {
      if (FSearchPanel) FSearchPanel->SetStatus("");
      return;
    }
    FSearch = std::make_unique<TBookSearch>(*FText, query);
    FSearch->Run();
    if (FSearchPanel) FSearchPanel->SetRowCount(MatchCount(), true);
  }
  if (MatchCount() == 0) {
    if (FSearchPanel) FSearchPanel->SetStatus("찾는 말이 이 책에 없습니다.");
    return;
  }
  ShowMatch(NextMatchIndex(*FText, FLayout.Pages(), FSearch->Matches(), FSearchCurrent,
                           FCurrentPage, FCurrentPage + FPageMode - 1, Forward));
}

void TMainForm::ShowMatch(int32_t Index) {
  if (!FSearch || Index < 0 || Index >= MatchCount()) return;
  FSearchCurrent = Index;
  const TSearchMatch& m = FSearch->Matches()[Index];
  const int32_t page = PageOfMatch(*FText, FLayout.Pages(), m);
  if (page >= 0 && (page < FCurrentPage || page >= FCurrentPage + FPageMode)) GoToPage(page);
  SetMarks(TMarkLayer::Search, {{m.ParagraphIndex, m.Offset, m.Length, SearchMarkColor()}});
  if (FSearchPanel) {
    FSearchPanel->SetCurrentRow(Index);
    FSearchPanel->SetStatus(std::to_string(Index + 1) + " / " + std::to_string(MatchCount()) +
                            "건");
    PlaceSearchPanel();
  }
}

TPlatformSearchRow TMainForm::SearchRow(int Row) {
  TPlatformSearchRow row;
  if (!FSearch || Row < 0 || Row >= MatchCount()) return row;
  const TSearchMatch& m = FSearch->Matches()[Row];
  row.Page = std::to_string(PageOfMatch(*FText, FLayout.Pages(), m) + 1) + "쪽";
  const TSearchContext c = MatchContext(*FText, m);
  row.Before = (c.CutBefore ? "…" : "") + c.Before;
  row.Match = c.Match;
  row.After = c.After + (c.CutAfter ? "…" : "");
  return row;
}

void TMainForm::SearchRelaidOut() {
  // Pages moved: the rows shown name their pages anew.
  if (FSearchPanel && FSearch) {
    FSearchPanel->SetRowCount(MatchCount(), true);
    if (FSearchCurrent >= 0) FSearchPanel->SetCurrentRow(FSearchCurrent);
  }
}

void TMainForm::ForgetSearch() {
  FSearch.reset();
  FSearchCurrent = -1;
  if (FSearchPanel) {
    FSearchPanel->SetRowCount(0, true);
    FSearchPanel->SetStatus("");
  }
}
