/*
 * Builds a pseudo-random spin template and a matching synonym store for the benchmarks. Generator
 * splits kGroups into word groups once, then Make adds paragraphs until the requested size is
 * reached. Each paragraph is a run of sentences, and each sentence mixes blocks in several bracket
 * syntaxes, passages in triple parentheses, tagged words and plain words, with Block and Choice
 * calling each other to nest. All choices come from one TLcg32 drawn in a fixed order, so a seed
 * and size always give the same template. Store adds the synonym lines without drawing.
 */
#include "support/template_generator.h"

#include <algorithm>
#include <iterator>
#include <sstream>

#include "text/random.h"

namespace vb::bench {
namespace {

// Groups of words that can stand for one another; earlier groups are used
// more often than later ones.
const char* const kGroups[] = {
    "good fine great",
    "make create build",
    "use apply employ",
    "new fresh modern",
    "help assist support",
    "way method approach",
    "time period moment",
    "people folks users",
    "work function operate",
    "need require want",
    "find discover locate",
    "give offer provide",
    "show display present",
    "small little compact",
    "big large huge",
    "easy effortless plain",
    "important key vital",
    "start begin launch",
    "keep retain hold",
    "choose select pick",
    "fast quick rapid",
    "home house place",
    "problem issue trouble",
    "idea notion concept",
    "result outcome effect",
    "change alter modify",
    "buy purchase order",
    "price cost fee",
    "cheap affordable inexpensive",
    "best finest top",
    "clear obvious evident",
    "often frequently regularly",
    "many numerous several",
    "part piece section",
    "goal aim target",
    "store shop outlet",
    "product item article",
    "quality grade standard",
    "customer client buyer",
    "service care assistance",
    "team crew staff",
    "business company firm",
    "market trade industry",
    "plan scheme strategy",
    "save preserve spare",
    "grow expand increase",
    "reduce lower cut",
    "check verify test",
    "answer reply response",
    "question query inquiry",
    "strong sturdy robust",
    "safe secure protected",
    "rich full complete",
    "bright vivid brilliant",
    "quiet calm peaceful",
    "happy glad pleased",
    "smart clever sharp",
    "clean tidy neat",
    "old aged ancient",
    "young youthful junior",
    "friend partner companion",
    "road street path",
    "city town village",
    "garden yard lawn",
    "kitchen galley pantry",
    "water fluid liquid",
    "light lamp glow",
    "color shade tone",
    "style fashion trend",
    "design layout pattern",
    "material fabric stuff",
    "tool device instrument",
    "machine engine motor",
    "system setup arrangement",
    "option choice alternative",
    "feature trait aspect",
    "benefit advantage gain",
    "risk danger hazard",
    "mistake error fault",
    "skill talent ability",
    "lesson class course",
    "story tale account",
    "picture image photo",
    "sound noise echo",
    "journey trip voyage",
    "summer season holiday",
    "morning dawn daybreak",
    "evening dusk twilight",
    "coffee espresso brew",
    "dinner supper meal",
    "recipe formula procedure",
    "flavor taste savor",
    "crisp brisk zesty",
    "warm cozy snug",
    "gentle mild soft",
    "honest sincere genuine",
    "useful handy practical",
    "popular favored trendy",
    "famous noted renowned",
    "unique rare special",
    "perfect ideal flawless",
    "simple basic elementary",
};

// The first groups, whose words the synonym store does not hold.
constexpr size_t kCommonGroups = 36;

// PlainWord takes one of these 45% of the time, and a content word otherwise.
const char* const kFunctionWords[] = {
    "the",  "a",    "of",    "to",   "in",   "for",  "with", "on",   "and",   "but",
    "or",   "that", "this",  "it",   "is",   "are",  "was",  "be",   "can",   "will",
    "your", "our",  "their", "more", "most", "very", "also", "just", "every", "each",
    "some", "all",  "from",  "by",   "as",   "at",   "you",  "we",   "they",  "not",
};

// Each entry is "|"-separated wordings: Sentence uses only the first, and Store turns each entry
// into one synonym line.
const char* const kPhrases[] = {
    "in fact|indeed|actually",    "of course|naturally|surely",   "at first|initially|originally",
    "right now|currently|today",  "for example|for instance|say", "in general|generally|overall",
    "as a rule|usually|normally", "no doubt|certainly|clearly",   "by far|easily|clearly",
    "so far|until now|to date",   "at last|finally|eventually",   "in short|briefly|in sum",
    "above all|mainly|chiefly",   "after all|anyway|still",       "on average|typically|mostly",
};

// Sentence wraps these as "(((...)))"; they carry digits, dots, slashes and "&" rather than plain
// words.
const char* const kPassages[] = {
    "Model X-200",    "www.example.com", "ACME Corp.", "ISO 9001",
    "Velvet & Stone", "24/7 support",    "Route 66",   "version 2.1",
};

const char* const kTags[] = {"b", "i", "u"};

// Splits on whitespace: "good fine great" gives {"good", "fine", "great"}.
std::vector<std::string> Words(const char* group) {
  std::vector<std::string> words;
  std::istringstream in(group);
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// Empty parts are kept, and an input with no separator gives one part: "a||b" on '|' gives {"a",
// "", "b"}.
std::vector<std::string> Split(const char* text, char sep) {
  std::vector<std::string> parts;
  std::string cur;
  for (const char* p = text; *p; ++p) {
    if (*p == sep) {
      parts.push_back(cur);
      cur.clear();
    } else {
      cur += *p;
    }
  }
  parts.push_back(cur);
  return parts;
}

class Generator {
 public:
  explicit Generator(uint32_t seed) : rnd_(seed ^ 0x5EEDu) {
    // groups_ follows the order of kGroups, so a group index picks the same words in every
    // generator.
    for (const char* g : kGroups) groups_.push_back(Words(g));
  }

  GeneratedTemplate Make(size_t approx_bytes) {
    GeneratedTemplate t;
    std::vector<std::string> lines;
    size_t size = 0;
    // size counts each line plus 2 for its CR LF, so it equals the length of the final text; the
    // last paragraph can run past the target.
    while (size < approx_bytes) {
      // The budget passed is only what remains, so a late paragraph stops adding sentences sooner.
      std::vector<std::string> para = Paragraph(approx_bytes - size);
      for (auto& l : para) {
        size += l.size() + 2;
        lines.push_back(std::move(l));
      }
      // There is a 35% chance of a blank line between paragraphs, and only while more text is to
      // follow.
      if (size < approx_bytes && Chance(35)) {
        lines.emplace_back();
        size += 2;
      }
    }
    for (const auto& l : lines) {
      t.Text += l;
      t.Text += "\r\n";
    }
    t.SynonymLines = Store();
    return t;
  }

 private:
  uint32_t Draw(uint32_t n) { return rnd_.Draw(n); }
  bool Chance(uint32_t percent) { return Draw(100) < percent; }

  // Group index skewed towards the first groups. Spin blocks mostly use the
  // common groups; the synonym store holds the words of the rarer ones.
  size_t GroupIndex(bool for_block = false) {
    // u lies in [0, 1) in steps of 2^-20, and the index is floor(u·u·range), so half of all draws
    // land in the first quarter: with range 36, u = 0.5 gives index 9.
    double u = static_cast<double>(Draw(1u << 20)) / static_cast<double>(1u << 20);
    // A block draws 90% of the time from the first kCommonGroups groups, and otherwise, like all
    // other callers, from every group.
    size_t range = for_block && Chance(90) ? kCommonGroups : groups_.size();
    return std::min(range - 1, static_cast<size_t>(u * u * static_cast<double>(range)));
  }
  const std::string& ContentWord(bool for_block = false) {
    const auto& g = groups_[GroupIndex(for_block)];
    return g[Draw(static_cast<uint32_t>(g.size()))];
  }
  std::string PlainWord() {
    if (Chance(45)) return kFunctionWords[Draw(std::size(kFunctionWords))];
    return ContentWord();
  }

  // "{a|b|c}" from one group, sometimes with a nested block in a variant.
  std::string Choice(int depth) {
    const auto& g = groups_[GroupIndex(true)];
    // Every group holds three words, so taking the first two or three (70% two) stays in range.
    size_t n = Chance(70) ? 2 : 3;
    std::vector<std::string> v(g.begin(), g.begin() + static_cast<long>(n));
    // Below depth 2, a 12% chance appends a nested block to one variant, as in "{make|create
    // [..]}".
    if (depth < 2 && Chance(12)) v[Draw(static_cast<uint32_t>(n))] += " " + Block(depth + 1);
    std::string s = "{";
    for (size_t i = 0; i < v.size(); ++i) s += (i ? "|" : "") + v[i];
    return s + "}";
  }

  std::string Phrase(int words) {
    std::string s;
    for (int i = 0; i < words; ++i) s += (i ? " " : "") + PlainWord();
    return s;
  }

  std::string Block(int depth) {
    uint32_t k = Draw(100);
    // Draws 0 to 71 give a brace choice, 72 to 81 a two-way bracket, 82 to 87 a "[%...%]" list, 88
    // to 93 a "[#...#]" list, and 94 to 99 a nested choice.
    if (k < 72) return Choice(depth);
    // Every draw in a statement of its own, so that the order of the draws
    // (and with it the template) does not depend on the compiler.
    if (k < 82) {
      std::string first = ContentWord(true);
      std::string second = ContentWord(true);
      std::string third = PlainWord();
      return "[" + first + "|" + second + " " + third + "]";
    }
    if (k < 88) {
      std::string s = "[%";
      // There are two or three items, each a two-word phrase followed by ", ": "[%the way, |in
      // time, %]".
      int n = 2 + static_cast<int>(Draw(2));
      for (int i = 0; i < n; ++i) s += (i ? "|" : "") + Phrase(2) + ", ";
      return s + "%]";
    }
    if (k < 94) {
      // The header is either "[#, |2" or "[#* and |" with 2 or 3, and four content words follow
      // it; the count is drawn only in the second case.
      std::string s = Chance(50) ? "[#, |2" : "[#* and |" + std::to_string(2 + Draw(2));
      for (int i = 0; i < 4; ++i) s += "|" + ContentWord(true);
      return s + "#]";
    }
    // Two or three levels: a choice whose variants hold blocks of their own.
    std::string lead = PlainWord();
    std::string inner = Choice(depth + 1);
    std::string other = ContentWord(true);
    // Only depth 0 recurses here, which bounds how deep this form nests.
    std::string last = depth < 1 ? Block(depth + 1) : ContentWord(true);
    return "{" + lead + " " + inner + "|" + other + " " + last + "}";
  }

  std::string Sentence() {
    std::string s;
    // 15% of sentences open with a phrase's first wording and a comma.
    if (Chance(15)) {
      std::vector<std::string> p = Split(kPhrases[Draw(std::size(kPhrases))], '|');
      s = p[0] + ", ";
    }
    int slots = 6 + static_cast<int>(Draw(9));
    for (int i = 0; i < slots; ++i) {
      if (i) s += ' ';
      // Out of 1000, 680 draws give a block, 12 a passage, 12 a tagged word and the remaining 296
      // a plain word.
      uint32_t k = Draw(1000);
      if (k < 680)
        s += Block(0);
      else if (k < 692)
        s += std::string("(((") + kPassages[Draw(std::size(kPassages))] + ")))";
      else if (k < 704) {
        const char* tag = kTags[Draw(std::size(kTags))];
        s += std::string("[") + tag + "]" + ContentWord() + "[/" + tag + "]";
      } else
        s += PlainWord();
    }
    // Only an ASCII lower-case first letter is raised; a sentence that starts with "{" or "["
    // keeps it.
    if (!s.empty() && s[0] >= 'a' && s[0] <= 'z') s[0] = static_cast<char>(s[0] - 32);
    // "." is listed three times, so it ends 3 of 5 sentences.
    const char* ends[] = {".", ".", ".", "!", "?"};
    return s + ends[Draw(5)];
  }

  // Three to six sentences, fewer when `budget` bytes are reached first.
  std::vector<std::string> Paragraph(size_t budget) {
    std::string p;
    int n = 3 + static_cast<int>(Draw(4));
    // The first sentence is always added, and later ones only while the paragraph is under the
    // budget.
    for (int i = 0; i < n && (i == 0 || p.size() < budget); ++i) p += (i ? " " : "") + Sentence();
    // Under half the budget, 12% of paragraphs become four lines: "[", the paragraph with "|", a
    // second wording, "]".
    if (p.size() < budget / 2 && Chance(12)) {
      // A paragraph with a second wording, each on lines of its own.
      std::string second = Sentence();
      second += " " + Sentence();
      return {"[", p + "|", second, "]"};
    }
    return {p};
  }

  // 185 of the rarer words and the 15 phrases, each with its group mates.
  std::vector<std::string> Store() {
    std::vector<std::string> lines;
    for (const char* phrase : kPhrases) {
      std::vector<std::string> p = Split(phrase, '|');
      // The first wording is repeated ahead of the rest: "in fact||in fact||indeed||actually".
      std::string line = p[0] + "||" + p[0];
      for (size_t i = 1; i < p.size(); ++i) line += "||" + p[i];
      lines.push_back(line);
    }
    // Groups are taken from the last one backwards until 200 lines exist; after the 15 phrase
    // lines that leaves 185 words.
    for (size_t g = groups_.size(); g-- > 0 && lines.size() < 200;) {
      for (const auto& w : groups_[g]) {
        if (lines.size() >= 200) break;
        std::string line = w + "||" + w;
        for (const auto& mate : groups_[g])
          if (mate != w) line += "||" + mate;
        lines.push_back(line);
      }
    }
    return lines;
  }

  TLcg32 rnd_;
  std::vector<std::vector<std::string>> groups_;
};

}  // namespace

// A fresh Generator is made on each call, so the result depends only on the seed and the size.
GeneratedTemplate GenerateTemplate(size_t approx_bytes, uint32_t seed) {
  return Generator(seed).Make(approx_bytes);
}

}  // namespace vb::bench
