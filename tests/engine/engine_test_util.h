// Helpers of the engine tests: a readable rendering of a parse and a full
// structural dump for comparing two parses.
#pragma once

#include <string>

#include "engine/parser_sentences.h"

namespace vb::test {

// One letter per kind: N U S C P H (shuffle).
inline char KindLetter(TSentenceKind kind) {
  const auto k = static_cast<int>(kind);
  return "NUSCPH"[k <= 5 ? k : 0];
}

// The text with every placeholder of `scope` replaced by its block written as
// Kind{variant|variant}; a pick list shows Kind{separator|count|items...}.
// Nested placeholders are rendered the same way against the block's children.
inline std::string Render(const std::string& text, const TSentenceList& scope) {
  std::string out;
  size_t pos = 0;
  while (pos < text.size()) {
    uint32_t id = 0;
    if (ReadPlaceholderAt(text, pos, id)) {
      const TParserSentence* found = nullptr;
      for (const auto& b : scope)
        if (b->IdNumber == id) found = b.get();
      if (found) {
        out += KindLetter(found->Kind);
        out += '{';
        bool first = true;
        if (found->Kind == TSentenceKind::PickList) {
          out += Render(found->Separator, found->Children) + "|" + std::to_string(found->PickCount);
          first = false;
        }
        for (const auto& v : found->Variants) {
          if (!first) out += '|';
          first = false;
          out += Render(v.Text, found->Children);
        }
        out += '}';
        pos += kPlaceholderLength;
        continue;
      }
    }
    out += text[pos++];
  }
  return out;
}

// The kinds of a list in order, e.g. "USC".
inline std::string Kinds(const TSentenceList& list) {
  std::string s;
  for (const auto& b : list) s += KindLetter(b->Kind);
  return s;
}

// Every field of every block, children included, for exact comparison.
inline void DumpBlocks(const TSentenceList& list, const TParserSentence* parent, std::string& out,
                       int depth = 0) {
  for (const auto& b : list) {
    out += std::string(static_cast<size_t>(depth) * 2, ' ');
    out += KindLetter(b->Kind);
    out += " id=" + b->Id + " ph=" + b->Placeholder + " pos=" + std::to_string(b->Position) +
           " len=" + std::to_string(b->SourceLength) + " pick=" + std::to_string(b->PickCount) +
           " cur=" + std::to_string(b->Current) + " sep=<" + b->Separator + "> src=<" +
           b->SourceText + ">" + (b->Parent == parent ? "" : " BAD-PARENT") + "\n";
    for (const auto& v : b->Variants)
      out += std::string(static_cast<size_t>(depth) * 2 + 2, ' ') + "v" + std::to_string(v.Index) +
             "=<" + v.Text + ">\n";
    DumpBlocks(b->Children, b.get(), out, depth + 1);
  }
}

inline std::string Dump(const std::string& text, const TSentenceList& list) {
  std::string out = "text=<" + text + ">\n";
  DumpBlocks(list, nullptr, out);
  return out;
}

}  // namespace vb::test
