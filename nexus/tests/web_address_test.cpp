/*
 * Checks which texts count as web addresses: http or https in either case, with a host after the
 * slashes and no space or tab anywhere.
 */
#include "nexus/menu/web_address.h"

#include <gtest/gtest.h>

namespace aerolane::nexus {
namespace {

TEST(WebAddress, OnlyHttpAndHttpsAddressesGoToTheShell) {
    struct Case {
        const char* text;
        bool web;
    };
    const Case cases[] = {
        {"http://www.example.com/", true},
        {"HTTPS://example.com/traffic?x=1", true},
        {"", false},
        {"x", false},
        {"http://", false},
        {"https:///etc/passwd", false},
        {"file:///C:/Windows/notepad.exe", false},
        {"C:\\Windows\\notepad.exe", false},
        {"ftp://example.com/", false},
        {"http://example.com/a b", false},
        {"http://example.com/\tx", false},
        {" http://example.com/", false},
        {"mailto:someone@example.com", false},
    };
    for (const Case& c : cases) {
        // The quotes make an empty text or a leading space visible in a failure message.
        EXPECT_EQ(IsWebAddress(c.text), c.web) << '"' << c.text << '"';
    }
}

}  // namespace
}  // namespace aerolane::nexus
