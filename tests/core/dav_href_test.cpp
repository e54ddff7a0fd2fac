// SPDX-License-Identifier: GPL-3.0-or-later
// The one form hrefs are kept in, and the parts of the addresses users and servers give.
#include "dav/dav_href.h"
#include "dav/url_parts.h"

#include <gtest/gtest.h>

using namespace quillary;

TEST(DavHref, EveryWayOfWritingAMemberComesToOneForm)
{
    const std::pair<const char*, const char*> forms[] = {
        {"/dav/book/a.vcf", "/dav/book/a.vcf"},
        {"/dav/book/a%40b.vcf", "/dav/book/a@b.vcf"},
        {"/dav/%62ook/a.vcf", "/dav/book/a.vcf"},
        {"/dav/book/%c3%a9.vcf", "/dav/book/%C3%A9.vcf"},
        {"/dav/book/a b.vcf", "/dav/book/a%20b.vcf"},
        {"/dav/book/\xC3\xA9.vcf", "/dav/book/%C3%A9.vcf"},
        {"/dav/book/a%2Fb.vcf", "/dav/book/a%2Fb.vcf"},
        {"/dav/book/100%25.vcf", "/dav/book/100%25.vcf"},
        {"/dav/book/100%zz.vcf", "/dav/book/100%25zz.vcf"},
        {"https://dav.example.org/dav/book/a%40b.vcf", "/dav/book/a@b.vcf"},
        {"HTTPS://other.example:8443/dav/book/x.vcf?q=1#f", "/dav/book/x.vcf"},
        {"//other.example/dav/book/y.vcf", "/dav/book/y.vcf"},
        {"c.vcf", "/dav/book/c.vcf"},
        {"  c.vcf\n", "/dav/book/c.vcf"},
        {"/dav/book/", "/dav/book/"},
        {"", "/dav/book/"},
        {"/dav/book/../book/./d.vcf", "/dav/book/d.vcf"},
        {"/dav/book/%2e%2E/x.vcf", "/dav/x.vcf"},
        {"/../../etc/passwd", "/etc/passwd"},
        {"/dav/book/..", "/dav/"},
        {"/a/..//book/x.vcf", "/.//book/x.vcf"}, // an empty first segment is no authority
        {"https://dav.example.org//book/", "/.//book/"},
        {"https://dav.example.org", "/"},
    };
    const std::string base = "https://dav.example.org/dav/book/";
    for (const auto& [href, canonical] : forms) {
        EXPECT_EQ(CanonicalHref(href, base), canonical) << href;
        // Read back from the form it is kept in, it stays.
        EXPECT_EQ(CanonicalHref(canonical, base), canonical) << canonical;
    }
    // A scheme without "//" names no path: one canonical form for every href.
    for (const char* bad : {"https:2/x/b%40c.vcf", "mailto:ann@example.org", "urn:uuid:1234", "c:x.vcf"})
        EXPECT_FALSE(CanonicalHref(bad, base)) << bad;
    EXPECT_TRUE(SameCollectionPath("/dav/book", "/dav/book/"));
    EXPECT_FALSE(SameCollectionPath("/dav/book", "/dav/books"));
}

TEST(DavHref, AddressesComeApartIntoTheirParts)
{
    const auto full = ParseUrl("HTTPS://ann%40example.org:s3cr%3At@DAV.Example.org:8443/dav/book/?x=1");
    ASSERT_TRUE(full);
    EXPECT_EQ(full->scheme, "https");
    EXPECT_TRUE(full->hasUserInfo && full->hasPassword);
    EXPECT_EQ(PercentDecoded(full->user), "ann@example.org");
    EXPECT_EQ(PercentDecoded(full->password), "s3cr:t");
    EXPECT_EQ(full->host, "dav.example.org");
    EXPECT_EQ(full->Origin(), "https://dav.example.org:8443");
    EXPECT_EQ(full->WithoutUserInfo(), "https://dav.example.org:8443/dav/book/?x=1");

    const auto user = ParseUrl("http://ann@[::1]:5232");
    ASSERT_TRUE(user);
    EXPECT_TRUE(user->hasUserInfo && !user->hasPassword);
    EXPECT_EQ(user->host, "[::1]");
    EXPECT_EQ(user->path, "/");
    for (const char* bad : {"dav.example.org/dav/", "https:dav", "https://[::1/x", "https://h:port/", ""})
        EXPECT_FALSE(ParseUrl(bad)) << bad;

    EXPECT_TRUE(SameOrigin("https://dav.example.org/a/", "HTTPS://DAV.example.org:443/b/"));
    EXPECT_TRUE(SameOrigin("http://127.0.0.1/a/", "http://127.0.0.1:80/"));
    EXPECT_FALSE(SameOrigin("https://dav.example.org/", "http://dav.example.org/"));
    EXPECT_FALSE(SameOrigin("https://dav.example.org/", "https://dav.example.org:8443/"));
    EXPECT_FALSE(SameOrigin("https://dav.example.org/", "https://127.0.0.2/"));
    EXPECT_FALSE(SameOrigin("https://dav.example.org/", "not a url"));
}
