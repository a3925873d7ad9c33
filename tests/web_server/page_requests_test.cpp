// Requests for the page and its files, and those the server refuses.

#include <boost/asio/ip/host_name.hpp>

#include "server_test_support.h"

namespace mfi::test {
namespace {

// The page and the picture are cached in opposite ways: the browser must ask about the page before
// each reuse, while it may keep the picture for a time without asking.
TEST(PageRequests, ServesThePageAndItsFilesWithTheirCaching) {
  RunningServer running;
  const auto page = Fetch(running.server.port(), http::verb::get, "/", running.host());
  ASSERT_TRUE(page);
  EXPECT_EQ(page->result(), http::status::ok);
  EXPECT_EQ(page->body(), kPage);
  EXPECT_EQ((*page)[http::field::content_type], "text/html; charset=utf-8");
  EXPECT_EQ((*page)[http::field::cache_control], "no-cache");

  const auto picture = Fetch(running.server.port(), http::verb::get, "/artwork/ADI_pitch.png", running.host());
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->body(), kPicture);
  EXPECT_EQ((*picture)[http::field::content_type], "image/png");
  // Only the presence of a lifetime is checked, not its length. A missing header reads as an empty
  // string, in which the search finds nothing, so that fails here too.
  EXPECT_NE((*picture)[http::field::cache_control].find("max-age="), beast::string_view::npos);
  EXPECT_FALSE((*picture)[http::field::etag].empty());
}

// GET's answer is the yardstick for HEAD, so no expected values are spelled out. The missing path
// is among the targets because a refusal must keep to the same rule.
TEST(PageRequests, HeadGetsWhatGetGetsWithoutTheBody) {
  RunningServer running;
  for (const char* target : {"/", "/artwork/ADI_pitch.png", "/missing"}) {
    const auto get = Fetch(running.server.port(), http::verb::get, target, running.host());
    // Fetch tells its parser to skip the body for HEAD. Without that the parser would take
    // Content-Length at its word and wait for bytes that do not come, until the read limit of 5
    // seconds.
    const auto head = Fetch(running.server.port(), http::verb::head, target, running.host());
    ASSERT_TRUE(get && head) << target;
    EXPECT_EQ(head->result(), get->result()) << target;
    // The length is that of the body GET sends, though nothing follows the header here: 34 for the
    // page, not 0.
    EXPECT_EQ((*head)[http::field::content_length], std::to_string(get->body().size())) << target;
    EXPECT_EQ((*head)[http::field::content_type], (*get)[http::field::content_type]) << target;
    EXPECT_EQ((*head)[http::field::etag], (*get)[http::field::etag]) << target;
    EXPECT_TRUE(head->body().empty()) << target;
  }
}

TEST(PageRequests, AFileTheBrowserHasIsNotSentAgain) {
  RunningServer running;
  const auto first = Fetch(running.server.port(), http::verb::get, "/artwork/ADI_pitch.png", running.host());
  ASSERT_TRUE(first);
  // The tag goes back exactly as it came, quotes included, since the quotes are part of an entity
  // tag in If-None-Match.
  const std::string tag((*first)[http::field::etag]);
  const auto again = Fetch(running.server.port(), http::verb::get, "/artwork/ADI_pitch.png", running.host(),
                           {{http::field::if_none_match, tag}});
  ASSERT_TRUE(again);
  EXPECT_EQ(again->result(), http::status::not_modified);
  EXPECT_TRUE(again->body().empty());
  // A tag that does not match the present content must bring the whole file again, or a browser
  // would stay with an outdated picture.
  const auto changed = Fetch(running.server.port(), http::verb::get, "/artwork/ADI_pitch.png", running.host(),
                             {{http::field::if_none_match, "\"an older one\""}});
  ASSERT_TRUE(changed);
  EXPECT_EQ(changed->result(), http::status::ok);
  EXPECT_EQ(changed->body(), kPicture);
}

// Beast's client sends each target as written, without resolving dots or percent codes as a
// browser would, so the server itself has to cope with every spelling. The list climbs out with
// plain, encoded and backslashed dots, from the root, from a folder and from a file that exists.
TEST(PageRequests, AnyOtherPathIsNotFound) {
  RunningServer running;
  for (const char* target : {"/missing", "/../etc/passwd", "/artwork/../../etc/passwd", "/%2e%2e/%2e%2e/etc/passwd",
                             "/artwork/..%2f..%2fetc%2fpasswd", "/..\\..\\etc\\passwd", "//etc/passwd", "/index.html/..",
                             "/artwork/", "/artwork/ADI_pitch.png/../../../etc/passwd", "/stream", "*"}) {
    const auto response = Fetch(running.server.port(), http::verb::get, target, running.host());
    ASSERT_TRUE(response) << target;
    EXPECT_EQ(response->result(), http::status::not_found) << target;
    // Entries for root begin this way in a Unix password file, so its content would show up here
    // whatever else the answer says.
    EXPECT_EQ(response->body().find("root:"), std::string::npos) << target;
  }
}

// The target is the page, which exists, so the refusal can only come from the method. HTTP wants a
// 405 to name the methods that do work, hence the check of Allow.
TEST(PageRequests, OnlyGetAndHeadAreAnswered) {
  RunningServer running;
  for (http::verb method : {http::verb::post, http::verb::put, http::verb::delete_, http::verb::options}) {
    const auto response = Fetch(running.server.port(), method, "/", running.host());
    ASSERT_TRUE(response) << http::to_string(method);
    EXPECT_EQ(response->result(), http::status::method_not_allowed) << http::to_string(method);
    EXPECT_EQ((*response)[http::field::allow], "GET, HEAD");
  }
}

TEST(PageRequests, AForeignHostIsRefused) {
  RunningServer running;
  const std::string port = std::to_string(running.server.port());
  // The second name merely begins with the loopback address, which would pass a comparison by
  // prefix. For the empty string Fetch sends no Host header at all, and that is refused as well.
  for (const std::string& host : {"evil.example:" + port, "127.0.0.1.evil.example:" + port, std::string()}) {
    const auto response = Fetch(running.server.port(), http::verb::get, "/", host);
    ASSERT_TRUE(response) << host;
    EXPECT_EQ(response->result(), http::status::forbidden) << host;
    EXPECT_EQ(response->body().find(kPage), std::string::npos) << host;
  }
  // The IPv6 address stands in brackets, as a Host header requires. The name ending in .local
  // comes without a port, so the port may be left out. The last one is the name added in
  // TestOptions, "cockpit.example", in other capitals: host names compare without regard to case.
  const std::string ownNames[] = {"localhost:" + port, "[::1]:" + port, asio::ip::host_name() + ":" + port,
                                  asio::ip::host_name() + ".local", "Cockpit.Example:" + port};
  for (const std::string& host : ownNames) {
    const auto response = Fetch(running.server.port(), http::verb::get, "/", host);
    ASSERT_TRUE(response) << host;
    EXPECT_EQ(response->result(), http::status::ok) << host;
  }
}

TEST(PageRequests, SeveralRequestsShareAConnection) {
  RunningServer running;
  asio::io_context context;
  tcp::socket socket = Connect(context, running.server.port());
  // The buffer must outlive the loop: a read may take in bytes beyond the response it completes,
  // and the next read has to start with those.
  beast::flat_buffer buffer;
  struct Case {
    http::verb method;
    const char* target;
    http::status status;
  };
  // The order matters. HEAD requests are followed by others, so a body sent by mistake would be
  // read as the start of the next response and fail there. Requests also follow the 404 and the
  // 405, which shows that a refusal leaves the connection open.
  const Case cases[] = {
      {http::verb::get, "/", http::status::ok},
      {http::verb::head, "/missing", http::status::not_found},
      {http::verb::head, "/artwork/ADI_pitch.png", http::status::ok},
      {http::verb::get, "/missing", http::status::not_found},
      {http::verb::head, "/", http::status::ok},
      {http::verb::post, "/", http::status::method_not_allowed},
      {http::verb::get, "/index.html", http::status::ok},
  };
  for (const Case& c : cases) {
    // The 11 stands for HTTP/1.1, where a connection stays open unless one side says otherwise.
    http::request<http::empty_body> request{c.method, c.target, 11};
    request.set(http::field::host, running.host());
    http::write(socket, request);
    // A Beast parser takes in a single message, so each response needs a new one.
    http::response_parser<http::string_body> parser;
    parser.skip(c.method == http::verb::head);
    beast::error_code error;
    http::read(socket, buffer, parser, error);
    ASSERT_FALSE(error) << c.target << ": " << error.message();
    EXPECT_EQ(parser.get().result(), c.status) << http::to_string(c.method) << " " << c.target;
    // Refusals carry a body too, so HEAD is the only case with an empty one.
    EXPECT_EQ(parser.get().body().empty(), c.method == http::verb::head) << http::to_string(c.method) << " " << c.target;
  }
}

TEST(PageRequests, ThePageIsToldWhichPartOfTheSurfaceItShows) {
  struct Case {
    const char* what;
    std::optional<SurfaceArea> area;
    const char* body;
  };
  for (const Case& shown : {
           Case{"by default", std::nullopt, "{\"shown\": {\"x\": 0, \"y\": 0, \"width\": 1024, \"height\": 650}}\n"},
           Case{"the screen alone", SurfaceArea{77, 71, 874, 500},
                "{\"shown\": {\"x\": 77, \"y\": 71, \"width\": 874, \"height\": 500}}\n"},
       }) {
    BrowserServerOptions options = TestOptions();
    // Without an area the option is left untouched, so the first case tests the default of
    // BrowserServerOptions itself.
    if (shown.area) options.shownArea = *shown.area;
    RunningServer running(options);
    const auto view = Fetch(running.server.port(), http::verb::get, kShownAreaPath, running.host());
    ASSERT_TRUE(view) << shown.what;
    EXPECT_EQ(view->result(), http::status::ok) << shown.what;
    // The text is compared byte for byte, so key order, spacing and the final line break all
    // count.
    EXPECT_EQ(view->body(), shown.body) << shown.what;
    EXPECT_EQ((*view)[http::field::content_type], "application/json") << shown.what;
    // A display started again in the other mode must be seen at the next connection.
    EXPECT_EQ((*view)[http::field::cache_control], "no-cache") << shown.what;
  }
}

}  // namespace
}  // namespace mfi::test
