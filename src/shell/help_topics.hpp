#pragma once
// The help window's topic tree and pages, and the About box's text, without any widget. The pages
// are HTML files in the program's "Hilfe" folder, shown by address.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ovrel::shell {

// "Ovrel - Hilfe " (with its trailing blank).
inline constexpr std::string_view kHelpTitle = "Ovrel - Hilfe ";

struct HelpTopic {
  std::string text;
  int number = 0;             // 0..38 in tree order, sub-entries included
  std::vector<HelpTopic> children;
};
// The tree: "Überblick"; "Privat" with "Im Spiel", "Bedienung"; "Firmen", "Bank", "Wald",
// "Arbeiter", "Produktion", "Forschung", "Handel", "Finanzierung", "Politik", "Informationen",
// "Statistiken" each with "Im Spiel" and "Bedienung"; "Aktionen" with "Bedienung".
const std::vector<HelpTopic>& helpTopics();

// The relative page file of a page number ("Hilfe/Wald.html"); a number below -1 or above 49
// counts as -1; nothing for a number without a page (the display stays as it is).
std::optional<std::string> helpPageFile(int page);
// The page a tree entry shows: the entry's number minus one, so that "Überblick" shows the general
// page, "Firmen" the companies' page and each "Im Spiel" its own page.
int helpPageOfTopic(int topicNumber);
// "file:///" + folder + relative name, every "\" as "/".
std::string helpPageAddress(const std::filesystem::path& programFolder, std::string_view relativeName);

// The About box "Info": its multi-line text (plain text).
std::string aboutText();

}  // namespace ovrel::shell
