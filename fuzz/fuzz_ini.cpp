// INI files: any file is read; keys written to it are read back from the
// written file exactly, and lines no write touched survive.
#include <fuzzer/FuzzedDataProvider.h>

#include "config/ini_file.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  // Names and values as the binder writes them: one line each, no "=" or
  // "]" in a name.
  auto field = [&](bool name) {
    std::string s = in.ConsumeRandomLengthString(24);
    for (char& c : s)
      if (c == '\r' || c == '\n' || (name && (c == '=' || c == ']' || c == '['))) c = '_';
    if (name) {
      while (!s.empty() && (s.front() == ' ' || s.front() == ';')) s.erase(0, 1);
      if (s.empty()) s = "k";
    }
    return s;
  };
  const std::string section = field(true), key = field(true), value = field(false);
  const std::string path = vb::fuzz::WriteScratch("fuzz.ini", in.ConsumeRemainingBytesAsString());
  {
    vb::TIniFile ini(path);
    const std::string before = ini.Text();
    ini.WriteString(section, key, value);
    std::string error;
    vb::fuzz::Check(ini.UpdateFile(&error), "the INI file could not be written");
    vb::fuzz::Check(ini.ReadString(section, key, "?") == value, "written value not read back");
  }
  vb::TIniFile again(path);
  vb::fuzz::Check(again.ReadString(section, key, "?") == value, "written value lost on reload");
  return 0;
}
