#include "sync/sync_config.hpp"

#include <gtest/gtest.h>

#include <string>

namespace korvelda::sync {
namespace {

TEST(SyncConfig, ReadsEveryKeyWithCommentsAndBlanks) {
    const auto parsed = parseSyncConfig(
        "# my server\n"
        "  url = https://dav.example.org/cal/me/korvelda\r\n"
        "user=me\n"
        "\n"
        "password-command = pass show dav\n"
        "ca-file = /etc/ssl/my.pem\n"
        "conflict = local\n"
        "timeout = 30\n"
        "connect-timeout = 5\n");
    ASSERT_TRUE(std::holds_alternative<SyncConfig>(parsed))
        << std::get<ConfigError>(parsed).message;
    const SyncConfig& c = std::get<SyncConfig>(parsed);
    EXPECT_EQ(c.url, "https://dav.example.org/cal/me/korvelda/");
    EXPECT_EQ(c.user, "me");
    EXPECT_EQ(c.passwordCommand, "pass show dav");
    EXPECT_EQ(c.caFile, "/etc/ssl/my.pem");
    EXPECT_EQ(c.conflict, ConflictRule::Local);
    EXPECT_EQ(c.runTimeout, 30);
    EXPECT_EQ(c.connectTimeout, 5);
}

TEST(SyncConfig, DefaultsAreTheServersRuleAndTenSecondsToConnect) {
    const auto parsed = parseSyncConfig("url = http://127.0.0.1:5232/a/b/\n");
    ASSERT_TRUE(std::holds_alternative<SyncConfig>(parsed));
    EXPECT_EQ(std::get<SyncConfig>(parsed).conflict, ConflictRule::Server);
    EXPECT_EQ(std::get<SyncConfig>(parsed).connectTimeout, 10);
    EXPECT_EQ(std::get<SyncConfig>(parsed).runTimeout, 300);
}

// Each is refused as a wrong configuration, and the message never repeats a value that may
// be a secret.
TEST(SyncConfig, RefusesWhatIsWrongOrHoldsAPassword) {
    struct Case {
        const char* text;
        const char* says;
    };
    const Case cases[] = {
        {"", "no url"},
        {"user = me\n", "no url"},
        {"url = ftp://host/x/\n", "http:// or https://"},
        {"url = https:///x/\n", "http:// or https://"},
        {"url = https://me:hunter2@host/x/\n", "no user or password"},
        {"url = https://host/x/?a=1\n", "query"},
        {"url = https://host/x/\npassword = hunter2\n", "line 2: a password may not"},
        {"url = https://host/x/\nPassword = hunter2\n", "line 2: a password may not"},
        {"url = https://host/x/\napp-password = hunter2\n", "a password may not"},
        {"url = https://host/x/\nsecret = hunter2\n", "a password may not"},
        {"url = https://host/x/\ntoken = hunter2\n", "a password may not"},
        {"url = https://host/x/\ncolour = red\n", "unknown key \"colour\""},
        {"url = https://host/x/\njust words\n", "line 2: expected key = value"},
        {"url = https://host/x/\nconflict = mine\n", "server or local"},
        {"url = https://host/x/\ntimeout = 0\n", "seconds"},
        {"url = https://host/x/\ntimeout = 5s\n", "seconds"},
        {"url = http://dav.example.org/x/\npassword-command = pass dav\n", "only to this machine"},
        {"url = http://10.0.0.1/x/\npassword-command = pass dav\n", "only to this machine"},
        {"url = http://127.0.0.1.example.org/x/\npassword-command = p\n", "only to this machine"},
    };
    for (const Case& c : cases) {
        const auto parsed = parseSyncConfig(c.text);
        ASSERT_TRUE(std::holds_alternative<ConfigError>(parsed)) << c.text;
        const std::string& message = std::get<ConfigError>(parsed).message;
        EXPECT_NE(message.find(c.says), std::string::npos) << c.text << " gave: " << message;
        EXPECT_EQ(message.find("hunter2"), std::string::npos) << message;
    }
}

TEST(SyncConfig, PlainHttpWithAPasswordGoesOnlyToLoopback) {
    for (const char* host : {"127.0.0.1:5232", "127.1.2.3", "localhost:80", "[::1]:5232"}) {
        const std::string text =
            std::string("url = http://") + host + "/a/\nuser = u\npassword-command = echo x\n";
        EXPECT_TRUE(std::holds_alternative<SyncConfig>(parseSyncConfig(text))) << host;
    }
    // Without a password nothing secret goes over the wire.
    EXPECT_TRUE(std::holds_alternative<SyncConfig>(parseSyncConfig("url = http://dav.lan/a/\n")));
}

TEST(SyncConfig, LoopbackIsOnlyTheLoopbackNetwork) {
    EXPECT_TRUE(isLoopbackHost("127.0.0.1"));
    EXPECT_TRUE(isLoopbackHost("127.255.0.9"));
    EXPECT_TRUE(isLoopbackHost("::1"));
    EXPECT_TRUE(isLoopbackHost("localhost"));
    EXPECT_FALSE(isLoopbackHost("127.0.0"));
    EXPECT_FALSE(isLoopbackHost("127.0.0.1."));
    EXPECT_FALSE(isLoopbackHost("127.0.0.256"));
    EXPECT_FALSE(isLoopbackHost("127.0.0.1.evil.org"));
    EXPECT_FALSE(isLoopbackHost("128.0.0.1"));
    EXPECT_FALSE(isLoopbackHost("localhost.evil.org"));
}

TEST(Netrc, FindsTheMachineElseTheDefault) {
    const char* text =
        "machine other.org login x password y\n"
        "# a comment\n"
        "macdef init\ncd /pub\n\n"
        "machine DAV.example.org\n  login me\n  password p4ss\n"
        "default login anon password guest\n";
    const auto entry = netrcEntryFor(text, "dav.example.org");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->login, "me");
    EXPECT_EQ(entry->password, "p4ss");
    const auto fallback = netrcEntryFor(text, "elsewhere.org");
    ASSERT_TRUE(fallback);
    EXPECT_EQ(fallback->login, "anon");
    EXPECT_FALSE(netrcEntryFor("machine a login b password c\n", "z"));
}

}  // namespace
}  // namespace korvelda::sync
