#include "app/output_target.h"

#include <filesystem>
#include <system_error>

namespace vb {

std::string OutputFolder(const TGenerationSettings& settings) {
  switch (ToOutputType(settings.OutputType).value_or(TOutputType::otProgramWindow)) {
    case TOutputType::otFiles:
      return settings.TargetDir;
    case TOutputType::otSingleFile:
      return std::filesystem::path(settings.TargetFile).parent_path().string();
    default:
      return {};
  }
}

const std::string& OutputDestination(const TGenerationSettings& settings) {
  return ToOutputType(settings.OutputType) == TOutputType::otFiles ? settings.TargetDir
                                                                   : settings.TargetFile;
}

bool SameFile(const std::string& a, const std::string& b) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (fs::exists(a, ec) && fs::exists(b, ec)) return fs::equivalent(a, b, ec);
  const fs::path ca = fs::weakly_canonical(a, ec), cb = fs::weakly_canonical(b, ec);
  return !ec && ca == cb;
}

std::optional<std::string> OutputOverwrites(const TGenerationSettings& settings,
                                            const std::vector<std::string>& inputs) {
  if (ToOutputType(settings.OutputType) != TOutputType::otSingleFile) return std::nullopt;
  for (const std::string& input : inputs)
    if (SameFile(settings.TargetFile, input)) return input;
  return std::nullopt;
}

std::optional<std::string> MakeFolder(const std::string& folder) {
  if (folder.empty()) return std::nullopt;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) return folder + ": " + ec.message();
  return std::nullopt;
}

}  // namespace vb
