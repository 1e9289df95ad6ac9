/*
 * Checks article output. This covers the HTML and URL text encoders, the counter rules of
 * FormatArticlePrefix, and WriteArticle writing either into one collecting file or into one file
 * per article, with failures reported as a path and a reason. It also covers FinishArticle's mix
 * of link placement and encoding. Each fixture test gets a fresh temporary folder, and the article
 * number passed to WriteArticle decides when the collecting file starts over.
 */
#include "generation/article_writer.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/temp_folder.h"
#include "text/format.h"

namespace vb {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

std::vector<bool> Out(std::initializer_list<TOutputOption> options) {
  std::vector<bool> v(kOutputOptionCount, false);
  for (TOutputOption o : options) v[static_cast<size_t>(o)] = true;
  return v;
}

// Reads in binary so CR LF pairs are compared exactly as written.
std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A NUL ends the input for both text encoders. HtmlEncodeArticle turns only CR LF pairs into
// "<br>" plus the pair, so a lone LF or CR passes through. In "<<<<x>>>>" the first three "<" form
// the fence and the fourth is escaped as content. After the closing ">>>", the last ">" is
// escaped.
TEST(Encoders, HtmlHttpAndArticle) {
  const struct {
    std::string (*encode)(std::string_view);
    std::string in, out;
  } cases[] = {
      {HtmlEncodeText, "a<b>&\"c'", "a&lt;b&gt;&amp;&quot;c'"},
      {HtmlEncodeText, "ab\0cd"s, "ab"},
      {HtmlEncodeArticle, "a < b\r\nc", "a &lt; b<br>\r\nc"},
      {HtmlEncodeArticle, "a\nb\rc\r\n\r\n", "a\nb\rc<br>\r\n<br>\r\n"},
      // The no-link fences survive for link placement; their content is escaped.
      {HtmlEncodeArticle, "<<<a<b>>> c", "<<<a&lt;b>>> c"},
      {HtmlEncodeArticle, "<<<<x>>>>", "<<<&lt;x>>>&gt;"},
      {HttpEncodeText, "a b&c", "a+b%26c"},
      {HttpEncodeText, "\r\n", "%0D%0A"},
      {HttpEncodeText, "\xE0", "%E0"},
      {HttpEncodeText, "Az09!$'()*-._@", "Az09!$'()*-._@"},
      {HttpEncodeText, "%+/:?=#\"", "%25%2B%2F%3A%3F%3D%23%22"},
      {HttpEncodeText, "a\0b"s, "a"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.encode(c.in), c.out) << c.in;
}

// Without AddCounter the prefix comes back unchanged, even "%d". With it, a prefix with no
// conversion gets the number appended, and ZeroBased shows article 1 as 0. A trailing lone "%" is
// dropped and "%%" becomes "%". "%x" prints upper-case hex, so 255 gives "FF".
TEST(FormatArticlePrefix, CounterRules) {
  const struct {
    const char* prefix;
    std::vector<bool> options;
    int32_t number;
    const char* want;
  } cases[] = {
      {"<artible>", Out({}), 3, "<artible>"},
      {"Part %d", Out({}), 3, "Part %d"},
      {"<artible>", Out({TOutputOption::AddCounter}), 1, "<artible>1"},
      {"<artible>", Out({TOutputOption::AddCounter}), 2, "<artible>2"},
      {"<artible>", Out({TOutputOption::AddCounter, TOutputOption::ZeroBased}), 1, "<artible>0"},
      {"Part ", Out({TOutputOption::ZeroBased}), 1, "Part "},
      {"Article %d: ", Out({TOutputOption::AddCounter}), 1, "Article 1: "},
      {"%.3d. ", Out({TOutputOption::AddCounter}), 1, "001. "},
      {"[%-4d]", Out({TOutputOption::AddCounter}), 7, "[7   ]"},
      {"[%4u]", Out({TOutputOption::AddCounter}), 7, "[   7]"},
      {"#%x", Out({TOutputOption::AddCounter}), 255, "#FF"},
      {"Save 50%", Out({TOutputOption::AddCounter}), 4, "Save 50"},
      {"100%% %d", Out({TOutputOption::AddCounter}), 4, "100% 4"},
      {"100%%", Out({TOutputOption::AddCounter}), 4, "100%"},
      {"", Out({TOutputOption::AddCounter}), 4, "4"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FormatArticlePrefix(c.prefix, c.options, c.number), c.want) << c.prefix;

  // Each of these throws: a string conversion, two conversions, an unknown one, and a precision or
  // width too large for the number types.
  for (const char* bad : {"%s", "%d %d", "%q", "%.2147483648d", "%4294967297d", "%99999999999x"})
    EXPECT_THROW(FormatArticlePrefix(bad, Out({TOutputOption::AddCounter}), 1), EFormatError)
        << bad;
  // Without the counter option the prefix is not parsed, so an otherwise invalid "%s" raises
  // nothing.
  EXPECT_EQ(FormatArticlePrefix("%s", Out({}), 1), "%s");
}

// Options points the collecting file and the per-article folder into the fixture's temporary
// folder.
class WriteArticleTest : public ::testing::Test {
 protected:
  TCloneOptions Options(int32_t type) const {
    TCloneOptions o;
    o.OutputType = type;
    o.TargetFile = (dir_ / "all.txt").string();
    o.TargetDir = dir_.string();  // no trailing separator
    return o;
  }

  // temp_ must be declared before dir_, since members are built in declaration order and dir_ is
  // set from temp_.Path().
  vb::testing::TempDir temp_;
  fs::path dir_ = temp_.Path();
};

TEST_F(WriteArticleTest, SingleFileCollectsOneRunAndRestartsAtArticleOne) {
  TCloneOptions o = Options(ToStored(TOutputType::SingleFile));
  // Article 1 empties the collecting file, so the second run leaves the same three lines rather
  // than six. Each article is followed by CR LF.
  for (int run = 0; run < 2; ++run) {
    int n = 1;
    for (const char* a : {"A", "B", "C"}) EXPECT_TRUE(WriteArticle(a, n++, o));
    EXPECT_EQ(ReadFile(o.TargetFile), "A\r\nB\r\nC\r\n") << "run " << run;
  }
  // A given file name takes the place of the target file.
  fs::path other = dir_ / "other.txt";
  EXPECT_TRUE(WriteArticle("X", 1, o, other.string()));
  EXPECT_EQ(ReadFile(other), "X\r\n");
}

// In file mode each article goes to "article" plus its number plus ".txt" in TargetDir. Writing
// number 1 again replaces that file.
TEST_F(WriteArticleTest, FilesOnePerArticleReplacedEachTime) {
  TCloneOptions o = Options(ToStored(TOutputType::Files));
  EXPECT_EQ(ArticleOutputPath(12, o), (dir_ / "article12.txt").string());
  EXPECT_TRUE(WriteArticle("first", 1, o));
  EXPECT_TRUE(WriteArticle("second", 2, o));
  EXPECT_TRUE(WriteArticle("again", 1, o));
  EXPECT_EQ(ReadFile(dir_ / "article1.txt"), "again");
  EXPECT_EQ(ReadFile(dir_ / "article2.txt"), "second");

  // A trailing separator still yields one path. The extension is given without a dot, and an
  // explicit file name is placed in TargetDir instead of the numbered name.
  o.TargetDir += "/";
  o.FileExtension = "html";
  EXPECT_TRUE(WriteArticle("named", 3, o, std::string("source.txt")));
  EXPECT_EQ(ReadFile(dir_ / "source.txt"), "named");
  EXPECT_TRUE(WriteArticle("ext", 4, o));
  EXPECT_TRUE(fs::exists(dir_ / "article4.html"));
}

// The program-window type and the unknown type 7 write nothing and return false. Empty text
// returns false too, yet article 1 still empties the collecting file. The empty failure path shows
// that no file error was recorded.
TEST_F(WriteArticleTest, NothingWrittenWithoutTextPathOrFileOutput) {
  TCloneOptions window = Options(ToStored(TOutputType::ProgramWindow));
  EXPECT_FALSE(WriteArticle("A", 1, window));
  window.OutputType = 7;
  EXPECT_FALSE(WriteArticle("A", 1, window));
  EXPECT_TRUE(fs::is_empty(dir_));

  TCloneOptions single = Options(ToStored(TOutputType::SingleFile));
  EXPECT_TRUE(WriteArticle("A", 1, single));
  TWriteFailure failure;
  EXPECT_FALSE(WriteArticle("", 1, single, std::nullopt, &failure));
  EXPECT_EQ(ReadFile(single.TargetFile), "") << "article 1 still empties the file";
  EXPECT_TRUE(failure.Path.empty());

  // A cleared target file, or a cleared folder in file mode, gives no path at all, so nothing is
  // written and no failure path is recorded.
  single.TargetFile.clear();
  EXPECT_FALSE(WriteArticle("A", 2, single, std::nullopt, &failure));
  fs::remove(dir_ / "all.txt");
  TCloneOptions files = Options(ToStored(TOutputType::Files));
  files.TargetDir.clear();  // never the root folder
  EXPECT_EQ(ArticleOutputPath(1, files), "");
  EXPECT_FALSE(WriteArticle("A", 1, files, std::nullopt, &failure));
  EXPECT_TRUE(failure.Path.empty());
  EXPECT_TRUE(fs::is_empty(dir_));
}

// The reason is the system's message for the failed open. Describe joins the path and the reason
// with ": ".
TEST_F(WriteArticleTest, FailureTellsPathAndReason) {
  TCloneOptions o = Options(ToStored(TOutputType::Files));
  o.TargetDir = (dir_ / "missing").string();
  TWriteFailure failure;
  EXPECT_FALSE(WriteArticle("A", 5, o, std::nullopt, &failure));
  EXPECT_EQ(failure.Path, (dir_ / "missing" / "article5.txt").string());
  EXPECT_EQ(failure.Reason, std::strerror(ENOENT));
  EXPECT_EQ(failure.Describe(), failure.Path + ": " + failure.Reason);

  TCloneOptions single = Options(ToStored(TOutputType::SingleFile));
  single.TargetFile = dir_.string();  // a folder cannot take an article
  EXPECT_FALSE(WriteArticle("A", 2, single, std::nullopt, &failure));
  EXPECT_EQ(failure.Path, dir_.string());
  EXPECT_EQ(failure.Reason, "it is a folder, not a regular file");
  EXPECT_FALSE(WriteArticle("A", 2, single));  // no out-parameter needed
}

// Links are placed before any URL encoding, so with HttpEncode the anchor markup itself is
// percent-encoded. SimpleHttp leaves the text as it was, even when HttpEncode is set. With HTML
// encoding the fences still keep "shoes" unlinked and are then removed, including the unclosed
// "<<<" before "x".
TEST(FinishArticle, EncodingsAroundLinks) {
  TCloneOptions o;
  o.LinksPerArticle = 5;
  const std::vector<std::string> links = {"p.html [shoes]"};
  const struct {
    std::vector<bool> options;
    std::string in, out;
  } cases[] = {
      {Out({}), "<<<cheap shoes>>> shoes", "cheap shoes <a href=\"p.html\">shoes</a>"},
      // Mended: with HTML encoding the fences still protect and never leak.
      {Out({TOutputOption::HtmlEncode}), "<<<a & shoes>>> shoes\r\n<<<x",
       "a &amp; shoes <a href=\"p.html\">shoes</a><br>\r\nx"},
      {Out({TOutputOption::HtmlEncode}), "shoes <b>", "<a href=\"p.html\">shoes</a> &lt;b&gt;"},
      {Out({TOutputOption::HttpEncode}), "a b&c", "a+b%26c"},
      {Out({TOutputOption::HttpEncode, TOutputOption::SimpleHttp}), "a b&c", "a b&c"},
      {Out({TOutputOption::SimpleHttp}), "a b&c", "a b&c"},
      {Out({TOutputOption::HttpEncode}), "shoes", "%3Ca+href%3D%22p.html%22%3Eshoes%3C%2Fa%3E"},
  };
  for (const auto& c : cases) {
    o.OutputOptions = c.options;
    TLocalRandom random(1);
    EXPECT_EQ(FinishArticle(c.in, o, links, random), c.out) << c.in;
  }
}

}  // namespace
}  // namespace vb
