/*
 * Compiles patterns with PCRE2 against character tables built once here, and keeps match state per
 * thread, so one const TRegex can serve several threads. The constructor compiles, tries JIT and
 * records the capture count. Search runs one match and copies its offsets into a TRegexMatch;
 * IsMatch, ReplaceAll and FindAll are wrappers or loops over Search. The thread's match data is
 * reused by its next call, so nothing returned points into it. A TRegexMatch keeps only a view of
 * the subject, which must outlive it.
 */
#include "text/regex.h"

#include <pcre2.h>

#include <array>
#include <cstring>

namespace vb {
namespace {

// Layout of PCRE2 character tables.
constexpr size_t kLccOffset = 0, kFccOffset = 256, kCbitsOffset = 512;
// Ten 256-bit class maps of 32 bytes each follow the two case tables, then one type byte per
// character: 256 + 256 + 320 + 256 = 1088 bytes. The array goes to PCRE2 as it is, so these
// offsets and the flag bits must follow PCRE2's own table layout.
constexpr size_t kCtypesOffset = kCbitsOffset + 320;
constexpr size_t kTablesLength = kCtypesOffset + 256;
constexpr size_t kCbitSpace = 0, kCbitXdigit = 32, kCbitDigit = 64, kCbitUpper = 96,
                 kCbitLower = 128, kCbitWord = 160, kCbitGraph = 192, kCbitPrint = 224,
                 kCbitPunct = 256, kCbitCntrl = 288;
constexpr unsigned char kCtypeSpace = 0x01, kCtypeLetter = 0x02, kCtypeLcLetter = 0x04,
                        kCtypeDigit = 0x08, kCtypeWord = 0x10;

// A match may take this many steps before it is abandoned as runaway.
constexpr uint32_t kMatchLimit = 50'000'000;
constexpr uint32_t kDepthLimit = 250'000;

// Fills the tables for each byte 0..255 from the predicates below. lcc holds a byte's lower-case
// form and fcc its other-case form. An upper-case letter maps to c + 32 in both, a lower-case
// letter in the flip ranges maps to c - 32 in fcc, and any other byte maps to itself.
std::array<unsigned char, kTablesLength> BuildIso8859Tables() {
  std::array<unsigned char, kTablesLength> t{};
  auto is_upper = [](int c) {
    return (c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xDE);
  };
  auto is_lower = [](int c) {
    return (c >= 'a' && c <= 'z') || (c >= 0xDF && c <= 0xF6) || (c >= 0xF8 && c <= 0xFF) ||
           c == 0xAA || c == 0xB5 || c == 0xBA;
  };
  auto is_digit = [](int c) { return c >= '0' && c <= '9'; };
  auto is_alpha = [&](int c) { return is_upper(c) || is_lower(c); };
  auto is_word = [&](int c) {
    return is_digit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' ||
           c == 0xAA || c == 0xB2 || c == 0xB3 || c == 0xB5 || c == 0xB9 || c == 0xBA ||
           (c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0xFF);
  };
  auto is_space = [](int c) {
    return c == 0x09 || c == 0x0A || c == 0x0C || c == 0x0D || c == 0x20 || c == 0x85 || c == 0xA0;
  };
  auto is_xdigit = [&](int c) {
    return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
  };
  auto is_cntrl = [](int c) { return c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0); };
  auto is_print = [&](int c) { return !is_cntrl(c); };
  auto is_graph = [&](int c) { return is_print(c) && c != 0x20 && c != 0xA0; };
  auto is_punct = [&](int c) { return is_graph(c) && !is_alpha(c) && !is_digit(c); };

  for (int c = 0; c < 256; ++c) {
    int lower = c, flip = c;
    if (is_upper(c))
      lower = flip = c + 32;
    else if ((c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xF6) || (c >= 0xF8 && c <= 0xFE))
      flip = c - 32;
    t[kLccOffset + c] = static_cast<unsigned char>(lower);
    t[kFccOffset + c] = static_cast<unsigned char>(flip);
    // Sets bit c & 7 of byte c / 8 in the chosen map; for c = 65 that is bit 1 of byte 8.
    auto set_bit = [&](size_t table, bool on) {
      if (on) t[kCbitsOffset + table + c / 8] |= static_cast<unsigned char>(1u << (c & 7));
    };
    set_bit(kCbitSpace, is_space(c));
    set_bit(kCbitXdigit, is_xdigit(c));
    set_bit(kCbitDigit, is_digit(c));
    set_bit(kCbitUpper, is_upper(c));
    set_bit(kCbitLower, is_lower(c));
    set_bit(kCbitWord, is_word(c));
    set_bit(kCbitGraph, is_graph(c));
    set_bit(kCbitPrint, is_print(c));
    set_bit(kCbitPunct, is_punct(c));
    set_bit(kCbitCntrl, is_cntrl(c));
    unsigned char type = 0;
    if (is_space(c)) type |= kCtypeSpace;
    if (is_alpha(c)) type |= kCtypeLetter;
    if (is_lower(c)) type |= kCtypeLcLetter;
    if (is_digit(c)) type |= kCtypeDigit;
    if (is_word(c)) type |= kCtypeWord;
    t[kCtypesOffset + c] = type;
  }
  return t;
}

// Per-thread match context with the limits and a JIT stack large enough for
// long articles.
struct ThreadMatchContext {
  pcre2_match_context* context = nullptr;
  pcre2_jit_stack* jit_stack = nullptr;
  pcre2_match_data* data = nullptr;  // reused for patterns with few groups
  // Created on a thread's first Search and freed when that thread ends. If the JIT stack cannot be
  // created, none is assigned. data holds 32 offset pairs: the whole match and 31 groups.
  ThreadMatchContext() {
    context = pcre2_match_context_create(nullptr);
    pcre2_set_match_limit(context, kMatchLimit);
    pcre2_set_depth_limit(context, kDepthLimit);
    jit_stack = pcre2_jit_stack_create(32 * 1024, 16 * 1024 * 1024, nullptr);
    if (jit_stack) pcre2_jit_stack_assign(context, nullptr, jit_stack);
    data = pcre2_match_data_create(32, nullptr);
  }
  ~ThreadMatchContext() {
    pcre2_match_data_free(data);
    pcre2_jit_stack_free(jit_stack);
    pcre2_match_context_free(context);
  }
};

ThreadMatchContext& MatchContext() {
  thread_local ThreadMatchContext ctx;
  return ctx;
}

std::string ErrorText(int code) {
  PCRE2_UCHAR buffer[256];
  pcre2_get_error_message(code, buffer, sizeof buffer);
  return reinterpret_cast<const char*>(buffer);
}

}  // namespace

const unsigned char* Iso8859Tables() {
  // Built once and kept for the whole process; compiled patterns keep a pointer to these tables,
  // so the tables must outlive every TRegex.
  static const std::array<unsigned char, kTablesLength> tables = BuildIso8859Tables();
  return tables.data();
}

std::string_view TRegexMatch::Group(size_t n) const {
  // An out-of-range or unset group gives an empty view, the same as a group that matched nothing.
  if (n >= groups.size() || !groups[n].IsSet()) return {};
  return subject.substr(groups[n].start, groups[n].end - groups[n].start);
}

struct TRegex::Code {
  pcre2_code* code = nullptr;
  ~Code() { pcre2_code_free(code); }
};

TRegex::TRegex(std::string_view pattern, uint32_t options)
    : pattern_(pattern), code_(std::make_unique<Code>()) {
  // The compile context only carries the tables into pcre2_compile and is freed at once; the
  // compiled code refers to the static tables themselves.
  pcre2_compile_context* cc = pcre2_compile_context_create(nullptr);
  pcre2_set_character_tables(cc, Iso8859Tables());
  int error = 0;
  PCRE2_SIZE offset = 0;
  code_->code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern_.data()), pattern_.size(),
                              options, &error, &offset, cc);
  pcre2_compile_context_free(cc);
  if (!code_->code)
    throw ERegexError("invalid pattern \"" + pattern_ + "\" at offset " + std::to_string(offset) +
                      ": " + ErrorText(error));
  // A failed JIT compile is ignored: pcre2_match then interprets the same code, with the same
  // results.
  pcre2_jit_compile(code_->code, PCRE2_JIT_COMPLETE);  // falls back to the interpreter
  pcre2_pattern_info(code_->code, PCRE2_INFO_CAPTURECOUNT, &captureCount_);
}

TRegex::~TRegex() = default;
TRegex::TRegex(TRegex&&) noexcept = default;
TRegex& TRegex::operator=(TRegex&&) noexcept = default;

bool TRegex::Search(std::string_view subject, size_t start, TRegexMatch& match,
                    bool not_empty) const {
  if (start > subject.size()) return false;
  ThreadMatchContext& ctx = MatchContext();
  pcre2_match_data* data = ctx.data;
  pcre2_match_data* own = nullptr;
  // A pattern with 32 or more groups does not fit the shared data. It gets match data sized from
  // the pattern for this call only, freed before returning or throwing.
  if (captureCount_ + 1 > 32)
    data = own = pcre2_match_data_create_from_pattern(code_->code, nullptr);
  int rc = pcre2_match(code_->code, reinterpret_cast<PCRE2_SPTR>(subject.data()), subject.size(),
                       start, not_empty ? PCRE2_NOTEMPTY : 0, data, ctx.context);
  // Every negative code except no-match becomes ERegexError, the match and depth limits among
  // them.
  if (rc < 0) {
    pcre2_match_data_free(own);
    if (rc == PCRE2_ERROR_NOMATCH) return false;
    throw ERegexError("pattern \"" + pattern_ + "\" failed: " + ErrorText(rc));
  }
  const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(data);
  match.subject = subject;
  // All groups are reset first and only the first rc pairs are copied. A pair PCRE2 left unset
  // stays npos, so a group that took no part reads as unset.
  match.groups.assign(captureCount_ + 1, TRegexMatch::Span{});
  for (uint32_t i = 0; i <= captureCount_ && static_cast<int>(i) < rc; ++i) {
    if (ov[2 * i] != PCRE2_UNSET) match.groups[i] = {ov[2 * i], ov[2 * i + 1]};
  }
  pcre2_match_data_free(own);
  return true;
}

bool TRegex::IsMatch(std::string_view subject) const {
  TRegexMatch m;
  return Search(subject, 0, m);
}

void TRegex::AppendReplacement(std::string& out, const TRegexMatch& match,
                               std::string_view replacement) {
  // One pass over the template. "$" and a digit takes that group, so "$12" is group 1 followed by
  // "2"; "${12}" takes group 12. "${}", "${x}", an unclosed "${" and a final "$" are copied
  // literally. A group past the pattern's count adds nothing.
  for (size_t i = 0; i < replacement.size(); ++i) {
    char c = replacement[i];
    if (c == '$' && i + 1 < replacement.size()) {
      char d = replacement[i + 1];
      if (d >= '0' && d <= '9') {
        out += match.Group(static_cast<size_t>(d - '0'));
        ++i;
        continue;
      }
      if (d == '{') {
        size_t close = replacement.find('}', i + 2);
        if (close != std::string_view::npos && close > i + 2) {
          size_t n = 0;
          bool digits = true;
          for (size_t k = i + 2; k < close; ++k) {
            if (replacement[k] < '0' || replacement[k] > '9') {
              digits = false;
              break;
            }
            n = n * 10 + static_cast<size_t>(replacement[k] - '0');
          }
          if (digits) {
            out += match.Group(n);
            i = close;
            continue;
          }
        }
      }
    }
    out += c;
  }
}

std::string TRegex::ReplaceAll(std::string_view subject, std::string_view replacement) const {
  std::string out;
  TRegexMatch m;
  size_t pos = 0;
  // With no non-empty match the subject comes back unchanged. Example: pattern "a", template
  // "[$0]" and subject "banana" give "b[a]n[a]n[a]". "x*" changes nothing, since its empty matches
  // are refused.
  if (!Search(subject, 0, m, true)) return std::string(subject);
  out.reserve(subject.size());
  do {
    out.append(subject.substr(pos, m.Start() - pos));
    AppendReplacement(out, m, replacement);
    pos = m.End();
  } while (Search(subject, pos, m, true));
  out.append(subject.substr(pos));
  return out;
}

std::vector<TRegexMatch> TRegex::FindAll(std::string_view subject) const {
  std::vector<TRegexMatch> all;
  size_t pos = 0;
  TRegexMatch m;
  while (pos <= subject.size() && Search(subject, pos, m)) {
    // An empty match sends the next search one byte past it, which also ends the loop once pos
    // passes the end: "x*" over "ab" gives empty matches at 0, 1 and 2.
    pos = m.Length() == 0 ? m.End() + 1 : m.End();
    all.push_back(m);
  }
  return all;
}

std::string RegexReplaceAll(std::string_view pattern, std::string_view subject,
                            std::string_view replacement, uint32_t options) {
  return TRegex(pattern, options).ReplaceAll(subject, replacement);
}

}  // namespace vb
