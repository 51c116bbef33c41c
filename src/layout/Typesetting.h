#pragma once
// How lines are set: the reader's typesetting choices, kept by the page layout and read by both
// pagination and drawing, so a page is laid out and drawn under the same rules.

struct TTypesetting {
  // Syllables a line holds at the most (the text column is that many pixel sizes wide, centred on
  // the page); 0 sets lines across the page's whole width.
  int Measure = 40;
  // Lines break only between words (at spaces); a word longer than a line is still cut between
  // syllables. Off: any two syllables may be parted.
  bool BreakWords = false;
  // Justification may widen the gaps between syllables a little once the spaces are as wide as
  // they should get; off: the spaces take all the slack.
  bool SpreadSyllables = true;

  // The measures a reader may choose besides 0.
  static constexpr int MinMeasure = 10;
  static constexpr int MaxMeasure = 200;

  friend bool operator==(const TTypesetting&, const TTypesetting&) = default;
};
