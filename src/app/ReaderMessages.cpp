/*
 * Builds the Korean sentences the reader shows when something fails. OpenFailureOf maps a system
 * error number from opening or reading a book onto a TOpenFailure, and MsgOpenFailed turns that
 * kind and the file name into a sentence. The other Msg functions each build one sentence around a
 * quoted path. MsgHistoryNotKept picks its reason from the kind and error number carried by an
 * EHistoryError. ReportToStderr puts the system's own side of the same failure on standard error,
 * so the user's sentence never holds system error text.
 */
#include "ReaderMessages.h"

#include <cerrno>
#include <cstdio>

#include "ReadingHistory.h"

namespace {

// File names go between double quotes; the particle after a quoted name always follows a noun of
// our own ("파일", "폴더", "항목"), so it agrees whatever the name ends in.
std::string Quoted(const std::string& Name) {
  // The name is wrapped as it stands, without escaping, so a name holding a quote mark shows that
  // mark between the outer ones.
  return "\"" + Name + "\"";
}

}  // namespace

TOpenFailure OpenFailureOf(int Err) {
  // ENOENT, ENOTDIR, ENAMETOOLONG and ELOOP all mean the path leads to no file, so they share
  // Missing. Any number not listed here, 0 included, falls to ReadError.
  switch (Err) {
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return TOpenFailure::Missing;
    case EISDIR:
      return TOpenFailure::Folder;
    case EACCES:
    case EPERM:
      return TOpenFailure::NoPermission;
    case EFBIG:
    case EOVERFLOW:
      return TOpenFailure::TooLarge;
    case ENOMEM:
      return TOpenFailure::OutOfMemory;
    default:
      return TOpenFailure::ReadError;
  }
}

std::string MsgOpenFailed(TOpenFailure Why, const std::string& Name) {
  const std::string n = Quoted(Name);
  // Every enumerator has a case that returns. The empty string after the switch is reached only by
  // a value outside the enumeration, such as a cast integer.
  switch (Why) {
    case TOpenFailure::Missing:
      return n + " 파일을 찾을 수 없습니다. 파일이 옮겨지거나 지워지지 않았는지 확인하세요.";
    case TOpenFailure::Folder:
      return n + " 폴더는 책으로 열 수 없습니다. 폴더 안의 텍스트 파일을 고르세요.";
    case TOpenFailure::NotRegular:
      return n + " 항목은 보통 파일이 아니어서 열 수 없습니다. 텍스트 파일을 고르세요.";
    case TOpenFailure::NoPermission:
      return n + " 파일을 읽을 권한이 없습니다. 파일의 읽기 권한을 확인하세요.";
    case TOpenFailure::ReadError:
      return n + " 파일을 읽는 중에 오류가 났습니다. 파일이 있는 디스크를 확인하고 다시 여세요.";
    case TOpenFailure::TooLarge:
      return n + " 파일은 너무 커서 열 수 없습니다. 2GB보다 작은 파일만 열 수 있습니다.";
    case TOpenFailure::NotText:
      return n +
             " 파일은 텍스트 파일이 아니거나 잘못된 파일입니다. 텍스트 문서(*.txt, *.cap)를 "
             "고르세요.";
    case TOpenFailure::OutOfMemory:
      // Only this sentence puts the name in the middle rather than first, because the cause comes
      // before it.
      return "메모리가 부족하여 " + n +
             " 파일을 열 수 없습니다. 다른 프로그램을 닫은 다음 다시 여세요.";
  }
  return {};
}

std::string MsgMissingFiles(const std::string& Path) {
  return "타비넬을 실행하는 데 필요한 파일이 없거나 변형되었습니다.  다시 설치하세요. (파일: " +
         Quoted(Path) + ")";
}

std::string MsgDamagedGlyphItems(const std::string& Path, const std::vector<int>& Families) {
  static const char* const kNames[] = {"바탕", "돋움", "굴림", "궁서"};
  std::string names;
  for (int family : Families) {
    // Numbers outside 1..4 are skipped, not named. For example, {2, 7, 4} gives "돋움, 궁서". An empty
    // or wholly invalid list leaves no family names in the sentence.
    if (family < 1 || family > 4) continue;
    if (!names.empty()) names += ", ";
    names += kNames[family - 1];
  }
  return "타비넬의 글꼴 자료 가운데 " + names +
         " 글꼴이 손상되어 그 글꼴로는 글자가 제대로 보이지 않을 수 있습니다.  다른 글꼴을 "
         "고르거나 타비넬을 다시 설치하세요. (파일: " +
         Quoted(Path) + ")";
}

std::string MsgHistoryNotKept(const EHistoryError& Error) {
  std::string why;
  switch (Error.Kind()) {
    case EHistoryError::TKind::ReadOnly:
      why = "파일이 읽기 전용입니다. 읽던 곳을 남기려면 파일에 쓰기 권한을 주세요.";
      break;
    case EHistoryError::TKind::NotAFile:
      why =
          "그 이름을 폴더나 보통 파일이 아닌 항목이 차지하고 있습니다. 그 항목을 옮기거나 "
          "지우세요.";
      break;
    case EHistoryError::TKind::Failed:
      // Only Failed carries a meaningful Err. ENOSPC and EDQUOT both mean there is no room to
      // write. Any other number, 0 included, takes the general read or write sentence.
      switch (Error.Err()) {
        case ENOSPC:
        case EDQUOT:
          why = "디스크 공간이 부족합니다. 공간을 비우세요.";
          break;
        case EACCES:
        case EPERM:
          why = "파일이나 폴더에 쓸 권한이 없습니다. 권한을 확인하세요.";
          break;
        case EROFS:
          why = "읽기 전용 디스크에 있습니다.";
          break;
        default:
          why = "파일을 읽거나 쓰는 중에 오류가 났습니다. 파일이 있는 디스크를 확인하세요.";
          break;
      }
      break;
  }
  // The chosen reason sits between a fixed opening that names the file and a fixed closing that
  // says reading goes on.
  return "읽던 곳을 " + Quoted(Error.Path()) + " 파일에 남길 수 없습니다. " + why +
         " 책은 그대로 읽을 수 있지만, 이번에 읽은 곳은 다음에 이어지지 않습니다.";
}

std::string MsgNoHistoryFolder() {
  return "읽던 곳을 남길 폴더가 없습니다. 프로그램 폴더나 ~/.local/share 폴더에 쓰기 권한을 "
         "주세요. 책은 그대로 읽을 수 있지만, 이번에 읽은 곳은 다음에 이어지지 않습니다.";
}

std::string MsgLibraryRecovered(const std::string& BrokenPath) {
  return "서재 파일이 망가져서 " + Quoted(BrokenPath) +
         " 파일로 옮겨 두고 새 서재를 시작하지만, 책과 읽던 곳은 그대로입니다.";
}

std::string MsgMarksNeedLibrary() {
  return "책갈피와 메모는 서재에 남는데, 서재 파일을 열 수 없어 남길 수 없습니다. 책은 그대로 "
         "읽을 수 있습니다.";
}

std::string MsgMarkNotKept() {
  return "책갈피나 메모를 서재에 남기지 못했습니다. 잠시 뒤에 다시 해 보세요. 이미 남긴 것은 "
         "그대로입니다.";
}

std::string MsgExportFailed(const std::string& Path) {
  return "책갈피와 메모를 " + Quoted(Path) +
         " 파일로 내보내지 못했습니다. 폴더가 있는지, 쓰기 권한이 있는지 확인하세요.";
}

std::string MsgHelpNotOpened(const std::string& Path, bool Exists) {
  // Exists picks the cause. False means the help file itself is absent, so reinstalling is
  // advised. True means the file is there but nothing opened it, so the user is told to open it by
  // hand.
  if (!Exists) return "도움말 " + Quoted(Path) + " 파일이 없습니다. 타비넬을 다시 설치하세요.";
  return "도움말을 보여 줄 웹 브라우저를 찾지 못했습니다. 웹 브라우저에서 " + Quoted(Path) +
         " 파일을 직접 여세요.";
}

std::string MsgSettingsNotKept(const std::string& File) {
  return "설정을 " + Quoted(File) +
         " 파일에 저장할 수 없습니다. 창의 크기와 글꼴, 색상은 다음에 처음 값으로 돌아갑니다. "
         "파일과 폴더의 쓰기 권한을 확인하세요.";
}

void ReportToStderr(const std::string& What) {
  // What is passed as an argument and not as the format, so a '%' in it is printed as it is.
  std::fprintf(stderr, "tavinel: %s\n", What.c_str());
}
