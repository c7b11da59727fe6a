/*
 * Builds the summary dialog: a row of radio buttons, one per notice-mode caption, above a
 * one-column list of notices. Each button's id is its caption index, so a click passes that index,
 * cast to views::NoticeMode, to the chooseMode callback. The dialog never fills the list; its
 * owner reaches it through notices().
 */
#include "gui/summary_window.hpp"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

#include "shell/game_window_model.hpp"

namespace ovrel::gui {

SummaryWindow::SummaryWindow(std::function<void(views::NoticeMode)> chooseMode, QWidget* parent) : QDialog(parent) {
  setWindowTitle("Zusammenfassung");
  resize(700, 700);
  auto* layout = new QVBoxLayout(this);
  auto* choice = new QHBoxLayout;
  auto* group = new QButtonGroup(this);
  for (size_t i = 0; i < views::kNoticeModeCaptions.size(); ++i) {
    auto* option = new QRadioButton(QString::fromUtf8(views::kNoticeModeCaptions[i].data(),
                                                      static_cast<qsizetype>(views::kNoticeModeCaptions[i].size())));
    // Only the first caption starts checked, whatever mode the caller last chose.
    option->setChecked(i == 0);
    group->addButton(option, static_cast<int>(i));
    choice->addWidget(option);
  }
  choice->addStretch();
  layout->addLayout(choice);
  notices_ = new ListView(new ViewTableModel({"Meldungen"}, nullptr),
                          shell::gameListInfo(shell::GameList::Summary).widths);
  layout->addWidget(notices_);
  connect(group, &QButtonGroup::idClicked, this,
          [chooseMode](int id) { chooseMode(static_cast<views::NoticeMode>(id)); });
}

}  // namespace ovrel::gui
