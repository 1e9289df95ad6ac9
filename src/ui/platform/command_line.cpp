#include "ui/platform/command_line.h"

#include <QCommandLineParser>
#include <QFile>
#include <QStringList>

namespace vb::ui {

CommandLine ParseCommandLine(int argc, const char* const* argv) {
  QStringList args;
  std::vector<std::string> native;
  for (int i = 0; i < argc; ++i) {
    native.emplace_back(argv[i]);
    args << QFile::decodeName(argv[i]);
  }
  QCommandLineParser parser;
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  const QCommandLineOption help(QStringList{"h", "help"});
  const QCommandLineOption version("version");
  const QCommandLineOption collect("collect-untranslated");
  parser.addOptions({help, version, collect});
  CommandLine line;
  if (!parser.parse(args)) line.error = parser.errorText();
  line.help = parser.isSet(help);
  line.version = parser.isSet(version);
  line.collect = parser.isSet(collect);
  // Each positional argument is matched back to its own entry, in order, so
  // that its bytes are kept even where decoding them lost something.
  size_t next = 1;
  for (const QString& arg : parser.positionalArguments()) {
    while (next < native.size() && args[static_cast<qsizetype>(next)] != arg) ++next;
    if (next < native.size()) line.positional.push_back(native[next++]);
  }
  return line;
}

}  // namespace vb::ui
