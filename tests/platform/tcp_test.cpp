#include "platform/tcp.hpp"

#include <gtest/gtest.h>
#include <netinet/in.h>

#include <future>

using namespace ovrel::platform;

TEST(ResolveHost, ANumericAddressNeedsNoResolver) {
  addrinfo* list = nullptr;
  int asked = 0;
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
  const Resolver stuck = [released](const char*, const char*, const addrinfo*, addrinfo**) {
    released.wait();
    return EAI_AGAIN;
  };
  addrinfo* list = nullptr;
  EXPECT_FALSE(resolveHost("spiele.example", 80, 0, &list, stuck));
  EXPECT_EQ(list, nullptr);
  release.set_value();  // the helper ends by itself

  // A resolver that answers gives its addresses.
  const Resolver answering = [](const char*, const char* service, const addrinfo* hints, addrinfo** out) {
    return getaddrinfo("127.0.0.1", service, hints, out);
  };
  ASSERT_TRUE(resolveHost("spiele.example", 8080, 5000, &list, answering));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(ntohs(reinterpret_cast<sockaddr_in*>(list->ai_addr)->sin_port), 8080);
  freeaddrinfo(list);
}
