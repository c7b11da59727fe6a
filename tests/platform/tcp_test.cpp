/*
 * Checks host resolution and TCP connections against a local listening socket, using injected
 * resolvers and cancel polls. resolveHost takes a Resolver with getaddrinfo's signature, so each
 * test can count its calls, block it on a promise or have it answer from the loopback address. A
 * numeric host must not reach the resolver at all. A resolver that outlasts the time limit or a
 * cancel poll makes resolveHost return false and leave the list null, while the blocked helper
 * waits until the test releases it. A poll set with TcpConnection::watch that once answers true
 * makes every later receive, send and connect fail without asking it again.
 */
#include "platform/tcp.hpp"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <future>

using namespace ovrel::platform;

TEST(ResolveHost, ANumericAddressNeedsNoResolver) {
  addrinfo* list = nullptr;
  int asked = 0;
  // It returns EAI_FAIL, so if it were called the lookup would fail as well as raise the count,
  // and either assertion would catch it.
  const Resolver counting = [&asked](const char*, const char*, const addrinfo*, addrinfo**) {
    ++asked;
    return EAI_FAIL;
  };
  ASSERT_TRUE(resolveHost("127.0.0.1", 80, 0, &list, counting));
  EXPECT_NE(list, nullptr);
  EXPECT_EQ(asked, 0);
  freeaddrinfo(list);
}

TEST(ResolveHost, AResolverThatDoesNotAnswerInTimeIsLeftBehind) {
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  // The shared_future is captured by value, so the helper blocked inside the resolver holds its
  // own handle to the shared state and is not tied to this test's locals.
  const Resolver stuck = [released](const char*, const char*, const addrinfo*, addrinfo**) {
    released.wait();
    return EAI_AGAIN;
  };
  addrinfo* list = nullptr;
  // With a limit of 0 the stuck resolver cannot answer in time, so the call fails and the list
  // stays nullptr.
  EXPECT_FALSE(resolveHost("spiele.example", 80, 0, &list, stuck));
  EXPECT_EQ(list, nullptr);
  release.set_value();  // the helper ends by itself

  // A resolver that answers gives its addresses.
  const Resolver answering = [](const char*, const char* service, const addrinfo* hints, addrinfo** out) {
    return getaddrinfo("127.0.0.1", service, hints, out);
  };
  // The resolver answers at once with the loopback address, and the port 8080 given as a number
  // must come back in the address, so resolveHost hands it on as the service string.
  ASSERT_TRUE(resolveHost("spiele.example", 8080, 5000, &list, answering));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(ntohs(reinterpret_cast<sockaddr_in*>(list->ai_addr)->sin_port), 8080);
  freeaddrinfo(list);
}

namespace {

// A listening socket on 127.0.0.1 that accepts nothing and never answers.
struct SilentListener {
  SilentListener() {
    fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The zeroed address has port 0, so the system picks a free port, and getsockname reads it
    // back below.
    EXPECT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    // The socket listens with a backlog of 1 but never accepts or writes, so the connect below
    // completes while a receive can only wait.
    EXPECT_EQ(listen(fd, 1), 0);
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    port = ntohs(addr.sin_port);
  }
  ~SilentListener() { close(fd); }
  int fd = -1;
  uint16_t port = 0;
};

}  // namespace

TEST(TcpConnection, ACancelEndsTheWaitAndEveryLaterStepWithoutAskingAgain) {
  SilentListener server;
  TcpConnection conn;
  int asked = 0;
  // The poll counts its calls and asks to stop only on the fifth, so the count shows how often
  // each later step consulted it.
  conn.watch([&asked] { return ++asked == 5; });
  ASSERT_TRUE(conn.connect("127.0.0.1", server.port, 5000));
  EXPECT_FALSE(conn.cancelled());
  // The server never answers: the receive would wait a minute, but it asks while it waits, and the
  // fifth answer ends it.
  char buffer[16];
  EXPECT_EQ(conn.receive(buffer, sizeof buffer, 60000).status, TcpConnection::RecvStatus::Cancelled);
  EXPECT_TRUE(conn.cancelled());
  EXPECT_EQ(asked, 5);
  // After the cancel the second receive, the send and the connect all fail while asked stays at 5,
  // so the cancelled state sticks without calling the poll again.
  EXPECT_EQ(conn.receive(buffer, sizeof buffer, 60000).status, TcpConnection::RecvStatus::Cancelled);
  EXPECT_FALSE(conn.sendAll("GET", 60000));
  EXPECT_FALSE(conn.connect("127.0.0.1", server.port, 5000));
  EXPECT_EQ(asked, 5);
}

TEST(ResolveHost, ACancelEndsTheWaitForTheResolver) {
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  const Resolver stuck = [released](const char*, const char*, const addrinfo*, addrinfo**) {
    released.wait();
    return EAI_AGAIN;
  };
  int asked = 0;
  addrinfo* list = nullptr;
  // The limit is a minute; the second poll says stop.
  EXPECT_FALSE(resolveHost("spiele.example", 80, 60000, &list, stuck, [&asked] { return ++asked == 2; }));
  EXPECT_EQ(list, nullptr);
  EXPECT_EQ(asked, 2);
  // This releases the helper still blocked inside the resolver so that it can end.
  release.set_value();
}
