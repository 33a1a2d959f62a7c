// The desktop's outside services: links open only as web addresses, handed
// over whole; reachability reads the routing table.
#include <cctype>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "backends/sdl/desktop_open_link.h"
#include "backends/sdl/reachability.h"

namespace trovik {
namespace {

// Checks link opening and reachability without starting a browser or reading the machine's real
// routes. Each Address row pairs an input with its expected verdict, and that one row drives the
// test body, the failure text and the generated test name. A recording launcher stands in for the
// browser, and the routing tables are passed in as strings.
struct Address {
  const char* address;
  bool opened;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in Address's namespace.
// PrintToString quotes and escapes the text, which keeps the address holding a newline on one
// line.
void PrintTo(const Address& a, std::ostream* os) {
  *os << ::testing::PrintToString(std::string(a.address)) << (a.opened ? " opens" : " is refused");
}

class OpenLinkAddresses : public ::testing::TestWithParam<Address> {};

TEST_P(OpenLinkAddresses, OnlyWebAddressesReachTheBrowser) {
  std::vector<std::string> launched;
  // The launcher always succeeds, so a false from Open can only come from the link's own check of
  // the address.
  sdl::DesktopOpenLink link([&](const std::string& a, std::string&) {
    launched.push_back(a);
    return true;
  });
  const Address& a = GetParam();
  EXPECT_EQ(link.Open(a.address), a.opened) << a.address;
  // Comparing the whole vector proves one launch with the address unchanged; a refused address
  // must not reach the launcher at all.
  if (a.opened)
    EXPECT_EQ(launched, std::vector<std::string>{a.address});
  else
    EXPECT_TRUE(launched.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, OpenLinkAddresses,
                         ::testing::Values(Address{"https://studio.example.com/", true},
                                           Address{"http://example.com/a?b=c&d=e#f", true},
                                           Address{"HTTPS://EXAMPLE.COM", true},
                                           Address{"https://a.example/$(id);rm", true},  // one argument, no shell
                                           Address{"", false}, Address{"https://", false},
                                           Address{"https:///etc/passwd", false},
                                           Address{"file:///etc/passwd", false},
                                           Address{"javascript:alert(1)", false},
                                           Address{"ftp://example.com/", false},
                                           Address{"example.com", false},
                                           Address{"https://example.com/a b", false},
                                           Address{"https://example.com/\n--help", false}),
                         [](const auto& info) {
                           // "https://example.com/a b" -> "Refuses_https_example_com_a_b"
                           std::string name = info.param.opened ? "Opens" : "Refuses";
                           // Still the name's length after the loop if the address had no letter
                           // or digit: "" gives "Refuses_Empty".
                           const std::size_t prefix = name.size();
                           // Starts true so the first word is set off from the prefix. A run of
                           // punctuation adds a single underscore, so rows with the same verdict
                           // that differ only in punctuation would get the same name, which
                           // GoogleTest rejects.
                           bool gap = true;
                           for (const char* ch = info.param.address; *ch != '\0'; ++ch) {
                             // The cast matters because isalnum is undefined for negative char
                             // values.
                             if (std::isalnum(static_cast<unsigned char>(*ch))) {
                               if (gap) name += '_';
                               name += *ch;
                               gap = false;
                             } else {
                               gap = true;
                             }
                           }
                           return name.size() == prefix ? name + "_Empty" : name;
                         });

TEST(DesktopOpenLink, ALaunchFailureIsReported) {
  sdl::DesktopOpenLink link([](const std::string&, std::string& error) {
    error = "no browser";
    return false;
  });
  EXPECT_FALSE(link.Open("https://example.com/"));
}

TEST(Reachability, ADefaultRouteOffTheLoopbackIsReachable) {
  const std::string header = "Iface\tDestination\tGateway\tFlags\tRefCnt\tUse\tMetric\tMask\n";
  EXPECT_TRUE(sdl::HasDefaultRoute(header + "eth0\t00000000\t0102A8C0\t0003\t0\t0\t100\t00000000\n"));
  // The interface is listed with a nonzero destination: a route to one subnet is not a default
  // route.
  EXPECT_FALSE(sdl::HasDefaultRoute(header + "eth0\t0002A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\n"));
  EXPECT_FALSE(sdl::HasDefaultRoute(header + "lo\t00000000\t00000000\t0001\t0\t0\t0\t00000000\n"));
  EXPECT_FALSE(sdl::HasDefaultRoute(header + "eth0\t00000000\t0102A8C0\t0002\t0\t0\t100\t00000000\n"));  // down
  EXPECT_FALSE(sdl::HasDefaultRoute(header));
  // Text that is no routing table counts as unreachable.
  EXPECT_FALSE(sdl::HasDefaultRoute("garbage\nmore garbage zz yy\n"));
}

}  // namespace
}  // namespace trovik
