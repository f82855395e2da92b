// The languages' compiled catalogues, embedded under :/resources/po/.
#include <QFile>
#include <string>

#include "platform/platform.h"

namespace platform {

std::string catalogueBytes(const std::string& language) {
  // A name that could leave the folder is no language's.
  if (language.empty() || language.find_first_of("/.") != std::string::npos) return {};
  QFile file(QStringLiteral(":/resources/po/%1.mo").arg(QString::fromStdString(language)));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll().toStdString();
}

}  // namespace platform
