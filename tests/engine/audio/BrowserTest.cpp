/*
 * Checks which strings pass as web addresses, then drives Open through its three outcomes: no
 * backend, refused address, and an address handed on unchanged.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/runtime/Browser.h"

TEST(Browser, OpensOnlyWebAddressesAndSaysWhyNot) {
    struct Case {
        const char* url;
        bool web;
    };
    const Case cases[] = {
        {"https://example.org/privacy", true},
        {"HTTP://example.org", true},
        {"https://", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://a.org/ x", false},
        {"https://a.org/\nrm", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine::Browser::IsWebAddress(c.url), c.web) << c.url;

    engine::Browser browser;
    std::string error;
    // No backend is set yet, so even a good address fails here.
    EXPECT_FALSE(browser.Open("https://example.org", error));
    EXPECT_EQ(error, "no browser in this run");
    std::string opened;
    browser.SetBackend([&opened](const std::string& url, std::string&) {
        opened = url;
        return true;
    });
    // The backend would accept anything, so this refusal can only come from the address check in
    // Open.
    EXPECT_FALSE(browser.Open("file:///tmp/x", error));
    EXPECT_NE(error.find("not a web address"), std::string::npos);
    EXPECT_TRUE(browser.Open("https://example.org", error));
    EXPECT_EQ(opened, "https://example.org");
}
