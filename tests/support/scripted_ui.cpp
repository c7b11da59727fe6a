/*
 * Implements the scripted Ui. Every dialog call appends a Shown entry and takes its answer from
 * the front of its queue, falling back to the refusing answer when the queue is empty. The
 * progress calls track whether a window is open. pollTransfer and wait both go through
 * pressCancel, which fires the scripted press once and keeps reporting it until closeProgress or
 * the next openProgress clears it.
 */
#include "support/scripted_ui.hpp"

namespace ovrel::test {

void ScriptedUi::message(std::string_view title, std::string_view text) {
  shown.push_back({"message", std::string(title), std::string(text)});
}

bool ScriptedUi::askYesNo(std::string_view title, std::string_view text) {
  shown.push_back({"yesno", std::string(title), std::string(text)});
  if (answers.empty()) return false;
  const auto a = answers.front();
  answers.pop_front();
  // Any answer other than Yes, Cancel included, counts as No.
  return a == platform::Answer::Yes;
}

platform::Answer ScriptedUi::askYesNoCancel(std::string_view title, std::string_view text) {
  shown.push_back({"yesnocancel", std::string(title), std::string(text)});
  if (answers.empty()) return platform::Answer::Cancel;
  const auto a = answers.front();
  answers.pop_front();
  return a;
}

std::optional<std::string> ScriptedUi::inputText(std::string_view title, std::string_view prompt,
                                                 std::string_view) {
  shown.push_back({"input", std::string(title), std::string(prompt)});
  if (inputs.empty()) return std::nullopt;
  auto a = inputs.front();
  inputs.pop_front();
  return a;
}

std::optional<size_t> ScriptedUi::chooseFromList(std::string_view title, std::string_view prompt,
                                                 const std::vector<std::string>&) {
  shown.push_back({"list", std::string(title), std::string(prompt)});
  if (choices.empty()) return std::nullopt;
  auto a = choices.front();
  choices.pop_front();
  return a;
}

std::string ScriptedUi::chooseFolder(std::string_view title, std::string_view) {
  shown.push_back({"folder", std::string(title), ""});
  // chooseFolder and chooseFile share the paths queue, so the script's order must match the order
  // of the calls.
  if (paths.empty()) return "";
  auto a = paths.front();
  paths.pop_front();
  return a;
}

std::string ScriptedUi::chooseFile(std::string_view title, std::string_view, std::string_view, bool) {
  shown.push_back({"file", std::string(title), ""});
  if (paths.empty()) return "";
  auto a = paths.front();
  paths.pop_front();
  return a;
}

void ScriptedUi::openProgress(std::string_view title) {
  progressOpen = true;
  // A new window starts without a press, even if the previous one was cancelled.
  cancelPressed_ = false;
  progressTitles.emplace_back(title);
}

void ScriptedUi::setProgress(std::string_view text, int percent) {
  // Texts set while no window is open are not recorded.
  if (!progressOpen) return;
  progress.push_back(std::string(text) + "|" + std::to_string(percent));
}

void ScriptedUi::closeProgress() {
  progressOpen = false;
  cancelPressed_ = false;
}

bool ScriptedUi::pollTransfer() {
  ++polls;
  // This is counted before the cancel check; the exchange fixture's TearDown requires it to stay
  // 0.
  if (!progressOpen) ++pollsWithoutProgress;
  if (onPoll) onPoll();
  // Example: with cancelAtPoll 3, the third poll presses and returns true; later polls keep
  // returning true until the window closes.
  return pressCancel(cancelAtPoll > 0 && polls >= cancelAtPoll);
}

bool ScriptedUi::pressCancel(bool byNumber) {
  // Only the latest progress text is compared.
  const bool shown = progressOpen && !cancelWhileShowing.empty() && !progress.empty() &&
                     progress.back().starts_with(cancelWhileShowing);
  // whileShowing_ advances only while the text matches; with cancelWhileShowingAt 2, the second
  // matching poll or wait presses.
  const bool byText = shown && ++whileShowing_ >= cancelWhileShowingAt;
  // A press due while no window is open is not taken, so the script stays armed for the next
  // window.
  if (progressOpen && (byNumber || byText)) {
    cancelPressed_ = true;
    cancelAtPoll = 0;
    cancelWhileShowing.clear();
    cancelWhileShowingAt = 1;
    whileShowing_ = 0;
  }
  return progressOpen && cancelPressed_;
}

bool ScriptedUi::wait(int milliseconds) {
  waitedMs += milliseconds;
  // wait can only trigger the text-based press, never the one by poll number.
  return pressCancel(false);
}

std::vector<std::string> ScriptedUi::messagesTitled(std::string_view title) const {
  std::vector<std::string> out;
  for (const auto& s : shown) {
    // Only plain messages count here, not questions, inputs or choices.
    if (s.kind == "message" && s.title == title) out.push_back(s.text);
  }
  return out;
}

}  // namespace ovrel::test
