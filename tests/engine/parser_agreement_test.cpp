// The fast parser against the step-by-step reference: same blocks, same
// order, same children, same fields and the same rewritten text, on
// generated templates and on random bracket soup.
#include <gtest/gtest.h>

#include "engine/template_parser.h"
#include "engine_test_util.h"
#include "literal_parser.h"
#include "text/random.h"

namespace vb {
namespace {

// Builds templates from a fixed seed, so a failing template can be made again. Structured writes
// sentences of words and blocks, and Soup strings together random markup pieces.
class TemplateMaker {
 public:
  explicit TemplateMaker(uint32_t seed) : rnd_(seed) {}

  // Prose with every kind of markup, nested up to three levels.
  std::string Structured(size_t approx) {
    std::string t;
    // Stops only after the sentence that passes approx, so the text can run longer than asked.
    while (t.size() < approx) {
      t += Sentence(0);
      t += Pick({" ", " ", "\r\n", "\r\n\r\n"});
    }
    return t;
  }

  // Random pieces of markup and text.
  std::string Soup(size_t pieces) {
    // The pieces include whole tags, pick list and shuffle brackets, CRLF and lone bracket
    // characters, so almost any mix of openings and closings can appear.
    static const std::vector<std::string> kPieces = {
        "[",   "]",    "{",    "}",  "#", "%",   "|", " ", "a",  "b",  "/",  "\r\n", "(((", ")))",
        "[b]", "[/b]", "good", "[/", "=", "!!!", "$", "2", "[#", "#]", "[%", "%]",   "url", "day"};
    std::string t;
    for (size_t i = 0; i < pieces; ++i)
      t += kPieces[rnd_.Draw(static_cast<uint32_t>(kPieces.size()))];
    return t;
  }

 private:
  std::string Pick(std::initializer_list<const char*> items) {
    auto it = items.begin() + rnd_.Draw(static_cast<uint32_t>(items.size()));
    return *it;
  }

  std::string Words(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) {
      if (i) s += ' ';
      // The words mix case variants, store words, a two-word store entry and words glued to
      // delimiters, so synonym extraction meets each token rule.
      s += Pick({"the", "good", "friend", "day", "good day", "luck", "word", "text", "re-good",
                 "Good", "FRIEND", "!!!", "(good)", "x"});
    }
    return s;
  }

  std::string Variants(int depth, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) {
      if (i) s += '|';
      s += Item(depth + 1);
    }
    return s;
  }

  std::string Item(int depth) {
    // Below depth 3 an item nests a block only when Draw(3) returns 0. From depth 3 on, items are
    // words only, so nesting stops at three levels.
    if (depth >= 3 || rnd_.Draw(3) != 0) return Words(1 + static_cast<int>(rnd_.Draw(3)));
    return Words(1) + " " + Block(depth) + " " + Words(1);
  }

  std::string Block(int depth) {
    int n = 1 + static_cast<int>(rnd_.Draw(4));
    // The cases cover well-formed blocks and mismatched ones (a brace closed by a bracket, and the
    // reverse). They also cover pick lists with odd separators and counts, tags, unchanged spans
    // holding a block, and stray tokens.
    switch (rnd_.Draw(12)) {
      case 0:
        return "{" + Variants(depth, n) + "}";
      case 1:
        return "{" + Variants(depth, n) + "]";
      case 2:
        return "[\r\n" + Variants(depth, n) + "\r\n]";
      case 3:
        return "[%" + Variants(depth, n) + " %]";
      // The counts include a leading or trailing space, zero, a negative, a non-number and a '$'
      // prefix, so both parsers are compared on bad counts too.
      case 4:
        return "[#" + Pick({", ", "*, and ", " ", ""}) + "|" +
               Pick({"2", " 1", "0", "x", "3 ", "$2", "-1"}) + "|" + Variants(depth, n) + "#]";
      case 5:
        return "[b]" + Words(2) + "[/b]" + Pick({"!!!", "", "$!!!"});
      case 6:
        return "[url=http://x]" + Words(1) + "[/url]";
      case 7:
        // The braces inside stay literal, because stage 1 takes the whole span before any block is
        // parsed.
        return "(((" + Words(2) + " {keep|this} )))";
      case 8:
        return Pick({"[", "]", "{", "}", "|", "(((", ")))", "[/i]", "[b]", "[i]"});
      case 9:
        return "{" + Variants(depth, n) + "}" + "{" + Variants(depth, 1) + "}";
      case 10:
        return "[##" + Variants(depth, n) + "##]";
      default:
        return "[" + Variants(depth, n) + "}";
    }
  }

  std::string Sentence(int depth) {
    std::string s = Words(1 + static_cast<int>(rnd_.Draw(3)));
    int blocks = static_cast<int>(rnd_.Draw(4));
    for (int i = 0; i < blocks; ++i) s += " " + Block(depth) + " " + Words(1);
    return s + Pick({".", "!", "?", ","});
  }

  TLcg32 rnd_;
};

TSynonymSource AgreementStore() {
  return TSynonymSource::FromStoreLines(
      {"good||good||fine", "good day||hello", "friend||friend||pal", "luck||fortune||chance", "x"});
}

// Each parser rewrites its own copy. The dumps cover the rewritten text, every block field and
// each parent link, so any difference fails and shows the template.
void ExpectSameParse(const std::string& input, const TSynonymSource& store) {
  std::string fast_text = input, literal_text = input;
  TSentenceList fast = ParseTemplate(fast_text, store);
  TSentenceList literal = test::LiteralParseTemplate(literal_text, store);
  ASSERT_EQ(test::Dump(fast_text, fast), test::Dump(literal_text, literal))
      << "template: " << input;
}

TEST(ParserAgreement, StructuredTemplates) {
  TSynonymSource store = AgreementStore();
  // Sizes grow with the seed, from about 220 to 3200 bytes.
  for (uint32_t seed = 1; seed <= 150; ++seed) {
    TemplateMaker maker(seed);
    ExpectSameParse(maker.Structured(200 + 20 * seed), store);
  }
}

TEST(ParserAgreement, LargerTemplate) {
  TemplateMaker maker(4242);
  ExpectSameParse(maker.Structured(30000), AgreementStore());
}

TEST(ParserAgreement, BracketSoup) {
  TSynonymSource store = AgreementStore();
  for (uint32_t seed = 1; seed <= 4000; ++seed) {
    TemplateMaker maker(seed);
    // Soup lengths cycle through 1 to 60 pieces.
    ExpectSameParse(maker.Soup(1 + seed % 60), store);
  }
}

}  // namespace
}  // namespace vb
