// Seeds of the message reader: one message of every kind and remote command the client knows,
// game files as attachments (Base64, wrapped Base64, plain), and hostile names. The fuzz target
// joins the player to the game "Wald" (key "K1", participants "K1" and "P2").
#include <string>

#include "seedgen.hpp"

namespace {

// Builds one message with fixed Sender, Date and Version headers, the given subject, then the
// extra headers (each must end in CR LF), a blank line and the body.
std::string message(const std::string& subject, const std::string& headers = "", const std::string& body = "Hallo") {
  return "Sender: Admin\r\nDate: 04/05/2025 @ 10:00:00\r\nVersion: 2\r\nSubject: " + subject + "\r\n" + headers +
         "\r\n" + body + "\r\n";
}

// One MIME part opening with "--GRENZE". The transfer-encoding header is written only when
// `base64` is true. The closing "--GRENZE--" is left to the caller.
std::string attachment(const std::string& name, const std::string& content, bool base64) {
  return "--GRENZE\r\nContent-Disposition: Attachment; filename=\"" + name + "\"\r\n" +
         (base64 ? "Content-Transfer-Encoding: base64\r\n" : "") + "\r\n" + content + "\r\n";
}

void messageSeeds(const std::filesystem::path& dir) {
  // Its boundary "GRENZE" is the one `attachment()` writes.
  const std::string multipart = "MIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=\"GRENZE\"\r\n";
  const std::string text = "--GRENZE\r\nContent-Type: text/plain\r\n\r\nDer Stand der Runde 3\r\n";

  // The literal is split after "\xDF" because otherwise the hex escape would swallow the following
  // "e". The body holds bytes above 0x7F and an ampersand.
  seedgen::writeSeed(dir, "message", message("Ovrel.Wald.Message 12.From Bob", "", "Gr\xFC\xDF" "e & mehr"));
  // The game name between the two dots is empty.
  seedgen::writeSeed(dir, "standard-message", message("Ovrel..Message 1.Willkommen"));
  // Written by hand rather than through `message()`: LF line ends only, and no Date or Version
  // header.
  seedgen::writeSeed(dir, "lf-only", "Sender: Admin\nSubject: Ovrel.Wald.Message 2.x\n\nText\n");
  // Three parts: Base64 on one line, Base64 wrapped by CR LF inside the data, and one without a
  // transfer encoding.
  seedgen::writeSeed(dir, "spiel-base64",
                     message("Ovrel.Wald.Spiel 3.Stand", multipart,
                             text + attachment("3.ovrgam", "U3RhbmQgUnVuZGUgMw0KAP/k", true) +
                                 attachment("umbrochen.txt", "U3RhbmQg\r\nUnVuZGUg\r\nMw0KAP/k", true) +
                                 attachment("notiz.txt", "Zeile", false) + "--GRENZE--"));
  // An attachment inside a message declared text/plain, with no closing boundary.
  seedgen::writeSeed(dir, "spiel-not-multipart",
                     message("Ovrel.Wald.Spiel 4.Stand", "Content-Type: text/plain\r\n",
                             text + attachment("4.ovrgam", "QUJD", true)));
  seedgen::writeSeed(dir, "signed-out", message("Ovrel.Wald.SignedOut"));
  // Each player command carries a Cmd header naming P2. The seed after the loop names K1, the
  // player's own key.
  for (const char* command : {"AddPlayer", "RemovePlayer", "ChangePlayer"}) {
    seedgen::writeSeed(dir, std::string("remote-") + command,
                       message(std::string("Ovrel.Wald.Remote.") + command, "Cmd: Ovrel.Wald.x.P2.K9\r\n"));
  }
  seedgen::writeSeed(dir, "remote-change-key", message("Ovrel.Wald.Remote.ChangePlayer", "Cmd: Ovrel.Wald.x.K1.K9\r\n"));
  // These remote commands come without any Cmd header.
  for (const char* command : {"ReloadGameData", "ReloadSetting", "SendZugCommands", "Spielstand.7", "LoadUpdate"}) {
    seedgen::writeSeed(dir, std::string("remote-") + command, message(std::string("Ovrel.Wald.Remote.") + command));
  }
  // Attachment names with parent directories, an absolute path, a drive prefix and a bare "..".
  seedgen::writeSeed(dir, "hostile-names",
                     message("Ovrel.Wald.Spiel 5.Stand", multipart,
                             text + attachment("../../Wache.txt", "weg", false) + attachment("/tmp/x", "QUJD", true) +
                                 attachment("C:x", "x", false) + attachment("..", "x", false) + "--GRENZE--"));
  // A slash inside the game name.
  seedgen::writeSeed(dir, "hostile-game", message("Ovrel.a/b.Message 1.x"));
  // A slash and a backslash inside the stored message's name.
  seedgen::writeSeed(dir, "hostile-stored-name", message("Ovrel.Wald.Message 1/x.\\y"));
}

}  // namespace

SEEDGEN_TARGET("message_reader", messageSeeds);
