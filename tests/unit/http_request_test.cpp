// SPDX-License-Identifier: GPL-3.0-or-later
// The request primitive over the real HTTP client, against a loopback peer that records
// the exact bytes.
#include <gtest/gtest.h>

#include <chrono>

#include "fakes.h"
#include "modem/http_request.h"
#include "adapters/curl/curl_transport.h"
#include "raw_server.h"

namespace qirvel::testing {
namespace {

using std::chrono::steady_clock;

// The standard call of the program, to a server as it was given.
HttpCall modemCall(const std::string& server, const std::string& path, int limit = 0, std::string user = "admin",
                   std::string password = "vusto") {
    HttpCall call;
    call.verb = "GET";
    call.host = server;
    call.port = 80;
    call.path = path;
    call.user = std::move(user);
    call.password = std::move(password);
    call.version = "HTTP/1.0";
    call.readLimit = limit;
    return call;
}

std::string get(HttpTransport& transport, const std::string& server, const std::string& path, int limit = 0) {
    return httpExchange(transport, modemCall(server, path, limit)).body;
}

TEST(HttpRequest, RequestLineAndHeaders) {
    RawServer server;
    CurlTransport transport(2000, 3000);
    get(transport, server.address(), "/wancfg.cmd?action=remove&rmLst=1|50|1");
    ASSERT_EQ(server.requests().size(), 1u);
    const std::string request = server.requests()[0];
    EXPECT_EQ(request.substr(0, request.find("\r\n")), "GET /wancfg.cmd?action=remove&rmLst=1|50|1 HTTP/1.0");
    EXPECT_NE(request.find("\r\nUser-Agent: QIRVEL Agent\r\n"), std::string::npos);
    EXPECT_NE(request.find("\r\nContent-Type: application/x-www-form-urlencoded\r\n"), std::string::npos);
    // admin:vusto in base64
    EXPECT_NE(request.find("\r\nAuthorization: Basic YWRtaW46dnVzdG8=\r\n"), std::string::npos);
    EXPECT_NE(request.find("\r\nPragma: no-cache\r\n"), std::string::npos);
    EXPECT_EQ(request.find("Content-Length"), std::string::npos);
}

TEST(HttpRequest, BodyWithReadLimits) {
    RawServer server;
    std::string body;
    for (int i = 0; i < 12000; ++i) body += static_cast<char>('a' + i % 26);
    server.setResponse(RawServer::response(200, body));
    CurlTransport transport(2000, 3000);
    EXPECT_EQ(get(transport, server.address(), "/info.html", 0), body);
    EXPECT_EQ(get(transport, server.address(), "/info.html", 1), body.substr(0, kHttpChunkSize));
    EXPECT_EQ(get(transport, server.address(), "/info.html", 2), body.substr(0, 2 * kHttpChunkSize));
    EXPECT_EQ(get(transport, server.address(), "/info.html", 3), body);
}

TEST(HttpRequest, EmptyBodyIsAnAnswer) {
    RawServer server;
    CurlTransport transport(2000, 3000);
    const auto answer = httpExchange(transport, modemCall(server.address(), "/x", 0, "a", "b"));
    EXPECT_TRUE(answer.answered);
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.body, "");
}

TEST(HttpRequest, UnauthorizedBodyIsReturned) {
    RawServer server;
    server.setResponse(RawServer::response(401, "<html>401 Unauthorized</html>"));
    CurlTransport transport(2000, 3000);
    const auto answer = httpExchange(transport, modemCall(server.address(), "/x", 0, "a", "b"));
    EXPECT_EQ(answer.status, 401);
    EXPECT_EQ(answer.body, "<html>401 Unauthorized</html>");
}

TEST(HttpRequest, RefusedConnectionReturnsEmptyQuickly) {
    CurlTransport transport(2000, 3000);
    const auto started = steady_clock::now();
    const auto answer =
        httpExchange(transport, modemCall("127.0.0.1:" + std::to_string(closedLoopbackPort()), "/x", 0, "a", "b"));
    EXPECT_FALSE(answer.answered);
    EXPECT_EQ(answer.body, "");
    EXPECT_LT(steady_clock::now() - started, std::chrono::seconds(1));
}

TEST(HttpRequest, SilentPeerEndsWithinTheStallTimeOut) {
    RawServer server;
    server.setBehaviour(RawServer::Behaviour::Hang);
    CurlTransport transport(1000, 1000);
    const auto started = steady_clock::now();
    const auto answer = httpExchange(transport, modemCall(server.address(), "/x", 0, "a", "b"));
    EXPECT_FALSE(answer.answered);
    EXPECT_LT(steady_clock::now() - started, std::chrono::seconds(5));
}

TEST(HttpRequest, ClosedWithoutAnswerIsNoAnswer) {
    RawServer server;
    server.setBehaviour(RawServer::Behaviour::Close);
    CurlTransport transport(2000, 3000);
    EXPECT_FALSE(httpExchange(transport, modemCall(server.address(), "/x", 0, "a", "b")).answered);
}

struct CutCase {
    const char* name;
    RawServer::Behaviour behaviour;
};

class AnswerCut : public ::testing::TestWithParam<CutCase> {};

// A modem that goes down while it takes a request (a reboot) closes or resets the connection
// after reading it: that is told apart from a modem that never took a connection.
TEST_P(AnswerCut, AfterTheRequestWasSent) {
    RawServer server;
    server.setBehaviour(GetParam().behaviour);
    CurlTransport transport(2000, 3000);
    const auto answer = httpExchange(transport, modemCall(server.address(), "/clear.html", 0, "a", "b"));
    EXPECT_FALSE(answer.answered);
    EXPECT_TRUE(answer.cutAfterSending);
    EXPECT_EQ(server.requests().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Peers, AnswerCut,
                         ::testing::Values(CutCase{"Closed", RawServer::Behaviour::Close},
                                           CutCase{"Reset", RawServer::Behaviour::Reset}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HttpRequest, NothingConnectedIsNoCut) {
    CurlTransport transport(2000, 3000);
    const auto answer =
        httpExchange(transport, modemCall("127.0.0.1:" + std::to_string(closedLoopbackPort()), "/x", 0, "a", "b"));
    EXPECT_FALSE(answer.cutAfterSending);
}

TEST(HttpRequest, SilenceAfterSendingIsNoCut) {
    RawServer server;
    server.setBehaviour(RawServer::Behaviour::Hang);
    CurlTransport transport(1000, 1000);
    const auto answer = httpExchange(transport, modemCall(server.address(), "/x", 0, "a", "b"));
    EXPECT_FALSE(answer.cutAfterSending);
}

TEST(HttpRequest, AnAnswerIsNoCut) {
    RawServer server;
    CurlTransport transport(2000, 3000);
    const auto answer = httpExchange(transport, modemCall(server.address(), "/x", 0, "a", "b"));
    EXPECT_TRUE(answer.answered);
    EXPECT_FALSE(answer.cutAfterSending);
}

TEST(HttpRequest, TargetThatWouldBreakTheRequestLineIsNotSent) {
    RawServer server;
    CurlTransport transport(2000, 3000);
    EXPECT_FALSE(httpExchange(transport, modemCall(server.address(), "/a b\r\nX: y", 0, "a", "b")).answered);
    EXPECT_TRUE(server.requests().empty());
}

// Every byte that cannot stand in a request target: controls, space and DEL.
std::vector<std::string> unsafeTargets() {
    std::vector<std::string> paths;
    for (int byte = 0; byte < 0x21; ++byte) paths.push_back("/a" + std::string(1, static_cast<char>(byte)) + "b");
    paths.push_back(
        "/a\x7f"
        "b");
    paths.push_back("");
    paths.push_back("info.html");
    return paths;
}

class UnsafeTarget : public ::testing::TestWithParam<std::string> {};

TEST_P(UnsafeTarget, SendsNothingAndCountsAsNoAnswer) {
    FakeTransport transport;
    transport.answer(GetParam(), "page");
    const auto answer = httpExchange(transport, modemCall("127.0.0.1:9", GetParam(), 0, "a", "b"));
    EXPECT_TRUE(transport.calls.empty());
    EXPECT_FALSE(answer.answered);
    EXPECT_FALSE(answer.cutAfterSending);
    EXPECT_EQ(answer.body, "");
}

INSTANTIATE_TEST_SUITE_P(Bytes, UnsafeTarget, ::testing::ValuesIn(unsafeTargets()));

TEST(HttpRequest, EveryPrintableByteAndHighBytesGoOut) {
    std::string path = "/";
    for (int byte = 0x21; byte < 0x7F; ++byte) path += static_cast<char>(byte);
    path += "\xd0\x96";
    FakeTransport transport;
    transport.answer(path, "page");
    EXPECT_EQ(httpExchange(transport, modemCall("127.0.0.1:9", path, 0, "a", "b")).body, "page");
    ASSERT_EQ(transport.calls.size(), 1u);
    EXPECT_EQ(transport.calls[0].path, path);
}

struct ServerCase {
    const char* text;
    bool valid;
    const char* host;
    int port;
};

class ResolveServer : public ::testing::TestWithParam<ServerCase> {};

TEST_P(ResolveServer, SplitsHostAndPort) {
    const auto resolved = resolveServer(GetParam().text, 80);
    ASSERT_EQ(resolved.has_value(), GetParam().valid);
    if (!resolved) return;
    EXPECT_EQ(resolved->host, GetParam().host);
    EXPECT_EQ(resolved->port, GetParam().port);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ResolveServer,
    ::testing::Values(ServerCase{"10.0.0.1", true, "10.0.0.1", 80},
                      ServerCase{"127.0.0.1:8080", true, "127.0.0.1", 8080},
                      ServerCase{"[::1]:8080", true, "[::1]", 8080}, ServerCase{"[::1]", true, "[::1]", 80},
                      ServerCase{"modem.local", true, "modem.local", 80}, ServerCase{"", false, "", 0},
                      ServerCase{"127.0.0.1:", false, "", 0}, ServerCase{"127.0.0.1:70000", false, "", 0},
                      ServerCase{"127.0.0.1:0", false, "", 0}, ServerCase{"evil.example/x?", false, "", 0},
                      ServerCase{"user@host", false, "", 0}, ServerCase{"a b", false, "", 0},
                      ServerCase{"[::1", false, "", 0}));

TEST(HttpRequest, InvalidServerTextSendsNothing) {
    RawServer server;
    CurlTransport transport(2000, 3000);
    EXPECT_EQ(get(transport, "127.0.0.1:" + std::to_string(server.port()) + "/x", "/info.html"), "");
    EXPECT_TRUE(server.requests().empty());
}

}  // namespace
}  // namespace qirvel::testing
