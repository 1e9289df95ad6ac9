// velbrook-make-rows: writes a rows file for whole-program runs of
// `velbrook-cli compare --rows`: ROWS rows of about WORDS words each (CR LF
// between rows). Row k joins the first half of base article k mod BASES and
// the second half of another base, so rows with the same first base match
// by about half and the others by little or nothing.
//   velbrook-make-rows ROWS WORDS OUT.txt [BASES]
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/article_text.h"
#include "text/strings.h"

int main(int argc, char** argv) {
  if (argc != 4 && argc != 5) {
    std::fprintf(stderr, "usage: velbrook-make-rows ROWS WORDS OUT.txt [BASES]\n");
    return 2;
  }
  const size_t rows = std::strtoul(argv[1], nullptr, 10);
  const size_t words = std::strtoul(argv[2], nullptr, 10);
  const size_t bases = argc == 5 ? std::strtoul(argv[4], nullptr, 10) : 2000;
  if (rows == 0 || words < 2 || bases == 0) {
    std::fprintf(stderr, "velbrook-make-rows: ROWS, WORDS and BASES must be positive\n");
    return 2;
  }
  std::vector<std::vector<std::string>> base(bases);
  for (size_t b = 0; b < bases; ++b) {
    // About 6.5 bytes a word; take exactly `words` of them.
    const std::string text = vb::ReplaceAllExact(
        vb::bench::MakeArticle(static_cast<uint32_t>(b + 1), words * 8), "\r\n", " ");
    for (const std::string& w : vb::SplitByString(text, " "))
      if (!w.empty() && base[b].size() < words) base[b].push_back(w);
  }
  std::FILE* out = std::fopen(argv[3], "wb");
  if (!out) {
    std::perror(argv[3]);
    return 1;
  }
  for (size_t k = 0; k < rows; ++k) {
    const auto& first = base[k % bases];
    // Rows one cycle of bases apart pair their first half with another second.
    const auto& second = base[(k * 37 + 11 + (k / bases) * 101) % bases];
    std::string row;
    for (size_t w = 0; w < first.size() / 2; ++w) row += first[w] + " ";
    for (size_t w = second.size() / 2; w < second.size(); ++w)
      row += second[w] + (w + 1 < second.size() ? " " : "");
    row += "\r\n";
    std::fwrite(row.data(), 1, row.size(), out);
  }
  if (std::fclose(out) != 0) {
    std::perror(argv[3]);
    return 1;
  }
  return 0;
}
