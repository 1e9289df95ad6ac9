// The one way the program runs regular expressions: PCRE2 in 8-bit mode over
// Windows-1251 text, with the program's own ISO 8859-1 character tables,
// JIT compilation when available, and a match limit so that a runaway pattern
// fails with ERegexError instead of hanging. A compiled TRegex is immutable and
// may be shared by threads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vb {

class ERegexError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Compile options, as PCRE2 bit values. Patterns are caseless and dot-all
// unless a caller says otherwise.
inline constexpr uint32_t kRegexCaseless = 0x00000008u;   // PCRE2_CASELESS
inline constexpr uint32_t kRegexDotAll = 0x00000020u;     // PCRE2_DOTALL
inline constexpr uint32_t kRegexMultiline = 0x00000400u;  // PCRE2_MULTILINE
inline constexpr uint32_t kRegexDefault = kRegexCaseless | kRegexDotAll;

// The 1088-byte PCRE2 character tables of the program (ISO 8859-1 rules).
const unsigned char* Iso8859Tables();

struct TRegexMatch {
  // 0-based byte offsets into the subject; an unset group has start npos.
  struct Span {
    size_t start = std::string_view::npos;
    size_t end = std::string_view::npos;
    bool IsSet() const { return start != std::string_view::npos; }
  };
  std::vector<Span> groups;  // groups[0] is the whole match
  std::string_view subject;

  size_t Start() const { return groups[0].start; }
  size_t End() const { return groups[0].end; }
  size_t Length() const { return groups[0].end - groups[0].start; }
  std::string_view Group(size_t n) const;
};

class TRegex {
 public:
  explicit TRegex(std::string_view pattern, uint32_t options = kRegexDefault);
  ~TRegex();
  TRegex(TRegex&&) noexcept;
  TRegex& operator=(TRegex&&) noexcept;
  TRegex(const TRegex&) = delete;
  TRegex& operator=(const TRegex&) = delete;

  // Finds the first match at or after byte `start`. With `not_empty` an empty
  // match is never accepted. Throws ERegexError when the match limit is hit.
  bool Search(std::string_view subject, size_t start, TRegexMatch& match,
              bool not_empty = false) const;
  bool IsMatch(std::string_view subject) const;

  // Replace-all: searches from the start, never accepts an empty match,
  // continues at the end of the previous match and copies the text between
  // matches. In the replacement "$n" (one digit) and "${nn}" stand for group n.
  std::string ReplaceAll(std::string_view subject, std::string_view replacement) const;

  // Find-next loop: every match from the start; after an empty match the
  // search moves on by one character.
  std::vector<TRegexMatch> FindAll(std::string_view subject) const;

  // Expands "$n" / "${nn}" of a replacement template for one match.
  static void AppendReplacement(std::string& out, const TRegexMatch& match,
                                std::string_view replacement);

 private:
  struct Code;
  std::string pattern_;
  std::unique_ptr<Code> code_;
  uint32_t captureCount_ = 0;
};

// Convenience for one-off use: compiles, replaces all, frees.
std::string RegexReplaceAll(std::string_view pattern, std::string_view subject,
                            std::string_view replacement, uint32_t options = kRegexDefault);

}  // namespace vb
