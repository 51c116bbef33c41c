// tav_docgen: writes the texts that list the reader's options, keys and mouse actions from the one
// table they all come from (src/app/Reference.cpp), so that the manual pages, the help page and
// `tavinel --help` never disagree.
//
//   tav_docgen --version V --date YYYY-MM-DD
//              [--man OUT.1] [--man-ko OUT.1] [--help-page TEMPLATE.html.in OUT.html]
//              [--metainfo TEMPLATE.xml OUT.xml] [--package-text OUT.txt] [--changelog OUT]
//
// The manual pages are troff (man macros), the English one and a Korean one. The help page is the
// template with its marker comments <!--@KEYS@-->, <!--@MOUSE@--> and <!--@OPTIONS@--> replaced by
// table rows, and {{version}} (in its "about" part) by the version; a marker missing from the
// template is an error, so a page cannot silently lose a list. The software-centre metadata gets
// the summary and the description ({{summary-en}} and the like), the package text is the Debian
// package's summary line and description, and the changelog is the Debian changelog of a package
// built from this tree (one entry: this version on its date).
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "Reference.h"

namespace {

// ---- troff

// Text for a man page line. Hyphens that begin a word or follow another hyphen are minus signs
// (the options, "--"); the rest stay hyphens ("two-page"). A line never begins with a control
// character.
std::string Troff(const std::string& Text) {
  std::string Out;
  for (size_t I = 0; I < Text.size(); ++I) {
    const char C = Text[I];
    if (C == '\\') {
      Out += "\\e";
    } else if (C == '-' && (I == 0 || Text[I - 1] == ' ' || Text[I - 1] == '-' ||
                            Text[I - 1] == '(' || Text[I - 1] == '\'')) {
      Out += "\\-";
    } else {
      Out += C;
    }
  }
  if (!Out.empty() && (Out[0] == '.' || Out[0] == '\'')) Out = "\\&" + Out;
  return Out;
}

struct TManWords {
  const char* Name;
  const char* Synopsis;
  const char* Description;
  const char* Options;
  const char* Keys;
  const char* Mouse;
  const char* Files;
  bool Korean;
};

constexpr TManWords kEnglish = {"NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS",
                                "KEYS", "MOUSE",    "FILES",       false};
constexpr TManWords kKorean = {"이름", "사용법", "설명", "옵션", "키", "마우스", "파일", true};

std::string ActionTerm(const TRefAction& A, bool Korean, bool Bold) {
  const char* const* Names = Korean ? A.NamesKorean : A.NamesEnglish;
  std::string Out;
  for (int I = 0; I < 2 && Names[I]; ++I) {
    if (I) Out += ", ";
    Out += Bold ? "\\fB" + Troff(Names[I]) + "\\fR" : Troff(Names[I]);
  }
  return Out;
}

std::string ManPage(const TManWords& W, const std::string& Version, const std::string& Date) {
  const TReference& R = Reference();
  auto Pick = [&](const char* English, const char* Korean) {
    return Troff(W.Korean ? Korean : English);
  };
  std::ostringstream Out;
  Out << ".\\\" Written by tav_docgen from the reader's table of options and keys; do not edit.\n";
  Out << ".TH TAVINEL 1 \"" << Date << "\" \"Tavinel " << Version << "\" \""
      << (W.Korean ? "사용자 명령" : "User Commands") << "\"\n";
  Out << ".SH " << W.Name << "\ntavinel \\- " << Pick(R.Summary.English, R.Summary.Korean) << "\n";
  Out << ".SH " << W.Synopsis << "\n.B tavinel\n[\\fI" << (W.Korean ? "옵션" : "options")
      << "\\fR] [\\fB\\-\\-\\fR] [\\fIBOOK\\fR]\n";
  Out << ".SH " << W.Description << "\n"
      << Pick(R.Description.English, R.Description.Korean) << "\n";
  Out << ".SH " << W.Options << "\n";
  for (const TRefOption& O : R.Options) {
    Out << ".TP\n";
    if (std::string(O.Name) == "BOOK")
      Out << "\\fIBOOK\\fR\n";
    else if (O.Argument)
      Out << "\\fB" << Troff(O.Name) << "\\fR \\fI" << Troff(O.Argument) << "\\fR\n";
    else
      Out << "\\fB" << Troff(O.Name) << "\\fR\n";
    Out << Pick(O.English, O.Korean) << "\n";
  }
  Out << ".SH " << W.Keys << "\n";
  for (const TRefAction& K : R.Keys)
    Out << ".TP\n" << ActionTerm(K, W.Korean, true) << "\n" << Pick(K.English, K.Korean) << "\n";
  Out << ".SH " << W.Mouse << "\n";
  for (const TRefAction& M : R.Mouse)
    Out << ".TP\n" << ActionTerm(M, W.Korean, false) << "\n" << Pick(M.English, M.Korean) << "\n";
  Out << ".SH " << W.Files << "\n";
  for (const TRefFile& F : R.Files)
    Out << ".TP\n\\fI" << Troff(F.Path) << "\\fR\n" << Pick(F.English, F.Korean) << "\n";
  return Out.str();
}

// ---- HTML

std::string Html(const std::string& Text) {
  std::string Out;
  for (const char C : Text) {
    switch (C) {
      case '&':
        Out += "&amp;";
        break;
      case '<':
        Out += "&lt;";
        break;
      case '>':
        Out += "&gt;";
        break;
      case '"':
        Out += "&quot;";
        break;
      default:
        Out += C;
    }
  }
  return Out;
}

std::string HtmlActions(std::span<const TRefAction> Actions, bool Keys) {
  std::string Out;
  for (const TRefAction& A : Actions) {
    Out += "  <tr><th>";
    for (int I = 0; I < 2 && A.NamesKorean[I]; ++I) {
      if (I) Out += ", ";
      Out += Keys ? "<kbd>" + Html(A.NamesKorean[I]) + "</kbd>" : Html(A.NamesKorean[I]);
    }
    Out += "</th><td>" + Html(A.Korean) + "</td></tr>\n";
  }
  return Out;
}

std::string HtmlOptions() {
  std::string Out;
  for (const TRefOption& O : Reference().Options) {
    Out += "  <tr><th><code>";
    if (std::string(O.Name) == "BOOK")
      Out += "<var>BOOK</var>";
    else
      Out += Html(O.Name) + (O.Argument ? " <var>" + Html(O.Argument) + "</var>" : "");
    Out += "</code></th><td>" + Html(O.Korean) + "</td></tr>\n";
  }
  return Out;
}

bool Replace(std::string& Page, const std::string& Marker, const std::string& Rows) {
  const size_t At = Page.find(Marker);
  if (At == std::string::npos) return false;
  // The marker's own line goes; the rows take its place.
  const size_t LineStart = Page.rfind('\n', At) + 1;
  const size_t LineEnd = Page.find('\n', At);
  Page.replace(LineStart,
               LineEnd == std::string::npos ? std::string::npos : LineEnd + 1 - LineStart, Rows);
  return true;
}

// ---- software-centre metadata, package

// A summary that starts a sentence: its first letter in upper case.
std::string Capitalized(std::string Text) {
  if (!Text.empty() && Text[0] >= 'a' && Text[0] <= 'z') Text[0] = static_cast<char>(Text[0] - 32);
  return Text;
}

bool FillMetainfo(std::string& Xml) {
  const TReference& R = Reference();
  const std::pair<const char*, std::string> Fields[] = {
      {"{{summary-en}}", Html(Capitalized(R.Summary.English))},
      {"{{summary-ko}}", Html(R.Summary.Korean)},
      {"{{description-en}}", Html(R.Description.English)},
      {"{{description-ko}}", Html(R.Description.Korean)},
  };
  for (const auto& [Marker, Text] : Fields) {
    const size_t At = Xml.find(Marker);
    if (At == std::string::npos) {
      std::cerr << "tav_docgen: the metadata template has no " << Marker << "\n";
      return false;
    }
    Xml.replace(At, std::string(Marker).size(), Text);
  }
  return true;
}

// Debian's description: the summary line, then the description cut into lines of at most 78
// columns (cpack indents them by one).
std::string PackageText() {
  const TReference& R = Reference();
  std::string Out = std::string(R.Summary.English) + "\n";
  std::string Line;
  std::istringstream Words(R.Description.English);
  for (std::string Word; Words >> Word;) {
    if (!Line.empty() && Line.size() + 1 + Word.size() > 78) {
      Out += Line + "\n";
      Line.clear();
    }
    Line += (Line.empty() ? "" : " ") + Word;
  }
  if (!Line.empty()) Out += Line + "\n";
  return Out;
}

// RFC 5322 date of a YYYY-MM-DD day at midnight UTC, as the Debian changelog wants it.
std::string ChangelogDate(const std::string& Date) {
  int Y = 0;
  unsigned M = 0, D = 0;
  if (std::sscanf(Date.c_str(), "%d-%u-%u", &Y, &M, &D) != 3) return {};
  const std::chrono::year_month_day Day{std::chrono::year(Y), std::chrono::month(M),
                                        std::chrono::day(D)};
  if (!Day.ok()) return {};
  static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  char Out[64];
  std::snprintf(Out, sizeof Out, "%s, %02u %s %04d 00:00:00 +0000",
                kDays[std::chrono::weekday(std::chrono::sys_days(Day)).c_encoding()], D,
                kMonths[M - 1], Y);
  return Out;
}

std::string Changelog(const std::string& Version, const std::string& Date) {
  return "tavinel (" + Version + ") unstable; urgency=medium\n\n  * Tavinel " + Version +
         ".\n\n -- Quorvane <tavinel@quorvane.example>  " + ChangelogDate(Date) + "\n";
}

std::string ReadFile(const std::string& Path, bool& Ok) {
  std::ifstream In(Path, std::ios::binary);
  std::stringstream Buf;
  Buf << In.rdbuf();
  Ok = static_cast<bool>(In);
  if (!Ok) std::cerr << "tav_docgen: cannot read " << Path << "\n";
  return Buf.str();
}

bool Write(const std::string& Path, const std::string& Text) {
  std::ofstream Out(Path, std::ios::binary);
  Out << Text;
  Out.close();
  if (!Out) {
    std::cerr << "tav_docgen: cannot write " << Path << "\n";
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::string Version, Date, Man, ManKo, Template, HelpPage, MetaTemplate, Metainfo, PackageOut,
      ChangelogOut;
  for (int I = 1; I < argc; ++I) {
    const std::string A = argv[I];
    auto Next = [&](std::string& Out) {
      if (I + 1 >= argc) return false;
      Out = argv[++I];
      return true;
    };
    bool Ok = true;
    if (A == "--version")
      Ok = Next(Version);
    else if (A == "--date")
      Ok = Next(Date);
    else if (A == "--man")
      Ok = Next(Man);
    else if (A == "--man-ko")
      Ok = Next(ManKo);
    else if (A == "--help-page")
      Ok = Next(Template) && Next(HelpPage);
    else if (A == "--metainfo")
      Ok = Next(MetaTemplate) && Next(Metainfo);
    else if (A == "--package-text")
      Ok = Next(PackageOut);
    else if (A == "--changelog")
      Ok = Next(ChangelogOut);
    else
      Ok = false;
    if (!Ok) {
      std::cerr << "usage: tav_docgen --version V --date YYYY-MM-DD [--man OUT.1] [--man-ko OUT.1] "
                   "[--help-page TEMPLATE OUT.html] [--metainfo TEMPLATE OUT.xml] "
                   "[--package-text OUT] [--changelog OUT]\n";
      return 2;
    }
  }
  if (ChangelogDate(Date).empty()) {
    std::cerr << "tav_docgen: --date wants YYYY-MM-DD, not '" << Date << "'\n";
    return 2;
  }
  if (!Man.empty() && !Write(Man, ManPage(kEnglish, Version, Date))) return 1;
  if (!ManKo.empty() && !Write(ManKo, ManPage(kKorean, Version, Date))) return 1;
  if (!PackageOut.empty() && !Write(PackageOut, PackageText())) return 1;
  if (!ChangelogOut.empty() && !Write(ChangelogOut, Changelog(Version, Date))) return 1;
  if (!Metainfo.empty()) {
    bool Ok = false;
    std::string Xml = ReadFile(MetaTemplate, Ok);
    if (!Ok || !FillMetainfo(Xml) || !Write(Metainfo, Xml)) return 1;
  }
  if (!HelpPage.empty()) {
    bool Ok = false;
    std::string Page = ReadFile(Template, Ok);
    if (!Ok) return 1;
    const TReference& R = Reference();
    for (const auto& [Marker, Rows] : {std::pair{"<!--@KEYS@-->", HtmlActions(R.Keys, true)},
                                       std::pair{"<!--@MOUSE@-->", HtmlActions(R.Mouse, false)},
                                       std::pair{"<!--@OPTIONS@-->", HtmlOptions()}}) {
      if (!Replace(Page, Marker, Rows)) {
        std::cerr << "tav_docgen: " << Template << " has no " << Marker << "\n";
        return 1;
      }
    }
    const std::string VersionMarker = "{{version}}";
    const size_t At = Page.find(VersionMarker);
    if (At == std::string::npos) {
      std::cerr << "tav_docgen: " << Template << " has no " << VersionMarker << "\n";
      return 1;
    }
    Page.replace(At, VersionMarker.size(), Html(Version));
    if (!Write(HelpPage, Page)) return 1;
  }
  return 0;
}
