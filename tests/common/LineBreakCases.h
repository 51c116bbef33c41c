// The table of line breaks every fitter must make, in the widths of whichever font measures it: the
// layout library's tests measure with a width table of their own, the reader's with its text font.
#pragma once

#include <functional>
#include <string>
#include <vector>

// One fitter case: the paragraph's bytes, the pixels the line may fill and the byte offset the
// fitter must return. Widths are worked out with the measuring function when the table is built,
// so the same table checks a fitter against any font.
struct TLineBreakCase {
  // Names the rule the case checks, in words.
  const char* What;
  std::string Text;
  // Mostly the width of a prefix, exact or one pixel less, so the break falls just on or just
  // short of a unit: W(Ga + Na + Da) - 1 leaves the third syllable out and moves the break from 6
  // to 4.
  int Width;
  // Counted in bytes, not units: each syllable constant adds two, so Ga + Na ends at 2 and Ga + Na
  // + "?" at 5. Zero means the line takes nothing, as for an empty paragraph or one that starts
  // with a line end.
  int Break;  // byte offset FitLine returns
};

// Each constant is two bytes long, which every expected offset in the table assumes.
inline const std::string Ga = "\xB0\xA1", Na = "\xB3\xAA", Da = "\xB4\xD9",
                         Ra = "\xB6\xF3";  // 가 나 다 라
// “ ” ‘ ’ … · 「 」 as the book holds them.
inline const std::string OpenDq = "\xA1\xB0", CloseDq = "\xA1\xB1", OpenSq = "\xA1\xAE",
                         CloseSq = "\xA1\xAF", Ellipsis = "\xA1\xA6", MiddleDot = "\xA1\xA4",
                         OpenCorner = "\xA1\xB8", CloseCorner = "\xA1\xB9";

// W measures a text in pixels with the font the fitter is given.
inline std::vector<TLineBreakCase> LineBreakCases(const std::function<int(const std::string&)>& W) {
  // Has no spaces and is wider than W("http"). Alone on a line it is cut after 4 bytes, but after
  // "go " it moves whole and the break stays at 3.
  const std::string Long = "http://example.org/a/very/long/address";
  // Cases with width 1000 are settled by the line end, not the width. Widths 1 and 0 show that a
  // line still takes its first unit, whether a two-byte syllable or one ASCII letter.
  return {
      {"exact fit keeps the last unit", Ga + Na + Da, W(Ga + Na + Da), 6},
      {"one pixel short", Ga + Na + Da, W(Ga + Na + Da) - 1, 4},
      {"Korean breaks between syllables", Ga + Na + Da + Ra, W(Ga + Na), 4},
      {"comma stays with its syllable", Ga + Na + "," + Da, W(Ga + Na), 2},
      {"a comma after a space does not begin a line either", Ga + Na + " ," + Da, W(Ga + Na) + 1,
       2},
      {"closing marks ( ) ? ! stay", Ga + Na + "?" + Da, W(Ga + Na + "?"), 5},
      {"full stop and quote stay together", Ga + Na + ".\"" + Da, W(Ga + Na + "."), 2},
      {"full stop and quote fit", Ga + Na + ".\"" + Da, W(Ga + Na + ".\""), 6},
      {"a closing quote carries its syllable down", Ga + Na + "\"" + Da, W(Ga + Na), 2},
      {"and fits with it", Ga + Na + "\"" + Da, W(Ga + Na + "\""), 5},
      {"a line may break after a closing quote, before a particle", Ga + Na + "'" + Da + Ra,
       W(Ga + Na + "'" + Da) - 1, 5},
      {"a closing curly quote carries its syllable down", Ga + Na + CloseDq + Da,
       W(Ga + Na + CloseDq) - 1, 2},
      {"so do a closing corner bracket and a middle dot", Ga + Na + CloseCorner + MiddleDot + Da,
       W(Ga + Na + CloseCorner), 2},
      {"an opening curly quote goes down with what follows", Ga + " " + OpenDq + Na + Da,
       W(Ga + " " + OpenDq + Na) - 1, 3},
      {"so does an opening corner bracket after a syllable", Ga + Na + OpenCorner + Da,
       W(Ga + Na + OpenCorner), 4},
      {"an opening bracket never ends a line", Ga + Na + "(" + Da + ")", W(Ga + Na + "("), 4},
      {"nor does an opening single quote after a space", Ga + " '" + Na + "'", W(Ga + " '"), 3},
      {"a run of full stops stays whole with its syllable", Ga + Na + "..." + Da, W(Ga + Na + ".."),
       2},
      {"and goes on the line when it fits", Ga + Na + "..." + Da, W(Ga + Na + "..."), 7},
      {"an ellipsis after a space stays with the word before", Ga + Na + " " + Ellipsis + Da,
       W(Ga + Na + " "), 2},
      {"a run of ellipses is never split", Ga + Na + Ellipsis + Ellipsis + Da,
       W(Ga + Na + Ellipsis), 2},
      {"a cluster wider than the line gives way before its marks", Ga + ",," + Na, W(Ga + ","), 2},
      {"opening quote goes with the syllable after it", Ga + " \"" + Na + Da,
       W(Ga + " \"" + Na) - 1, 3},
      {"and so does its closing mark", Ga + " \"" + Na + "," + Da, W(Ga + " \"" + Na), 3},
      {"opening quote and syllable fit", Ga + " \"" + Na + Da, W(Ga + " \"" + Na), 6},
      {"trailing spaces cost nothing", "ab   cd", W("ab"), 5},
      {"spaces are charged before the next unit", "ab cd", W("ab cd") - 1, 3},
      {"ASCII breaks only at spaces", "ab cdef", W("ab cd"), 3},
      {"overlong word first on a line is cut", Long, W("http"), 4},
      {"overlong word after text moves whole", "go " + Long, W("go " + Long) - 1, 3},
      {"marker takes no room", Ga + "\x1F\x41" + Na, W(Ga + Na), 6},
      {"lone lead byte before the end", Ga + "\xB0", W(Ga), 3},
      {"lone marker byte before the end", Ga + "\x1F", W(Ga), 3},
      // A line end is the paragraph's end: nothing past it is read, whatever comes before it.
      {"line end after a syllable", Ga + "\n" + Na, 1000, 2},
      {"line end first", "\n" + Ga, 1000, 0},
      {"line end after a lone lead byte", Ga + "\xB0\n" + Na, 1000, 3},
      {"line end after a lone marker byte", "\x1F\n" + Ga, 1000, 1},
      {"line end after spaces", "ab  \n" + Ga, 1000, 4},
      {"a line always takes its first unit", Ga + Na, 1, 2},
      {"also a first word wider than the line", "abc", 0, 1},
      {"empty paragraph", "", 100, 0},
  };
}
