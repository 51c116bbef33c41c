// Opening books and the reading history: OpenBook and its three roads in (the open dialog, a file
// dropped on the window, the command line), the caption title, and where the reader stopped.
#include <sys/stat.h>

#include <algorithm>

#include "MainForm.h"
#include "OpenTovaDialog.h"
#include "OrbDIBControl.h"
#include "OrbDIBPaintControl.h"
#include "ReadingHistory.h"
#include "TovaEncoding.h"
#include "TovaText.h"

namespace {

bool FileExists(const std::string& Path) {
  struct stat St;
  return !Path.empty() && ::stat(Path.c_str(), &St) == 0 && !S_ISDIR(St.st_mode);
}

}  // namespace

// File names on Linux are UTF-8, while the caption is drawn in CP949 like the book. A name that is
// not valid UTF-8 is taken to be CP949 already (a name copied from an old archive) and kept as it is;
// a character CP949 lacks shows as '?'.
static std::string FileNameToCp949(const std::string& Name) {
  std::string Out(Name.size(), '\0');
  size_t OutSize = 0;
  TUtf8ToCp949 Converter(/*Strict=*/true);
  Converter.Convert(reinterpret_cast<const uint8_t*>(Name.data()), Name.size(),
                    reinterpret_cast<uint8_t*>(Out.data()), OutSize, /*Last=*/true);
  if (Converter.Failed()) return Name;
  Out.resize(OutSize);
  return Out;
}

std::string BookTitle(const std::string& FileName) {
  // The name without its folder and without its extension (from the last dot on).
  const size_t Slash = FileName.find_last_of('/');
  std::string Name = Slash == std::string::npos ? FileName : FileName.substr(Slash + 1);
  const size_t Dot = Name.find_last_of('.');
  if (Dot != std::string::npos) Name.resize(Dot);
  Name = FileNameToCp949(Name);
  if (Name.size() > 50) {
    // Cut at 50 bytes, or at 49 when byte 50 begins a two-byte character.
    bool Inside = false;
    for (int I = 0; I < 50; ++I) Inside = static_cast<uint8_t>(Name[I]) < 128 ? false : !Inside;
    Name.resize(Inside ? 49 : 50);
    Name += "...";
  }
  return "- " + Name;
}

void TMainForm::OpenBook(const std::string& FileName) {
  if (!FileExists(FileName)) {
    ShowMessage(MsgNoSuchFile);
    return;
  }
  SaveReadingPosition();
  FFileSize = FText->LoadFromFile(FileName);
  FFileName = FileName;
  FTitle = BookTitle(FileName);
  GoToPage(-1);
  if (FText->ParagraphCount() == 0) {
    FFileName.clear();
    dibProgress->SetVisible(false);
    ShowMessage(MsgNotText);
  } else {
    SetViewState(1);
    FLayout.ClearAnchor();
    RestoreReadingPosition();
    Paginate();
    if (FCurrentPage < 0) GoToPage(0);
    dibProgress->SetVisible(true);
  }
  InvalidateCaption();
  InvalidatePageCount();
}

void TMainForm::RestoreReadingPosition() {
  const auto Position = TReadingHistory::Lookup(HistoryPath(), FFileName, FFileSize);
  if (!Position) return;
  if (Position->ParagraphIndex >= FText->ParagraphCount()) return;
  const TTovaParagraph& Paragraph = FText->Paragraphs(Position->ParagraphIndex);
  // Offsets up to the terminator are places in the text; anything further is not.
  if (Position->Offset > Paragraph.Length() - 1) return;
  FLayout.SetAnchor(TTextAnchor{Position->ParagraphIndex, Paragraph.Text() + Position->Offset});
}

void TMainForm::SaveReadingPosition() {
  if (FFileName.empty() || !FSaveHistory || FHistoryPath.empty()) return;
  if (FCurrentPage < 0 || FCurrentPage >= FLayout.PageCount()) return;
  const TPageEntry& E = FLayout.Pages()[FCurrentPage];
  const uint8_t* ParagraphStart = FText->Paragraphs(E.ParagraphIndex).Text();
  TReadingHistory::Store(HistoryPath(), FFileName, FFileSize,
                         THistoryPosition{E.ParagraphIndex, E.Text - ParagraphStart});
}

void TMainForm::dibViewClick() {
  if (!OpenDialog->Execute()) return;
  const std::string Chosen = OpenDialog->FileName();
  Guarded([&] { OpenBook(Chosen); });
}

void TMainForm::WMDropFiles(const std::vector<std::string>& Files) {
  // Only the first dropped file is opened.
  if (Files.empty()) return;
  const std::string First = Files.front();
  Guarded([&] { OpenBook(First); });
}
