// Small spelling dictionaries and thesauri written into a test's folder, in
// the system's formats, so that tests do not depend on what is installed.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace vb::testing {

inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// en_US in UTF-8: a handful of words, "receive" among them.
inline void WriteEnglishDictionary(const std::filesystem::path& folder,
                                   const std::string& code = "en_US") {
  WriteBytes(folder / (code + ".aff"),
             "SET UTF-8\nTRY esianrtolcdugmphbyfvkwzESIANRTOLCDUGMPHBYFVKWZ'\n"
             "REP 1\nREP ie ei\n");
  WriteBytes(folder / (code + ".dic"),
             "9\nreceive\ngarden\nyard\nthe\nis\ngreen\nred\nblue\nit's\n");
}

// A thesaurus in UTF-8 (with a byte-order mark, as some are shipped) whose
// index lists entries out of order.
inline void WriteEnglishThesaurus(const std::filesystem::path& folder,
                                  const std::string& code = "en_US") {
  std::string data = "\xEF\xBB\xBFUTF-8\n";
  std::string index;
  auto entry = [&](const std::string& head, const std::string& meanings) {
    index += head + "|" + std::to_string(data.size()) + "\n";
    data += head + meanings;
  };
  entry("garden",
        "|2\n(noun)|yard (generic term)|plot|garden|Plot\n(verb)|cultivate|desert (antonym)\n");
  entry("green", "|1\n(adj)|verdant|leafy (similar term)|colour (related term)\n");
  entry("дом", "|1\n(сущ.)|жилище|\xE4\xB8\xAD\n");  // the last term Windows-1251 cannot hold
  entry("café", "|1\n(noun)|coffee shop\n");         // nor this word
  WriteBytes(folder / ("th_" + code + "_v2.dat"), data);
  WriteBytes(folder / ("th_" + code + "_v2.idx"), "UTF-8\n3\n" + index);
}

}  // namespace vb::testing
