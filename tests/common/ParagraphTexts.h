#pragma once
// A loaded book's paragraphs as strings, each without its closing NUL: what text tests compare.

#include <string>
#include <vector>

#include "TovaText.h"

inline std::vector<std::string> ParagraphsOf(const TTovaText& Text) {
  std::vector<std::string> out;
  out.reserve(static_cast<size_t>(Text.ParagraphCount()));
  for (int i = 0; i < Text.ParagraphCount(); ++i)
    out.emplace_back(reinterpret_cast<const char*>(Text.Paragraphs(i).Text()),
                     static_cast<size_t>(Text.Paragraphs(i).Length() - 1));
  return out;
}
