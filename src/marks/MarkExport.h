// A book's bookmarks, memos and highlights as one Markdown document (UTF-8): the book's title,
// then each item under a heading with its kind, page and position in the book, its date, the text
// it was set on as a quotation and its memo. Whatever the texts hold (Markdown's own characters,
// several lines, bytes that are not UTF-8) reads back as written and never as markup.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "MarkList.h"

// Title: the book's title (the file's name, any bytes). Items: as the list holds them, pages
// assigned. Now: when the export was made (seconds since 1970).
std::string MarksToMarkdown(const std::string& Title, const std::vector<TMarkItem>& Items,
                            int64_t Now);

// Text as Markdown shows it literally on one line: ASCII punctuation Markdown could read is
// escaped with a backslash, line ends become spaces, bytes that are not UTF-8 become U+FFFD.
std::string MarkdownInline(const std::string& Text);

// The file name an export is offered under: the title with ".md", characters a file name cannot
// hold replaced.
std::string ExportFileName(const std::string& Title);
