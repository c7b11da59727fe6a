/*
 * Implements the Ui interface for the tool by writing one line per call to the stream. Yes/no
 * questions return the fixed answer given at construction, and text, list, folder and file prompts
 * are always cancelled. Progress lines are printed only between openProgress and closeProgress.
 */
#include "console_ui.hpp"

#include <ostream>

namespace ovrelctl {

using ovrel::platform::Answer;

void ConsoleUi::message(std::string_view title, std::string_view text) {
  out_ << "[" << title << "] " << text << "\n";
}

bool ConsoleUi::askYesNo(std::string_view title, std::string_view text) {
  out_ << "[" << title << "] " << text << " -> " << (yes_ ? "Ja" : "Nein") << "\n";
  return yes_;
}

// The answer is Yes or Cancel, never No.
Answer ConsoleUi::askYesNoCancel(std::string_view title, std::string_view text) {
  out_ << "[" << title << "] " << text << " -> " << (yes_ ? "Ja" : "Abbrechen") << "\n";
  return yes_ ? Answer::Yes : Answer::Cancel;
}

std::optional<std::string> ConsoleUi::inputText(std::string_view title, std::string_view prompt,
                                                std::string_view) {
  out_ << "[" << title << "] " << prompt << " -> abgebrochen\n";
  return std::nullopt;
}

std::optional<size_t> ConsoleUi::chooseFromList(std::string_view title, std::string_view prompt,
                                                const std::vector<std::string>&) {
  out_ << "[" << title << "] " << prompt << " -> abgebrochen\n";
  return std::nullopt;
}

std::string ConsoleUi::chooseFolder(std::string_view title, std::string_view) {
  out_ << "[" << title << "] -> abgebrochen\n";
  return "";
}

std::string ConsoleUi::chooseFile(std::string_view title, std::string_view, std::string_view, bool) {
  out_ << "[" << title << "] -> abgebrochen\n";
  return "";
}

void ConsoleUi::openProgress(std::string_view title) {
  progressOpen_ = true;
  out_ << "== " << title << "\n";
}

// Outside an open progress, updates are dropped.
void ConsoleUi::setProgress(std::string_view text, int percent) {
  if (!progressOpen_) return;
  out_ << "   " << text << " (" << percent << "%)\n";
}

void ConsoleUi::closeProgress() { progressOpen_ = false; }

// Returns false at once without waiting.
bool ConsoleUi::wait(int) { return false; }

}  // namespace ovrelctl
