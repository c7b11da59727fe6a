/*
 * Builds the help window's topic tree once and numbers every entry, maps page numbers to HTML
 * files under "Hilfe", turns a program folder and a relative file into a file address, and
 * composes the About text. A tree entry reaches its page through helpPageOfTopic, then
 * helpPageFile, then helpPageAddress.
 */
#include "shell/help_topics.hpp"

#include <algorithm>

#include "shell/preferences.hpp"

namespace ovrel::shell {

const std::vector<HelpTopic>& helpTopics() {
  static const std::vector<HelpTopic> topics = [] {
    std::vector<HelpTopic> out;
    // One counter runs over parents and children alike, giving tree order: "Überblick" 0, "Privat"
    // 1 with its children 2 and 3, "Firmen" 4, and so on up to "Aktionen" 37 and its "Bedienung"
    // 38.
    int n = 0;
    auto add = [&](const char* text, std::vector<const char*> children) {
      HelpTopic t{text, n++, {}};
      for (const char* c : children) t.children.push_back(HelpTopic{c, n++, {}});
      out.push_back(std::move(t));
    };
    add("Überblick", {});
    add("Privat", {"Im Spiel", "Bedienung"});
    for (const char* area : {"Firmen", "Bank", "Wald", "Arbeiter", "Produktion", "Forschung", "Handel", "Finanzierung",
                             "Politik", "Informationen", "Statistiken"})
      add(area, {"Im Spiel", "Bedienung"});
    add("Aktionen", {"Bedienung"});
    return out;
  }();
  return topics;
}

std::optional<std::string> helpPageFile(int page) {
  if (page < -1 || page > 49) page = -1;
  switch (page) {
    case -1: return "Hilfe/Allgemein.html";
    case 0: return "Hilfe/Privat Allgemein.html";
    case 1: return "Hilfe/Privat ImSpiel.html";
    case 3: return "Hilfe/Firmen.html";
    case 4: return "Hilfe/Firmen ImSpiel.html";
    case 9: return "Hilfe/Wald.html";
    case 10: return "Hilfe/Wald ImSpiel.html";
    case 12: return "Hilfe/Arbeiter.html";
    case 13: return "Hilfe/Arbeiter ImSpiel.html";
    case 15: return "Hilfe/Produktion.html";
    case 16: return "Hilfe/Produktion ImSpiel.html";
    // Pages 18 and 19 share one file; page 2 and the other unlisted numbers return nothing.
    case 18:
    case 19: return "Hilfe/Forschung ImSpiel.html";
    default: return std::nullopt;
  }
}

// Example: "Firmen" is topic 4, so page 3, "Hilfe/Firmen.html"; "Überblick" is topic 0, so page
// -1, the general page.
int helpPageOfTopic(int topicNumber) { return topicNumber - 1; }

std::string helpPageAddress(const std::filesystem::path& programFolder, std::string_view relativeName) {
  std::string folder = programFolder.generic_string();
  if (!folder.empty() && folder.back() != '/') folder += '/';
  std::string address = "file:///" + (folder.starts_with("/") ? folder.substr(1) : folder) + std::string(relativeName);
  std::replace(address.begin(), address.end(), '\\', '/');
  return address;
}

std::string aboutText() {
  return std::string(kApplicationName) + " - Wirtschaftssimulation\n\nVersion " + std::string(kClientVersion) +
         " (Build " + std::to_string(kClientId) +
         ")\n\nDer Client für das rundenbasierte Wirtschaftsspiel: Spiele anmelden, aktualisieren, Nachrichten "
         "lesen und schreiben, Spielzüge bearbeiten und abschicken.";
}

}  // namespace ovrel::shell
