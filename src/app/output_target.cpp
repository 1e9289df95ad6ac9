/*
 * Answers questions about where generation writes: the folder or file of the output type, whether
 * writing would overwrite an input, whether the target can be written, and making folders. Paths
 * are compared by file identity when both exist and by a normalised spelling otherwise; in most
 * places, an unknown stored output type counts as the program window.
 */
#include "app/output_target.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "config/file_kind.h"

namespace vb {

std::string OutputFolder(const TGenerationSettings& settings) {
  switch (ToOutputType(settings.OutputType).value_or(TOutputType::ProgramWindow)) {
    case TOutputType::Files:
      return settings.TargetDir;
    case TOutputType::SingleFile:
      // The folder of the single file: "out/all.txt" gives "out", and a bare "all.txt" gives an
      // empty string.
      return std::filesystem::path(settings.TargetFile).parent_path().string();
    default:
      return {};
  }
}

const std::string& OutputDestination(const TGenerationSettings& settings) {
  // Any type but Files, including the window, returns TargetFile.
  return ToOutputType(settings.OutputType) == TOutputType::Files ? settings.TargetDir
                                                                 : settings.TargetFile;
}

namespace {

// One spelling of a path, existing or not: links and "." / ".." resolved,
// no separator at the end.
std::filesystem::path NormalPath(const std::string& path, std::error_code& ec) {
  std::filesystem::path p = std::filesystem::weakly_canonical(path, ec).lexically_normal();
  // A trailing separator leaves an empty file name, so "a/b/" becomes "a/b".
  if (!p.has_filename() && p.has_relative_path()) p = p.parent_path();
  return p;
}

}  // namespace

bool SameFile(const std::string& a, const std::string& b) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // When both paths exist, file identity decides, so hard and symbolic links match; otherwise any
  // error gives false.
  if (fs::exists(a, ec) && fs::exists(b, ec)) return fs::equivalent(a, b, ec);
  const fs::path ca = NormalPath(a, ec);
  if (ec) return false;
  const fs::path cb = NormalPath(b, ec);
  return !ec && ca == cb;
}

namespace {

// n when `name` is "article<n>.<ext>" with n from 1 to `count`.
bool IsArticleName(const std::string& name, const TGenerationSettings& settings) {
  const std::string tail = "." + settings.FileExtension;
  // Rejects a name with nothing between "article" and the extension, such as article.txt.
  if (name.rfind("article", 0) != 0 || name.size() <= 7 + tail.size() ||
      name.compare(name.size() - tail.size(), tail.size(), tail) != 0)
    return false;
  const std::string digits = name.substr(7, name.size() - 7 - tail.size());
  // With count 20 and extension txt, "article12.txt" passes, "article012.txt" fails on the leading
  // zero and "article21.txt" fails on the count; allowing at most five digits keeps stoi in range.
  return !digits.empty() && digits.size() <= 5 && digits[0] != '0' &&
         digits.find_first_not_of("0123456789") == std::string::npos &&
         std::stoi(digits) <= settings.ArticleCount;
}

// An article file already in the target folder that resolves to one of the
// inputs (a symbolic or hard link to the project or a settings file).
std::optional<TOverwrittenInput> ArticleFileIsInput(const TGenerationSettings& settings,
                                                    const std::vector<std::string>& inputs) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // A folder that cannot be listed, or an error part-way through the listing, ends the search with
  // no finding.
  for (fs::directory_iterator it(settings.TargetDir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!IsArticleName(name, settings)) continue;
    for (const std::string& input : inputs) {
      std::error_code same;
      if (!input.empty() && fs::equivalent(it->path(), input, same))
        return TOverwrittenInput{it->path().string(), input};
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<TOverwrittenInput> OutputOverwrites(const TGenerationSettings& settings,
                                                  const std::vector<std::string>& inputs) {
  namespace fs = std::filesystem;
  const auto type = ToOutputType(settings.OutputType);
  for (const std::string& input : inputs) {
    if (input.empty()) continue;
    if (type == TOutputType::SingleFile) {
      if (!settings.TargetFile.empty() && SameFile(settings.TargetFile, input))
        return TOverwrittenInput{settings.TargetFile, input};
    } else if (type == TOutputType::Files && !settings.TargetDir.empty()) {
      // Only "article<n>.<ext>" with n from 1 to the article count is written.
      const fs::path in(input);
      const std::string name = in.filename().string();
      if (!IsArticleName(name, settings)) continue;
      // A bare file name lies in the current folder.
      const fs::path folder = in.has_parent_path() ? in.parent_path() : fs::path(".");
      if (SameFile(settings.TargetDir, folder.string()))
        return TOverwrittenInput{(fs::path(settings.TargetDir) / name).string(), input};
    }
  }
  if (type == TOutputType::Files && !settings.TargetDir.empty()) {
    // The name check above misses links that have other names, so existing article files in the
    // target folder are also checked by identity.
    if (auto found = ArticleFileIsInput(settings, inputs)) return found;
  }
  return std::nullopt;
}

namespace {

// The folder itself when it exists, else the nearest existing folder above
// it (where the missing ones would be made).
std::filesystem::path NearestExisting(std::filesystem::path folder) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (folder.empty()) folder = ".";
  // Climbs until a part exists or no parent is left: with /home/u/new missing, /home/u/new/a gives
  // /home/u; a relative path with nothing existing ends at its first part.
  while (!fs::exists(folder, ec) && folder.has_parent_path() && folder.parent_path() != folder)
    folder = folder.parent_path();
  return folder;
}

std::optional<std::string> FolderRefusal(const std::string& folder) {
  namespace fs = std::filesystem;
  const fs::path existing = NearestExisting(folder);
  std::error_code ec;
  if (!fs::is_directory(existing, ec)) {
    if (fs::exists(existing, ec)) return existing.string() + ": it is not a folder";
    return std::nullopt;  // nothing above: making it reports the reason
  }
  // Writing into the folder, or making folders under it, needs write and search permission there.
  if (::access(existing.c_str(), W_OK | X_OK) != 0)
    return existing.string() + ": " + std::strerror(errno);
  return std::nullopt;
}

}  // namespace

std::optional<std::string> OutputTargetRefusal(const TGenerationSettings& settings) {
  switch (ToOutputType(settings.OutputType).value_or(TOutputType::ProgramWindow)) {
    case TOutputType::SingleFile: {
      if (settings.TargetFile.empty())
        return "No target file is set for the output \"Single file\"";
      if (auto refusal = WriteTargetRefusal(settings.TargetFile))
        return settings.TargetFile + ": " + *refusal;
      struct stat st {};
      // The folder of an existing file is not checked.
      if (::stat(settings.TargetFile.c_str(), &st) == 0) return std::nullopt;  // written in place
      // A bare file name gives an empty folder, which is checked as the current one.
      return FolderRefusal(OutputFolder(settings));
    }
    case TOutputType::Files:
      if (settings.TargetDir.empty()) return "No target folder is set for the output \"Files\"";
      return FolderRefusal(settings.TargetDir);
    default:
      return std::nullopt;
  }
}

void ShowArticlesWhenNoTarget(TGenerationSettings& settings) {
  const auto type = ToOutputType(settings.OutputType);
  // An unknown stored type also falls back to the window.
  if ((type == TOutputType::SingleFile && settings.TargetFile.empty()) ||
      (type == TOutputType::Files && settings.TargetDir.empty()) || !type)
    settings.OutputType = ToStored(TOutputType::ProgramWindow);
}

std::optional<std::string> MakeFolder(const std::string& folder) {
  if (folder.empty()) return std::nullopt;
  std::error_code ec;
  // A folder that already exists is not an error.
  std::filesystem::create_directories(folder, ec);
  if (ec) return folder + ": " + ec.message();
  return std::nullopt;
}

}  // namespace vb
