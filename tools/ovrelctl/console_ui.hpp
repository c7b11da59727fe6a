#pragma once
// The Ui of the command-line tool: message boxes and progress texts go to a stream as plain lines,
// questions are answered by a fixed answer given on the command line (default: No / Cancel).
#include <iosfwd>

#include "platform/ui.hpp"

namespace ovrelctl {

class ConsoleUi : public ovrel::platform::Ui {
 public:
  explicit ConsoleUi(std::ostream& out, bool answerYes = false) : out_(out), yes_(answerYes) {}

  void message(std::string_view title, std::string_view text) override;
  bool askYesNo(std::string_view title, std::string_view text) override;
  ovrel::platform::Answer askYesNoCancel(std::string_view title, std::string_view text) override;
  std::optional<std::string> inputText(std::string_view title, std::string_view prompt,
                                       std::string_view initial) override;
  std::optional<size_t> chooseFromList(std::string_view title, std::string_view prompt,
                                       const std::vector<std::string>& items) override;
  std::string chooseFolder(std::string_view title, std::string_view startFolder) override;
  std::string chooseFile(std::string_view title, std::string_view startFolder, std::string_view filter,
                         bool forSaving) override;
  void openProgress(std::string_view title) override;
  void setProgress(std::string_view text, int percent) override;
  void closeProgress() override;
  // The terminal has no "Abbrechen": Ctrl+C ends the tool.
  bool pollTransfer() override { return false; }
  bool wait(int milliseconds) override;

 private:
  std::ostream& out_;
  bool yes_;
  bool progressOpen_ = false;
};

}  // namespace ovrelctl
