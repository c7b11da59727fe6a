#pragma once
// The port through which core code asks and tells the user. The desktop client implements it with
// real dialogs; tests use a scripted implementation that records what was shown and answers from a
// queue; command-line tools print to the terminal. Titles and texts are UTF-8 and shown as plain
// text, never as markup.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ovrel::platform {

enum class Answer { Yes, No, Cancel };

class Ui {
 public:
  virtual ~Ui() = default;

  // Message box with an OK button.
  virtual void message(std::string_view title, std::string_view text) = 0;
  // Message box with Yes and No; true for Yes.
  virtual bool askYesNo(std::string_view title, std::string_view text) = 0;
  // Message box with Yes, No and Cancel.
  virtual Answer askYesNoCancel(std::string_view title, std::string_view text) = 0;
  // One-line input box; nothing when cancelled.
  virtual std::optional<std::string> inputText(std::string_view title, std::string_view prompt,
                                               std::string_view initial) = 0;
  // List-choice dialog; the index of the chosen item, nothing when cancelled.
  virtual std::optional<size_t> chooseFromList(std::string_view title, std::string_view prompt,
                                               const std::vector<std::string>& items) = 0;
  // Folder chooser; the chosen folder, or "" when cancelled.
  virtual std::string chooseFolder(std::string_view title, std::string_view startFolder) = 0;
  // File chooser; the chosen file, or "" when cancelled. filter is like "Bilder (*.png *.ico)".
  virtual std::string chooseFile(std::string_view title, std::string_view startFolder,
                                 std::string_view filter, bool forSaving) = 0;

  // The progress window: one at a time; opening replaces the old one. setProgress does nothing
  // while no window is open. The window has an "Abbrechen" button that asks to end the transfer.
  virtual void openProgress(std::string_view title) = 0;
  virtual void setProgress(std::string_view text, int percent) = 0;
  virtual void closeProgress() = 0;
  // Called by a transfer while it waits for the server (at least every kTransferPollMs of
  // platform/tcp.hpp) and between the blocks it sends or receives. While a progress window is open
  // it takes its repaint and its own input here; it stays modal, so no other window takes input and
  // no second transfer can start. True once the user asked to end the transfer ("Abbrechen"), for
  // as long as that window is open; false while none is open.
  virtual bool pollTransfer() = 0;

  // A fixed pause the user is meant to see (for example after a failed download). With a progress
  // window open, its "Abbrechen" ends the pause early; true when it did (or had been pressed).
  virtual bool wait(int milliseconds) = 0;
};

// A Ui that shows nothing and answers every question with No / Cancel / nothing, for runs without
// a user (fuzzing, benchmarks). Derive from it to watch one kind of call.
class SilentUi : public Ui {
 public:
  void message(std::string_view, std::string_view) override {}
  bool askYesNo(std::string_view, std::string_view) override { return false; }
  Answer askYesNoCancel(std::string_view, std::string_view) override { return Answer::Cancel; }
  std::optional<std::string> inputText(std::string_view, std::string_view, std::string_view) override {
    return std::nullopt;
  }
  std::optional<size_t> chooseFromList(std::string_view, std::string_view, const std::vector<std::string>&) override {
    return std::nullopt;
  }
  std::string chooseFolder(std::string_view, std::string_view) override { return ""; }
  std::string chooseFile(std::string_view, std::string_view, std::string_view, bool) override { return ""; }
  void openProgress(std::string_view) override {}
  void setProgress(std::string_view, int) override {}
  void closeProgress() override {}
  bool pollTransfer() override { return false; }
  bool wait(int) override { return false; }
};

}  // namespace ovrel::platform
