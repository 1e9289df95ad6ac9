/*
 * Asks stat whether a non-empty path names a regular file.
 */
#include "text/files.h"

#include <sys/stat.h>

namespace vb {

bool IsExistingFile(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace vb
