#include "devserver/http_server.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "devserver/url_space.hpp"
#include "net/http.hpp"
#include "net/upload.hpp"
#include "platform/files.hpp"
#include "server_fixture.hpp"

using namespace ovrel;
using test::readFile;
using test::writeFile;
namespace fs = std::filesystem;

namespace {

class HttpServerTest : public test::ServerFixture {};

TEST_F(HttpServerTest, DownloadsServeTheFolderAndNothingOutsideIt) {
  std::string binary;
  // 40 runs of all 256 byte values make 10240 bytes, so zero bytes, CR and LF must all pass
  // through unchanged.
  for (int r = 0; r < 40; ++r) {
    for (int b = 0; b < 256; ++b) binary += static_cast<char>(b);
  }
  writeFile(root / "ServerUpload/bin.dat", binary);
  writeFile(root / "Spielstand/Wald Ä/Ovrel.Wald Ä.3.k.pak", "paket");
  writeFile(root / "UserUpload/k/f", "upload");
  writeFile(dir / "secret.txt", "secret");

  const struct {
    std::string path;  // as the client puts it on the wire
    bool ok;
    std::string content;
    std::string status;
  } cases[] = {
      {"/ServerUpload/bin.dat", true, binary, "200"},
      {net::EncodeUrl("/Spielstand/Wald Ä/Ovrel.Wald Ä.3.k.pak"), true, "paket", "200"},
      {"/ServerUpload/fehlt.txt", false, "", "404"},
      {"/UserUpload/k/f", false, "", "404"},
      {"/ServerUpload/../secret.txt", false, "", "403"},
      {"/ServerUpload/%2E%2E/secret.txt", false, "", "403"},
      {"/ServerUpload/%2e%2e%2fsecret.txt", false, "", "403"},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const fs::path local = dir / ("got" + std::to_string(n++));
    EXPECT_EQ(net::HttpGetToFile(url(c.path), local), c.ok);
    EXPECT_EQ(platform::isFile(local), c.ok);
    if (c.ok) {
      EXPECT_EQ(readFile(local), c.content);
    }
  }
  // The log is read only after the server has stopped, so every request's line is in it.
  stopServer();
  for (const auto& c : cases) {
    EXPECT_NE(serverLogText.str().find("GET " + c.path + " " + c.status + " "), std::string::npos) << c.path;
  }
}

TEST_F(HttpServerTest, UploadsAreStoredAsSentAndAnsweredWithTheirCode) {
  // Bytes that look like the multipart framing must arrive unchanged.
  std::string data = "1f3;erste Zeile\r\n--" + std::string(31, '-') + "123\r\n\r\n";
  for (int b = 0; b < 256; ++b) data += static_cast<char>(b);
  data += "\r\n--";
  const struct {
    std::string user;
    std::string file;
    std::string data;
    int code;
  } cases[] = {
      {"k3y", "Ovrel.Wald Ä.Zug 3.k3y.ovrtrn", data, devserver::kUploadAccepted},
      {"k3y", "leer.txt", "", devserver::kUploadAccepted},
      {"..", "a.txt", "x", devserver::kUploadBadUser},
      {"a\\..", "a.txt", "x", devserver::kUploadBadUser},
      {"k3y", "..", "x", devserver::kUploadBadFileName},
      {"k3y", "..\\a.txt", "x", devserver::kUploadBadFileName},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.user + " / " + c.file);
    const net::UploadResult result = net::UploadFile(uploadTarget(), c.user, c.file, c.data, clock, ui);
    EXPECT_TRUE(result.answered);
    EXPECT_EQ(result.code, c.code) << result.answer;
    if (c.code == devserver::kUploadAccepted) {
      EXPECT_EQ(readFile(root / "UserUpload" / c.user / c.file), c.data);
    }
  }
  EXPECT_TRUE(ui.shown.empty());
  // Only the accepted files were stored.
  std::vector<fs::path> stored;
  // Walks the whole temporary folder except the client log Ovrel.log, so any file written for a
  // refused upload would show up wherever it landed.
  for (const auto& e : fs::recursive_directory_iterator(dir.path())) {
    if (e.is_regular_file() && e.path().filename() != "Ovrel.log") stored.push_back(fs::relative(e.path(), root));
  }
  std::sort(stored.begin(), stored.end());
  EXPECT_EQ(stored, (std::vector<fs::path>{"UserUpload/k3y/Ovrel.Wald Ä.Zug 3.k3y.ovrtrn", "UserUpload/k3y/leer.txt"}));
}

}  // namespace
