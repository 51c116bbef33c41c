// Opening books and the reading history: OpenBook and its three roads in (the open dialog, a file
// dropped on the window, the command line), the caption title, and where the reader stopped.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>

#include "MainForm.h"
#include "OpenTovaDialog.h"
#include "OrbDIBControl.h"
#include "OrbDIBPaintControl.h"
#include "ReadingHistory.h"
#include "TovaEncoding.h"
#include "TovaText.h"

namespace {

class TFd {
 public:
  explicit TFd(int Fd) : FFd(Fd) {}
  ~TFd() {
    if (FFd >= 0) ::close(FFd);
  }
  TFd(const TFd&) = delete;
  TFd& operator=(const TFd&) = delete;
  int Get() const { return FFd; }

 private:
  int FFd;
};

}  // namespace

// File names on Linux are UTF-8, while the caption is drawn in CP949 like the book. A name that is
// not valid UTF-8 is taken to be CP949 already (a name copied from an old archive) and kept as it
// is; a character CP949 lacks shows as '?'.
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

void TMainForm::ReportOpenFailure(TOpenFailure Why, const std::string& Name,
                                  const std::string& System) {
  if (!System.empty()) ReportToStderr(Name + ": " + System);
  ShowMessage(MsgOpenFailed(Why, Name));
}

bool TMainForm::LoadBook(const std::string& FileName, std::string& Canonical,
                         std::unique_ptr<TTovaText>& Text, int64_t& Size) {
  if (FileName.empty()) {
    ReportOpenFailure(TOpenFailure::Missing, FileName, {});
    return false;
  }
  // The history's key: one book, one record, however its path was written.
  char* Real = ::realpath(FileName.c_str(), nullptr);
  if (!Real) {
    const int Err = errno;
    ReportOpenFailure(OpenFailureOf(Err), FileName, std::strerror(Err));
    return false;
  }
  Canonical = Real;
  std::free(Real);

  // Open without waiting (a pipe would block the window until a writer came) and look at what
  // was opened before reading a byte of it.
  TFd Fd(::open(Canonical.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (Fd.Get() < 0) {
    const int Err = errno;
    ReportOpenFailure(OpenFailureOf(Err), FileName, std::strerror(Err));
    return false;
  }
  struct stat St;
  if (::fstat(Fd.Get(), &St) != 0) {
    const int Err = errno;
    ReportOpenFailure(TOpenFailure::ReadError, FileName, std::strerror(Err));
    return false;
  }
  if (S_ISDIR(St.st_mode)) {
    ReportOpenFailure(TOpenFailure::Folder, FileName, {});
    return false;
  }
  if (!S_ISREG(St.st_mode)) {
    ReportOpenFailure(TOpenFailure::NotRegular, FileName, {});
    return false;
  }
  if (static_cast<uint64_t>(St.st_size) > TTovaText::MaxFileSize) {
    ReportOpenFailure(TOpenFailure::TooLarge, FileName, {});
    return false;
  }
  // The load reads the file we looked at, through its descriptor, even if the name has been
  // given to something else since; and no more than the size the file had when opened.
  const std::string Through = "/proc/self/fd/" + std::to_string(Fd.Get());
  const std::string Source = ::access(Through.c_str(), F_OK) == 0 ? Through : Canonical;
  try {
    Text = std::make_unique<TTovaText>();
    Size = Text->LoadFromFile(Source);
  } catch (const std::bad_alloc&) {
    Text.reset();
    ReportOpenFailure(TOpenFailure::OutOfMemory, FileName, "out of memory");
    return false;
  } catch (const std::exception& E) {
    Text.reset();
    const std::string What = E.what();
    const bool Large = What.find("too large") != std::string::npos;
    ReportOpenFailure(Large ? TOpenFailure::TooLarge : TOpenFailure::ReadError, FileName, What);
    return false;
  }
  if (Text->ParagraphCount() == 0) {
    Text.reset();
    ReportOpenFailure(TOpenFailure::NotText, FileName, {});
    return false;
  }
  return true;
}

void TMainForm::OpenBook(const std::string& FileName) {
  // The new book is read into a document of its own; only when it is there does the open book
  // make way for it, so a file that fails leaves everything as it was.
  std::string Canonical;
  std::unique_ptr<TTovaText> Text;
  int64_t Size = 0;
  if (!LoadBook(FileName, Canonical, Text, Size)) return;

  SaveReadingPosition();
  // The page table points into the old text: it goes before the old text does.
  GoToPage(-1);
  FLayout.ClearAnchor();
  FLayout.Clear();
  FText.swap(Text);
  Text.reset();
  FFileSize = Size;
  FFileName = Canonical;
  FTitle = BookTitle(FileName);
  SetViewState(1);
  RestoreReadingPosition();
  Paginate();
  if (FCurrentPage < 0) GoToPage(0);
  dibProgress->SetVisible(true);
  InvalidateCaption();
  InvalidatePageCount();
  RememberLastBook();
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

bool TMainForm::SaveReadingPosition() {
  if (FFileName.empty() || !FSaveHistory) return true;
  if (FCurrentPage < 0 || FCurrentPage >= FLayout.PageCount()) return true;
  if (FHistoryPath.empty()) {
    if (!FHistoryWarned) {
      FHistoryWarned = true;
      ShowMessage(MsgNoHistoryFolder());
    }
    return false;
  }
  const TPageEntry& E = FLayout.Pages()[FCurrentPage];
  const uint8_t* ParagraphStart = FText->Paragraphs(E.ParagraphIndex).Text();
  try {
    TReadingHistory::Store(HistoryPath(), FFileName, FFileSize,
                           THistoryPosition{E.ParagraphIndex, E.Text - ParagraphStart});
    return true;
  } catch (const EHistoryError& Error) {
    ReportToStderr(Error.what());
    if (!FHistoryWarned) {
      FHistoryWarned = true;
      ShowMessage(MsgHistoryNotKept(Error));
    }
  } catch (const std::exception& Error) {
    ReportToStderr(std::string("History: ") + Error.what());
  }
  return false;
}

void TMainForm::ScheduleSave() {
  if (FSaveTimer || !FSaveHistory || FFileName.empty()) return;
  FSaveTimer = true;
  FWindow->StartTimer(SaveDelayMs, [this] {
    FSaveTimer = false;
    SaveReadingPosition();
  });
}

void TMainForm::dibViewClick() {
  if (!OpenDialog->Execute()) return;
  const std::string Chosen = OpenDialog->FileName();
  Guarded([&] { OpenBook(Chosen); });
}

void TMainForm::ReopenLastBook() {
  if (FLastBook.empty()) return;
  struct stat St;
  // A book that is gone leaves the splash, without a word.
  if (::stat(FLastBook.c_str(), &St) != 0) return;
  FQuiet = true;
  Guarded([&] { OpenBook(FLastBook); });
  FQuiet = false;
}

void TMainForm::WMDropFiles(const std::vector<std::string>& Files) {
  // Only the first dropped file is opened.
  if (Files.empty()) return;
  const std::string First = Files.front();
  Guarded([&] { OpenBook(First); });
}
