// The direct actions and prompts of the game window: each builds its command line, refuses what
// it must with the game's own texts, and adds the line for its actor.
#include <algorithm>
#include <cstdlib>

#include "platform/files.hpp"
#include "platform/image.hpp"
#include "shell/game_window_model.hpp"
#include "shell/icon_file.hpp"
#include "state/formatting.hpp"
#include "state/names.hpp"
#include "store/store_paths.hpp"
#include "turn/command_fields.hpp"
#include "turn/describe.hpp"
#include "turn/typed_number.hpp"
#include "views/info_views.hpp"
#include "views/private_views.hpp"

namespace ovrel::shell {

namespace {

// The current-account offer of a bank: the record names none of these values, so they are taken
// from the further values after the savings rate, in the order a bank's offer line carries them
// (limit, rate, overdraft rate).
constexpr size_t kBankAccountLimitIndex = 13;
constexpr size_t kBankAccountRateIndex = 14;
constexpr size_t kBankAccountOverdraftIndex = 15;

std::string n(int64_t v) { return std::to_string(v); }

// The actor kind of the lines only a company gives (storage, CEO wage, workers, machines, research).
constexpr int32_t kCompany = static_cast<int32_t>(state::OwnerKind::Company);

}  // namespace

std::optional<int64_t> GameWindowModel::askNumber(std::string_view title, std::string_view prompt,
                                                  std::string_view initial, const turn::NumberField& field) {
  const auto typed = s_.ui.inputText(title, prompt, initial);
  if (!typed) return std::nullopt;
  const turn::TypedNumber read = turn::readTypedNumber(*typed, field);
  if (const auto* refusal = std::get_if<turn::DialogMessage>(&read)) {
    s_.ui.message(refusal->title, refusal->text);
    setStatus("");
    return std::nullopt;
  }
  return std::get<int64_t>(read);
}

std::vector<const state::Bank*> GameWindowModel::banksToOpenWith(state::OwnerRef owner) const {
  std::vector<const state::Bank*> out;
  // Asked on every redraw for the buttons' state. The banks and the accounts of the round's world
  // do not change while the window is open (the turn opens accounts only in the next round), so
  // the banks each owner has an account with are gathered once, in one walk over the accounts.
  const uint64_t code = (static_cast<uint64_t>(static_cast<uint32_t>(owner.kind)) << 32) | static_cast<uint32_t>(owner.id);
  auto [it, fresh] = accountBanks_.try_emplace(code);
  if (fresh) {
    for (const auto& a : state_.currentAccounts) {
      if (a.ownerId() == owner.id && a.ownerKind() == owner.kind) it->second.push_back(a.bankId());
    }
  }
  const std::vector<int32_t>& has = it->second;
  for (const auto& b : state_.banks) {
    if (b.values[kBankAccountRateIndex] <= 0) continue;
    if (std::find(has.begin(), has.end(), b.id()) == has.end()) out.push_back(&b);
  }
  return out;
}

// ---- current accounts, loans, savings

void GameWindowModel::openAccount(bool company) {
  if (!enabledRule(company ? GameButton::CompanyOpenAccount : GameButton::PrivateOpenAccount)) return;
  const state::OwnerRef owner = financeOwner(company);
  const auto banks = banksToOpenWith(owner);
  ListChoice choice;
  choice.title = "Kontokorrent eröffnen";
  choice.heading = "Bei welcher Bank soll eröffnet werden";
  choice.columns = {"Bank  (Limite)", "Zins"};
  for (const auto* b : banks) {
    choice.rows.push_back({b->name + ": " + state::MoneyText(b->values[kBankAccountLimitIndex]),
                           " (" + state::HundredthsText(b->values[kBankAccountRateIndex]) + "/" +
                               state::HundredthsText(b->values[kBankAccountOverdraftIndex]) + "%)"});
  }
  const auto chosen = listChoice_(choice);
  if (!chosen || *chosen >= banks.size()) return;
  addCommand(owner.id, owner.kind,
             "Fi;KKF;" + n(owner.id) + ";" + n(owner.kind) + ";" + n(banks[*chosen]->id()));
}

void GameWindowModel::closeAccount(bool company) {
  if (!enabledRule(company ? GameButton::CompanyCloseAccount : GameButton::PrivateCloseAccount)) return;
  const auto* a = selectedAccount(company);
  addCommand(a->ownerId(), a->ownerKind(),
             "Fi;KKK;" + n(a->bankId()) + ";" + n(a->ownerId()) + ";" + n(a->ownerKind()));
}

void GameWindowModel::changeLimit(bool company) {
  if (!enabledRule(company ? GameButton::CompanyLimit : GameButton::PrivateLimit)) return;
  const state::CurrentAccount account = *selectedAccount(company);
  const auto limit =
      askNumber("Neue Kontokorrentlimite beantragen (bisher: " + state::MoneyText(account.limit()) + ")",
                "Geben Sie bitte die gewünschte Limite für ihr Kontokorrentkonto ein.", n(account.limit()),
                {"Limite", 1, INT32_MAX});
  if (!limit) return;
  if (*limit == account.limit()) {
    setStatus("Limite ungültig");
    return;
  }
  addCommand(account.ownerId(), account.ownerKind(),
             "Fi;KKL;" + n(account.ownerId()) + ";" + n(account.ownerKind()) + ";" + n(account.bankId()) +
                 ";" + n(*limit));
}

void GameWindowModel::repayLoan(bool company) {
  if (!enabledRule(company ? GameButton::CompanyRepay : GameButton::PrivateRepay)) return;
  const auto* loan = index_->loan(*selectedId(company ? GameList::CompanyLoans : GameList::PrivateLoans));
  if (loan == nullptr) return;
  const std::string amount = state::MoneyText(loan->amount());
  // The two tabs title the box differently; the private one as the game always has.
  const std::string title = company ? "Kredit " + loan->name + " über " + amount + " tilgen"
                                    : "Kredit " + loan->name + "über " + amount + "tilgen";
  // More than the loan would repay nothing the loan owes.
  const auto sum = askNumber(title, "Geben Sie an, welche Summe Sie tilgen wollen", amount,
                             {"Kredit tilgen", 1, std::max<int64_t>(1, loan->amount())});
  if (!sum) return;
  const state::OwnerRef who = financeOwner(company);
  addCommand(who.id, who.kind, "Fi;KT;" + n(loan->id()) + ";" + n(*sum));
}

void GameWindowModel::withdrawSavings(bool company) {
  if (!enabledRule(company ? GameButton::CompanyWithdraw : GameButton::PrivateWithdraw)) return;
  const auto* account =
      index_->savingsAccount(*selectedId(company ? GameList::CompanySavings : GameList::PrivateSavings));
  if (account == nullptr) return;
  const std::string balance = state::MoneyText(account->balance());
  const auto typed = askNumber("Vom Sparbuch " + std::string(index_->bankName(account->bankId())) +
                                   " mit Guthaben von " + balance + " abheben",
                               company ? "Geben Sie an, welche Summe Sie abheben wollen"
                                       : "Wieviel wollen sie von diesem Sparkonto abheben?",
                               balance, {"Geld abheben", 1, std::max<int64_t>(1, account->balance())});
  if (!typed) return;
  const int64_t sum = *typed;
  const state::OwnerRef who = financeOwner(company);
  addCommand(who.id, who.kind,
             "Fi;GE;" + n(who.id) + ";" + n(who.kind) + ";" + n(account->id()) + ";" + n(sum));
}

// ---- Firmen

void GameWindowModel::setStorageChange(int32_t change) {
  storageChange_ = std::clamp(change, -100, 100);
  ++version_;
}

std::string GameWindowModel::storageNewText() const {
  // The frame shows the acting company's storage, or only its captions while no company acts.
  const auto* c = actingCompany() != 0 ? index_->company(actingCompany()) : nullptr;
  if (c == nullptr) return "Lager (neu): ";
  return "Lager (neu): " + n(int64_t{c->warehouses()} + storageChange_);
}

void GameWindowModel::storageCommand() {
  if (!enabledRule(GameButton::StorageCmd)) return;
  const auto* c = index_->company(actingCompany());
  if (storageChange_ == 0) {
    s_.ui.message("Problem", "Es gibt keine Veränderung der Lageranzahl");
    return;
  }
  if (int64_t{c->warehouses()} + storageChange_ < 0) {
    s_.ui.message("Problem", "Es können höchstens " + state::MoneyText(c->warehouses()) + " Lager abgebaut werden");
    return;
  }
  const std::string code = storageChange_ > 0 ? "Au;LB;" : "Au;LA;";
  addCommand(c->id(), kCompany, code + n(c->controllerId()) + ";" + n(c->id()) + ";" + n(std::abs(storageChange_)));
}

void GameWindowModel::ceoWage() {
  if (!enabledRule(GameButton::CeoWage)) return;
  const auto* c = index_->company(actingCompany());
  // Law 13 set to 1: the shareholders vote on the wage; the company's "W" flag says the vote
  // applies to it, and then the wage is only proposed.
  const bool proposal = state_.laws.setting(13) == 1 && c->flagW() == 1;
  // The state keeps no CEO wage; the wage this turn already sets for the company is the one known.
  int64_t current = 0;
  for (const auto& cmd : turn_.commands) {
    const turn::CommandFields f(cmd.text);
    if (f[1] == "Au" && (f[2] == "CL" || f[2] == "CLW") && f.number(3) == c->id() && f.number(4) == 1) {
      current = f.number(5);
    }
  }
  auto wage = askNumber(proposal ? "CEO-Lohn Vorschlag" : "CEO-Lohn bestimmen",
                        "Geben Sie die neue Lohnsumme an. (Bisher: " + state::MoneyText(current) + ")", "",
                        {"CEO-Lohn", 0, INT32_MAX});
  if (!wage) return;
  const int32_t maximum = state_.laws.setting(12);
  if (maximum > 0 && *wage > maximum) {
    s_.ui.message("Zu hoher CEO-Lohn", "Der maximale CEO-Lohn liegt bei " + state::MoneyText(maximum) +
                                           ".\nDer Lohn wurde entsprechend angepasst. ");
    wage = maximum;
  }
  addCommand(c->id(), kCompany, std::string(proposal ? "Au;CLW;" : "Au;CL;") + n(c->id()) + ";1;" + n(*wage));
}

// ---- Wald

void GameWindowModel::forestWork(int mode) {
  if (!enabledRule(GameButton::Tend)) return;
  const auto forest = selectedId(GameList::Forests);
  const state::OwnerRef who = actor();
  addCommand(who.id, who.kind, "Wa;F;" + n(who.id) + ";" + n(who.kind) + ";" + n(*forest) + ";" + n(mode));
}

void GameWindowModel::tendForest() { forestWork(1); }
void GameWindowModel::afforestForest() { forestWork(0); }

void GameWindowModel::withdrawRights() {
  if (!enabledRule(GameButton::WithdrawRights)) return;
  const int32_t company = actingCompany();
  addCommand(company, kCompany, "Ha;HZ;" + n(company) + ";1;" + n(rightsOfferOfSelection()->id()));
}

void GameWindowModel::logForest() {
  if (!enabledRule(GameButton::LogForest)) return;
  const int64_t forest = *selectedId(GameList::Forests);
  const auto machines = sawingMachines();
  ListChoice choice;
  choice.title = "Maschine auswählen";
  choice.heading = "Welche Maschine soll in diesem Wald abholzen";
  choice.columns = {"Maschine"};
  for (const auto* m : machines) {
    choice.rows.push_back({turn::MachineLabel(*m) + " - (Wald " + n(m->loggingForest()) + ")"});
  }
  const auto chosen = listChoice_(choice);
  if (!chosen || *chosen >= machines.size()) return;
  const state::Machine& m = *machines[*chosen];
  // The record keeps the quantity as trees × 100; the line carries trees, as the logging set-up
  // dialog writes it, so that both ways of setting up a machine mean the same.
  addCommand(m.ownerId(), m.ownerKind(),
             "Pr;MD;" + n(m.id()) + ";" + n(forest) + ";" + n(m.loggingSettings(0)) + ";" +
                 n(m.loggingSettings(1) / 100));
}

// ---- Arbeiter

void GameWindowModel::dismissWorker() {
  if (!enabledRule(GameButton::Dismiss)) return;
  const auto worker = *selectedId(GameList::Workers);
  const auto* w = index_->worker(worker);
  if (!s_.ui.askYesNo("Wollen Sie wirklich kündigen?",
                      "Arbeiter " + w->name + " kündigen. Kündigungsfrist: " + n(w->noticeRounds()))) {
    return;
  }
  addCommand(actingCompany(), kCompany, "Ar;K;" + n(worker) + ";" + n(w->noticeRounds()));
}

void GameWindowModel::changeWage() {
  if (!enabledRule(GameButton::ChangeWage)) return;
  const auto worker = *selectedId(GameList::Workers);
  const auto* w = index_->worker(worker);
  const auto typed = askNumber("Neuen Lohn für Arbeiter " + w->name + " setzen",
                               "Bisheriger Lohn: " + state::MoneyText(w->wage()), n(w->wage()),
                               {"Lohn", 1, INT32_MAX});
  if (!typed) return;
  const int64_t wage = *typed;
  const int32_t company = actingCompany();
  addCommand(company, kCompany, "Ar;LV;" + n(company) + ";" + n(worker) + ";" + n(wage));
}

void GameWindowModel::hireWorkers() {
  if (!enabledRule(GameButton::Hire)) return;
  const TurnChange change(*this);
  const auto workers = selectedIds(GameList::JobMarket);
  std::string prompt = "Diesen Arbeiter(n) eine Stelle anbieten:\n";
  for (int64_t w : workers) prompt += std::string(index_->workerName(w)) + "\n";
  prompt += "zu welchem Lohn?";
  // An offer without pay is no offer.
  const auto typed = askNumber("Lohn eingeben", prompt, "1000", {"Lohn", 1, INT32_MAX});
  if (!typed) return;
  const int64_t wage = *typed;
  const int32_t company = actingCompany();
  for (int64_t w : workers) addCommand(company, kCompany, "Ar;AE;" + n(w) + ";" + n(company) + ";" + n(wage));
}

// ---- Produktion

void GameWindowModel::offerMachine() {
  if (!enabledRule(GameButton::OfferMachine)) return;
  const auto* m = selectedMachine();
  // A machine offered for nothing would be given away.
  const auto price = askNumber("Verkaufpreis", "Geben Sie den minimalen Verkaufpreis für die Maschine an", "",
                               {"Verkaufpreis", 1, INT32_MAX});
  if (!price) return;
  const int32_t company = actingCompany();
  addCommand(company, kCompany, "Ha;MV;" + n(company) + ";1;" + n(m->id()) + ";" + n(*price) + "; 0; 0");
}

void GameWindowModel::produce() {
  if (!enabledRule(GameButton::Produce)) {
    if (actingCompany() != 0) setStatus("Keine Maschine ausgewählt");
    return;
  }
  const auto* m = selectedMachine();
  const auto* c = index_->company(actingCompany());
  addCommand(c->id(), kCompany, "Pr;Pr;" + n(c->controllerId()) + ";" + n(m->id()));
}

void GameWindowModel::repairMachine() {
  if (!enabledRule(GameButton::Repair)) return;
  const auto* m = selectedMachine();
  // The machine's price is its repair cost per point of condition.
  const int64_t cost = views::repairCost(m->condition(), m->price());
  addCommand(actingCompany(), kCompany, "Pr;Mr;" + n(m->id()) + ";" + n(cost));
}

void GameWindowModel::bidForMachine() {
  if (!enabledRule(GameButton::MarketBid)) return;
  const int64_t offer = selectedMarketOffer()->id();
  const auto price = askNumber("Kaufpreis", "Geben Sie den maximalen Kaufpreis für die Maschine an", "",
                               {"Kaufpreis", 1, INT32_MAX});
  if (!price) return;
  const int32_t company = actingCompany();
  addCommand(company, kCompany, "Ha;MK;" + n(company) + ";1;" + n(offer) + ";" + n(*price) + "; 0; 0");
}

void GameWindowModel::withdrawMachineOffer() {
  if (!enabledRule(GameButton::MarketWithdraw)) return;
  const int32_t company = actingCompany();
  addCommand(company, kCompany, "Ha;MZ;" + n(company) + ";1;" + n(selectedMarketOffer()->id()));
}

// ---- Forschung

void GameWindowModel::invest() {
  if (!enabledRule(GameButton::Invest)) return;
  static constexpr std::array<std::string_view, 4> kAreas = {" Grundtechnologie", " Effizienz",
                                                             " Rationalisierung", " Automatisierung"};
  const int64_t id = *selectedId(GameList::Research);
  const int64_t kind = id / 65536;
  const int64_t area = id % 65536;
  if (area < 0 || area > 3) return;
  const auto typed = askNumber("Summe eingeben",
                               "In " + std::string(state::machineKindName(static_cast<int32_t>(kind))) +
                                   std::string(kAreas[static_cast<size_t>(area)]) + " investieren",
                               "900", {"Investieren", 1, INT32_MAX});
  if (!typed) return;
  const int64_t sum = *typed;
  const int32_t company = actingCompany();
  addCommand(company, kCompany, "Fo;I;" + n(company) + ";" + n(kind) + ";" + n(area) + ";" + n(sum));
}

// ---- Aktionen

void GameWindowModel::subscribeCommands() {
  if (!enabledRule(GameButton::Subscribe)) return;
  const TurnChange change(*this);
  for (size_t row : selectedRows(GameList::Commands)) {
    const turn::Command& c = turn_.commands[row];
    turn::Command copy{c.text, c.actorId, c.actorKind, 0};
    // The same standing command twice would give the command twice in every later turn.
    bool known = false;
    for (const auto& s : standing_.commands) {
      known = known || (s.text == copy.text && s.actorId == copy.actorId && s.actorKind == copy.actorKind);
    }
    if (!known) standing_.commands.push_back(std::move(copy));
  }
  selection_[static_cast<size_t>(GameList::StandingCommands)].clear();
  changed();
  setStatus("Als regelmässige Befehle abonniert");
}

namespace {

// Deletes the commands at the rows, from the last row to the first, so that the positions still
// to delete stay valid.
void eraseRows(std::vector<turn::Command>& commands, std::vector<size_t> rows) {
  std::sort(rows.begin(), rows.end());
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
    if (*it < commands.size()) commands.erase(commands.begin() + static_cast<std::ptrdiff_t>(*it));
  }
}

}  // namespace

void GameWindowModel::deleteCommands() {
  if (!enabledRule(GameButton::DeleteCommands)) return;
  const TurnChange change(*this);
  const size_t count = selectedRows(GameList::Commands).size();
  eraseRows(turn_.commands, selectedRows(GameList::Commands));
  selection_[static_cast<size_t>(GameList::Commands)].clear();
  changed();
  setStatus(count == 1 ? "1 Befehl gelöscht" : n(static_cast<int64_t>(count)) + " Befehle gelöscht");
}

void GameWindowModel::deleteStandingCommands() {
  if (!enabledRule(GameButton::DeleteStanding)) return;
  const TurnChange change(*this);
  const size_t count = selectedRows(GameList::StandingCommands).size();
  eraseRows(standing_.commands, selectedRows(GameList::StandingCommands));
  selection_[static_cast<size_t>(GameList::StandingCommands)].clear();
  changed();
  setStatus(count == 1 ? "1 regelmässiger Befehl gelöscht"
                       : n(static_cast<int64_t>(count)) + " regelmässige Befehle gelöscht");
}

// ---- logo

void GameWindowModel::newLogo() {
  awaitStatistics();  // the statistics are still read from the world this changes
  const std::string file = s_.ui.chooseFile("Neues Icon laden. Grösse 16x16", s_.playerFolder().string(),
                                            std::string(kLogoFileFilter), false);
  if (file.empty()) return;
  const auto image = platform::loadPng(file, 1 << 20);
  if (!image || image->width != 16 || image->height != 16) {
    s_.ui.message("Falsche Bildgrösse", "Das Bild mus die Grösse 16x16 haben");
    return;
  }
  std::string png;
  if (!platform::readWholeFile(file, png, kMaxLogoFileBytes)) return;

  // The player, then the companies and banks the player acts for.
  std::vector<state::OwnerRef> owners{me()};
  for (const auto& row : list(GameList::ActingParticipants).rows) owners.push_back(views::participantOfRow(row.id));
  ListChoice choice;
  choice.title = "Das neue Ziel für das Logo auswählen";
  choice.heading = "Für wen ist das neue Logo";
  choice.columns = {"Logo für"};
  for (const auto& o : owners) choice.rows.push_back({index_->participantName(o.id, o.kind)});
  const auto chosen = listChoice_(choice);
  if (!chosen || *chosen >= owners.size()) return;
  const state::OwnerRef owner = owners[*chosen];

  const std::filesystem::path target =
      store::gameDir(s_.playerFolder(), game_) / (n(owner.kind) + "-" + n(owner.id) + ".ico");
  if (!store::isSafeName(game_) ||
      !platform::safeSave(target, icoFromPng(png, image->width, image->height))) {
    s_.ui.message("Fehler", "Konnte das Logo nicht speichern: " + target.string());
    return;
  }
  // The lists show the new logo at once.
  if (owner.kind == 0) {
    for (auto& p : state_.players) {
      if (p.id() == owner.id) p.logo = image;
    }
  } else if (owner.kind == 1) {
    for (auto& c : state_.companies) {
      if (c.id() == owner.id) c.logo = image;
    }
  } else {
    for (auto& b : state_.banks) {
      if (b.id() == owner.id) b.logo = image;
    }
  }
  changed();
  setStatus("Neues Logo für " + index_->participantName(owner.id, owner.kind));
}

}  // namespace ovrel::shell
