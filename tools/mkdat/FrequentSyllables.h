// The Hangul syllables that make up most of running Korean text, commonest first (about 200; the
// first hundred alone cover roughly half of a typical page). The fit gives them extra weight so
// that what a reader sees most is drawn best.
#pragma once

#include <vector>

// Syllable numbers (Syllables.h), commonest first, without repeats.
const std::vector<int>& FrequentSyllables();
