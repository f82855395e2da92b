#include "platform/qt/command_line.h"

#include <QCommandLineParser>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/sound/fluidsynth_synth.h"
#include "platform/shell_entry.h"

namespace platform {

namespace {

constexpr int EXIT_BAD_COMMAND_LINE = 2;
constexpr int EXIT_BAD_SETTINGS_FOLDER = 1;

// After the usage asked for, not after the usage that follows a mistake.
constexpr char LICENCE_NOTICE[] =
    "\nVelanti is free software: you can redistribute it and/or modify it under the\n"
    "terms of the GNU General Public License as published by the Free Software\n"
    "Foundation, version 3 or (at your option) any later version. It comes with\n"
    "NO WARRANTY, to the extent permitted by law. The licence is the file COPYING\n"
    "of its sources, and /usr/share/common-licenses/GPL-3 on Debian.\n";

// The options QGuiApplication and QApplication take out of the command line
// themselves. They are known here so that they are not refused, and hidden,
// since they are Qt's to document.
struct QtOption {
  const char* name;
  bool takesValue;
};
constexpr QtOption QT_OPTIONS[] = {
    {"platform", true},   {"platformpluginpath", true}, {"platformtheme", true}, {"plugin", true},
    {"qwindowgeometry", true}, {"qwindowicon", true},   {"qwindowtitle", true},  {"session", true},
    {"display", true},    {"geometry", true},           {"name", true},          {"style", true},
    {"stylesheet", true}, {"qmljsdebugger", true},      {"reverse", false},      {"widgetcount", false},
    {"nograb", false},    {"dograb", false},            {"sync", false},
};

void addQtOptions(QCommandLineParser& parser) {
  for (const QtOption& qtOption : QT_OPTIONS) {
    QCommandLineOption option(QString::fromLatin1(qtOption.name));
    if (qtOption.takesValue) option.setValueName("value");
    option.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(option);
  }
}

// Without an application object the parser cannot name the program, and it
// is read before there is one.
QString usage(const QCommandLineParser& parser) {
  return parser.helpText().replace(QStringLiteral("<executable_name>"), QStringLiteral("velanti"));
}

void print(std::FILE* stream, const QString& text) {
  const QByteArray bytes = text.toLocal8Bit();
  // Through the program's one writer of standard error, so that a line
  // never interleaves with one another thread says.
  if (stream == stderr) {
    writeToStandardError(bytes.toStdString());
    return;
  }
  std::fputs(bytes.constData(), stream);
  std::fflush(stream);
}

QStringList argumentsOf(int argc, char** argv) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  return arguments;
}

// Settles the folder vk.ini lives in; false (with the message printed) when
// it cannot be used.
bool useSettingsFolder(const SettingsFolderChoice& choice, const std::string& folder, const char* optionName) {
  std::string problem;
  if (choice.use && choice.use(folder, problem)) return true;
  sayOnStandardError(std::string(optionName) + ": cannot keep the settings in '" + folder + "': " + problem);
  return false;
}

}  // namespace

std::optional<int> readCommandLine(int argc, char** argv, const SettingsFolderChoice& choice) {
  QCommandLineParser parser;
  // Qt's own options are written with one dash (-platform offscreen).
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  parser.setApplicationDescription(
      "Velanti teaches beginners to read notes and to play them on a piano keyboard.\n"
      "Started from a terminal it keeps its settings file, vk.ini, in the working\n"
      "directory; the options below keep it elsewhere.");
  const QCommandLineOption help({"h", "help"}, "Show this help and exit.");
  const QCommandLineOption version({"v", "version"}, "Show the name and version and exit.");
  const QCommandLineOption configDir("config-dir", "Keep vk.ini in <folder>, made when missing.", "folder");
  const QCommandLineOption xdgConfig(
      "xdg-config",
      "Keep vk.ini in $XDG_CONFIG_HOME/velanti (~/.config/velanti when unset), made when missing. "
      "The desktop launcher starts Velanti this way.");
  parser.addOptions({help, version, configDir, xdgConfig});
  addQtOptions(parser);

  const QStringList arguments = argumentsOf(argc, argv);
  QString error;
  if (!parser.parse(arguments)) {
    error = parser.errorText();
  } else if (!parser.positionalArguments().isEmpty()) {
    error = QStringLiteral("Unexpected argument '%1'.").arg(parser.positionalArguments().first());
  } else if (parser.isSet(configDir) && parser.isSet(xdgConfig)) {
    error = QStringLiteral("--config-dir and --xdg-config cannot be given together.");
  }
  if (!error.isEmpty()) {
    print(stderr, QStringLiteral("velanti: %1\n").arg(error) + usage(parser));
    return EXIT_BAD_COMMAND_LINE;
  }
  if (parser.isSet(help)) {
    print(stdout, usage(parser) + QString::fromLatin1(LICENCE_NOTICE));
    return EXIT_SUCCESS;
  }
  if (parser.isSet(version)) {
    print(stdout, QStringLiteral("Velanti %1\n").arg(QStringLiteral(VELANTI_VERSION)));
    return EXIT_SUCCESS;
  }
  if (parser.isSet(configDir) &&
      !useSettingsFolder(choice, parser.value(configDir).toLocal8Bit().toStdString(), "--config-dir"))
    return EXIT_BAD_SETTINGS_FOLDER;
  if (parser.isSet(xdgConfig)) {
    const std::string folder = choice.xdgFolder ? choice.xdgFolder() : std::string();
    if (folder.empty()) {
      sayOnStandardError("--xdg-config: neither XDG_CONFIG_HOME nor HOME is an absolute path");
      return EXIT_BAD_SETTINGS_FOLDER;
    }
    if (!useSettingsFolder(choice, folder, "--xdg-config")) return EXIT_BAD_SETTINGS_FOLDER;
  }
  return std::nullopt;
}

}  // namespace platform
