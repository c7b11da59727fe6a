#pragma once
// A Ui for tests: records everything shown, answers from queues, never sleeps or blocks.
// An empty answer queue gives the "cancel" answer (No, Cancel, nothing, "").
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui.hpp"

namespace ovrel::test {

class ScriptedUi : public platform::Ui {
 public:
  struct Shown {
    std::string kind;  // "message", "yesno", "yesnocancel", "input", "list", "folder", "file"
    std::string title;
    std::string text;
  };

  void message(std::string_view title, std::string_view text) override;
  bool askYesNo(std::string_view title, std::string_view text) override;
  platform::Answer askYesNoCancel(std::string_view title, std::string_view text) override;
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
  bool pollTransfer() override;
  bool wait(int milliseconds) override;

  // What the user saw, in order.
  std::vector<Shown> shown;
  // Progress texts "text|percent" set while a progress window was open, and the titles opened.
  std::vector<std::string> progress;
  std::vector<std::string> progressTitles;
  bool progressOpen = false;
  // Total of all waits in milliseconds (nothing actually waits).
  long long waitedMs = 0;

  // How often a transfer asked, in all and while no progress window was open.
  int polls = 0;
  int pollsWithoutProgress = 0;
  // The user presses "Abbrechen" once: at the poll with the number cancelAtPoll (counting from 1;
  // 0: never), or at the cancelWhileShowingAt-th poll or wait while the progress text starts with
  // cancelWhileShowing ("": never). The press resets all three; set them again for another. Every
  // poll and wait then says so until the progress window closes.
  int cancelAtPoll = 0;
  std::string cancelWhileShowing;
  int cancelWhileShowingAt = 1;
  // Called at every poll before it answers, as the user's other input would arrive there.
  std::function<void()> onPoll;

  // Answers, consumed front first.
  std::deque<platform::Answer> answers;          // for askYesNo and askYesNoCancel
  std::deque<std::optional<std::string>> inputs;  // for inputText
  std::deque<std::optional<size_t>> choices;      // for chooseFromList
  std::deque<std::string> paths;                  // for chooseFolder and chooseFile

  // The texts of all message boxes with the given title.
  std::vector<std::string> messagesTitled(std::string_view title) const;

 private:
  // Presses "Abbrechen" when the script says so; true when it is pressed.
  bool pressCancel(bool byNumber);
  bool cancelPressed_ = false;  // "Abbrechen" of the open progress window was pressed
  int whileShowing_ = 0;        // polls and waits so far while cancelWhileShowing was shown
};

}  // namespace ovrel::test
